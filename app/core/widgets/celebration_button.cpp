/*
 * Paints a rounded button in a given style and emits clicked() for a left click, for Return, Enter
 * or Space, and for a call to click(). m_pressed links press to release: it dims the fill
 * meanwhile, and a release counts just when a press began on the button.
 */
#include "core/widgets/celebration_button.h"

#include "platform/ui/accessibility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr int kButtonDefaultWidth = 320;
constexpr qreal kButtonPressedDim = 0.85;
} // namespace

CelebrationButton::CelebrationButton(const QString &text, CelebrationButtonStyle style, QWidget *parent)
    : QWidget(parent), m_text(text), m_style(std::move(style))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(text);
    setFixedHeight(m_style.height);
    // Takes the width it is offered; the 320 of sizeHint() is a preference.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CelebrationButton::click()
{
    Q_EMIT clicked();
}

QSize CelebrationButton::sizeHint() const
{
    return {kButtonDefaultWidth, m_style.height};
}

void CelebrationButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_style.radius, m_style.radius);
    if (m_pressed)
        p.setOpacity(kButtonPressedDim);
    p.fillPath(shape, m_style.fill);
    // Full opacity again before the text, so that a press dims the fill alone.
    p.setOpacity(1);
    p.setFont(ui::font(m_style.text));
    p.setPen(m_style.textColor);
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

void CelebrationButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    update();
}

void CelebrationButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A release without a press seen here is passed on.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    // Cleared wherever the pointer is let go; the click itself needs it to be inside, so dragging
    // off cancels.
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void CelebrationButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kelvra

#include "moc_celebration_button.cpp"
