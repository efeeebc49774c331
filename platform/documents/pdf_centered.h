#pragma once
// A unit drawn at the centre of a box, on both axes: a letter inside a circle, a circle
// inside a table cell. Without a width or height of its own the box takes the unit's.

#include "platform/documents/pdf_unit.h"

#include <optional>

namespace kelvra::documents {

class PdfCentered : public PdfUnit {
public:
    PdfCentered(PdfUnitPtr child, std::optional<qreal> width = std::nullopt, std::optional<qreal> height = std::nullopt);

    [[nodiscard]] qreal heightFor(qreal width) const override;
    [[nodiscard]] qreal naturalWidth(qreal maxWidth) const override;
    void paint(QPainter &painter, const QRectF &rect) const override;

private:
    PdfUnitPtr m_child;
    std::optional<qreal> m_width;
    std::optional<qreal> m_height;
};

} // namespace kelvra::documents
