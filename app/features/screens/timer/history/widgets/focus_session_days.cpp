/*
 * Groups a session list by study day and words its day headers, totals and origins.
 * focusSessionDay() decides the date for both the grouping and the header test, so the two agree
 * on where a day changes. Groups hold indices, not sessions, so they are valid only with the list
 * they were built from, in the same order.
 */
#include "features/screens/timer/history/widgets/focus_session_days.h"

#include "core/utils/dash_formats.h"
#include "core/utils/pt_calendar.h"
#include "core/utils/study_day.h"
#include "core/models/timer_session_limits.h"

#include <QHash>

namespace kelvra {

QDate focusSessionDay(const TimerSessionEntry &entry)
{
    return StudyDay::dateOf(entry.startedAt);
}

std::vector<FocusSessionDay> groupFocusSessionsByDay(const std::vector<TimerSessionEntry> &sessions)
{
    std::vector<FocusSessionDay> days;
    // Maps a day to its position in days; a position stays right when push_back reallocates the
    // vector, where a pointer would not. Starts on the 3rd, 2nd and 3rd give the groups {0, 2} and
    // {1}.
    QHash<QDate, int> at;
    for (int i = 0; i < int(sessions.size()); ++i) {
        const QDate day = focusSessionDay(sessions[size_t(i)]);
        auto it = at.constFind(day);
        if (it == at.cend()) {
            it = at.insert(day, int(days.size()));
            days.push_back({day, {}});
        }
        days[size_t(*it)].rows.push_back(i);
    }
    return days;
}

bool focusSessionOpensDay(const std::vector<TimerSessionEntry> &sessions, int row)
{
    if (row <= 0)
        return true;
    // Looks only at the row above, so a date that returns later in an unsorted list opens a second
    // header.
    return focusSessionDay(sessions[size_t(row)]) != focusSessionDay(sessions[size_t(row - 1)]);
}

namespace {
std::optional<QString> focusRelativeDay(const QDate &day, const QDate &today)
{
    if (day == today)
        return QStringLiteral("Hoje");
    if (day == today.addDays(-1))
        return QStringLiteral("Ontem");
    return std::nullopt;
}
} // namespace

QString focusTableDayLabel(const QDate &day, const QDate &today)
{
    if (auto rel = focusRelativeDay(day, today))
        return *rel;
    return ptcal::weekdayShort(day.dayOfWeek()) + QStringLiteral(", ") + fmtDayMonthYear(day);
}

QString focusListDayLabel(const QDate &day, const QDate &today)
{
    if (auto rel = focusRelativeDay(day, today))
        return *rel;
    return ptcal::weekdayDayMonth(day);
}

QString focusDayTotals(const std::vector<TimerSessionEntry> &sessions, const std::vector<int> &rows)
{
    qint64 focus = 0;
    for (int i : rows) {
        const TimerSessionEntry &e = sessions[size_t(i)];
        if (TimerSessionLimits::isFocus(e.activityType))
            focus += e.durationSeconds;
    }
    // Rows that aren't focus count here though their time was left out above.
    const int n = int(rows.size());
    return formatStudyDuration(focus) + QStringLiteral(" de foco · ") + QString::number(n)
        + (n == 1 ? QStringLiteral(" registro") : QStringLiteral(" registros"));
}

// A missing source equals neither word and, like an unknown one, falls through to «App».
QString focusSessionOrigin(const std::optional<QString> &source)
{
    if (source == QStringLiteral("web"))
        return QStringLiteral("Web");
    if (source == QStringLiteral("ext"))
        return QStringLiteral("Extensão");
    return QStringLiteral("App");
}

} // namespace kelvra
