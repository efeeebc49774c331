// The bank's app bar and tab switch: which controls each window width gets, the filter
// badge, the title while picking questions, and the tab strip's two forms.

#include "core/widgets/custom_app_bar.h"
#include "core/widgets/desktop_feature_button.h"
#include "features/screens/questions/screens/bank_filter_icon.h"
#include "features/screens/questions/screens/bank_search_toggle.h"
#include "features/screens/questions/screens/questions_app_bar.h"
#include "features/screens/questions/screens/tabs/bank_tab_bar.h"
#include "core/services/questions/questions_display_notifier.h"
#include "platform/ui/animation.h"
#include "platform/ui/tab_selection.h"
#include "question_views_support.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace kelvra;

namespace {

// Most cases fill a BankAppBarInputs, build a QuestionsAppBar from it inside a BankHost of a
// chosen width, and read back which controls exist by the names a screen reader gets. The badge is
// painted straight into an image and probed by pixel, and the title is checked through a static
// function. The tab strip is driven by a TabSelection that the test also reads. Animations run
// through one shared driver, so a case calls finishAll before it looks at final geometry, and
// cleanup does the same between cases.
QStringList accessibleNames(const QWidget *root)
{
    QStringList names;
    // isVisible is true only when every ancestor is shown too, so a control inside a hidden part
    // of the bar does not count as present.
    for (const QWidget *w : root->findChildren<QWidget *>())
        if (w->isVisible() && !w->accessibleName().isEmpty())
            names.append(w->accessibleName());
    return names;
}

} // namespace

class TestBankAppBar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::loadQuestionFonts(); }
    // Runs after every case and data row. The driver is a single instance, so an animation left
    // running would otherwise carry over into the next one.
    void cleanup() { ui::AnimationDriver::instance().finishAll(); }

    // The widths sit on both sides of each limit, 699 and 700, then 1023 and 1024, so moving
    // either limit by one pixel fails a row. Controls that must be missing are listed as well as
    // those that must be there.
    void controlsByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("attach");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        const QString filter = QStringLiteral("Filtrar");
        const QString more = QStringLiteral("Mais opções");
        const QString search = QStringLiteral("Pesquisar");
        const QString pdf = QStringLiteral("Gerar PDF");
        const QString settings = QStringLiteral("Configurações");
        QTest::newRow("390: filter, menu and search") << 390 << false << QStringList{filter, more, search}
                                                      << QStringList{pdf, settings};
        QTest::newRow("699: still narrow") << 699 << false << QStringList{filter, more, search} << QStringList{pdf};
        QTest::newRow("700: only the overflow menu") << 700 << false << QStringList{more}
                                                     << QStringList{filter, search, pdf};
        QTest::newRow("1023: only the overflow menu") << 1023 << false << QStringList{more}
                                                      << QStringList{filter, search, pdf};
        QTest::newRow("1024: the desktop actions") << 1024 << false << QStringList{pdf, settings}
                                                   << QStringList{filter, search, more};
        // The attach row also fixes a position: controlsByWidth requires "Anexar" to be the first
        // desktop action.
        QTest::newRow("1440 attach: Anexar first") << 1440 << true
                                                   << QStringList{QStringLiteral("Anexar"), pdf, settings}
                                                   << QStringList{filter, search};
    }

    void controlsByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, attach);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        test::BankHost host(width, 800);
        ui::TabSelection tabs(2, 0);
        BankAppBarInputs in;
        in.display = host.notifier.get();
        // The 700 limit is applied here and passed in, whereas the 1024 limit is not an input, so
        // the bar has to reach its feature form by itself.
        in.large = width >= 700;
        in.attachMode = attach;
        in.attachLimit = 3;
        in.tabs = &tabs;
        in.visibleTabs = {BankTab::olimpiadas, BankTab::enem};
        in.exportPdf = [] {};
        in.openSettings = [] {};
        auto *bar = host.place(new QuestionsAppBar(in));
        // Retried because the form may settle only after the layout has given the bar its width.
        QTRY_COMPARE(bar->bar()->isFeatureBar(), width >= 1024);
        QStringList names = accessibleNames(bar);
        // In the feature form the action buttons are asked for directly. Their names may then
        // appear twice in the list, which does no harm since only contains() is used on it.
        if (bar->bar()->isFeatureBar()) {
            const QList<QWidget *> buttons = bar->bar()->desktopActionButtons();
            QStringList labels;
            for (QWidget *b : buttons)
                labels.append(b->accessibleName());
            names += labels;
            // attachCount keeps its default here, so the name is expected without a number in
            // brackets.
            if (attach)
                QCOMPARE(labels.first(), QStringLiteral("Anexar"));
        }
        // The failure message lists every name found, which shows at once whether a control is
        // missing or just named differently.
        for (const QString &name : present)
            QVERIFY2(names.contains(name), qPrintable(name + QStringLiteral(" missing from ") + names.join(u',')));
        for (const QString &name : absent)
            QVERIFY2(!names.contains(name), qPrintable(name + QStringLiteral(" should not be shown")));
        // From 700 up the two buttons must not exist at all, not merely be hidden: at 1023 both
        // pointers are null even though the desktop actions are not there yet.
        QCOMPARE((bar->filterButton() == nullptr), width >= 700);
        QCOMPARE((bar->searchButton() == nullptr), width >= 700);
    }

    void titleWhilePicking_data()
    {
        QTest::addColumn<bool>("large");
        QTest::addColumn<bool>("attach");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("title");
        QTest::newRow("narrow") << false << false << 0 << QStringLiteral("Questões");
        QTest::newRow("large") << true << false << 0 << QStringLiteral("Banco de Questões");
        // Picking mode alone does not change the title; with nothing picked the ordinary one
        // stays.
        QTest::newRow("picking, none yet") << false << true << 0 << QStringLiteral("Questões");
        QTest::newRow("picking, one of three") << true << true << 1 << QStringLiteral("Anexar 1 de 3");
    }

    // The limit is fixed at 3, so a count of 1 gives "Anexar 1 de 3".
    void titleWhilePicking()
    {
        QFETCH(bool, large);
        QFETCH(bool, attach);
        QFETCH(int, count);
        QFETCH(QString, title);
        QCOMPARE(QuestionsAppBar::title(large, attach, count, 3), title);
    }

    // The empty attach selection never reaches the page: the action says what to do.
    void attachActionNeedsAPick()
    {
        test::BankHost host(1440, 800);
        ui::TabSelection tabs(1, 0);
        // Lives across both passes of the loop: it must still be 0 after the click with nothing
        // picked and exactly 1 after the click with two.
        int confirmed = 0;
        BankAppBarInputs in;
        in.display = host.notifier.get();
        in.large = true;
        in.attachMode = true;
        in.attachLimit = 2;
        in.tabs = &tabs;
        in.visibleTabs = {BankTab::olimpiadas};
        in.confirmAttach = [&] { ++confirmed; };
        for (const int count : {0, 2}) {
            // The count is set before the bar is built, so each pass tests a new bar and not an
            // update of the old one.
            in.attachCount = count;
            auto *bar = host.place(new QuestionsAppBar(in));
            // The desktop buttons belong to the feature form, so wait for it before taking the
            // first of them.
            QTRY_VERIFY(bar->bar()->isFeatureBar());
            auto *attach = qobject_cast<DesktopFeatureButton *>(bar->bar()->desktopActionButtons().first());
            QVERIFY(attach);
            // The count appears in the name only when something is picked: "Anexar" for 0, "Anexar
            // (2)" for 2.
            QCOMPARE(attach->accessibleName(), count ? QStringLiteral("Anexar (2)") : QStringLiteral("Anexar"));
            QTest::mouseClick(attach, Qt::LeftButton);
            // With nothing picked the button still takes the click, but confirmAttach must not be
            // called.
            QCOMPARE(confirmed, count ? 1 : 0);
            // Removes this bar from the column, so the next pass places its own bar alone at the
            // top.
            delete bar;
        }
    }

    // Covers no badge, a single digit, and two digits that need a wider pill.
    void filterBadge_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("no filter: the plain icon") << 0;
        QTest::newRow("three groups") << 3;
        QTest::newRow("two digits stay inside the pill") << 12;
    }

    // Checks the badge twice, as the rectangle the icon reports and as the pixels it paints, so
    // the two cannot drift apart.
    void filterBadge()
    {
        QFETCH(int, count);
        // The two colours differ so that the probe can tell the yellow badge from the grey icon.
        const BankFilterIcon icon{count, Qt::gray, Qt::yellow};
        const QRectF box(0, 0, 40, 40);
        const QRectF badge = icon.badgeRect(box);
        QCOMPARE(badge.isEmpty(), count == 0);
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        // Starting from transparent means that any alpha found at the probe was put there by
        // paint().
        image.fill(Qt::transparent);
        {
            // The inner block destroys the painter, and so ends painting, before the image is
            // read.
            QPainter p(&image);
            icon.paint(p, box);
        }
        // The badge covers the icon's upper right corner, 5 px beyond it.
        const QColor corner = image.pixelColor(QPoint(34, 12));
        // Without a badge the probe point must be untouched, which also shows that the plain icon
        // does not reach it and cannot colour the check below.
        if (count == 0) {
            QCOMPARE(corner.alpha(), 0);
            return;
        }
        // In the 40 px box the right edge stays at 35 for every count, so a wider pill for 12
        // grows to the left. At the minimum width of 15 it starts at 20, and the probe at x 34, y
        // 12 lies inside it.
        QCOMPARE(badge.right(), 35.0);
        QCOMPARE(badge.top(), 5.0);
        QVERIFY(badge.width() >= 15);
        QCOMPARE(corner.rgb(), QColor(Qt::yellow).rgb());
    }

    void tabStripForms_data()
    {
        QTest::addColumn<bool>("large");
        QTest::addColumn<int>("tabCount");
        QTest::newRow("one tab: no strip, no height") << false << 1;
        QTest::newRow("narrow: full-width tabs") << false << 2;
        QTest::newRow("large: segments") << true << 2;
    }

    // Checks which strip the bar creates, then its geometry, then what a tap does to the selection
    // and the highlight.
    void tabStripForms()
    {
        QFETCH(bool, large);
        QFETCH(int, tabCount);
        // The host width goes with the form: 1440 for the segments, 390 for the full-width tabs.
        test::BankHost host(large ? 1440 : 390, 800);
        ui::TabSelection tabs(tabCount, 0);
        QList<BankTab> visible{BankTab::olimpiadas};
        if (tabCount == 2)
            visible.append(BankTab::enem);
        auto *bar = host.place(new BankTabBar(&tabs, visible, large));
        // A single tab has nothing to switch to, so there is no strip and the code below, which
        // uses it, must not run.
        if (tabCount < 2) {
            QVERIFY(!bar->strip());
            QCOMPARE(bar->sizeHint().height(), 0);
            return;
        }
        // Both forms have the same height, so switching between them does not shift the content
        // below.
        QCOMPARE(bar->height(), BankTabBar::kHeight);
        BankTabStrip *strip = bar->strip();
        // The cast succeeds only for the segmented strip, so one comparison covers both
        // directions.
        QCOMPARE(qobject_cast<BankDesktopSegmented *>(strip) != nullptr, large);
        const QRect second = strip->tabRect(1);
        if (large) {
            // Segments start at the left of a centred content at most 1280 wide.
            QVERIFY(strip->tabRect(0).left() >= (1440 - 1280) / 2);
            // Segments stretched across the 1280 px content would end near 1360; ending before 720
            // shows that they stay compact.
            QVERIFY(second.right() < 1440 / 2);
        } else {
            // QRect::right() is the last pixel inside, hence the +1. In a 390 px strip each tab is
            // 195 wide and the second ends at pixel 389.
            QCOMPARE(second.right() + 1, strip->width());
            QCOMPARE(second.width(), strip->width() / 2);
        }
        // A tap on the second tab animates the selection to it.
        QSignalSpy changed(&tabs, &ui::TabSelection::changed);
        // The selected index is checked right after the click, before finishAll, because it
        // changes at once while the highlight is still moving.
        QTest::mouseClick(strip, Qt::LeftButton, {}, second.center());
        QCOMPARE(tabs.index(), 1);
        QVERIFY(!changed.isEmpty());
        // Jumps to the end of the highlight's animation; the exact positions and amounts below
        // hold only there.
        ui::AnimationDriver::instance().finishAll();
        if (auto *mobile = qobject_cast<BankMobileTabBar *>(strip)) {
            // The underline sits under the second tab, 24 px in from each side.
            const QRectF line = mobile->indicatorRect();
            // For tabs 195 px wide the line starts at 195 + 24 = 219 and is 195 - 48 = 147 long.
            QCOMPARE(line.left(), second.left() + 24.0);
            QCOMPARE(line.width(), second.width() - 48.0);
        } else {
            auto *segments = qobject_cast<BankDesktopSegmented *>(strip);
            // The amounts are the ends of the crossfade: fully on the tapped segment, and nothing
            // left on the one it came from.
            QCOMPARE(segments->selectedAmount(1), 1.0);
            QCOMPARE(segments->selectedAmount(0), 0.0);
        }
    }

    // With KELVRA_SNAPSHOT_DIR set, the bar at the three widths in both themes, a filter
    // active on the narrow one; nothing asks for more width than the window has.
    void barFitsTheWindow_data()
    {
        QTest::addColumn<int>("width");
        for (const int w : {390, 1024, 1440})
            QTest::newRow(qPrintable(QString::number(w))) << w;
    }

    // Builds the bar once per theme at each width, with the second tab selected from the start.
    void barFitsTheWindow()
    {
        QFETCH(int, width);
        for (const QuestionsThemeMode theme : {QuestionsThemeMode::dark, QuestionsThemeMode::light}) {
            test::BankHost host(width, 200);
            // Comes before paintPage, which takes the scaffold colour as it is at that moment.
            host.notifier->setThemeMode(theme);
            host.paintPage();
            ui::TabSelection tabs(2, 1);
            BankAppBarInputs in;
            in.display = host.notifier.get();
            in.large = width >= 700;
            // Set at every width, though only below 700 does the bar have a filter button to carry
            // the badge.
            in.filterCount = 2;
            in.tabs = &tabs;
            in.visibleTabs = {BankTab::olimpiadas, BankTab::enem};
            auto *bar = host.place(new QuestionsAppBar(in));
            ui::AnimationDriver::instance().finishAll();
            QCoreApplication::processEvents();
            // A minimum above the window's width would push the layout wider than the screen and
            // cut off controls at the edge.
            QVERIFY(bar->bar()->minimumSizeHint().width() <= width);
            test::saveSnapshot(host.scope.get(), QStringLiteral("bank-app-bar-%1-%2")
                                                     .arg(theme == QuestionsThemeMode::dark ? "dark" : "light")
                                                     .arg(width));
        }
    }

    // The spoken name must change as soon as the toggle opens, while the drawing catches up
    // through an animation.
    void searchToggleFollowsTheBar()
    {
        test::BankHost host(390, 800);
        auto *toggle = host.place(new BankSearchToggle(false));
        QCOMPARE(toggle->accessibleName(), QStringLiteral("Pesquisar"));
        toggle->setOpen(true);
        QCOMPARE(toggle->accessibleName(), QStringLiteral("Fechar"));
        // Still short of the end right after setOpen, which proves that the change is animated and
        // not a jump.
        QVERIFY(toggle->progress() < 1.0);
        ui::AnimationDriver::instance().finishAll();
        QCOMPARE(toggle->progress(), 1.0);
    }
};

KELVRA_TEST_CLASS(TestBankAppBar)
#include "tst_bank_app_bar.moc"
