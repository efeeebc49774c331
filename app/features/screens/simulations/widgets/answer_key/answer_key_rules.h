#pragma once
// What the answer key shows, worked out apart from its views: the filters and their
// counts, a question's verdict, its alternatives as sent (letter and text under their
// own keys or under "key" and "value"), the letters of the chosen and the correct
// answer, the one-line preview of the statement, the time text and the attachment that
// takes the question to the AI tutor.

#include "core/models/ai_question_attachment.h"
#include "core/models/simulation_answer_key.h"
#include "platform/json/json.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra::answer_key {

enum class Filter { all, correct, wrong, blank };
inline constexpr Filter kFilters[] = {Filter::all, Filter::correct, Filter::wrong, Filter::blank};

enum class Verdict { blank, correct, wrong };

struct FilterCounts {
    qint64 all = 0;
    qint64 correct = 0;  // the key's own "correct" total
    qint64 wrong = 0;
    qint64 blank = 0;
    [[nodiscard]] qint64 of(Filter f) const;
};

[[nodiscard]] FilterCounts countsOf(const SimulationAnswerKeyModel &key);
[[nodiscard]] bool matches(const SimulationAnswerKeyQuestion &q, Filter filter);
// The questions of a filter in the key's order.
[[nodiscard]] QList<SimulationAnswerKeyQuestion> filtered(const SimulationAnswerKeyModel &key, Filter filter);
// "Todas (12)", "Certas (7)", …
[[nodiscard]] QString chipLabel(Filter filter, qint64 count);
[[nodiscard]] QColor chipColor(Filter filter);

[[nodiscard]] Verdict verdictOf(const SimulationAnswerKeyQuestion &q);
[[nodiscard]] QColor verdictColor(Verdict v);
// Green from 70, amber from 40, red below.
[[nodiscard]] QColor scoreColor(qint64 scorePct);

struct Alternative {
    std::optional<QString> id;
    std::optional<QString> letter;
    QString text;
};
// Empty when the value is not a list or any element is not an object.
[[nodiscard]] QList<Alternative> parseAlternatives(const Json &raw);
// The upper-cased letter of the alternative whose id is the answer; else the answer
// itself when it is one letter A to E in either case; else none.
[[nodiscard]] std::optional<QString> letterOf(const QList<Alternative> &alternatives, const std::optional<QString> &answer);
// The statement on one line without figures, formulas or Markdown marks, at most 90
// characters (88 and "…" beyond); "Questão <n>" when nothing is left.
[[nodiscard]] QString preview(const SimulationAnswerKeyQuestion &q);
// "—" below 1 s, "45s", "2min 05s".
[[nodiscard]] QString timeText(qint64 seconds);
[[nodiscard]] AiQuestionAttachment attachmentOf(const SimulationAnswerKeyQuestion &q, bool enem);

} // namespace kelvra::answer_key
