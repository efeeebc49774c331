// The calendar views' texts over events on a fixed day: the card's urgency lines and the
// detail's banners in their first-match orders, the card's short date range, the detail's
// date, time and info rows, and the countdown's clock units and live strip.

#include "calendar_view_fixture.h"
#include "features/screens/calendar/models/calendar_date_texts.h"
#include "features/screens/calendar/widgets/calendar_countdown_banner.h"
#include "features/screens/calendar/widgets/calendar_live_countdown.h"
#include "features/screens/calendar/widgets/calendar_urgency.h"
#include "features/screens/calendar/widgets/event_detail_content.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using kelvra::test::viewEvent;

namespace {
// Every table reads days from this one: Thursday 5 March 2026.
const QDate kToday(2026, 3, 5);

// Turns a day offset into the ISO text viewEvent() takes, crossing months where needed: -1 gives
// 2026-03-04, -10 gives 2026-02-23 and 120 gives 2026-07-03.
QString dayText(int offset)
{
    return kToday.addDays(offset).toString(Qt::ISODate);
}
} // namespace

// Qt runs each test slot once per row of the _data slot with the same name. Functions whose answer
// depends on the current day are handed kToday, so no clock has to be fixed here. Most tables
// place rows on both sides of a limit; when a limit moves, the neighbouring rows have to move with
// it.
class TestCalendarViewTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Offsets are days from kToday, negative for the past. An open registration is judged by its
    // end, one still ahead by its start.
    void urgency_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("startOffset");
        QTest::addColumn<int>("endOffset");
        QTest::addColumn<QString>("text"); // empty: no line
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("strong");
        const QColor red(0xFFEF5350), green(0xFF4CAF50), orange(0xFFFFA726), gold(0xFFECC855), blue(0xFF29B6F6),
            purple(0xFFAB68C4);
        // Of the lines in this table only the two about today, this one and the exam's, are
        // strong.
        QTest::newRow("registration ends today") << "inscricao" << -10 << 0 << "Inscrição encerra hoje" << red << true;
        QTest::newRow("registration ends tomorrow") << "inscricao" << -1 << 1 << "Inscrição fecha em 1 dia" << orange << false;
        QTest::newRow("registration ends in 2") << "inscricao" << -1 << 2 << "Inscrição fecha em 2 dias" << orange << false;
        // Three days is the last orange day; at four the wording and the colour both change.
        QTest::newRow("registration ends in 3") << "inscricao" << -1 << 3 << "Inscrição fecha em 3 dias" << orange << false;
        QTest::newRow("registration ends in 4") << "inscricao" << 0 << 4 << "Inscrição aberta por mais 4 dias" << green << false;
        QTest::newRow("registration ends in 10") << "inscricao" << -3 << 10 << "Inscrição aberta por mais 10 dias" << green << false;
        // Counts to the start, 5 days off, and not to the end, 20 days off.
        QTest::newRow("registration opens in 5") << "inscricao" << 5 << 20 << "Abre em 5 dias" << gold << false;
        // The empty text and invalid colour are only fillers: urgency() returns before reading the
        // colour when no line is expected.
        QTest::newRow("registration finished") << "inscricao" << -20 << -1 << "" << QColor() << false;
        QTest::newRow("exam today") << "prova" << 0 << 0 << "Prova hoje" << red << true;
        QTest::newRow("exam tomorrow") << "prova" << 1 << 1 << "Prova em 1 dia" << orange << false;
        QTest::newRow("exam in 7") << "prova" << 7 << 7 << "Prova em 7 dias" << orange << false;
        QTest::newRow("exam in 8") << "prova" << 8 << 8 << "" << QColor() << false;
        QTest::newRow("exam past") << "prova" << -2 << -2 << "" << QColor() << false;
        // Began yesterday and ends tomorrow: the card says nothing once the start has passed,
        // while the detail's banner does report an exam in progress.
        QTest::newRow("multi-day exam under way") << "prova" << -1 << 1 << "" << QColor() << false;
        // Shown without a number of days. Three days ahead is the furthest it appears, and on the
        // day itself it is gone.
        QTest::newRow("answer key in 3") << "gabarito" << 3 << 3 << "Gabarito em breve" << gold << false;
        QTest::newRow("answer key in 4") << "gabarito" << 4 << 4 << "" << QColor() << false;
        QTest::newRow("answer key today") << "gabarito" << 0 << 0 << "" << QColor() << false;
        QTest::newRow("result in 5") << "resultado" << 5 << 5 << "Resultado sai em 5 dias" << blue << false;
        QTest::newRow("result in 6") << "resultado" << 6 << 6 << "" << QColor() << false;
        // Needs today to lie between start and end; the next row, two days before the start, gets
        // no line.
        QTest::newRow("appeal running") << "recurso" << -1 << 2 << "Prazo de recurso ativo" << purple << false;
        QTest::newRow("appeal ahead") << "recurso" << 2 << 4 << "" << QColor() << false;
        QTest::newRow("other under way") << "outro" << 0 << 0 << "" << QColor() << false;
    }
    void urgency()
    {
        QFETCH(QString, type);
        QFETCH(int, startOffset);
        QFETCH(int, endOffset);
        QFETCH(QString, text);
        // The temporary byte arrays live until the end of this full statement, so the pointers
        // stay valid for the call. Storing constData() in a variable first would leave it
        // dangling.
        const CalendarEvent e = viewEvent(type.toUtf8().constData(), dayText(startOffset).toUtf8().constData(),
                                          dayText(endOffset).toUtf8().constData());
        const auto line = resolveCalendarUrgency(e, kToday);
        // Checks presence in both directions: a missing line and an unexpected one both fail here,
        // before the optional is read.
        QCOMPARE(line.has_value(), !text.isEmpty());
        if (!line)
            return;
        QCOMPARE(line->text, text);
        QTEST(line->color, "color");
        QTEST(line->strong, "strong");
    }

    // The banner has its own wording, colours and limits, so a change to the card's rules does not
    // carry over to this table. A registration that has ended, for example, gets a grey banner
    // here but no line on the card.
    void banner_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("startOffset");
        QTest::addColumn<int>("endOffset");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        const QColor grey(0xFF9E9E9E), red(0xFFFF1744), orange(0xFFFF6D00), amber(0xFFFFC107), green(0xFF00C853),
            blue(0xFF2979FF);
        QTest::newRow("registration ended yesterday") << "inscricao" << -10 << -1 << "Inscrições encerradas" << grey;
        QTest::newRow("registration ends today") << "inscricao" << -10 << 0 << "Inscrições encerram hoje!" << red;
        QTest::newRow("registration ends tomorrow") << "inscricao" << -1 << 1 << "Inscrições encerram em 1 dia!" << orange;
        QTest::newRow("registration ends in 3") << "inscricao" << -1 << 3 << "Inscrições encerram em 3 dias!" << orange;
        // Amber with 4 days left and green with 8, so the change falls somewhere from 5 to 8.
        QTest::newRow("registration ends in 4") << "inscricao" << -1 << 4 << "Faltam 4 dias para encerrar" << amber;
        QTest::newRow("registration ends in 8") << "inscricao" << 0 << 8 << "Inscrições abertas · 8 dias restantes" << green;
        QTest::newRow("registration opens tomorrow") << "inscricao" << 1 << 9 << "Inscrições abrem em 1 dia" << blue;
        // Announced even 120 days ahead, whereas exams and results are announced only within a few
        // days.
        QTest::newRow("registration opens in 120") << "inscricao" << 120 << 140 << "Inscrições abrem em 120 dias" << blue;
        QTest::newRow("exam past") << "prova" << -3 << -3 << "" << QColor();
        QTest::newRow("exam today") << "prova" << 0 << 0 << "Prova hoje!" << red;
        // The start separates this from the row above: both exams end today, but this one began
        // yesterday.
        QTest::newRow("two-day exam in progress") << "prova" << -1 << 0 << "Prova em andamento" << red;
        // Tomorrow has a word of its own in place of a count. The count returns at 7 days in
        // amber, and at 8 there is no banner.
        QTest::newRow("exam tomorrow") << "prova" << 1 << 1 << "Prova amanhã!" << orange;
        QTest::newRow("exam in 7") << "prova" << 7 << 7 << "Prova em 7 dias" << amber;
        QTest::newRow("exam in 8") << "prova" << 8 << 8 << "" << QColor();
        // A one-day result counts as published on its day. One that spans several days only says
        // it comes out today, and its second day has no banner although the event is still
        // running.
        QTest::newRow("one-day result today") << "resultado" << 0 << 0 << "Resultado publicado hoje!" << blue;
        QTest::newRow("multi-day result first day") << "resultado" << 0 << 2 << "Resultado sai hoje!" << blue;
        QTest::newRow("multi-day result second day") << "resultado" << -1 << 1 << "" << QColor();
        QTest::newRow("result tomorrow") << "resultado" << 1 << 1 << "Resultado em 1 dia" << blue;
        QTest::newRow("result in 3") << "resultado" << 3 << 3 << "Resultado em 3 dias" << blue;
        // Results stop at 3 days here, against 5 on the card.
        QTest::newRow("result in 4") << "resultado" << 4 << 4 << "" << QColor();
        QTest::newRow("answer key today") << "gabarito" << 0 << 0 << "" << QColor();
        // A running appeal has a line on the card but no banner in the detail.
        QTest::newRow("appeal running") << "recurso" << -1 << 1 << "" << QColor();
        QTest::newRow("other tomorrow") << "outro" << 1 << 1 << "" << QColor();
    }
    void banner()
    {
        QFETCH(QString, type);
        QFETCH(int, startOffset);
        QFETCH(int, endOffset);
        QFETCH(QString, text);
        const CalendarEvent e = viewEvent(type.toUtf8().constData(), dayText(startOffset).toUtf8().constData(),
                                          dayText(endOffset).toUtf8().constData());
        const auto info = resolveCalendarBanner(e, kToday);
        QCOMPARE(info.has_value(), !text.isEmpty());
        if (!info)
            return;
        QCOMPARE(info->text, text);
        QTEST(info->color, "color");
        // The table does not say which icon belongs to which banner, so this only requires that
        // there is one.
        QVERIFY(info->glyph != 0);
    }

    void shortRange_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("text");
        QTest::newRow("one day") << QDate(2026, 3, 5) << QDate(2026, 3, 5) << "05/03";
        QTest::newRow("several days") << QDate(2026, 3, 5) << QDate(2026, 3, 20) << "05/03 - 20/03";
        // The text carries no year, so both ends read 05/03 and the second is dropped although the
        // dates are a year apart. Comparing full dates instead would give 05/03 - 05/03.
        QTest::newRow("same day and month a year apart") << QDate(2026, 3, 5) << QDate(2027, 3, 5) << "05/03";
    }
    void shortRange()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QTEST(calendarShortDateRange(start, end), "text");
    }

    // The detail's rows: date in its three forms, the time only for timed events, the
    // duration only for several days, and who registers.
    void detailRows_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<bool>("student");
        QTest::addColumn<QStringList>("rows");
        // Equal start and end times give a single time instead of a range from 14:00 to 14:00.
        // Being one day long, the event has no duration row.
        QTest::newRow("timed one day, same times")
            << "2026-03-05T14:00:00" << "2026-03-05T14:00:00" << false << true
            << QStringList{"Data: 5 de março de 2026", "Horário: 14:00", "Inscrição por: Aluno"};
        QTest::newRow("timed morning")
            << "2026-03-05T08:00:00" << "2026-03-05T12:00:00" << false << false
            << QStringList{"Data: 5 de março de 2026", "Horário: 08:00 – 12:00", "Inscrição por: Escola"};
        // Both end days count, so 5 to 9 March is 5 days and not 4. Month and year are written
        // once, after the day range.
        QTest::newRow("all day within a month")
            << "2026-03-05" << "2026-03-09" << true << true
            << QStringList{"Data: 5–9 de março de 2026", "Duração: 5 dias", "Inscrição por: Aluno"};
        // February 2026 has 28 days, so the days are 28 February and 1, 2 and 3 March: 4 in all.
        QTest::newRow("across months")
            << "2026-02-28" << "2026-03-03" << true << false
            << QStringList{"Data: 28 de fevereiro – 3 de março de 2026", "Duração: 4 dias", "Inscrição por: Escola"};
        // Only the year of the end is written, even though the start lies in 2026. The duration is
        // 4 days in December plus 3 in January.
        QTest::newRow("across years")
            << "2026-12-28" << "2027-01-03" << true << true
            << QStringList{"Data: 28 de dezembro – 3 de janeiro de 2027", "Duração: 7 dias", "Inscrição por: Aluno"};
    }
    void detailRows()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, allDay);
        QFETCH(bool, student);
        const CalendarEvent e = viewEvent("prova", start.toUtf8().constData(), end.toUtf8().constData(),
                                          Json{{"all_day", allDay}, {"insc_aluno", student}});
        // Both forms must give the same labels and values in the same order; they may differ only
        // in their icons.
        for (EventDetailForm form : {EventDetailForm::panel, EventDetailForm::sheet}) {
            QStringList rows;
            for (const EventDetailRow &row : eventDetailRows(e, form))
                rows << row.label + QStringLiteral(": ") + row.value;
            QTEST(rows, "rows");
        }
        // The sheet tells a student's registration from a school's by its icon; the panel does not.
        const auto signUpIcon = [&](EventDetailForm form) { return eventDetailRows(e, form).last().icon; };
        // Taking the last row relies on the comparison above, which has already shown that the
        // list is not empty and ends with who registers.
        QCOMPARE(signUpIcon(EventDetailForm::panel), char32_t(0xE1A0));
        QCOMPARE(signUpIcon(EventDetailForm::sheet), student ? char32_t(0xE19F) : char32_t(0xE3E3));
    }

    void headingsAndNames()
    {
        // kToday is a Thursday, so the 4th is a Wednesday. The heading capitalises the weekday,
        // while month names and the short weekday stay in lower case.
        QCOMPARE(calendarWeekdayHeading(QDate(2026, 3, 4)), QStringLiteral("Quarta-feira, 4 de março"));
        QCOMPARE(calendarWeekdayHeading(QDate(2026, 3, 7)), QStringLiteral("Sábado, 7 de março"));
        QCOMPARE(calendarMonthYear(QDate(2027, 12, 1)), QStringLiteral("dezembro de 2027"));
        // Qt numbers the days from Monday as 1 to Sunday as 7, so Sunday is the end of the range
        // and would catch a lookup that starts the week on Sunday.
        QCOMPARE(calendarWeekdayAbbreviation(Qt::Sunday), QStringLiteral("dom"));
        QCOMPARE(calendarClockTime(QTime(8, 5)), QStringLiteral("08:05"));
    }

    void clockUnits_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QStringList>("units");
        const qint64 s = 1000, m = 60 * s, h = 60 * m, d = 24 * h;
        // The extra 999 ms are cut off, not rounded up, so the seconds stay at 05.
        QTest::newRow("two days and more") << 2 * d + 3 * h + 4 * m + 5 * s + 999
                                           << QStringList{"2 dias", "03 h", "04 min", "05 seg"};
        QTest::newRow("one day") << d << QStringList{"1 dia", "00 h", "00 min", "00 seg"};
        // Below a full day the days unit disappears, while the hours stay even at 00. The row
        // above shows the other side: exactly one day keeps all four units.
        QTest::newRow("last hour") << 59 * m + 59 * s << QStringList{"00 h", "59 min", "59 seg"};
        // A countdown that has run past its target stays at zero and shows no minus signs.
        QTest::newRow("negative counts as zero") << -5 * s << QStringList{"00 h", "00 min", "00 seg"};
    }
    void clockUnits()
    {
        QFETCH(qint64, ms);
        QStringList units;
        for (const CalendarClockUnit &u : calendarClockUnits(ms))
            units << u.value + QLatin1Char(' ') + u.label;
        QTEST(units, "units");
    }

    // A ten-day event through its days, and a one-day event under way.
    void liveProgress_data()
    {
        // Progress counts today as used: days since the start plus one, over the length with both
        // end days included. For -6 to 3 that is (6 + 1) / 10 = 0.7. The text counts only the days
        // after today.
        QTest::addColumn<int>("startOffset");
        QTest::addColumn<int>("endOffset");
        QTest::addColumn<qreal>("progress");
        QTest::addColumn<bool>("closing");
        QTest::addColumn<QString>("text");
        QTest::newRow("first of ten") << 0 << 9 << 0.1 << false << "Restam 9 dias";
        QTest::newRow("seventh of ten") << -6 << 3 << 0.7 << false << "Restam 3 dias";
        // The first closing row. In a ten-day event the share used and the days left move
        // together, so the change is pinned between 0.7 with 3 days left and 0.8 with 2.
        QTest::newRow("eighth of ten") << -7 << 2 << 0.8 << true << "Restam 2 dias";
        // The verb turns singular along with the noun, so the text cannot be built by swapping the
        // number alone.
        QTest::newRow("ninth of ten") << -8 << 1 << 0.9 << true << "Resta 1 dia";
        QTest::newRow("last of ten") << -9 << 0 << 1.0 << true << "Encerra hoje";
        // Start and end on the same day still count as one day, so the share is 1 / 1 and not a
        // division by zero.
        QTest::newRow("one day") << 0 << 0 << 1.0 << true << "Encerra hoje";
    }
    void liveProgress()
    {
        QFETCH(int, startOffset);
        QFETCH(int, endOffset);
        QFETCH(qreal, progress);
        const CalendarEvent e = viewEvent("inscricao", dayText(startOffset).toUtf8().constData(),
                                          dayText(endOffset).toUtf8().constData());
        const CalendarLiveProgress live = calendarLiveProgress(e, kToday);
        // Tenths have no exact binary form, hence the tolerance. The message prints the computed
        // value, which a bare condition would not show.
        QVERIFY2(qAbs(live.progress - progress) < 1e-9, qPrintable(QString::number(live.progress)));
        QTEST(live.closing, "closing");
        QTEST(live.text, "text");
    }
};

KELVRA_TEST_CLASS(TestCalendarViewTexts)
#include "tst_calendar_view_texts.moc"
