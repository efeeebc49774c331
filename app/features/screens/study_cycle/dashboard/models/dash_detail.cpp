/*
 * Turns one subject, week or day of the dashboard into a detail card: icon, accent, title,
 * subtitle and rows of label and formatted value. Rows appear in the order they are appended, and
 * those about targets, manual time or skipped blocks are left out when their figure is zero. The
 * functions keep no state; each builds a fresh card from its argument.
 */
#include "features/screens/study_cycle/dashboard/models/dash_detail.h"

#include "core/utils/dash_formats.h"
#include "core/utils/study_day.h"
#include "platform/ui/tokens.h"

namespace kelvra {

namespace {
constexpr char32_t kDdSubjectIcon = 0xE529; // layers
constexpr char32_t kDdWeekIcon = 0xE2BD;    // calendar-range
constexpr char32_t kDdDayIcon = 0xE2B9;     // calendar-days

// A zero total is not special: it reads "0 de 0".
QString ddOf(qint64 a, qint64 b)
{
    return QString::number(a) + QStringLiteral(" de ") + QString::number(b);
}
} // namespace

QString dashWeekdayShort(const QDate &day)
{
    // Qt numbers Monday 1 to Sunday 7, so the remainder by 7 moves Sunday to index 0, "Dom", and
    // leaves Monday at 1, "Seg". An invalid date has day number 0 and would pass for Sunday, hence
    // the check.
    static const char *const names[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};
    return day.isValid() ? QString::fromUtf8(names[day.dayOfWeek() % 7]) : QString();
}

DashDetail DashDetail::subject(const DashSubject &s)
{
    DashDetail d;
    d.icon = kDdSubjectIcon;
    d.accent = ui::color::Info;
    d.title = s.name;
    d.subtitle = s.groupLabel;
    d.rows << DashDetailRow{QStringLiteral("Tempo no período"), formatStudyDuration(s.investedSeconds)};
    // Also guards the division. With 5400 s studied of 7200 s the ratio is 0.75 and the row's last
    // field is false; from 7200 s on it is true. That field uses the exact ratio, not the
    // formatted text.
    if (s.targetSeconds > 0) {
        const double ratio = double(s.investedSeconds) / double(s.targetSeconds);
        d.rows << DashDetailRow{QStringLiteral("Meta somada"), formatStudyDuration(s.targetSeconds)}
               << DashDetailRow{QStringLiteral("Aderência"), fmtPercent(ratio), ratio >= 1};
    }
    d.rows << DashDetailRow{QStringLiteral("Conteúdos com meta batida"), ddOf(s.topicsCompleted, s.topicsTotal)};
    return d;
}

DashDetail DashDetail::week(const DashWeek &w)
{
    DashDetail d;
    d.icon = kDdWeekIcon;
    d.accent = ui::color::Accent;
    d.title = QStringLiteral("Semana de ") + fmtDayMonth(w.weekStart);
    d.subtitle = w.isCurrent ? QStringLiteral("em andamento") : QStringLiteral("semana fechada");
    // Stays empty without a target, so neither the adherence row nor the closing note can treat
    // such a week as met.
    std::optional<double> ratio;
    if (w.targetSeconds >= 1)
        ratio = double(w.investedSeconds) / double(w.targetSeconds);
    d.rows << DashDetailRow{QStringLiteral("Tempo total"), formatStudyDuration(w.investedSeconds)}
           << DashDetailRow{QStringLiteral("No cronômetro"), formatStudyDuration(w.realSeconds())};
    if (w.manualSeconds > 0)
        d.rows << DashDetailRow{QStringLiteral("Registrado à mão"), formatStudyDuration(w.manualSeconds)};
    if (w.targetSeconds > 0) {
        d.rows << DashDetailRow{QStringLiteral("Meta da semana"), formatStudyDuration(w.targetSeconds)}
               << DashDetailRow{QStringLiteral("Aderência"), fmtPercent(ratio), ratio && *ratio >= 1};
    }
    d.rows << DashDetailRow{QStringLiteral("Blocos"), ddOf(w.blocksDone, w.blocksPlanned)};
    if (w.blocksSkipped > 0)
        d.rows << DashDetailRow{QStringLiteral("Descartados"), QString::number(w.blocksSkipped)};
    d.rows << DashDetailRow{QStringLiteral("Sessões"), QString::number(w.sessionsCount)}
           << DashDetailRow{QStringLiteral("Metas de conteúdo"), ddOf(w.topicsCompleted, w.topicsTotal)};
    // The running week is tested first, so it gets this note even when its target is already
    // reached. A closed week below its target, or without one, gets no note.
    if (w.isCurrent)
        d.note = QStringLiteral("Esta semana ainda não fechou, os números continuam subindo até o domingo.");
    else if (ratio && *ratio >= 1)
        d.note = QStringLiteral("Semana batida: o tempo investido alcançou a meta.");
    return d;
}

DashDetail DashDetail::day(const DashDay &day)
{
    DashDetail d;
    d.icon = kDdDayIcon;
    d.accent = ui::color::AccentLight;
    d.title = fmtLongDate(day.day);
    d.subtitle = dashWeekdayShort(day.day);
    // A day card has no target or adherence rows, so no ratio is worked out here.
    d.rows << DashDetailRow{QStringLiteral("Tempo no ciclo"), formatStudyDuration(day.investedSeconds)};
    if (day.manualSeconds > 0)
        d.rows << DashDetailRow{QStringLiteral("Registrado à mão"), formatStudyDuration(day.manualSeconds)};
    d.rows << DashDetailRow{QStringLiteral("Sessões"), QString::number(day.sessionsCount)}
           << DashDetailRow{QStringLiteral("Blocos concluídos"), QString::number(day.blocksDone)};
    if (day.blocksSkipped > 0)
        d.rows << DashDetailRow{QStringLiteral("Blocos descartados"), QString::number(day.blocksSkipped)};
    return d;
}

} // namespace kelvra
