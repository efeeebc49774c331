#pragma once
// A question turned into the attachment the AI tutor chat takes: a label naming it and
// a one-line plain-text preview of its statement.

#include "core/models/ai_question_attachment.h"

#include <optional>

namespace kelvra {

struct EnemQuestionModel;
struct QuestionModel;

[[nodiscard]] AiQuestionAttachment attachmentFromQuestion(const QuestionModel &question);
// "enem", the id in decimal, "Q<index> • ENEM <year>" and the preview of the context.
[[nodiscard]] AiQuestionAttachment attachmentFromEnemQuestion(const EnemQuestionModel &question);

// The statement without images, formulas (each one becomes " … "), Markdown marks and
// repeated white space; over 62 UTF-16 units it is cut to 60 and ends in "…".
[[nodiscard]] QString questionPreviewOf(const std::optional<QString> &text);

// The olympiad's short name, else its name, else "Olimpíada".
[[nodiscard]] QString olympiadDisplayName(const QuestionModel &question);

inline constexpr qsizetype kPreviewLimit = 62;
inline constexpr qsizetype kPreviewCut = 60;

} // namespace kelvra
