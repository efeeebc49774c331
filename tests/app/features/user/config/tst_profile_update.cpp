// The academic-profile update: the controller's advance rules and its filling from the
// current answers as tables, and the flow through the application's router against the
// local backend: one section and the full flow, forward warnings replacing each other,
// the state page always advancing, backward step taps, more than 20 stored olympiads, a
// failing olympiad list, the saved call carrying the stored identity, the result and the
// toast after a save and the question feed cleared, a failed save and its retry, and a
// profile that could not be read.

#include "core/services/cache_service.h"
#include "core/widgets/app_message.h"
#include "features/user/config/controllers/profile_update_controller.h"
#include "features/user/config/screens/config_screen.h"
#include "features/user/config/screens/profile_update_screen.h"
#include "features/user/config/services/profile_update_service.h"
#include "features/user/onboarding/onboarding_shell.h"
#include "features/user/onboarding/widgets/onboarding_primary_button.h"
#include "features/user/onboarding/steps/olympics_step.h"
#include "../guardian/guardian_screen_support.h"
#include "profile_update_support.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/rpc_calls.h"
#include "support/snapshot.h"
#include "support/toast_log.h"
#include "platform/ui/page_switcher.h"

#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

namespace {

// The widths have to differ from each other: pictures() puts only the width in a picture's name,
// so two sizes of equal width would share one name.
const QList<QSize> kUpdateSizes{{390, 844}, {1024, 768}, {1440, 900}};

// The tables are read through restoreFromDraft(), so their keys have to be the ones a draft uses,
// and a key left out stays at the default of OnboardingData.
OnboardingData answersFrom(const Json &json)
{
    OnboardingData d;
    d.restoreFromDraft(json);
    return d;
}

// The messages of the toasts on screen.
QStringList visibleToasts(ui::ToastPresenter *presenter)
{
    QStringList out;
    // An id whose card is not found is skipped, so the result may be shorter than the list of ids.
    for (quint64 id : presenter->visibleIds())
        if (ui::ToastCard *card = presenter->card(id))
            out << card->toast().message;
    return out;
}

// Whether the box still holds a feed page of that user.
bool feedCached(const QString &uid)
{
    auto keys = runTask(CacheService().getAllKeys());
    // A cache that cannot be read counts as still holding the feed. The test waits for this
    // function to turn false, and a failed read must not pass for a cleared feed.
    if (!keys.finished() || keys.failed())
        return true;
    // The key is searched for the prefix and the uid, not compared whole, so every page of the
    // feed counts, such as "questions_feed_<uid>_p0".
    for (const QString &k : keys.value())
        if (k.contains(QStringLiteral("questions_feed_") + uid))
            return true;
    return false;
}

} // namespace

// Each test makes its student, opens the flow with openFlow() and then drives the screen through
// its controller, its props or real taps. `m_result` tells whether the pushed page has closed and
// with what value. The navigator, the result and the session are new for each test and for each
// table row.
class TestProfileUpdate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadGuardianFonts(); }
    void init();
    void cleanup();

    void advanceRules_data();
    void advanceRules();
    void prePopulate_data();
    void prePopulate();

    void oneSectionSavesAndReturnsTrue();
    void fullFlowStepsAndWarnings();
    void moreThanTwentyStoredOlympiads();
    void olympiadListFailing();
    void failedSaveThenRetry();
    void unreadProfileNeverSaves();
    void closingReturnsNothing();

private:
    // beforePush: runs once the settings are shown, just before the flow is pushed.
    ProfileUpdateScreen *openFlow(const QVariant &extra, QSize size = {390, 844}, const std::function<void()> &beforePush = {});
    void pictures(const QString &name);

    LocalSession m_session;
    std::unique_ptr<Navigator> m_nav;
    std::shared_ptr<test::PushedResult> m_result;
    QString m_uid;
};

void TestProfileUpdate::init()
{
    test::declareChosenOlympiadsControl(m_session);
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    // The guard has to be ready before a test navigates, because openFlow() refreshes it and goes
    // through the application's router.
    QTRY_VERIFY(authGuardProvider().isInitialized());
    qApp->setProperty("kelvraLocalBackendUrl", m_session.backend().baseUrl().toString());
}

void TestProfileUpdate::cleanup()
{
    // The order matters: the toasts go first, then the navigator with its screens, and the session
    // last, so no screen is left alive when its backend stops.
    AppMessage::dismissAll();
    m_nav.reset();
    m_result.reset();
    m_session.stop();
}

// Opens the settings, then pushes the update flow on top, as a student would reach it. It returns
// null when either page is not ready within 10 seconds, so callers check the pointer before
// anything else. An empty `extra` opens the full flow.
ProfileUpdateScreen *TestProfileUpdate::openFlow(const QVariant &extra, QSize size, const std::function<void()> &beforePush)
{
    // Created on first use, so the table tests, which never call openFlow(), build no navigator.
    // cleanup() drops it again for the next test.
    if (!m_nav) {
        m_nav = std::make_unique<Navigator>(&appRouter());
        // The root navigator, as the application attaches it.
        navigatorKey().attach(m_nav.get());
    }
    m_nav->resize(size);
    m_nav->show();
    (void)runTask(authGuardProvider().refresh());
    // The guard was initialised in init(), before the test made its student, which is why it is
    // refreshed just before this first navigation.
    appRouter().go(QStringLiteral("/config"));
    // Waits for the end of the transition as well as for the screen, so that the push below does
    // not start while the settings are still sliding in.
    if (!test::waitUntil([&] { return test::visibleOf<ConfigScreen>(m_nav.get()) && !m_nav->isTransitioning(); }, 10000))
        return nullptr;
    // At this point the settings are already on screen. A failure declared here spares the way to
    // them and meets the requests of the flow.
    if (beforePush)
        beforePush();
    m_result = test::pushKeepingResult(QStringLiteral("/config/update-profile"), extra);
    ProfileUpdateScreen *screen = nullptr;
    // The flow counts as open when its answers are loaded, the shell exists and the transition is
    // over. Callers then read the props and tap the button without waiting again.
    if (!test::waitUntil([&] {
            screen = test::visibleOf<ProfileUpdateScreen>(m_nav.get());
            return screen && !screen->isLoading() && screen->shell() && !m_nav->isTransitioning();
        },
                         10000))
        return nullptr;
    return screen;
}

void TestProfileUpdate::pictures(const QString &name)
{
    if (!test::snapshotsWanted())
        return;
    // The size is put back at the end, because the test goes on tapping and checking in the same
    // window after the pictures.
    const QSize before = m_nav->size();
    for (const QSize &size : kUpdateSizes) {
        m_nav->resize(size);
        test::snapshotAt(m_nav.get(), QStringLiteral("%1-%2").arg(name).arg(size.width()));
    }
    m_nav->resize(before);
}

// The state is the one optional answer; each other section needs a value before forward is
// allowed. The last row shows that the full flow judges the page it is on: every answer is
// missing, yet its first page is the state, so it may advance.
void TestProfileUpdate::advanceRules_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<Json>("answers");
    QTest::addColumn<bool>("forward");
    using S = ProfileUpdateSection;
    QTest::newRow("state: none chosen") << int(S::location) << Json::object() << true;
    QTest::newRow("olympiads: none") << int(S::olympics) << Json::object() << false;
    QTest::newRow("olympiads: one") << int(S::olympics) << Json{{"selected_olympics", {"a"}}} << true;
    QTest::newRow("experience: none") << int(S::experience) << Json::object() << false;
    QTest::newRow("experience: chosen") << int(S::experience) << Json{{"experience", "zero"}} << true;
    QTest::newRow("goals: none") << int(S::goals) << Json{{"main_goals", Json::array()}} << false;
    QTest::newRow("goals: one") << int(S::goals) << Json{{"main_goals", {"learn"}}} << true;
    QTest::newRow("daily time: none") << int(S::availability) << Json::object() << false;
    QTest::newRow("daily time: chosen") << int(S::availability) << Json{{"daily_time", "2+"}} << true;
    QTest::newRow("full, first page: the state") << int(S::full) << Json::object() << true;
}

void TestProfileUpdate::advanceRules()
{
    QFETCH(int, section);
    QFETCH(Json, answers);
    QFETCH(bool, forward);
    ui::PageSwitcher switcher(0);
    ProfileUpdateController c(&switcher, ProfileUpdateSection(section));
    c.prePopulateFrom(answersFrom(answers));
    QCOMPARE(c.canGoForward(), forward);
    QCOMPARE(c.canGoBack(), false);
    // The page count follows the section's list of steps: a single section has one page, the full
    // flow one for each step.
    QCOMPARE(c.totalPages(), int(ProfileUpdateSectionExt::steps(ProfileUpdateSection(section)).size()));
    // Forward refused stays; allowed moves on unless on the last page.
    c.nextPage();
    // Only the full flow has a page to move to, so it goes from 0 to 1. A section with one page
    // stays on 0 even when forward is allowed, as nextPage() neither leaves the last page nor
    // finishes the flow.
    QCOMPARE(c.currentPage(), forward && c.totalPages() > 1 ? 1 : 0);
}

void TestProfileUpdate::prePopulate_data()
{
    QTest::addColumn<Json>("held");    // answers already in the controller
    QTest::addColumn<Json>("current"); // what prePopulateFrom gets
    QTest::addColumn<Json>("expected"); // the final answers, only the keys given
    QTest::addColumn<bool>("identityValid");
    QStringList many;
    // The numbers are padded to two digits, "ol-01" to "ol-23". The first 20 in stored order are
    // expected, so cutting from the wrong end would show at once.
    for (int i = 1; i <= 23; ++i)
        many << QStringLiteral("ol-%1").arg(i, 2, 10, QLatin1Char('0'));
    Json manyJson = Json::array();
    for (const QString &id : many)
        manyJson.push_back(id);
    Json first20 = Json::array();
    for (int i = 0; i < 20; ++i)
        first20.push_back(many.at(i));
    QTest::newRow("name and username: both kept, identity valid")
        << Json::object() << Json{{"name", "Nina"}, {"username", "nina"}, {"bio", "Oi"}}
        << Json{{"name", "Nina"}, {"username", "nina"}, {"bio", "Oi"}} << true;
    // A username without a name still sets both, the name as an empty text. The pair is then
    // incomplete, so the identity is not valid.
    QTest::newRow("username alone: the name empty, identity not valid")
        << Json::object() << Json{{"username", "nina"}} << Json{{"name", ""}, {"username", "nina"}} << false;
    // The first call takes the name "Antes" although it has no username. The second brings neither
    // and must leave it alone, instead of writing empty values over it.
    QTest::newRow("no identity: nothing set") << Json{{"name", "Antes"}} << Json::object() << Json{{"name", "Antes"}} << false;
    // State and code are taken as a pair. Taking "Bahia" alone would leave it next to the held
    // code "PA", and the saved answers would name two different states.
    QTest::newRow("a state without its code is not taken")
        << Json{{"state", "Pará"}, {"state_code", "PA"}} << Json{{"state", "Bahia"}}
        << Json{{"state", "Pará"}, {"state_code", "PA"}} << false;
    QTest::newRow("state and code") << Json::object() << Json{{"state", "Bahia"}, {"state_code", "BA"}}
                                    << Json{{"state", "Bahia"}, {"state_code", "BA"}} << false;
    // Unlike the state and its code, month and year are taken one by one: April 2009 followed by
    // the year 2010 gives April 2010.
    QTest::newRow("a birth year alone keeps the held month")
        << Json{{"birth_month", 4}, {"birth_year", 2009}} << Json{{"birth_year", 2010}}
        << Json{{"birth_month", 4}, {"birth_year", 2010}} << false;
    QTest::newRow("23 olympiads: the first 20") << Json::object() << Json{{"selected_olympics", manyJson}}
                                                << Json{{"selected_olympics", first20}} << false;
    // An empty list counts as no answer and never clears a choice that is held. The row for the
    // goals checks the same rule.
    QTest::newRow("an empty olympiad list keeps the held one")
        << Json{{"selected_olympics", {"a"}}} << Json{{"selected_olympics", Json::array()}}
        << Json{{"selected_olympics", {"a"}}} << false;
    QTest::newRow("empty goals keep the held ones")
        << Json{{"main_goals", {"medal"}}} << Json{{"main_goals", Json::array()}} << Json{{"main_goals", {"medal"}}} << false;
    QTest::newRow("experience, goals and daily time")
        << Json::object() << Json{{"experience", "self"}, {"main_goals", {"learn", "medal"}}, {"daily_time", "60+"}}
        << Json{{"experience", "self"}, {"main_goals", {"learn", "medal"}}, {"daily_time", "60+"}} << false;
}

void TestProfileUpdate::prePopulate()
{
    QFETCH(Json, held);
    QFETCH(Json, current);
    QFETCH(Json, expected);
    QFETCH(bool, identityValid);
    ui::PageSwitcher switcher(0);
    ProfileUpdateController c(&switcher, ProfileUpdateSection::full);
    // The held answers go in through the same function as the current ones, so they obey the same
    // rules, and the second call shows what a later reading changes and what it leaves.
    c.prePopulateFrom(answersFrom(held));
    c.prePopulateFrom(answersFrom(current));
    const Json final = c.getFinalData();
    // Only the keys a row names are compared. A row therefore says nothing about the rest of the
    // final answers.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(final[it.key()], it.value());
    QCOMPARE(c.identityValid(), identityValid);
}

void TestProfileUpdate::oneSectionSavesAndReturnsTrue()
{
    m_uid = test::studentWithAnswers(m_session, "nina", Json::array({test::kObmepId, test::kMandacaruId}));
    QVERIFY(!m_uid.isEmpty());
    // A feed page is stored for this student first, and feedCached() is checked on it, so that its
    // absence after the save means it was cleared and not that it never existed.
    const QString feedKey = QStringLiteral("questions_feed_") + m_uid + QStringLiteral("_p0");
    QVERIFY(runTask(CacheService().set(feedKey, Json::array())).finished());
    QVERIFY(feedCached(m_uid));
    test::RequestLog log(m_session.backend());

    ProfileUpdateScreen *screen = openFlow(ProfileUpdateSectionExt::toExtra(ProfileUpdateSection::goals));
    QVERIFY(screen);
    test::ToastLog toasts(m_nav.get());
    ProfileUpdateController *c = screen->controller();
    // A single section is one page that is first and last at once. Hence `isLast` is already true
    // and the button reads "Salvar" from the start.
    QCOMPARE(screen->pages().size(), 1);
    QVERIFY(screen->props().isLast);
    QCOMPARE(screen->props().finishLabel, QStringLiteral("Salvar"));
    QCOMPARE(screen->props().title, std::optional<QString>(QStringLiteral("Objetivos")));
    QCOMPARE(c->data().mainGoals, (QStringList{QStringLiteral("medal"), QStringLiteral("learn")}));
    QCOMPARE(c->data().selectedOlympics, (QStringList{QString::fromLatin1(test::kObmepId), QString::fromLatin1(test::kMandacaruId)}));
    pictures(QStringLiteral("update-goals"));

    // Nothing ticked: only the warning, a second press replacing the first.
    c->setMainGoals({});
    // The two presses follow each other without a wait, so the second warning arrives while the
    // first is still up. Both are recorded, none waits in the queue and one stays on screen: it
    // replaced the first instead of lining up behind it.
    test::tap(screen->shell()->primaryButton());
    test::tap(screen->shell()->primaryButton());
    QTRY_COMPARE(toasts.shown.size(), 2);
    QCOMPARE(toasts.shown.last(), QStringLiteral("ok: Marque pelo menos um objetivo."));
    QCOMPARE(toasts.presenter->waitingCount(), 0);
    QTRY_COMPARE(visibleToasts(toasts.presenter), QStringList{QStringLiteral("Marque pelo menos um objetivo.")});
    // A blocked press must stop before the request, not just show a warning beside it.
    QCOMPARE(log.count(QStringLiteral("complete_onboarding")), 0);

    c->setMainGoals({QStringLiteral("practice")});
    test::tap(screen->shell()->primaryButton());
    QTRY_VERIFY(m_result->done);
    // The value true is what tells the settings below that something was saved;
    // closingReturnsNothing() shows the other outcome, a result with no value.
    QCOMPARE(m_result->value, QVariant(true));
    QTRY_VERIFY(toasts.shown.contains(QStringLiteral("ok: Perfil atualizado!")));
    const std::vector<Json> sent = log.bodies(QStringLiteral("complete_onboarding"));
    // One press, one call: the two blocked presses before it must not have left a save behind.
    QCOMPARE(sent.size(), size_t(1));
    // The stored identity travels unchanged.
    QCOMPARE(readString(sent[0], "p_name"), QStringLiteral("Aluna Teste"));
    QCOMPARE(readString(sent[0], "p_username"), QStringLiteral("nina"));
    QCOMPARE(readString(sent[0], "p_bio"), QStringLiteral("Gosto de física."));
    QCOMPARE(readInt(sent[0], "p_birth_month"), 1);
    QCOMPARE(sent[0]["p_main_goals"], Json::array({"practice"}));
    // The olympiads are sent as objects holding an id, in the stored order, although the flow
    // changed only the goals. A save from one section carries the answers of all the others, so
    // they have to be filled in beforehand.
    QCOMPARE(sent[0]["p_selected_olympics"], (Json::array({Json{{"id", test::kObmepId}}, Json{{"id", test::kMandacaruId}}})));
    // The profile is read again, and the feed of the old answers is gone.
    QTRY_VERIFY(UserProfileService::instance().cachedProfile()
                && UserProfileService::instance().cachedProfile()->mainGoals == QStringList{QStringLiteral("practice")});
    QTRY_VERIFY(!feedCached(m_uid));
}

void TestProfileUpdate::fullFlowStepsAndWarnings()
{
    QVERIFY(!test::studentWithAnswers(m_session, "olga", Json::array({test::kObmepId})).isEmpty());
    // An empty QVariant names no section, which selects the full flow.
    ProfileUpdateScreen *screen = openFlow(QVariant(), {1440, 900});
    QVERIFY(screen);
    ProfileUpdateController *c = screen->controller();
    QCOMPARE(c->section(), ProfileUpdateSection::full);
    QCOMPARE(screen->pages().size(), 5);
    QCOMPARE(screen->props().steps.size(), 5);
    QCOMPARE(screen->props().steps.first().label, QStringLiteral("Estado"));
    QVERIFY(!screen->props().isLast);
    pictures(QStringLiteral("update-full"));
    // The state page advances also with no state chosen.
    c->clearState();
    test::tap(screen->shell()->primaryButton());
    QTRY_COMPARE(c->currentPage(), 1);
    // The page counts from 0 and the step shown from 1, so page 1 is step 2.
    QCOMPARE(c->currentActualStep(), 2);
    // These two calls leave the olympiads and the next page, which works because the stored
    // student has those answers. With one missing, nextPage() would stay and the check below would
    // fail.
    c->nextPage();
    c->nextPage();
    QCOMPARE(c->currentPage(), 3);
    // Step taps only go back.
    screen->props().onStepTap(4);
    // The tap on step 4 while on page 3 is ignored, as it would pass over the advance rule. The
    // tap on step 0 jumps back three pages at once.
    QCOMPARE(c->currentPage(), 3);
    screen->props().onStepTap(0);
    QCOMPARE(c->currentPage(), 0);
    QCOMPARE(c->currentActualStep(), 1);
    // Warnings by the step shown.
    test::ToastLog toasts(m_nav.get());
    // goToLocalPage() does not apply the advance rules, so the test can show the last page even
    // though the olympiads were just emptied.
    c->goToLocalPage(1);
    c->setSelectedOlympics({});
    screen->explainBlocked();
    c->goToLocalPage(4);
    QVERIFY(screen->props().isLast);
    // The warning looks at the page shown only. The olympiads on page 1 are still empty, but the
    // last page has its stored answer, so there is nothing to warn about and a single toast is
    // expected.
    QVERIFY(!screen->blockedWarning());
    QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("ok: Escolha pelo menos uma competição.")});
}

void TestProfileUpdate::moreThanTwentyStoredOlympiads()
{
    Json ids = Json::array();
    QStringList expected;
    for (int i = 1; i <= 23; ++i) {
        const QString id = QStringLiteral("olimpiada-%1").arg(i, 2, 10, QLatin1Char('0'));
        ids.push_back(id);
        // The expected list is the first 20 ids, "olimpiada-01" to "olimpiada-20", in stored
        // order. The remaining three are dropped when the flow fills its answers, the same limit
        // as in the prePopulate() table.
        if (i <= 20)
            expected << id;
    }
    QVERIFY(!test::studentWithAnswers(m_session, "paula", ids).isEmpty());
    ProfileUpdateScreen *screen = openFlow(ProfileUpdateSectionExt::toExtra(ProfileUpdateSection::olympics));
    QVERIFY(screen);
    QCOMPARE(screen->controller()->data().selectedOlympics, expected);
}

void TestProfileUpdate::olympiadListFailing()
{
    QVERIFY(!test::studentWithAnswers(m_session, "rita", Json::array({test::kObmepId})).isEmpty());
    // The failure is declared for 5 requests because the list is asked for more than once: by the
    // direct loadSnapshot() here and again when the flow opens.
    QVERIFY(test::failNext(m_session, QStringLiteral("/rest/v1/olympiads"), 500, Json{{"message", "falhou"}}, 5));
    auto snapshot = runTask(ProfileUpdateService::instance().loadSnapshot());
    // The failed list must not fail the whole snapshot. It arrives empty, while the stored choice
    // and the profile are read as usual.
    QVERIFY(snapshot.finished() && !snapshot.failed());
    QVERIFY(snapshot.value().olympics.isEmpty());
    QCOMPARE(snapshot.value().data.selectedOlympics, QStringList{QString::fromLatin1(test::kObmepId)});
    QVERIFY(snapshot.value().profileRead);
    ProfileUpdateScreen *screen = openFlow(ProfileUpdateSectionExt::toExtra(ProfileUpdateSection::olympics));
    QVERIFY(screen);
    // The controller keeps the message for the olympiad page to show; the screen itself still
    // opens.
    QCOMPARE(screen->controller()->olympicsError(), std::optional<QString>(QStringLiteral("Erro ao carregar olimpíadas. Tente novamente.")));
    // The stored choice is still there to save.
    QVERIFY(screen->controller()->canGoForward());
}

void TestProfileUpdate::failedSaveThenRetry()
{
    QVERIFY(!test::studentWithAnswers(m_session, "sara", Json::array({test::kObmepId})).isEmpty());
    ProfileUpdateScreen *screen = openFlow(ProfileUpdateSectionExt::toExtra(ProfileUpdateSection::availability));
    QVERIFY(screen);
    test::ToastLog toasts(m_nav.get());
    // Declared once the flow is open and for the save's path, so the first press meets it and the
    // second gets the normal answer.
    QVERIFY(test::failNext(m_session, QStringLiteral("/rest/v1/rpc/complete_onboarding"), 500, Json{{"message", "falhou"}}));
    screen->controller()->setDailyTime(QStringLiteral("2+"));
    test::tap(screen->shell()->primaryButton());
    QTRY_VERIFY(toasts.shown.contains(QStringLiteral("erro: Não deu para salvar. Tente de novo.")));
    // Read without a retry: when the toast appears the saving state must already be over,
    // otherwise the second press would be lost.
    QVERIFY(!screen->isSaving());
    QVERIFY(!m_result->done);
    // The new choice survives the failure, so the retry below needs only the button.
    QCOMPARE(screen->controller()->data().dailyTime, std::optional<QString>(QStringLiteral("2+")));
    test::tap(screen->shell()->primaryButton());
    QTRY_VERIFY(m_result->done);
    QCOMPARE(m_result->value, QVariant(true));
}

void TestProfileUpdate::unreadProfileNeverSaves()
{
    QVERIFY(!test::studentWithAnswers(m_session, "tina", Json::array({test::kObmepId})).isEmpty());
    test::RequestLog log(m_session.backend());
    // No copy held and the row cannot be read: the flow opens without the identity.
    bool failing = false;
    // The failure and the cleared copy are set between the settings and the flow. The settings may
    // read the profile before that, and the copy they leave would otherwise give the flow its
    // identity.
    ProfileUpdateScreen *screen = openFlow(ProfileUpdateSectionExt::toExtra(ProfileUpdateSection::experience), {390, 844}, [&] {
        failing = test::failNext(m_session, QStringLiteral("/rest/v1/user_profiles"), 500, Json{{"message", "falhou"}}, 20);
        UserProfileService::instance().clearCache();
    });
    // The result is kept in a variable and checked here, because a QVERIFY inside the lambda would
    // return from the lambda alone and the test would run on.
    QVERIFY(failing);
    QVERIFY(screen);
    QVERIFY(!screen->profileRead());
    // The olympiads were still read.
    QCOMPARE(screen->controller()->data().selectedOlympics, QStringList{QString::fromLatin1(test::kObmepId)});
    test::ToastLog toasts(m_nav.get());
    screen->controller()->setExperience(QStringLiteral("advanced"));
    test::tap(screen->shell()->primaryButton());
    QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("ok: Não conseguimos ler seu perfil agora. Feche e abra de novo.")});
    // A save carries the stored name, username and bio. None of them was read here, so the press
    // has to stop before the request even though the experience is a valid choice.
    QCOMPARE(log.count(QStringLiteral("complete_onboarding")), 0);
    QVERIFY(!m_result->done);
}

void TestProfileUpdate::closingReturnsNothing()
{
    QVERIFY(!test::studentWithAnswers(m_session, "ursula", Json::array({test::kObmepId})).isEmpty());
    test::RequestLog log(m_session.backend());
    ProfileUpdateScreen *screen = openFlow(ProfileUpdateSectionExt::toExtra(ProfileUpdateSection::location));
    QVERIFY(screen);
    // A real change is made first, so the test shows that closing drops it instead of saving it.
    screen->controller()->setState(QStringLiteral("Bahia"), QStringLiteral("BA"));
    screen->props().onClose();
    QTRY_VERIFY(m_result->done);
    // The result is an invalid QVariant, not false: the page did close, and it returned nothing.
    // That keeps it apart from the true returned after a save.
    QVERIFY(!m_result->value.isValid());
    QCOMPARE(log.count(QStringLiteral("complete_onboarding")), 0);
}

KELVRA_TEST_CLASS(TestProfileUpdate)
#include "tst_profile_update.moc"
