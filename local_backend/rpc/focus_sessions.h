#pragma once
// The focus timer's sessions as the focus procedures read them: the rows of
// "timer_sessions" of one student, the Brasília study days (fixed UTC−3) they fall on, and
// the focus weeks (Sunday to Saturday, as the history shows them) that the week, the goal,
// the race and the records count. Shared by the cockpit, the dashboards and the fixtures;
// the race itself is the weekly focus board (timer_weekly_ranking.h).

#include "local_backend/server/database.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kelvra::backend::focus {

inline constexpr char kSessionsTable[] = "timer_sessions";
inline constexpr qint64 kBrasiliaOffsetSecs = -3 * 3600;

struct Session {
    QString id;
    qint64 startSecs = 0; // UTC seconds since the epoch
    int seconds = 0;
    QString activity;
    QString mode;
    QStringList tags;
    QDate day; // the Brasília study day of the start

    [[nodiscard]] bool isBreak() const;
};

// "pausa" and "descanso" are breaks; every other activity is focus time.
[[nodiscard]] bool isBreakActivity(const QString &activity);
// Seconds since the epoch of a stored timestamp ("YYYY-MM-DDTHH:MM:SS.mmm+00:00" or with
// "Z"); 0 for a text that is not one.
[[nodiscard]] qint64 timestampSecs(const QString &text);
[[nodiscard]] QDate studyDayOf(qint64 utcSecs);
// The UTC second at which a Brasília day begins.
[[nodiscard]] qint64 dayStartSecs(const QDate &day);
[[nodiscard]] QDate mondayOf(const QDate &day);
// The first day of the focus week that holds day: its Sunday. Every grouping of focus time
// by week uses it.
[[nodiscard]] QDate focusWeekStart(const QDate &day);
[[nodiscard]] QString isoDay(const QDate &day);

// The student's sessions, oldest first; with bounds, those starting on the days from
// `from` to `to` (Brasília), both included.
[[nodiscard]] std::vector<Session> sessionsOf(Database &db, const QString &uid, const std::optional<QDate> &from = {},
                                              const std::optional<QDate> &to = {});

// A student's focus by study day, summed by the database: what the records, the week and
// the heat map need without reading every session.
struct FocusHistory {
    QMap<QDate, qint64> days; // focus seconds per Brasília day, only days above 0
    int sessions = 0;         // focus sessions of all time
    qint64 longestSeconds = 0;
    qint64 longestStartSecs = 0;

    [[nodiscard]] std::optional<QDate> firstDay() const;
    // Focus seconds per week, by the week's first day (focusWeekStart).
    [[nodiscard]] QHash<QDate, qint64> weeks() const;
};
[[nodiscard]] FocusHistory historyOf(Database &db, const QString &uid);

} // namespace kelvra::backend::focus
