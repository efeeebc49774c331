#pragma once
// This week's challenges, one per track, with the user's own entry and the top of each
// ranking; and the full ranking of one challenge. Integers take any JSON number; a value
// of the wrong JSON type throws SimulationParseError.

#include "platform/json/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct WeeklyRankRow {
    qint64 rank = 0;
    QString userId;
    QString name = QStringLiteral("Alguém");
    Json avatarConfig = Json::object();
    qint64 scorePct = 0;
    qint64 timeSpent = 0;
    bool isMe = false;

    [[nodiscard]] static WeeklyRankRow fromJson(const Json &json);
    [[nodiscard]] bool operator==(const WeeklyRankRow &) const = default;
};

struct WeeklyMyEntry {
    QString status = QStringLiteral("waiting");
    std::optional<qint64> scorePct;
    std::optional<qint64> rank;

    [[nodiscard]] static WeeklyMyEntry fromJson(const Json &json);
    [[nodiscard]] bool done() const { return status == QLatin1String("completed") || status == QLatin1String("abandoned"); }
    [[nodiscard]] bool inProgress() const { return status == QLatin1String("in_progress"); }
    [[nodiscard]] bool operator==(const WeeklyMyEntry &) const = default;
};

struct WeeklyChallenge {
    QString track = QStringLiteral("olympiad");
    QString title = QStringLiteral("Desafio da semana");
    std::optional<QString> olympiadName;
    qint64 questionCount = 0;
    qint64 durationSeconds = 0;
    qint64 participants = 0;
    std::optional<WeeklyMyEntry> my;
    QList<WeeklyRankRow> top;

    [[nodiscard]] static WeeklyChallenge fromJson(const Json &json);
    [[nodiscard]] bool isEnem() const { return track == QLatin1String("enem"); }
    // "ENEM", else the olympiad's name, else "Olimpíada".
    [[nodiscard]] QString trackLabel() const;
    [[nodiscard]] bool operator==(const WeeklyChallenge &) const = default;
};

struct WeeklyChallenges {
    std::optional<QDateTime> endsAt;
    QList<WeeklyChallenge> challenges;

    // Elements of challenges that are not objects are skipped.
    [[nodiscard]] static WeeklyChallenges fromJson(const Json &json);
    [[nodiscard]] bool operator==(const WeeklyChallenges &) const = default;
};

struct WeeklyRanking {
    qint64 participants = 0;
    QList<WeeklyRankRow> rows;
    // The user's own line ("Você"), when the reply has one.
    std::optional<WeeklyRankRow> me;

    [[nodiscard]] static WeeklyRanking fromJson(const Json &json);
};

} // namespace kelvra
