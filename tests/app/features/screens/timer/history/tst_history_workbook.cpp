// The focus workbook written from small export fixtures and read back as a spreadsheet
// program reads it: an empty week, a week across a month end (tags on several sessions,
// a note beginning with "=", a session past midnight, an unknown activity, a Pomodoro
// number), and a year. Sheet order and the active sheet, merges, cell kinds and values,
// the styles' fonts, fills, borders and number formats, widths and heights, and the
// charts' kinds, titles, series ranges and anchors; the file-name and duration texts as
// tables; and the save into the Downloads folder, twice in one minute.

#include "features/screens/timer/history/services/history_excel_export_service.h"
#include "features/screens/timer/history/services/history_export_figures.h"
#include "features/screens/timer/history/services/history_workbook_texts.h"
#include "features/screens/timer/history/services/history_workbook_writer.h"
#include "platform/async/clock.h"
#include "platform/system/downloads_saver.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/scoped_time_zone.h"
#include "support/xlsx_read_back.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <cmath>

using namespace kelvra;
using test::XlsxReadBack;
using test::XlsxReadCell;

namespace {
// The current week is then Monday 31/03 to Sunday 06/04, which spans two months. The "Gerado em"
// text is expected to show this 10:00 unchanged.
const QDateTime kWorkbookNow(QDate(2025, 4, 2), QTime(10, 0)); // Wednesday, local time

// Only the date and time of the start argument are used, whatever zone it carries. 23:50 on 1
// April becomes 04:50 on 2 April in Berlin, so a workbook that took the device's date would put
// the session on the wrong day.
TimerSessionEntry workbookSession(const QString &id, const QDateTime &start, int seconds, const QString &activity,
                                  const QStringList &tags = {})
{
    // The mode stays at its default, for which the session sheet is expected to say "Cronometro".
    TimerSessionEntry e;
    e.id = id;
    // The rows are written on the Brasília clock, the one the workbook shows; the device
    // holds the instant in its own (Berlin) time.
    e.startedAt = QDateTime(start.date(), start.time(), QTimeZone(-3 * 3600)).toLocalTime();
    e.durationSeconds = seconds;
    e.activityType = activity;
    e.savedAt = e.startedAt.addSecs(seconds);
    e.tags = tags;
    return e;
}

// The export's figures computed from its sessions, as the service does without a dashboard.
ExportData workbookData(ExportSelection selection, std::vector<TimerSessionEntry> sessions, const QDate &today)
{
    ExportData data;
    data.selection = selection;
    // The day is passed in, so what "this week" or "this year" means does not depend on the real
    // date of the test run.
    const ExportDateRange range = selection.effectiveRange(today);
    data.stats = history_figures::computeStats(sessions);
    data.dailyMinutes = history_figures::computeDailyMinutes(sessions, range);
    data.minutesByHour = history_figures::computeMinutesByHour(sessions);
    // Derived from the daily list, so it has to come after the line that fills it. Days without
    // sessions are in that list too, which is how months without focus get their own row in
    // aYear().
    data.monthlyMinutes = history_figures::monthlyFromDaily(data.dailyMinutes);
    data.sessions = QList<TimerSessionEntry>(sessions.begin(), sessions.end());
    return data;
}

// Four sessions, newest first, of 25, 25, 1 and 50 whole minutes: 101 in total, on three days of
// the week. The expected figures in aWeekAcrossAMonthEnd() are worked out from these numbers, so
// changing a duration, date or tag here means changing them there.
ExportData weekAcrossMonthEnd()
{
    // The odd seconds and milliseconds are there to show that the start and end cells keep the
    // exact instant, although their format displays minutes.
    TimerSessionEntry pomodoro = workbookSession(QStringLiteral("id-1"), QDateTime(QDate(2025, 4, 2), QTime(9, 5, 12, 345)), 1500,
                                                 QStringLiteral("estudo"), {QStringLiteral("mat"), QStringLiteral("fisica")});
    pomodoro.mode = TimerMode::pomodoro;
    pomodoro.pomodoroSessionNumber = 3;
    // Has the form of a formula, so that the test can tell whether the notes column stores it as
    // text.
    pomodoro.notes = QStringLiteral("=SOMA(A1:A3)");
    ExportData data = workbookData(
        ExportSelection(ExportPeriod::thisWeek),
        {pomodoro,
         workbookSession(QStringLiteral("id-2"), QDateTime(QDate(2025, 4, 1), QTime(23, 50)), 1500, QStringLiteral("sumida"),
                         {QStringLiteral("fisica")}),
         workbookSession(QStringLiteral("id-3"), QDateTime(QDate(2025, 4, 1), QTime(8, 0)), 90, QStringLiteral("treino")),
         workbookSession(QStringLiteral("id-4"), QDateTime(QDate(2025, 3, 31), QTime(14, 30)), 3000, QStringLiteral("pausa"),
                         {QStringLiteral("mat")})},
        kWorkbookNow.date());
    // The blanks around the name are expected to be gone in the subtitle of the summary sheet.
    data.name = QStringLiteral(" Aluno Novo ");
    data.username = QStringLiteral("aluno");
    return data;
}

// Spreadsheet programs count days from 30/12/1899, with the time as a fraction of a day. Midnight
// on 06/04/2025 is 45753, and noon of that day 45753.5. Dividing by a floating-point number keeps
// the fraction.
double serialOf(const QDateTime &local)
{
    return double(QDate(1899, 12, 30).daysTo(local.date())) + local.time().msecsSinceStartOfDay() / 86'400'000.0;
}

// The two cells between which a chart is stretched, with columns counted from 0, so 0 is A and 21
// is V. The defaulted comparison lets QCOMPARE check a whole list, which also fixes the order of
// the charts.
struct Anchor {
    int fromRow, fromColumn, toRow, toColumn;
    bool operator==(const Anchor &) const = default;
};
} // namespace

// The workbook tests go the same way: build the data, let readBack() write and reopen a real file,
// check book.error, then look up cells by sheet name and reference. The expected values are those
// of the file as read, not of the writer's own structures.
class TestHistoryWorkbook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Berlin is five hours ahead of Brasília in April. A start written in the device's time would
    // show 14:05 instead of 09:05, so a missing conversion cannot go unnoticed.
    void init() { m_zone = std::make_unique<test::ScopedTimeZone>("Europe/Berlin"); }
    void cleanup() { m_zone.reset(); }
    void texts_data();
    void texts();
    void anEmptyWeek();
    void aWeekAcrossAMonthEnd();
    void aYear();
    void savedIntoDownloadsTwiceInAMinute();

private:
    // A failed write is handed back in the error field of an otherwise empty book. Callers have to
    // check that field first, because the lookups below expect the sheet they are asked for to
    // exist.
    XlsxReadBack readBack(const ExportData &data, const QDateTime &now = kWorkbookNow)
    {
        // The counter gives each book a file of its own, so a test can never read what an earlier
        // one wrote.
        const QString path = m_dir.filePath(QStringLiteral("book%1.xlsx").arg(++m_files));
        const HistoryExcelExportService service(QStringLiteral("kelvra.com.br"));
        if (auto error = service.buildWorkbook(data, now).write(path)) {
            XlsxReadBack failed;
            failed.error = *error;
            return failed;
        }
        return test::readXlsx(path);
    }
    static QString text(const XlsxReadBack &book, const QString &sheet, const QString &ref)
    {
        const auto cell = book.sheet(sheet)->cell(ref);
        return cell ? cell->text : QStringLiteral("<none>");
    }
    // A missing cell counts as "other", a kind the tests never expect, so the comparison fails
    // instead of passing by accident.
    static XlsxReadCell::Kind kind(const XlsxReadBack &book, const QString &sheet, const QString &ref)
    {
        const auto cell = book.sheet(sheet)->cell(ref);
        return cell ? cell->kind : XlsxReadCell::Kind::other;
    }
    static test::XlsxReadStyle style(const XlsxReadBack &book, const QString &sheet, const QString &ref)
    {
        const auto cell = book.sheet(sheet)->cell(ref);
        return cell ? book.styleOf(*cell) : test::XlsxReadStyle{};
    }
    // Charts are expected to begin and end exactly on cell corners. One with an offset is turned
    // into a row of -1, which equals no expected anchor, so the list comparison fails and shows
    // which chart it was.
    static QList<Anchor> anchors(const test::XlsxReadSheet &sheet)
    {
        QList<Anchor> out;
        for (const test::XlsxReadChart &c : sheet.charts) {
            if (c.anchor.fromColumnOffset || c.anchor.fromRowOffset || c.anchor.toColumnOffset || c.anchor.toRowOffset)
                out.append({-1, -1, -1, -1});
            else
                out.append({c.anchor.fromRow, c.anchor.fromColumn, c.anchor.toRow, c.anchor.toColumn});
        }
        return out;
    }

    // Lives as long as the test object and removes the written books when it is destroyed.
    QTemporaryDir m_dir;
    int m_files = 0;
    std::unique_ptr<test::ScopedTimeZone> m_zone;
};

// One table feeds five functions. The "what" column names the function, and the input is a
// QVariant because it is two texts for the file and user rows and a number for the others.
void TestHistoryWorkbook::texts_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QString>("expected");
    // A null pointer means that the field is not set at all, which is a different case from a
    // blank text. The marker carries that difference through the string list, and texts() turns it
    // back into an unset field.
    const auto user = [](const char *username, const char *name) {
        return QVariant(QStringList{username ? QString::fromUtf8(username) : QStringLiteral("<absent>"),
                                    name ? QString::fromUtf8(name) : QStringLiteral("<absent>")});
    };
    QTest::newRow("file: username first") << "file" << user("estudante_1", "Ana") << "estudante_1";
    QTest::newRow("file: at signs and a blank") << "file" << user("@@Aluno Novo", nullptr) << "Aluno-Novo";
    // The dot becomes a hyphen, and the two accented letters in a row become one hyphen together.
    // When nothing usable remains, as in the next two rows, the name falls back to "usuario".
    QTest::newRow("file: accents") << "file" << user("aluno.ação", nullptr) << "aluno-a-o";
    QTest::newRow("file: only accented letters") << "file" << user("çãé", nullptr) << "usuario";
    QTest::newRow("file: only symbols") << "file" << user("@#!", nullptr) << "usuario";
    QTest::newRow("file: a blank username gives the name") << "file" << user("   ", "Maria Clara") << "Maria-Clara";
    // Dots and slashes turn into hyphens, runs shrink to one and the leading one is cut, so what
    // remains is a plain file name without folders.
    QTest::newRow("file: no path survives") << "file" << user("../../etc/passwd", nullptr) << "etc-passwd";
    // Hyphens are cut at both ends and merged in the middle, while the underscore is kept.
    QTest::newRow("file: hyphen runs") << "file" << user("-a--b_-", nullptr) << "a-b_";
    QTest::newRow("file: nothing at all") << "file" << user(nullptr, nullptr) << "usuario";
    QTest::newRow("user: both") << "user" << user(" aluno ", " Aluno Novo ") << "Aluno Novo - @aluno";
    QTest::newRow("user: username alone") << "user" << user("aluno", "  ") << "@aluno";
    QTest::newRow("user: neither") << "user" << user(nullptr, "") << "";
    // A zero minute part is left out once there is an hour: 60 gives "1h", and 61 gives "1h 1min".
    for (const auto &[m, text] : {std::pair{0, "0min"}, {45, "45min"}, {59, "59min"}, {60, "1h"}, {61, "1h 1min"}, {150, "2h 30min"}})
        QTest::newRow(qPrintable(QStringLiteral("minutes %1").arg(m))) << "minutes" << QVariant(m) << text;
    // Halves round up on the decimal value. 15 minutes are 0.25 h and must give 0.3, where
    // rounding half to even gives 0.2. 9 minutes are 0.15 h, which a double holds slightly too
    // small, so plain formatting to one digit would give 0.1 instead of 0.2.
    for (const auto &[m, text] : {std::pair{0, "0.0h"}, {3, "0.1h"}, {9, "0.2h"}, {15, "0.3h"}, {45, "0.8h"}, {150, "2.5h"}, {101, "1.7h"}})
        QTest::newRow(qPrintable(QStringLiteral("hours %1").arg(m))) << "hours" << QVariant(m) << text;
    // Column letters have no zero digit, so the step from one length to the next is where an error
    // shows: 25 is Z and 26 is AA. One and two letters cover 26 + 676 = 702 columns, hence 701 is
    // ZZ and 702 is AAA.
    for (const auto &[c, text] : {std::pair{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}})
        QTest::newRow(qPrintable(QStringLiteral("column %1").arg(c))) << "column" << QVariant(c) << text;
}

void TestHistoryWorkbook::texts()
{
    QFETCH(QString, what);
    QFETCH(QVariant, input);
    QFETCH(QString, expected);
    using namespace history_workbook;
    if (what == u"file" || what == u"user") {
        const QStringList parts = input.toStringList();
        ExportData data;
        // The marker leaves the field unset instead of storing the marker's text.
        if (parts[0] != u"<absent>")
            data.username = parts[0];
        if (parts[1] != u"<absent>")
            data.name = parts[1];
        QCOMPARE(what == u"file" ? fileUserName(data) : displayUser(data), expected);
    } else if (what == u"minutes") {
        QCOMPARE(formatMinutes(input.toInt()), expected);
    } else if (what == u"hours") {
        QCOMPARE(formatHours(input.toInt()), expected);
    } else {
        // Any other value of "what" ends up here, so a new kind of row needs its own branch above.
        QCOMPARE(columnName(input.toInt()), expected);
    }
}

// Without sessions the workbook keeps its four sheets and headings. Lists that depend on the
// sessions get a placeholder row, while the days, hours and weekdays are still written out with
// zeros.
void TestHistoryWorkbook::anEmptyWeek()
{
    const XlsxReadBack book = readBack(workbookData(ExportSelection(ExportPeriod::thisWeek), {}, kWorkbookNow.date()));
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QCOMPARE(book.sheetNames(), (QStringList{QStringLiteral("Resumo"), QStringLiteral("Graficos"), QStringLiteral("Analises"),
                                             QStringLiteral("Sessoes")}));
    QCOMPARE(book.activeTab, 0);
    const QString r = QStringLiteral("Resumo");
    // There is no name or username in this data, so the user part is left out together with its
    // separator.
    QCOMPARE(text(book, r, QStringLiteral("A2")), u"Esta Semana  |  31/03/2025 a 06/04/2025  |  Gerado em 02/04/2025 10:00");
    const QList<std::pair<const char *, const char *>> cards{{"A5", "0min"}, {"A6", "0.0h"}, {"C5", "0"}, {"C6", "0 dias ativos"},
                                                            {"E5", "0min"}, {"G5", "0min"}};
    for (const auto &[ref, value] : cards)
        QCOMPARE(text(book, r, QString::fromLatin1(ref)), QString::fromLatin1(value));
    QCOMPARE(text(book, r, QStringLiteral("B11")), u"Sem atividade no periodo");
    QCOMPARE(text(book, r, QStringLiteral("B12")), u"Sem sessoes no periodo");
    QCOMPARE(text(book, r, QStringLiteral("B13")), u"Sem sessoes no periodo");
    QCOMPARE(text(book, r, QStringLiteral("B14")), u"0% dos dias do periodo tiveram foco");
    // Row 20 is the first data row of both tables on the summary. The placeholder stands there,
    // merged over the width of its table, as the check of the merges below confirms.
    QCOMPARE(text(book, r, QStringLiteral("A20")), u"Sem atividades no periodo.");
    QCOMPARE(text(book, r, QStringLiteral("E20")), u"Sem tags no periodo.");
    const QStringList merges = book.sheet(r)->merges;
    for (const char *m : {"A20:C20", "E20:G20", "A18:C18", "E18:G18"})
        QVERIFY2(merges.contains(QString::fromLatin1(m)), m);
    const test::XlsxReadStyle empty = style(book, r, QStringLiteral("A20"));
    QVERIFY(empty.italic);
    QCOMPARE(empty.fontColor, u"FF64748B");
    QCOMPARE(empty.fill, u"FFF8FAFC");
    QCOMPARE(empty.hAlign, u"center");

    const QString a = QStringLiteral("Analises");
    QCOMPARE(text(book, a, QStringLiteral("F3")), u"Sem atividades no periodo.");
    QCOMPARE(text(book, a, QStringLiteral("Y3")), u"Sem tags no periodo.");
    QVERIFY(book.sheet(a)->merges.contains(QStringLiteral("F3:J3")));
    QVERIFY(book.sheet(a)->merges.contains(QStringLiteral("Y3:AA3")));
    // The days begin in row 3, so the Sunday that ends the week is in row 9. QString::number keeps
    // six digits by default, enough for the whole number 45753.
    QCOMPARE(text(book, a, QStringLiteral("A9")), QString::number(serialOf(QDateTime(QDate(2025, 4, 6), QTime(0, 0)))));
    // Hour h is in row h + 3, which puts 23h in row 26. The weekdays likewise start with Monday in
    // row 3 and end with Sunday in row 9.
    QCOMPARE(text(book, a, QStringLiteral("L26")), u"23h");
    QCOMPARE(text(book, a, QStringLiteral("M26")), u"0");
    QCOMPARE(text(book, a, QStringLiteral("U9")), u"Domingo");
    QCOMPARE(text(book, a, QStringLiteral("W9")), u"0");

    const test::XlsxReadSheet &charts = *book.sheet(QStringLiteral("Graficos"));
    QCOMPARE(text(book, QStringLiteral("Graficos"), QStringLiteral("A2")), u"Esta Semana | 0 sessoes | 0min");
    // The three charts left are those whose tables have rows even without sessions. The charts for
    // activities and tags are not made, as they would have nothing to plot.
    QCOMPARE(charts.charts.size(), 3);
    QCOMPARE(charts.charts[0].title, u"Evolucao diaria");
    QCOMPARE(charts.charts[1].title, u"Distribuicao por hora");
    QCOMPARE(charts.charts[2].title, u"Minutos por dia da semana");
    QCOMPARE(charts.charts[2].categories, u"Analises!$U$3:$U$9");
    QCOMPARE(charts.charts[2].values, u"Analises!$V$3:$V$9");
    // The weekday chart keeps its place on the right of the second row, although the place to its
    // left, where the activity chart goes, stays empty.
    QCOMPARE(anchors(charts), (QList<Anchor>{{3, 0, 19, 10}, {3, 11, 19, 21}, {22, 11, 38, 21}}));

    const QString s = QStringLiteral("Sessoes");
    QCOMPARE(text(book, s, QStringLiteral("A2")), u"Esta Semana | 0 sessoes");
    QCOMPARE(text(book, s, QStringLiteral("A5")), u"Sem sessoes no periodo exportado.");
    QVERIFY(book.sheet(s)->merges.contains(QStringLiteral("A5:M5")));
    // The placeholder in row 5 is the last row; nothing is written below it.
    QVERIFY(!book.sheet(s)->cell(QStringLiteral("A6")));
}

// Goes through the four sheets in order with the data of weekAcrossMonthEnd(). Rows in the
// references count from 1, as in a spreadsheet, while the maps of widths and heights count from 0.
void TestHistoryWorkbook::aWeekAcrossAMonthEnd()
{
    const XlsxReadBack book = readBack(weekAcrossMonthEnd());
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));

    // Resumo, cell by cell.
    const QString r = QStringLiteral("Resumo");
    const test::XlsxReadSheet &summary = *book.sheet(r);
    QVERIFY(summary.selected);
    for (int c = 0; c < 8; ++c)
        QCOMPARE(summary.widthChars(c), std::optional<double>(16));
    // The whole map is compared, so a height set on a row not listed here fails as well. Key 18 is
    // row 19, the header of the two tables.
    QCOMPARE(summary.heights, (QMap<int, double>{{0, 32}, {1, 24}, {3, 19}, {4, 25}, {5, 18}, {18, 22}}));
    for (const char *m : {"A1:H1", "A2:H2", "A4:B4", "C5:D5", "G6:H6", "A9:H9", "B11:H11", "B14:H14", "A29:H29", "A30:H30"})
        QVERIFY2(summary.merges.contains(QString::fromLatin1(m)), m);
    QCOMPARE(text(book, r, QStringLiteral("A1")), u"Focus Kelvra");
    QCOMPARE(text(book, r, QStringLiteral("A2")),
             u"Esta Semana  |  31/03/2025 a 06/04/2025  |  Aluno Novo - @aluno  |  Gerado em 02/04/2025 10:00");
    const test::XlsxReadStyle hero = style(book, r, QStringLiteral("A1"));
    QVERIFY(hero.bold);
    QCOMPARE(hero.fontSize, 20.0);
    QCOMPARE(hero.fontColor, u"FFFFFFFF");
    QCOMPARE(hero.fill, u"FF1F4E79");
    const QList<std::tuple<const char *, const char *, const char *>> cards{
        {"A4", "Tempo total", "FF2F80ED"}, {"C4", "Sessoes", "FF17A673"}, {"E4", "Media/sessao", "FFF2994A"}, {"G4", "Maior sessao", "FF7B61FF"}};
    // A card is three cells high, rows 4 to 6. Its label has a line at the top and none below, so
    // that label, value and caption look like one box.
    for (const auto &[ref, label, color] : cards) {
        QCOMPARE(text(book, r, QString::fromLatin1(ref)), QString::fromLatin1(label));
        const test::XlsxReadStyle s = style(book, r, QString::fromLatin1(ref));
        QCOMPARE(s.fontColor, QString::fromLatin1(color));
        QVERIFY(s.bold);
        QCOMPARE(s.fontSize, 9.0);
        QCOMPARE(s.top, u"thin");
        QVERIFY(s.bottom.isEmpty());
    }
    // 101 minutes give 1h 41min and, as 1.68 h, 1.7h. The average is 101 / 4 = 25.25, shown as
    // 25min, and 3 of 7 days are 42.9 percent, shown as 43%. Estudo appears twice because the
    // unknown activity "sumida" takes that label but keeps its own row.
    for (const auto &[ref, value] : QList<std::pair<const char *, const char *>>{
             {"A5", "1h 41min"}, {"A6", "1.7h"}, {"C5", "4"}, {"C6", "3 dias ativos"}, {"E5", "25min"}, {"E6", "ritmo medio"},
             {"G5", "50min"}, {"G6", "melhor bloco"}, {"A9", "Leitura rapida"}, {"A11", "Atividade principal"},
             {"B11", "Pausa (50min)"}, {"B12", "31/03/2025 com 50min"}, {"B13", "14h com 50min"},
             {"B14", "43% dos dias do periodo tiveram foco"}, {"A18", "Atividades"}, {"C19", "%"}, {"A20", "Pausa"},
             {"B20", "50min"}, {"A21", "Estudo"}, {"A22", "Estudo"}, {"A23", "Treino"}, {"E18", "Top tags"}, {"E20", "mat"},
             {"F20", "1h 15min"}, {"E21", "fisica"}, {"F21", "50min"},
             {"A29", "Graficos ficam na aba Graficos; tabelas agregadas ficam em Analises; dados brutos ficam em Sessoes."},
             {"A30", "Feito com Kelvra (kelvra.com.br)"}})
        QCOMPARE(text(book, r, QString::fromLatin1(ref)), QString::fromUtf8(value));
    QCOMPARE(kind(book, r, QStringLiteral("C5")), XlsxReadCell::Kind::sharedString); // the cards are texts
    QCOMPARE(kind(book, r, QStringLiteral("C20")), XlsxReadCell::Kind::number);
    // The cell holds the exact fraction, about 0.495, and leaves the rounding to its number
    // format, which displays 50%.
    QCOMPARE(text(book, r, QStringLiteral("C20")).toDouble(), 50.0 / 101.0);
    QCOMPARE(style(book, r, QStringLiteral("C20")).numberFormat, u"0%");
    QCOMPARE(style(book, r, QStringLiteral("C21")).fill, u"FFF8FAFC"); // the odd row
    QCOMPARE(style(book, r, QStringLiteral("A20")).fill, u"FFFFFFFF");
    QCOMPARE(style(book, r, QStringLiteral("A11")).fill, u"FFEAF7F1");
    const test::XlsxReadStyle section = style(book, r, QStringLiteral("A9"));
    QCOMPARE(section.fill, u"FFEAF2F8");
    QCOMPARE(section.fontColor, u"FF1F4E79");
    QCOMPARE(section.borderColor, u"FFD9E2EC");
    QVERIFY(style(book, r, QStringLiteral("A29")).italic);

    // Analises.
    const QString a = QStringLiteral("Analises");
    const test::XlsxReadSheet &analysis = *book.sheet(a);
    const QMap<int, double> widths{{0, 13}, {1, 11}, {3, 10}, {5, 22}, {9, 10}, {11, 10}, {15, 13}, {20, 14}, {24, 22}, {26, 11}};
    for (auto it = widths.cbegin(); it != widths.cend(); ++it)
        QCOMPARE(analysis.widthChars(it.key()), std::optional<double>(it.value()));
    // These are the empty columns E, K, O, T and X between the tables. No width is stored for
    // them, so they keep the sheet's default.
    for (int separator : {4, 10, 14, 19, 23})
        QVERIFY(!analysis.widths.contains(separator));
    QCOMPARE(analysis.heights.value(1), 22.0);
    // Six tables stand side by side, each with its data from row 3. Tuesday has 25 + 1 = 26
    // minutes in 2 sessions. The session begun at 23:50 counts entirely under 23h and on its
    // starting day, though most of it lies after midnight. March gets 50 minutes and April the
    // other 51.
    for (const auto &[ref, value] : QList<std::pair<const char *, const char *>>{
             {"A1", "Por dia"}, {"F1", "Por atividade"}, {"L1", "Por hora"}, {"P1", "Por mes"}, {"U1", "Por dia da semana"},
             {"Y1", "Tags"}, {"D2", "Sessoes"}, {"I2", "%"}, {"B3", "50"}, {"D3", "1"}, {"D4", "2"}, {"D5", "1"},
             {"F3", "Pausa"}, {"G3", "50"}, {"J3", "1"}, {"F5", "Estudo"}, {"F6", "Treino"}, {"L3", "00h"}, {"L10", "07h"},
             {"M26", "25"}, {"N26", "1"}, {"P3", "mar./2025"}, {"Q3", "50"}, {"S3", "1"}, {"P4", "abr./2025"}, {"Q4", "51"},
             {"S4", "3"}, {"U3", "Segunda"}, {"V4", "26"}, {"W4", "2"}, {"U6", "Quinta"}, {"Y3", "mat"}, {"Z3", "75"},
             {"Y4", "fisica"}, {"Z4", "50"}})
        QCOMPARE(text(book, a, QString::fromLatin1(ref)), QString::fromLatin1(value));
    QCOMPARE(text(book, a, QStringLiteral("A3")).toDouble(), serialOf(QDateTime(QDate(2025, 3, 31), QTime(0, 0))));
    QCOMPARE(style(book, a, QStringLiteral("A3")).numberFormat, u"dd/mm/yyyy");
    QCOMPARE(style(book, a, QStringLiteral("A4")).fill, u"FFFFFFFF"); // the day column has no shade
    // Hours are stored unrounded, here 0.8333, and the number format shows one decimal.
    QCOMPARE(text(book, a, QStringLiteral("C3")).toDouble(), 50.0 / 60.0);
    QCOMPARE(style(book, a, QStringLiteral("C3")).numberFormat, u"0.0");
    QCOMPARE(style(book, a, QStringLiteral("C4")).fill, u"FFF8FAFC");
    QCOMPARE(style(book, a, QStringLiteral("D3")).hAlign, u"left"); // counts of the day read like text
    QCOMPARE(style(book, a, QStringLiteral("B3")).hAlign, u"right");
    // The share is taken of the total time, not of the sum over the tags. A session with two tags
    // counts fully for both, so 75 and 50 minutes of 101 add up to more than 100 percent.
    QCOMPARE(text(book, a, QStringLiteral("AA3")).toDouble(), 75.0 / 101.0);
    QCOMPARE(text(book, a, QStringLiteral("AA4")).toDouble(), 50.0 / 101.0);
    // Four activities fill rows 3 to 6 and two months rows 3 and 4, so the row after each must not
    // exist.
    QVERIFY(!analysis.cell(QStringLiteral("F7")));
    QVERIFY(!analysis.cell(QStringLiteral("P5")));

    // Graficos: all five charts.
    const test::XlsxReadSheet &charts = *book.sheet(QStringLiteral("Graficos"));
    // The charts are placed by column, so their size on the page depends on these equal widths.
    for (int c = 0; c < 22; ++c)
        QCOMPARE(charts.widthChars(c), std::optional<double>(11));
    QCOMPARE(text(book, QStringLiteral("Graficos"), QStringLiteral("A1")), u"Graficos de foco");
    QCOMPARE(text(book, QStringLiteral("Graficos"), QStringLiteral("A2")), u"Esta Semana | 4 sessoes | 1h 41min");
    QVERIFY(charts.merges.contains(QStringLiteral("A1:V1")));
    QCOMPARE(charts.charts.size(), 5);
    // The ranges have to end at the last row of their table: 7 days reach row 9, 24 hours row 26,
    // 4 activities row 6 and 2 tags row 4. A longer range would plot empty entries, a shorter one
    // would lose data.
    const QList<std::tuple<const char *, const char *, const char *, const char *, const char *>> expected{
        {"line", "standard", "Evolucao diaria", "Analises!$A$3:$A$9", "Analises!$B$3:$B$9"},
        {"column", "clustered", "Distribuicao por hora", "Analises!$L$3:$L$26", "Analises!$M$3:$M$26"},
        {"bar", "clustered", "Tempo por atividade", "Analises!$F$3:$F$6", "Analises!$G$3:$G$6"},
        {"column", "clustered", "Minutos por dia da semana", "Analises!$U$3:$U$9", "Analises!$V$3:$V$9"},
        {"bar", "clustered", "Top tags", "Analises!$Y$3:$Y$4", "Analises!$Z$3:$Z$4"}};
    for (int i = 0; i < 5; ++i) {
        const test::XlsxReadChart &c = charts.charts[i];
        const auto &[chartKind, grouping, title, categories, values] = expected[i];
        QCOMPARE(c.kind, QString::fromLatin1(chartKind));
        QCOMPARE(c.grouping, QString::fromLatin1(grouping));
        QCOMPARE(c.title, QString::fromLatin1(title));
        QCOMPARE(c.seriesCount, 1);
        QCOMPARE(c.seriesName, u"Minutos");
        QCOMPARE(c.categories, QString::fromLatin1(categories));
        QCOMPARE(c.values, QString::fromLatin1(values));
    }
    // Two charts stand side by side in each row, and the fifth begins a third row on the left.
    QCOMPARE(anchors(charts),
             (QList<Anchor>{{3, 0, 19, 10}, {3, 11, 19, 21}, {22, 0, 38, 10}, {22, 11, 38, 21}, {41, 0, 56, 10}}));

    // Sessoes, newest first from row 5.
    const QString s = QStringLiteral("Sessoes");
    const test::XlsxReadSheet &sessions = *book.sheet(s);
    const QMap<int, double> sessionWidths{{0, 19}, {1, 19}, {2, 12}, {3, 15}, {4, 9}, {5, 13}, {6, 11},
                                          {7, 12}, {8, 22}, {9, 26}, {10, 44}, {11, 11}, {12, 34}};
    for (auto it = sessionWidths.cbegin(); it != sessionWidths.cend(); ++it)
        QCOMPARE(sessions.widthChars(it.key()), std::optional<double>(it.value()));
    QCOMPARE(sessions.heights.value(3), 22.0);
    QCOMPARE(text(book, s, QStringLiteral("A2")), u"Esta Semana | 4 sessoes");
    QCOMPARE(text(book, s, QStringLiteral("A4")), u"Inicio");
    QCOMPARE(text(book, s, QStringLiteral("M4")), u"ID");
    const test::XlsxReadStyle header = style(book, s, QStringLiteral("A4"));
    QVERIFY(header.bold);
    QCOMPARE(header.fill, u"FF1F4E79");
    QCOMPARE(header.hAlign, u"center");
    QCOMPARE(header.left, u"thin");
    const QDateTime start(QDate(2025, 4, 2), QTime(9, 5, 12, 345));
    // Compared as whole milliseconds. QCOMPARE on doubles accepts a relative difference of about
    // 1e-12, which at a serial near 45749 is almost 4 ms, so a small loss in the time of day could
    // pass unseen.
    QCOMPARE(qRound64(text(book, s, QStringLiteral("A5")).toDouble() * 86'400'000.0), qRound64(serialOf(start) * 86'400'000.0));
    QCOMPARE(qRound64(text(book, s, QStringLiteral("B5")).toDouble() * 86'400'000.0),
             qRound64(serialOf(start.addSecs(1500)) * 86'400'000.0));
    QCOMPARE(style(book, s, QStringLiteral("A5")).numberFormat, u"dd/mm/yyyy hh:mm");
    // The date column holds the whole day number without a time fraction.
    QCOMPARE(text(book, s, QStringLiteral("C5")).toDouble(), serialOf(QDateTime(QDate(2025, 4, 2), QTime(0, 0))));
    QCOMPARE(style(book, s, QStringLiteral("C5")).numberFormat, u"dd/mm/yyyy");
    for (const auto &[ref, value] : QList<std::pair<const char *, const char *>>{
             {"D5", "Quarta"}, {"E5", "09:05"}, {"F5", "25"}, {"H5", "Pomodoro"}, {"I5", "Estudo"}, {"J5", "mat, fisica"},
             {"K5", "=SOMA(A1:A3)"}, {"L5", "3"}, {"M5", "id-1"}, {"D6", "Terca"}, {"E6", "23:50"}, {"H6", "Cronometro"},
             {"I6", "Estudo"}, {"J6", "fisica"}, {"M6", "id-2"}, {"F7", "1"}, {"J7", ""}, {"I8", "Pausa"}})
        QCOMPARE(text(book, s, QString::fromLatin1(ref)), QString::fromLatin1(value));
    QCOMPARE(kind(book, s, QStringLiteral("K5")), XlsxReadCell::Kind::sharedString); // never a formula
    QCOMPARE(kind(book, s, QStringLiteral("L5")), XlsxReadCell::Kind::number);
    // Past midnight: the end is the next day, the date, weekday and hour the start's.
    QCOMPARE(qRound64(text(book, s, QStringLiteral("B6")).toDouble() * 86'400'000.0),
             qRound64(serialOf(QDateTime(QDate(2025, 4, 2), QTime(0, 15))) * 86'400'000.0));
    QCOMPARE(text(book, s, QStringLiteral("C6")).toDouble(), serialOf(QDateTime(QDate(2025, 4, 1), QTime(0, 0))));
    // Empty texts are blank cells that keep their style; the odd row has the shade.
    QCOMPARE(kind(book, s, QStringLiteral("K6")), XlsxReadCell::Kind::blank);
    QCOMPARE(style(book, s, QStringLiteral("K6")).fill, u"FFF8FAFC");
    QCOMPARE(kind(book, s, QStringLiteral("L6")), XlsxReadCell::Kind::blank);
    QCOMPARE(style(book, s, QStringLiteral("L6")).hAlign, u"right");
    QCOMPARE(style(book, s, QStringLiteral("A6")).fill, u"FFF8FAFC");
    QCOMPARE(style(book, s, QStringLiteral("A5")).fill, u"FFFFFFFF");
    // The hours are worked out from the whole minutes, 1 / 60 = 0.0167, and not from the seconds,
    // which would give 0.025.
    QVERIFY(std::abs(text(book, s, QStringLiteral("G7")).toDouble() - 1.0 / 60.0) < 1e-12); // 90 s: 1 minute
    QCOMPARE(style(book, s, QStringLiteral("G7")).numberFormat, u"0.0");
    QVERIFY(!sessions.cell(QStringLiteral("A9")));
}

// Today is in mid-June, but the period runs to 31 December, so the days and months still to come
// are part of the tables.
void TestHistoryWorkbook::aYear()
{
    const QDate today(2025, 6, 15);
    ExportData data = workbookData(ExportSelection(ExportPeriod::thisYear),
                                   {workbookSession(QStringLiteral("y-2"), QDateTime(QDate(2025, 6, 14), QTime(7, 0)), 3600,
                                                    QStringLiteral("estudo")),
                                    workbookSession(QStringLiteral("y-1"), QDateTime(QDate(2025, 1, 10), QTime(7, 0)), 1800,
                                                    QStringLiteral("estudo"))},
                                   today);
    const XlsxReadBack book = readBack(data, QDateTime(today, QTime(12, 0)));
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    const QString a = QStringLiteral("Analises");
    // 365 days from row 3 end in row 367.
    QCOMPARE(text(book, a, QStringLiteral("A367")).toDouble(), serialOf(QDateTime(QDate(2025, 12, 31), QTime(0, 0))));
    QVERIFY(!book.sheet(a)->cell(QStringLiteral("A368")));
    QCOMPARE(text(book, a, QStringLiteral("P3")), u"jan./2025");
    QCOMPARE(text(book, a, QStringLiteral("Q3")), u"30");
    // Month n is in row n + 2, so May is in row 7 and June in row 8. May has no session and must
    // still be there, or the later months would move up.
    QCOMPARE(text(book, a, QStringLiteral("P7")), u"mai./2025");
    QCOMPARE(text(book, a, QStringLiteral("Q8")), u"60");
    QCOMPARE(text(book, a, QStringLiteral("P14")), u"dez./2025");
    QVERIFY(!book.sheet(a)->cell(QStringLiteral("P15")));
    const test::XlsxReadSheet &charts = *book.sheet(QStringLiteral("Graficos"));
    // No session has a tag, so the tag chart is missing. The monthly chart stands where the week
    // has its weekday chart, at row 22 and column 11.
    QCOMPARE(charts.charts.size(), 4);
    QCOMPARE(charts.charts[0].categories, u"Analises!$A$3:$A$367");
    QCOMPARE(charts.charts[3].title, u"Minutos por mes");
    QCOMPARE(charts.charts[3].categories, u"Analises!$P$3:$P$14");
    QCOMPARE(charts.charts[3].values, u"Analises!$Q$3:$Q$14");
    QCOMPARE(anchors(charts), (QList<Anchor>{{3, 0, 19, 10}, {3, 11, 19, 21}, {22, 0, 38, 10}, {22, 11, 38, 21}}));
    // 2 of 365 days are 0.55 percent, which rounds to 1 and not down to 0.
    QCOMPARE(text(book, QStringLiteral("Resumo"), QStringLiteral("B14")), u"1% dos dias do periodo tiveram foco");
}

// Runs the real save() against a temporary folder: a first export without sessions, then one with
// a session within the same minute. Both get the same file name, and the second must take the
// place of the first.
void TestHistoryWorkbook::savedIntoDownloadsTwiceInAMinute()
{
    QTemporaryDir downloads;
    system::FolderFileSaver saver(downloads.filePath(QStringLiteral("Downloads")));
    // Puts the folder saver in place of the real one for this scope. It is declared after the
    // saver and therefore destroyed before it, so the seam never refers to a saver that is gone.
    system::ScopedSeam<system::DownloadsSaver> seam(saver);
    // 21:05 in Brasília is already 01:05 on 15 March in Berlin. The 14 and the 2105 in the
    // expected file name therefore show which clock was used.
    ScopedFixedClock clock(QDateTime(QDate(2025, 3, 14), QTime(21, 5, 10), QTimeZone(-3 * 3600)).toUTC()); // named on the Brasília clock
    const HistoryExcelExportService service(QStringLiteral("kelvra.com.br"));
    ExportData first = workbookData(ExportSelection(ExportPeriod::today), {}, QDate(2025, 3, 14));
    first.username = QStringLiteral("estudante_1");
    auto saved = test::runTask(service.save(first), 30000);
    QVERIFY(saved.finished());
    const QString expected = QDir(saver.folder()).absoluteFilePath(QStringLiteral("estudante_1-20250314-2105-Focus-Kelvra.xlsx"));
    QCOMPARE(saved.value(), expected);
    QCOMPARE(test::readXlsx(expected).sheetNames().size(), 4);

    // From 21:05:10 to 21:05:50, still inside the minute. The file name has no seconds, so it
    // stays the same.
    clock.advance(std::chrono::seconds(40));
    // Unlike the first export this one has a session, whose id shows below which of the two
    // contents the file holds.
    ExportData second = workbookData(ExportSelection(ExportPeriod::today),
                                     {workbookSession(QStringLiteral("late"), QDateTime(QDate(2025, 3, 14), QTime(20, 0)), 600,
                                                      QStringLiteral("estudo"))},
                                     QDate(2025, 3, 14));
    second.username = QStringLiteral("estudante_1");
    auto again = test::runTask(service.save(second), 30000);
    QVERIFY(again.finished());
    QCOMPARE(again.value(), expected);
    const XlsxReadBack book = test::readXlsx(expected);
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QCOMPARE(text(book, QStringLiteral("Sessoes"), QStringLiteral("M5")), u"late");
    // Hidden files are counted too, so a temporary file left behind by the save would be noticed,
    // as would a second copy under another name.
    QCOMPARE(QDir(saver.folder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

KELVRA_TEST_CLASS(TestHistoryWorkbook)
#include "tst_history_workbook.moc"
