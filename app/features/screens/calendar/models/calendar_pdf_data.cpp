/*
 * Turns the event list into the finished record the PDF is laid out from. The events are filtered
 * by scope and sorted by start, then one pass makes a row of each and fills the months, the exam
 * list, the counts and the sets of years, names and types seen. The year label, the sorted names
 * and the legend are made after that pass from what it collected. One reading of today's midnight
 * decides both what is kept and what counts as past.
 */
#include "features/screens/calendar/models/calendar_pdf_data.h"

#include "features/screens/calendar/models/calendar_date_texts.h"

#include <QHash>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <array>

namespace kelvra {

namespace {

// "5 mar": the day and the month's abbreviation.
QString pdfDayText(QDate day)
{
    return QString::number(day.day()) + QLatin1Char(' ') + calendarMonthAbbreviation(day.month());
}

QString pdfWeekdayText(QDate day)
{
    return calendarWeekdayAbbreviation(day.dayOfWeek());
}

// "Março 2026".
QString pdfMonthLabel(int year, int month)
{
    QString label = calendarMonthName(month) + QLatin1Char(' ') + QString::number(year);
    if (!label.isEmpty())
        label[0] = label[0].toUpper();
    return label;
}

QString pdfShortName(const CalendarEvent &event)
{
    return event.olympiad() ? event.olympiad()->shortName : QString();
}

} // namespace

// Zero to 9 get a leading zero; negative numbers and those from 10 up are written as they are.
QString CalendarPdfData::two(int n)
{
    return n >= 0 && n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

QString CalendarPdfData::timeOf(const QDateTime &at)
{
    // Minutes are written only when they are not zero, and then with two digits: 14:05 gives
    // "14h05" and 14:00 gives "14h".
    const QTime time = StudyDay::timeOf(at);
    QString out = QString::number(time.hour()) + QLatin1Char('h');
    if (time.minute() != 0)
        out += two(time.minute());
    return out;
}

QString CalendarPdfData::clean(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('.'));
    return out;
}

std::optional<QString> CalendarPdfData::usableUrl(const std::optional<QString> &officialUrl)
{
    if (!officialUrl)
        return std::nullopt;
    const QString trimmed = officialUrl->trimmed();
    const QUrl url(trimmed, QUrl::StrictMode);
    // QUrl gives the scheme in lower case, so an upper-case "HTTPS" passes the comparison below. A
    // text with no scheme, or a link with no host, is refused.
    const QString scheme = url.scheme();
    // Only the web: "httpx:", "javascript:" or "file:" links never reach the page.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return std::nullopt;
    // The trimmed text itself is returned, not QUrl's rewriting of it.
    return trimmed;
}

QString CalendarPdfData::legendDescription(CalendarEventType type)
{
    switch (type) {
    case CalendarEventType::inscricao:
        return QStringLiteral("Período para se inscrever");
    case CalendarEventType::prova:
        return QStringLiteral("Dia de fazer a prova");
    case CalendarEventType::gabarito:
        return QStringLiteral("Divulgação do gabarito oficial");
    case CalendarEventType::resultado:
        return QStringLiteral("Divulgação dos resultados");
    case CalendarEventType::recurso:
        return QStringLiteral("Prazo para pedir revisão");
    case CalendarEventType::outro:
        break;
    }
    return QStringLiteral("Outras datas importantes");
}

CalendarPdfRow CalendarPdfData::toRow(const CalendarEvent &event, const QDateTime &todayMidnight)
{
    CalendarPdfRow row;
    // Stage 0 stands for a single phase and 2 gives "Fase 2"; an event without a stage gets no
    // such tag.
    if (event.stage())
        row.tags << (*event.stage() == 0 ? QStringLiteral("Fase única") : QStringLiteral("Fase ") + QString::number(*event.stage()));
    if (event.isFree())
        row.tags << QStringLiteral("Gratuita");
    if (event.isNational())
        row.tags << QStringLiteral("Nacional");
    if (event.type() == CalendarEventType::inscricao)
        row.tags << (event.inscAluno() ? QStringLiteral("Inscrição pelo aluno") : QStringLiteral("Inscrição pela escola"));

    const QTime start = StudyDay::timeOf(event.startDate());
    // The end date wins over the time: an event from 5 to 20 March shows "até 20 mar" even if it
    // starts at 08:00. A one-day event shows its hour only when it is not all-day and does not
    // start at 00:00, as midnight is treated as no time given.
    if (event.isMultiDay()) {
        row.whenLabel = QStringLiteral("até ") + clean(pdfDayText(event.endDay()));
    } else if (!event.allDay() && (start.hour() != 0 || start.minute() != 0)) {
        row.whenLabel = clean(pdfWeekdayText(event.startDay())) + QStringLiteral(" · ") + timeOf(event.startDate());
    } else {
        row.whenLabel = clean(pdfWeekdayText(event.startDay()));
    }
    row.dayLabel = clean(pdfDayText(event.startDay()));
    row.typeLabel = calendarEventTypeLabel(event.type());
    row.colorArgb = calendarEventTypeColor(event.type()).argb;
    row.olympiad = pdfShortName(event);
    row.title = event.title();
    // Strictly before midnight, so an event that ended earlier today is not past yet.
    row.isPast = event.endDate() < todayMidnight;
    row.url = usableUrl(event.officialUrl());
    return row;
}

CalendarPdfData CalendarPdfData::fromEvents(const QList<CalendarEvent> &events, CalendarPdfScope scope)
{
    const QDateTime now = StudyDay::now();
    const QDateTime todayMidnight = StudyDay::startOf(now.date());

    // Pointers into the caller's list avoid copying the events for the sort; they hold only while
    // that list is unchanged, and none of them ends up in the result.
    QList<const CalendarEvent *> kept;
    kept.reserve(events.size());
    for (const CalendarEvent &e : events) {
        // The same test as isPast in toRow, so the upcoming scope yields no past rows.
        if (scope == CalendarPdfScope::all || !(e.endDate() < todayMidnight))
            kept.append(&e);
    }
    // Equal starts by title, code unit by code unit (upper case before lower case).
    std::stable_sort(kept.begin(), kept.end(), [](const CalendarEvent *a, const CalendarEvent *b) {
        if (a->startMs() != b->startMs())
            return a->startMs() < b->startMs();
        return QString::compare(a->title(), b->title(), Qt::CaseSensitive) < 0;
    });

    CalendarPdfData data;
    data.upcomingOnly = scope == CalendarPdfScope::upcoming;
    data.generatedOn = calendarDayMonthYear(now.date());
    data.totalCount = int(kept.size());

    // March 2026 has the key 202603, so the same month of two years stays apart.
    QHash<int, int> monthIndex;  // year * 100 + month → index in months
    std::array<bool, kCalendarEventTypes.size()> typesSeen{};
    QList<int> years;
    QSet<QString> names;
    for (const CalendarEvent *e : std::as_const(kept)) {
        const CalendarPdfRow row = toRow(*e, todayMidnight);
        const QDate day = e->startDay();
        const int key = day.year() * 100 + day.month();
        auto found = monthIndex.constFind(key);
        if (found == monthIndex.cend()) {
            // The size before the append is the index the new month is about to get, so the insert
            // has to come first. As the events are sorted, months are added in the order of their
            // first event.
            found = monthIndex.insert(key, int(data.months.size()));
            data.months.append({pdfMonthLabel(day.year(), day.month()), {}});
        }
        data.months[*found].rows.append(row);
        if (e->type() == CalendarEventType::prova) {
            ++data.examCount;
            // An exam's row is stored twice, in its month above and in the separate exam list
            // here.
            data.exams.append(row);
        } else if (e->type() == CalendarEventType::inscricao) {
            ++data.registrationCount;
        }
        // The enum's value is the index, so each type's value must stay below the size of
        // kCalendarEventTypes.
        typesSeen[std::size_t(e->type())] = true;
        if (!years.contains(day.year()))
            years.append(day.year());
        // Blank names are skipped, and the set drops repeats only when the spelling is exactly the
        // same.
        if (!row.olympiad.trimmed().isEmpty() && !names.contains(row.olympiad)) {
            names.insert(row.olympiad);
            data.olympiadNames.append(row.olympiad);
        }
    }

    // With nothing kept the label falls back to the current year. Otherwise only the first and
    // last start years are written: 2025, 2026 and 2027 give "2025/2027".
    std::sort(years.begin(), years.end());
    if (years.isEmpty())
        data.yearsLabel = QString::number(now.date().year());
    else if (years.size() == 1)
        data.yearsLabel = QString::number(years.first());
    else
        data.yearsLabel = QString::number(years.first()) + QLatin1Char('/') + QString::number(years.last());

    // Compared in lower case, so capitals do not affect the order; names that differ only in case
    // stay in order of first appearance.
    std::stable_sort(data.olympiadNames.begin(), data.olympiadNames.end(), [](const QString &a, const QString &b) {
        return QString::compare(a.toLower(), b.toLower(), Qt::CaseSensitive) < 0;
    });

    // Walking the fixed type list gives the legend the same order in every PDF, whichever type
    // occurs first, and leaves out types with no printed event.
    for (CalendarEventType type : kCalendarEventTypes) {
        if (typesSeen[std::size_t(type)])
            data.legend.append({calendarEventTypeLabel(type), calendarEventTypeColor(type).argb, legendDescription(type)});
    }
    return data;
}

} // namespace kelvra
