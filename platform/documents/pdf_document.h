#pragma once
// A PDF document laid out in pages: sections of pages of one format (size and margins in
// points), each page with a header and a footer made for its number and the document's
// page count, and a body of units poured into the space between them. Units that do not
// fit split where they can (a paragraph between lines, a column between items) or move
// whole to the next page; a page filler takes what its page has left and ends it.
//
// Layout runs before painting, as often as needed for the count the headers and footers
// show to settle; then the pages are painted through QPdfWriter. Nothing here touches the
// interface thread, so a document is made on a worker from plain data.

#include "platform/documents/pdf_unit.h"

#include <QByteArray>
#include <QDateTime>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <vector>

namespace kelvra::documents {

struct PdfPageFormat {
    QSizeF size;
    QMarginsF margins;

    // 595.28 by 841.89 points.
    [[nodiscard]] static PdfPageFormat a4(const QMarginsF &margins);
};

struct PdfMetadata {
    QString title;
    QString author;  // written into the XMP metadata: the writer has no author entry
    QString creator;
    QString subject{};  // XMP only, like the author
};

struct PdfSection {
    // Page numbers count from 1 across the document; count is the document's page count.
    using FrameBuilder = std::function<PdfUnitPtr(int pageNumber, int pageCount)>;

    PdfPageFormat format = PdfPageFormat::a4({});
    FrameBuilder header;
    FrameBuilder footer;
    std::vector<PdfUnitPtr> body;
};

struct PdfPlacement {
    PdfUnitPtr unit;
    QRectF rect;  // on the page, in points
    bool clipped = false;  // taller than a whole page body: cut at the page end
};

struct PdfPagePlan {
    int section = 0;
    PdfUnitPtr header;
    PdfUnitPtr footer;
    QRectF headerRect;
    QRectF footerRect;
    QRectF bodyRect;
    std::vector<PdfPlacement> body;
};

class PdfDocument {
public:
    explicit PdfDocument(PdfMetadata metadata = {});

    void addSection(PdfSection section);

    // The pages with every placed unit, headers and footers made for the final count.
    [[nodiscard]] std::vector<PdfPagePlan> layout() const;
    // Lays out and writes the document.
    [[nodiscard]] QByteArray save() const;
    // The XMP packet written into the document: title, author, creator tool and date.
    [[nodiscard]] static QByteArray xmpMetadata(const PdfMetadata &metadata, const QDateTime &created);

private:
    [[nodiscard]] std::vector<PdfPagePlan> paginate(int pageCount) const;

    PdfMetadata m_metadata;
    std::vector<PdfSection> m_sections;
};

} // namespace kelvra::documents
