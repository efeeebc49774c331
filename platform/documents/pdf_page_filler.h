#pragma once
// A unit that takes all the height its page has left and ends the page: the builder is
// given the size of that space and returns what fills it (or nothing for blank space).

#include "platform/documents/pdf_unit.h"

#include <QSizeF>
#include <functional>

namespace kelvra::documents {

class PdfPageFiller : public PdfUnit {
public:
    using Builder = std::function<PdfUnitPtr(QSizeF space)>;
    explicit PdfPageFiller(Builder builder);

    [[nodiscard]] qreal heightFor(qreal width) const override;
    [[nodiscard]] bool fillsPage() const override { return true; }
    void paint(QPainter &painter, const QRectF &rect) const override;

private:
    Builder m_builder;
};

} // namespace kelvra::documents
