/*
 * Turns the export's values into the texts shown in cells and into a user name fit for a file
 * name. Month and weekday names come from fixed tables, so they do not follow the machine's
 * locale. Blank names count as absent in both user texts, but displayUser joins name and username
 * while fileUserName picks one.
 */
#include "features/screens/timer/history/services/history_workbook_texts.h"

#include "core/services/user_activity_service.h"

#include <algorithm>
#include <array>

namespace kelvra::history_workbook {

namespace {
constexpr std::array<const char *, 12> kWorkbookMonths{"jan.", "fev.", "mar.", "abr.", "mai.", "jun.",
                                                       "jul.", "ago.", "set.", "out.", "nov.", "dez."};
// Monday first, matching Qt's dayOfWeek, where Monday is 1 and Sunday 7.
constexpr std::array<const char *, 7> kWorkbookWeekdays{"Segunda", "Terca", "Quarta", "Quinta",
                                                        "Sexta",   "Sabado", "Domingo"};

// Plain ASCII only, so accented letters are replaced too.
bool fileNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'-';
}
} // namespace

QString formatMinutes(int minutes)
{
    return HistoryStats::formatMinutes(minutes);
}

// Integer arithmetic throughout: 90 minutes give (180 + 6) / 12 = 15 tenths, "1.5h", and 3 minutes
// give "0.1h". Negative input counts as 0.
QString formatHours(int minutes)
{
    // Tenths of an hour rounded half up: m / 6, plus a half, truncated.
    const qint64 tenths = (2 * qint64(std::max(minutes, 0)) + 6) / 12;
    return QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10) + QLatin1Char('h');
}

QString displayUser(const ExportData &data)
{
    QStringList parts;
    if (const QString name = data.name.value_or(QString()).trimmed(); !name.isEmpty())
        parts << name;
    if (const QString user = data.username.value_or(QString()).trimmed(); !user.isEmpty())
        parts << QLatin1Char('@') + user;
    return parts.join(QStringLiteral(" - "));
}

// The username wins over the name. "@@a b..c" loses its leading "@" signs and becomes "a-b-c";
// "@@" alone leaves nothing and gives "usuario".
QString fileUserName(const ExportData &data)
{
    QString source = QStringLiteral("usuario");
    for (const std::optional<QString> &candidate : {data.username, data.name}) {
        if (candidate && !candidate->trimmed().isEmpty()) {
            source = candidate->trimmed();
            break;
        }
    }
    qsizetype at = 0;
    while (at < source.size() && source.at(at) == QLatin1Char('@'))
        ++at;
    QString out;
    for (qsizetype i = at; i < source.size(); ++i) {
        const QChar c = source.at(i);
        const QChar kept = fileNameCharacter(c) ? c : QLatin1Char('-');
        // One "-" for any run of replaced characters and hyphens.
        if (kept == QLatin1Char('-') && out.endsWith(QLatin1Char('-')))
            continue;
        out += kept;
    }
    // Runs are already collapsed, so removing one hyphen at each end is enough.
    if (out.startsWith(QLatin1Char('-')))
        out.remove(0, 1);
    if (out.endsWith(QLatin1Char('-')))
        out.chop(1);
    return out.isEmpty() ? QStringLiteral("usuario") : out;
}

QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

// March 2024 gives "mar./2024". The clamp keeps the index inside the table even for an invalid
// date, whose month is 0.
QString monthLabel(const QDate &month)
{
    return QString::fromLatin1(kWorkbookMonths[size_t(std::clamp(month.month(), 1, 12) - 1)]) + QLatin1Char('/')
           + QStringLiteral("%1").arg(month.year(), 4, 10, QLatin1Char('0'));
}

QString weekdayName(int qtWeekday)
{
    return QString::fromLatin1(kWorkbookWeekdays[size_t(std::clamp(qtWeekday, 1, 7) - 1)]);
}

QString activityLabel(const QString &key)
{
    return UserActivityService::instance().resolve(key).label;
}

} // namespace kelvra::history_workbook
