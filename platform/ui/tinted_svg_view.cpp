/*
 * Paints one tinted SVG centred in the widget, fetching the pixmap from the shared render cache on
 * each paint. Setters just store the new value and ask for a repaint.
 */
#include "platform/ui/tinted_svg_view.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/tinted_svg.h"

#include <QPainter>

namespace kelvra::ui {

TintedSvgView::TintedSvgView(const QString &path, QSize size, const QColor &tint, QWidget *parent)
    : QWidget(parent), m_path(path), m_size(size), m_tint(tint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleRole(this, QAccessible::Graphic);
}

void TintedSvgView::setPath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    update();
}

void TintedSvgView::setTint(const QColor &tint)
{
    if (tint == m_tint)
        return;
    m_tint = tint;
    update();
}

void TintedSvgView::setPictureSize(QSize size)
{
    if (size == m_size)
        return;
    m_size = size;
    // The size policy is fixed to the size hint, so the layout has to ask again.
    updateGeometry();
    update();
}

void TintedSvgView::paintEvent(QPaintEvent *)
{
    // The ratio is read at paint time, so a move to another screen gets a matching render.
    const QPixmap pm = TintedSvg::pixmap(m_path, m_size, m_tint, devicePixelRatioF());
    if (pm.isNull())
        return;
    QPainter p(this);
    const QPointF topLeft((width() - m_size.width()) / 2.0, (height() - m_size.height()) / 2.0);
    p.drawPixmap(topLeft, pm);
}

} // namespace kelvra::ui

#include "moc_tinted_svg_view.cpp"
