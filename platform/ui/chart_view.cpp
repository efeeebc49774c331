/*
 * Turns changed inputs and pointer events into repaints that reuse one pixmap. inputsChanged and
 * setActiveIndex record state and request an update; paintEvent decides whether the pixmap still
 * fits, then layers pixmap, overlay and tooltip. Pointer handlers choose the active item through
 * setActiveIndex, which ignores a repeated index.
 */
#include "platform/ui/chart_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace kelvra::ui {

ChartView::ChartView(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ChartView::setActiveIndex(int index)
{
    if (index == m_active)
        return;
    m_active = index;
    activeChanged();
    update();
}

void ChartView::inputsChanged(bool animate)
{
    ++m_revision;
    if (animate)
        m_progress.start([this] { update(); }, 0, 1, m_duration,
                         {.easing = m_easing, .keepsDurationWhenReduced = m_keepsWhenReduced});
    else
        m_progress.jumpTo(1);
    // The new inputs may hold nothing at the active index, so an item without a tooltip is
    // dropped.
    if (m_active >= 0 && tooltipFor(m_active).isEmpty())
        m_active = -1;
    update();
}

void ChartView::paintEvent(QPaintEvent *)
{
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    // The cached revision starts at 0 and the live one at 1, so the first paint draws the chart.
    if (m_cache.size() != pixels || m_cachedRevision != m_revision || m_cachedProgress != progress()) {
        m_cache = QPixmap(pixels);
        // At ratio 1.5 a 200 by 100 widget gets 300 by 150 pixels, yet paintChart still draws in
        // widget coordinates.
        m_cache.setDevicePixelRatio(dpr);
        m_cache.fill(Qt::transparent);
        QPainter cp(&m_cache);
        cp.setRenderHint(QPainter::Antialiasing);
        paintChart(cp, progress());
        m_cachedRevision = m_revision;
        m_cachedProgress = progress();
        ++m_renders;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_cache);
    paintOverlay(p);
    if (m_active >= 0) {
        p.setRenderHint(QPainter::Antialiasing);
        chart::paintTooltip(p, tooltipFor(m_active), tooltipAnchor(m_active), tooltipBounds(), tooltipStyle());
    }
}

void ChartView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressOnly)
        setActiveIndex(hitTest(event->position()));
}

void ChartView::mousePressEvent(QMouseEvent *event)
{
    const int hit = hitTest(event->position());
    // If hovering already selected the item, this press hides its tooltip; a miss gives -1 either
    // way.
    setActiveIndex(hit == m_active ? -1 : hit);
}

void ChartView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (!m_pressOnly)
        setActiveIndex(-1);
}

} // namespace kelvra::ui

#include "moc_chart_view.cpp"
