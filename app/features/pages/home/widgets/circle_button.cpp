#include "features/pages/home/widgets/circle_button.h"

#include "core/app/app_paths.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tinted_svg.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QPainter>

namespace kelvra {

namespace {
using namespace std::chrono_literals;
constexpr qreal kContentSize = 21;
constexpr double kHoverScale = 1.08;
constexpr double kCircleButtonHoverFill = 0.12;
constexpr double kIdleTint = 0.08;
constexpr auto kColorChange = 220ms;
constexpr auto kFillChange = ui::duration::Ms160;
constexpr auto kCircleButtonScaleChange = ui::duration::Ms140;
constexpr auto kTooltipDelay = ui::duration::Ms300;
const QColor kOnGold{0xFF1A1A1A};
} // namespace

CircleButton::CircleButton(CircleButtonConfig config, QWidget *parent) : TapTarget(parent)
{
    setFixedSize(kHitSize, kHitSize);
    setConfig(std::move(config));
}

void CircleButton::setConfig(CircleButtonConfig config)
{
    m_config = std::move(config);
    setOnTap(m_config.onTap);
    setAccessibleName(m_config.label);
    ui::setAccessibleRole(this, m_config.onTap ? QAccessible::Button : QAccessible::Graphic);
    if (ui::Tooltip *tip = ui::Tooltip::of(this))
        tip->setText(m_config.label);
    else
        ui::Tooltip::attach(this, m_config.label, ui::TooltipPlacement::Above, kTooltipDelay);
    applyState(ui::Animated::No);
}

void CircleButton::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    ui::setAccessibleSelected(this, selected);
    applyState(ui::Animated::Yes);
}

void CircleButton::applyState(ui::Animated animated)
{
    const auto repaint = [this] { update(); };
    QColor content = m_config.color;
    if (m_selected)
        content = kOnGold;
    else if (hovered() && !m_config.hoverColor)
        content = ui::color::TextPrimary;
    m_content.setTarget(content, kColorChange, QEasingCurve::Linear, repaint, animated);

    QColor fill = m_config.color;
    fill.setAlpha(0);
    if (!m_selected && hovered()) {
        fill = m_config.hoverColor.value_or(QColor(ui::color::TextPrimary));
        fill.setAlphaF(float(kCircleButtonHoverFill));
    } else if (!m_selected && m_config.idleTint) {
        fill = *m_config.idleTint;
        fill.setAlphaF(float(kIdleTint));
    }
    m_fill.setTarget(fill, kFillChange, QEasingCurve::OutCubic, repaint, animated);

    const double scale = hovered() && !m_selected ? kHoverScale : 1.0;
    if (scale != m_scale.target())
        m_scale.animateTo(repaint, scale, kCircleButtonScaleChange, {.easing = QEasingCurve::Linear, .animated = animated});
}

/*
    ┌──── 52 ────┐
    │  ╭─ 44 ─╮  │   circle: tinted fill while hovered or idle-tinted, none when selected
    │  │ icon │  │   icon 21 px (glyph or tinted picture), scaled 1.08 while hovered
    │  ╰──────╯  │
    └────────────┘
*/
void CircleButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double s = m_scale.value();
    p.translate(centre);
    p.scale(s, s);
    p.translate(-centre);
    const QRectF circle(centre.x() - kCircleSize / 2.0, centre.y() - kCircleSize / 2.0, kCircleSize, kCircleSize);
    const QColor fill = m_fill.current();
    if (fill.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(circle);
    }
    const QColor content = m_content.current();
    const QRectF box(centre.x() - kContentSize / 2, centre.y() - kContentSize / 2, kContentSize, kContentSize);
    if (!m_config.picture.isEmpty()) {
        const QPixmap pix = ui::TintedSvg::pixmap(AppPaths::asset(m_config.picture), box.size().toSize(), content,
                                                  devicePixelRatioF());
        if (!pix.isNull())
            p.drawPixmap(box.topLeft(), pix);
    } else {
        ui::IconGlyph{m_config.icon, kContentSize, content}.paint(p, box);
    }
}

} // namespace kelvra

#include "moc_circle_button.cpp"
