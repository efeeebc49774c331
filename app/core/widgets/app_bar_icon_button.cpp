/*
 * Draws a button from either a font glyph or a tinted SVG and reports activation through
 * onPressed. Both constructors end in setUp, and a zero m_glyph is what sends paintEvent to the
 * SVG branch. setIcon changes the size and colour that sizeHint and paintEvent read. A mouse click
 * needs a press and a release joined by m_pressed, while a key acts on its press alone.
 */
#include "core/widgets/app_bar_icon_button.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tinted_svg.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
// Room around the icon, so that the hit area is comfortably larger than the drawing.
constexpr int kHitPadding = ui::space::Px8;
} // namespace

AppBarIconButton::AppBarIconButton(char32_t glyph, QString tooltip, QWidget *parent) : QWidget(parent), m_glyph(glyph)
{
    setUp(tooltip);
}

AppBarIconButton::AppBarIconButton(QString svgPath, QString tooltip, QWidget *parent)
    : QWidget(parent), m_svgPath(std::move(svgPath))
{
    setUp(tooltip);
}

void AppBarIconButton::setUp(const QString &tooltip)
{
    m_color = ui::color::TextBody;
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button but a click does not take focus, so clicking leaves no focus ring
    // behind.
    setFocusPolicy(Qt::TabFocus);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(tooltip);
    ui::Tooltip::attach(this, tooltip);
}

void AppBarIconButton::setIcon(qreal size, const QColor &color)
{
    m_size = size;
    m_color = color;
    updateGeometry();
    update();
}

QSize AppBarIconButton::sizeHint() const
{
    // An 18.5 icon counts as 19 here, before the padding on both sides.
    const int side = int(std::ceil(m_size)) + 2 * kHitPadding;
    return {side, side};
}

void AppBarIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), QSizeF(size()));
    if (m_glyph) {
        ui::IconGlyph{m_glyph, m_size, m_color}.paint(p, box);
    } else {
        const int side = int(std::round(m_size));
        const QPixmap pm = ui::TintedSvg::pixmap(m_svgPath, {side, side}, m_color, devicePixelRatioF());
        if (!pm.isNull())
            p.drawPixmap(QPointF((width() - side) / 2.0, (height() - side) / 2.0), pm);
    }
    if (hasFocus()) {
        p.setPen(QPen(ui::color::TextPrimary.withAlpha(0.5).color(), ui::space::Hairline));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), ui::radius::Control, ui::radius::Control);
    }
}

void AppBarIconButton::mousePressEvent(QMouseEvent *event)
{
    // Another button pressed meanwhile clears the flag and so cancels the click.
    m_pressed = event->button() == Qt::LeftButton;
}

void AppBarIconButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The flag is cleared before the other tests, so a release outside the button also ends the
    // click.
    if (std::exchange(m_pressed, false) && rect().contains(event->position().toPoint()) && onPressed)
        onPressed();
}

void AppBarIconButton::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && onPressed) {
        onPressed();
        return;
    }
    // Other keys, and these three when no callback is set, keep the default handling.
    QWidget::keyPressEvent(event);
}

} // namespace kelvra

#include "moc_app_bar_icon_button.cpp"
