// The tab selection (what changed() reports, and when, for animated and direct switches)
// and the tab switch view (which page shows, and the two pages sliding during a switch).

#include "platform/ui/tab_selection.h"
#include "platform/ui/tab_switch_view.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "ui_test_support.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace kelvra::ui;
using kelvra::ui::test::ManualClock;

namespace {

// What a listener sees at a changed(): "index<previous", with "~" while changing.
QString state(const TabSelection &s)
{
    return QStringLiteral("%1<%2%3").arg(s.index()).arg(s.previousIndex()).arg(s.indexIsChanging() ? "~" : "");
}

QList<QWidget *> labelledPages(int count)
{
    QList<QWidget *> pages;
    for (int i = 0; i < count; ++i) {
        auto *page = new QLabel(QStringLiteral("Página %1").arg(i));
        page->setAlignment(Qt::AlignCenter);
        page->setAutoFillBackground(true);
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, QColor::fromHsv(i * 110, 120, 160));
        page->setPalette(palette);
        pages.append(page);
    }
    return pages;
}

} // namespace

class TestTabSwitch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadFonts(); }
    void changedSequence_data();
    void changedSequence();
    void animationValueFollowsTheClock();
    void viewShowsTheSelectedPage();
    void viewSlidesBothPagesDuringASwitch();
};

void TestTabSwitch::changedSequence_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("initial");
    QTest::addColumn<QString>("calls"); // a = animateTo, s = setIndex, followed by the index
    QTest::addColumn<bool>("reduced");
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<int>("finalIndex");

    QTest::newRow("animated: at the start changing, at the end settled")
        << 2 << 0 << "a1" << false << QStringList{"1<0~", "1<0"} << 1;
    QTest::newRow("direct: once, settled") << 3 << 0 << "s2" << false << QStringList{"2<0"} << 2;
    QTest::newRow("animated under reduced motion: once, settled")
        << 2 << 1 << "a0" << true << QStringList{"0<1"} << 0;
    QTest::newRow("to the current index: nothing") << 2 << 1 << "a1 s1" << false << QStringList{} << 1;
    QTest::newRow("out of range: nothing") << 2 << 0 << "a2 s-1 a5" << false << QStringList{} << 0;
    QTest::newRow("a second animated switch during the first: one end")
        << 3 << 0 << "a1 a2" << false << QStringList{"1<0~", "2<1~", "2<1"} << 2;
    QTest::newRow("a direct switch during an animated one ends it")
        << 3 << 0 << "a2 s1" << false << QStringList{"2<0~", "1<2"} << 1;
    QTest::newRow("the initial index is clamped") << 2 << 7 << "a0" << false << QStringList{"0<1~", "0<1"} << 0;
}

void TestTabSwitch::changedSequence()
{
    QFETCH(int, length);
    QFETCH(int, initial);
    QFETCH(QString, calls);
    QFETCH(bool, reduced);
    QFETCH(QStringList, seen);
    QFETCH(int, finalIndex);
    ManualClock clock;
    const ScopedReducedMotion motion(reduced);
    TabSelection selection(length, initial);
    QStringList got;
    connect(&selection, &TabSelection::changed, this, [&] { got.append(state(selection)); });
    for (const QString &call : calls.split(u' ', Qt::SkipEmptyParts)) {
        const int index = call.mid(1).toInt();
        if (call.startsWith(u'a'))
            selection.animateTo(index);
        else
            selection.setIndex(index);
        clock.advance(100); // the next call lands in the middle of a move
    }
    clock.advance(1000);
    QCOMPARE(got, seen);
    QCOMPARE(selection.index(), finalIndex);
    QVERIFY(!selection.indexIsChanging());
    QCOMPARE(selection.animationValue(), double(finalIndex));
}

void TestTabSwitch::animationValueFollowsTheClock()
{
    ManualClock clock;
    TabSelection selection(2, 0);
    QSignalSpy ticked(&selection, &TabSelection::animationTicked);
    selection.animateTo(1);
    QCOMPARE(selection.animationValue(), 0.0);
    clock.advance(150);
    const double half = selection.animationValue();
    QVERIFY(half > 0.5 && half < 1); // an ease: past halfway of the way at half the time
    QVERIFY(selection.indexIsChanging());
    clock.advance(149);
    QVERIFY(selection.indexIsChanging());
    QVERIFY(selection.animationValue() > half);
    clock.advance(1);
    QVERIFY(!selection.indexIsChanging());
    QCOMPARE(selection.animationValue(), 1.0);
    QVERIFY(ticked.count() >= 3);
}

void TestTabSwitch::viewShowsTheSelectedPage()
{
    auto window = test::shownWindow({390, 600});
    auto *view = new TabSwitchView(window.get());
    view->setGeometry(0, 0, 390, 600);
    view->show();
    const QList<QWidget *> pages = labelledPages(3);
    view->setPages(pages);
    const auto shown = [&] {
        QList<int> visible;
        for (int i = 0; i < 3; ++i)
            if (pages[i]->isVisible())
                visible.append(i);
        return visible;
    };
    QCOMPARE(shown(), QList<int>{0}); // no selection: the first page
    TabSelection selection(3, 2);
    view->setSelection(&selection);
    QCOMPARE(shown(), QList<int>{2});
    QCOMPARE(view->currentPage(), pages[2]);
    QCOMPARE(pages[2]->geometry(), view->rect());
    selection.setIndex(1);
    QCOMPARE(shown(), QList<int>{1});
    QCOMPARE(pages[1]->geometry(), view->rect());

    // A new selection (the tab count changed) takes over at its own index.
    TabSelection replacement(3, 0);
    view->setSelection(&replacement);
    QCOMPARE(shown(), QList<int>{0});
    selection.setIndex(2); // the old one no longer drives the view
    QCOMPARE(shown(), QList<int>{0});

    // Pages replaced: the ones kept stay, the others go.
    QPointer<QWidget> dropped = pages[2];
    view->setPages({pages[0], pages[1]});
    QTRY_VERIFY(!dropped);
    QCOMPARE(view->count(), 2);
    replacement.setIndex(1);
    QCOMPARE(view->currentPage(), pages[1]);
    QVERIFY(pages[1]->isVisible() && !pages[0]->isVisible());
}

void TestTabSwitch::viewSlidesBothPagesDuringASwitch()
{
    ManualClock clock;
    auto window = test::shownWindow({390, 600});
    auto *view = new TabSwitchView(window.get());
    view->setGeometry(0, 0, 390, 600);
    view->show();
    const QList<QWidget *> pages = labelledPages(2);
    view->setPages(pages);
    TabSelection selection(2, 0);
    view->setSelection(&selection);
    selection.animateTo(1);
    clock.advance(120);
    const double t = selection.animationValue();
    QVERIFY(t > 0 && t < 1);
    QVERIFY(pages[0]->isVisible() && pages[1]->isVisible());
    // The leaving page goes out on the left as the arriving one comes in from the right, edge to edge.
    QVERIFY(pages[0]->x() < 0);
    QCOMPARE(pages[1]->x(), pages[0]->x() + 390);
    QVERIFY(std::abs(pages[1]->x() - (1 - t) * 390) <= 1);
    kelvra::test::saveSnapshot(window.get(), QStringLiteral("tab_switch_mid"));
    clock.advance(500);
    QVERIFY(!pages[0]->isVisible());
    QCOMPARE(pages[1]->geometry(), view->rect());

    // Back again: the move runs the other way.
    selection.animateTo(0);
    clock.advance(120);
    QVERIFY(pages[1]->x() > 0);
    QCOMPARE(pages[0]->x(), pages[1]->x() - 390);
}

KELVRA_TEST_CLASS(TestTabSwitch)
#include "tst_tab_switch.moc"
