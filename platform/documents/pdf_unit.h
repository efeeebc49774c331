#pragma once
// A piece of a PDF page body: it measures its height for a width, paints itself into a
// rectangle and, when it can, splits so that a first part fits what a page has left.
// Units are immutable once built, so a layout pass may measure them as often as it needs.
// All lengths are points.

#include <QRectF>
#include <memory>
#include <optional>

class QPainter;

namespace kelvra::documents {

class PdfUnit;
using PdfUnitPtr = std::shared_ptr<const PdfUnit>;

struct PdfSplit {
    PdfUnitPtr head;  // fits the height asked for
    PdfUnitPtr tail;  // goes on the next page
};

class PdfUnit {
public:
    virtual ~PdfUnit() = default;

    [[nodiscard]] virtual qreal heightFor(qreal width) const = 0;
    // The width the unit would take when given at most maxWidth (texts: their widest line).
    [[nodiscard]] virtual qreal naturalWidth(qreal maxWidth) const { return maxWidth; }
    virtual void paint(QPainter &painter, const QRectF &rect) const = 0;
    // A first part no taller than height and the rest; nothing when no useful first part
    // fits (the unit then moves whole to the next page).
    [[nodiscard]] virtual std::optional<PdfSplit> split(qreal width, qreal height) const
    {
        Q_UNUSED(width);
        Q_UNUSED(height);
        return std::nullopt;
    }
    // A unit that takes all the height its page has left and ends the page.
    [[nodiscard]] virtual bool fillsPage() const { return false; }
};

} // namespace kelvra::documents
