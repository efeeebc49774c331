#pragma once
// The backend's question of the day: today's question for the signed-in student with
// the answer already given today, and the answer, judged and paid once by the server.
// Stateless; failures reach the caller (the backend client's errors unchanged, a reply
// of the wrong shape as std::runtime_error).

#include "features/pages/today/models/today_snapshot.h"
#include "platform/json/json.h"

#include <QCoroTask>
#include <optional>

namespace kelvra {

struct DailyAnswerReply {
    TodayQodAnswer answer;
    bool alreadyAnswered = false;
    std::optional<Json> streak; // the streak block, only for a first answer of the day
};

class DailyQuestionService {
public:
    static QCoro::Task<TodayQuestion> today();
    static QCoro::Task<DailyAnswerReply> answer(QString questionId, QString alternativeId);

    // The reply's parts (tests read replies of their own).
    [[nodiscard]] static TodayQuestion questionOf(const Json &reply);
    [[nodiscard]] static TodayQodAnswer answerOf(const Json &object);
};

} // namespace kelvra
