#pragma once
// The exam content of a room for the signed-in user: the questions, the start and the
// time allowed, the user's answers as the server holds them, and the server's time.

#include "features/screens/simulations/models/exam_answer_state.h"
#include "core/models/simulation_question.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <chrono>
#include <optional>

namespace kelvra {

struct RoomQuestionsData {
    QList<SimulationQuestion> questions;
    std::optional<QDateTime> startedAt;
    qint64 durationSeconds = 3600;
    // By question order.
    QMap<qint64, ExamAnswerState> myAnswers;
    // "in_progress" while the user may still answer.
    std::optional<QString> myStatus;
    bool showProgress = true;
    std::optional<QDateTime> serverTime;
    std::optional<QString> title;
    std::optional<QString> code;
    qint64 maxMembers = 1;

    // A successful room-questions reply. Answers that are no object or carry no numeric
    // order are skipped, and a later one for the same order wins; anything else of the
    // wrong kind throws SimulationParseError. Reading observes no clock: the caller
    // hands serverTime to SimulationClock.
    [[nodiscard]] static RoomQuestionsData fromJson(const Json &json);

    // Server time minus this device's time now; zero without a server time.
    [[nodiscard]] std::chrono::microseconds clockSkew() const;
};

} // namespace kelvra
