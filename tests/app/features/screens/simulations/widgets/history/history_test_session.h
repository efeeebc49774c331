#pragma once
// What the history page's test classes share: the packed fonts, the data folder and reduced
// motion for the class; for each case a local backend with the history's test controls and
// an empty statistics cache; and the class of students whose runs the tabs show.

#include "core/app/app_paths.h"
#include "core/motion/app_motion.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "platform/ui/fonts.h"
#include "support/local_session.h"
#include "support/simulation_history_fixture.h"
#include "support/simulation_runs.h"
#include "support/test_paths.h"

#include <QStringList>

namespace kelvra::test {

// For initTestCase; false when the packed fonts are missing.
inline bool prepareHistoryTests()
{
    if (!ui::loadKitFonts(buildDataPath(u"fonts")))
        return false;
    AppPaths::setDataFolder(buildDataPath());
    AppMotion::setReduced(true);
    return true;
}

// For cleanupTestCase.
inline void endHistoryTests()
{
    AppMotion::setReduced(false);
}

// For init: the backend started with the history controls, and "history_drop_room_records"
// (PUT {room_id}), which deletes a room's hand-in records: a finished room whose leaderboard
// comes back empty. False, with the session's error, when the backend did not start.
inline bool startHistorySession(LocalSession &session)
{
    if (!session.start())
        return false;
    SimulationStatsCache::instance().clearMemory();
    addSimulationHistoryControl(session.backend());
    session.backend().catalogue().addTestControl(QStringLiteral("history_drop_room_records"),
                                                 [](backend::Database &db, const Json &body, const QDateTime &) -> Json {
                                                     db.exec(QStringLiteral("DELETE FROM simulation_records WHERE room_id = ?"),
                                                             {readString(body, "room_id")});
                                                     return Json{{"ok", true}};
                                                 });
    return true;
}

// Ana and four classmates signed up (Bia, Caio, Duda and Edu, in that order).
struct HistoryClass {
    QString ana;
    QStringList others;
    [[nodiscard]] bool complete() const { return !ana.isEmpty() && others.size() == 4 && !others.contains(QString()); }
};

inline HistoryClass signUpHistoryClass(LocalSession &session)
{
    HistoryClass c;
    for (const char *name : {"bia", "caio", "duda", "edu"})
        c.others << session.signUp(LocalSession::email(name));
    c.ana = session.signUp(LocalSession::email("ana"));
    return c;
}

// The five-member room some days ago: Ana "rrw-r" beside her four classmates.
inline QString playFiveMemberRoom(LocalSession &session, const HistoryClass &c, int daysAgo)
{
    return playRun(session,
                   Json::array({runAttempt(c.ana, "rrw-r"), runAttempt(c.others[0], "rrrrr"), runAttempt(c.others[1], "rwrwr"),
                                runAttempt(c.others[2], "wwrrr"), runAttempt(c.others[3], "w-ww-")}),
                   daysAgo);
}

// A room of two classmates that Ana never joined.
inline QString playForeignRoom(LocalSession &session, const HistoryClass &c)
{
    return playRun(session, Json::array({runAttempt(c.others[0], "rrrrr"), runAttempt(c.others[1], "wwwww")}), 1);
}

} // namespace kelvra::test
