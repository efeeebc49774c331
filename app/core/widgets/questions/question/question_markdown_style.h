#pragma once
// The bank's Markdown style sheet: Poppins with its fallbacks, every colour a palette role
// of the bank theme, every size a multiple of the already scaled size.

#include "platform/text/markdown_style.h"

namespace kelvra {

class QuestionsDisplayNotifier;

[[nodiscard]] MarkdownStyle buildQuestionMarkdownStyle(const QuestionsDisplayNotifier &notifier, qreal scaledSize);
// The sheet of a source line: muted italic paragraphs and underlined muted links.
[[nodiscard]] MarkdownStyle buildQuestionSourceStyle(const QuestionsDisplayNotifier &notifier, qreal scaledSize);

// "Poppins" first, then the fallbacks in their order.
[[nodiscard]] QStringList questionTextFamilies();

} // namespace kelvra
