#pragma once
// Small room statistics for the history's room views: read from JSON text the way the
// backend's reply is, so every fixture passes through RoomStats::fromJson.

#include "features/screens/simulations/models/room_stats.h"
#include "features/screens/simulations/models/solo_insights.h"
#include "platform/json/json.h"

#include <QString>

namespace kelvra::test {

inline RoomStats roomStatsFrom(const QString &text)
{
    return RoomStats::fromJson(parseJson(text).value());
}

inline SoloInsights insightsFrom(const QString &text)
{
    return SoloInsights::fromJson(parseJson(text).value());
}

// A leaderboard entry: "name:score[:me][:user]" ("Ana:80:me", "Bia Souza:60::bia").
inline QString boardEntry(const QString &spec, int index)
{
    const QStringList f = spec.split(QLatin1Char(':'));
    QString out = QStringLiteral(R"({"user_id": "u%1", "name": "%2", "score_pct": %3, "total_correct": %4, "total_questions": 10)")
                      .arg(index)
                      .arg(f.value(0), f.value(1))
                      .arg(f.value(1).toInt() / 10);
    if (f.value(2) == QLatin1String("me"))
        out += QStringLiteral(R"(, "is_me": true)");
    if (!f.value(3).isEmpty())
        out += QStringLiteral(R"(, "username": "%1")").arg(f.value(3));
    return out + QLatin1Char('}');
}

inline QString boardJson(const QStringList &specs)
{
    QStringList entries;
    for (int i = 0; i < specs.size(); ++i)
        entries << boardEntry(specs.at(i), i);
    return QLatin1Char('[') + entries.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace kelvra::test
