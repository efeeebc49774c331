// Dialogs and bottom sheets: the result each way of closing yields (awaited before or
// after it closes), the dismissible flag guarding the barrier and Escape, dragging a
// sheet, focus kept inside and given back, and the page usable again afterwards.

#include "platform/ui/dialog_route.h"
#include "platform/ui/motion.h"
#include "platform/ui/overlay_layer.h"
#include "platform/ui/sheet_route.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace kelvra::ui;

namespace {

// A card with an "OK" button that closes its route with 42.
QWidget *answerCard(QPushButton **ok)
{
    auto *card = new QWidget();
    card->setFixedSize(240, 140);
    auto *layout = new QVBoxLayout(card);
    layout->addStretch();
    auto *button = new QPushButton(QStringLiteral("OK"), card);
    QObject::connect(button, &QPushButton::clicked, button, [button] { ModalRoute::of(button)->close(42); });
    layout->addWidget(button);
    *ok = button;
    return card;
}

struct Page {
    std::unique_ptr<QWidget> window;
    QPointer<QLineEdit> edit;
    QPointer<QPushButton> button; // lies where dialogs and sheets appear
    int clicks = 0;
};

Page makePage()
{
    Page page;
    page.window = test::shownWindow({400, 600});
    page.edit = new QLineEdit(page.window.get());
    page.edit->setGeometry(10, 10, 200, 30);
    page.edit->show();
    page.button = new QPushButton(QStringLiteral("Página"), page.window.get());
    page.button->setGeometry(0, 300, 400, 300);
    page.button->show();
    page.window->activateWindow();
    if (!QTest::qWaitForWindowActive(page.window.get()))
        qWarning("window not active");
    page.edit->setFocus();
    return page;
}

} // namespace

class TestModal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadFonts(); }
    void init() { Motion::setReduced(true); }
    void cleanup() { Motion::setReduced(false); }
    void resultArrives_data();
    void resultArrives();
    void tabStaysInsideTheDialog();
    void dragOverContentScrollsIt_data();
    void dragOverContentScrollsIt();
};

void TestModal::resultArrives_data()
{
    QTest::addColumn<bool>("sheet");
    QTest::addColumn<bool>("dismissible");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("awaitFirst");
    QTest::addColumn<bool>("closes");      // by the input itself; otherwise OK closes it afterwards
    QTest::addColumn<QVariant>("expected");

    const QVariant none;
    QTest::newRow("dialog button, awaited while open") << false << true << "button" << true << true << QVariant(42);
    QTest::newRow("dialog button, awaited after") << false << true << "button" << false << true << QVariant(42);
    QTest::newRow("dialog escape, dismissible") << false << true << "escape" << true << true << none;
    QTest::newRow("dialog barrier, dismissible") << false << true << "barrier" << true << true << none;
    QTest::newRow("dialog escape, not dismissible") << false << false << "escape" << true << false << QVariant(42);
    QTest::newRow("dialog barrier, not dismissible") << false << false << "barrier" << true << false << QVariant(42);
    QTest::newRow("dialog window destroyed") << false << true << "destroy window" << true << true << none;
    QTest::newRow("sheet button") << true << true << "button" << true << true << QVariant(42);
    QTest::newRow("sheet barrier, dismissible") << true << true << "barrier" << true << true << none;
    QTest::newRow("sheet barrier, not dismissible") << true << false << "barrier" << true << false << QVariant(42);
    QTest::newRow("sheet dragged down") << true << true << "long drag" << true << true << none;
    QTest::newRow("sheet short slow drag") << true << true << "short drag" << true << false << QVariant(42);
    QTest::newRow("sheet not draggable") << true << true << "long drag, not draggable" << true << false << QVariant(42);
}

void TestModal::resultArrives()
{
    QFETCH(bool, sheet);
    QFETCH(bool, dismissible);
    QFETCH(QString, input);
    QFETCH(bool, awaitFirst);
    QFETCH(bool, closes);
    QFETCH(QVariant, expected);

    Page page = makePage();
    QWidget *window = page.window.get();
    QObject::connect(page.button, &QPushButton::clicked, [&page] { ++page.clicks; });
    QPushButton *ok = nullptr;
    QWidget *card = answerCard(&ok);
    ModalRoute *route = nullptr;
    if (sheet) {
        route = SheetRoute::show(window, card,
                                 {.dismissible = dismissible, .draggable = !input.contains(QLatin1String("not draggable"))});
    } else {
        route = DialogRoute::show(window, card, {.dismissible = dismissible});
    }
    QPointer<ModalRoute> guard(route);
    QSignalSpy finished(route, &ModalRoute::finished);
    QTRY_VERIFY(route->hasFocus());

    auto outcome = std::make_shared<kelvra::detail::Outcome<QVariant>>();
    const auto await = [route, outcome] { kelvra::fireAndForget(kelvra::detail::settleInto(route->result(), outcome)); };
    if (awaitFirst)
        await();
    else // once closed, while the route is still there: the result is already known
        QObject::connect(route, &ModalRoute::finished, route, await);

    const QPoint onCard = card->mapTo(window, QPoint(card->width() / 2, 10));
    if (input == QLatin1String("button"))
        test::click(window, test::centreIn(window, ok));
    else if (input == QLatin1String("escape"))
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    else if (input == QLatin1String("barrier"))
        test::click(window, QPoint(5, 5));
    else if (input.startsWith(QLatin1String("long drag")))
        test::drag(window, onCard, onCard + QPoint(0, 120));
    else if (input == QLatin1String("short drag"))
        test::drag(window, onCard, onCard + QPoint(0, 30));
    else if (input == QLatin1String("destroy window"))
        page.window.reset();

    if (!closes) {
        // Closing is immediate under reduced motion, so a route still up now stays up.
        QCOMPARE(finished.count(), 0);
        QVERIFY(guard && !guard->isClosing());
        if (sheet)
            QCOMPARE(card->geometry().bottom(), window->height() - 1); // back in place
        test::click(window, test::centreIn(window, ok));
    }
    QTRY_VERIFY(outcome->done);
    QVERIFY(!outcome->error);
    QCOMPARE(*outcome->value, expected);
    if (!page.window)
        return;
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first(), expected);

    // The page is back: focus returns to where it was and a click reaches the button.
    QTRY_VERIFY(!guard);
    QCOMPARE(QApplication::focusWidget(), page.edit.data());
    test::click(window, QPoint(200, 450));
    QCOMPARE(page.clicks, 1);
}

void TestModal::tabStaysInsideTheDialog()
{
    Page page = makePage();
    QWidget *window = page.window.get();
    auto *card = new QWidget();
    card->setFixedSize(240, 140);
    auto *layout = new QVBoxLayout(card);
    auto *first = new QPushButton(QStringLiteral("Cancelar"), card);
    auto *second = new QPushButton(QStringLiteral("Sair"), card);
    layout->addWidget(first);
    layout->addWidget(second);
    DialogRoute::show(window, card);
    QTRY_VERIFY(QApplication::focusWidget() != page.edit);

    QList<QWidget *> visited;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    QCOMPARE(visited, (QList<QWidget *>{first, second, first}));
    QTest::keyClick(window->windowHandle(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), second);
}

// A drag over a scroll area inside a sheet: a sheet with an extent grows to its largest
// share before the content scrolls, and a drag down brings the content back to its top
// before the sheet shrinks; a plain sheet scrolls its content and moves only from the top.
void TestModal::dragOverContentScrollsIt_data()
{
    QTest::addColumn<bool>("withExtent");
    QTest::addColumn<int>("scrolledBefore"); // the content's offset when the drag starts
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("scrolledAfter");
    QTest::addColumn<qreal>("extentAfter");  // with an extent
    QTest::addColumn<bool>("sheetMoved");    // without one: the sheet was pulled down and closed
    QTest::newRow("extent: up grows the sheet first") << true << 0 << -60 << 0 << 0.6 << false;
    QTest::newRow("extent: up past the top share scrolls") << true << 0 << -360 << 120 << 0.9 << false;
    QTest::newRow("extent: down scrolls back first") << true << 200 << 120 << 80 << 0.5 << false;
    QTest::newRow("extent: down from the top shrinks") << true << 0 << 60 << 0 << 0.4 << false;
    QTest::newRow("plain: up scrolls") << false << 0 << -120 << 120 << 0.0 << false;
    QTest::newRow("plain: down scrolls back, sheet stays") << false << 200 << 120 << 80 << 0.0 << false;
    QTest::newRow("plain: down from the top pulls the sheet away") << false << 0 << 240 << 0 << 0.0 << true;
}

void TestModal::dragOverContentScrollsIt()
{
    QFETCH(bool, withExtent);
    QFETCH(int, scrolledBefore);
    QFETCH(int, dy);
    QFETCH(int, scrolledAfter);
    QFETCH(qreal, extentAfter);
    QFETCH(bool, sheetMoved);

    Page page = makePage();
    QWidget *window = page.window.get();
    auto *card = new QWidget();
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea(card);
    area->setFrameShape(QFrame::NoFrame);
    auto *tall = new QWidget;
    tall->setFixedSize(380, 2000);
    area->setWidget(tall);
    column->addWidget(area);
    SheetOptions options;
    if (withExtent)
        options.extent = SheetExtent{.initial = 0.5, .min = 0.25, .max = 0.9};
    else
        card->setFixedHeight(300);
    auto *route = SheetRoute::show(window, card, options);
    QTRY_VERIFY(route->rise() >= 1);
    area->verticalScrollBar()->setValue(scrolledBefore);
    const QRect before = card->geometry();
    // Twelve equal steps; on the 600 px window a share changes by a tenth for each 60 px.
    const QPoint from = card->mapTo(window, QPoint(card->width() / 2, std::min(card->height() / 2, 120)));
    const QPointer<SheetRoute> guard(route);
    test::drag(window, from, from + QPoint(0, dy), 12);
    if (sheetMoved) { // closed under reduced motion at once
        QVERIFY(!guard || guard->isClosing());
        return;
    }
    QVERIFY(guard && !guard->isClosing());
    QCOMPARE(area->verticalScrollBar()->value(), scrolledAfter);
    if (withExtent)
        QVERIFY2(std::abs(route->extent() - extentAfter) < 0.02, qPrintable(QString::number(route->extent())));
    else
        QCOMPARE(card->geometry(), before);
    route->close({}, Animated::No);
}

KELVRA_TEST_CLASS(TestModal)
#include "tst_modal.moc"
