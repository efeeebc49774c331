/*
 * Builds the narrow form of the page in two parts with different lifetimes. The constructor makes
 * the scroll area, the refresh gesture and the bottom bar once, and they stay for the life of the
 * layout. rebuild() makes a new page of sections for the scroll area, points the base class's
 * members at them and sets whether the bar shows. After that, the base class steps the countdown
 * and footer through those pointers.
 */
#include "features/screens/account_suspended/account_suspended_mobile_screen.h"

#include "core/utils/responsive.h"
#include "features/screens/account_suspended/widgets/suspension_cards.h"
#include "features/screens/account_suspended/widgets/suspension_parts.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/pull_to_refresh.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kSuspMobileBadge = 72;
constexpr qreal kMobileTitle = 22;
constexpr int kMobilePadding = 20;
constexpr std::chrono::milliseconds kMobileFadeIn{350};
constexpr char32_t kBarSendGlyph = 0xE152; // send
} // namespace

AccountSuspendedMobileScreen::AccountSuspendedMobileScreen(SuspensionActions actions, QWidget *parent)
    : AccountSuspendedLayout(std::move(actions), parent)
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    ui::useKitScrollBars(m_scroll);
    root->addWidget(m_scroll, 1);
    // Copied out so that the pull callback holds the function itself and does not reach it through
    // this.
    const auto refresh = m_actions.refresh;
    m_pull = ui::PullToRefresh::attach(m_scroll, [refresh]() -> QCoro::Task<> {
        if (refresh)
            co_await refresh();
    });

    m_bar = new QWidget;
    auto *barLayout = new QVBoxLayout(m_bar);
    barLayout->setContentsMargins(kMobilePadding, ui::space::Gap, kMobilePadding, ui::space::GapLarge);
    auto *button = new MaintenanceButton(QStringLiteral("Fazer apelação"), kBarSendGlyph, suspensionPrimaryButton);
    button->setFullWidth(true);
    button->setOnTap([this] {
        if (m_actions.openAppeal)
            m_actions.openAppeal();
    });
    m_barButton = button;
    barLayout->addWidget(new CenteredBox(button, [] { return double(kMaxColumnWidth); }));
    // Stays hidden until the first rebuild() knows whether an appeal is possible.
    m_bar->hide();
    root->addWidget(m_bar);
    // Played from the constructor, so a rebuild after a changed case or appeal does not fade the
    // page in again.
    ui::EntranceEffect::play(this, ui::EntranceSpec{.duration = kMobileFadeIn, .fadeFrom = 0});
}

void AccountSuspendedMobileScreen::rebuild(const SuspensionPageState &state)
{
    auto *column = new QWidget;
    column->setAutoFillBackground(false);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, kMobilePadding + ui::space::Px8, 0, kMobilePadding);
    col->setSpacing(ui::space::GapLarge);
    col->addWidget(new SuspensionBadge(kSuspMobileBadge), 0, Qt::AlignHCenter);
    m_headline = new SuspensionHeadline(state.suspension, Qt::AlignHCenter, kMobileTitle);
    col->addWidget(m_headline);
    m_countdown = new SuspensionCountdown(false);
    // Starts hidden because rebuild() does not look at the time left; showState() runs on after it
    // and shows the countdown in the same pass when there is time to count.
    m_countdown->hide();
    col->addWidget(m_countdown);
    col->addWidget(new SuspensionReasonCard(state.suspension));
    // The card gets an empty callback, since on this layout the tap that opens the form belongs to
    // the bar's button.
    m_appealCard = new SuspensionAppealCard(state.suspension, state.appeal, {}, false);
    col->addWidget(m_appealCard);
    col->addWidget(new SuspensionScopeCard(state.suspension));
    col->addWidget(new SuspensionDeleteCard(state.suspension.code));
    m_footer = new SuspensionFooterLinks(m_actions.signOut, true);
    col->addWidget(m_footer);
    col->addStretch(1);

    auto *page = new QWidget;
    page->setAutoFillBackground(false);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(kMobilePadding, 0, kMobilePadding, 0);
    pageLayout->addWidget(new CenteredBox(column, [] { return double(kMaxColumnWidth); }));
    m_scroll->setWidget(page); // the previous sections go with their page
    // The bar sits outside the scrolled page and survives the rebuild, so its visibility has to be
    // set each time. A change of canAppeal changes the appeal state, which is what brings
    // showState() here.
    m_bar->setVisible(state.appeal.canAppeal);
}

void AccountSuspendedMobileScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The scroll area, its viewport and the page widgets have their own fill turned off, so this
    // colour is the one behind the sections.
    p.fillRect(rect(), ui::color::PageBackground.color());
}

} // namespace kelvra

#include "moc_account_suspended_mobile_screen.cpp"
