#pragma once
// Opens "Sobre a questão" and "Estatísticas da Comunidade": a desktop dialog from a
// 700 px window, a bottom sheet below, each inside a bank scope with the opener's
// notifier so it draws in the card's theme. Both return when the view has closed.

#include "core/models/answer_result.h"
#include "core/models/question_model.h"
#include "core/widgets/questions/stats/community_stats_chart.h"

#include <QCoroTask>
#include <optional>

namespace kelvra {

// The chart's inputs for an olympiad question: letters by order index, keys by id.
[[nodiscard]] CommunityChartInputs communityChartInputsFor(const QuestionModel &question, const AnswerResult &result,
                                                           const std::optional<QString> &selectedAlternativeId);
// "<olympiad name> · <year>", the year alone without a name.
[[nodiscard]] QString questionStatsSubtitle(const QuestionModel &question);

QCoro::Task<> showQuestionStats(QWidget *context, QuestionModel question);
QCoro::Task<> showQuestionCommunityStats(QWidget *context, QuestionModel question, AnswerResult result,
                                         std::optional<QString> selectedAlternativeId);

inline constexpr qreal kAboutSheetMaxHeight = 0.78;
inline constexpr qreal kCommunitySheetMaxHeight = 0.85;

} // namespace kelvra
