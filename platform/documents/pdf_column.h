#pragma once
// Units one under the other, with a gap between them. A column splits between its items;
// an item that straddles the page end is split itself when it can, else it starts the
// next page.

#include "platform/documents/pdf_unit.h"

#include <vector>

namespace kelvra::documents {

enum class PdfCrossAlign : quint8 { Stretch, Start, Center, End };

class PdfColumn : public PdfUnit {
public:
    struct Item {
        PdfUnitPtr unit;
        std::optional<PdfCrossAlign> align;  // else the column's
    };

    explicit PdfColumn(std::vector<Item> items, qreal spacing = 0, PdfCrossAlign align = PdfCrossAlign::Stretch);
    [[nodiscard]] static PdfUnitPtr of(std::vector<PdfUnitPtr> units, qreal spacing = 0,
                                       PdfCrossAlign align = PdfCrossAlign::Stretch);

    [[nodiscard]] qreal heightFor(qreal width) const override;
    [[nodiscard]] qreal naturalWidth(qreal maxWidth) const override;
    void paint(QPainter &painter, const QRectF &rect) const override;
    [[nodiscard]] std::optional<PdfSplit> split(qreal width, qreal height) const override;

    [[nodiscard]] const std::vector<Item> &items() const { return m_items; }

private:
    [[nodiscard]] QRectF itemRect(const Item &item, const QRectF &rect, qreal top, qreal height) const;

    std::vector<Item> m_items;
    qreal m_spacing;
    PdfCrossAlign m_align;
};

} // namespace kelvra::documents
