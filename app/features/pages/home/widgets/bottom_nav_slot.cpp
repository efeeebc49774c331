/*
 * Paints one slot of the bottom navigation, an icon over a label, and animates it between idle and
 * selected. setSelected goes through applyState, which gives the icon colour, label weight and
 * scale their new targets; pressChanged drives the ink behind them separately. Each animation only
 * requests a repaint, and paintEvent combines whatever values they hold at that moment.
 */
#include "features/pages/home/widgets/bottom_nav_slot.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kelvra {

namespace {
using namespace std::chrono_literals;
constexpr qreal kBottomNavSlotIconSize = 22;
constexpr qreal kBottomNavSlotLabelPx = 10.5;
constexpr qreal kLabelSpacing = 0.2;
constexpr qreal kIconLabelGap = 3;
constexpr double kIdleScale = 0.96;
constexpr qreal kInkRadius = 30;
constexpr double kSplash = 0.15;
constexpr double kHighlight = 0.08;
constexpr auto kIconChange = 280ms;
constexpr auto kLabelChange = ui::duration::Ms200;
constexpr auto kScaleChange = 180ms;
constexpr auto kInkChange = ui::duration::Ms200;
} // namespace

BottomNavSlot::BottomNavSlot(NavItemModel item, QWidget *parent) : TapTarget(parent), m_item(std::move(item))
{
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(m_item.label);
    // Sets the first look without animation, so a new slot does not fade or grow into its idle
    // state.
    applyState(ui::Animated::No);
}

void BottomNavSlot::setSelected(bool selected)
{
    // Setting the same value again must not retarget animations that are already running.
    if (m_selected == selected)
        return;
    m_selected = selected;
    ui::setAccessibleSelected(this, selected);
    applyState(ui::Animated::Yes);
}

void BottomNavSlot::applyState(ui::Animated animated)
{
    const auto repaint = [this] { update(); };
    m_icon.setTarget(m_selected ? QColor(ui::color::Gold) : QColor(ui::color::TextBody), kIconChange,
                     QEasingCurve::OutCubic, repaint, animated);
    m_bold.animateTo(repaint, m_selected ? 1 : 0, kLabelChange, {.easing = QEasingCurve::OutQuad, .animated = animated});
    m_scale.animateTo(repaint, m_selected ? 1 : kIdleScale, kScaleChange,
                      {.easing = QEasingCurve::OutQuad, .animated = animated});
    update();
}

void BottomNavSlot::pressChanged()
{
    // One value drives both ink circles, growing on press and shrinking back on release from
    // wherever it had got to.
    m_ink.animateTo([this] { update(); }, pressed() ? 1 : 0, kInkChange, {.easing = QEasingCurve::OutCubic});
}

/*
    ┌──── B / n ────┐
    │     [icon]    │   22 px icon, 3 px, 10.5 px label (letter spacing 0.2), centred;
    │     Label     │   shrunk to fit a narrow slot; scale 1.0 selected, 0.96 otherwise
    └───────────────┘
*/
void BottomNavSlot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // The highlight keeps its full radius and only fades in, while the splash also grows: at ink
    // 0.5 they have alpha 0.04 at radius 30 and alpha 0.075 at radius 15.
    if (const double ink = m_ink.value(); ink > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Gold.withAlpha(kHighlight * ink).color());
        p.drawEllipse(centre, kInkRadius, kInkRadius);
        p.setBrush(ui::color::Gold.withAlpha(kSplash * ink).color());
        p.drawEllipse(centre, kInkRadius * ink, kInkRadius * ink);
    }
    const double bold = m_bold.value();
    // The weight switches once, halfway through the change, while the label colour blends all the
    // way. The metrics are taken after this choice, since the bold label is wider.
    QFont font = ui::font(ui::TextStyle{kBottomNavSlotLabelPx, bold >= 0.5 ? ui::FontWeight::Bold : ui::FontWeight::Medium,
                                        kLabelSpacing});
    const QFontMetricsF metrics(font);
    const qreal labelWidth = metrics.horizontalAdvance(m_item.label);
    const qreal contentWidth = std::max(kBottomNavSlotIconSize, labelWidth);
    const qreal contentHeight = kBottomNavSlotIconSize + kIconLabelGap + metrics.height();
    // Shrinks content that is too large but never enlarges it: 50 px of content in a 40 px slot
    // gives 0.8, and an idle slot then paints at 0.96 * 0.8 = 0.768.
    const double fit = std::min({1.0, width() / contentWidth, height() / contentHeight});
    const double s = m_scale.value() * fit;
    // Moving the origin to the centre and back makes the scale work around the middle of the slot;
    // the coordinates below stay unscaled.
    p.translate(centre);
    p.scale(s, s);
    p.translate(-centre);
    const qreal top = centre.y() - contentHeight / 2;
    ui::IconGlyph{m_item.icon, kBottomNavSlotIconSize, m_icon.current()}.paint(
        p, QRectF(centre.x() - kBottomNavSlotIconSize / 2, top, kBottomNavSlotIconSize, kBottomNavSlotIconSize));
    p.setFont(font);
    p.setPen(ui::blend(ui::color::TextBody, ui::color::Gold, bold));
    // One spare pixel on each side keeps rounding from clipping the label at its exact measured
    // width.
    const QRectF label(centre.x() - labelWidth / 2 - 1, top + kBottomNavSlotIconSize + kIconLabelGap, labelWidth + 2, metrics.height());
    p.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, m_item.label);
}

} // namespace kelvra

#include "moc_bottom_nav_slot.cpp"
