/*
 * Lays out a filter panel as a fixed header, a scrolling body and an optional footer with an apply
 * button. The constructor builds the parts but gives the body no layout, so the height
 * calculations handle a body with or without one. Geometry is set by hand in resizeEvent, and the
 * panel reports a height for a given width so that its container can fit it to the content. When
 * the body's content changes, relayout has to run so that cached sizes are dropped before the
 * shell is told. Counts reach the header badge and the button label through setCounts.
 */
#include "features/screens/questions/widgets/shared/bank_panel_content.h"

#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/shared/bank_panel_header.h"
#include "features/screens/questions/widgets/shared/bank_panel_shell.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr QRgb kFooterPurple = 0xFF8B45A3;
constexpr qreal kFooterLabel = 14;
constexpr int kFooterButtonHeight = 48;
constexpr int kPanelFooterPadV = ui::space::Px16;
constexpr qreal kFooterPressed = 0.85;

// The button keeps its label only as the accessible name, which paintEvent draws, so the visible
// and the spoken text cannot differ. Change it through setLabel, which also asks for the repaint.
class FooterApplyButton : public ui::Pressable {
public:
    explicit FooterApplyButton(QWidget *parent) : ui::Pressable(parent)
    {
        ui::setAccessibleRole(this, QAccessible::Button);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setFixedHeight(kFooterButtonHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setLabel(const QString &label)
    {
        setAccessibleName(label);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setOpacity(isPressed() ? kFooterPressed : 1);
        p.setBrush(QColor(kFooterPurple));
        p.drawRoundedRect(QRectF(rect()), ui::radius::Card, ui::radius::Card);
        p.setFont(ui::font(ui::TextStyle{kFooterLabel, ui::FontWeight::SemiBold}));
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, accessibleName());
    }
};

// The footer's line over its full width.
class FooterFrame : public QuestionsThemedView {
public:
    using QuestionsThemedView::QuestionsThemedView;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRectF(0, 0, width(), ui::space::Hairline), notifier().borderSubtle());
    }
};
} // namespace

BankPanelContent::BankPanelContent(Frame frame, QWidget *parent) : QuestionsThemedView(parent)
{
    const int sidePadding = frame.sidePadding;
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells a parent layout to ask heightForWidth, since wrapped content gets taller as the panel
    // narrows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_header = new BankPanelHeader(std::move(frame.title), frame.icon, frame.iconColor, sidePadding, [this] { clearAll(); }, [this] { dismiss(); }, this);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wheel and drag scroll it; a system scroll bar would clash with the panel.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    // Created without a parent because setWidget hands ownership to the scroll area.
    m_body = new QWidget;
    QSizePolicy bodyPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    bodyPolicy.setHeightForWidth(true);
    m_body->setSizePolicy(bodyPolicy);
    m_scroll->setWidget(m_body);
    // setWidget fills the body with the window colour; the panel's own fill shows through.
    m_body->setAutoFillBackground(false);
    // Without a footer there is no apply button either; footerHeight, applyLabel and setCounts
    // each check for that.
    if (!frame.footer)
        return;
    m_footer = new FooterFrame(this);
    auto *footer = new QVBoxLayout(m_footer);
    // The top margin has an extra hairline because FooterFrame paints its divider there. The fixed
    // height below adds up the same parts: 48 for the button, the padding twice and the hairline.
    footer->setContentsMargins(sidePadding, kPanelFooterPadV + ui::space::Hairline, sidePadding, kPanelFooterPadV);
    auto *apply = new FooterApplyButton(m_footer);
    apply->onPressed = [this] { this->apply(); };
    footer->addWidget(apply);
    m_apply = apply;
    m_footer->setFixedHeight(kFooterButtonHeight + 2 * kPanelFooterPadV + ui::space::Hairline);
    // Gives the button its first label, "Aplicar", and the header a count of zero.
    setCounts(true, 0);
}

int BankPanelContent::footerHeight() const
{
    return m_footer ? m_footer->height() : 0;
}

// The empty flag wins over the count: (true, 0) gives "Aplicar" and (false, 3) gives "Aplicar
// filtros (3)".
QString BankPanelContent::applyLabelFor(bool empty, int activeCount)
{
    if (empty)
        return QStringLiteral("Aplicar");
    return QStringLiteral("Aplicar filtros (") + QString::number(activeCount) + QLatin1Char(')');
}

QString BankPanelContent::applyLabel() const
{
    return m_apply ? m_apply->accessibleName() : QString();
}

void BankPanelContent::setCounts(bool empty, int activeCount)
{
    m_header->setActiveCount(activeCount);
    if (m_apply)
        static_cast<FooterApplyButton *>(m_apply)->setLabel(applyLabelFor(empty, activeCount));
}

// The body is measured at the full panel width, which matches the scroll area since both of its
// scroll bars are off. A body without a layout falls back to its size hint.
int BankPanelContent::heightForWidth(int width) const
{
    const QLayout *body = m_body->layout();
    const int bodyHeight = body ? body->totalHeightForWidth(width) : m_body->sizeHint().height();
    return m_header->height() + bodyHeight + footerHeight();
}

QSize BankPanelContent::sizeHint() const
{
    return {390, heightForWidth(390)};
}

QSize BankPanelContent::minimumSizeHint() const
{
    // Only the header and footer are required; the body may shrink to nothing because it scrolls.
    return {0, m_header->height() + footerHeight()};
}

void BankPanelContent::resizeEvent(QResizeEvent *event)
{
    QuestionsThemedView::resizeEvent(event);
    const int header = m_header->height();
    const int footer = footerHeight();
    m_header->setGeometry(0, 0, width(), header);
    if (m_footer)
        m_footer->setGeometry(0, height() - footer, width(), footer);
    // The body gets what is left: a height of 600 with a header of 60 and a footer of 80 leaves
    // 460. In a panel shorter than its header and footer the height stops at 0 instead of going
    // negative.
    m_scroll->setGeometry(0, header, width(), std::max(0, height() - header - footer));
}

// The order matters: the layout's cached sizes are dropped first, so that the shell measures the
// new content when it is notified.
void BankPanelContent::relayout()
{
    if (QLayout *body = m_body->layout())
        body->invalidate();
    m_body->updateGeometry();
    BankPanelShell::contentResized(this);
}

void BankPanelContent::themeChanged()
{
    update();
    // The search covers nested descendants too, so widgets deep in the body that read their
    // colours while painting are also redrawn.
    for (QWidget *w : findChildren<QWidget *>())
        w->update();
}

void BankPanelContent::dismiss()
{
    // A panel that is not inside a modal route has nothing to close, and the call does nothing.
    if (ui::ModalRoute *route = ui::ModalRoute::of(this))
        route->close();
}

} // namespace kelvra

#include "moc_bank_panel_content.cpp"
