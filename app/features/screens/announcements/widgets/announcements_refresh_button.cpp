/*
 * Switches between an icon button and a busy ring in one stacked layout. A press goes from the
 * icon through press() to onRefresh; it does not change the state itself, so setRefreshing() has
 * to be called to show the ring and again to bring the icon back.
 */
#include "features/screens/announcements/widgets/announcements_refresh_button.h"

#include "core/widgets/app_bar_icon_button.h"
#include "platform/ui/busy_ring.h"
#include "platform/ui/tokens.h"

#include <QStackedLayout>

namespace kelvra {

namespace {
constexpr char32_t kNewsRefreshButtonGlyph = 0xE145; // refresh-cw
constexpr int kRefreshSpinner = 18;
} // namespace

AnnouncementsRefreshButton::AnnouncementsRefreshButton(QWidget *parent) : QWidget(parent)
{
    setToolTip(QStringLiteral("Atualizar"));
    setAccessibleName(QStringLiteral("Atualizar"));
    auto *stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    m_icon = new AppBarIconButton(kNewsRefreshButtonGlyph, QStringLiteral("Atualizar"));
    m_icon->onPressed = [this] { press(); };
    stack->addWidget(m_icon);
    auto *holder = new QWidget;
    auto *centre = new QStackedLayout(holder);
    centre->setAlignment(Qt::AlignCenter);
    m_spinner = new ui::BusyRing(kRefreshSpinner, {.color = ui::color::Gold.color(), .stroke = 2});
    centre->addWidget(m_spinner);
    stack->addWidget(holder);
    // The order of insertion fixes the indexes: the icon is page 0 and the ring's holder page 1,
    // which setRefreshing() counts on.
    stack->setCurrentIndex(0);
}

void AnnouncementsRefreshButton::setRefreshing(bool refreshing)
{
    m_refreshing = refreshing;
    // The cast holds because the constructor installs a QStackedLayout on this widget; another
    // layout type there would break it.
    static_cast<QStackedLayout *>(layout())->setCurrentIndex(refreshing ? 1 : 0);
    setEnabled(!refreshing);
}

void AnnouncementsRefreshButton::press()
{
    if (!m_refreshing && onRefresh)
        onRefresh();
}

QSize AnnouncementsRefreshButton::sizeHint() const
{
    return m_icon->sizeHint();
}

} // namespace kelvra

#include "moc_announcements_refresh_button.cpp"
