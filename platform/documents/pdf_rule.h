#pragma once
// A filled bar: a horizontal rule across the width, or, given a width, a bar of that size
// (a vertical divider in a row). It also serves as empty space when it has no colour.

#include "platform/documents/pdf_unit.h"

#include <QColor>

namespace kelvra::documents {

class PdfRule : public PdfUnit {
public:
    PdfRule(qreal height, const QColor &color, std::optional<qreal> width = std::nullopt);
    // Blank space of that height (and width, in a row).
    [[nodiscard]] static PdfUnitPtr space(qreal height, qreal width = 0);

    [[nodiscard]] qreal heightFor(qreal width) const override;
    [[nodiscard]] qreal naturalWidth(qreal maxWidth) const override;
    void paint(QPainter &painter, const QRectF &rect) const override;

private:
    qreal m_height;
    QColor m_color;
    std::optional<qreal> m_width;
};

} // namespace kelvra::documents
