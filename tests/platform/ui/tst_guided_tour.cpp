// The guided tour walks its steps with the buttons each step allows, rings the target of
// the step on screen, and ends exactly once: finished from the last step, dismissed by a
// click beside its tooltip or Escape.

#include "platform/ui/guided_tour.h"
#include "support/multi_test.h"
#include "ui_test_support.h"

#include <QPushButton>
#include <QSignalSpy>

using namespace kelvra::ui;

// Plays clicks and key presses on a GuidedTour over a 390 × 700 window and compares the signals it
// sends with a table of expected logs. walksItsSteps_data supplies the rows and walksItsSteps runs
// once for each, checking the visible buttons after every action that leaves the tour open.
// ringsTheTargetOnScreen calls next() directly and looks at the geometry of the highlight and
// tooltip. The tour is held in a QPointer because it is deleted after it ends, which turns the
// pointer null.
class TestGuidedTour : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadFonts(); }
    void walksItsSteps_data();
    void walksItsSteps();
    void ringsTheTargetOnScreen();
};

namespace {

QPoint centreIn(QWidget *window, QWidget *w)
{
    // Maps from the widget's own coordinates to the window's: a 40 × 40 button at (300, 10) has
    // its centre at (19, 19), which becomes (319, 29).
    return w->mapTo(window, w->rect().center());
}

} // namespace

void TestGuidedTour::walksItsSteps_data()
{
    // The words are matched in walksItsSteps, where one that fits no other branch is played as
    // Escape, so a misspelt action would dismiss the tour.
    QTest::addColumn<QStringList>("actions"); // next, done, previous, outside, escape, tooltip
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("ended");

    // Pressing done completes the last step before finishing, hence "completed 1" ahead of
    // "finished".
    QTest::newRow("forward to the end") << QStringList{"next", "done"}
                                        << QStringList{"completed 0", "completed 1", "finished"} << true;
    // Going back logs nothing, and leaving step 0 a second time completes it again, so "completed
    // 0" appears twice.
    QTest::newRow("back and forward again")
        << QStringList{"next", "previous", "next", "done"}
        << QStringList{"completed 0", "completed 0", "completed 1", "finished"} << true;
    // The step on screen when the tour is dismissed is not reported as completed.
    QTest::newRow("a click beside the tooltip dismisses") << QStringList{"next", "outside"}
                                                          << QStringList{"completed 0", "dismissed"} << true;
    QTest::newRow("Escape dismisses") << QStringList{"escape"} << QStringList{"dismissed"} << true;
    QTest::newRow("a click on the tooltip keeps it") << QStringList{"tooltip"} << QStringList{} << false;
}

void TestGuidedTour::walksItsSteps()
{
    QFETCH(QStringList, actions);
    QFETCH(QStringList, log);
    QFETCH(bool, ended);

    auto window = test::shownWindow({390, 700});
    auto *first = new QPushButton(QStringLiteral("filtro"), window.get());
    first->setGeometry(300, 10, 40, 40);
    auto *second = new QPushButton(QStringLiteral("menu"), window.get());
    second->setGeometry(340, 10, 40, 40);
    // The window is already on screen, and children added to a visible parent stay hidden until
    // shown.
    first->show();
    second->show();
    // The first step only goes forward; the last one goes back or ends.
    const auto buttons = [](int step) {
        return step == 0 ? GuidedTourButtons{.previous = false, .next = true, .done = false}
                         : GuidedTourButtons{.previous = true, .next = false, .done = true};
    };
    // Targets are given as functions, not pointers. The buttons function is passed in here and
    // called again below as the expected answer.
    QPointer<GuidedTour> tour = GuidedTour::start(window.get(),
                                                  {{[first] { return first; }, QStringLiteral("Filtrar"), QStringLiteral("a")},
                                                   {[second] { return second; }, QStringLiteral("Menu"), QStringLiteral("b")}},
                                                  buttons);
    QVERIFY(tour);
    QStringList heard;
    // All three signals write to one list, so the comparison also covers their order relative to
    // each other.
    connect(tour, &GuidedTour::stepCompleted, window.get(), [&heard](int s) { heard << QStringLiteral("completed %1").arg(s); });
    connect(tour, &GuidedTour::finished, window.get(), [&heard] { heard << QStringLiteral("finished"); });
    connect(tour, &GuidedTour::dismissed, window.get(), [&heard] { heard << QStringLiteral("dismissed"); });

    for (const QString &action : actions) {
        QVERIFY2(tour && tour->isVisible(), qPrintable(action));
        // Stays null for outside, tooltip and escape, which are handled by the branches below.
        QPushButton *button = action == QLatin1String("next")       ? tour->nextButton()
                              : action == QLatin1String("done")     ? tour->doneButton()
                              : action == QLatin1String("previous") ? tour->previousButton()
                                                                    : nullptr;
        if (button) {
            // Only the buttons the step allows can be pressed.
            QVERIFY2(button->isVisible(), qPrintable(action));
            test::click(window.get(), centreIn(window.get(), button));
        } else if (action == QLatin1String("outside")) {
            // Near the bottom left corner, at (10, 690) in a window 700 high, away from both
            // targets at the top.
            test::click(window.get(), {10, window->height() - 10});
        } else if (action == QLatin1String("tooltip")) {
            test::click(window.get(), tour->tooltip()->mapTo(window.get(), QPoint(4, 4)));
        } else {
            QTest::keyClick(tour.data(), Qt::Key_Escape);
        }
        // An action that ends the tour may leave it hidden or already deleted, so both are checked
        // before its buttons are read.
        if (tour && tour->isVisible()) {
            const GuidedTourButtons allowed = buttons(tour->step());
            QCOMPARE(tour->nextButton()->isVisible(), allowed.next);
            QCOMPARE(tour->doneButton()->isVisible(), allowed.done);
            QCOMPARE(tour->previousButton()->isVisible(), allowed.previous);
        }
    }
    QCOMPARE(heard, log);
    // Retries while events are processed, since the deletion may come after the call that ended
    // the tour.
    if (ended)
        QTRY_VERIFY(!tour);
    else
        QVERIFY(tour && tour->isVisible());
    // Whatever the tour did, the page under it takes clicks again once it has gone.
    if (ended) {
        // Counts clicks on a button the tour had covered; exactly one means nothing is left on top
        // to swallow it.
        QSignalSpy clicked(first, &QPushButton::clicked);
        test::click(window.get(), centreIn(window.get(), first));
        QCOMPARE(clicked.count(), 1);
    }
}

void TestGuidedTour::ringsTheTargetOnScreen()
{
    auto window = test::shownWindow({390, 700});
    auto *near = new QPushButton(QStringLiteral("topo"), window.get());
    near->setGeometry(340, 8, 40, 40);
    auto *low = new QPushButton(QStringLiteral("rodapé"), window.get());
    low->setGeometry(20, 640, 40, 40);
    near->show();
    low->show();
    // Never assigned, so the third step's function returns null, like a target that has been
    // destroyed.
    QPointer<QWidget> rebuilt;
    QPointer<GuidedTour> tour = GuidedTour::start(
        window.get(),
        {{[near] { return near; }, QStringLiteral("Um"), QStringLiteral("no topo, à direita")},
         {[low] { return low; }, QStringLiteral("Dois"), QStringLiteral("no pé da janela")},
         {[&rebuilt] { return rebuilt.data(); }, QStringLiteral("Três"), QStringLiteral("sem alvo")}},
        {});
    QVERIFY(tour);
    // The order matches the steps, and next() closes each pass: after the second target the tour
    // stands on the third step, which the checks after the loop rely on.
    for (QWidget *target : {static_cast<QWidget *>(near), static_cast<QWidget *>(low)}) {
        // The targets are direct children of the window, so pos() is in window coordinates and has
        // to be mapped into the tour's before comparing.
        const QRect box(tour->mapFrom(window.get(), target->pos()), target->size());
        QVERIFY(tour->highlight().contains(QRectF(box)));
        const QRect tip = tour->tooltip()->geometry();
        QVERIFY(!tip.intersects(box));
        QVERIFY(tour->rect().contains(tip));
        tour->next();
    }
    // A step whose target is gone still shows its text, centred, with nothing ringed.
    QVERIFY(tour->highlight().isEmpty());
    // Asks only that the tooltip covers the tour's middle point, not that the two centres match to
    // the pixel.
    QVERIFY(tour->tooltip()->geometry().contains(tour->rect().center()));
}

KELVRA_TEST_CLASS(TestGuidedTour)
#include "tst_guided_tour.moc"
