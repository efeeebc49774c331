// The debug panel's way to the cycle's sheets: each entry waits for its own controller's
// first load, opens its sheet over the screen with what the cycle holds (or says what is
// missing), and answers the panel's status line when the sheet closes.

#include "features/screens/study_cycle/widgets/commitment_sheet.h"
#include "features/screens/study_cycle/widgets/cycle_debug_sheets.h"
#include "features/screens/study_cycle/widgets/exam_event_sheet.h"
#include "features/screens/study_cycle/widgets/window_editor_sheet.h"
#include "support/multi_test.h"
#include "time_sheet_support.h"

using namespace kelvra;
using namespace kelvra::test;

// Drives openCycleDebugSheet through rows that either open a sheet, which the test then closes, or
// end at once with a message. Both kinds finish on the same comparison of the returned status
// text.
class TestCycleDebugSheets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after every data row, so the time source set by one row cannot reach the
    // next.
    void cleanup()
    {
        setCycleDeclaredTimeSource({});
        m_world.stop();
    }

    void opensEachSheet_data()
    {
        QTest::addColumn<bool>("fixture");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<QString>("opened"); // the sheet's object name, empty when none opens
        QTest::addColumn<QString>("status");
        QTest::newRow("windows") << true << int(CycleDebugSheet::windows) << "WindowEditorSheet" << "Fechado sem salvar.";
        QTest::newRow("commitments") << true << int(CycleDebugSheet::commitments) << "CommitmentSheet" << "Compromissos fechados.";
        QTest::newRow("exam") << true << int(CycleDebugSheet::exam) << "ExamEventSheet" << "Simulado fechado.";
        // Without the fixture no sheet opens, and the status alone must say what is needed.
        QTest::newRow("commitments without a group") << false << int(CycleDebugSheet::commitments) << ""
                                                     << "Crie um grupo com uma matéria antes.";
        QTest::newRow("exam without a group") << false << int(CycleDebugSheet::exam) << "" << "Crie um grupo antes.";
    }
    void opensEachSheet()
    {
        QFETCH(bool, fixture);
        QFETCH(int, sheet);
        QFETCH(QString, opened);
        QFETCH(QString, status);
        QVERIFY(m_world.start(fixture));
        setCycleDeclaredTimeSource({[] { return std::optional<QString>(); }, [] { return gatedDeclaredTime(nullptr); }});
        QWidget *host = m_world.window(390);
        auto answer = startSheet(answerOf(openCycleDebugSheet(host, CycleDebugSheet(sheet))));
        // A row with no sheet name skips straight to the answer, which must then arrive without
        // any close.
        if (!opened.isEmpty()) {
            QWidget *shown = nullptr;
            // The sheet appears only after asynchronous loading, so the lookup is repeated until
            // it is found and visible; the lambda also leaves the pointer in shown for the close
            // below.
            QVERIFY(waitUntil([&] {
                shown = host->findChild<QWidget *>(opened);
                return shown && shown->isVisible();
            }));
            // Closing with an invalid QVariant hands back no result, hence statuses such as
            // "Fechado sem salvar."
            ui::ModalRoute::of(shown)->close(QVariant());
        }
        QVERIFY(waitUntil([&] { return answer.done(); }));
        QCOMPARE(**answer.value, std::optional<QString>(status));
    }

private:
    // Turns the QString task into one yielding an optional, the type compared at the end of the
    // test. The task is taken by value so that the coroutine's frame owns it while suspended.
    static QCoro::Task<std::optional<QString>> answerOf(QCoro::Task<QString> task)
    {
        co_return co_await std::move(task);
    }

    SheetWorld m_world;
};

KELVRA_TEST_CLASS(TestCycleDebugSheets)

#include "tst_cycle_debug_sheets.moc"
