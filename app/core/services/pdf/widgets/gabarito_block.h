#pragma once
// The answer key that ends every question PDF ("GABARITO"): one row per question with a
// circle for every letter any question uses, in 2 columns below 16 questions and 3 from
// there (fewer when the rows would not fit), filled column by column. A key taller than what its page has left continues on
// the next pages, a chunk of rows per page under repeated column headers, the title on
// the first part only, so no list is too long to print.

#include "core/services/pdf/models/pdf_fonts.h"
#include "core/services/pdf/models/pdf_question.h"
#include "platform/documents/pdf_unit.h"

#include <QList>
#include <QStringList>

namespace kelvra::questions_pdf {

class GabaritoBlock : public documents::PdfUnit {
public:
    // An empty view when there is no question or no question has an alternative.
    [[nodiscard]] static documents::PdfUnitPtr build(const QList<PdfQuestion> &questions, const PdfFonts &fonts);

    // Every alternative's letter, once each, in ascending order of character codes.
    [[nodiscard]] static QStringList letters(const QList<PdfQuestion> &questions);
    // 2 below 16 questions, else 3; fewer when a row of that many letters would not fit
    // its column (eight olympiad letters need two), so no row runs into the next.
    [[nodiscard]] static int columnCount(qsizetype questions, qsizetype letters = 5);
    // For each column, the positions in the list of the questions it holds.
    [[nodiscard]] static QList<QList<int>> columnsOf(int first, int count, int columns);
    [[nodiscard]] static QString subtitle(const QList<PdfQuestion> &questions);

    [[nodiscard]] qreal heightFor(qreal width) const override;
    void paint(QPainter &painter, const QRectF &rect) const override;
    [[nodiscard]] std::optional<documents::PdfSplit> split(qreal width, qreal height) const override;

    // The questions this part shows, from the list's start.
    [[nodiscard]] int first() const { return m_first; }
    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] bool hasTitle() const { return m_withTitle; }

    struct Shared;
    GabaritoBlock(std::shared_ptr<const Shared> shared, int first, int count, bool withTitle);

private:
    [[nodiscard]] documents::PdfUnitPtr view() const;

    std::shared_ptr<const Shared> m_shared;
    int m_first;
    int m_count;
    bool m_withTitle;
    mutable documents::PdfUnitPtr m_view;
};

} // namespace kelvra::questions_pdf
