// The league tab over the real controller and a local backend on loopback, on a fixed
// clock: the layout on each side of 980 and inside the shell at 1024×768 (where the rail
// leaves the tab narrower than 980), the week board with the student's own row and the
// floating bar driven by scroll offsets, the keys with and without modifiers, the refresh
// wait message, the return to the tab, a private league as owner with copy and share
// through the recording seams, a refused join shown in its sheet, and the member menu
// that does nothing off a private board.

#include "core/app/app_paths.h"
#include "core/services/cache_service.h"
#include "core/user/guardian/guardian_status_service.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/pages/liga/league_exception.h"
#include "features/pages/liga/screens/liga_desktop_screen.h"
#include "features/pages/liga/screens/liga_mobile_screen.h"
#include "features/pages/liga/screens/liga_screen.h"
#include "features/pages/liga/widgets/liga_board_section.h"
#include "features/pages/liga/widgets/liga_controls.h"
#include "core/services/ranking/ranking_service.h"
#include "liga_test_support.h"
#include "liga_view_support.h"
#include "platform/system/clipboard.h"
#include "platform/system/share_sheet.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "support/published_backend.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

// The toasts that came on screen in a window, as "kind:message".
struct LigaToasts {
    // Toasts are recorded as they appear, so one that has gone again by the time a test looks
    // still counts. The handler writes into this object through its captured pointer, so keep the
    // object in place while the window can show toasts.
    explicit LigaToasts(QWidget *window) : presenter(ui::ToastPresenter::of(window))
    {
        QObject::connect(presenter, &ui::ToastPresenter::shown, presenter, [this](quint64 id) {
            // A card may no longer exist for the id; such a toast is skipped instead of read
            // through a null pointer.
            if (ui::ToastCard *card = presenter->card(id))
                messages << card->toast().message;
        });
    }
    QPointer<ui::ToastPresenter> presenter;
    // Plain message texts in the order shown, with no kind in front. Tests compare the whole list
    // when nothing else may have appeared, and look for one entry otherwise.
    QStringList messages;
};

// A bare window with the league screen as its child. The window owns the screen through Qt's
// parent link, so the raw pointer is good for as long as this struct lives and must not be
// deleted.
struct LigaPage {
    QWidget window;
    LigaScreen *screen;
    // The window has no layout, so the screen gets its geometry by hand. A test that resizes the
    // window must resize the screen too, or the tab keeps its old width and its old layout.
    explicit LigaPage(QSize size)
    {
        window.resize(size);
        screen = new LigaScreen(&window);
        screen->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
    [[nodiscard]] LigaSnapshot snapshot() const { return screen->controller()->snapshot(); }
    // True once a load has fully landed. The board alone would not do: it can stay in the snapshot
    // while another request runs, and the summary is a separate piece of data that the own card
    // needs.
    [[nodiscard]] bool boardShown() const
    {
        const LigaSnapshot s = snapshot();
        return s.board.has_value() && !s.loading && s.summary.has_value();
    }
};

// A closing route stays a child of the window until it is deleted, so it is left out here. Without
// that filter a test would count a sheet that is already on its way out.
QList<ui::ModalRoute *> liveRoutes(QWidget *window)
{
    QList<ui::ModalRoute *> out;
    for (ui::ModalRoute *r : window->findChildren<ui::ModalRoute *>())
        if (!r->isClosing())
            out << r;
    return out;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data supplies the rows
// for the slot named before the suffix, and cleanup runs after every row.
class TestLigaScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, ahead of the tests, so that text is measured with the kit's own fonts and the
    // app's files go under the build folder.
    void initTestCase()
    {
        QVERIFY(ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts")));
        AppPaths::setDataFolder(kelvra::test::buildDataPath());
    }
    // The animation driver is one shared instance, so whatever a test leaves running is brought to
    // its end before the next test starts.
    void cleanup() { ui::AnimationDriver::instance().finishAll(); }

    void layoutFollowsTheTabWidth()
    {
        LigaWorld w;
        // The list holds the rivals' XP, then come the student's own XP and state. With 100 XP
        // under 500, 300, 200 and 150 the student is fifth, below the three podium places.
        QVERIFY(w.start({500, 300, 200, 150}, 100, QStringLiteral("SP")));
        QVERIFY(w.holdProfile());
        // One pixel under the limit of 980. Only one of mobile() and desktop() is non-null at a
        // time, so each check on one side has its counterpart on the other.
        LigaPage page(QSize(979, 800));
        QVERIFY(page.screen->mobile());
        QVERIFY(!page.screen->desktop());
        QTRY_VERIFY(page.boardShown());
        // With a state on the profile the tab opens on the state board.
        QCOMPARE(page.snapshot().scope, LigaScope::estadual);
        QCOMPARE(int(page.screen->mobile()->board()->plan().kind), int(LigaBoardPlan::Kind::board));
        // The student is on the board in gold with "você".
        QTRY_VERIFY(page.screen->mobile()->board()->ownRow() && firstNamed(page.screen->mobile()->board()->ownRow(), QStringLiteral("você")));
        page.window.resize(980, 800);
        page.screen->resize(980, 800);
        QVERIFY(page.screen->desktop());
        QVERIFY(!page.screen->mobile());
        // Checked with no wait after the resize: the new layout must be filled from the snapshot
        // already held, not from another load.
        QVERIFY(page.screen->desktop()->board()->ownRow());
        QVERIFY(firstNamed(page.screen->desktop(), QStringLiteral("Minhas ligas")));
    }

    void shellAt1024LeavesThePhoneLayout()
    {
        LigaWorld w;
        QVERIFY(w.start({300}, 100, QString()));
        QVERIFY(w.holdProfile());
        QWidget window;
        window.resize(1024, 768);
        // The first argument is the tab to open, the same index that tabPage(2) reads below. The
        // page is the shell's child and takes its width from the shell, not from this test.
        auto *shell = new MainNavigationScreen(2, &window);
        shell->resize(1024, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *liga = qobject_cast<LigaScreen *>(shell->tabPage(2));
        QVERIFY(liga);
        QVERIFY(liga->width() < LigaScreen::kDesktopWidth);
        QVERIFY(liga->mobile());
        window.resize(1440, 900);
        shell->resize(1440, 900);
        // The new size reaches the tab through the shell, so the switch of layout is waited for
        // instead of read at once.
        QTRY_VERIFY(liga->desktop());
    }

    void keysWithAndWithoutModifiers()
    {
        LigaWorld w;
        QVERIFY(w.start({300, 200}, 100, QString()));
        QVERIFY(w.holdProfile());
        LigaPage page(QSize(1440, 900));
        LigaToasts toasts(&page.window);
        QTRY_VERIFY(page.boardShown());
        LigaDesktopScreen *desk = page.screen->desktop();
        QCOMPARE(page.window.focusWidget(), desk); // taken once, when first shown
        QTest::keyClick(desk, Qt::Key_G);
        QCOMPARE(page.snapshot().period, LigaPeriod::all);
        // The period is all-time when the modified keys are pressed. From the week board a wrongly
        // accepted S would change nothing and the check would pass for no reason.
        QTest::keyClick(desk, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(desk, Qt::Key_S, Qt::ShiftModifier);
        QTest::keyClick(desk, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(page.snapshot().period, LigaPeriod::all);
        QTest::keyClick(desk, Qt::Key_S);
        QCOMPARE(page.snapshot().period, LigaPeriod::week);
        // Going back to the week may load again. The clock moves only after the board has settled,
        // so the 10 s below count from a finished load.
        QTRY_VERIFY(page.boardShown());
        // R 10 s after the load: the throttle's wait, the board kept.
        w.clock->advance(10s);
        // Created after the loads above, so it counts only what the two R presses send. Ten
        // seconds gone and 20 still to wait make a throttle of 30 s, and neither press may reach
        // the server.
        RequestLog log(w.session.backend());
        QTest::keyClick(desk, Qt::Key_R, Qt::ControlModifier);
        QTest::keyClick(desk, Qt::Key_R);
        QTRY_VERIFY(toasts.messages.contains(QStringLiteral("Aguarde 20s para atualizar.")));
        QVERIFY(page.snapshot().board);
        QCOMPARE(log.count(QStringLiteral("get_league_ranking")), 0);
    }

    void returningToTheTabReloadsNothingWithin60s()
    {
        LigaWorld w;
        QVERIFY(w.start({300}, 100, QString()));
        QVERIFY(w.holdProfile());
        // The student was 1st nationally and is 2nd now: the all-time board raises the warning.
        {
            // The cache gets a previous national position of 1, kept for 30 days (2,592,000,000
            // ms). The student has 100 XP against 300 and so is second, which the ranking service
            // reads as having been overtaken.
            CacheService cache;
            (void)runTask(cache.set(QStringLiteral("ranking_prev_pos_nacional_%1_v1").arg(w.uid), Json{{"pos", 1}}, 2'592'000'000ms));
            RankingRequest all;
            all.period = QStringLiteral("all");
            // Forces a real request, so the position is compared with the seeded one instead of
            // being answered from a cached ranking.
            all.forceRefresh = true;
            QVERIFY(runTask(RankingService::instance().getRanking(QStringLiteral("nacional"), all)).finished());
            QVERIFY(RankingService::instance().overtakenWarning());
        }
        LigaPage page(QSize(390, 844));
        LigaToasts toasts(&page.window);
        QTRY_VERIFY(page.boardShown());
        // The warning is already pending here, so an empty toast list proves that the first
        // activation is not treated as a return to the tab.
        page.screen->setActive(true); // the first build: nothing runs
        QCoreApplication::processEvents();
        QVERIFY(toasts.messages.isEmpty());
        page.screen->setActive(false);
        w.clock->advance(30s);
        RequestLog log(w.session.backend());
        // Watching the controller as well as the requests also catches a reload answered from a
        // cache, which would send nothing but still change the snapshot.
        QSignalSpy changes(page.screen->controller(), &LigaController::changed);
        page.screen->setActive(true);
        QCoreApplication::processEvents();
        QCOMPARE(log.count(QStringLiteral("get_league_ranking")), 0);
        QCOMPARE(log.count(QStringLiteral("get_my_league_summary")), 0);
        QCOMPARE(changes.count(), 0);
        // Nothing reloaded, and the overtaken check still ran.
        QTRY_COMPARE(toasts.messages, QStringList{QStringLiteral("Alguém te ultrapassou no ranking do Brasil.")});
        page.screen->setActive(false);
        // Now 61 s since the tab was left and 91 s since the board was loaded, so the limit of 60
        // s is passed from whichever moment it is counted.
        w.clock->advance(61s);
        page.screen->setActive(true);
        QTRY_VERIFY(changes.count() > 0); // past 60 s the tab loads again
    }

    // A long week board with the student far down: the floating bar follows the scroll
    // offset and leads back to the own row.
    void floatingBarFollowsTheScroll()
    {
        // Rivals run from 2000 XP down to 680 (2000 − 33 × 40) in steps of 40. The student's 50 XP
        // comes below all 34 of them, which gives position 35.
        std::vector<qint64> rivals;
        for (int i = 0; i < 34; ++i)
            rivals.push_back(2000 - i * 40);
        LigaWorld w;
        QVERIFY(w.start(rivals, 50, QString()));
        QVERIFY(w.holdProfile());
        LigaPage page(QSize(390, 844));
        QTRY_VERIFY(page.boardShown());
        LigaMobileScreen *mobile = page.screen->mobile();
        QCOMPARE(page.snapshot().board->me()->position, 35);
        QVERIFY(mobile->board()->plan().extraOwn.has_value()); // under "Sua posição"
        QScrollBar *bar = mobile->scrollArea()->verticalScrollBar();
        // A scroll bar clamps its value to its maximum, so the content must be laid out and long
        // enough before 100 and 600 mean what the checks below assume.
        QTRY_VERIFY(bar->maximum() > 1000);
        bar->setValue(100);
        QVERIFY(!mobile->floatingBarShown()); // not past 160
        bar->setValue(600);
        QVERIFY(mobile->floatingBarShown());
        QVERIFY(firstNamed(mobile, QStringLiteral("Ir para a sua posição")));
        press(mobile->floatingBar());
        // The press starts an animated scroll; finishing it puts the view at its final offset
        // without waiting in real time.
        ui::AnimationDriver::instance().finishAll();
        QTRY_VERIFY(mobile->ownRowVisible());
        QVERIFY(!mobile->floatingBarShown());
        // The row sits at 0.4 of the view.
        QWidget *row = mobile->board()->ownRow();
        const int top = row->mapTo(mobile->scrollArea()->viewport(), QPoint(0, 0)).y();
        const int view = mobile->scrollArea()->viewport()->height();
        // The expected top is 0.4 of the free height: a row of 60 in a view of 700 belongs at 256.
        // One pixel is allowed for rounding. Near the end of the list the view may not scroll that
        // far, and then the bar must be at its maximum.
        QVERIFY(qAbs(top - int(0.4 * (view - row->height()))) <= 1 || bar->value() == bar->maximum());
    }

    void studentOffTheBoardHasNoFloatingBar()
    {
        LigaWorld w;
        // With 0 XP the student gets no entry at all, so me() is null and there is no row for a
        // floating bar to lead to.
        QVERIFY(w.start({500, 400, 300, 200}, 0, QString()));
        QVERIFY(w.holdProfile());
        LigaPage page(QSize(390, 500));
        QTRY_VERIFY(page.boardShown());
        LigaMobileScreen *mobile = page.screen->mobile();
        QVERIFY(!page.snapshot().board->me());
        mobile->scrollArea()->verticalScrollBar()->setValue(mobile->scrollArea()->verticalScrollBar()->maximum());
        // Called by hand because a scroll bar that is already at its maximum emits no change when
        // set to it again.
        mobile->evaluateBar();
        QVERIFY(!mobile->floatingBarShown());
        // The card invites the student to answer a question.
        QTRY_VERIFY(pressableNamed(mobile, QStringLiteral("Praticar")));
    }

    void ownerLeagueCopyAndShare()
    {
        LigaWorld w;
        QVERIFY(w.start({300}, 100, QString()));
        QVERIFY(w.holdProfile());
        LigaPage page(QSize(390, 844));
        LigaToasts toasts(&page.window);
        QTRY_VERIFY(page.boardShown());
        // The league is made through the controller, past the form. The tab must then move to the
        // new league's board by itself.
        KELVRA_AWAIT(created, page.screen->controller()->createLeague(QStringLiteral("3º ano B")));
        const PrivateLeague league = created.value();
        QVERIFY(league.codeLabel());
        QTRY_COMPARE(page.snapshot().scope, LigaScope::privada);
        QTRY_VERIFY(page.snapshot().league && page.snapshot().league->isOwner());
        LigaMobileScreen *mobile = page.screen->mobile();
        QTRY_VERIFY(pressableNamed(mobile, QStringLiteral("Gerenciar")));
        QVERIFY(firstNamed(mobile, *league.codeLabel()));

        // The recorder is declared before the seam that installs it, so it is destroyed after the
        // seam has let go of it. The share sheet below follows the same order.
        system::RecordingClipboard clipboard;
        system::ScopedSeam<system::ClipboardBackend> clip(clipboard);
        QTRY_VERIFY(pressableNamed(mobile, QStringLiteral("Copiar código")));
        press(pressableNamed(mobile, QStringLiteral("Copiar código")));
        QCOMPARE(clipboard.texts, QList<QString>{*league.codeLabel()});
        QTRY_VERIFY(toasts.messages.contains(QStringLiteral("Código copiado.")));

        // In force before the invite is built, because the check that follows concerns the address
        // that would go into the text.
        const test::ScopedPublishedBackend published(QStringLiteral("http://127.0.0.1:41949"));
        const QString invite = LigaScreen::inviteText(league.name, *league.codeLabel());
        QVERIFY(invite.startsWith(QStringLiteral("Entra na minha liga \"3º ano B\" no Kelvra! Abra a aba Liga, toque em \"Entrar\" e use o código ") +
                                  *league.codeLabel() + QLatin1Char('.')));
        // The embedded backend is no public site: its address is not handed to a friend.
        QVERIFY2(!test::containsLoopback(invite), qPrintable(invite));
        system::RecordingShareSheet sheet;
        system::ScopedSeam<system::ShareSheet> share(sheet);
        page.screen->actions().onShareCode(league);
        QTRY_COMPARE(sheet.calls.size(), 1);
        QCOMPARE(sheet.calls.front().text, invite);
        // With the share sheet failing, the same invite must go to the clipboard and the student
        // is told so. The list grows from one text, the code copied earlier, to two.
        sheet.fails = true;
        page.screen->actions().onShareCode(league);
        QTRY_COMPARE(clipboard.texts.size(), 2);
        QCOMPARE(clipboard.texts.back(), invite);
        QTRY_VERIFY(toasts.messages.contains(QStringLiteral("Convite copiado.")));
        sheet.fails = false;
        sheet.systemSheet = false; // this build: the text lands on the clipboard
        page.screen->actions().onShareCode(league);
        QTRY_COMPARE(clipboard.texts.size(), 3);
        // Still the single call from the first share: neither the failed attempt nor the one
        // without a system sheet adds to the record.
        QCOMPARE(sheet.calls.size(), 1);
    }

    // "Criar liga" and "Entrar" meet the server's rule before any form: a 15-year-old
    // without a guardian, or a student hidden from the rankings, is told at the press,
    // and the server refuses the same student the same way.
    void leagueActionsAreGatedAsTheServerDoes_data()
    {
        QTest::addColumn<int>("birthYear");
        QTest::addColumn<bool>("inRankings");
        QTest::addColumn<QString>("refusal"); // empty: the form opens
        // The last column is a LeagueException code. The test turns it into the message expected
        // in the toast and later compares it with the code the server gives.
        QTest::newRow("fifteen, no guardian") << 2011 << true << "not_allowed";
        QTest::newRow("sixteen") << 2009 << true << "";
        QTest::newRow("adult hidden from the rankings") << 2000 << false << "rankings_off";
    }
    void leagueActionsAreGatedAsTheServerDoes()
    {
        QFETCH(int, birthYear);
        QFETCH(bool, inRankings);
        QFETCH(QString, refusal);
        LigaWorld w;
        QVERIFY(w.start({300}, 100, QString()));
        // The account is changed before the profile is held and the page is built, so the screen
        // and the server judge the same student. 204 is the HTTP status for success without a
        // body.
        QCOMPARE(w.session.control(QStringLiteral("user_profile"),
                                   Json{{"user_id", w.uid}, {"birth_year", birthYear}, {"show_in_rankings", inRankings}}),
                 204);
        QVERIFY(w.holdProfile());
        GuardianStatusService::instance().clear(); // the account of an earlier row may share the id
        LigaPage page(QSize(1200, 800));
        LigaToasts toasts(&page.window);
        QTRY_VERIFY(page.boardShown());
        for (const auto &open : {page.screen->actions().onCreateLeague, page.screen->actions().onJoinLeague}) {
            // Cleared for each action, so the message compared below belongs to this press and not
            // to the one before.
            toasts.messages.clear();
            open();
            if (refusal.isEmpty()) {
                QTRY_COMPARE(liveRoutes(&page.window).size(), 1);
                // Closed without animation so that the second action starts with no route open and
                // its own count of one is exact.
                liveRoutes(&page.window).front()->close({}, ui::Animated::No);
                QTRY_VERIFY(liveRoutes(&page.window).isEmpty());
                continue;
            }
            QTRY_COMPARE(toasts.messages, QStringList{LeagueException(refusal).message()});
            QVERIFY(liveRoutes(&page.window).isEmpty());
        }
        // Calls the controller directly, past the check made at the press, to get the server's own
        // answer. A success leaves the code empty, which matches the row with no refusal.
        auto server = runTask(page.screen->controller()->createLeague(QStringLiteral("3º ano B")));
        QVERIFY(server.finished());
        QString code;
        if (server.failed()) {
            try {
                std::rethrow_exception(server.outcome->error);
            } catch (const LeagueException &e) {
                code = e.code();
            }
        }
        QCOMPARE(code, refusal);
    }

    void refusedJoinStaysInTheSheet()
    {
        LigaWorld w;
        QVERIFY(w.start({300}, 100, QString()));
        QVERIFY(w.holdProfile());
        LigaPage page(QSize(1200, 800));
        QTRY_VERIFY(page.boardShown());
        // The button is waited for and pressed as a student would, so the gate on joining is
        // passed on the way to the sheet.
        QTRY_VERIFY(pressableNamed(page.screen->desktop(), QStringLiteral("Entrar")));
        press(pressableNamed(page.screen->desktop(), QStringLiteral("Entrar")));
        QTRY_COMPARE(liveRoutes(&page.window).size(), 1);
        auto *field = liveRoutes(&page.window).front()->findChild<QLineEdit *>();
        QTest::keyClicks(field, QStringLiteral("zzzz-9999"));
        QTest::keyClick(field, Qt::Key_Return);
        bool refused = false;
        // Evaluated again until the answer arrives, reading the text views anew on each try
        // because the message may only appear in a later one.
        QTRY_VERIFY((refused = [&] {
            for (auto *t : liveRoutes(&page.window).front()->findChildren<ui::TextBlockView *>())
                if (t->text() == QStringLiteral("Código não encontrado. Confere com quem criou a liga."))
                    return true;
            return false;
        }()));
        // The refused code stays in the field, in upper case, so the student can correct it
        // without typing it all again.
        QCOMPARE(field->text(), QStringLiteral("ZZZZ-9999"));
        liveRoutes(&page.window).front()->close();
    }

    void memberMenuNeedsAPrivateBoard()
    {
        LigaWorld w;
        QVERIFY(w.start({300}, 100, QString()));
        QVERIFY(w.holdProfile());
        LigaPage page(QSize(390, 844));
        QTRY_VERIFY(page.boardShown());
        // The action is called directly, as no menu button is expected on a public board. Events
        // are then processed, so a route opened from the event queue would show up in the check.
        page.screen->actions().onMemberMenu(page.snapshot().board->entries.front());
        QCoreApplication::processEvents();
        QVERIFY(liveRoutes(&page.window).isEmpty());
    }
};

#include "tst_liga_screen.moc"
KELVRA_TEST_CLASS(TestLigaScreen)
