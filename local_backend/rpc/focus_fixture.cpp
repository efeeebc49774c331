#include "local_backend/rpc/focus_fixture.h"

#include "local_backend/rpc/focus_sessions.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

namespace kelvra::backend::focus {

namespace {

// Test control "focus_fixture": {"user_id", "sessions": n} gives the student n sessions,
// one every 4 hours back from now (a third of them on the hour before midnight, one in six a
// break, tags on every other); {"students": n} adds n racing students (adults, so the boards
// rank them) with this week's focus. Benchmarks build their large sets with it.
Json focusFixture(Database &db, const Json &body, const QDateTime &now)
{
    const qint64 nowSecs = now.toSecsSinceEpoch();
    const qint64 sessions = readInt(body, "sessions");
    const qint64 students = readInt(body, "students");
    if (sessions < 0 || sessions > 100000 || students < 0 || students > 5000)
        throw RpcError(QStringLiteral("sessions 0..100000, students 0..5000"));
    auto insert = [&](const QString &id, const QString &uid, qint64 start, qint64 seconds, const char *activity, const char *tags) {
        db.exec(QStringLiteral("INSERT OR REPLACE INTO timer_sessions(id, user_id, started_at, saved_at, duration_seconds, "
                               "activity_type, mode, tags, source) VALUES (?, ?, ?, ?, ?, ?, 'stopwatch', ?, 'app')"),
                {id, uid, timestampText(QDateTime::fromSecsSinceEpoch(start, Qt::UTC)),
                 timestampText(QDateTime::fromSecsSinceEpoch(start + seconds, Qt::UTC)), seconds, QString::fromLatin1(activity),
                 QString::fromUtf8(tags)});
    };
    if (sessions > 0) {
        const QString uid = requiredUserId(body);
        for (qint64 i = 0; i < sessions; ++i) {
            const qint64 start = nowSecs - (i + 1) * 4 * 3600 - (i % 3 == 0 ? 1800 : 0);
            const bool isBreak = i % 6 == 5;
            insert(QStringLiteral("fx-%1-%2").arg(uid).arg(i), uid, start, isBreak ? 300 : 600 + (i % 12) * 300,
                   isBreak ? "pausa" : (i % 2 ? "treino" : "estudo"), i % 2 ? "[\"física\", \"revisão\"]" : "[]");
        }
    }
    const QDate monday = focusWeekStart(studyDayOf(nowSecs));
    for (qint64 n = 0; n < students; ++n) {
        const QString uid = QStringLiteral("fx-aluno-%1").arg(n);
        // Adults, whom the boards rank without a guardian.
        db.exec(QStringLiteral("INSERT OR IGNORE INTO user_profiles(user_id, name, username, birth_year, birth_month, created_at, "
                               "updated_at) VALUES (?, ?, ?, 2000, 1, ?, ?)"),
                {uid, QStringLiteral("Aluno %1").arg(n), QStringLiteral("aluno%1").arg(n), timestampText(now), timestampText(now)});
        insert(uid + QStringLiteral("-s"), uid, std::min(dayStartSecs(monday) + 3600 * (n % 48), nowSecs - 7200),
               300 + (n * 37) % 6900, "estudo", "[]");
    }
    return Json{{"sessions", sessions}, {"students", students}};
}

} // namespace

void registerFocusFixture(ApiCatalogue &catalogue)
{
    catalogue.addTestControl(QStringLiteral("focus_fixture"), focusFixture);
    catalogue.addSeed({QStringLiteral("focus_race_only_students_gone"), 1, [](Database &db, const QDateTime &) {
                           db.exec(QStringLiteral("DELETE FROM timer_sessions WHERE user_id LIKE 'seed-foco-%'"));
                           db.exec(QStringLiteral("DROP TABLE IF EXISTS focus_seed_students"));
                           db.exec(QStringLiteral("DELETE FROM backend_settings WHERE key = 'focus_seed_topped_up'"));
                       }});
}

} // namespace kelvra::backend::focus
