#pragma once
// Wrapped text of styled runs. It splits between lines: the first part keeps the lines
// that fit, the rest continues on the next page with the same line breaks.

#include "platform/documents/pdf_text_style.h"
#include "platform/documents/pdf_theme.h"
#include "platform/documents/pdf_unit.h"

#include <QList>
#include <QTextLayout>
#include <memory>
#include <vector>

namespace kelvra::documents {

struct PdfParagraphStyle {
    Qt::Alignment alignment = Qt::AlignLeft;
    qreal lineSpacing = 0;  // added between lines
    int maxLines = 0;       // 0: all lines; else the rest is dropped
    // Each line's box as a multiple of the first run's size (1.0: as tall as the size),
    // the glyphs kept in proportion inside it; 0: the font's own line height.
    qreal lineHeight = 0;
};

class PdfParagraph : public PdfUnit {
public:
    PdfParagraph(const QList<PdfTextRun> &runs, const PdfTheme &theme, const PdfParagraphStyle &style = {});

    [[nodiscard]] static PdfUnitPtr text(const QString &text, const PdfTextStyle &style, const PdfTheme &theme,
                                         const PdfParagraphStyle &paragraph = {});

    [[nodiscard]] qreal heightFor(qreal width) const override;
    [[nodiscard]] qreal naturalWidth(qreal maxWidth) const override;
    void paint(QPainter &painter, const QRectF &rect) const override;
    [[nodiscard]] std::optional<PdfSplit> split(qreal width, qreal height) const override;

    // The lines this unit shows at a width (a split part shows some of its paragraph's).
    [[nodiscard]] int lineCount(qreal width) const;
    [[nodiscard]] QString text() const;

private:
    struct Content;
    struct Lines {
        qreal width = -1;
        std::unique_ptr<QTextLayout> layout;
        std::vector<qreal> tops;  // of each line
        std::vector<qreal> heights;
    };
    PdfParagraph(std::shared_ptr<const Content> content, int first, int last);
    const Lines &linesFor(qreal width) const;
    [[nodiscard]] int lastLine(const Lines &lines) const;  // exclusive
    [[nodiscard]] qreal rangeHeight(const Lines &lines, int first, int last) const;

    std::shared_ptr<const Content> m_content;
    int m_first = 0;
    int m_last = -1;  // exclusive; -1 for the end
    mutable Lines m_lines;
};

} // namespace kelvra::documents
