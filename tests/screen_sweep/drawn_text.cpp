#include "screen_sweep/drawn_text.h"

#include "platform/ui/overlay_layer.h"
#include "platform/ui/scaled_widget_group.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollArea>
#include <QTextItem>
#include <algorithm>

namespace kelvra::test {

namespace {

// The scrolling viewport w lies in, and the part of w that its ancestors up to that viewport
// leave showing, in root coordinates.
struct Showing {
    QRectF rect;
    QWidget *viewport = nullptr;
};

QWidget *layerOf(QWidget *w)
{
    for (; w && w->parentWidget(); w = w->parentWidget())
        if (qobject_cast<ui::OverlayLayer *>(w->parentWidget()))
            return w;
    return nullptr;
}

// A scaled group draws its content, which lives in a window of its own, scaled into its
// box: a rectangle of that window is mapped through the group's scale, not by its position.
ui::ScaledWidgetGroup *scalingGroupOf(QWidget *window)
{
    return window->isWindow() ? qobject_cast<ui::ScaledWidgetGroup *>(window->parentWidget()) : nullptr;
}

// r, in w's coordinates, in root's: up the parents, each one's position added, or its scale
// applied where a scaled group draws it.
QRectF toRoot(QWidget *w, QRectF r, QWidget *root)
{
    for (QWidget *p = w; p && p != root; p = p->parentWidget()) {
        if (ui::ScaledWidgetGroup *group = scalingGroupOf(p)) {
            r = QRectF(group->mapFromContent(r.topLeft()), group->mapFromContent(r.bottomRight()));
            continue;
        }
        r.translate(p->pos());
    }
    return r;
}

Showing showingOf(QWidget *w, QWidget *root)
{
    QRectF rect = toRoot(w, QRectF(QPointF(0, 0), QSizeF(w->size())), root);
    for (QWidget *p = w->parentWidget(); p && p != root->parentWidget(); p = p->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(p->parentWidget()); area && area->viewport() == p)
            return {rect, p};
        rect &= toRoot(p, QRectF(QPointF(0, 0), QSizeF(p->size())), root);
        if (p == root)
            break;
    }
    return {rect, nullptr};
}

// Writes down the text items; everything else is dropped.
class TextRecorder : public QPaintEngine {
public:
    TextRecorder(QWidget *root, const QWidget *const *painting, QList<DrawnText> *out)
        : QPaintEngine(QPaintEngine::AllFeatures), m_root(root), m_painting(painting), m_out(out)
    {
    }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawEllipse(const QRect &) override {}
    void drawPoints(const QPointF *, int) override {}
    void drawPoints(const QPoint *, int) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        QWidget *w = const_cast<QWidget *>(*m_painting);
        QPainter *painter = this->painter();
        if (!w || !painter || item.text().trimmed().isEmpty())
            return;
        // A text faded out or in a clear pen is not seen.
        if (painter->opacity() < 0.05 || painter->pen().color().alphaF() < 0.05 || painter->pen().style() == Qt::NoPen)
            return;
        const qreal ascent = item.ascent();
        const qreal descent = item.descent();
        const QRectF logical(p.x(), p.y() - 0.74 * ascent, item.width(), 0.74 * ascent + 0.35 * descent);
        const QTransform world = painter->transform();
        QRectF inWidget = world.mapRect(logical);
        QRectF clip(QPointF(0, 0), QSizeF(w->size()));
        if (painter->hasClipping())
            clip &= world.mapRect(painter->clipBoundingRect());
        const Showing showing = showingOf(w, m_root);
        DrawnText t;
        t.widget = w;
        t.text = item.text();
        t.body = toRoot(w, inWidget, m_root);
        t.visible = toRoot(w, clip, m_root) & showing.rect;
        t.viewport = showing.viewport;
        t.layer = layerOf(w);
        m_out->append(t);
    }

private:
    QWidget *m_root;
    const QWidget *const *m_painting;
    QList<DrawnText> *m_out;
};

class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(QWidget *root, QSize size, const QWidget *const *painting, QList<DrawnText> *out)
        : m_root(root), m_size(size), m_engine(root, painting, out)
    {
    }
    ~RecordingDevice() override = default;
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return m_root->widthMM();
        case PdmHeightMM: return m_root->heightMM();
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX: return m_root->logicalDpiX();
        case PdmDpiY: return m_root->logicalDpiY();
        case PdmPhysicalDpiX: return m_root->physicalDpiX();
        case PdmPhysicalDpiY: return m_root->physicalDpiY();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    QWidget *m_root;
    QSize m_size;
    mutable TextRecorder m_engine;
};

// Which widget's paint event is running: each is sent its paint event before it paints.
class PaintTracker : public QObject {
public:
    const QWidget *painting = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            painting = static_cast<QWidget *>(watched);
        return false;
    }
};

} // namespace

QList<DrawnText> drawnTexts(QWidget *root)
{
    QList<DrawnText> out;
    PaintTracker tracker;
    qApp->installEventFilter(&tracker);
    const auto renderInto = [&](QWidget *w, QList<DrawnText> &into) {
        RecordingDevice device(root, w->size(), &tracker.painting, &into);
        w->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    };
    renderInto(root, out);
    // A scrolled page draws only what its viewport shows: each scrolling content is drawn
    // whole as well, so what lies below the fold is checked too.
    for (QAbstractScrollArea *area : root->findChildren<QAbstractScrollArea *>()) {
        auto *scroll = qobject_cast<QScrollArea *>(area);
        QWidget *content = scroll ? scroll->widget() : nullptr;
        if (!area->isVisible() || !content || area->viewport()->rect().contains(content->geometry()))
            continue;
        QList<DrawnText> more;
        renderInto(content, more);
        for (const DrawnText &t : std::as_const(more)) {
            const bool seen = std::any_of(out.cbegin(), out.cend(), [&](const DrawnText &o) {
                return o.widget == t.widget && o.text == t.text && o.body == t.body;
            });
            if (!seen)
                out.append(t);
        }
    }
    qApp->removeEventFilter(&tracker);
    return out;
}

} // namespace kelvra::test
