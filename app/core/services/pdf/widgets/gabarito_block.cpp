/*
 * Lays out the answer key as a title and a table of one to three columns that can continue on
 * further pages. GabaritoBlock::build prepares the title, header and one row per question once, in
 * a Shared object; each block is then just a range of positions into it. heightFor and paint go
 * through view, which arranges that range on first use. When a block does not fit, split returns
 * two blocks over the same Shared, the second without the title.
 */
#include "core/services/pdf/widgets/gabarito_block.h"

#include "core/services/pdf/widgets/gabarito_rows.h"
#include "core/services/pdf/widgets/questions_pdf_style.h"
#include "platform/documents/pdf_box.h"
#include "platform/documents/pdf_column.h"
#include "platform/documents/pdf_row.h"

#include <QSet>
#include <algorithm>

namespace kelvra::questions_pdf {

namespace {
using namespace documents;

// 15 questions start from two columns, 16 from three; columnCount may still lower either.
constexpr int kThreeColumnsFrom = 16;
constexpr qreal kKeyTop = 4;
constexpr qreal kAfterRule = 14;
constexpr qreal kBarWidth = 4;
constexpr qreal kBarHeight = 18;
constexpr qreal kBarRadius = 2;
constexpr qreal kTitleGap = 8;
constexpr qreal kTitleSize = 13;
constexpr qreal kTitleSpacing = 1;
constexpr qreal kSubtitleSize = 8;
constexpr qreal kBeforeTable = 12;
constexpr qreal kColumnGap = 20;
constexpr qreal kHeaderGap = 3;
constexpr qreal kKeyBottom = 10;
// Tolerance for floating-point rounding, so a part exactly as tall as the space left is not
// refused.
constexpr qreal kFitSlack = 0.01;
} // namespace

// Read-only once build has handed it over, and held jointly by every part cut from the key. rows
// is indexed by a question's position in the full list, not by its position within a part.
struct GabaritoBlock::Shared {
    QList<PdfQuestion> questions;
    QStringList letters;
    int columns = 2;
    PdfUnitPtr title;
    PdfUnitPtr header;
    std::vector<PdfUnitPtr> rows;
};

// Collects the union of letters over all questions, so if one question has A to D and another A to
// E, every row is built against A to E.
QStringList GabaritoBlock::letters(const QList<PdfQuestion> &questions)
{
    QSet<QString> seen;
    QStringList out;
    for (const PdfQuestion &q : questions) {
        for (const PdfAlternative &a : q.alternatives) {
            if (!seen.contains(a.letter)) {
                seen.insert(a.letter);
                out << a.letter;
            }
        }
    }
    // Compares by character code, case-sensitive: capitals sort before small letters.
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    return out;
}

// Starts from the number of questions and drops a column while a row would be wider than its
// column. Three columns lose two gaps, 40 in all, and two columns lose 20. It stops at one column
// even if the row is wider than that.
int GabaritoBlock::columnCount(qsizetype questions, qsizetype letters)
{
    int columns = questions < kThreeColumnsFrom ? 2 : 3;
    const qreal rowWidth = GabaritoRow::width(int(letters));
    while (columns > 1 && (kMeasureWidth - kColumnGap * (columns - 1)) / columns < rowWidth)
        --columns;
    return columns;
}

// Fills downwards, column by column, with the division rounded up. For first 0, count 17 and 3
// columns, perColumn is 6 and the columns hold 0-5, 6-11 and 12-16. A small count can leave the
// last column empty: 4 in 3 columns gives 2, 2 and 0.
QList<QList<int>> GabaritoBlock::columnsOf(int first, int count, int columns)
{
    const int perColumn = (count + columns - 1) / columns;
    QList<QList<int>> out(columns);
    for (int j = 0; j < columns; ++j) {
        for (int i = j * perColumn; i < std::min(count, (j + 1) * perColumn); ++i)
            out[j] << first + i;
    }
    return out;
}

QString GabaritoBlock::subtitle(const QList<PdfQuestion> &questions)
{
    // One question with a known correct letter is enough to switch the subtitle for the whole key.
    const bool keyed = std::any_of(questions.begin(), questions.end(),
                                   [](const PdfQuestion &q) { return q.correctLetter.has_value(); });
    return keyed ? QStringLiteral("· Certa preenchida em verde; a sua, quando errou, em vermelho")
                 : QStringLiteral("· Registre sua resposta marcando a alternativa correta");
}

PdfUnitPtr GabaritoBlock::build(const QList<PdfQuestion> &questions, const PdfFonts &fonts)
{
    auto shared = std::make_shared<Shared>();
    shared->questions = questions;
    shared->letters = letters(questions);
    // With no questions or no letters there is no table, so the title is left out too.
    if (questions.isEmpty() || shared->letters.isEmpty())
        return space(0);
    // Settled once for the whole key, so a continued part keeps the same number of columns however
    // few rows it has.
    shared->columns = columnCount(questions.size(), shared->letters.size());
    PdfBoxStyle bar;
    bar.fill = QColor::fromRgba(kPurple);
    bar.corners = PdfCorners::all(kBarRadius);
    bar.width = kBarWidth;
    bar.height = kBarHeight;
    shared->title = std::make_shared<PdfRow>(
        std::vector<PdfRow::Item>{
            {std::make_shared<PdfBox>(nullptr, bar)},
            {hspace(kTitleGap), PdfRowWidth::Fixed, kTitleGap},
            {text(QStringLiteral("GABARITO"), fonts, {Weight::Bold, kTitleSize, kBlack, kTitleSpacing})},
            {hspace(kTitleGap), PdfRowWidth::Fixed, kTitleGap},
            {text(subtitle(questions), fonts, {Weight::Regular, kSubtitleSize, kSlate}), PdfRowWidth::Rest}},
        0, PdfRowAlign::Center);
    shared->header = GabaritoHeaderRow::build(shared->letters, fonts);
    for (const PdfQuestion &q : questions)
        shared->rows.push_back(GabaritoRow::build(q, shared->letters, fonts));
    return std::make_shared<GabaritoBlock>(shared, 0, int(questions.size()), true);
}

GabaritoBlock::GabaritoBlock(std::shared_ptr<const Shared> shared, int first, int count, bool withTitle)
    : m_shared(std::move(shared)), m_first(first), m_count(count), m_withTitle(withTitle)
{
}

// Builds the arrangement on the first call and keeps it, so measuring and painting use the same
// units. This relies on the range and the title flag staying as the constructor set them.
PdfUnitPtr GabaritoBlock::view() const
{
    if (m_view)
        return m_view;
    std::vector<PdfRow::Item> columns;
    for (const QList<int> &positions : columnsOf(m_first, m_count, m_shared->columns)) {
        // The same header unit is placed in each column, and again in each continued part, so
        // letters stay labelled after a page break.
        std::vector<PdfUnitPtr> items{m_shared->header, space(kHeaderGap)};
        for (int i : positions)
            items.push_back(m_shared->rows[size_t(i)]);
        columns.push_back({PdfColumn::of(std::move(items)), PdfRowWidth::Rest});
    }
    std::vector<PdfUnitPtr> parts{space(kKeyTop)};
    if (m_withTitle) {
        parts.push_back(dividerThick());
        parts.push_back(space(kAfterRule));
        parts.push_back(m_shared->title);
        parts.push_back(space(kBeforeTable));
    }
    parts.push_back(std::make_shared<PdfRow>(std::move(columns), kColumnGap, PdfRowAlign::Top));
    parts.push_back(space(kKeyBottom));
    m_view = PdfColumn::of(std::move(parts));
    return m_view;
}

qreal GabaritoBlock::heightFor(qreal width) const
{
    return view()->heightFor(width);
}

void GabaritoBlock::paint(QPainter &painter, const QRectF &rect) const
{
    view()->paint(painter, rect);
}

// Cuts in whole rows across all columns, so the first part is full. With 17 questions in 3 columns
// the first try is 5 per column: 15 questions stay and 2 move on, numbered from m_first + 15.
std::optional<PdfSplit> GabaritoBlock::split(qreal width, qreal height) const
{
    // The most rows per column whose part still fits; rows are all of one height, but
    // measuring keeps this true whatever they hold.
    const int columns = m_shared->columns;
    int best = 0;
    // Starts one row below the current depth, since the full depth would leave nothing for the
    // second part. A block already one row deep starts at 0 and skips the loop.
    for (int perColumn = (m_count + columns - 1) / columns - 1; perColumn >= 1; --perColumn) {
        const GabaritoBlock part(m_shared, m_first, std::min(m_count, perColumn * columns), m_withTitle);
        if (part.heightFor(width) <= height + kFitSlack) {
            best = perColumn * columns;
            break;
        }
    }
    // No value means the block cannot be divided at this height, not even with one row per column.
    if (best <= 0 || best >= m_count)
        return std::nullopt;
    return PdfSplit{std::make_shared<GabaritoBlock>(m_shared, m_first, best, m_withTitle),
                    std::make_shared<GabaritoBlock>(m_shared, m_first + best, m_count - best, false)};
}

} // namespace kelvra::questions_pdf
