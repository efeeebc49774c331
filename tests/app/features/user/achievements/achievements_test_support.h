#pragma once
// What the achievement tests share: a signed-in student on an in-process local backend,
// achievement rows to push, and the codes of a list.

#include "core/models/achievement.h"
#include "core/services/achievements/achievement_notifier.h"
#include "support/json_metatype.h"
#include "support/local_session.h"
#include "support/request_log.h"
#include "support/rpc_calls.h"

#include <QStringList>
#include <vector>

namespace kelvra::test {

inline Achievement achievementRow(const char *id, Json more = Json::object())
{
    Json row{{"id", id}, {"code", id}, {"name", QStringLiteral("Conquista %1").arg(QLatin1String(id))}};
    row.update(more);
    return Achievement::fromJson(row);
}

inline QStringList codesOf(const std::vector<Achievement> &list)
{
    QStringList out;
    for (const Achievement &a : list)
        out << a.code;
    return out;
}

inline QStringList queuedCodes()
{
    return codesOf(AchievementNotifier::instance().queue());
}

inline QStringList codesOfReply(const Json &reply)
{
    QStringList out;
    if (reply.is_array())
        for (const Json &row : reply)
            out << readString(row, "code");
    return out;
}

// The trigger types sent, in order, over both check procedures.
inline QStringList sentTriggers(const RequestLog &log)
{
    QStringList out;
    for (const RequestLog::Entry &e : log.entries()) {
        const Json body = parseJson(e.body).value_or(Json());
        if (e.path == QLatin1String("/rest/v1/rpc/trigger_achievement_check"))
            out << QStringLiteral("%1=%2").arg(readString(body, "p_trigger_type")).arg(readInt(body, "p_value"));
        else if (e.path == QLatin1String("/rest/v1/rpc/trigger_achievement_checks"))
            for (const Json &c : readArray(body, "p_checks"))
                out << QStringLiteral("[%1=%2]").arg(readString(c, "trigger_type")).arg(readInt(c, "value"));
    }
    return out;
}

} // namespace kelvra::test
