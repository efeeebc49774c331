#pragma once
// Runs played over loopback for the history's views: one five-question olympiad room,
// some days ago, with one attempt per member ('r' right, 'w' wrong, '-' blank), through the
// "simulation_runs" test control (addSimulationHistoryControl). Returns the room id,
// empty when the control refused.

#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/simulation_history_fixture.h"

#include <QDateTime>

namespace kelvra::test {

inline Json runAttempt(const QString &userId, const char *answers)
{
    return Json{{"user_id", userId}, {"answers", answers}};
}

inline QString playRun(LocalSession &session, Json attempts, int daysAgo)
{
    const QString at = QDateTime::currentDateTimeUtc().addDays(-daysAgo).toString(Qt::ISODate);
    const Json runs = Json::array({Json{{"questions", 5}, {"at", at}, {"attempts", std::move(attempts)}}});
    const ControlReply r = callControl(session.backend().baseUrl(), "PUT", QStringLiteral("/__test/simulation_runs"),
                                       Json{{"bank_size", 5}, {"runs", runs}});
    const QStringList rooms = readStringList(r.json, "room_ids");
    return rooms.isEmpty() ? QString() : rooms.first();
}

} // namespace kelvra::test
