#pragma once
// What the AI host sends a model and how it reads the grader's reply. The tutor's system
// prompt says who it is talking to (level and XP, chosen olympiads, experience and goals,
// the weakest subject, only with the context on), what the turn is about (the attached
// questions' subjects), that it answers in Brazilian Portuguese, in Markdown, with every
// formula in the app's LaTeX ($…$ inline, $$…$$ on a line). The grader gets the statement,
// the official solution and the student's text with a rubric out of 50, and must answer
// with one JSON object; a reply without one that reads is refused.

#include "local_backend/services/ai_chat_script.h"
#include "platform/json/json.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra::backend {

inline constexpr int kAiModelHistoryMessages = 20;
inline constexpr int kAiModelMessageChars = 8000;

[[nodiscard]] QString aiTutorSystemPrompt(const AiTurnInput &input);
// The chat's messages: the system prompt, the history (its last kAiModelHistoryMessages),
// the student's message with the attached questions written out.
[[nodiscard]] Json aiTutorMessages(const AiTurnInput &input);

struct AiGradingQuestion {
    QString statement;
    QString solution;
    QString answer;
    int maxScore = 50;
};
[[nodiscard]] Json aiGradingMessages(const AiGradingQuestion &question);

struct AiGrading {
    int score = 0;
    QString analysisMd;
    QStringList good;
    QStringList bad;
    QString general;
};
// The grade in a model's reply: the first "{" to the last "}" (a fenced block around it is
// fine) read as {"score": 0..maxScore, "analysisMd": text, "good"?: [text], "bad"?: [text],
// "general"?: text}; none when it does not read so.
[[nodiscard]] std::optional<AiGrading> parseAiGrading(const QString &reply, int maxScore);

} // namespace kelvra::backend
