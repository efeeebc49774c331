// The olympiad list and detail pages over the local backend's edge (the seeded catalogue,
// or a fixture it serves): the list's states (loading, list, empty when the edge is down
// with nothing saved, error when a reply cannot be read), the search and the chips kept
// across a forced reload, the grid at 600 and the count pill at 1024; the detail's states,
// its layouts on each side of 1024, the site and description variants, the links through
// the web-link rule, and inside the router: a deep link's back versus one opened from the
// list (search and chip kept), and the promotion's button leading a visitor to sign-in.

#include "app/features/shell_test_support.h"
#include "core/router/app_router.h"
#include "core/services/cloudflare_service.h"
#include "features/screens/olympiads/controllers/auth_promo_controller.h"
#include "features/screens/olympiads/controllers/olympiad_detail_controller.h"
#include "features/screens/olympiads/controllers/olympiad_list_controller.h"
#include "features/screens/olympiads/screens/olympiad_detail_layouts.h"
#include "features/screens/olympiads/screens/olympiad_detail_screen.h"
#include "features/screens/olympiads/screens/olympiads_screen.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/olympiads/widgets/auth_promo_overlay.h"
#include "features/screens/olympiads/widgets/auth_promo_pill.h"
#include "features/screens/olympiads/widgets/auth_promo_views.h"
#include "features/screens/olympiads/widgets/olympiad_list_card.h"
#include "features/screens/olympiads/widgets/olympiad_controls.h"
#include "features/screens/olympiads/widgets/olympiad_detail_parts.h"
#include "olympiads_fixture.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/system/url_opener.h"
#include "platform/text/markdown_view.h"
#include "platform/ui/horizontal_scroll_row.h"
#include "platform/ui/animation.h"
#include "platform/ui/virtual_list.h"
#include "support/coro_test.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Holds one page in a plain window, without a router, for tests that need only the page itself.
// The window is passed last, as the parent, so it deletes the screen and the raw pointer is valid
// as long as this object lives.
template <typename Screen>
struct PageWindow {
    QWidget window;
    Screen *screen;
    template <typename... Args>
    explicit PageWindow(QSize size, Args &&...args)
    {
        // The window has its size before the screen is built, and the screen is given the same
        // size by hand because no layout does it.
        window.resize(size);
        screen = new Screen(std::forward<Args>(args)..., &window);
        screen->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
    // Both must be resized: nothing passes the window's new size on to the screen, and the
    // screen's width is what picks its layout.
    void resize(QSize size)
    {
        window.resize(size);
        screen->resize(size);
    }
};

// Gives null when no chip has the label. Most callers use the result directly, so the label must
// belong to the catalogue being served.
OlympiadAreaChip *chipNamed(OlympiadsScreen *screen, const QString &label)
{
    for (OlympiadAreaChip *c : screen->chips())
        if (c->label() == label)
            return c;
    return nullptr;
}

// Read from the controller and not from the cards, because the list builds cards only for the rows
// in view. The order is the controller's, so the comparisons check order as well as content.
QStringList shownSlugs(OlympiadsScreen *screen)
{
    QStringList out;
    for (const Olympiad &o : screen->controller()->filtered())
        out << o.slug;
    return out;
}

} // namespace

// Two set-ups share these fields. Most tests put a page in a PageWindow and let it load from the
// local backend; the last two go through openAt, which builds a Navigator on the app's router so
// that locations, pushes and back can be checked. A test that needs known rows calls
// serveCatalogue before it builds the page, since loading starts with the page; the others read
// the backend's own catalogue.
class TestOlympiadPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { loadShellAssets(); }
    void init();
    void cleanup();

    void listStatesAndFilters();
    void listWhenTheEdgeFails();
    void gridAndCountByWidth_data();
    void gridAndCountByWidth();
    void detailStates_data();
    void detailStates();
    void detailLayoutsAndVariants();
    void linkTargets_data();
    void linkTargets();
    void backFromDeepLinkAndFromTheList();
    void promotionLeadsAVisitorToSignIn();

private:
    // Shows a navigator at the location as a signed-out visitor, or returns null when the router
    // does not settle there.
    Navigator *openAt(const QString &location, QSize size);

    LocalSession m_session;
    std::unique_ptr<ManualTimers> m_timers;
    std::unique_ptr<ScopedAppReducedMotion> m_motion;
    // Set only by openAt and null in the other tests, where resetting it does nothing.
    std::unique_ptr<Navigator> m_nav;
};

// The session starts first because its edge address goes into the service's configuration. The
// olympiads service is a singleton, so it is reset to keep one test's catalogue from answering the
// next. With manual timers the promotion cannot open over a page unless a test advances them.
void TestOlympiadPages::init()
{
    m_motion = std::make_unique<ScopedAppReducedMotion>();
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    CloudflareService::instance().configure({.baseUrl = m_session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    OlympiadsService::instance().resetForTests();
    m_timers = std::make_unique<ManualTimers>();
    AuthPromoController::setDefaultTimersForTests(m_timers.get());
}

// Tears down from the outside in: the navigator, which points at the app's router, goes before the
// shell is reset; the default timers are cleared before they are destroyed; the service forgets
// its catalogue before the backend stops.
void TestOlympiadPages::cleanup()
{
    ui::AnimationDriver::instance().finishAll();
    m_nav.reset();
    resetShellWorld();
    AuthPromoController::setDefaultTimersForTests(nullptr);
    m_timers.reset();
    OlympiadsService::instance().resetForTests();
    m_session.stop();
    m_motion.reset();
}

void TestOlympiadPages::listStatesAndFilters()
{
    // Served for up to 20 requests, so the forced reload further down gets the same rows again.
    QVERIFY(serveCatalogue(m_session, fixtureCatalogue()));
    PageWindow<OlympiadsScreen> page(QSize(390, 844), true);
    QCOMPARE(page.screen->bodyState(), QStringLiteral("loading"));
    QTRY_COMPARE(page.screen->bodyState(), QStringLiteral("list"));
    QStringList chips;
    for (OlympiadAreaChip *c : page.screen->chips())
        chips << c->label();
    // Eight rows give five areas: the repeated Física and Matemática appear once, and the row
    // without an area adds no chip. "Todas" comes first and the rest are in alphabetical order.
    QCOMPARE(chips, (QStringList{"Todas", "Filosofia", "Física", "História", "Informática", "Matemática"}));
    QVERIFY(chipNamed(page.screen, QStringLiteral("Todas"))->isSelected());

    QTest::keyClicks(page.screen->searchField(), QStringLiteral("OB"));
    // Five of the eight match, in catalogue order; OFIL, ONHB and LIVRE contain no "ob" in a row.
    QCOMPARE(shownSlugs(page.screen), (QStringList{"obmep", "obm", "obf", "obi", "obfis"}));
    chipNamed(page.screen, QStringLiteral("Física"))->click();
    // The chip narrows the search instead of replacing it: of the five matches only obf and obfis
    // have the area Física.
    QCOMPARE(shownSlugs(page.screen), (QStringList{"obf", "obfis"}));
    QVERIFY(chipNamed(page.screen, QStringLiteral("Física"))->isSelected());
    // The list makes cards only for the rows in view.
    QTRY_VERIFY(page.screen->list()->liveRowCount() > 0);
    QVERIFY(page.screen->list()->findChild<OlympiadListCard *>(QStringLiteral("olympiad-card-obf")));

    // A forced reload keeps the query and the chip.
    clickWidget(page.screen->refreshButton());
    QTRY_COMPARE(page.screen->bodyState(), QStringLiteral("list"));
    QCOMPARE(page.screen->searchField()->text(), QStringLiteral("OB"));
    QCOMPARE(shownSlugs(page.screen), (QStringList{"obf", "obfis"}));
    QVERIFY(chipNamed(page.screen, QStringLiteral("Física"))->isSelected());

    // Nothing matches: the empty state.
    QTest::keyClicks(page.screen->searchField(), QStringLiteral("zzz"));
    // The keys are added to what the field holds, so the query is now "OBzzz". Filtering is done
    // at once, with no wait.
    QCOMPARE(page.screen->bodyState(), QStringLiteral("empty"));
}

void TestOlympiadPages::listWhenTheEdgeFails()
{
    // Down with nothing saved: the service answers an empty catalogue, not an error.
    QCOMPARE(m_session.control(QStringLiteral("failures"), Json{{"path", "/edge/olympiads"}, {"count", 5}, {"status", 503}}, "POST"), 204);
    {
        // The inner block destroys this page before the service is reset, so the second half
        // starts with a new page and no catalogue in memory.
        PageWindow<OlympiadsScreen> page(QSize(390, 844), true);
        QTRY_COMPARE(page.screen->bodyState(), QStringLiteral("empty"));
        QVERIFY(!page.screen->chipRow()->isVisible());
    }
    // Both steps are needed: the reset drops the empty answer, and the DELETE removes whatever is
    // left of the five failures, which would otherwise meet the next request.
    OlympiadsService::instance().resetForTests();
    QCOMPARE(m_session.control(QStringLiteral("failures"), Json::object(), "DELETE"), 204);
    // A reply that cannot be read reaches the page: the error state, then the retry.
    QVERIFY(serveCatalogue(m_session, Json::array({Json{{"slug", 5}}}), 1));
    PageWindow<OlympiadsScreen> page(QSize(390, 844), true);
    QTRY_COMPARE(page.screen->bodyState(), QStringLiteral("error"));
    auto *retry = page.screen->findChild<QPushButton *>(QStringLiteral("olympiads-retry"));
    QVERIFY(retry);
    retry->click();
    QTRY_COMPARE(page.screen->bodyState(), QStringLiteral("list"));
    QVERIFY(!page.screen->controller()->all().isEmpty()); // the local backend's catalogue
}

void TestOlympiadPages::gridAndCountByWidth_data()
{
    // Each limit has a row on both sides: 599 and 600 for the grid, 1023 and 1024 for the count.
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("grid");
    QTest::addColumn<bool>("count");
    QTest::newRow("599: one column") << 599 << false << false;
    QTest::newRow("600: the grid") << 600 << true << false;
    QTest::newRow("1023: no count") << 1023 << true << false;
    QTest::newRow("1024: the count") << 1024 << true << true;
}

void TestOlympiadPages::gridAndCountByWidth()
{
    QFETCH(int, width);
    QFETCH(bool, grid);
    QFETCH(bool, count);
    QVERIFY(serveCatalogue(m_session, fixtureCatalogue()));
    PageWindow<OlympiadsScreen> page(QSize(width, 800), true);
    QVERIFY(!page.screen->countPill()->isVisible()); // never while loading
    QTRY_COMPARE(page.screen->bodyState(), QStringLiteral("list"));
    QCOMPARE(page.screen->isGrid(), grid);
    QCOMPARE(page.screen->countPill()->isVisible(), count);
    if (count) {
        // The pill counts the filtered rows, not the whole catalogue: 8 at first, 1 for "livre",
        // then 0 once the added "x" makes the query "livrex". Only 1 takes the singular.
        QCOMPARE(page.screen->countPill()->text(), QStringLiteral("8 disponíveis"));
        QTest::keyClicks(page.screen->searchField(), QStringLiteral("livre"));
        QCOMPARE(page.screen->countPill()->text(), QStringLiteral("1 disponível"));
        QTest::keyClicks(page.screen->searchField(), QStringLiteral("x"));
        QCOMPARE(page.screen->countPill()->text(), QStringLiteral("0 disponíveis"));
    }
}

void TestOlympiadPages::detailStates_data()
{
    // An empty error means the page is expected to load. "oba" is not in the fixture; it comes
    // from the backend's own catalogue, which is why that row serves nothing.
    QTest::addColumn<QString>("slug");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown slug") << "nada" << false << "Olimpíada não encontrada.";
    // An empty slug must end in the same message as an unknown one, not in endless loading.
    QTest::newRow("empty slug") << "" << false << "Olimpíada não encontrada.";
    QTest::newRow("unreadable reply") << "obmep" << true << "Não foi possível carregar os detalhes.";
    QTest::newRow("found") << "oba" << false << "";
}

void TestOlympiadPages::detailStates()
{
    QFETCH(QString, slug);
    QFETCH(bool, unreadable);
    QFETCH(QString, error);
    // The slug is right but the name is a number, so it is the parsing that fails and not the
    // lookup. That gives the loading message instead of "não encontrada".
    if (unreadable)
        QVERIFY(serveCatalogue(m_session, Json::array({Json{{"slug", "obmep"}, {"name", 3}}}), 1));
    PageWindow<OlympiadDetailScreen> page(QSize(390, 844), slug, true);
    // Waits for whichever state ends the loading, so a wrong outcome fails at the comparison below
    // instead of running out the wait.
    QTRY_VERIFY(page.screen->state() != QLatin1String("loading"));
    if (error.isEmpty()) {
        QCOMPARE(page.screen->state(), QStringLiteral("mobile"));
        QCOMPARE(page.screen->controller()->olympiad()->shortName, QStringLiteral("OBA"));
        return;
    }
    // Checked before the message is read: a failed QCOMPARE leaves the function, so the optional
    // error is not dereferenced in another state.
    QCOMPARE(page.screen->state(), QStringLiteral("error"));
    QCOMPARE(*page.screen->controller()->error(), error);
    QVERIFY(page.screen->findChild<QPushButton *>(QStringLiteral("olympiad-retry")));
}

void TestOlympiadPages::detailLayoutsAndVariants()
{
    // The three blocks below each build their own page at their own width, and this one call
    // serves them all.
    QVERIFY(serveCatalogue(m_session, fixtureCatalogue()));
    {
        // A site without a description: no outlined button on the phone, the bar's stays.
        PageWindow<OlympiadDetailScreen> page(QSize(1023, 800), QStringLiteral("obf"), true);
        QTRY_COMPARE(page.screen->state(), QStringLiteral("mobile"));
        QWidget *content = page.screen->content();
        QVERIFY(content->findChild<QWidget *>(QStringLiteral("olympiad-no-description")));
        // Without a description the phone layout drops the outlined button, while "olympiad-site"
        // remains; after the resize the desktop layout does show an outlined one.
        QVERIFY(!content->findChild<QWidget *>(QStringLiteral("olympiad-outlined-site")));
        QVERIFY(content->findChild<QWidget *>(QStringLiteral("olympiad-site")));
        auto *notice = content->findChild<OlympiadNotice *>();
        QVERIFY(notice->view()->plainText().contains(QStringLiteral("Consulte o site oficial")));
        // One pixel more, from 1023 to 1024, switches the layout in place. The content is then
        // asked for again, because the pointer taken above belongs to the phone layout.
        page.resize(QSize(1024, 800));
        QCOMPARE(page.screen->state(), QStringLiteral("desktop"));
        QVERIFY(page.screen->content()->findChild<QWidget *>(QStringLiteral("olympiad-outlined-site"))); // the sidebar's
    }
    {
        // Without a site: no site control anywhere and no "Consulte o"; purple accents
        // without an area and "—" in the sidebar.
        PageWindow<OlympiadDetailScreen> page(QSize(1440, 900), QStringLiteral("livre"), true);
        QTRY_COMPARE(page.screen->state(), QStringLiteral("desktop"));
        QWidget *content = page.screen->content();
        QVERIFY(!content->findChild<QWidget *>(QStringLiteral("olympiad-site")));
        QVERIFY(!content->findChild<QWidget *>(QStringLiteral("olympiad-outlined-site")));
        QVERIFY(!content->findChild<OlympiadAreaPill *>());
        // The shorter text "Consulte o" is searched on purpose: it also catches a sentence left
        // with its site cut out.
        QVERIFY(!content->findChild<OlympiadNotice *>()->view()->plainText().contains(QStringLiteral("Consulte o")));
    }
    {
        // Site and description on the phone: the outlined button names the olympiad; the
        // description is selectable and its table has equal columns.
        PageWindow<OlympiadDetailScreen> page(QSize(390, 844), QStringLiteral("obmep"), true);
        QTRY_COMPARE(page.screen->state(), QStringLiteral("mobile"));
        auto *outlined = page.screen->content()->findChild<OlympiadOutlinedButton *>();
        QVERIFY(outlined);
        // The label uses the short name, not the long one.
        QCOMPARE(outlined->label(), QStringLiteral("Acessar site oficial de OBMEP"));
        auto *description = page.screen->content()->findChild<OlympiadDescription *>();
        QVERIFY(description->view()->isSelectable());
        QVERIFY(description->view()->markdownStyle().tableEqualColumns);
        // The notice keeps its text's height; the column's spare room stays below the blocks.
        auto *notice = page.screen->content()->findChild<OlympiadNotice *>();
        // Guards against the column stretching the notice to fill a tall screen: its height must
        // be exactly what its text needs at this width.
        QCOMPARE(notice->height(), notice->heightForWidth(notice->width()));
        // The header collapses from 210 to 56 as the column scrolls.
        auto *mobile = qobject_cast<OlympiadDetailMobile *>(page.screen->content());
        QCOMPARE(mobile->headerHeight(), OlympiadDetailScreen::kHeaderMax);
        // The header loses one pixel for each pixel scrolled: 210 - 100 = 110. At 400 the sum
        // would be -190, so it stops at the minimum of 56. A scroll bar caps values at its
        // maximum, so this needs an olympiad whose content is long enough to scroll.
        mobile->scroll()->verticalScrollBar()->setValue(100);
        QCOMPARE(mobile->headerHeight(), OlympiadDetailScreen::kHeaderMax - 100);
        mobile->scroll()->verticalScrollBar()->setValue(400);
        QCOMPARE(mobile->headerHeight(), OlympiadDetailScreen::kHeaderMin);
    }
}

void TestOlympiadPages::linkTargets_data()
{
    // text is what the page was given and opened the address the browser must receive; an empty
    // opened means the link is refused.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("opened");
    // A bare host and path is taken as a web address and gets https in front. An explicit http,
    // two rows down, is kept as it is.
    QTest::newRow("without a scheme") << "obmep.org.br/regulamento" << "https://obmep.org.br/regulamento";
    QTest::newRow("https, trimmed") << "  https://www.oba.org.br  " << "https://www.oba.org.br";
    QTest::newRow("plain http") << "http://olimpiada.ic.unicamp.br" << "http://olimpiada.ic.unicamp.br";
    QTest::newRow("javascript") << "javascript:alert(1)" << "";
    QTest::newRow("mail is no web address") << "mailto:equipe@obmep.org.br" << "";
    QTest::newRow("ftp") << "ftp://arquivos.obmep.org.br" << "";
    QTest::newRow("a file") << "file:///etc/passwd" << "";
    QTest::newRow("empty") << "" << "";
}

void TestOlympiadPages::linkTargets()
{
    QFETCH(QString, text);
    QFETCH(QString, opened);
    // The recorder takes the system opener's place while seam lives, so no real browser starts. It
    // is declared first and so outlives the seam that refers to it.
    system::RecordingUrlOpener browser;
    system::ScopedSeam<system::UrlOpener> seam(browser);
    // The returned value and the recorded calls must tell the same story: true with exactly one
    // address, false with none.
    QCOMPARE(OlympiadDetailController::openWebLink(text), !opened.isEmpty());
    QCOMPARE(browser.opened.size(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty())
        QCOMPARE(browser.opened.first().toString(), opened);
}

Navigator *TestOlympiadPages::openAt(const QString &location, QSize size)
{
    // Set before the router goes anywhere, because where a visitor may go depends on it. With
    // presentationSeen true, "/" leads to sign-in, which the promotion test relies on.
    authGuardProvider().setStateForTests({.isInitialized = true, .isLoggedIn = false, .presentationSeen = true, .profile = std::nullopt});
    Router &router = appRouter();
    // Makes a pushed page show in location(); the tests wait on that value after a card is clicked
    // and after going back.
    Router::setLocationFollowsPushes(true);
    m_nav = std::make_unique<Navigator>(&router);
    m_nav->resize(size);
    showAndWait(m_nav.get());
    router.go(location);
    // Waits up to five seconds for exactly this location, so a redirect elsewhere also ends in
    // null. Callers check the result before using m_nav.
    if (!waitUntil([&router, location] { return router.location() == location; }, 5000))
        return nullptr;
    return m_nav.get();
}

void TestOlympiadPages::backFromDeepLinkAndFromTheList()
{
    QVERIFY(serveCatalogue(m_session, fixtureCatalogue()));
    system::RecordingUrlOpener browser;
    system::ScopedSeam<system::UrlOpener> seam(browser);
    // Deep link: nothing below, every back leads to the list.
    QVERIFY(openAt(QStringLiteral("/olimpiadas/obmep"), QSize(390, 844)));
    OlympiadDetailScreen *detail = nullptr;
    // The assignment sits inside the condition, so each try looks the page up again; the state is
    // read only once a page has been found.
    QTRY_VERIFY((detail = m_nav->findChild<OlympiadDetailScreen *>()) && detail->state() == QLatin1String("mobile"));
    // The page's links: the notice's "Kelvra" opens the web origin, a description link
    // through the rule, a script link nothing.
    detail->actions().openWeb();
    auto *view = detail->content()->findChild<OlympiadDescription *>()->view();
    // Activates every link the view knows, so a script link that had become a real one would be
    // tried too; the count below shows there is only one.
    for (int i = 0; i < view->linkCount(); ++i)
        view->activateLink(i);
    detail->actions().openSite();
    QStringList opened;
    for (const QUrl &u : browser.opened)
        opened << u.toString();
    QCOMPARE(view->linkCount(), 1); // the script link is plain text
    QVERIFY(opened.contains(QStringLiteral("https://obmep.org.br/regulamento")));
    // openSite was called last, so its address is last in the list. The catalogue has
    // "obmep.org.br" without a scheme, and it opens as https.
    QCOMPARE(opened.last(), QStringLiteral("https://obmep.org.br"));

    // The deep link left no page below to return to, so back has to go to the list by its address.
    clickWidget(detail->content()->findChild<QWidget *>(QStringLiteral("olympiad-back")));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/olimpiadas"));
    OlympiadsScreen *list = nullptr;
    QTRY_VERIFY((list = m_nav->findChild<OlympiadsScreen *>()) && list->bodyState() == QLatin1String("list"));
    QTRY_VERIFY(!list->backButton()->isVisible()); // a page with nothing below

    // From the list: the search and the chip are there when the student comes back.
    QTest::keyClicks(list->searchField(), QStringLiteral("ob"));
    chipNamed(list, QStringLiteral("Matemática"))->click();
    // Of the rows matching "ob" only obmep and obm have the area Matemática, which gives the
    // coming back something distinct to be compared with.
    QCOMPARE(shownSlugs(list), (QStringList{"obmep", "obm"}));
    QTRY_VERIFY(list->list()->findChild<OlympiadListCard *>(QStringLiteral("olympiad-card-obm")));
    list->list()->findChild<OlympiadListCard *>(QStringLiteral("olympiad-card-obm"))->click();
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/olimpiadas/obm"));
    OlympiadDetailScreen *pushed = nullptr;
    // Searched by slug and not by type alone, so a detail page other than the one just pushed is
    // not taken for it. A page still loading is passed over.
    QTRY_VERIFY((pushed = [this] {
        for (auto *d : m_nav->findChildren<OlympiadDetailScreen *>())
            if (d->slug() == QLatin1String("obm") && d->state() != QLatin1String("loading"))
                return d;
        // The cast gives both returns the same type, without which the lambda's return type could
        // not be deduced.
        return static_cast<OlympiadDetailScreen *>(nullptr);
    }()));
    pushed->handleBack();
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/olimpiadas"));
    // This is the same screen object as before the push: the list stays alive under the detail
    // page, which is how the search and the chip survive.
    QCOMPARE(list->searchField()->text(), QStringLiteral("ob"));
    QCOMPARE(shownSlugs(list), (QStringList{"obmep", "obm"}));
    QVERIFY(chipNamed(list, QStringLiteral("Matemática"))->isSelected());
}

void TestOlympiadPages::promotionLeadsAVisitorToSignIn()
{
    QVERIFY(openAt(QStringLiteral("/olimpiadas"), QSize(390, 844)));
    OlympiadsScreen *list = nullptr;
    QTRY_VERIFY((list = m_nav->findChild<OlympiadsScreen *>()));
    // Reaches the automatic opening, so no tap on the pill is needed. The wait that follows is for
    // the rule check, which is asynchronous.
    m_timers->advance(10'000);
    QTRY_VERIFY(list->overlay()->openRoute());
    // Looked up from the top window and not from the list, since the route need not be a child of
    // the page that opened it.
    auto *primary = m_nav->window()->findChild<AuthPromoButton *>(QStringLiteral("auth-promo-primary"));
    QVERIFY(primary);
    primary->click();
    // "/" decides again: a visitor who saw the presentation goes to sign-in.
    QTRY_COMPARE_WITH_TIMEOUT(appRouter().location(), QStringLiteral("/auth"), 10000);
}

#include "tst_olympiad_pages.moc"
KELVRA_TEST_CLASS(TestOlympiadPages)
