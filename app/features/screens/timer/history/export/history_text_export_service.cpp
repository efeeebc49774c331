/*
 * Turns one ExportData into a Portuguese plain-text report or a JSON document. Both builders read
 * the clock once, resolve the selection against that study day and list the sessions from a sorted
 * copy; the statistics are printed as they come, not recomputed from the sessions. The text leaves
 * out sections that have no rows, while the JSON keeps them as empty objects or arrays so that a
 * reader finds the same top-level members, "user" aside.
 */
#include "features/screens/timer/history/export/history_text_export_service.h"

#include "core/services/pdf/models/pdf_web_address.h"
#include "core/utils/iso_date_time.h"
#include "core/utils/study_day.h"
#include "core/services/user_activity_service.h"
#include "platform/async/clock.h"
#include "platform/json/json.h"

#include <algorithm>

namespace kelvra {

namespace {
constexpr int kHeaderRule = 43;
// The full width of a section heading, its name included.
constexpr int kSectionWidth = 44;

QString focusTextRule()
{
    return QString(kHeaderRule, QChar(0x2550));
}

QString focusSection(const QString &name)
{
    const QString head = QStringLiteral("── ") + name + QLatin1Char(' ');
    // The fill is whatever the name leaves: "Resumo" makes a head of 3 + 6 + 1 = 10 characters, so
    // 34 dashes follow. A name too long for the width would give a negative count, which the max
    // turns into no dashes.
    return head + QString(std::max<qsizetype>(0, kSectionWidth - head.size()), QChar(0x2500));
}

QString focusDayText(const QDate &day)
{
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

QString stampText(const QDateTime &time)
{
    return time.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// Oldest first, on a copy; equal starts keep their order.
QList<TimerSessionEntry> oldestFirst(QList<TimerSessionEntry> sessions)
{
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const TimerSessionEntry &a, const TimerSessionEntry &b) { return a.startedAt < b.startedAt; });
    return sessions;
}

std::string focusUtf8(const QString &text)
{
    return text.toStdString();
}
} // namespace

HistoryTextExportService::HistoryTextExportService()
    : m_webAddress(PdfWebAddress::fromBuild().domain)
{
}

HistoryTextExportService::HistoryTextExportService(QString webAddress) : m_webAddress(std::move(webAddress)) {}

QString HistoryTextExportService::kv(const QString &label, const QString &value)
{
    // leftJustified pads but does not cut: "Sessões" gets 13 spaces, while a label over 20
    // characters stays whole and pushes its value to the right. The separate space keeps the two
    // apart even then.
    return QStringLiteral("  ") + label.leftJustified(20) + QLatin1Char(' ') + value;
}

QString HistoryTextExportService::sessionDuration(int seconds)
{
    // Leftover seconds are dropped, so 59 seconds read "0min". 3725 seconds are 62 minutes, which
    // is 1 hour and a rest of 2: "1h 2min". 3600 seconds leave no rest and read "1h".
    const int minutes = seconds / 60;
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral("min");
    const int hours = seconds / 3600;
    const int rest = minutes - 60 * hours;
    if (rest == 0)
        return QString::number(hours) + QLatin1Char('h');
    return QString::number(hours) + QStringLiteral("h ") + QString::number(rest) + QStringLiteral("min");
}

QString HistoryTextExportService::buildText(const ExportData &data) const
{
    // The one clock reading behind the range, the period label and the "Gerado em" stamp, so the
    // three cannot disagree around midnight.
    const QDateTime now = StudyDay::now();
    const HistoryStats &stats = data.stats;
    const ExportDateRange range = data.selection.effectiveRange(now.date());
    const UserActivityService &activities = UserActivityService::instance();
    QStringList lines;

    lines << focusTextRule() << QStringLiteral("  Kelvra — Histórico de Estudos") << focusTextRule() << QString();

    // The trailing blank line belongs to the block, so a report with neither name nor username
    // shows no gap here.
    if (data.name || data.username) {
        if (data.name)
            lines << QStringLiteral("  Usuário:   ") + *data.name;
        if (data.username)
            lines << QStringLiteral("  Username:  @") + *data.username;
        lines << QString();
    }

    lines << QStringLiteral("  Período:   ") + data.selection.label(now.date())
          << QStringLiteral("  Intervalo: ") + focusDayText(range.firstDay()) + QStringLiteral(" → ") + focusDayText(range.lastDay())
          << QStringLiteral("  Gerado em: ") + stampText(now) << QString();

    lines << focusSection(QStringLiteral("Resumo"))
          << kv(QStringLiteral("Total de tempo"), HistoryStats::formatMinutes(stats.totalMinutes))
          << kv(QStringLiteral("Sessões"), QString::number(stats.totalSessions))
          << kv(QStringLiteral("Média por sessão"), HistoryStats::formatMinutes(stats.averageMinutes))
          << kv(QStringLiteral("Dias ativos"), QString::number(stats.uniqueDays))
          << kv(QStringLiteral("Maior sessão"), HistoryStats::formatMinutes(stats.longestSessionMinutes)) << QString();

    if (!stats.byActivity.isEmpty()) {
        lines << focusSection(QStringLiteral("Por Atividade"));
        for (const auto &[key, minutes] : stats.byActivity) {
            // Widened to 64 bits before the multiplication, which could overflow an int. The
            // division cuts the fraction: 50 of 150 minutes give 33, so three equal activities add
            // up to 99%. A total below 1 gives 0 instead of dividing by zero.
            const qint64 share = stats.totalMinutes < 1 ? 0 : qint64(minutes) * 100 / stats.totalMinutes;
            // The report shows the activity's resolved label; the JSON writes the raw key.
            lines << kv(activities.resolve(key).label, HistoryStats::formatMinutes(minutes)) + QStringLiteral("  (") +
                         QString::number(share) + QStringLiteral("%)");
        }
        lines << QString();
    }

    if (!stats.topTags.isEmpty()) {
        lines << focusSection(QStringLiteral("Top Tags"));
        int n = 0;
        for (const auto &[tag, minutes] : stats.topTags) {
            ++n;
            // The rank is padded on the left to two characters, so " 9." and "10." line up. A tag
            // over 18 characters is kept whole and shifts its minutes.
            lines << QStringLiteral("  ") + QString::number(n).rightJustified(2) + QStringLiteral(". ") + tag.leftJustified(18) +
                         QLatin1Char(' ') + HistoryStats::formatMinutes(minutes);
        }
        lines << QString();
    }

    if (!data.sessions.isEmpty()) {
        lines << focusSection(QStringLiteral("Sessões"));
        for (const TimerSessionEntry &s : oldestFirst(data.sessions)) {
            // Starts are shown in wall-clock time for a person to read, whereas buildJson() writes
            // the same instants in UTC.
            QString line = QStringLiteral("  [") + stampText(StudyDay::wallClock(s.startedAt)) + QStringLiteral("]  ") +
                           activities.resolve(s.activityType).label + QStringLiteral(" · ") + sessionDuration(s.durationSeconds);
            // join() puts its separator only between tags, so the first "#" is added by hand: "a"
            // and "b" become "#a #b".
            if (!s.tags.isEmpty())
                line += QStringLiteral("  #") + s.tags.join(QStringLiteral(" #"));
            lines << line;
            // A note that is present but empty counts as no note, here and in the JSON.
            if (s.notes && !s.notes->isEmpty())
                lines << QStringLiteral("    Nota: ") + *s.notes;
        }
        lines << QString();
    }

    lines << focusTextRule()
          << (m_webAddress.isEmpty() ? QStringLiteral("  Feito com Kelvra") : QStringLiteral("  Feito com Kelvra (") + m_webAddress + QLatin1Char(')'))
          << focusTextRule();
    // The added newline ends the last rule, since join() writes none after the final line.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString HistoryTextExportService::buildJson(const ExportData &data) const
{
    // "exportedAt" needs the instant itself, so the study day is derived from this same reading
    // instead of asking the clock again.
    const QDateTime now = Clock::now();
    const HistoryStats &stats = data.stats;
    const QDate today = StudyDay::dateOf(now);
    const ExportDateRange range = data.selection.effectiveRange(today);

    Json doc = Json::object();
    // Without an address "url" is written as null, not left out, so the member is present either
    // way.
    doc["$meta"] = Json{{"app", "Kelvra"}, {"url", m_webAddress.isEmpty() ? Json(nullptr) : Json(focusUtf8(m_webAddress))},
                        {"exportedAt", focusUtf8(isoUtcText(now))}, {"version", "1.0"}};
    doc["period"] = Json{{"label", focusUtf8(data.selection.label(today))},
                         {"start", focusUtf8(StudyDay::iso(range.firstDay()))},
                         {"end", focusUtf8(StudyDay::iso(range.lastDay()))}};
    if (data.name || data.username) {
        Json user = Json::object();
        if (data.name)
            user["name"] = focusUtf8(*data.name);
        if (data.username)
            user["username"] = focusUtf8(*data.username);
        doc["user"] = std::move(user);
    }
    doc["summary"] = Json{{"totalMinutes", stats.totalMinutes},
                          {"totalSessions", stats.totalSessions},
                          {"averageMinutes", stats.averageMinutes},
                          {"uniqueDays", stats.uniqueDays},
                          {"longestSessionMinutes", stats.longestSessionMinutes}};
    Json byActivity = Json::object();
    for (const auto &[key, minutes] : stats.byActivity)
        byActivity[focusUtf8(key)] = minutes;
    doc["byActivity"] = std::move(byActivity);
    Json tags = Json::array();
    // An array, because the order of the tags is their ranking and has to survive in the document.
    for (const auto &[tag, minutes] : stats.topTags)
        tags.push_back(Json{{"tag", focusUtf8(tag)}, {"minutes", minutes}});
    doc["topTags"] = std::move(tags);
    Json sessions = Json::array();
    for (const TimerSessionEntry &s : oldestFirst(data.sessions)) {
        Json o = Json::object();
        o["id"] = focusUtf8(s.id);
        o["startedAt"] = focusUtf8(isoUtcText(s.startedAt));
        // Whole minutes, rounded down: 119 seconds give 1. The exact length is in
        // "durationSeconds".
        o["durationMinutes"] = s.durationSeconds / 60;
        o["durationSeconds"] = s.durationSeconds;
        o["mode"] = focusUtf8(timerModeName(s.mode));
        o["activity"] = focusUtf8(s.activityType);
        // Tags, notes and the pomodoro number are left out when the session has none; readers must
        // not expect null or an empty list.
        if (!s.tags.isEmpty()) {
            Json list = Json::array();
            for (const QString &tag : s.tags)
                list.push_back(focusUtf8(tag));
            o["tags"] = std::move(list);
        }
        if (s.notes && !s.notes->isEmpty())
            o["notes"] = focusUtf8(*s.notes);
        if (s.pomodoroSessionNumber)
            o["pomodoroSessionNumber"] = *s.pomodoroSessionNumber;
        sessions.push_back(std::move(o));
    }
    doc["sessions"] = std::move(sessions);
    return QString::fromStdString(doc.dump(2, ' ', false, Json::error_handler_t::replace));
}

} // namespace kelvra
