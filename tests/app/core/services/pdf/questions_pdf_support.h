#pragma once
// Shared pieces of the question PDF tests: the real fonts and logo from the packed
// assets, fixed-height units for page plans, the text of a written PDF read back page by
// page, and a paint engine that writes down what a unit draws.

#include "core/app/app_paths.h"
#include "core/services/pdf/models/pdf_brand.h"
#include "core/services/pdf/models/pdf_fonts.h"
#include "core/services/pdf/services/pdf_brand_loader.h"
#include "core/services/pdf/services/pdf_font_loader.h"
#include "platform/documents/pdf_unit.h"
#include "support/coro_test.h"
#include "support/test_paths.h"

#include <QBuffer>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QTextItem>

namespace kelvra::test {

inline PdfFonts pdfTestFonts()
{
    AppPaths::setDataFolder(buildPath(u"bin/data"));
    auto bytes = runTask(loadPdfFontBytes());
    return PdfFonts::fromBytes(bytes.value());
}

inline PdfBrand pdfTestBrand()
{
    AppPaths::setDataFolder(buildPath(u"bin/data"));
    auto brand = runTask(loadPdfBrand());
    return brand.value();
}

// A unit of a fixed height that draws nothing.
class FixedUnit : public documents::PdfUnit {
public:
    explicit FixedUnit(qreal height) : m_height(height) {}
    [[nodiscard]] qreal heightFor(qreal) const override { return m_height; }
    void paint(QPainter &, const QRectF &) const override {}

private:
    qreal m_height;
};

// The text of every page of a PDF, as the PDF library extracts it.
inline QStringList pdfPageTexts(const QByteArray &pdf)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    QStringList pages;
    for (int i = 0; i < document.pageCount(); ++i)
        pages << document.getAllText(i).text();
    return pages;
}

// What was drawn: paths with their fill and outline, and texts with their colour and weight.
class RecordingPaintEngine : public QPaintEngine {
public:
    struct Shape {
        QRectF bounds;
        QColor fill;     // invalid: none
        QColor outline;  // invalid: none
        qreal outlineWidth = 0;
    };
    struct Text {
        QString text;
        QPointF at;
        QColor color;
        int weight = 0;
    };

    RecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
    }
    void drawPath(const QPainterPath &path) override
    {
        Shape s;
        s.bounds = m_transform.map(path).boundingRect();
        if (m_brush.style() != Qt::NoBrush)
            s.fill = m_brush.color();
        if (m_pen.style() != Qt::NoPen) {
            s.outline = m_pen.color();
            s.outlineWidth = m_pen.widthF();
        }
        shapes.push_back(s);
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        texts.push_back({item.text(), m_transform.map(p), m_pen.color(), item.font().weight()});
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
    {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        drawPath(path);
    }
    [[nodiscard]] Type type() const override { return QPaintEngine::User; }

    std::vector<Shape> shapes;
    std::vector<Text> texts;

private:
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
};

class RecordingDevice : public QPaintDevice {
public:
    [[nodiscard]] QPaintEngine *paintEngine() const override { return &engine; }
    mutable RecordingPaintEngine engine;

protected:
    [[nodiscard]] int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
        case PdmDevicePixelRatioScaled:
            return metric == PdmDevicePixelRatio ? 1 : int(QPaintDevice::devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }
};

} // namespace kelvra::test
