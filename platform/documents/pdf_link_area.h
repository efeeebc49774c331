#pragma once
// A unit that links wherever it is drawn: its child is painted, then an invisible anchored
// text run sized to the child's box, which the PDF writer turns into a link annotation
// over it (the writer links text runs only). For pictures and rows of them: a QR code, a
// logo with its address.

#include "platform/documents/pdf_font.h"
#include "platform/documents/pdf_unit.h"

#include <QString>

namespace kelvra::documents {

class PdfLinkArea : public PdfUnit {
public:
    // face: any embedded face (the run prints no visible glyph).
    PdfLinkArea(PdfUnitPtr child, QString href, PdfFont face);

    [[nodiscard]] qreal heightFor(qreal width) const override { return m_child->heightFor(width); }
    [[nodiscard]] qreal naturalWidth(qreal maxWidth) const override { return m_child->naturalWidth(maxWidth); }
    void paint(QPainter &painter, const QRectF &rect) const override;

    [[nodiscard]] const QString &href() const { return m_href; }

private:
    PdfUnitPtr m_child;
    QString m_href;
    PdfFont m_face;
};

} // namespace kelvra::documents
