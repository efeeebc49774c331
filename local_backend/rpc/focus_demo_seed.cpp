// The demo account's sessions come from a fixed plan (days back, Brasília start minute,
// length, activity, mode, tags, notes, source) written once at seed time; a trigger on
// auth_users copies the plan into timer_sessions, dated back from the account's creation,
// when the new account's address is a demo account's. Only sessions that ended before the
// account was made are copied.

#include "local_backend/rpc/focus_demo_seed.h"

#include "local_backend/server/api_catalogue.h"

#include <array>

namespace kelvra::backend::focus {

namespace {

// Builds a repeatable study history for demo accounts in two steps. At seed time one generator,
// whose state runs through the draws, fills focus_demo_plan with day offsets and Brasília minutes
// instead of dates. At signup the trigger adds 180 minutes to a row's start to get UTC: minute 840
// (14:00) becomes 17:00 UTC, on the account's Brasília creation day less days_back. It also stores
// a weekly goal of 600 minutes unless the account has one. The plan must be written before a demo
// account signs up, because the trigger copies it on that insert alone.
constexpr int kFocusDemoDays = 150;
constexpr int kFocusDemoGoalMinutes = 600;

// SQLite allows no common table expression in a trigger, so the plan is a table.
constexpr char kFocusDemoTrigger[] = R"SQL(
CREATE TRIGGER IF NOT EXISTS focus_demo_on_signup AFTER INSERT ON auth_users
WHEN lower(NEW.email) IN (SELECT email FROM study_cycle_demo_accounts)
BEGIN
  INSERT OR IGNORE INTO timer_sessions(id, user_id, started_at, saved_at, duration_seconds, activity_type, mode, tags, notes,
                                       pomodoro_session_number, source)
  SELECT substr(NEW.id, 1, 24) || printf('%012x', p.n), NEW.id,
         strftime('%Y-%m-%dT%H:%M:%S.000+00:00', date(NEW.created_at, '-3 hours'), '-' || p.days_back || ' days',
                  '+' || (p.start_minute + 180) || ' minutes'),
         strftime('%Y-%m-%dT%H:%M:%S.000+00:00', date(NEW.created_at, '-3 hours'), '-' || p.days_back || ' days',
                  '+' || (p.start_minute + 180) || ' minutes', '+' || p.duration || ' seconds'),
         p.duration, p.activity, p.mode, p.tags, p.notes, p.pomodoro, p.source
  FROM focus_demo_plan p
  WHERE julianday(date(NEW.created_at, '-3 hours'), '-' || p.days_back || ' days', '+' || (p.start_minute + 180) || ' minutes',
                  '+' || p.duration || ' seconds') <= julianday(NEW.created_at);
  INSERT OR IGNORE INTO focus_weekly_goals(user_id, goal_minutes) VALUES (NEW.id, 600);
END;
)SQL";

// A small deterministic generator, so every fresh data file has the same demo.
struct FocusDemoRandom {
    // Changes with each draw, so adding, removing or reordering a draw alters the rows that come
    // after it.
    quint64 state;
    // Gives 0 to n - 1. n must be above zero, since it is the divisor.
    int below(int n)
    {
        // The recurrence relies on unsigned arithmetic wrapping at 64 bits.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The high 31 bits are used because the low bits of this kind of generator repeat in short
        // cycles.
        return int((state >> 33) % quint64(n));
    }
};

// tagsJson puts these between quotes without escaping them, so a tag must hold no quote or
// backslash.
constexpr std::array<const char *, 9> kFocusDemoTags{"matemática", "física", "química", "biologia", "história",
                                                    "redação",    "revisão", "exercícios", "enem"};
// The draw that picks a note has its bound of 6 written out, so it has to change along with this
// size.
constexpr std::array<const char *, 6> kFocusDemoNotes{
    "Revisei funções do 2º grau e fiz 10 exercícios.",
    "Leitura do capítulo de termodinâmica; faltou a parte de entropia.",
    "Simulado de natureza: errei as de genética, revisar amanhã.",
    "Redação sobre mobilidade urbana. Melhorar a proposta de intervenção.",
    "Mapa mental da Revolução Industrial.",
    "Lista de estequiometria quase toda certa!"};

void writeFocusDemoPlan(Database &db, const QDateTime &)
{
    // Clearing first lets the plan be written again: n restarts at 0 and would otherwise collide
    // with stored primary keys.
    db.exec(QStringLiteral("DELETE FROM focus_demo_plan"));
    FocusDemoRandom rnd{0x5EED'F0C0ULL};
    // The trigger formats n as the last 12 hex digits of a session id (10 gives 00000000000a), so
    // it must be unique within the plan.
    int n = 0;
    auto add = [&](int daysBack, int startMinute, int seconds, const QString &activity, const char *mode, const QString &tags,
                   const QVariant &notes, const QVariant &pomodoro, const char *source) {
        db.exec(QStringLiteral("INSERT INTO focus_demo_plan(n, days_back, start_minute, duration, activity, mode, tags, notes, pomodoro, "
                               "source) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {n++, daysBack, startMinute, seconds, activity, QString::fromLatin1(mode), tags, notes, pomodoro, QString::fromLatin1(source)});
    };
    auto tagsJson = [&]() -> QString {
        // One draw in four gives no tags; the others give one or two.
        const int count = rnd.below(4) == 0 ? 0 : 1 + rnd.below(2);
        QStringList picked;
        // A tag already picked is drawn again. This ends because at most two of the nine tags are
        // wanted.
        while (picked.size() < count) {
            const QString t = QString::fromUtf8(kFocusDemoTags[size_t(rnd.below(int(kFocusDemoTags.size())))]);
            if (!picked.contains(t))
                picked << t;
        }
        QStringList quoted;
        for (const QString &t : picked)
            quoted << QLatin1Char('"') + t + QLatin1Char('"');
        return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
    };
    for (int back = kFocusDemoDays; back >= 0; --back) {
        // The draw comes before the test on back, so the signup day and the day before it use up a
        // draw too, but are never skipped.
        if (rnd.below(10) < 2 && back > 1)
            continue; // some days off
        // Offsets that are multiples of 7 start between 9:00 and 9:45, the rest between 14:00 and
        // 18:45.
        int minute = (back % 7 == 0 ? 9 : 14 + rnd.below(5)) * 60 + rnd.below(4) * 15;
        const int blocks = 1 + rnd.below(3);
        // 22:00 limits when a block may start, not when it ends.
        for (int b = 0; b < blocks && minute < 22 * 60; ++b) {
            // One source holds for the whole block, breaks included: 0 gives web, 1 gives ext and
            // the other eight values give app.
            const int source = rnd.below(10);
            const char *src = source == 0 ? "web" : source == 1 ? "ext" : "app";
            const QVariant notes = rnd.below(5) == 0 ? QVariant(QString::fromUtf8(kFocusDemoNotes[size_t(rnd.below(6))])) : QVariant();
            const QString activity = rnd.below(4) == 0 ? QStringLiteral("treino") : QStringLiteral("estudo");
            if (rnd.below(3) == 0) {
                // A Pomodoro run: two to four 25-minute phases with short breaks between.
                const int phases = 2 + rnd.below(3);
                for (int k = 1; k <= phases; ++k) {
                    // The note goes on the first phase only. Three phases from minute 840 start at
                    // 840, 870 and 900, with breaks at 865 and 895, and end at 925.
                    add(back, minute, 1500, activity, "pomodoro", tagsJson(), k == 1 ? notes : QVariant(), k, src);
                    minute += 25;
                    if (k < phases) {
                        add(back, minute, 300, QStringLiteral("pausa"), "pomodoro", QStringLiteral("[]"), QVariant(), QVariant(), src);
                        minute += 5;
                    }
                }
            } else {
                // Whole minutes, 20 to 99, so dividing by 60 below loses nothing.
                const int seconds = (20 + rnd.below(80)) * 60;
                add(back, minute, seconds, activity, "stopwatch", tagsJson(), notes, QVariant(), src);
                minute += seconds / 60;
            }
            if (rnd.below(3) == 0) {
                // The rest starts 2 minutes after the block and lasts 5 to 24, so it is over by
                // minute 26, within the 30 added next.
                add(back, minute + 2, (5 + rnd.below(20)) * 60, QStringLiteral("descanso"), "stopwatch", QStringLiteral("[]"), QVariant(),
                    QVariant(), src);
                minute += 30;
            }
            minute += 20 + rnd.below(60);
        }
    }
}
} // namespace

void registerFocusDemoSeed(ApiCatalogue &catalogue)
{
    TableSpec plan;
    plan.name = QStringLiteral("focus_demo_plan");
    plan.columns = {col::integer(QStringLiteral("n")).notNull(),         col::integer(QStringLiteral("days_back")).notNull(),
                    col::integer(QStringLiteral("start_minute")).notNull(), col::integer(QStringLiteral("duration")).notNull(),
                    col::text(QStringLiteral("activity")).notNull(),     col::text(QStringLiteral("mode")).notNull(),
                    col::text(QStringLiteral("tags")).notNull(),         col::text(QStringLiteral("notes")),
                    col::integer(QStringLiteral("pomodoro")),            col::text(QStringLiteral("source")).notNull()};
    plan.primaryKey = {QStringLiteral("n")};
    plan.policy = TablePolicy::closed();
    catalogue.addTable(plan);
    catalogue.addSeed({QStringLiteral("focus_demo_plan"), 1, [](Database &db, const QDateTime &now) {
        writeFocusDemoPlan(db, now);
        // IF NOT EXISTS leaves a trigger of this name as it is, so changed trigger text takes
        // effect only where the old one has been dropped.
        db.execScript(QString::fromLatin1(kFocusDemoTrigger));
    }});
}

} // namespace kelvra::backend::focus
