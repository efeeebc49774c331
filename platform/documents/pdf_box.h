#pragma once
// A rectangle around a unit: margin outside, then an optional fill and border with rounded
// corners (each corner its own radius), then padding. It is as wide as its content unless
// given a width, and never splits.

#include "platform/documents/pdf_unit.h"

#include <QColor>
#include <QMarginsF>
#include <QPainterPath>

namespace kelvra::documents {

struct PdfCorners {
    qreal topLeft = 0;
    qreal topRight = 0;
    qreal bottomRight = 0;
    qreal bottomLeft = 0;

    [[nodiscard]] static PdfCorners all(qreal r) { return {r, r, r, r}; }
    // The outline of rect with these corners (each clamped to half the shorter side).
    [[nodiscard]] QPainterPath path(const QRectF &rect) const;
};

struct PdfBoxStyle {
    QColor fill;  // invalid: none
    QColor border;
    qreal borderWidth = 0;
    PdfCorners corners;
    QMarginsF padding;
    QMarginsF margin;
    std::optional<qreal> width;   // of the box without its margin
    std::optional<qreal> height;  // likewise
};

class PdfBox : public PdfUnit {
public:
    PdfBox(PdfUnitPtr child, PdfBoxStyle style);

    [[nodiscard]] qreal heightFor(qreal width) const override;
    [[nodiscard]] qreal naturalWidth(qreal maxWidth) const override;
    void paint(QPainter &painter, const QRectF &rect) const override;

private:
    [[nodiscard]] qreal innerWidth(qreal width) const;

    PdfUnitPtr m_child;
    PdfBoxStyle m_style;
};

} // namespace kelvra::documents
