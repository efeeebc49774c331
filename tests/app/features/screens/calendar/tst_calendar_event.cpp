// Calendar events read from the edge's rows under several machine zones (Brasília, Berlin
// with its daylight-saving change, UTC, Rio Branco, Tokyo): every day and time reads the
// Brasília study day whatever the zone. Their fallbacks and typed failures, the date
// functions on a fixed clock, today turning at a Brasília midnight, and the round trip
// through the stored form.

#include "core/models/calendar_event.h"
#include "core/utils/study_day.h"
#include "platform/async/clock.h"

#include "support/multi_test.h"

#include <QTest>
#include <ctime>

using namespace kelvra;

namespace {

// Brasília's own zone alone would hide a mix-up of machine time and study time, since the two
// agree there. Rio Branco lies behind it and Tokyo ahead, so a date wrongly taken from the machine
// slips to the day before in one and to the day after in the other.
const char *const kZones[] = {"America/Sao_Paulo", "Europe/Berlin", "UTC", "America/Rio_Branco", "Asia/Tokyo"};

// Puts the process under another time zone for as long as the object lives. The destructor does
// the restoring, so the old zone comes back even when a failed QCOMPARE or QVERIFY returns early
// from the test.
class ScopedZone {
public:
    explicit ScopedZone(const char *zone) : m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // Setting the variable is not enough by itself: tzset has the C runtime take up the new
        // value, as functions such as localtime_r need not look at TZ again on their own.
        tzset();
    }
    ~ScopedZone()
    {
        // qgetenv gives an empty array when TZ was not set. Writing that back would leave an empty
        // TZ, which is not the same as having none, so the variable is removed instead.
        if (m_old.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_old);
        tzset();
    }
    // A copy would restore the old zone a second time at its own end, possibly while another zone
    // is meant to be in force.
    ScopedZone(const ScopedZone &) = delete;
    ScopedZone &operator=(const ScopedZone &) = delete;

private:
    // Filled in the initialiser list, before the constructor's body overwrites TZ.
    QByteArray m_old;
};

// A complete row that reads without failure: an all-day event of one day with its olympiad nested
// inside. Tests change single keys through patched(), so a failure can be put down to the key that
// was changed.
Json baseRow()
{
    return Json{{"id", "ev-1"},
                {"olympiad_id", "ol-1"},
                {"olympiads", Json{{"id", "ol-1"}, {"name", "Olimpíada Brasileira de Física"}, {"short_name", "OBF"},
                                   {"slug", "obf"}, {"area", "Física"}}},
                {"year", 2026},
                {"type", "prova"},
                {"stage", 1},
                {"title", "OBF — 1ª fase"},
                {"description", "Prova objetiva."},
                {"start_date", "2026-05-20"},
                {"end_date", "2026-05-20"},
                {"all_day", true},
                {"official_url", "https://www.sbfisica.org.br"},
                {"is_active", true},
                {"is_free", false},
                {"is_national", true},
                {"insc_aluno", true},
                {"created_at", "2025-12-01T12:00:00.000Z"},
                {"updated_at", "2025-12-02T12:00:00.000Z"}};
}

// The row with some keys replaced (a null value in the patch removes the key).
Json patched(const char *patchJson)
{
    Json row = baseRow();
    // The parse result is dereferenced without a check, so a patch has to be well-formed JSON.
    const Json patch = *parseJson(QByteArray(patchJson));
    // Keys are replaced whole at the top level, not merged: a patch for olympiads swaps the entire
    // nested object. Only the text <absent> erases a key, while a JSON null is stored as null, so
    // {"end_date":null} and {"end_date":"<absent>"} test two different rows.
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        if (it->is_string() && it->get<std::string>() == "<absent>")
            row.erase(it.key());
        else
            row[it.key()] = it.value();
    }
    return row;
}

// A reading of the Brasília wall clock.
QDateTime brasiliaAt(int y, int m, int d, int h = 0, int min = 0)
{
    return StudyDay::wallTime(QDate(y, m, d), QTime(h, min));
}

// "2026-05-20T00:00" compares the Brasília wall clock (and the value's own fields read it);
// a trailing "Z" compares the instant.
bool sameMoment(const QDateTime &actual, const QString &expected)
{
    // Comparing in UTC ignores which zone the value is held in; only the instant counts for this
    // form.
    if (expected.endsWith(QLatin1Char('Z')))
        return actual.toUTC() == QDateTime::fromString(expected, Qt::ISODate);
    const QString pattern = QStringLiteral("yyyy-MM-ddTHH:mm");
    // Both halves are needed. A value held in UTC as 03:00 is the right instant for midnight in
    // Brasília and passes the first half, but its own fields read 03:00 and fail the second. The
    // pattern ends at the minutes, so seconds are not compared.
    return StudyDay::format(actual, pattern) == expected && actual.toString(pattern) == expected;
}

} // namespace

// Qt Test runs the private slots in the order declared and feeds each function from the slot of
// the same name ending in _data. The tests share two pieces of process-wide state, the fixed clock
// and the TZ variable; the first is undone in cleanup(), the second by ScopedZone.
class TestCalendarEvent : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after each row of a data-driven test, failed ones included, so a fixed clock cannot
    // leak into the next.
    void cleanup() { Clock::reset(); }

    void readsDates_data();
    void readsDates();
    void readsDefaults();
    void rejectsWrongTypes_data();
    void rejectsWrongTypes();
    void dateFunctions_data();
    void dateFunctions();
    void daysCountCalendarDaysAcrossDaylightSaving();
    void todayTurnsAtBrasiliaMidnight_data();
    void todayTurnsAtBrasiliaMidnight();
    void deadlineAndSchoolStaff();
    void roundTrips_data();
    void roundTrips();
};

void TestCalendarEvent::readsDates_data()
{
    // readsDates() fetches these columns by name and exact type. A bare literal streamed into a
    // row is stored as a QString, which suits start and end; the patch has to be wrapped in a
    // QByteArray.
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // Counts the days touched, both ends included: 10 to 20 March gives 11.
    QTest::addColumn<int>("duration");

    // The clock reads 2026-03-01T15:00:00Z in these rows; "now" is that instant.
    QTest::newRow("all-day plain dates")
        << QByteArray(R"({"start_date":"2026-03-10","end_date":"2026-03-20"})") << "2026-03-10T00:00"
        << "2026-03-20T00:00" << 11;
    QTest::newRow("all-day ignores a time and zone after the date")
        << QByteArray(R"({"start_date":"2025-05-20T03:00:00Z","end_date":"2025-05-21T23:30:00-03:00"})")
        << "2025-05-20T00:00" << "2025-05-21T00:00" << 2;
    QTest::newRow("all-day ignores any tail")
        << QByteArray(R"({"start_date":"2026-07-01xyz","end_date":"2026-07-01 whatever"})") << "2026-07-01T00:00"
        << "2026-07-01T00:00" << 1;
    // The fallback keeps the hour of the clock even for an all-day event. 15:00Z is noon in
    // Brasília, and the expected value is that instant, not the midnight of the day.
    QTest::newRow("all-day malformed start falls back to now, end to start")
        << QByteArray(R"({"start_date":"2026/07/01","end_date":"<absent>"})") << "2026-03-01T15:00:00Z"
        << "2026-03-01T15:00:00Z" << 1;
    // A date of the wrong JSON type, here the number 20260702, falls back like malformed text.
    // Other fields of a wrong type are refused, as rejectsWrongTypes() shows.
    QTest::newRow("all-day short or non-text dates fall back")
        << QByteArray(R"({"start_date":"2026-7-1","end_date":20260702})") << "2026-03-01T15:00:00Z"
        << "2026-03-01T15:00:00Z" << 1;
    // The text has the shape of a date but names month 13. A bad end takes the event's start and
    // not the clock, so the event stays one day long.
    QTest::newRow("all-day malformed end falls back to the start")
        << QByteArray(R"({"start_date":"2026-04-02","end_date":"2026-13-40"})") << "2026-04-02T00:00"
        << "2026-04-02T00:00" << 1;
    // 03:00Z is midnight in Brasília, the first moment of the study day, while a clock in Rio
    // Branco still shows 22:00 on the 19th.
    QTest::newRow("timed UTC instant")
        << QByteArray(R"({"all_day":false,"start_date":"2025-05-20T03:00:00Z","end_date":"2025-05-20T06:00:00Z"})")
        << "2025-05-20T03:00:00Z" << "2025-05-20T06:00:00Z" << 1;
    // 13:30 at -03:00 is 16:30Z. The date is also the one on which Berlin sets its clocks back.
    QTest::newRow("timed with an offset of -03:00")
        << QByteArray(R"({"all_day":false,"start_date":"2026-10-25T13:30:00-03:00","end_date":"2026-10-25T17:30:00.000-03:00"})")
        << "2026-10-25T16:30:00Z" << "2026-10-25T20:30:00Z" << 1;
    // The expected texts carry no Z, so sameMoment() compares the wall clock. The duration is 2
    // because the event touches 2 and 3 June, whatever the hours between.
    QTest::newRow("timed without zone is Brasília time")
        << QByteArray(R"({"all_day":false,"start_date":"2026-06-02T09:00:00","end_date":"2026-06-03T18:15:00.000"})")
        << "2026-06-02T09:00" << "2026-06-03T18:15" << 2;
    QTest::newRow("timed database form")
        << QByteArray(R"({"all_day":false,"start_date":"2026-06-02 12:00:00+00:00","end_date":"<absent>"})")
        << "2026-06-02T12:00:00Z" << "2026-06-02T12:00:00Z" << 1;
    // Empty text counts as no date and takes the clock's reading, whereas text that is present but
    // unreadable makes a timed event fail.
    QTest::newRow("timed empty or non-text start falls back")
        << QByteArray(R"({"all_day":false,"start_date":"","end_date":false})") << "2026-03-01T15:00:00Z"
        << "2026-03-01T15:00:00Z" << 1;
    // Had the row been read as all-day, the start would be the midnight of 10 August and not
    // 10:00Z.
    QTest::newRow("missing all_day reads as timed")
        << QByteArray(R"({"all_day":"<absent>","start_date":"2026-08-10T10:00:00Z","end_date":null})")
        << "2026-08-10T10:00:00Z" << "2026-08-10T10:00:00Z" << 1;
}

void TestCalendarEvent::readsDates()
{
    QFETCH(QByteArray, patch);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, duration);
    for (const char *zone : kZones) {
        // Declared inside the loop, so each pass gives the zone back before the next one sets its
        // own, and the event is both read and checked under the same zone.
        ScopedZone scoped(zone);
        Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(15, 0), Qt::UTC));
        const CalendarEvent e = CalendarEvent::fromJson(patched(patch.constData()));
        // The message names the zone, because the row's tag alone does not tell which pass of the
        // loop failed.
        QVERIFY2(sameMoment(e.startDate(), start), qPrintable(QString::fromLatin1(zone) + QLatin1Char(' ') +
                                                              e.startDate().toString(Qt::ISODateWithMs)));
        QVERIFY2(sameMoment(e.endDate(), end), qPrintable(QString::fromLatin1(zone) + QLatin1Char(' ') +
                                                          e.endDate().toString(Qt::ISODateWithMs)));
        // The fields read the Brasília clock, and the days are its dates.
        const QString pattern = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
        QCOMPARE(e.startDate().toString(pattern), StudyDay::format(e.startDate(), pattern));
        QCOMPARE(e.startDay(), StudyDay::dateOf(e.startDate()));
        QCOMPARE(e.endDay(), StudyDay::dateOf(e.endDate()));
        QCOMPARE(e.durationDays(), duration);
        // Follows from the inclusive count: an event within a single day has duration 1 and is not
        // multi-day.
        QCOMPARE(e.isMultiDay(), duration > 1);
    }
}

void TestCalendarEvent::readsDefaults()
{
    // The 250 milliseconds make the comparisons below exact: a fallback cut to whole seconds would
    // differ from the clock.
    const QDateTime now(QDate(2026, 3, 1), QTime(15, 0, 0, 250), Qt::UTC);
    Clock::setFixed(now);
    // The row holds little more than the required keys. A null title is read as empty text, and a
    // list in place of the olympiad as no olympiad, neither of them a failure.
    const Json row{{"id", "x"}, {"olympiad_id", "o"}, {"year", 2026}, {"title", nullptr}, {"olympiads", Json::array()}};
    const CalendarEvent e = CalendarEvent::fromJson(row);
    QCOMPARE(e.type(), CalendarEventType::outro);
    QVERIFY(e.title().isEmpty());
    QVERIFY(!e.olympiad());
    QVERIFY(!e.stage());
    QVERIFY(!e.description());
    QVERIFY(!e.officialUrl());
    // The one flag that defaults to true; the flags in the next check default to false.
    QVERIFY(e.isActive());
    QVERIFY(!e.isFree() && !e.isNational() && !e.inscAluno() && !e.allDay());
    // One reading of the clock serves every fallback of the call.
    QCOMPARE(e.startDate(), now);
    QCOMPARE(e.endDate(), now);
    QCOMPARE(e.createdAt(), now);
    QCOMPARE(e.updatedAt(), now);
    // An unknown type is not an error but reads as outro, and the capital letter is enough to make
    // the name unknown.
    QCOMPARE(CalendarEvent::fromJson(patched(R"({"type":"Prova"})")).type(), CalendarEventType::outro);
    QCOMPARE(CalendarEvent::fromJson(patched(R"({"type":"resultado"})")).type(), CalendarEventType::resultado);
    QVERIFY(!CalendarEvent::fromJson(patched(R"({"olympiads":null})")).olympiad());
}

void TestCalendarEvent::rejectsWrongTypes_data()
{
    // Each row but the last spoils one key of a row that is otherwise accepted, so the exception
    // can only come from that key.
    QTest::addColumn<QByteArray>("patch");
    QTest::newRow("id missing") << QByteArray(R"({"id":"<absent>"})");
    QTest::newRow("id a number") << QByteArray(R"({"id":7})");
    QTest::newRow("olympiad_id null") << QByteArray(R"({"olympiad_id":null})");
    QTest::newRow("year missing") << QByteArray(R"({"year":"<absent>"})");
    // Numbers written as text are not converted, and in the next row a fraction is not rounded to
    // a year.
    QTest::newRow("year as text") << QByteArray(R"({"year":"2026"})");
    QTest::newRow("year a fraction") << QByteArray(R"({"year":2026.5})");
    // A null or a list for olympiads means none, but once an object is given it has to be
    // complete.
    QTest::newRow("olympiad without short name")
        << QByteArray(R"({"olympiads":{"id":"o","name":"N","slug":"s"}})");
    QTest::newRow("olympiad area a number")
        << QByteArray(R"({"olympiads":{"id":"o","name":"N","short_name":"S","slug":"s","area":3}})");
    QTest::newRow("type a number") << QByteArray(R"({"type":1})");
    QTest::newRow("stage as text") << QByteArray(R"({"stage":"1"})");
    QTest::newRow("title a list") << QByteArray(R"({"title":["a"]})");
    QTest::newRow("is_free as text") << QByteArray(R"({"is_free":"yes"})");
    QTest::newRow("all_day a number") << QByteArray(R"({"all_day":1})");
    QTest::newRow("timed start not a date")
        << QByteArray(R"({"all_day":false,"start_date":"amanhã cedo"})");
    // 30 February does not exist. A missing created_at takes the clock's reading, but a text that
    // names no real moment is refused.
    QTest::newRow("created_at not a date") << QByteArray(R"({"created_at":"2026-02-30T10:00:00Z"})");
    // A marker and not a real key: rejectsWrongTypes() looks for it in the patch and then passes
    // an empty list as the whole row.
    QTest::newRow("not an object") << QByteArray(R"({"<whole>":true})");
}

void TestCalendarEvent::rejectsWrongTypes()
{
    QFETCH(QByteArray, patch);
    const Json row = patch.contains("<whole>") ? Json::array() : patched(patch.constData());
    // An exception of any other type fails the row as well. The cast to void drops the result,
    // which is of no use here.
    QVERIFY_THROWS_EXCEPTION(CalendarEventParseError, (void)CalendarEvent::fromJson(row));
}

void TestCalendarEvent::dateFunctions_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<int>("untilStart");
    QTest::addColumn<int>("untilEnd");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("expired");

    // Today is 15 June 2026 in Brasília.
    QTest::newRow("ended yesterday") << QDate(2026, 6, 10) << QDate(2026, 6, 14) << -5 << -1 << false << true;
    // dateFunctions() ends this event at 01:00 and sets the clock to 23:30 the same day. The end
    // has gone by in hours, yet the event still counts as active until its last day is over.
    QTest::newRow("ends today") << QDate(2026, 6, 1) << QDate(2026, 6, 15) << -14 << 0 << true << false;
    QTest::newRow("today only") << QDate(2026, 6, 15) << QDate(2026, 6, 15) << 0 << 0 << true << false;
    // From 23:30 today to 22:00 tomorrow is less than 24 hours, but the count is 1 because it goes
    // by dates.
    QTest::newRow("starts tomorrow") << QDate(2026, 6, 16) << QDate(2026, 6, 20) << 1 << 5 << false << false;
    // 15 June to 31 December is 199 days, and 4 January makes it 203.
    QTest::newRow("next year") << QDate(2027, 1, 4) << QDate(2027, 1, 4) << 203 << 203 << false << false;
}

void TestCalendarEvent::dateFunctions()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(int, untilStart);
    QFETCH(int, untilEnd);
    QFETCH(bool, active);
    QFETCH(bool, expired);
    for (const char *zone : kZones) {
        ScopedZone scoped(zone);
        // Late in the evening: the hour of "now" never moves a day count.
        Clock::setFixed(brasiliaAt(2026, 6, 15, 23, 30).toUTC());
        Json row = baseRow();
        row["all_day"] = false;
        // The end's hour lies before the start's on purpose. In the one-day rows the event even
        // ends 21 hours before it starts, and the expected counts still follow from the dates
        // alone.
        row["start_date"] = QString(start.toString(Qt::ISODate) + QStringLiteral("T22:00:00"));
        row["end_date"] = QString(end.toString(Qt::ISODate) + QStringLiteral("T01:00:00"));
        const CalendarEvent e = CalendarEvent::fromJson(row);
        QCOMPARE(e.daysUntilStart(), untilStart);
        QCOMPARE(e.daysUntilEnd(), untilEnd);
        QCOMPARE(e.isCurrentlyActive(), active);
        QCOMPARE(e.isExpired(), expired);
        QCOMPARE(e.durationDays(), int(start.daysTo(end)) + 1);
        // 03:00 is earlier than the 22:00 start, and 23:59 in the next check is later than the
        // 01:00 end; both are still inside, since an event fills its first and last day.
        QVERIFY(e.occursOnDay(brasiliaAt(start.year(), start.month(), start.day(), 3)));
        QVERIFY(e.occursOnDay(brasiliaAt(end.year(), end.month(), end.day(), 23, 59)));
        // The first moment after the last day and, below, the last minute before the first day
        // mark the edges on the outside.
        QVERIFY(!e.occursOnDay(StudyDay::startOf(end.addDays(1))));
        QVERIFY(!e.occursOnDay(brasiliaAt(start.year(), start.month(), start.day()).addSecs(-60)));
        // A day given without a zone (a grid's cell) names its own date.
        QVERIFY(e.occursOnDay(QDateTime(end, QTime(0, 0))));
        // In Tokyo this midnight is noon of the event's last day in Brasília, so converting the
        // cell to Brasília time first would wrongly put it inside the event.
        QVERIFY(!e.occursOnDay(QDateTime(end.addDays(1), QTime(0, 0))));
    }
}

void TestCalendarEvent::daysCountCalendarDaysAcrossDaylightSaving()
{
    // Berlin moves its clocks forward on 29 March 2026: on a machine there the day counts
    // stay whole study days.
    ScopedZone scoped("Europe/Berlin");
    Clock::setFixed(brasiliaAt(2026, 3, 29, 12).toUTC());
    const CalendarEvent e = CalendarEvent::fromJson(patched(R"({"start_date":"2026-03-28","end_date":"2026-03-30"})"));
    // The day in Berlin has only 23 hours. A count made by dividing the hours between two local
    // midnights by 24 would round down to 0.
    QCOMPARE(e.daysUntilEnd(), 1);
    QCOMPARE(e.daysUntilStart(), -1);
    QCOMPARE(e.durationDays(), 3);
    Clock::setFixed(brasiliaAt(2026, 10, 24, 12).toUTC()); // before Berlin's 25-hour day
    const CalendarEvent autumn = CalendarEvent::fromJson(patched(R"({"start_date":"2026-10-26","end_date":"2026-10-26"})"));
    // Two dates on, across the 25th with its extra hour, must still be exactly 2.
    QCOMPARE(autumn.daysUntilStart(), 2);
}

void TestCalendarEvent::todayTurnsAtBrasiliaMidnight_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("untilStart");
    QTest::addColumn<bool>("active");
    // A one-day event on 15 June 2026, all-day or from 00:30 to 23:30 Brasília time (in Rio
    // Branco that start is 22:30 on the 14th, in Tokyo that end 11:30 on the 16th).
    const QDateTime lastSecond(QDate(2026, 6, 15), QTime(2, 59, 59), Qt::UTC); // 23:59:59 on the 14th in Brasília
    const QDateTime midnight(QDate(2026, 6, 15), QTime(3, 0), Qt::UTC);        // 00:00 on the 15th in Brasília
    // At the last second a machine in UTC already shows the 15th, and at Brasília's midnight one
    // in Rio Branco still shows the 14th. A today taken from the machine would thus fail on one
    // side or the other.
    for (const char *zone : {"UTC", "America/Rio_Branco", "Asia/Tokyo"}) {
        QTest::addRow("%s, a second before", zone) << QByteArray(zone) << lastSecond << QDate(2026, 6, 14) << 1 << false;
        QTest::addRow("%s, at midnight", zone) << QByteArray(zone) << midnight << QDate(2026, 6, 15) << 0 << true;
        QTest::addRow("%s, a day later", zone) << QByteArray(zone) << midnight.addDays(1) << QDate(2026, 6, 16) << -1 << false;
    }
}

void TestCalendarEvent::todayTurnsAtBrasiliaMidnight()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, now);
    QFETCH(QDate, today);
    QFETCH(int, untilStart);
    QFETCH(bool, active);
    ScopedZone scoped(zone.constData());
    Clock::setFixed(now);
    // Checked before the events, so a wrong day is told apart from a wrong count made from it.
    QCOMPARE(StudyDay::today(), today);
    const CalendarEvent allDay = CalendarEvent::fromJson(patched(R"({"start_date":"2026-06-15","end_date":"2026-06-15"})"));
    const CalendarEvent timed = CalendarEvent::fromJson(patched(
        R"({"all_day":false,"start_date":"2026-06-15T00:30:00-03:00","end_date":"2026-06-15T23:30:00-03:00"})"));
    for (const CalendarEvent *e : {&allDay, &timed}) {
        QCOMPARE(e->startDay(), QDate(2026, 6, 15));
        QCOMPARE(e->endDay(), QDate(2026, 6, 15));
        QCOMPARE(e->durationDays(), 1);
        QCOMPARE(e->daysUntilStart(), untilStart);
        QCOMPARE(e->isCurrentlyActive(), active);
        // For a one-day event, being past its start day and being expired are the same thing.
        QCOMPARE(e->isExpired(), untilStart < 0);
    }
    // The input had an offset, yet the value's own fields read the Brasília clock and not that of
    // the machine.
    QCOMPARE(timed.startDate().toString(QStringLiteral("HH:mm")), QStringLiteral("00:30"));
}

void TestCalendarEvent::deadlineAndSchoolStaff()
{
    const CalendarEvent e = CalendarEvent::fromJson(
        patched(R"({"all_day":false,"start_date":"2026-06-02T10:00:00Z","end_date":"2026-06-05T10:00:00Z"})"));
    // deadline() picks the date to show for a given moment: the start while the moment lies
    // strictly before it, and the end from then on, even three days after the end as in the last
    // check.
    QCOMPARE(e.deadline(e.startDate().addSecs(-1)), e.startDate());
    QCOMPARE(e.deadline(e.startDate()), e.endDate()); // not strictly before
    QCOMPARE(e.deadline(e.endDate().addDays(3)), e.endDate());

    // Capitals make no difference, and the word escola does not decide by itself: "Cadastro de
    // escola" is meant for the staff, "Inscrição da escola" is not.
    const struct {
        const char *title;
        bool staff;
    } titles[] = {{"Inscrição de ESCOLAS", true},    {"Prazo para o Professor responsável", true},
                  {"Cadastro de escola na OBA", true}, {"Reunião de coordenadores", true},
                  {"Corpo DOCENTE", true},             {"Prova para alunos", false},
                  {"Inscrição da escola", false},      {"", false}};
    for (const auto &t : titles) {
        Json row = baseRow();
        row["title"] = QString::fromUtf8(t.title);
        QVERIFY2(CalendarEvent::fromJson(row).isForSchoolStaff() == t.staff, t.title);
    }
}

void TestCalendarEvent::roundTrips_data()
{
    QTest::addColumn<QByteArray>("patch");
    QTest::newRow("all-day with olympiad") << QByteArray("{}");
    // The seconds and milliseconds of the end, 45.123, have to survive the writing, since the end
    // is compared exactly after reading back.
    QTest::newRow("timed with offset, no olympiad")
        << QByteArray(R"({"all_day":false,"olympiads":null,"start_date":"2026-10-25T13:30:00-03:00",)"
                      R"("end_date":"2026-10-25T17:30:45.123-03:00","stage":null,"description":null,"official_url":null})");
    QTest::newRow("defaults") << QByteArray(R"({"type":"<absent>","title":null,"is_active":false,"area":null})");
}

void TestCalendarEvent::roundTrips()
{
    QFETCH(QByteArray, patch);
    for (const char *zone : kZones) {
        ScopedZone scoped(zone);
        Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(15, 0), Qt::UTC));
        const CalendarEvent first = CalendarEvent::fromJson(patched(patch.constData()));
        const Json written = first.toJson();
        std::vector<std::string> keys;
        for (auto it = written.begin(); it != written.end(); ++it)
            keys.push_back(it.key());
        // The keys are compared in order and in full. They are written even where the value is
        // null, as with stage and description in the second row, and the stray top-level area of
        // the third row does not come through.
        QCOMPARE(keys, (std::vector<std::string>{"id", "olympiad_id", "olympiads", "year", "type", "stage", "title",
                                                 "description", "start_date", "end_date", "all_day", "official_url",
                                                 "is_active", "is_free", "is_national", "insc_aluno", "created_at",
                                                 "updated_at"}));
        QVERIFY(!written["start_date"].get<QString>().contains(QLatin1Char('Z')));
        Clock::setFixed(QDateTime(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC)); // a later reading changes nothing
        const CalendarEvent again = CalendarEvent::fromJson(written);
        // Comparing the whole written form covers the fields not checked one by one below. The
        // clock stands ten months later by now, so a date taken from it instead of the stored text
        // would show.
        QCOMPARE(again.toJson(), written);
        QCOMPARE(again.startDate(), first.startDate());
        QCOMPARE(again.endDate(), first.endDate());
        QCOMPARE(again.createdAt(), first.createdAt());
        QVERIFY(again.olympiad() == first.olympiad());
        QCOMPARE(again.type(), first.type());
        QVERIFY(again.stage() == first.stage());
    }
}

KELVRA_TEST_CLASS(TestCalendarEvent)
#include "tst_calendar_event.moc"
