// The single-question screens opened through the real router, as a link would, against
// the local backend in-process: the UUID check before any request (either case), the
// titles before and after loading, the banner going back or to the bank, taps ignored
// while the answer is sent and after the verdict, a refused answer kept for another try,
// the hook once, the loading time counted, and the bank theme each screen follows.

#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/user/age/age_notifier.h"
#include "core/widgets/app_message.h"
#include "core/widgets/streak_celebration_body.h"
#include "platform/ui/modal_route.h"
#include "features/screens/questions/screens/enem_detail_screen.h"
#include "features/screens/questions/screens/question_detail_parts.h"
#include "features/screens/questions/screens/question_detail_screen.h"
#include "features/screens/questions/screens/questions_screen.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/attach/question_attachment.h"
#include "core/widgets/questions/card/question_card.h"
#include "core/widgets/questions/card/question_confirm_button.h"
#include "core/widgets/questions/card/question_result_banner.h"
#include "features/screens/questions/widgets/enem/enem_question_card.h"
#include "core/widgets/questions/question/alternative_item.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "local_backend/services/question_bank_seed.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "platform/ui/toast_card.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/request_log.h"
#include "support/test_paths.h"

#include <QTest>

using namespace kelvra;
using test::LocalSession;

namespace {
// The seed's name for the question, not its id. Routes and lookups take the id that uuidFor()
// derives from it.
const QString kRightAngle = QStringLiteral("showcase/altura-hipotenusa");
// The ENEM tests lean on its answer: the refused-answer test taps A to get the banner that names B
// as the right one. The pictures use the question two ids further on.
constexpr qint64 kFirstEnem = backend::QuestionBankSeed::kFirstEnemId;  // matemática, 2022, answer B

// Polls the navigator's children for up to 5 seconds and returns null when no such screen appears,
// so each caller checks the pointer before using it. It answers as soon as the screen exists,
// which may be before its question has loaded.
template <class Screen>
Screen *shownScreen(Navigator *nav)
{
    // The predicate itself fills s, so a timeout shows as a null s and the result of waitUntil can
    // be dropped.
    Screen *s = nullptr;
    (void)kelvra::test::waitUntil([&] { return (s = nav->findChild<Screen *>()) != nullptr; }, 5000);
    return s;
}

// Clicks the alternative with this letter as a student would, through the widget. A letter that no
// item carries clicks nothing and reports nothing, so callers follow the tap with a check of
// selected(). A failed wait in here returns from this helper alone; the calling test runs on,
// already marked as failed.
void tapLetter(QWidget *card, const QString &letter)
{
    for (AlternativeItem *item : card->findChildren<AlternativeItem *>())
        if (item->state().letter == letter) {
            // The item can be found before the layout has given it a size, and a click worked out
            // from an empty rectangle would miss it.
            QTRY_VERIFY(item->isVisible() && !item->rect().isEmpty());
            // The point is 8 px in from the left edge at mid height: (8, 20) for an item 40 px
            // high. Without a point, mouseClick would take the centre.
            QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
        }
}

// A tap once the view has its place on screen.
void press(QWidget *w)
{
    // Callers pass the result of findChild straight in, so a missing widget has to end here,
    // before it is dereferenced.
    QVERIFY(w);
    QTRY_VERIFY(w->isVisible() && !w->rect().isEmpty());
    QTest::mouseClick(w, Qt::LeftButton);
}

// The one streak celebration the hook shows after the day's first answer, closed.
void closeStreakCelebration(QWidget *window)
{
    // Waiting for a count of exactly 1 covers both the delay before the celebration opens and the
    // case of two opened at once, which would fail here.
    QTRY_COMPARE_WITH_TIMEOUT(window->findChildren<StreakCelebrationBody *>().size(), 1, 5000);
    // The body is only the content; the route around it is what can be closed. Callers wait for
    // what follows the closing, since nothing here waits for the route to go.
    ui::ModalRoute *route = ui::ModalRoute::of(window->findChild<StreakCelebrationBody *>());
    QVERIFY(route);
    route->close();
}

// Reads the right alternative from the seed built in the test process, so the tests know the
// answer before the server has judged anything. An id outside the seed gives an empty string.
QString seededCorrectId(const QString &id)
{
    for (const backend::SeedQuestion &q : backend::QuestionBankSeed::build().questions)
        if (q.id == id)
            return q.correctAlternativeId;
    return {};
}
} // namespace

// Each test, and each data row, gets a new session, student and request log from init(), and a
// window only when it calls showAt(). Replies can therefore be held or made to fail before the
// first navigation.
class TestQuestionDetailScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fonts and reduced motion hold for the whole process, so they are set once; cleanupTestCase()
    // turns motion back on for whatever runs after this class.
    void initTestCase()
    {
        QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts")));
        ui::Motion::setReduced(true);
    }
    void cleanupTestCase() { ui::Motion::setReduced(false); }
    // The order matters: the backend must run before the guard can settle, the guard must be ready
    // before the sign-up, and the student must exist before the profile is filled in.
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        QTRY_VERIFY(authGuardProvider().isInitialized());
        QVERIFY(!m_session.signUp(LocalSession::email("bia")).isEmpty());
        QTRY_VERIFY(authGuardProvider().isLoggedIn());
        // The profile is written on the server after the guard has logged in, so the guard needs
        // the refresh() below to take in the finished onboarding and the birth date.
        QVERIFY(m_session.setProfileColumns(Json{{"onboarding_completed", true}, {"name", "Bia"}, {"username", "bia"},
                                                 {"birth_month", 1}, {"birth_year", 2000}}));
        auto refreshed = test::runTask(authGuardProvider().refresh());
        QVERIFY(refreshed.finished() && !refreshed.failed());
        // Needs the running backend, and comes before any page is opened, so the counts in a test
        // cover its own requests from the first one.
        m_log = std::make_unique<test::RequestLog>(m_session.backend());
    }
    // Takes things down in the reverse of their dependence: messages while their window still
    // exists, then the screens, then the log that watches the backend, then the backend. QtTest
    // calls this after a failed test too, when m_nav may still be null.
    void cleanup()
    {
        AppMessage::dismissAll();
        m_nav.reset();
        m_log.reset();
        m_session.stop();
        // The notifier is a single instance that outlives the session, so it is reset before the
        // next student signs up.
        AgeNotifier::instance().reset();
    }

    void idCheckedBeforeAnyRequest_data();
    void idCheckedBeforeAnyRequest();
    void olympiadAnswerOnce();
    void enemIdNotANumber_data();
    void enemIdNotANumber();
    void enemTitlesAndRefusedAnswer();
    void bannerGoesBackOrToTheBank_data();
    void bannerGoesBackOrToTheBank();
    void loadingTimeIsCounted();
    void themes();
    void pictures_data();
    void pictures();

private:
    // Opens a window of the given size and goes to the location as a direct link, with go() rather
    // than push(). If the window is never exposed, the check returns before the navigation, and
    // the caller then finds no screen.
    void showAt(const QString &location, QSize size = {1024, 768})
    {
        m_nav = std::make_unique<Navigator>(&appRouter());
        m_nav->resize(size);
        m_nav->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_nav.get()));
        appRouter().go(location);
    }
    // Makes the server wait this many milliseconds on one procedure. Call it before the navigation
    // or tap that sends the request. It gives a test time to look at the loading or sending state.
    void hold(const QString &procedure, int ms)
    {
        QCOMPARE(m_session.control(QStringLiteral("latency"), Json{{"ms", ms}, {"path", QString(QStringLiteral("/rest/v1/rpc/") + procedure)}}), 204);
    }

    // Members are destroyed in reverse order, so even without cleanup() the navigator would go
    // before the log and the log before the session.
    LocalSession m_session;
    std::unique_ptr<test::RequestLog> m_log;
    std::unique_ptr<Navigator> m_nav;
};

void TestQuestionDetailScreens::idCheckedBeforeAnyRequest_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("found");
    const QString uuid = backend::QuestionBankSeed::uuidFor(kRightAngle);
    QTest::newRow("lower case") << uuid << true;
    QTest::newRow("upper case") << uuid.toUpper() << true;
    // Well formed but not in the bank: this row has to ask the server once and then show the
    // not-found page, unlike the two malformed rows below.
    QTest::newRow("unknown UUID") << QStringLiteral("00000000-0000-4000-8000-00000000abcd") << false;
    // Position 8 holds the first hyphen, so the text keeps its 36 characters and only its shape is
    // wrong.
    QTest::newRow("with a space") << QString(uuid).replace(8, 1, QLatin1Char(' ')) << false;
    // One character short of the 36 in a UUID.
    QTest::newRow("too short") << uuid.left(35) << false;
}

void TestQuestionDetailScreens::idCheckedBeforeAnyRequest()
{
    QFETCH(QString, id);
    QFETCH(bool, found);
    // Decides how many requests to expect: 1 for both cases of the seeded id and for the unknown
    // UUID, 0 for the id with a space and the one of 35 characters.
    const bool shaped = QuestionDetailController::isUuid(id);
    // The space has to travel as %20 to stay part of the path; the hex digits and hyphens of a
    // UUID pass through unchanged.
    showAt(QStringLiteral("/questions/") + QString::fromLatin1(QUrl::toPercentEncoding(id)));
    auto *screen = shownScreen<QuestionDetailScreen>(m_nav.get());
    QVERIFY(screen);
    QTRY_VERIFY(!screen->controller().isLoading());
    QCOMPARE(screen->controller().isNotFound(), !found);
    // Counted after loading has ended, so a request sent for a malformed id would already be in
    // the log.
    QCOMPARE(m_log->count(QStringLiteral("get_question_by_id")), shaped ? 1 : 0);
    if (found) {
        QTRY_VERIFY(qobject_cast<QuestionCard *>(screen->card()));
        QCOMPARE(screen->title(), olympiadDisplayName(*screen->controller().question()));
    } else {
        QVERIFY(screen->findChild<QuestionDetailNotFound *>());
        QCOMPARE(screen->title(), QStringLiteral("Banco de Questões"));
    }
}

void TestQuestionDetailScreens::olympiadAnswerOnce()
{
    const QString id = backend::QuestionBankSeed::uuidFor(kRightAngle);
    // Without the delay the question could arrive before the title of the loading state is read.
    hold(QStringLiteral("get_question_by_id"), 300);
    showAt(QStringLiteral("/questions/") + id);
    auto *screen = shownScreen<QuestionDetailScreen>(m_nav.get());
    QVERIFY(screen);
    QCOMPARE(screen->title(), QStringLiteral("Banco de Questões"));
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QuestionCard *>(screen->card()), 5000);
    QVERIFY(screen->title() != QStringLiteral("Banco de Questões"));
    const QuestionModel q = *screen->controller().question();
    const QString right = seededCorrectId(id);
    QString other;
    // Any wrong alternative will do; the loop ends up with the last one.
    for (const AlternativeModel &a : q.alternatives)
        if (a.id != right)
            other = a.id;
    QuestionCard *card = qobject_cast<QuestionCard *>(screen->card());
    // The button is there from the start but does not react until an alternative is chosen.
    QVERIFY(card->findChild<QuestionConfirmButton *>() && !card->findChild<QuestionConfirmButton *>()->reacts());

    // Choose, then confirm with the submission held: a tap elsewhere changes nothing.
    hold(QStringLiteral("submit_question_answer"), 600);
    // Calls the card's own input instead of clicking. The card is asked for anew at each step, so
    // no step relies on a pointer taken before the state changed.
    qobject_cast<QuestionCard *>(screen->card())->inputs().onSelectAlternative(right);
    QTRY_COMPARE(screen->controller().selected(), std::optional<QString>(right));
    press(qobject_cast<QuestionCard *>(screen->card())->findChild<QuestionConfirmButton *>());
    // The second choice must fall inside the 600 ms for which the reply is held; later it would
    // test the state after the verdict instead.
    QTRY_VERIFY(screen->controller().isSubmitting());
    qobject_cast<QuestionCard *>(screen->card())->inputs().onSelectAlternative(other);
    QCOMPARE(screen->controller().selected(), std::optional<QString>(right));
    QTRY_VERIFY_WITH_TIMEOUT(screen->controller().isConfirmed(), 5000);
    QTRY_VERIFY(screen->card()->findChild<QuestionResultBanner *>());
    QCOMPARE(screen->card()->findChild<QuestionResultBanner *>()->accessibleName(), QStringLiteral("Parabéns, você acertou!"));
    // After the verdict: no confirm button, taps change nothing.
    QVERIFY(!screen->card()->findChild<QuestionConfirmButton *>());
    qobject_cast<QuestionCard *>(screen->card())->inputs().onSelectAlternative(other);
    QCOMPARE(screen->controller().selected(), std::optional<QString>(right));
    // One request in all: neither the choice made while sending nor the one after the verdict sent
    // another.
    QCOMPARE(m_log->count(QStringLiteral("submit_question_answer")), 1);
    // The hook once: the day's first answer shows the streak celebration, then one round
    // of achievement checks once it is closed.
    closeStreakCelebration(m_nav.get());
    QTRY_COMPARE_WITH_TIMEOUT(m_log->count(QStringLiteral("trigger_achievement_checks")), 1, 5000);
    // Checked after the achievement request, so it also shows that the celebration did not open a
    // second time.
    QVERIFY(m_nav->findChildren<StreakCelebrationBody *>().isEmpty());
}

void TestQuestionDetailScreens::enemIdNotANumber_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("letters") << QStringLiteral("abc");
    // This row and the next begin with digits: a parser that stops at the first other character
    // would read both as 12 and ask for that question.
    QTest::newRow("a number with letters after it") << QStringLiteral("12abc");
    QTest::newRow("a fraction") << QStringLiteral("12.5");
}

// The page says the question is not found without asking, above the one ENEM bank page,
// and its button leads back to that page.
void TestQuestionDetailScreens::enemIdNotANumber()
{
    QFETCH(QString, id);
    showAt(QStringLiteral("/enem/") + id);
    auto *screen = shownScreen<EnemDetailScreen>(m_nav.get());
    QVERIFY(screen);
    // Checked at once, without waiting, because the page has to know this from the id alone.
    QVERIFY(screen->controller().isNotFound());
    auto *notFound = screen->findChild<QuestionDetailNotFound *>();
    QVERIFY(notFound);
    QCOMPARE(screen->title(), QStringLiteral("Banco ENEM"));
    // The bank page already lies under the detail page, on its ENEM tab, though only the detail's
    // address was opened.
    const QList<QuestionsScreen *> banks = m_nav->findChildren<QuestionsScreen *>();
    QCOMPARE(banks.size(), 1);
    QCOMPARE(banks.front()->currentTab(), BankTab::enem);
    press(notFound->button());
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/enem"));
    QTRY_VERIFY(m_nav->findChildren<EnemDetailScreen *>().isEmpty());
    // Still one bank page: the button uncovered the page below instead of opening a second.
    QCOMPARE(m_nav->findChildren<QuestionsScreen *>().size(), 1);
    // Counted last, so it covers the return to the bank as well as the opening.
    QCOMPARE(m_log->count(QStringLiteral("get_enem_question_by_id")), 0);
}

void TestQuestionDetailScreens::enemTitlesAndRefusedAnswer()
{
    hold(QStringLiteral("get_enem_question_by_id"), 300);
    showAt(QStringLiteral("/enem/%1").arg(kFirstEnem));
    auto *screen = shownScreen<EnemDetailScreen>(m_nav.get());
    QVERIFY(screen);
    QCOMPARE(screen->title(), QStringLiteral("Banco ENEM"));
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<EnemQuestionCard *>(screen->card()), 5000);
    // The title takes the year from the loaded question: "ENEM 2022" for this one.
    QCOMPARE(screen->title(), QStringLiteral("ENEM %1").arg(screen->controller().question()->year));

    // The server refuses once: the letter stays, the message shows, the hook waits.
    QCOMPARE(m_session.control(QStringLiteral("failures"),
                               Json{{"path", "/rest/v1/rpc/submit_enem_answer"}, {"count", 1}, {"status", 503}},
                               "POST"),
             204);
    // A is a wrong answer here, which the banner at the end depends on.
    tapLetter(qobject_cast<EnemQuestionCard *>(screen->card()), QStringLiteral("A"));
    QTRY_COMPARE(screen->controller().selected(), std::optional<QString>(QStringLiteral("A")));
    press(qobject_cast<EnemQuestionCard *>(screen->card())->findChild<QuestionConfirmButton *>());
    // Wait for the request first and for the end of sending second. The other way round,
    // isSubmitting() could be false simply because nothing had been sent yet, and the checks below
    // would pass without a refusal.
    QTRY_COMPARE_WITH_TIMEOUT(m_log->count(QStringLiteral("submit_enem_answer")), 1, 5000);
    QTRY_VERIFY(!screen->controller().isSubmitting());
    QVERIFY(!screen->controller().isConfirmed());
    QCOMPARE(screen->controller().selected(), std::optional<QString>(QStringLiteral("A")));
    QTRY_VERIFY(!m_nav->findChildren<ui::ToastCard *>().isEmpty());
    QCOMPARE(m_log->count(QStringLiteral("trigger_achievement_checks")), 0);

    // Again: accepted, the verdict with its XP line.
    press(qobject_cast<EnemQuestionCard *>(screen->card())->findChild<QuestionConfirmButton *>());
    // The second press sends the letter that was kept, with no new tap. The failure was set for
    // one call, so this one gets through.
    QTRY_VERIFY_WITH_TIMEOUT(screen->controller().isConfirmed(), 5000);
    QTRY_VERIFY(screen->card()->findChild<QuestionResultBanner *>());
    QCOMPARE(screen->card()->findChild<QuestionResultBanner *>()->accessibleName(),
             QStringLiteral("Ops! A correta era a alternativa B."));
    tapLetter(qobject_cast<EnemQuestionCard *>(screen->card()), QStringLiteral("C"));
    // Lets pending events run, so that any effect of the tap on C would show before the
    // comparison.
    QTest::qWait(0);
    QCOMPARE(screen->controller().selected(), std::optional<QString>(QStringLiteral("A")));
    closeStreakCelebration(m_nav.get());
    QTRY_COMPARE_WITH_TIMEOUT(m_log->count(QStringLiteral("trigger_achievement_checks")), 1, 5000);
}

void TestQuestionDetailScreens::bannerGoesBackOrToTheBank_data()
{
    QTest::addColumn<bool>("enem");
    QTest::addColumn<bool>("pushed");
    QTest::addColumn<QString>("after");
    QTest::newRow("olympiad opened directly") << false << false << "/questions";
    QTest::newRow("olympiad opened from Today") << false << true << "/hoje";
    QTest::newRow("ENEM opened directly") << true << false << "/enem";
    QTest::newRow("ENEM opened from Today") << true << true << "/hoje";
}

// Opens each kind of question either as the first page or on top of Today, then follows the banner
// at its foot. With a page below, the banner returns to it; without one, it leads to the matching
// bank.
void TestQuestionDetailScreens::bannerGoesBackOrToTheBank()
{
    QFETCH(bool, enem);
    QFETCH(bool, pushed);
    const QString location = enem ? QStringLiteral("/enem/%1").arg(kFirstEnem)
                                  : QStringLiteral("/questions/") + backend::QuestionBankSeed::uuidFor(kRightAngle);
    // Makes location() report pushed pages too, which the wait for the question's address relies
    // on when it was pushed. The setting is static, so the last line puts it back.
    Router::setLocationFollowsPushes(true);
    if (pushed) {
        showAt(QStringLiteral("/hoje"));
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/hoje"));
        // The location is a parameter, not a capture: parameters are copied into the coroutine's
        // frame, while captures live in the lambda object, which is gone once this statement ends.
        // The test carries on without awaiting the push.
        fireAndForget([](QString l) -> QCoro::Task<> { (void)co_await appRouter().push(l); }(location), "test push");
    } else {
        showAt(location);
    }
    QTRY_COMPARE(appRouter().location(), location);
    QuestionDetailFeedBanner *banner = nullptr;
    // The banner is looked up again on each try, and its visibility is read only once it has been
    // found.
    QTRY_VERIFY_WITH_TIMEOUT((banner = m_nav->findChild<QuestionDetailFeedBanner *>()) && banner->isVisible(), 5000);
    QCOMPARE(banner->label(), enem ? QStringLiteral("Explorar mais questões do ENEM") : QStringLiteral("Explorar mais questões"));
    press(banner);
    // The expected address follows the row's name: "directly" means the bank, /enem or /questions,
    // and any other name means /hoje. A new or renamed row has to keep to this.
    QTRY_COMPARE(appRouter().location(), QString(QTest::currentDataTag()).contains("directly")
                                             ? (enem ? QStringLiteral("/enem") : QStringLiteral("/questions"))
                                             : QStringLiteral("/hoje"));
    Router::setLocationFollowsPushes(false);
}

void TestQuestionDetailScreens::loadingTimeIsCounted()
{
    // The question takes over a second to come: that second is in the time sent.
    hold(QStringLiteral("get_enem_question_by_id"), 1200);
    showAt(QStringLiteral("/enem/%1").arg(kFirstEnem));
    auto *screen = shownScreen<EnemDetailScreen>(m_nav.get());
    QVERIFY(screen);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<EnemQuestionCard *>(screen->card()), 5000);
    tapLetter(qobject_cast<EnemQuestionCard *>(screen->card()), QStringLiteral("B"));
    QTRY_VERIFY(screen->controller().selected().has_value());
    press(qobject_cast<EnemQuestionCard *>(screen->card())->findChild<QuestionConfirmButton *>());
    QTRY_COMPARE_WITH_TIMEOUT(m_log->count(QStringLiteral("submit_enem_answer")), 1, 5000);
    // front() needs an entry, which the wait for the count above guarantees.
    const Json body = m_log->bodies(QStringLiteral("submit_enem_answer")).front();
    // Tapping and confirming take a small part of a second, so a whole second is reached through
    // the 1200 ms the question was held. Only the lower bound is checked, as a slow machine may
    // take longer.
    QVERIFY2(body["p_time_spent"].get<qint64>() >= 1, body.dump().c_str());
    QCOMPARE(body["p_question_id"].get<qint64>(), kFirstEnem);
    QCOMPARE(body["p_selected_letter"].get<QString>(), QStringLiteral("B"));
}

// With light saved as the bank theme, the ENEM card follows it while the olympiad card stays dark.
void TestQuestionDetailScreens::themes()
{
    {
        // This notifier is gone before any screen opens, so the ENEM screen has to get the light
        // mode from what was saved, not from a shared object.
        QuestionsDisplayNotifier saved;
        saved.load();
        saved.setThemeMode(QuestionsThemeMode::light);
    }
    showAt(QStringLiteral("/enem/%1").arg(kFirstEnem));
    auto *enem = shownScreen<EnemDetailScreen>(m_nav.get());
    QVERIFY(enem);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<EnemQuestionCard *>(enem->card()), 5000);
    QVERIFY(!QuestionsThemeScope::of(qobject_cast<EnemQuestionCard *>(enem->card())).isDark());
    appRouter().go(QStringLiteral("/questions/") + backend::QuestionBankSeed::uuidFor(kRightAngle));
    auto *olympiad = shownScreen<QuestionDetailScreen>(m_nav.get());
    QVERIFY(olympiad);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QuestionCard *>(olympiad->card()), 5000);
    QVERIFY(QuestionsThemeScope::of(qobject_cast<QuestionCard *>(olympiad->card())).isDark());
}

void TestQuestionDetailScreens::pictures_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("390x844") << QSize(390, 844);
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1440x900") << QSize(1440, 900);
}

// Both screens loading, not found, with the question, and confirmed wrong with the
// solution open; the ENEM one with the light bank theme saved. For a person to look at
// (KELVRA_SNAPSHOT_DIR).
void TestQuestionDetailScreens::pictures()
{
    QFETCH(QSize, window);
    const QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
    const QString id = backend::QuestionBankSeed::uuidFor(kRightAngle);
    // The replies are held so that the loading state is there to check (and, with pictures,
    // long enough to take its picture); the settling waits are for the pictures alone.
    const bool pictures = test::snapshotsWanted();
    const int heldMs = pictures ? 1500 : 400;
    // Does nothing unless pictures are wanted. The name joins state and window size, as in
    // "detail-olympiad-loading-390x844", so the rows do not overwrite each other's files.
    const auto shot = [&](const QString &name) {
        if (!pictures)
            return;
        QTest::qWait(50);
        test::saveSnapshot(m_nav.get(), QStringLiteral("detail-%1-%2").arg(name, size));
    };
    hold(QStringLiteral("get_question_by_id"), heldMs);
    showAt(QStringLiteral("/questions/") + id, window);
    auto *screen = shownScreen<QuestionDetailScreen>(m_nav.get());
    // Checked without waiting: the held reply keeps the screen loading when it is first found.
    QVERIFY(screen && screen->controller().isLoading());
    shot(QStringLiteral("olympiad-loading"));
    QTRY_VERIFY_WITH_TIMEOUT(screen->card(), 5000);
    shot(QStringLiteral("olympiad-question"));
    QString wrong;
    for (const AlternativeModel &a : screen->controller().question()->alternatives)
        if (a.id != seededCorrectId(id))
            wrong = a.id;
    qobject_cast<QuestionCard *>(screen->card())->inputs().onSelectAlternative(wrong);
    press(qobject_cast<QuestionCard *>(screen->card())->findChild<QuestionConfirmButton *>());
    // Closed before the picture, or the celebration would lie over the verdict.
    closeStreakCelebration(m_nav.get());
    QTRY_VERIFY(screen->card()->findChild<QuestionResultBanner *>());
    shot(QStringLiteral("olympiad-wrong"));
    // Not a UUID, so the page needs no reply to say the question is not found.
    appRouter().go(QStringLiteral("/questions/nao-existe"));
    QTRY_VERIFY(m_nav->findChild<QuestionDetailNotFound *>());
    shot(QStringLiteral("olympiad-not-found"));

    {
        // Saved only now, after the olympiad pictures and before the ENEM screen is built.
        QuestionsDisplayNotifier saved;
        saved.load();
        saved.setThemeMode(QuestionsThemeMode::light);
    }
    hold(QStringLiteral("get_enem_question_by_id"), heldMs);
    appRouter().go(QStringLiteral("/enem/%1").arg(kFirstEnem + 2));  // the climate chart, with a second figure
    auto *enem = shownScreen<EnemDetailScreen>(m_nav.get());
    QVERIFY(enem);
    shot(QStringLiteral("enem-light-loading"));
    QTRY_VERIFY_WITH_TIMEOUT(enem->card(), 5000);
    if (pictures)
        QTest::qWait(300); // the figures from the backend
    shot(QStringLiteral("enem-light-question"));
    tapLetter(enem->card(), QStringLiteral("D"));
    QTRY_VERIFY(enem->controller().selected().has_value());
    press(enem->card()->findChild<QuestionConfirmButton *>());
    QTRY_VERIFY_WITH_TIMEOUT(enem->controller().isConfirmed(), 5000);
    QTRY_VERIFY(enem->card()->findChild<QuestionResultBanner *>());
    // The day's streak was shown with the olympiad answer already.
    shot(QStringLiteral("enem-light-wrong"));
    // A number, so its form does not rule it out as "nao-existe" was ruled out above; the longer
    // wait leaves time for a reply.
    appRouter().go(QStringLiteral("/enem/1"));
    QTRY_VERIFY_WITH_TIMEOUT(m_nav->findChild<QuestionDetailNotFound *>(), 5000);
    shot(QStringLiteral("enem-light-not-found"));
}

KELVRA_TEST_CLASS(TestQuestionDetailScreens)
#include "tst_question_detail_screens.moc"
