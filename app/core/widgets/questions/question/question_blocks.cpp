/*
 * Cuts a text at its blank lines, sorts each piece into source, label or ordinary text, and gives
 * the spacing to put between the resulting blocks. The cut is memoised by the full text, and
 * callers share one read-only list.
 */
#include "core/widgets/questions/question/question_blocks.h"

#include "core/utils/memo_cache.h"

#include <QRegularExpression>

namespace kelvra {

namespace {

constexpr int kGapBeforeLabel = 24;
constexpr int kGapBeforeSource = 8;
constexpr int kGapTextAfterLabel = 10;
constexpr int kGapTextAfterSource = 20;
constexpr int kGapTextAfterText = 14;

const QRegularExpression &blankLine()
{
    // A carriage return is no blank here: CR-LF text is not cut.
    static const QRegularExpression re(QStringLiteral("\n[ \t]*\n"));
    return re;
}

const QRegularExpression &labelPattern()
{
    // One to sixty characters with no asterisk inside: `**Texto 1**` is a label, `**a** e **b**`
    // is not.
    static const QRegularExpression re(QStringLiteral("^\\*\\*([^*\n]{1,60})\\*\\*$"));
    return re;
}

QList<QuestionBlock> split(const QString &text)
{
    QList<QuestionBlock> blocks;
    const QLatin1String sourcePrefix("FONTE: ");
    for (const QString &raw : text.split(blankLine())) {
        const QString piece = raw.trimmed();
        // Runs of blank lines leave empty pieces behind.
        if (piece.isEmpty())
            continue;
        // The piece is already trimmed, so a bare "FONTE:" has lost the space the prefix needs and
        // stays text.
        if (piece.startsWith(sourcePrefix)) {
            blocks.append({QuestionBlockKind::source, piece.mid(sourcePrefix.size()).trimmed()});
            continue;
        }
        if (const QRegularExpressionMatch m = labelPattern().match(piece); m.hasMatch()) {
            blocks.append({QuestionBlockKind::label, m.captured(1).trimmed()});
            continue;
        }
        // Neighbouring paragraphs are joined again by exactly one empty line, whatever blanks
        // stood between them.
        if (!blocks.isEmpty() && blocks.last().kind == QuestionBlockKind::text)
            blocks.last().text += QStringLiteral("\n\n") + piece;
        else
            blocks.append({QuestionBlockKind::text, piece});
    }
    return blocks;
}

} // namespace

QuestionBlocks splitQuestionBlocks(const QString &text)
{
    static MemoCache<QString, QuestionBlocks> memo(kQuestionBlocksMemoCapacity);
    return memo.putIfAbsent(text, [&text] { return std::make_shared<const QList<QuestionBlock>>(split(text)); });
}

// The previous kind matters only before text: text after a source gets 20, but a label gets 24
// after anything. `split` never puts two text blocks in a row, so 14 serves lists made otherwise.
int questionBlockGap(QuestionBlockKind previous, QuestionBlockKind next)
{
    switch (next) {
    case QuestionBlockKind::label: return kGapBeforeLabel;
    case QuestionBlockKind::source: return kGapBeforeSource;
    case QuestionBlockKind::text: break;
    }
    if (previous == QuestionBlockKind::label)
        return kGapTextAfterLabel;
    if (previous == QuestionBlockKind::source)
        return kGapTextAfterSource;
    return kGapTextAfterText;
}

} // namespace kelvra
