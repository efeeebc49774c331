// The weekly-lock sheet: its arithmetic as a table of (block, pool, target, slider moves)
// against the lowest lock, the slider's range, divisions and position, the value shown and
// the minutes "Travar" answers; the slider moved by the pointer along its divisions; and
// every way out of the sheet and of the dialog (only "Travar" answers a value).

#include "app/features/screens/study_cycle/widgets/cycle_card_reading.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_presenter.h"
#include "features/screens/study_cycle/widgets/weekly_lock_sheet.h"
#include "platform/ui/fonts.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/coro_test.h"
#include "support/event_wait.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QTest>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// The target is in seconds, while the block and pool the sheet takes beside it are in minutes. A
// target of 0 stands for a subject without one. The name matters too: waysOut looks for it in the
// title, "Travar Matemática".
StudyCycleSubject lockSubject(int targetSeconds)
{
    StudyCycleSubject s;
    s.id = QStringLiteral("s1");
    s.name = QStringLiteral("Matemática");
    s.targetSecondsWeek = targetSeconds;
    return s;
}

} // namespace

// Qt Test pairs each "_data" slot with the slot of the same name and runs that slot once per row,
// so renaming one of a pair without the other leaves the test without its rows.
class TestWeeklyLockSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A failure here keeps the rest of the class from running, so no sheet is measured or clicked
    // without the kit's fonts.
    void initTestCase() { QVERIFY(ui::loadKitFonts(buildDataPath(u"fonts"))); }

    void arithmetic_data()
    {
        // Each row streams its values in the order of these columns and with their exact types:
        // hence 25.0 and not 25 for the position. A plain string literal is stored as a QString.
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("pool");
        QTest::addColumn<int>("targetSeconds");
        QTest::addColumn<QList<double>>("moves"); // slider values, in order
        QTest::addColumn<int>("minLock");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("divisions");
        QTest::addColumn<double>("position");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("chosen");
        // The expected values follow from the inputs: half of 50 is the minimum of 25, (600 − 25)
        // / 15 = 38.33 gives 38 divisions, and 25 / 15 = 1.67 rounds to 2 steps, so the answer is
        // 30 although 25min is shown.
        QTest::newRow("50-minute blocks, no target") << 50 << 600 << 0 << QList<double>{} << 25 << 600 << 38 << 25.0 << "25min" << 30;
        // Half of 25 would be 12.5; the lowest lock expected is 15.
        QTest::newRow("25-minute blocks") << 25 << 600 << 0 << QList<double>{} << 15 << 600 << 39 << 15.0 << "15min" << 15;
        QTest::newRow("30-minute blocks") << 30 << 600 << 0 << QList<double>{} << 15 << 600 << 39 << 15.0 << "15min" << 15;
        // Half of 45 is 22.5, expected as 23. The answer is again a multiple of 15: 23 / 15 =
        // 1.53, so 30.
        QTest::newRow("45-minute blocks") << 45 << 600 << 0 << QList<double>{} << 23 << 600 << 38 << 23.0 << "23min" << 30;
        QTest::newRow("60-minute blocks") << 60 << 600 << 0 << QList<double>{} << 30 << 600 << 38 << 30.0 << "30min" << 30;
        QTest::newRow("90-minute blocks") << 90 << 600 << 0 << QList<double>{} << 45 << 600 << 37 << 45.0 << "45min" << 45;
        QTest::newRow("no pool: twenty hours") << 50 << 0 << 7200 << QList<double>{} << 25 << 1200 << 78 << 120.0 << "2h" << 120;
        // The maximum is 25 + 45 = 70, not the pool's 30, which leaves the slider 45 / 15 = 3
        // divisions.
        QTest::newRow("small pool keeps 45 above the minimum") << 50 << 30 << 0 << QList<double>{} << 25 << 70 << 3 << 25.0 << "25min" << 30;
        QTest::newRow("large pool stops at 3000") << 50 << 5000 << 0 << QList<double>{} << 25 << 3000 << 198 << 25.0 << "25min" << 30;
        // (100 − 15) / 15 = 5.67 rounds up to 6 divisions. At the far end 100 / 15 = 6.67 rounds
        // to 7 steps, so the answer, 105, passes the maximum of 100.
        QTest::newRow("slider end above the maximum") << 30 << 100 << 0 << QList<double>{100} << 15 << 100 << 6 << 100.0 << "1h40" << 105;
        // 48000 s is 800 minutes. Only the slider's position is held to 600; the text keeps 13h20
        // and the answer is 53 steps of 15, 795. Once the slider moves, as in the next row, all
        // three follow it.
        QTest::newRow("target above the maximum, untouched")
            << 50 << 600 << 48000 << QList<double>{} << 25 << 600 << 38 << 600.0 << "13h20" << 795;
        QTest::newRow("target above the maximum, then moved")
            << 50 << 600 << 48000 << QList<double>{300} << 25 << 600 << 38 << 300.0 << "5h" << 300;
        QTest::newRow("target of 2250 minutes") << 50 << 5000 << 135000 << QList<double>{} << 25 << 3000 << 198 << 2250.0 << "37h30" << 2250;
        // 210000 s is 3500 minutes. Unlike a target that only exceeds the pool's maximum, this one
        // is cut to 3000 in the text and the answer as well.
        QTest::newRow("target beyond 3000") << 50 << 5000 << 210000 << QList<double>{} << 25 << 3000 << 198 << 3000.0 << "50h" << 3000;
        // 37.5 minutes: 2.5 steps of 15, the half away from zero; the shown value rounds too.
        QTest::newRow("halves away from zero") << 30 << 600 << 0 << QList<double>{60, 37.5} << 15 << 600 << 39 << 37.5 << "38min" << 45;
        // The target in seconds rounds to whole minutes first: 89.5 → 90.
        QTest::newRow("target rounds to minutes") << 50 << 600 << 5370 << QList<double>{} << 25 << 600 << 38 << 90.0 << "1h30" << 90;
    }
    void arithmetic()
    {
        // QFETCH finds a column by the variable's own name and type, so both must match the
        // addColumn calls.
        QFETCH(int, block);
        QFETCH(int, pool);
        QFETCH(int, targetSeconds);
        QFETCH(QList<double>, moves);
        QFETCH(int, minLock);
        QFETCH(int, maximum);
        QFETCH(int, divisions);
        QFETCH(double, position);
        QFETCH(QString, shown);
        QFETCH(int, chosen);
        // The same numbers must hold in both forms, so each row builds the sheet twice.
        for (bool desktop : {false, true}) {
            WeeklyLockSheet sheet(block, pool, lockSubject(targetSeconds), desktop, desktop ? 1024 : 390);
            // Moves apply in order and the last one decides: {60, 37.5} ends at 37.5.
            for (double v : moves)
                sheet.moveSlider(v);
            QCOMPARE(sheet.minLock(), minLock);
            QCOMPARE(sheet.maximum(), maximum);
            QCOMPARE(sheet.divisions(), divisions);
            QCOMPARE(sheet.position(), position);
            QCOMPARE(sheet.shownValue(), shown);
            QCOMPARE(sheet.chosen(), chosen);
            // The slider is checked apart from the sheet, so that the two can't disagree on range,
            // divisions or position.
            QCOMPARE(sheet.slider()->minimum(), double(minLock));
            QCOMPARE(sheet.slider()->maximum(), double(maximum));
            QCOMPARE(sheet.slider()->divisions(), divisions);
            QCOMPARE(sheet.slider()->position(), position);
        }
    }

    // A press on the slider lands on a division; the sheet follows it.
    void sliderPress()
    {
        QWidget window;
        window.resize(390, 600);
        // The window owns the sheet. Block 50 and pool 600 give the table's first range: 25 to 600
        // in 38 divisions.
        auto *sheet = new WeeklyLockSheet(50, 600, lockSubject(0), false, 390, &window);
        sheet->setGeometry(0, 0, 390, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        WeeklyLockSlider *slider = sheet->slider();
        // The last pixel column must reach the maximum itself, 600, which is also 40 whole steps
        // of 15.
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 1, slider->height() / 2));
        QCOMPARE(sheet->minutes(), 600.0);
        QCOMPARE(sheet->shownValue(), QStringLiteral("10h"));
        QCOMPARE(sheet->chosen(), 600);
        const QPoint middle(slider->width() / 2, slider->height() / 2);
        QTest::mouseClick(slider, Qt::LeftButton, {}, middle);
        const double v = slider->valueAt(middle.x());
        QCOMPARE(sheet->minutes(), v);
        // On a division: a whole number of steps of (600 − 25) / 38 from the minimum.
        const double steps = (v - 25.0) / (575.0 / 38.0);
        // A division is about 15.13 minutes wide, so the quotient is seldom exact in floating
        // point and is compared within a tolerance.
        QVERIFY(std::abs(steps - std::round(steps)) < 1e-9);
        // Starting from the middle leaves room below, so the key can lower the value.
        QTest::keyClick(slider, Qt::Key_Left);
        QVERIFY(sheet->minutes() < v);
    }

    void waysOut_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("how"); // "Travar", "Cancelar", "barrier", "escape"
        QTest::addColumn<int>("answer");  // −1: none
        for (int width : {390, 1024}) {
            const QString form = width >= 700 ? QStringLiteral("dialog") : QStringLiteral("sheet");
            // 7200 s is 120 minutes, already a multiple of 15, so "Travar" answers it unchanged.
            QTest::addRow("Travar, %s", qPrintable(form)) << width << "Travar" << 120;
            QTest::addRow("Cancelar, %s", qPrintable(form)) << width << "Cancelar" << -1;
            QTest::addRow("barrier, %s", qPrintable(form)) << width << "barrier" << -1;
            QTest::addRow("escape, %s", qPrintable(form)) << width << "escape" << -1;
        }
    }
    void waysOut()
    {
        QFETCH(int, width);
        QFETCH(QString, how);
        QFETCH(int, answer);
        ui::ScopedReducedMotion still;
        QWidget window;
        window.resize(width, width >= 700 ? 768 : 844);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TaskResult<std::optional<int>> run = startTask(WeeklyLockSheet::show(&window, 50, 600, lockSubject(7200)));
        WeeklyLockSheet *sheet = nullptr;
        // The sheet appears only as the started task runs, so its pointer is taken inside the
        // wait.
        QVERIFY(waitUntil([&] { return (sheet = window.findChild<WeeklyLockSheet *>()) && sheet->isVisible(); }, 5000));
        // Comparing the two conditions checks both directions: a dialog route from 700 wide, and
        // none below it.
        QCOMPARE(qobject_cast<ui::DialogRoute *>(ui::ModalRoute::of(sheet)) != nullptr, width >= 700);
        if (width >= 700) {
            auto *dialog = window.findChild<DesktopDialog *>();
            QVERIFY(dialog);
            QCOMPARE(dialog->options().title, QStringLiteral("Travar Matemática"));
            QCOMPARE(dialog->options().subtitle, WeeklyLockSheet::explanation());
        } else {
            QVERIFY(accessibleNames(sheet).contains(QStringLiteral("Travar Matemática")));
        }
        // 25 is the lowest lock for the 50-minute block. The whole window is searched, since the
        // note is expected in both forms.
        QVERIFY(accessibleNames(window.window()).contains(WeeklyLockSheet::minimumNote(25)));
        if (how == QLatin1String("Travar"))
            QTest::mouseClick(sheet->lockButton(), Qt::LeftButton, {}, sheet->lockButton()->rect().center());
        else if (how == QLatin1String("Cancelar"))
            QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton, {}, sheet->cancelButton()->rect().center());
        else if (how == QLatin1String("barrier"))
            closePlanningSheet(sheet); // as a tap on the barrier does
        else
            QTest::keyClick(sheet->slider(), Qt::Key_Escape);
        // The sheet is not touched after this point, as closing may destroy it. An empty answer
        // becomes −1 to match the table.
        QVERIFY(waitUntil([&] { return run.finished(); }, 5000));
        QCOMPARE(run.value().value_or(-1), answer);
    }
};

KELVRA_TEST_CLASS(TestWeeklyLockSheet)
#include "tst_weekly_lock_sheet.moc"
