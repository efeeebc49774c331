// The bank workspace, celebration and attach bar: the rail fit, column count and width cap
// at and around each threshold (with the single-column setting too), the list asked for
// again only when its column count changes, the rail opened and closed by its buttons,
// confetti for runs of three right answers, the attach bar's texts and button, and
// pictures of the workspace.

#include "../question_metatypes.h"
#include "features/screens/questions/controllers/bank_session.h"
#include "features/screens/questions/widgets/desktop/attach_bottom_bar.h"
#include "features/screens/questions/widgets/desktop/attach_confirm_button.h"
#include "features/screens/questions/widgets/desktop/bank_celebration.h"
#include "features/screens/questions/widgets/desktop/bank_rail.h"
#include "features/screens/questions/widgets/desktop/bank_workspace.h"
#include "features/screens/questions/widgets/desktop/olympiad_filter_rail.h"
#include "features/screens/questions/widgets/desktop/rail_icon_button.h"
#include "features/screens/questions/widgets/desktop/rail_open.h"
#include "features/screens/questions/widgets/desktop/rail_strip.h"
#include "platform/ui/confetti_emitter.h"
#include "platform/ui/motion.h"
#include "platform/ui/quarter_turn_label.h"
#include "platform/ui/tooltip.h"
#include "question_views_support.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QLabel>
#include <QPainter>
#include <QTest>

using namespace kelvra;

namespace {

// Stands in for a tab's question list: cards in as many columns as it was built for.
class CardColumns : public QuestionsThemedView {
public:
    // The column count divides the width in paintEvent, so it must be at least 1. The workspace
    // cases here ask for 1 or 2.
    explicit CardColumns(int columns) : m_columns(columns) {}
    int columns() const { return m_columns; }
    // Changes the count in place and asks for a repaint. The object stays the same, which lets a
    // test compare pointers to see that the list was kept.
    void setColumns(int columns)
    {
        m_columns = columns;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int gap = 16;
        // Takes one gap per column plus one for the outer edge, then shares out the rest. At 1144
        // px with two columns that is (1144 - 48) / 2 = 548, so the cards start at 16 and 580 and
        // the last ends at 1128, 16 px short of the edge.
        const qreal w = (width() - gap * (m_columns + 1)) / qreal(m_columns);
        p.setPen(QPen(notifier().borderSubtle(), 1));
        p.setBrush(notifier().cardBackground());
        // Rows step by 236 px, a 220 px card and a 16 px gap, and so start at 16, 252, 488 and
        // 724. The fourth would end at 944 and is cut off in a 900 px window.
        for (int c = 0; c < m_columns; ++c)
            for (int r = 0; r < 4; ++r)
                p.drawRoundedRect(QRectF(gap + c * (w + gap), gap + r * 236, w, 220), 12, 12);
    }

private:
    int m_columns;
};

// The buttons the workspace shows, by their spoken names.
RailIconButton *railButton(QWidget *root, const QString &name)
{
    // Hidden buttons are passed over even when the name matches, so null means that no such button
    // is on screen, not that none exists.
    for (RailIconButton *b : root->findChildren<RailIconButton *>())
        if (b->accessibleName() == name && b->isVisible())
            return b;
    return nullptr;
}

// Builds a workspace at a given size with its rail settings and records each request for a list.
// The builder lambda keeps a pointer to the fixture, so a fixture must stay where it was
// constructed; the tests hold it as a local and never copy it.
struct WorkspaceFixture {
    test::BankHost host;
    BankWorkspace *workspace = nullptr;
    QList<int> built;  // the column counts the list was asked for

    WorkspaceFixture(int width, bool railOpen, bool singleColumn, int height = 900) : host(width, height)
    {
        // Both settings are written before the workspace exists, so its first request for a list
        // already follows them and built does not begin with a count from the defaults.
        host.notifier->setDesktopFilterRailOpen(railOpen);
        host.notifier->setDesktopSingleColumn(singleColumn);
        auto *rail = new OlympiadFilterRail(host.notifier.get(), {});
        // Gets the column count and the list in use, and returns the list to show. An existing
        // CardColumns is adjusted and handed back, which keeps the same widget; a null or foreign
        // widget fails the cast and a new list is made.
        workspace = new BankWorkspace(host.notifier.get(), [this](int columns, QWidget *current) -> QWidget * {
            built << columns;
            // CardColumns has no Q_OBJECT of its own, so qobject_cast cannot name it and the cast
            // goes through C++ type information instead.
            if (auto *same = dynamic_cast<CardColumns *>(current)) {
                same->setColumns(columns);
                return same;
            }
            return new CardColumns(columns);
        }, rail);
        // Outside the column's layout, so a test can set its width in one step.
        workspace->setParent(host.column);
        workspace->setGeometry(0, 0, width, height);
        workspace->show();
        // Jumps running animations to their end, so a test reads the rail's final width and not
        // one from the middle of its ease.
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestBankWorkspace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadQuestionFonts(); }

    // The rail takes 276 px open and 52 px as a strip; the list gets what is left. The rows sit
    // one pixel either side of each threshold: 560 px left for the open rail to fit, 1144 px left
    // for two columns. A single column is capped at 820 px and two at 1664 px.
    void railFitAndColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("railOpen");
        QTest::addColumn<bool>("singleColumn");
        QTest::addColumn<bool>("railShown");
        QTest::addColumn<bool>("cannotFit");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("listWidth");

        // 835 - 276 = 559, one pixel short of 560, so the strip stands in although the setting
        // says open, and the list gets 835 - 52 = 783.
        QTest::newRow("835 open: too narrow, the strip") << 835 << true << false << false << true << 1 << 783;
        QTest::newRow("836 open: the rail fits") << 836 << true << false << true << false << 1 << 560;
        // 1419 - 276 = 1143, one pixel short of two columns, so one column is used and held at
        // 820.
        QTest::newRow("1419 open: one column, capped") << 1419 << true << false << true << false << 1 << 820;
        QTest::newRow("1420 open: two columns") << 1420 << true << false << true << false << 2 << 1144;
        // The same limit with the strip: 1195 - 52 = 1143 gives one column, and the next row's
        // 1196 - 52 = 1144 gives two.
        QTest::newRow("1195 closed: one column") << 1195 << false << false << false << false << 1 << 820;
        QTest::newRow("1196 closed: two columns") << 1196 << false << false << false << false << 2 << 1144;
        // 2000 - 52 = 1948 is more than two columns may use, so the list stops at 1664.
        QTest::newRow("2000 closed: two columns, capped") << 2000 << false << false << false << false << 2 << 1664;
        // Too narrow for the open rail as well, but the setting is closed, so nothing was refused
        // and the button keeps its normal name.
        QTest::newRow("700 closed: the strip is no warning") << 700 << false << false << false << false << 1 << 648;
        // 1144 px would hold two columns, but the setting forces one and with it the 820 px cap.
        QTest::newRow("1420 open, single column") << 1420 << true << true << true << false << 1 << 820;
        QTest::newRow("2000 closed, single column") << 2000 << false << true << false << false << 1 << 820;
    }

    void railFitAndColumns()
    {
        QFETCH(int, width);
        QFETCH(bool, railOpen);
        QFETCH(bool, singleColumn);
        QFETCH(bool, cannotFit);
        QFETCH(int, columns);
        QFETCH(int, listWidth);
        WorkspaceFixture f(width, railOpen, singleColumn);
        BankRail *rail = f.workspace->rail();
        // QTEST looks up the railShown column by name, which is why that column is not fetched
        // above.
        QTEST(rail->openPanel()->isVisible(), "railShown");
        const int railWidth = rail->openPanel()->isVisible() ? BankRail::kOpenWidth : BankRail::kStripWidth;
        QCOMPARE(rail->width(), railWidth);
        // Only the last request counts here, since earlier ones may have been made before the
        // final width was set.
        QCOMPARE(f.built.constLast(), columns);
        auto *list = qobject_cast<QWidget *>(f.workspace->list());
        QCOMPARE(static_cast<CardColumns *>(list)->columns(), columns);
        QCOMPARE(list->width(), listWidth);
        // Half of the unused width goes to the left, by integer division. At 2000 px closed that
        // is 52 + (1948 - 1664) / 2 = 194; when the list fills the rest, the second term is 0 and
        // it starts at the rail's edge.
        QCOMPARE(list->x(), railWidth + (width - railWidth - listWidth) / 2);  // top centre of the rest
        QCOMPARE(list->height(), f.workspace->height());

        // With the panel open its close button is all that is left to check. What follows concerns
        // the strip's button.
        if (rail->openPanel()->isVisible()) {
            QVERIFY(railButton(f.workspace, QStringLiteral("Fechar Filtrar")));
            return;
        }
        RailIconButton *open = rail->strip()->openButton();
        // The setting still says open while the panel is hidden. The button must explain this in
        // both its name and its tooltip, show the plain arrow, and ignore a click, because a
        // toggle here would turn the saved setting off.
        if (cannotFit) {
            QCOMPARE(open->accessibleName(), QStringLiteral("Filtrar não cabe nesta largura de janela"));
            QCOMPARE(ui::Tooltip::of(open)->text(), open->accessibleName());
            QVERIFY(!open->isTappable());
            QCOMPARE(open->cursor().shape(), Qt::ArrowCursor);
            QTest::mouseClick(open, Qt::LeftButton);
            QVERIFY(f.host.notifier->settings().desktopFilterRailOpen);  // nothing changed
            QVERIFY(!rail->openPanel()->isVisible());
        } else {
            QCOMPARE(open->accessibleName(), QStringLiteral("Abrir Filtrar"));
            QVERIFY(open->isTappable());
        }
    }

    void railPaintsOnTheCardColour_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("railWidth");
        QTest::newRow("open") << true << BankRail::kOpenWidth;
        QTest::newRow("strip") << false << BankRail::kStripWidth;
    }

    // Reads three pixels across the rail's edge at y 880 of 900 in each theme. The theme is set
    // after the workspace is built, so the rail has to follow the change.
    void railPaintsOnTheCardColour()
    {
        QFETCH(bool, open);
        QFETCH(int, railWidth);
        for (const auto mode : {QuestionsThemeMode::dark, QuestionsThemeMode::light}) {
            WorkspaceFixture f(1440, open, false);
            f.host.notifier->setThemeMode(mode);
            f.host.paintPage();
            QCoreApplication::processEvents();
            // pixelColor counts image pixels, which match widget coordinates only at a device
            // pixel ratio of 1.
            const QImage shot = f.host.scope->grab().toImage();
            // low in the rail, below everything it holds
            QCOMPARE(shot.pixelColor(railWidth / 2, 880).rgb(), f.host.notifier->cardBackground().rgb());
            // The last pixel column that belongs to the rail is its dividing line.
            QCOMPARE(shot.pixelColor(railWidth - 1, 880).rgb(), f.host.notifier->borderSubtle().rgb());
            // Four pixels past the rail lies in the list's 16 px outer gap, left of the first
            // card. The page colour is therefore expected even though the card row starting at 724
            // reaches this height.
            QCOMPARE(shot.pixelColor(railWidth + 4, 880).rgb(), f.host.notifier->scaffoldBackground().rgb());
        }
    }

    // The strip leaves width - 52 for the list. From two columns at 1300, the widths 1250 and 1196
    // leave 1198 and 1144 and change nothing; 1195 drops to one column, 1100 stays there, 1196
    // returns to two and 1500 keeps them. Six resizes so add only two requests.
    void listIsAskedAgainOnlyForANewColumnCount()
    {
        WorkspaceFixture f(1300, false, false);
        // Kept as a plain pointer to compare later: the builder may change the list but must not
        // replace it.
        QWidget *list = f.workspace->list();
        QCOMPARE(f.built, (QList<int>{2}));
        for (const int width : {1250, 1196, 1195, 1100, 1196, 1500})
            f.workspace->resize(width, 900);
        QCOMPARE(f.built, (QList<int>{2, 1, 2}));
        QCOMPARE(f.workspace->list(), list);  // the same list, so its scroll position stays
        // At 1500 px there is room for two columns, so the new request for one comes from the
        // setting alone. It is checked at once, so the workspace must react without waiting for
        // the event loop.
        f.host.notifier->setDesktopSingleColumn(true);
        QCOMPARE(f.built, (QList<int>{2, 1, 2, 1}));
        QCOMPARE(f.workspace->list()->width(), BankWorkspaceLayout::kOneColumnCap);
    }

    // Follows the setting through a full round: opened by the strip's button, read back from the
    // store, and closed by the panel's button, with the rail's width and the list's place checked
    // on the way.
    void railButtonsToggleTheSetting()
    {
        WorkspaceFixture f(1440, false, false);
        BankRail *rail = f.workspace->rail();
        // The count must appear on the strip's button, where the filters are out of sight. The
        // panel's close button is checked further down to carry no badge.
        f.workspace->setActiveFilterCount(3);
        RailIconButton *open = railButton(f.workspace, QStringLiteral("Abrir Filtrar"));
        QVERIFY(open);
        QCOMPARE(open->badge(), 3);
        QCOMPARE(open->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(open, Qt::LeftButton);
        // The setting and the panel's visibility change at once with the click; only the width
        // takes time, so the check after this one must still find it below its final value.
        QVERIFY(f.host.notifier->settings().desktopFilterRailOpen);
        QVERIFY(rail->openPanel()->isVisible());
        QVERIFY(rail->currentWidth() < BankRail::kOpenWidth);  // eases open
        // Keeps the event loop running until the ease has finished or the wait times out. The
        // list's geometry is exact only after that.
        QTRY_COMPARE(rail->width(), BankRail::kOpenWidth);
        // the list follows the rail's edge; 1440 - 276 still leaves room for two columns
        QCOMPARE(f.workspace->list()->geometry(), QRect(BankRail::kOpenWidth, 0, 1440 - BankRail::kOpenWidth, 900));
        // the setting was saved, so the next visit opens the same way
        QuestionsDisplayNotifier reread(QuestionsSettingsService(f.host.store.get()));
        // A second notifier on the same store starts without the first one's state, so what it
        // reports can only come from what was saved.
        reread.load();
        QVERIFY(reread.settings().desktopFilterRailOpen);

        RailIconButton *close = railButton(f.workspace, QStringLiteral("Fechar Filtrar"));
        QVERIFY(close);
        QCOMPARE(close->badge(), 0);
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!f.host.notifier->settings().desktopFilterRailOpen);
        // Closing is eased too, so the strip's width has to be waited for as well.
        QTRY_COMPARE(rail->width(), BankRail::kStripWidth);
        QCOMPARE(f.built.constLast(), 2);  // 1440 - 52 leaves room for two columns
    }

    // At 800 px the open rail would leave 524 px, less than the 560 it needs, so the strip's
    // button is on screen although the setting is open. Hover is checked there first, then on the
    // panel's button after a resize.
    void railButtonsFollowThePointer()
    {
        WorkspaceFixture f(800, true, false);
        RailIconButton *open = f.workspace->rail()->strip()->openButton();
        // The move goes to the window and not to the button, so Qt itself must find the widget
        // under the pointer. The position is therefore mapped to the scope's coordinates.
        QTest::mouseMove(f.host.scope->windowHandle(), open->mapTo(f.host.scope.get(), open->rect().center()));
        QTRY_VERIFY(open->isHovered());
        // No click is needed: the setting was open all along, and 1440 - 276 = 1164 px is enough
        // for the panel.
        f.workspace->resize(1440, 900);
        QVERIFY(f.workspace->rail()->openPanel()->isVisible());
        // The rail has to reach its full width before the close button's centre is worked out, or
        // the pointer could be sent to a place the button is about to leave.
        QTRY_COMPARE(f.workspace->rail()->width(), BankRail::kOpenWidth);
        RailIconButton *close = railButton(f.workspace, QStringLiteral("Fechar Filtrar"));
        QTest::mouseMove(f.host.scope->windowHandle(), close->mapTo(f.host.scope.get(), close->rect().center()));
        QTRY_VERIFY(close->isHovered());
    }

    void celebrationFollowsRuns_data()
    {
        QTest::addColumn<QString>("before");   // answers given before the view existed
        QTest::addColumn<QString>("answers");  // R right, W wrong
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<QList<int>>("throws");  // after which answers (1-based)

        // The tenth right answer begins a fourth group of three and throws nothing.
        QTest::newRow("third, sixth and ninth right answers") << QString() << QStringLiteral("RRRRRRRRRR") << false << QList<int>{3, 6, 9};
        // The first two answers are lost to the wrong third one. Answers 4, 5 and 6 make a run of
        // three and throw; the seventh is only the fourth in its run, and the eighth ends it.
        QTest::newRow("a wrong answer starts the run again")
            << QString() << QStringLiteral("RRWRRRRWRR") << false << QList<int>{6};
        QTest::newRow("the first two of a run never throw") << QString() << QStringLiteral("RRWRR") << false << QList<int>{};
        // Two right answers already stand before the view is made, so its first answer completes
        // three and throws. The next group of three ends with the fourth answer.
        QTest::newRow("a run begun before the view counts") << QStringLiteral("WRR") << QStringLiteral("RRRR") << false << QList<int>{1, 4};
        QTest::newRow("reduced motion: never") << QString() << QStringLiteral("RRRRRR") << true << QList<int>{};
    }

    void celebrationFollowsRuns()
    {
        QFETCH(QString, before);
        QFETCH(QString, answers);
        QFETCH(bool, reduced);
        QFETCH(QList<int>, throws);
        // In force before the celebration is built and until the test returns, so every answer is
        // judged under the same motion setting.
        ui::ScopedReducedMotion motion(reduced);
        // The celebration keeps a pointer to the session, so the session is declared before the
        // host and outlives the view.
        BankSession session;
        for (const QChar c : before)
            session.record({c == QLatin1Char('R')});
        test::BankHost host(390, 844);
        auto *celebration = host.place(new BankCelebration(&session, new QLabel(QStringLiteral("página"))));
        QList<int> seen;
        // Turns the session's size into the answer's number within this test. With "WRR" before,
        // the first new answer makes four entries and 4 - 3 = 1. This relies on the entry being
        // stored before the signal is sent.
        QObject::connect(celebration, &BankCelebration::thrown, celebration, [&] { seen << int(session.entries().size() - before.size()); });
        for (const QChar c : answers) {
            session.record({c == QLatin1Char('R')});
            // The signal arrives while record runs, so the number is already in seen when the
            // confetti is checked.
            if (seen.contains(int(session.entries().size() - before.size()))) {
                QVERIFY(celebration->confetti()->isPlaying());
                QVERIFY(celebration->confetti()->particleCount() > 0);
                // Stopped after each announced throw, so that the check at the end can catch
                // confetti that started without a signal.
                celebration->confetti()->stop();
            }
        }
        QCOMPARE(seen, throws);
        QVERIFY(!celebration->confetti()->isPlaying());
    }

    // Throws confetti over a page with a button on it and clicks the button through the window
    // while the pieces are falling.
    void confettiLetsClicksThrough()
    {
        BankSession session;
        test::BankHost host(390, 844);
        auto *page = new QWidget;
        auto *button = new AttachConfirmButton(page);
        int presses = 0;
        button->setState(1, [&] { ++presses; });
        button->move(100, 100);
        auto *celebration = host.place(new BankCelebration(&session, page));
        // Makes the celebration tall enough to contain the button placed at (100, 100).
        celebration->setMinimumHeight(400);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        for (int i = 0; i < 3; ++i)
            session.record({true});
        QVERIFY(celebration->confetti()->isPlaying());
        // The confetti covers the whole celebration and so lies over the button. Without this the
        // click below would prove nothing.
        QCOMPARE(celebration->confetti()->geometry(), celebration->rect());
        // Sent to the window so that Qt picks the widget under the point. A click sent straight to
        // the button would skip the confetti and pass even if it blocked the pointer.
        QTest::mouseClick(host.scope->windowHandle(), Qt::LeftButton, {}, button->mapTo(host.scope.get(), button->rect().center()));
        QCOMPARE(presses, 1);
    }

    // The singular follows the number chosen, not the limit: 1 of 2 is "selecionada", 2 of 3
    // "selecionadas". With none chosen, the status becomes an instruction and the button drops its
    // number.
    void attachBar_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("button");

        QTest::newRow("none chosen") << 0 << 3 << QStringLiteral("Marque \"Anexar esta questão\"") << QStringLiteral("Anexar");
        QTest::newRow("one of two") << 1 << 2 << QStringLiteral("1 de 2 selecionada") << QStringLiteral("Anexar (1)");
        QTest::newRow("two of three") << 2 << 3 << QStringLiteral("2 de 3 selecionadas") << QStringLiteral("Anexar (2)");
        QTest::newRow("three of three") << 3 << 3 << QStringLiteral("3 de 3 selecionadas") << QStringLiteral("Anexar (3)");
    }

    void attachBar()
    {
        QFETCH(int, count);
        QFETCH(int, limit);
        QFETCH(QString, button);
        test::BankHost host(390, 844);
        auto *bar = host.place(new AttachBottomBar);
        int confirms = 0;
        // as the page does: a confirm action only while something is chosen
        bar->setState(count, limit, count > 0 ? std::function<void()>([&] { ++confirms; }) : std::function<void()>());
        QTEST(bar->status()->text(), "status");
        AttachConfirmButton *confirm = nullptr;
        // The name looked for includes the count, so finding the button also checks its text.
        for (auto *b : bar->findChildren<AttachConfirmButton *>())
            if (b->accessibleName() == button)
                confirm = b;
        QVERIFY(confirm);
        QTest::mouseClick(confirm, Qt::LeftButton);
        // With nothing chosen the click must have no effect.
        QCOMPARE(confirms, count > 0 ? 1 : 0);
        // Polled instead of read once, so a fade to 1.0 or to 0.4 may still be running when the
        // check starts.
        QTRY_COMPARE(confirm->opacity(), count > 0 ? 1.0 : 0.4);
        QCOMPARE(confirm->cursor().shape(), count > 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

    void stripLabelReadsBottomToTop()
    {
        WorkspaceFixture f(1440, false, false);
        ui::QuarterTurnLabel *label = f.workspace->rail()->strip()->label();
        QCOMPARE(label->text(), QStringLiteral("FILTRAR"));
        // For text laid flat the width would be the larger side, so a height above three times the
        // width shows that the size hint was turned along with the text.
        QVERIFY(label->sizeHint().height() > 3 * label->sizeHint().width());  // turned, not lying flat
        QVERIFY(label->y() > f.workspace->rail()->strip()->openButton()->geometry().bottom());
    }

    void snapshots()
    {
        struct Shot {
            int width;
            int height;
            bool open;
            const char *name;
        };
        // All but the second shot ask for an open rail. 1440 and 1024 leave 1164 and 748 px and
        // show it; 800 and 390 leave 524 and 114, below 560, and so picture the strip with its
        // refusal.
        const Shot shots[] = {{1440, 900, true, "open"}, {1440, 900, false, "collapsed"}, {800, 900, true, "cannot_fit"},
                              {1024, 768, true, "open"}, {390, 844, true, "cannot_fit"}};
        for (const auto mode : {QuestionsThemeMode::dark, QuestionsThemeMode::light}) {
            const QString theme = mode == QuestionsThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
            for (const Shot &s : shots) {
                WorkspaceFixture f(s.width, s.open, false, s.height);
                f.host.notifier->setThemeMode(mode);
                f.host.paintPage();
                // Set by hand to agree with the filter below, which selects one olympiad and one
                // difficulty.
                f.workspace->setActiveFilterCount(2);
                // The fixture handed this filter rail to the workspace, and the cast gets it back
                // from the open panel to fill it. It is there even in shots where only the strip
                // is visible.
                auto *rail = qobject_cast<OlympiadFilterRail *>(f.workspace->rail()->openPanel()->content());
                QList<OlympiadOption> options;
                for (const char *name : {"OBMEP", "OBF", "OBA", "OBQ", "OBB", "ONC", "OBI", "OBG"}) {
                    OlympiadOption o;
                    o.id = QStringLiteral("o-") + QString::fromLatin1(name);
                    o.shortName = QString::fromLatin1(name);
                    o.levels = {0, 1, 2, 3};
                    options << o;
                }
                QuestionFilterState filter;
                // Must match an id built in the loop above, "o-" followed by the short name, for
                // the choice to show in the list.
                filter.selectedOlympiadIds = {QStringLiteral("o-OBF")};
                filter.selectedDifficulties = {OlympiadDifficulty::dificil};
                rail->setState(filter, options, {2024, 2023, 2022, 2021, 2020, 2019, 2018, 2017, 2016, 2015, 2014, 2013, 2012, 2011});
                ui::AnimationDriver::instance().finishAll();
                QCoreApplication::processEvents();
                test::saveSnapshot(f.host.scope.get(), QStringLiteral("bank_workspace_%1_%2_%3").arg(s.width).arg(QString::fromLatin1(s.name), theme));
            }
            for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)}) {
                test::BankHost host(size.width(), size.height());
                host.notifier->setThemeMode(mode);
                host.paintPage();
                // Two bars in one picture: the first with a choice made and an action, the second
                // with nothing chosen and an empty action, which is its faded state.
                auto *bar = host.place(new AttachBottomBar);
                bar->setState(2, 3, [] {});
                auto *none = host.place(new AttachBottomBar);
                none->setState(0, 3, {});
                ui::AnimationDriver::instance().finishAll();
                QCoreApplication::processEvents();
                test::saveSnapshot(host.scope.get(), QStringLiteral("attach_bar_%1_%2").arg(size.width()).arg(theme));
            }
            // confetti a third of a second into a throw, on a fixed clock
            qint64 now = 1000;
            // The driver reads a local variable through a reference from here on. The normal
            // source must be put back before the loop body ends, so nothing between the two may
            // return early.
            ui::AnimationDriver::instance().setTimeSource([&now] { return now; });
            BankSession session;
            test::BankHost host(1440, 900);
            host.notifier->setThemeMode(mode);
            host.paintPage();
            auto *celebration = host.place(new BankCelebration(&session, new QWidget));
            celebration->setMinimumHeight(880);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            // Seeded before the third answer starts the throw, so that the pieces fall the same
            // way on each run.
            celebration->confetti()->setSeed(3);
            for (int i = 0; i < 3; ++i)
                session.record({true});
            // Twenty steps of 16 ms move the clock from 1000 to 1320. Each tick is called by hand,
            // so the machine's speed has no effect on the picture.
            for (int frame = 0; frame < 20; ++frame) {
                now += 16;
                ui::AnimationDriver::instance().tick();
            }
            test::saveSnapshot(host.scope.get(), QStringLiteral("bank_celebration_1440_%1").arg(theme));
            // Stopped while the fixed clock is still in place, so no running throw sees the time
            // jump when the normal source returns.
            celebration->confetti()->stop();
            ui::AnimationDriver::instance().setTimeSource({});
        }
    }
};

KELVRA_TEST_CLASS(TestBankWorkspace)

#include "tst_bank_workspace.moc"
