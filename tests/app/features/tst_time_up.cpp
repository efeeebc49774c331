// The time-up page's words: the limit as read aloud and the sentence naming the guardian,
// from the pure texts and from the page over the real guardian service.

#include "features/screens/time_up/time_up_screen.h"
#include "features/screens/time_up/time_up_texts.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/user/guardian/usage_tracker.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/motion.h"
#include "shell_test_support.h"
#include "support/multi_test.h"

using namespace kelvra;

// Tests the Portuguese wording of a daily limit and the sentence built around it, first through
// table rows fed to the text functions and then on a live page reached through the router. The
// tables use plain values, so a negative number or an empty name stands for a missing one and
// becomes nullopt in the test body. The page test sets state on shared singletons, and cleanup()
// runs after each row, so the order of the tests does not matter.
class TestTimeUp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadShellAssets(); }
    void init() { test::failOnPaintWarnings(); }
    void cleanup() { test::resetShellWorld(); }

    void limitReadsAsWords_data();
    void limitReadsAsWords();
    void sentenceNamesTheGuardian_data();
    void sentenceNamesTheGuardian();
    void pageWithoutStatusAndBackRefused();
};

void TestTimeUp::limitReadsAsWords_data()
{
    QTest::addColumn<int>("minutes"); // -1: no limit
    QTest::addColumn<QString>("text");
    QTest::newRow("90") << 90 << "1 h 30 min";
    QTest::newRow("60") << 60 << "1 hora";
    QTest::newRow("120") << 120 << "2 horas";
    QTest::newRow("45") << 45 << "45 minutos";
    // 135 is 2 × 60 + 15. When hours and minutes are both present the units are shortened, while a
    // lone part is spelled out, as in "45 minutos".
    QTest::newRow("135") << 135 << "2 h 15 min";
    QTest::newRow("61") << 61 << "1 h 1 min";
    QTest::newRow("none") << -1 << "um limite";
}

void TestTimeUp::limitReadsAsWords()
{
    QFETCH(int, minutes);
    QFETCH(QString, text);
    QCOMPARE(timeUpLimitText(minutes < 0 ? std::nullopt : std::optional(minutes)), text);
}

void TestTimeUp::sentenceNamesTheGuardian_data()
{
    QTest::addColumn<QString>("guardian"); // empty: no active link
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("sentence");
    // Starts with a space because it is joined straight onto the limit phrase.
    const QString tail = QStringLiteral(" de Kelvra por dia. O app volta amanhã, e o que você estudou hoje já está salvo.");
    QTest::newRow("named, 90") << "Marta" << 90 << "Marta definiu 1 h 30 min" + tail;
    QTest::newRow("no link, no controls") << "" << -1 << "Seu responsável definiu um limite" + tail;
}

void TestTimeUp::sentenceNamesTheGuardian()
{
    QFETCH(QString, guardian);
    QFETCH(int, minutes);
    QFETCH(QString, sentence);
    // The name and the limit are independent optionals, each with its own fallback words.
    QCOMPARE(timeUpSentence(guardian.isEmpty() ? std::nullopt : std::optional(guardian),
                            minutes < 0 ? std::nullopt : std::optional(minutes)),
             sentence);
}

void TestTimeUp::pageWithoutStatusAndBackRefused()
{
    test::ScopedAppReducedMotion motion;
    AgeNotifier::instance().update(AgeBracket::adult); // no controls apply without a status
    GuardianStatusService::instance().clear();
    authGuardProvider().setStateForTests({.isInitialized = true, .isLoggedIn = true, .profile = test::student()});
    Router &router = appRouter();
    Navigator nav(&router);
    nav.resize(390, 844);
    test::showAndWait(&nav);
    // Blocked, every location leads here.
    UsageTracker::instance().setBlocked(true);
    // Asks for an ordinary page on purpose: the redirect is what must bring up the time-up page.
    router.go(QStringLiteral("/hoje"));
    QTRY_COMPARE(router.location(), QStringLiteral("/tempo-esgotado"));
    QTRY_VERIFY(nav.findChild<TimeUpScreen *>());
    auto *page = nav.findChild<TimeUpScreen *>();
    QCOMPARE(page->title(), QStringLiteral("O tempo de hoje acabou"));
    // The status was cleared above, so both arguments are missing. The table rows pin the wording;
    // this line pins what the page passes on.
    QCOMPARE(page->sentence(), timeUpSentence(std::nullopt, std::nullopt));
    QVERIFY(!router.maybePop());
    QCOMPARE(router.location(), QStringLiteral("/tempo-esgotado"));
    // The same pointer shows that the refused back left the page in place instead of building
    // another.
    QCOMPARE(nav.findChild<TimeUpScreen *>(), page);
    UsageTracker::instance().reset();
}

#include "tst_time_up.moc"
KELVRA_TEST_CLASS(TestTimeUp)
