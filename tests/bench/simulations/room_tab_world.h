#pragma once
// The finished rooms the "Sala" tab's pictures and figures are made of, played over a
// local backend in process: a five-question olympiad room of five members and a solo
// run of the same (render_room_tab), and a 90-question ENEM room of ten (bench_room_tab).

#include "features/screens/simulations/controllers/simulation_history_controller.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "support/backend_controls.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/simulation_history_fixture.h"
#include "support/simulation_runs.h"

#include <QDateTime>
#include <QStringList>
#include <cstdio>

namespace kelvra::test {

// The student last, so that the session is hers.
inline QStringList roomTabMembers(LocalSession &session, int others)
{
    static const char *names[] = {"bia", "caio", "duda", "edu", "fabi", "gui", "helo", "igor", "juju", "kaio"};
    QStringList ids;
    for (int i = 0; i < others; ++i)
        ids << session.signUp(LocalSession::email(names[i % 10]));
    ids.prepend(session.signUp(LocalSession::email("ana")));
    return ids;
}

// One ENEM room of `questions` with every member's answers drawn from their position.
inline QString playEnemRoom(LocalSession &session, const QStringList &members, int questions, bool enem = true)
{
    Json attempts = Json::array();
    for (int m = 0; m < members.size(); ++m) {
        QString answers;
        Json seconds = Json::array();
        for (int i = 0; i < questions; ++i) {
            const int k = (i * 7 + m * 3) % 10;
            answers += k < 6 - (m % 3) ? QLatin1Char('r') : k == 9 ? QLatin1Char('-') : QLatin1Char('w');
            seconds.push_back(20 + (i * 13 + m * 5) % 90);
        }
        attempts.push_back(Json{{"user_id", members.at(m)}, {"answers", answers}, {"seconds", seconds}});
    }
    const Json runs = Json::array({Json{{"enem", enem},
                                        {"questions", questions},
                                        {"at", QDateTime::currentDateTimeUtc().addDays(-1).toString(Qt::ISODate)},
                                        {"attempts", attempts}}});
    const ControlReply r = callControl(session.backend().baseUrl(), "PUT", QStringLiteral("/__test/simulation_runs"),
                                       Json{{"bank_size", questions}, {"runs", runs}});
    const QStringList rooms = readStringList(r.json, "room_ids");
    if (rooms.isEmpty())
        std::fprintf(stderr, "simulation_runs: %d %s\n", r.status, r.json.dump().c_str());
    return rooms.isEmpty() ? QString() : rooms.first();
}

inline bool loadRoomInto(SimulationHistoryController &ctrl, const QString &room)
{
    SimulationStatsCache::instance().clearMemory();
    fireAndForget(ctrl.loadRoom(room), "room tab world");
    return waitUntil([&] { return ctrl.roomState() == HistoryLoadState::loaded || ctrl.roomState() == HistoryLoadState::error; }, 60000) &&
           ctrl.roomState() == HistoryLoadState::loaded;
}

} // namespace kelvra::test
