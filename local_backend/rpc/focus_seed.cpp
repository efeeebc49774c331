/*
 * Supplies focus sessions for a small race and for benchmarks. A seed step stores a few students
 * in focus_seed_students; topUpSeedWeek reads them back from that table and adds their daily
 * sessions to timer_sessions, in at most one pass per clock hour. Of the two test controls, one
 * creates large sets of sessions and students, and the other removes the seeded students with
 * their sessions. Top-up and removal both go by the table, not by the constant array.
 */
#include "local_backend/rpc/focus_seed.h"

#include "local_backend/rpc/focus_sessions.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

namespace kelvra::backend::focus {

namespace {
struct FocusSeedStudent {
    const char *id;
    const char *name;
    const char *username;
    // Length of the student's single session per day, which topUpSeedWeek turns into seconds.
    int dailyMinutes;
    int startHour; // Brasília
    const char *activity;
};

constexpr FocusSeedStudent kFocusSeedStudents[] = {
    {"seed-foco-ana", "Ana Beatriz Souza", "anabia", 95, 8, "estudo"},
    {"seed-foco-lucas", "Lucas Oliveira", "lucas.oli", 70, 9, "treino"},
    {"seed-foco-mariana", "Mariana Costa", "mari.costa", 55, 14, "estudo"},
    {"seed-foco-pedro", "Pedro Henrique Lima", "pedrohl", 40, 19, "estudo"},
    {"seed-foco-julia", "Júlia Fernandes", "juju.f", 25, 20, "treino"},
};

// Holds the hour number of the last top-up as text.
constexpr char kFocusToppedUpSetting[] = "focus_seed_topped_up";

// The seeded students have no account and no profile row: they exist for the focus race
// only, so the other boards, searches and lists never meet them.
void seedFocusProfiles(Database &db, const QDateTime &)
{
    // OR IGNORE keeps a row that is already stored, so a value changed in the array does not reach
    // it. Names are read as UTF-8 because they can have accents.
    for (const FocusSeedStudent &s : kFocusSeedStudents)
        db.exec(QStringLiteral("INSERT OR IGNORE INTO focus_seed_students(user_id, name, username, daily_minutes, start_hour, "
                               "activity) VALUES (?, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(s.id), QString::fromUtf8(s.name), QString::fromLatin1(s.username), s.dailyMinutes,
                 s.startHour, QString::fromLatin1(s.activity)});
}
} // namespace

void topUpSeedWeek(Database &db, const QDateTime &now)
{
    const qint64 nowSecs = now.toSecsSinceEpoch();
    // Whole hours since the epoch, so the key changes on the hour and not 60 minutes after the
    // last pass.
    const QString hourKey = QString::number(nowSecs / 3600);
    if (db.setting(QString::fromLatin1(kFocusToppedUpSetting)) == hourKey)
        return;
    db.setSetting(QString::fromLatin1(kFocusToppedUpSetting), hourKey);
    const QDate today = studyDayOf(nowSecs);
    // Monday of last week, so a pass covers 8 days on a Monday and 14 on a Sunday.
    const QDate first = focusWeekStart(today).addDays(-7);
    const Json students = db.rows(QStringLiteral("SELECT user_id, daily_minutes, start_hour, activity FROM focus_seed_students"));
    for (const Json &student : students) {
        const QString uid = readString(student, "user_id");
        const qint64 seconds = readInt(student, "daily_minutes") * 60;
        for (QDate day = first; day <= today; day = day.addDays(1)) {
            const qint64 start = dayStartSecs(day) + readInt(student, "start_hour") * 3600;
            // A session that has not ended yet is left for a later pass. One of 95 minutes from
            // 8:00 ends at 9:35: a pass at 9:10 skips it, and the first pass after 10:00 adds it.
            if (start + seconds > nowSecs)
                continue;
            const QString startText = timestampText(QDateTime::fromSecsSinceEpoch(start, Qt::UTC));
            const QString savedText = timestampText(QDateTime::fromSecsSinceEpoch(start + seconds, Qt::UTC));
            // The seeded students time their study on the web site and in the browser extension.
            const QString source = day.dayOfYear() % 2 ? QStringLiteral("web") : QStringLiteral("ext");
            // The id joins student and day, so a later pass over the same days leaves the stored
            // sessions untouched and fills in the missing ones.
            db.exec(QStringLiteral("INSERT OR IGNORE INTO timer_sessions(id, user_id, started_at, saved_at, duration_seconds, "
                                   "activity_type, mode, tags, source) VALUES (?, ?, ?, ?, ?, ?, 'stopwatch', '[]', ?)"),
                    {QString(uid + QLatin1Char('-') + isoDay(day)), uid, startText, savedText, seconds, readString(student, "activity"),
                     source});
        }
    }
}

// Test control "focus_fixture": {"user_id", "sessions": n} gives the student n sessions,
// one every 4 hours back from now (a third of them on the hour before midnight, one in six a
// break, tags on every other); {"students": n} adds n racing students with this week's
// focus. Benchmarks build their large sets with it.
Json focusFixture(Database &db, const Json &body, const QDateTime &now)
{
    const qint64 nowSecs = now.toSecsSinceEpoch();
    const qint64 sessions = readInt(body, "sessions");
    const qint64 students = readInt(body, "students");
    // Checked before the first write, so a refused request changes nothing.
    if (sessions < 0 || sessions > 100000 || students < 0 || students > 5000)
        throw RpcError(QStringLiteral("sessions 0..100000, students 0..5000"));
    // The ids come from the loop index, so a repeated run replaces the same sessions. A run with a
    // smaller count leaves the higher-numbered ones in place.
    auto insert = [&](const QString &id, const QString &uid, qint64 start, qint64 seconds, const char *activity, const char *tags) {
        db.exec(QStringLiteral("INSERT OR REPLACE INTO timer_sessions(id, user_id, started_at, saved_at, duration_seconds, "
                               "activity_type, mode, tags, source) VALUES (?, ?, ?, ?, ?, ?, 'stopwatch', ?, 'app')"),
                {id, uid, timestampText(QDateTime::fromSecsSinceEpoch(start, Qt::UTC)),
                 timestampText(QDateTime::fromSecsSinceEpoch(start + seconds, Qt::UTC)), seconds, QString::fromLatin1(activity),
                 QString::fromUtf8(tags)});
    };
    if (sessions > 0) {
        // The user id is required only when sessions are asked for; a request for students alone
        // can omit it.
        const QString uid = requiredUserId(body);
        for (qint64 i = 0; i < sessions; ++i) {
            // Indexes 0, 1, 2 and 3 start 4.5, 8, 12 and 16.5 hours back. Starts stay at least 3.5
            // hours apart, so sessions of up to an hour do not overlap.
            const qint64 start = nowSecs - (i + 1) * 4 * 3600 - (i % 3 == 0 ? 1800 : 0);
            const bool isBreak = i % 6 == 5;
            // Breaks last 5 minutes and focus 10 to 60: index 4 gives 600 + 4 * 300 = 1800
            // seconds. Breaks fall on odd indexes, so they carry the tags too.
            insert(QStringLiteral("fx-%1-%2").arg(uid).arg(i), uid, start, isBreak ? 300 : 600 + (i % 12) * 300,
                   isBreak ? "pausa" : (i % 2 ? "treino" : "estudo"), i % 2 ? "[\"física\", \"revisão\"]" : "[]");
        }
    }
    const QDate monday = focusWeekStart(studyDayOf(nowSecs));
    for (qint64 n = 0; n < students; ++n) {
        const QString uid = QStringLiteral("fx-aluno-%1").arg(n);
        db.exec(QStringLiteral("INSERT OR IGNORE INTO user_profiles(user_id, name, username, created_at, updated_at) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {uid, QStringLiteral("Aluno %1").arg(n), QStringLiteral("aluno%1").arg(n), timestampText(now), timestampText(now)});
        // The length is at most 300 + 6899 = 7199 seconds, so a start no later than two hours ago
        // ends before now. Student 100 gets hour 4 of Monday, if that has passed, and 4000
        // seconds.
        insert(uid + QStringLiteral("-s"), uid, std::min(dayStartSecs(monday) + 3600 * (n % 48), nowSecs - 7200),
               300 + (n * 37) % 6900, "estudo", "[]");
    }
    // Echoes the requested counts, not the number of rows written.
    return Json{{"sessions", sessions}, {"students", students}};
}

void registerFocusSeed(ApiCatalogue &catalogue)
{
    catalogue.addTestControl(QStringLiteral("focus_fixture"), focusFixture);
    catalogue.addSeed({QStringLiteral("focus_seed_students"), 1, seedFocusProfiles});
    catalogue.addTestControl(QStringLiteral("focus_seed"), [](Database &db, const Json &body, const QDateTime &) -> Json {
        // Anything but a true "remove" is refused before data is touched.
        if (!readBool(body, "remove"))
            throw RpcError(QStringLiteral("only {\"remove\": true} is known"));
        // The ids must be read and their sessions deleted before the table is emptied, since it is
        // the list that says whose sessions to remove.
        const Json students = db.rows(QStringLiteral("SELECT user_id FROM focus_seed_students"));
        for (const Json &s : students) {
            const QString uid = readString(s, "user_id");
            db.exec(QStringLiteral("DELETE FROM timer_sessions WHERE user_id = ?"), {uid});
        }
        // With the table empty, topUpSeedWeek finds no students and adds no sessions.
        db.exec(QStringLiteral("DELETE FROM focus_seed_students"));
        return Json(nullptr);
    });
}

} // namespace kelvra::backend::focus
