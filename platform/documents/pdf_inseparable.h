#pragma once
// Wraps a unit that may split (a column, a paragraph) so that the page layout keeps it
// together.

#include "platform/documents/pdf_unit.h"

namespace kelvra::documents {

// A unit that never splits: when it does not fit what the page has left, it moves whole.
class PdfInseparable : public PdfUnit {
public:
    explicit PdfInseparable(PdfUnitPtr unit) : m_unit(std::move(unit)) {}

    [[nodiscard]] qreal heightFor(qreal width) const override { return m_unit->heightFor(width); }
    [[nodiscard]] qreal naturalWidth(qreal maxWidth) const override { return m_unit->naturalWidth(maxWidth); }
    void paint(QPainter &painter, const QRectF &rect) const override { m_unit->paint(painter, rect); }

private:
    PdfUnitPtr m_unit;
};

} // namespace kelvra::documents
