#pragma once
// The statistics of one simulation room as "get_room_simulation_stats" answers them: the
// room, the user's result, the leaderboard, per-question figures, the user's answers and
// the answer key with the spread of answers. Numbers are read leniently (sim_json::
// lenientInt), lists skip elements that are not objects; a text or a type-checked boolean
// of the wrong JSON type, a missing room id or a leaderboard entry without a user id
// throws SimulationParseError.

#include "platform/json/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct RoomInfo {
    QString id;
    QString title = QStringLiteral("Simulado");
    QString olympiadName = QStringLiteral("–");
    qint64 totalQuestions = 0;
    qint64 durationSeconds = 0;
    std::optional<QDateTime> startedAt;
    qint64 membersCount = 0;

    [[nodiscard]] static RoomInfo fromJson(const Json &json);
};

struct MyRoomResult {
    qint64 scorePct = 0;
    qint64 totalCorrect = 0;
    qint64 totalQuestions = 0;
    // None when the reply leaves it out or sends null.
    std::optional<qint64> timeSpent;
    qint64 rank = 0;
    bool timedOut = false;

    [[nodiscard]] static MyRoomResult fromJson(const Json &json);
};

struct LeaderboardEntry {
    QString userId;
    // The name without surrounding blanks, else the username so, else "Usuário".
    QString name = QStringLiteral("Usuário");
    std::optional<QString> username;
    Json avatarConfig = Json::object();
    qint64 scorePct = 0;
    qint64 totalCorrect = 0;
    qint64 totalQuestions = 0;
    std::optional<qint64> timeSpent;
    bool isMe = false;

    [[nodiscard]] static LeaderboardEntry fromJson(const Json &json);
};

struct QuestionStat {
    qint64 questionOrder = 0;
    qint64 totalAnswers = 0;
    qint64 correctCount = 0;
    qint64 accuracyPct = 0;
    qint64 avgTimeSeconds = 0;
    std::optional<QString> correctLabel;

    [[nodiscard]] static QuestionStat fromJson(const Json &json);
};

struct MyAnswer {
    qint64 questionOrder = 0;
    bool isCorrect = false;
    qint64 timeSpentSeconds = 0;
    std::optional<QString> selectedLabel;

    [[nodiscard]] static MyAnswer fromJson(const Json &json);
};

struct GabaritoAlternative {
    QString label = QStringLiteral("?");
    qint64 count = 0;
    bool isCorrect = false;

    [[nodiscard]] static GabaritoAlternative fromJson(const Json &json);
};

// One row of the answer key; its order is the question number counted from 1 (a reply
// counting from 0 is moved up on reading, RoomStats::fromJson).
struct GabaritoQuestion {
    qint64 questionOrder = 0;
    std::optional<QString> correctLabel;
    QList<GabaritoAlternative> distribution;

    [[nodiscard]] static GabaritoQuestion fromJson(const Json &json);
    // Everyone who chose an alternative.
    [[nodiscard]] qint64 totalAnswers() const;
};

struct RoomStats {
    RoomInfo room;
    std::optional<MyRoomResult> myResult;
    QList<LeaderboardEntry> leaderboard; // in reply order
    QList<QuestionStat> questionStats;
    QList<MyAnswer> myAnswers;
    QList<GabaritoQuestion> gabarito;

    [[nodiscard]] static RoomStats fromJson(const Json &json);
    // The mean score of the leaderboard; 0 for an empty one.
    [[nodiscard]] double avgScore() const;
};

// What the history views pair up: a leaderboard line (or none) with a position and a
// share, and one answer of the user beside the rest of the room's figures on it.
struct RoomStanding {
    std::optional<LeaderboardEntry> entry;
    qint64 position = 0;
    double share = 0;
};

struct RoomAnswerDuel {
    MyAnswer mine;
    qint64 othersPct = 0;
    QuestionStat stat;
};

} // namespace kelvra
