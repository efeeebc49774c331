// The spreadsheet export against the local backend: rows served for the raw-rows call,
// the workbook written through the save dialog to a real file and read back with
// minizip, cell by cell (kinds, texts, the date rule, tags, a formula-looking title), the
// file name on a fixed clock, and the outcomes without a file.

#include "features/screens/simulations/services/simulation_export_service.h"
#include "platform/async/clock.h"
#include "simulation_export_fixture.h"
#include "platform/system/save_file_dialog.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/xlsx_read_back.h"

#include <QTemporaryDir>
#include <QTest>
#include <ctime>

using namespace kelvra;
using test::XlsxReadCell;

// Drives the real export service end to end, once per data row, against a local backend started
// and stopped around each row. A test first queues the backend's answer to the raw-rows call, then
// puts a recording dialog in place of the save dialog, and only then awaits the export. One test
// reads a single cell back per row, the other checks the error code, the dialog count and the
// empty folder. Both run in a fixed time zone, which the expected dates and file name depend on.
Q_DECLARE_METATYPE(XlsxReadCell::Kind)

class TestSimulationExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Dates are written in the device's zone: Brasília here, three hours behind UTC.
        m_tz = qgetenv("TZ");
        qputenv("TZ", "America/Sao_Paulo");
        // The C library keeps the zone it last read, so the changed variable is applied explicitly
        // before any date is converted.
        tzset();
    }
    void cleanupTestCase()
    {
        // qgetenv gives an empty array for an unset variable, so empty is put back as unset rather
        // than as an empty zone name.
        if (m_tz.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_tz);
        tzset();
    }
    // Qt Test calls this before each data row, not once per function, so a queued answer or
    // signed-up account cannot carry over from one row to the next.
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        QVERIFY(!m_session.signUp(test::LocalSession::email("ana")).isEmpty());
    }
    void cleanup() { m_session.stop(); }

    void cellsFollowTheColumnRules_data()
    {
        QTest::addColumn<QString>("ref");
        // QFETCH can hand this enum back because it is declared as a metatype above.
        QTest::addColumn<XlsxReadCell::Kind>("kind"); // other: no cell (blank)
        QTest::addColumn<QString>("text");
        using K = XlsxReadCell::Kind;
        // Row 1 holds the titles, so the first served row is sheet row 2; columns run from A to O.
        QTest::newRow("title row") << "A1" << K::sharedString << "Data";
        QTest::newRow("last title") << "O1" << K::sharedString << "Tempo (s)";
        QTest::newRow("accented title") << "F1" << K::sharedString << "Questão nº";
        // 09:00 here is 12:00 UTC moved back three hours. The next row has no zone and must stay
        // at 12:00, unshifted.
        QTest::newRow("UTC date in local time") << "A2" << K::sharedString << "01/03/2026 09:00";
        QTest::newRow("date without zone as given") << "A3" << K::sharedString << "01/03/2026 12:00";
        QTest::newRow("unparsable date") << "A4" << K::other << "";
        QTest::newRow("offset date in local time") << "A5" << K::sharedString << "01/03/2026 23:30";
        QTest::newRow("title") << "B2" << K::sharedString << "Simulado OBMEP";
        QTest::newRow("formula-looking title stays text") << "B3" << K::sharedString << "=HYPERLINK(\"x.test\",\"abrir\")";
        // The text "42" would read the same from a number cell; only the kind comparison tells
        // them apart.
        QTest::newRow("number title as text") << "B4" << K::sharedString << "42";
        QTest::newRow("with room") << "C2" << K::sharedString << "sim";
        // The string "true" does not count as the boolean true, so it is written as "não"; column
        // N follows the same rule.
        QTest::newRow("text true is not true") << "C3" << K::sharedString << "não";
        QTest::newRow("olympiad source") << "D2" << K::sharedString << "Olimpíada";
        QTest::newRow("ENEM source") << "D3" << K::sharedString << "ENEM";
        QTest::newRow("other source") << "D4" << K::sharedString << "Olimpíada";
        QTest::newRow("absent source") << "D5" << K::sharedString << "Olimpíada";
        QTest::newRow("exam") << "E2" << K::sharedString << "OBMEP";
        QTest::newRow("absent exam") << "E3" << K::other << "";
        QTest::newRow("order") << "F2" << K::number << "3";
        // Zero is a value in the order and seconds columns, even when the field is absent, but
        // means blank for year, stage and difficulty.
        QTest::newRow("order 0 is the number 0") << "F3" << K::number << "0";
        QTest::newRow("order integer part") << "F4" << K::number << "7";
        QTest::newRow("absent order is 0") << "F5" << K::number << "0";
        QTest::newRow("year") << "G2" << K::number << "2019";
        QTest::newRow("year 0 is blank, not 0") << "G3" << K::other << "";
        QTest::newRow("year integer part") << "G4" << K::number << "2021";
        QTest::newRow("level") << "H2" << K::number << "2";
        QTest::newRow("null level is blank") << "H3" << K::other << "";
        QTest::newRow("stage 0 is blank") << "I3" << K::other << "";
        QTest::newRow("area") << "J2" << K::sharedString << "matematica";
        QTest::newRow("subarea") << "K2" << K::sharedString << "algebra";
        QTest::newRow("tags as labels") << "L2" << K::sharedString << "Análise combinatória, MDC";
        QTest::newRow("no tags") << "L3" << K::other << "";
        QTest::newRow("formula-looking tag stays text") << "L4" << K::sharedString << "=1+1";
        QTest::newRow("difficulty") << "M2" << K::number << "7";
        QTest::newRow("difficulty 0 is blank") << "M3" << K::other << "";
        QTest::newRow("right") << "N2" << K::sharedString << "sim";
        QTest::newRow("text true is not right") << "N3" << K::sharedString << "não";
        QTest::newRow("seconds") << "O2" << K::number << "95";
        QTest::newRow("absent seconds is 0") << "O3" << K::number << "0";
        QTest::newRow("seconds integer part") << "O4" << K::number << "12";
        // The fixture rows fill sheet rows 2 to 5, so row 6 must hold nothing.
        QTest::newRow("nothing past the rows") << "A6" << K::other << "";
    }
    void cellsFollowTheColumnRules()
    {
        QFETCH(QString, ref);
        QFETCH(XlsxReadCell::Kind, kind);
        QFETCH(QString, text);
        // 14:05:30 UTC is 11:05 in the test zone, which gives the suffix 20260302-1105 checked
        // below; the seconds are dropped.
        ScopedFixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(14, 5, 30), Qt::UTC));
        serveRows(test::exportFixtureRows());
        QTemporaryDir dir;
        system::RecordingSaveFileDialog dialog;
        dialog.answer = dir.filePath(QStringLiteral("planilha.xlsx"));
        system::ScopedSeam<system::SaveFileDialog> seam(dialog);
        KELVRA_AWAIT(outcome, SimulationExportService::instance().exportAll());
        // An empty optional means success; "-" takes its place so that a failing comparison prints
        // the error code.
        QCOMPARE(outcome.value().value_or(QStringLiteral("-")), u"-");

        // The size is checked first because the lines below index the first request.
        QCOMPARE(dialog.asked.size(), 1);
        QCOMPARE(dialog.asked[0].suggestedName, u"simulados-kelvra-20260302-1105");
        QCOMPARE(dialog.asked[0].extension, u"xlsx");
        QCOMPARE(dialog.asked[0].mimeType, u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");

        const test::XlsxReadBack book = test::readXlsx(*dialog.answer);
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        QCOMPARE(book.sheetName, u"Questoes");
        const auto cell = book.cell(ref);
        // A blank passes in two forms: no cell at all, or a cell with empty text.
        if (kind == XlsxReadCell::Kind::other) {
            QVERIFY2(!cell || cell->text.isEmpty(), qPrintable(cell ? cell->text : QString()));
            return;
        }
        // Stops here when the cell is absent, since the comparisons below dereference it.
        QVERIFY(cell);
        QCOMPARE(cell->kind, kind);
        QCOMPARE(cell->text, text);
    }

    void outcomesWithoutAFile_data()
    {
        QTest::addColumn<QString>("served");  // "rows", "none" or "failure"
        QTest::addColumn<QString>("answer");  // "cancel", "folder" (not writable) or "file"
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("no rows: no dialog") << "none" << "file" << "empty" << 0;
        QTest::newRow("fetch failure") << "failure" << "file" << "network_error" << 0;
        QTest::newRow("dialog closed") << "rows" << "cancel" << "cancelled" << 1;
        QTest::newRow("write failed") << "rows" << "folder" << "save_failed" << 1;
    }
    // Each case must end with its own error code and leave no file behind. The dialog count shows
    // how far the export got: 0 means it stopped before asking for a path, 1 means it failed or
    // was cancelled afterwards.
    void outcomesWithoutAFile()
    {
        QFETCH(QString, served);
        QFETCH(QString, answer);
        QFETCH(QString, outcome);
        QFETCH(int, dialogs);
        if (served == QLatin1String("rows"))
            serveRows(test::exportFixtureRows());
        else if (served == QLatin1String("none"))
            serveRows(Json::array());
        else
            QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                                       Json{{"path", "/rest/v1/rpc/get_my_simulation_raw"}, {"count", 1}, {"status", 503}})
                         .status,
                     204);
        // With "cancel" the answer stays unset, as when the user closes the dialog. "folder" names
        // a path whose parent folders don't exist, so opening the file fails whatever the user's
        // permissions. "file" is a writable path, so an export that wrongly went on would leave a
        // file to be found.
        QTemporaryDir dir;
        system::RecordingSaveFileDialog dialog;
        if (answer == QLatin1String("folder"))
            dialog.answer = dir.filePath(QStringLiteral("no/such/folder/planilha.xlsx"));
        else if (answer == QLatin1String("file"))
            dialog.answer = dir.filePath(QStringLiteral("planilha.xlsx"));
        system::ScopedSeam<system::SaveFileDialog> seam(dialog);
        KELVRA_AWAIT(result, SimulationExportService::instance().exportAll());
        QCOMPARE(result.value().value_or(QStringLiteral("-")), outcome);
        QCOMPARE(dialog.asked.size(), dialogs);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    }

private:
    // Uses the failure control with status 200 to replace the answer of the next raw-rows call
    // with these rows. The count of 1 covers a single call, so it must run before each export; 204
    // is the control's own reply, not the export's.
    void serveRows(const Json &rows)
    {
        QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                                   Json{{"path", "/rest/v1/rpc/get_my_simulation_raw"}, {"count", 1}, {"status", 200},
                                        {"body", Json{{"success", true}, {"rows", rows}}}})
                     .status,
                 204);
    }

    test::LocalSession m_session;
    QByteArray m_tz;
};

// The class has Q_OBJECT inside a .cpp file, so its moc output is included below, after the full
// definition.
KELVRA_TEST_CLASS(TestSimulationExport)
#include "tst_simulation_export.moc"
