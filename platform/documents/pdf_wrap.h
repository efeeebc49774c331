#pragma once
// Units side by side at their natural widths, continuing on a new line when the next one
// would pass the width: chips, legend entries. Each line is as tall as its tallest unit,
// whose tops line up; a wrap never splits across pages.

#include "platform/documents/pdf_unit.h"

#include <vector>

namespace kelvra::documents {

class PdfWrap : public PdfUnit {
public:
    PdfWrap(std::vector<PdfUnitPtr> units, qreal spacing, qreal runSpacing);

    [[nodiscard]] qreal heightFor(qreal width) const override;
    [[nodiscard]] qreal naturalWidth(qreal maxWidth) const override;
    void paint(QPainter &painter, const QRectF &rect) const override;

    // Where each unit lands in a wrap of that width at the origin.
    [[nodiscard]] std::vector<QRectF> placements(qreal width) const;

private:
    std::vector<PdfUnitPtr> m_units;
    qreal m_spacing;
    qreal m_runSpacing;
};

} // namespace kelvra::documents
