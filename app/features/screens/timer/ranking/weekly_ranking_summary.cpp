/*
 * Picks the Portuguese wording the weekly sheet shows for a board, as plain values with no widgets
 * and no stored state. The summary chooses its sentences from the student's own entry, from the
 * entry one place ahead and from whether the board has entries, and it takes the place phrase as
 * an argument, so it needs to know nothing about tabs. The week label gets today's date from its
 * caller, so the same input gives the same text.
 */
#include "features/screens/timer/ranking/weekly_ranking_summary.h"

#include "core/utils/study_day.h"

#include <algorithm>
#include <array>

namespace kelvra {

namespace {

QString weeklyDayLabel(const QDate &d)
{
    // Indexed by month() - 1, so the date has to be valid: an invalid QDate has month 0.
    static constexpr std::array<const char *, 12> months{"jan", "fev", "mar", "abr", "mai", "jun",
                                                         "jul", "ago", "set", "out", "nov", "dez"};
    return QStringLiteral("%1 %2").arg(d.day()).arg(QString::fromLatin1(months[size_t(d.month() - 1)]));
}

} // namespace

WeeklyRankingLine WeeklyRankingLine::fromData(const TimerWeeklyRankingData &board, const QString &place)
{
    const std::optional<TimerWeeklyRankingEntry> &me = board.currentUser;
    // An entry without a position of 1 or more, or without focus time, counts as not ranked and
    // gets the invitation further down, without a badge.
    if (me && me->position >= 1 && me->totalSeconds > 0) {
        if (me->position == 1)
            return {QStringLiteral("Você lidera a semana ") + place,
                    me->timeLabel() + QStringLiteral(" de foco. Segura o topo até domingo."), QStringLiteral("#1")};
        WeeklyRankingLine line{QStringLiteral("%1º %2 nesta semana").arg(me->position).arg(place), {},
                               QStringLiteral("#%1").arg(me->position)};
        const auto ahead = std::find_if(board.entries.begin(), board.entries.end(),
                                        [&](const TimerWeeklyRankingEntry &e) { return e.position == me->position - 1; });
        if (ahead != board.entries.end()) {
            const qint64 gap = ahead->totalSeconds - me->totalSeconds;
            // Rounded up to whole minutes: a gap of 61 s gives (61 + 59) / 60 = 2. A tie would
            // give 0, so the lower bound keeps it at 1.
            const qint64 minutes = std::clamp<qint64>((gap + 59) / 60, 1, 9999);
            line.body = QStringLiteral("Faltam %1min de foco para passar %2.").arg(minutes).arg(ahead->displayName());
        } else {
            line.body = me->timeLabel() + QStringLiteral(" de foco até agora.");
        }
        return line;
    }
    const QString join = QStringLiteral("Uma sessão de foco já te coloca na lista.");
    if (board.entries.empty())
        return {QStringLiteral("Você ainda não entrou no ranking da semana"), join, std::nullopt};
    const TimerWeeklyRankingEntry &first = board.entries.front();
    return {QStringLiteral("Você ainda não entrou no ranking da semana"),
            first.displayName() + QStringLiteral(" lidera com ") + first.timeLabel() + QStringLiteral(". ") + join, std::nullopt};
}

QString weeklyRankingPlace(bool stateTab, const TimerWeeklyRankingData &board)
{
    if (!stateTab)
        return QStringLiteral("no Brasil");
    if (board.stateCode && !board.stateCode->isEmpty())
        return QStringLiteral("no ") + *board.stateCode;
    return QStringLiteral("no seu estado");
}

QString weeklyRankingWeekLabel(const std::optional<TimerWeeklyRankingData> &national,
                               const std::optional<TimerWeeklyRankingData> &state, const QDate &today)
{
    const std::optional<TimerWeeklyRankingData> &board = national ? national : state;
    QDate first;
    // Qt numbers Monday 1 to Sunday 7, so % 7 is the days since Sunday: a Wednesday goes back 3, a
    // Sunday stays.
    if (board && board->weekStart)
        first = StudyDay::dateOf(*board->weekStart);
    else
        first = today.addDays(-(today.dayOfWeek() % 7));
    return weeklyDayLabel(first) + QStringLiteral(" – ") + weeklyDayLabel(first.addDays(6));
}

} // namespace kelvra
