#pragma once
// Another user met in finished simulation rooms, with the averages of both and the
// head-to-head record: one element of get_my_simulation_rivals' "rivals".

#include "features/screens/simulations/models/head_to_head_match.h"
#include "platform/json/json.h"

#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct SimRival {
    QString userId;
    // The trimmed name, else the trimmed username, else "Usuário".
    QString name;
    std::optional<QString> username;
    Json avatarConfig = Json::object();
    qint64 roomsTogether = 0;
    qint64 myAvgScore = 0;
    qint64 theirAvgScore = 0;
    qint64 myAvgSeconds = 0;
    qint64 theirAvgSeconds = 0;
    qint64 wins = 0;
    qint64 losses = 0;
    qint64 ties = 0;
    // The listed meetings, in reply order; the server may list fewer than all.
    QList<HeadToHeadMatch> headToHead;
    // Every meeting, listed or not.
    qint64 h2hTotal = 0;

    // Throws SimulationParseError for a mistyped text.
    [[nodiscard]] static SimRival fromJson(const Json &json);
    // Meetings counted in h2hTotal but not listed.
    [[nodiscard]] qint64 hiddenMatches() const;
};

} // namespace kelvra
