#pragma once
// Units side by side. Each item is as wide as a fixed width, as its natural width, or
// shares the width the others leave; the row is as tall as its tallest item and never
// splits across pages.

#include "platform/documents/pdf_unit.h"

#include <vector>

namespace kelvra::documents {

enum class PdfRowWidth : quint8 { Natural, Fixed, Rest };
enum class PdfRowAlign : quint8 { Top, Center, Bottom };
enum class PdfRowSpread : quint8 { Start, Center, End, SpaceBetween };

class PdfRow : public PdfUnit {
public:
    struct Item {
        PdfUnitPtr unit;
        PdfRowWidth sizing = PdfRowWidth::Natural;
        qreal width = 0;  // for Fixed
        // Drawn as tall as the row (a bar along a panel's edge); its own height does not count.
        bool fillHeight = false;
    };

    explicit PdfRow(std::vector<Item> items, qreal gap = 0, PdfRowAlign align = PdfRowAlign::Top,
                    PdfRowSpread spread = PdfRowSpread::Start);

    [[nodiscard]] qreal heightFor(qreal width) const override;
    [[nodiscard]] qreal naturalWidth(qreal maxWidth) const override;
    void paint(QPainter &painter, const QRectF &rect) const override;

private:
    [[nodiscard]] std::vector<qreal> widthsFor(qreal width) const;

    std::vector<Item> m_items;
    qreal m_gap;
    PdfRowAlign m_align;
    PdfRowSpread m_spread;
};

} // namespace kelvra::documents
