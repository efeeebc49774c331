#pragma once
// A Markdown statement cut into blocks at its blank lines: a paragraph that is one short
// bold span is a caption label, one that starts with "FONTE: " a source line, and runs of
// ordinary paragraphs stay one text block. Results are memoised per text (the last 96).

#include <QList>
#include <QString>
#include <memory>

namespace kelvra {

enum class QuestionBlockKind { label, text, source };

struct QuestionBlock {
    QuestionBlockKind kind = QuestionBlockKind::text;
    QString text;
    friend bool operator==(const QuestionBlock &, const QuestionBlock &) = default;
};

using QuestionBlocks = std::shared_ptr<const QList<QuestionBlock>>;

// The memoised list; the same text hands back the same list while it stays in the memo.
[[nodiscard]] QuestionBlocks splitQuestionBlocks(const QString &text);

// The vertical gap before a block, by the kind of the block before it.
[[nodiscard]] int questionBlockGap(QuestionBlockKind previous, QuestionBlockKind next);

inline constexpr int kQuestionBlocksMemoCapacity = 96;

} // namespace kelvra
