// The announcements page read through its accessible names and states over the local
// backend: the layouts at 859 and 860, the card opening the desktop dialog from 700 and
// the sheet below, the error state on the desktop layout with the placeholder beside it,
// the empty state only after a fetch, the refresh's spinner and its throttle toast, the
// selected card, and the actions: router paths only in the safe shape, links only as web
// addresses (a text without a scheme as https).

#include "app/features/shell_test_support.h"
#include "announcements_fixture.h"
#include "core/router/app_router.h"
#include "features/screens/announcements/controllers/announcements_controller.h"
#include "features/screens/announcements/screens/announcements_screen.h"
#include "core/widgets/filled_action_button.h"
#include "features/screens/announcements/widgets/announcement_action_badge.h"
#include "features/screens/announcements/widgets/announcement_card.h"
#include "features/screens/announcements/widgets/announcement_detail_frames.h"
#include "features/screens/announcements/widgets/announcement_detail_view.h"
#include "features/screens/announcements/widgets/announcements_refresh_button.h"
#include "features/screens/announcements/widgets/announcements_states.h"
#include "platform/async/clock.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/system/url_opener.h"
#include "platform/ui/virtual_list.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/rpc_calls.h"
#include "support/toast_log.h"

#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

// Runs the announcements screen over a local backend and checks the state names, accessible names,
// flags and records it exposes. init starts the session for a test row. openAt then puts a
// Navigator on the app router, goes to the page and returns the screen it finds. The load ends on
// later turns of the event loop, so the tests poll listState before they touch a card or run an
// action. One test skips the router and builds the screen in a bare window, to see it before its
// first fetch has ended. cleanup takes the window down before the session.
class TestAnnouncementsScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { loadShellAssets(); }
    void init();
    void cleanup();
    void layoutByWidth_data();
    void layoutByWidth();
    void cardOpensDialogOrSheet_data();
    void cardOpensDialogOrSheet();
    void errorOnTheDesktopLayout();
    void emptyOnlyAfterAFetch();
    void refreshSpinnerAndThrottleToast();
    void routerActionsOnlyWhenSafe();
    void linkActions_data();
    void linkActions();

private:
    // Returns null when the screen does not turn up within five seconds, so callers check it
    // first. The screen lives in m_nav's widget tree and must not be used after m_nav is reset.
    AnnouncementsScreen *openAt(QSize size);

    std::unique_ptr<ScopedAppReducedMotion> m_motion;
    // Stays null in the test that builds its own window; resetting it in cleanup does nothing
    // then.
    std::unique_ptr<Navigator> m_nav;
    LocalSession m_session;
};

void TestAnnouncementsScreen::init()
{
    // Taken before any widget exists and released last in cleanup, so it covers the whole life of
    // the window.
    m_motion = std::make_unique<ScopedAppReducedMotion>();
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
}

void TestAnnouncementsScreen::cleanup()
{
    // The window goes first, so no screen is alive any more when the shell state is reset and the
    // backend stops.
    m_nav.reset();
    resetShellWorld();
    m_session.stop();
    m_motion.reset();
}

AnnouncementsScreen *TestAnnouncementsScreen::openAt(QSize size)
{
    holdStudent();
    Router &router = appRouter();
    m_nav = std::make_unique<Navigator>(&router);
    m_nav->resize(size);
    showAndWait(m_nav.get());
    router.go(QStringLiteral("/noticias-e-avisos"));
    AnnouncementsScreen *screen = nullptr;
    // The condition also stores what it finds, so a successful wait leaves the pointer set.
    if (!waitUntil([&] { return (screen = m_nav->findChild<AnnouncementsScreen *>()) != nullptr; }, 5000))
        return nullptr;
    return screen;
}

// 859 and 860 stand on the two sides of the breakpoint: moving it by one pixel either way fails a
// row.
void TestAnnouncementsScreen::layoutByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("desktop");
    QTest::newRow("859: the list") << 859 << false;
    QTest::newRow("860: list and detail") << 860 << true;
    QTest::newRow("1440") << 1440 << true;
}

void TestAnnouncementsScreen::layoutByWidth()
{
    QFETCH(int, width);
    QFETCH(bool, desktop);
    AnnouncementsScreen *screen = openAt(QSize(width, 900));
    QVERIFY(screen);
    // Polled because the records arrive after the screen does. Once the list state is reached, the
    // checks on the rows need no waiting.
    QTRY_COMPARE(screen->listState(), QStringLiteral("list"));
    QCOMPARE(screen->isDesktop(), desktop);
    QCOMPARE(screen->list()->source()->rowCount(), 5);
    // The cast gives null when the row holds something other than a card, so it is checked before
    // use.
    auto *first = qobject_cast<AnnouncementCard *>(screen->list()->rowWidget(0));
    QVERIFY(first);
    QCOMPARE(first->record().title, QStringLiteral("Novas olimpíadas no catálogo"));
    QCOMPARE(first->badge()->isVisibleTo(first), true);
    QCOMPARE(first->badge()->text(), QStringLiteral("Ver mais"));
    // Only the desktop list marks its selection (the first record).
    QCOMPARE(first->selected(), desktop);
    QCOMPARE(first->titleBold(), desktop);
    if (!desktop) {
        // The narrow layout has no detail view at all, not a hidden one, so the rest of the test
        // is for the desktop rows only.
        QVERIFY(!screen->detail());
        return;
    }
    QCOMPARE(screen->detailState(), QStringLiteral("detail"));
    QCOMPARE(screen->detail()->record().id, first->record().id);
    QCOMPARE(screen->detail()->actionButton()->accessibleName(), QStringLiteral("Ver mais"));
    // Choosing another card makes a new detail view for it; the card is marked, the old one not.
    auto *second = qobject_cast<AnnouncementCard *>(screen->list()->rowWidget(1));
    // The id is copied before the click and the rows are asked for again after it, so the checks
    // do not rely on this card widget outliving the change of selection.
    const QString secondId = second->record().id;
    clickWidget(second);
    QTRY_COMPARE(screen->detail()->record().id, secondId);
    QTRY_VERIFY(qobject_cast<AnnouncementCard *>(screen->list()->rowWidget(1))->selected());
    QVERIFY(!qobject_cast<AnnouncementCard *>(screen->list()->rowWidget(0))->selected());
    // The second record carries a link action, as linkActions checks, hence a different label from
    // the first record's router action.
    QCOMPARE(screen->detail()->actionButton()->accessibleName(), QStringLiteral("Abrir link"));
}

// Two limits are covered: 699 and 700 around the change from sheet to dialog, and 859 as the last
// width before the desktop layout, where a press still has to open the dialog.
void TestAnnouncementsScreen::cardOpensDialogOrSheet_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dialog");
    QTest::newRow("390: the sheet") << 390 << false;
    QTest::newRow("699: the sheet") << 699 << false;
    QTest::newRow("700: the dialog") << 700 << true;
    QTest::newRow("859: the dialog") << 859 << true;
}

void TestAnnouncementsScreen::cardOpensDialogOrSheet()
{
    QFETCH(int, width);
    QFETCH(bool, dialog);
    AnnouncementsScreen *screen = openAt(QSize(width, 844));
    QVERIFY(screen);
    QTRY_COMPARE(screen->listState(), QStringLiteral("list"));
    QVERIFY(!screen->isDesktop());
    // The third card is pressed, not the first, so a frame that simply showed the first record
    // would fail the id check.
    auto *card = qobject_cast<AnnouncementCard *>(screen->list()->rowWidget(2));
    QVERIFY(card);
    clickWidget(card);
    if (dialog) {
        AnnouncementDialogFrame *frame = nullptr;
        // Searched from the window, because the frame need not sit below the screen. The inner
        // parentheses hold an assignment that is repeated on each poll until it finds a frame.
        QTRY_VERIFY((frame = m_nav->window()->findChild<AnnouncementDialogFrame *>()));
        QVERIFY(!m_nav->window()->findChild<AnnouncementSheetFrame *>());
        QCOMPARE(frame->detail()->record().id, card->record().id);
        QCOMPARE(frame->closeButton()->accessibleName(), QStringLiteral("Fechar (Esc)"));
        QVERIFY(frame->width() <= AnnouncementDialogFrame::kMaxWidth);
        // With a navigator 844 high the limit is int(742.72) + 1 = 743; the added pixel leaves
        // room for rounding up.
        QVERIFY(frame->height() <= int(m_nav->height() * 0.88) + 1);
        clickWidget(frame->closeButton());
        QTRY_VERIFY(!m_nav->window()->findChild<AnnouncementDialogFrame *>());
    } else {
        AnnouncementSheetFrame *frame = nullptr;
        QTRY_VERIFY((frame = m_nav->window()->findChild<AnnouncementSheetFrame *>()));
        QVERIFY(!m_nav->window()->findChild<AnnouncementDialogFrame *>());
        QCOMPARE(frame->detail()->record().id, card->record().id);
        // It opens at 75 % of the window's height.
        QTRY_COMPARE(frame->height(), int(std::round(m_nav->height() * 0.75)));
    }
}

void TestAnnouncementsScreen::errorOnTheDesktopLayout()
{
    // Set before the screen opens, so its first load already fails. The count of three leaves
    // failures for further requests of that load; the DELETE below removes what is left.
    QVERIFY(failNext(m_session, QStringLiteral("/rest/v1/announcements"), 500, Json{{"code", "XX000"}, {"message", "fora do ar"}}, 3));
    AnnouncementsScreen *screen = openAt(QSize(1024, 768));
    QVERIFY(screen);
    QTRY_COMPARE(screen->listState(), QStringLiteral("error"));
    QCOMPARE(screen->detailState(), QStringLiteral("placeholder"));
    auto *error = screen->findChild<AnnouncementsErrorState *>();
    QVERIFY(error && error->isVisible());
    // The text after the colon is the message field of the failed answer; neither its code nor the
    // HTTP status is shown.
    QCOMPARE(error->message(), QStringLiteral("Erro ao buscar comunicados: fora do ar"));
    // The detail pane shows its placeholder on the turn after the list's state.
    AnnouncementsPlaceholder *placeholder = nullptr;
    QTRY_VERIFY((placeholder = screen->findChild<AnnouncementsPlaceholder *>()) && placeholder->isVisible());
    QCOMPARE(placeholder->accessibleName(), QStringLiteral("Selecione um comunicado"));
    // The retry goes through loading to the list, the first record on the right.
    QVERIFY(test::callControl(m_session.backend().baseUrl(), "DELETE", QStringLiteral("/__test/failures")).status < 300);
    QWidget *retry = nullptr;
    // Looked for by accessible name and only inside the error state, so a control of the same name
    // elsewhere on the page does not count.
    for (QWidget *w : error->findChildren<QWidget *>())
        if (w->accessibleName() == QLatin1String("Tentar novamente"))
            retry = w;
    QVERIFY(retry);
    clickWidget(retry);
    QTRY_COMPARE(screen->listState(), QStringLiteral("list"));
    QTRY_COMPARE(screen->detailState(), QStringLiteral("detail"));
}

void TestAnnouncementsScreen::emptyOnlyAfterAFetch()
{
    // Replaces the seeded records before the screen exists, so its first fetch already gets an
    // empty list.
    QVERIFY(putAnnouncements(m_session, Json::array()));
    holdStudent();
    // Owns the screen through the widget tree. Both are destroyed when the function returns,
    // before cleanup stops the session.
    auto window = std::make_unique<QWidget>();
    window->resize(390, 844);
    auto *screen = new AnnouncementsScreen(window.get());
    screen->resize(window->size());
    showAndWait(window.get());
    // Nothing cached: the skeleton, never the empty state, until the fetch ends.
    QCOMPARE(screen->listState(), QStringLiteral("loading"));
    QVERIFY(screen->findChild<AnnouncementsShimmer *>());
    QVERIFY(!screen->findChild<AnnouncementsEmptyState *>());
    QTRY_COMPARE(screen->listState(), QStringLiteral("empty"));
    auto *empty = screen->findChild<AnnouncementsEmptyState *>();
    QVERIFY(empty && empty->isVisible());
    QCOMPARE(empty->accessibleName(), QStringLiteral("Sem comunicados"));
}

void TestAnnouncementsScreen::refreshSpinnerAndThrottleToast()
{
    // With the clock fixed, the time between the two refreshes is exactly what the test adds,
    // however slow the run.
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    AnnouncementsScreen *screen = openAt(QSize(390, 844));
    QVERIFY(screen);
    QTRY_COMPARE(screen->listState(), QStringLiteral("list"));
    ToastLog toasts(m_nav->window());
    // The task runs up to its first suspension before startTask returns, so the button's busy
    // state can be checked without a turn of the event loop.
    auto first = startTask(screen->handleRefresh());
    // While it runs: the spinner, and no press gets through.
    QVERIFY(screen->refreshButton()->refreshing());
    QVERIFY(!screen->refreshButton()->isEnabled());
    QTRY_VERIFY(first.finished());
    QVERIFY(!screen->refreshButton()->refreshing());
    // Not a whole number of seconds on purpose of the check: 1.4 s later the toast must still name
    // a whole number, 28.
    clock.advance(std::chrono::milliseconds(1'400));
    KELVRA_AWAIT(second, screen->handleRefresh());
    // Compares the whole log, so it also shows that the first refresh raised no toast.
    QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("ok: Aguarde 28s para atualizar novamente.")});
}

void TestAnnouncementsScreen::routerActionsOnlyWhenSafe()
{
    AnnouncementsScreen *screen = openAt(QSize(1024, 768));
    QVERIFY(screen);
    QTRY_COMPARE(screen->listState(), QStringLiteral("list"));
    Router &router = appRouter();
    // Taken before any action runs; the same depth after the loop shows that none of the refused
    // values opened a page.
    const int depth = router.depth();
    // A copy: changing its action value below leaves the controller's list as it was.
    AnnouncementModel a = screen->controller()->announcements().first();
    QCOMPARE(a.actionType, AnnouncementActionType::router);
    // Unsafe shapes open nothing (their button still shows, as operator dialog buttons do).
    for (const char *unsafe : {"//evil.example/x", "/config/../conta", "olimpiadas", "/olimpiadas?x=<script>", "javascript:alert(1)"}) {
        a.actionValue = QString::fromLatin1(unsafe);
        QVERIFY(a.hasAction());
        screen->runAction(a);
    }
    a.actionValue = QStringLiteral("/olimpiadas");
    QCOMPARE(router.depth(), depth);
    screen->runAction(a);
    // One level deeper means the page was put on top of the announcements, not in their place.
    QTRY_COMPARE(router.depth(), depth + 1);
    QCOMPARE(router.currentState().location, QStringLiteral("/olimpiadas"));
}

// An empty second column means that nothing may be opened. The http row shows that an address with
// a web scheme keeps it and is not turned into https.
void TestAnnouncementsScreen::linkActions_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("opened");
    QTest::newRow("without a scheme") << "kelvra.com.br/faq" << "https://kelvra.com.br/faq";
    QTest::newRow("https, trimmed") << "  https://kelvra.com.br  " << "https://kelvra.com.br";
    QTest::newRow("http") << "http://obmep.org.br" << "http://obmep.org.br";
    QTest::newRow("javascript") << "javascript:alert(1)" << "";
    QTest::newRow("a file") << "file:///etc/passwd" << "";
    QTest::newRow("mail") << "mailto:equipe@kelvra.com.br" << "";
}

void TestAnnouncementsScreen::linkActions()
{
    QFETCH(QString, value);
    QFETCH(QString, opened);
    AnnouncementsScreen *screen = openAt(QSize(1024, 768));
    QVERIFY(screen);
    QTRY_COMPARE(screen->listState(), QStringLiteral("list"));
    system::RecordingUrlOpener browser;
    // Declared after the recorder it points to, so it is undone first when the function ends.
    system::ScopedSeam<system::UrlOpener> seam(browser);
    AnnouncementModel a = screen->controller()->announcements().at(1);
    QCOMPARE(a.actionType, AnnouncementActionType::urlLauncher);
    a.actionValue = value;
    screen->runAction(a);
    // The count is compared before first() is called, which needs a list that is not empty.
    QCOMPARE(browser.opened.size(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty())
        QCOMPARE(browser.opened.first().toString(), opened);
    // The seeded one opens this run's web site.
    if (opened.isEmpty()) {
        // Run only in the refused rows, where the recorder is still empty: one entry now shows
        // that the opener does work and that the value was the reason for the silence before.
        screen->runAction(screen->controller()->announcements().at(1));
        QCOMPARE(browser.opened.size(), 1);
        QCOMPARE(browser.opened.first().toString(), m_session.backend().baseUrl().toString() + QStringLiteral("/faq"));
    }
}

#include "tst_announcements_screen.moc"
KELVRA_TEST_CLASS(TestAnnouncementsScreen)
