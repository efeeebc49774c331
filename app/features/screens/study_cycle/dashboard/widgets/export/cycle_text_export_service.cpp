/*
 * Turns a study cycle dashboard into two documents: a report in Portuguese for reading and a JSON
 * document for programs. buildText gathers lines, leaving out sections and figures that have
 * nothing to show, while buildJson writes its full set of keys with raw seconds and uses null or
 * empty arrays for what is absent. Both share the weekly topics calculation, and small helpers
 * keep ratios, dates and text encoding uniform. Neither changes the dashboard or the service, so
 * one instance can build both.
 */
#include "features/screens/study_cycle/dashboard/widgets/export/cycle_text_export_service.h"

#include "core/services/pdf/models/pdf_web_address.h"
#include "core/utils/dash_formats.h"
#include "core/utils/iso_date_time.h"
#include "core/utils/study_day.h"
#include "core/models/study_block.h"
#include "platform/async/clock.h"
#include "platform/json/json.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kCycleRuleWidth = 39;

QString cycleSection(const QString &heading)
{
    // The heading counts towards the width: «RESUMO» makes a head of 10 characters, so 29 rule
    // characters follow to reach 39. A heading that is already too long gets no tail, since the
    // count is held at 0.
    const QString head = QStringLiteral("── ") + heading + QLatin1Char(' ');
    return head + QString(std::max<qsizetype>(0, kCycleRuleWidth - head.size()), QChar(0x2500));
}

QString dur(qint64 seconds)
{
    return formatStudyDuration(seconds);
}

// «92%» of a ratio of whole seconds, halves away from zero.
QString pct(qint64 part, qint64 whole)
{
    // There is no check for zero here, so callers first make sure the whole is at least 1.
    return fmtPercent(double(part) / double(whole));
}

QString num(qint64 value)
{
    return QString::number(value);
}

std::string cycleUtf8(const QString &text)
{
    // The JSON library stores text as UTF-8 in std::string, so each QString passes through here on
    // its way into the document.
    return text.toStdString();
}

Json cycleIsoOrNull(const std::optional<QDate> &day)
{
    return day ? Json(cycleUtf8(StudyDay::iso(*day))) : Json(nullptr);
}

Json ratioOrNull(qint64 part, qint64 whole)
{
    // Null means that there is no goal, which a reader can tell apart from 0, a goal with no
    // progress. With a goal, 5400 of 7200 s gives 0.75, left unrounded.
    return whole < 1 ? Json(nullptr) : Json(double(part) / double(whole));
}

Json optReal(const std::optional<double> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

// The stored instant in ISO-8601: "Z" at the end for a UTC value, the local form otherwise.
Json instantOrNull(const std::optional<QDateTime> &time)
{
    if (!time)
        return nullptr;
    if (time->timeSpec() == Qt::UTC)
        return cycleUtf8(time->toString(Qt::ISODateWithMs));
    return cycleUtf8(isoLocalText(*time));
}
} // namespace

// The default service takes the footer address from the build settings; the other constructor lets
// a caller supply it.
CycleTextExportService::CycleTextExportService()
    : m_webAddress(PdfWebAddress::fromBuild().domain)
{
}

CycleTextExportService::CycleTextExportService(QString webAddress) : m_webAddress(std::move(webAddress)) {}

QString CycleTextExportService::oneDecimal(double value)
{
    // Halves go up for the positive rates used here: 2.25 becomes 22.5, then 23 and «2.3». The
    // fixed format keeps a zero, so 2 reads «2.0», and QString::number writes a point whatever the
    // locale.
    return QString::number(std::floor(value * 10 + 0.5) / 10, 'f', 1);
}

double CycleTextExportService::topicsPerWeekNeeded(const DashPace &pace)
{
    // With 10 unopened topics and 4 weeks this gives 2.5. At zero or fewer weeks the whole
    // remainder is due at once, so the answer is 10 and nothing is divided by zero.
    return pace.weeksLeft > 0 ? double(pace.topicsNever) / double(pace.weeksLeft) : double(pace.topicsNever);
}

// Sections appear in a fixed order, and each adds an empty line at its end, inside its own
// condition, so that a skipped section leaves no gap.
QString CycleTextExportService::buildText(const StudyCycleDashboard &d, DashboardRange range,
                                          const std::optional<QString> &name) const
{
    const DashTotals &t = d.summary.totals;
    const QString doubleRule(kCycleRuleWidth, QChar(0x2550));
    QStringList lines;

    lines << doubleRule << QStringLiteral("  CICLO DE ESTUDOS — Kelvra") << doubleRule;
    if (name && !name->isEmpty())
        lines << QStringLiteral("Aluno: ") + *name;
    lines << QStringLiteral("Período: ") + dashboardRangeLongLabel(range) + QStringLiteral(" (desde ") + StudyDay::iso(d.rangeFrom) +
                 QLatin1Char(')')
          << QStringLiteral("Gerado em: ") + StudyDay::iso(d.today) << QString();

    lines << cycleSection(QStringLiteral("RESUMO")) << QStringLiteral("Tempo total.........: ") + dur(t.investedSeconds);
    // The split is shown when some time was entered by hand; the timer's part is what remains, so
    // 7200 s with 1800 by hand reads as 5400 on the timer.
    if (t.manualSeconds > 0)
        lines << QStringLiteral("  no cronômetro.....: ") + dur(t.investedSeconds - t.manualSeconds)
              << QStringLiteral("  registrado à mão..: ") + dur(t.manualSeconds);
    // The goal and the adherence appear together or not at all, since a percentage means nothing
    // without a goal.
    if (t.targetSeconds > 0)
        lines << QStringLiteral("Meta somada.........: ") + dur(t.targetSeconds)
              << QStringLiteral("Aderência...........: ") + fmtPercent(d.summary.adherence);
    lines << QStringLiteral("Blocos..............: ") + num(t.blocksDone) + QStringLiteral(" de ") + num(t.blocksPlanned);
    if (t.blocksSkipped > 0)
        lines << QStringLiteral("Blocos descartados..: ") + num(t.blocksSkipped);
    lines << QStringLiteral("Metas de conteúdo...: ") + num(t.topicsCompleted)
          << QStringLiteral("Sessões.............: ") + num(t.sessionsCount)
          << QStringLiteral("Dias com estudo.....: ") + num(d.summary.activeDays);
    // The condition guards an integer division, which drops the fraction: 10000 s over 3 days
    // gives 3333 s.
    if (d.summary.activeDays > 0)
        lines << QStringLiteral("Média por dia ativo.: ") + dur(t.investedSeconds / d.summary.activeDays);
    lines << QStringLiteral("Sequência atual.....: ") + num(d.streak.current) + QStringLiteral(" dias (recorde ") + num(d.streak.longest) +
                 QLatin1Char(')');
    if (d.summary.xp > 0)
        lines << QStringLiteral("XP do ciclo.........: ") + num(d.summary.xp);
    lines << QString();

    if (!d.weeks.empty()) {
        lines << cycleSection(QStringLiteral("SEMANA A SEMANA"));
        for (const DashWeek &w : d.weeks) {
            QString line = StudyDay::iso(w.weekStart);
            if (w.isCurrent)
                line += QStringLiteral(" (em curso)");
            // Pads short durations on the left to six characters so the column lines up; longer
            // ones are kept whole.
            line += QStringLiteral("  ") + dur(w.investedSeconds).rightJustified(6) + QStringLiteral("  ");
            // Weeks without a goal say so in words, which also keeps pct from dividing by zero.
            line += w.targetSeconds < 1 ? QStringLiteral("sem meta")
                                        : QStringLiteral("meta ") + dur(w.targetSeconds) + QStringLiteral(" · ") +
                                              pct(w.investedSeconds, w.targetSeconds);
            line += QStringLiteral("  · ") + num(w.blocksDone) + QLatin1Char('/') + num(w.blocksPlanned) + QStringLiteral(" blocos");
            lines << line;
        }
        lines << QString();
    }

    if (!d.groups.empty()) {
        lines << cycleSection(QStringLiteral("POR GRUPO"));
        for (const DashGroup &g : d.groups) {
            QString line = g.label + QStringLiteral(": ") + dur(g.investedSeconds);
            // A group without a goal still gets its line with the time, just without a percentage.
            if (g.targetSeconds >= 1)
                line += QStringLiteral(" · ") + pct(g.investedSeconds, g.targetSeconds) + QStringLiteral(" da meta");
            lines << line;
        }
        lines << QString();
    }

    if (!d.subjects.empty()) {
        lines << cycleSection(QStringLiteral("POR MATÉRIA"));
        for (const DashSubject &s : d.subjects) {
            QString line = s.name + QStringLiteral(": ") + dur(s.investedSeconds);
            if (s.targetSeconds >= 1)
                line += QStringLiteral(" · ") + pct(s.investedSeconds, s.targetSeconds);
            // Shown with or without a goal, because the topic counts do not depend on one.
            line += QStringLiteral(" · ") + num(s.topicsCompleted) + QLatin1Char('/') + num(s.topicsTotal) + QStringLiteral(" conteúdos");
            lines << line;
        }
        lines << QString();
    }

    if (!d.intents.empty()) {
        lines << cycleSection(QStringLiteral("POR INTENÇÃO"));
        // The stored intent is parsed into its known kind and printed with that kind's label,
        // whereas the JSON keeps the stored text.
        for (const DashIntent &i : d.intents)
            lines << blockIntentLabel(blockIntentParse(i.intent)) + QStringLiteral(": ") + dur(i.seconds);
        lines << QString();
    }

    if (!d.neglected.empty()) {
        lines << cycleSection(QStringLiteral("PRECISA DE ATENÇÃO"));
        for (const DashTopic &topic : d.neglected) {
            QString when;
            // This flag is tested first, so topics never opened get their own wording and no day
            // count.
            if (topic.neverStudied) {
                when = QStringLiteral("nunca aberto");
            } else {
                const std::optional<qint64> days = topic.daysSinceStudied();
                // The day count is optional; a studied topic without one shows a question mark and
                // keeps the sentence whole.
                when = QStringLiteral("há ") + (days ? num(*days) : QStringLiteral("?")) + QStringLiteral(" dias");
            }
            lines << topic.name + QStringLiteral(" (") + topic.subjectName + QStringLiteral(") — ") + when;
        }
        lines << QString();
    }

    // Each deadline is a section of its own, with its label in the heading, so an empty list needs
    // no check around the loop.
    for (const DashPace &p : d.pace) {
        // Topics seen are the total less the unopened ones: 40 with 12 unopened gives 28, and 50
        // unopened gives 0. The inner maximum keeps the upper bound from falling below 0, because
        // std::clamp is undefined when its bounds are reversed.
        const qint64 seen = std::clamp<qint64>(p.topicsTotal - p.topicsNever, 0, std::max<qint64>(0, p.topicsTotal));
        lines << QStringLiteral("── PRAZO: ") + p.label + QStringLiteral(" ──")
              << QStringLiteral("Data..............: ") + StudyDay::iso(p.targetDate) + QStringLiteral(" (") + num(p.daysUntil) +
                     QStringLiteral(" dias)")
              << QStringLiteral("Conteúdos vistos..: ") + num(seen) + QLatin1Char('/') + num(p.topicsTotal) + QStringLiteral(" (") +
                     fmtPercent(p.coverageRatio) + QLatin1Char(')')
              << QStringLiteral("Nunca abertos.....: ") + num(p.topicsNever);
        // Once every topic has been opened no weekly rate is needed, so the line is left out.
        if (p.topicsNever > 0)
            lines << QStringLiteral("Estreias/semana...: ") + oneDecimal(topicsPerWeekNeeded(p));
        lines << QString();
    }

    lines << QString(kCycleRuleWidth, QChar(0x2500))
          << (m_webAddress.isEmpty() ? QStringLiteral("Gerado pelo Kelvra") : QStringLiteral("Gerado pelo Kelvra · ") + m_webAddress);
    // The joined text ends with a line break, so the last line is closed like the others.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString CycleTextExportService::buildJson(const StudyCycleDashboard &d, DashboardRange range,
                                          const std::optional<QString> &name) const
{
    const DashTotals &t = d.summary.totals;
    Json doc = Json::object();
    doc["schema"] = kSchema;
    // Taken from the clock at the time of the call, with the time of day; the text report prints
    // the dashboard's own date instead, so the two can differ.
    doc["generated_at"] = cycleUtf8(isoLocalText(Clock::now().toLocalTime()));
    // An absent name becomes null but an empty one stays an empty string, while the text report
    // leaves out both.
    doc["user"] = name ? Json(cycleUtf8(*name)) : Json(nullptr);
    // The JSON library reads a braced list as an object when each entry is a pair starting with a
    // string. An entry of another shape would turn the whole list into an array.
    doc["range"] = Json{{"weeks", dashboardRangeWeeks(range)},
                        {"label", cycleUtf8(dashboardRangeLongLabel(range))},
                        {"from", cycleUtf8(StudyDay::iso(d.rangeFrom))},
                        {"to", cycleUtf8(StudyDay::iso(d.today))},
                        {"group_id", d.groupId ? Json(cycleUtf8(*d.groupId)) : Json(nullptr)}};
    Json summary = Json::object();
    summary["invested_seconds"] = t.investedSeconds;
    summary["manual_seconds"] = t.manualSeconds;
    summary["target_seconds"] = t.targetSeconds;
    summary["adherence"] = optReal(d.summary.adherence);
    summary["blocks_done"] = t.blocksDone;
    summary["blocks_planned"] = t.blocksPlanned;
    summary["blocks_skipped"] = t.blocksSkipped;
    summary["topics_completed"] = t.topicsCompleted;
    summary["sessions_count"] = t.sessionsCount;
    summary["active_days"] = d.summary.activeDays;
    // Whole seconds, as in the text report, but with no active day the key remains and holds 0.
    summary["avg_seconds_per_active_day"] = d.summary.activeDays < 1 ? 0 : t.investedSeconds / d.summary.activeDays;
    summary["xp"] = d.summary.xp;
    summary["previous_period"] = Json{{"invested_seconds", d.summary.prev.investedSeconds},
                                      {"blocks_done", d.summary.prev.blocksDone},
                                      {"topics_completed", d.summary.prev.topicsCompleted}};
    // Finished parts are moved into the document, which avoids copying whole trees; the local is
    // not read again afterwards.
    doc["summary"] = std::move(summary);
    doc["streak"] = Json{{"current", d.streak.current}, {"longest", d.streak.longest}, {"last_day", cycleIsoOrNull(d.streak.lastDay)}};

    // The array is created before the loop, so a dashboard without weeks writes [] and the key
    // keeps its type. The other lists follow the same pattern.
    Json weeks = Json::array();
    for (const DashWeek &w : d.weeks) {
        Json o = Json::object();
        o["week_start"] = cycleUtf8(StudyDay::iso(w.weekStart));
        o["is_current"] = w.isCurrent;
        o["invested_seconds"] = w.investedSeconds;
        o["manual_seconds"] = w.manualSeconds;
        o["target_seconds"] = w.targetSeconds;
        o["adherence"] = ratioOrNull(w.investedSeconds, w.targetSeconds);
        o["blocks_planned"] = w.blocksPlanned;
        o["blocks_done"] = w.blocksDone;
        o["blocks_skipped"] = w.blocksSkipped;
        o["sessions_count"] = w.sessionsCount;
        o["topics_total"] = w.topicsTotal;
        o["topics_completed"] = w.topicsCompleted;
        weeks.push_back(std::move(o));
    }
    doc["weeks"] = std::move(weeks);

    Json days = Json::array();
    // Days, weekdays and the most studied topics are written here but have no section in the text
    // report.
    for (const DashDay &day : d.days) {
        days.push_back(Json{{"day", cycleUtf8(StudyDay::iso(day.day))},
                            {"invested_seconds", day.investedSeconds},
                            {"manual_seconds", day.manualSeconds},
                            {"sessions_count", day.sessionsCount},
                            {"blocks_done", day.blocksDone},
                            {"blocks_skipped", day.blocksSkipped}});
    }
    doc["days"] = std::move(days);

    Json weekday = Json::array();
    for (const DashWeekday &w : d.weekday) {
        weekday.push_back(Json{{"weekday", w.weekday},
                               {"invested_seconds", w.investedSeconds},
                               {"active_days", w.activeDays},
                               {"avg_seconds", w.activeDays < 1 ? 0 : w.investedSeconds / w.activeDays}});
    }
    doc["weekday"] = std::move(weekday);

    Json groups = Json::array();
    for (const DashGroup &g : d.groups) {
        groups.push_back(Json{{"group_id", cycleUtf8(g.groupId)},
                              {"label", cycleUtf8(g.label)},
                              {"invested_seconds", g.investedSeconds},
                              {"target_seconds", g.targetSeconds},
                              {"adherence", ratioOrNull(g.investedSeconds, g.targetSeconds)},
                              {"blocks_done", g.blocksDone},
                              {"blocks_planned", g.blocksPlanned},
                              {"is_active", g.isActive}});
    }
    doc["groups"] = std::move(groups);

    Json subjects = Json::array();
    for (const DashSubject &s : d.subjects) {
        subjects.push_back(Json{{"subject_id", cycleUtf8(s.subjectId)},
                                {"name", cycleUtf8(s.name)},
                                {"group_label", cycleUtf8(s.groupLabel)},
                                {"invested_seconds", s.investedSeconds},
                                {"target_seconds", s.targetSeconds},
                                {"adherence", ratioOrNull(s.investedSeconds, s.targetSeconds)},
                                {"topics_total", s.topicsTotal},
                                {"topics_completed", s.topicsCompleted}});
    }
    doc["subjects"] = std::move(subjects);

    Json intents = Json::array();
    for (const DashIntent &i : d.intents)
        intents.push_back(Json{{"intent", cycleUtf8(i.intent)}, {"seconds", i.seconds}});
    doc["intents"] = std::move(intents);

    Json top = Json::array();
    for (const DashTopic &topic : d.top) {
        top.push_back(Json{{"topic_id", cycleUtf8(topic.topicId)},
                           {"name", cycleUtf8(topic.name)},
                           {"subject_name", cycleUtf8(topic.subjectName)},
                           {"group_label", cycleUtf8(topic.groupLabel)},
                           {"invested_seconds", topic.investedSeconds},
                           {"sessions_count", topic.sessionsCount},
                           {"last_studied_at", instantOrNull(topic.lastStudiedAt)}});
    }
    Json neglected = Json::array();
    // Unlike the top list, these entries also carry the goal and the never-studied flag. A missing
    // last study time is written as null.
    for (const DashTopic &topic : d.neglected) {
        neglected.push_back(Json{{"topic_id", cycleUtf8(topic.topicId)},
                                 {"name", cycleUtf8(topic.name)},
                                 {"subject_name", cycleUtf8(topic.subjectName)},
                                 {"group_label", cycleUtf8(topic.groupLabel)},
                                 {"target_seconds", topic.targetSeconds},
                                 {"invested_seconds", topic.investedSeconds},
                                 {"never_studied", topic.neverStudied},
                                 {"last_studied_at", instantOrNull(topic.lastStudiedAt)}});
    }
    // Both topic lists sit under one key, so they are built first and moved in together.
    doc["topics"] = Json{{"top", std::move(top)}, {"neglected", std::move(neglected)}};

    Json pace = Json::array();
    for (const DashPace &p : d.pace) {
        pace.push_back(Json{{"group_id", cycleUtf8(p.groupId)},
                            {"label", cycleUtf8(p.label)},
                            {"target_date", cycleUtf8(StudyDay::iso(p.targetDate))},
                            {"days_until", p.daysUntil},
                            {"weeks_left", p.weeksLeft},
                            {"topics_total", p.topicsTotal},
                            {"topics_never", p.topicsNever},
                            {"coverage_ratio", p.coverageRatio},
                            {"topics_per_week_needed", topicsPerWeekNeeded(p)}});
    }
    doc["pace"] = std::move(pace);
    // Indents by two spaces and keeps accented letters as they are instead of escaping them. The
    // replace handler puts a substitute character in place of invalid UTF-8; the default handler
    // would throw and lose the export over one bad name.
    return QString::fromStdString(doc.dump(2, ' ', false, Json::error_handler_t::replace));
}

} // namespace kelvra
