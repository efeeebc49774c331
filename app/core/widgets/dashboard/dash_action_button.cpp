/*
 * Paints a coloured pill with a centred label and runs a callback when it is clicked or activated
 * from the keyboard. The glow is a graphics effect set once in the constructor, while text size
 * and padding are worked out from Responsive whenever they are needed. A click takes two events:
 * the press arms m_pressed, and the release fires only if it is still armed and the pointer is
 * inside.
 */
#include "core/widgets/dashboard/dash_action_button.h"

#include "core/utils/responsive.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/card_lift_effect.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kDashActionButtonPadH = 22; // × s
constexpr qreal kDashActionButtonPadV = 12; // × s
constexpr qreal kText = 14;
constexpr qreal kShadowOpacity = 0.35;
constexpr qreal kShadowBlur = 16;
constexpr qreal kShadowDy = 5;
} // namespace

DashActionButton::DashActionButton(const QString &label, const QColor &color, std::function<void()> onTap,
                                   QWidget *parent)
    : QWidget(parent), m_color(color), m_onTap(std::move(onTap))
{
    m_label.setText(label);
    m_label.setMaxLines(1);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *glow = new ui::CardLiftEffect(this);
    // The glow takes the button's own colour with its alpha replaced. setGraphicsEffect below
    // hands the effect to the widget, which deletes it.
    glow->setState({ui::Rgba{m_color.rgba()}.withAlpha(kShadowOpacity), 0, kShadowDy, kShadowBlur}, ui::radius::Pill, {},
                   1);
    setGraphicsEffect(glow);
}

void DashActionButton::applyScale()
{
    m_label.setStyle({Responsive(this).text(kText), ui::FontWeight::SemiBold});
}

QSize DashActionButton::sizeHint() const
{
    const Responsive r(this);
    // Builds the font itself, because m_label gets its scaled style only in paintEvent and a
    // layout may ask for the size before that. A text 76.3 wide with padding 22 gives 120.3,
    // rounded up to 121, plus 1.
    const QFontMetricsF metrics(ui::font(ui::TextStyle{r.text(kText), ui::FontWeight::SemiBold}));
    const qreal w = metrics.horizontalAdvance(m_label.text()) + 2 * r.space(kDashActionButtonPadH);
    const qreal h = metrics.height() + 2 * r.space(kDashActionButtonPadV);
    return {int(std::ceil(w)) + 1, int(std::ceil(h))};
}

void DashActionButton::paintEvent(QPaintEvent *)
{
    // Comes before the label is laid out and measured below, so each paint uses the current scale.
    applyScale();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // Half the height makes the ends semicircles; the focus ring, inset by 2, takes 2 off the
    // radius to stay concentric.
    const qreal radius = box.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawRoundedRect(box, radius, radius);
    if (hasFocus()) {
        p.setPen(QPen(ui::color::TextPrimary.withAlpha(0.6).color(), ui::space::Hairline));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(2, 2, -2, -2), radius - 2, radius - 2);
    }
    m_label.layout(box.width());
    m_label.paint(p, QPointF((box.width() - m_label.naturalWidth()) / 2, (box.height() - m_label.height()) / 2),
                  ui::color::TextPrimary);
}

void DashActionButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Not calling the base class leaves the event accepted, so it stops here instead of going on
    // to the parent.
    m_pressed = true;
}

void DashActionButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // Sliding off before letting go cancels the click. The flag is cleared before the callback,
    // which may run for long or open an event loop.
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tap && m_onTap)
        m_onTap();
}

void DashActionButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        if (m_onTap)
            m_onTap();
        // These keys are consumed even when there is no callback; others go to the base class.
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kelvra

#include "moc_dash_action_button.cpp"
