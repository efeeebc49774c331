// The AI unlock gate as a table over the held profile (stored level against the XP's,
// the age rule, signed out), a second user on the same machine getting the celebration
// after the first, and the celebration recorded before the dialog shows: a check that
// starts meanwhile answers no, and a context gone in between shows nothing.

#include "core/db/app_storage.h"
#include "core/user/age/age_notifier.h"
#include "core/user/guardian/ai_access.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/user/services/user_profile_service.h"
#include "features/screens/ai/services/ai_unlock_service.h"
#include "features/screens/ai/widgets/ai_unlock_dialog.h"
#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

class TestAiUnlock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void gate_data();
    void gate();
    void aSecondUserOnTheMachine();
    void recordedBeforeTheDialog();

private:
    bool profile(Json columns)
    {
        columns["birth_month"] = 1;
        columns["birth_year"] = 2000; // of age: no guardian controls apply
        if (!m_session.setProfileColumns(columns))
            return false;
        auto r = runTask(UserProfileService::instance().refresh());
        return r.finished() && !r.failed();
    }
    // The age bracket and the guardian state are set right before the check: the
    // profile's own age and guardian fetches may still answer meanwhile.
    bool due(AgeBracket bracket = AgeBracket::adult)
    {
        AgeNotifier::instance().update(bracket);
        GuardianStatusService::instance().clear();
        auto r = runTask(AiUnlockService::instance().shouldCelebrate());
        return r.finished() && !r.failed() && r.value();
    }
    LocalSession m_session;
    QString m_uid;
};

void TestAiUnlock::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    m_uid = m_session.signUp(LocalSession::email("caio.unlock"));
    QVERIFY(!m_uid.isEmpty());
    AgeNotifier::instance().update(AgeBracket::adult);
    // Each case has a fresh backend whose first user may get an id seen before.
    AiUnlockService::instance().clearMemory();
}

void TestAiUnlock::cleanup()
{
    AgeNotifier::instance().reset();
    m_session.stop();
}

void TestAiUnlock::gate_data()
{
    QTest::addColumn<Json>("columns");
    QTest::addColumn<bool>("under14");
    QTest::addColumn<bool>("signedOut");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("celebrate");
    QTest::newRow("400 XP over a stored 4: level 5, due") << Json{{"xp", 400}, {"level", 4}} << false << false << 5 << true;
    QTest::newRow("399 XP over a stored 4: level 4") << Json{{"xp", 399}, {"level", 4}} << false << false << 4 << false;
    QTest::newRow("a stored 7 with no XP: 7, due") << Json{{"xp", 0}, {"level", 7}} << false << false << 7 << true;
    QTest::newRow("under 14 at level 9: not due") << Json{{"xp", 2000}, {"level", 9}} << true << false << 9 << false;
    QTest::newRow("signed out: no profile, not due") << Json{{"xp", 400}} << false << true << 0 << false;
}

void TestAiUnlock::gate()
{
    QFETCH(Json, columns);
    QFETCH(bool, under14);
    QFETCH(bool, signedOut);
    QFETCH(int, level);
    QFETCH(bool, celebrate);
    QVERIFY(profile(columns));
    AgeNotifier::instance().update(under14 ? AgeBracket::under14 : AgeBracket::adult);
    if (signedOut)
        QVERIFY(m_session.signOut());
    QTRY_COMPARE(AiUnlockService::instance().currentLevel(), level);
    QCOMPARE(AiUnlockService::instance().isUnlocked(), level >= 5);
    const bool answer = due(under14 ? AgeBracket::under14 : AgeBracket::adult);
    QVERIFY2(answer == celebrate, qPrintable(QStringLiteral("level %1 allowed %2 celebrated %3 age %4").arg(AiUnlockService::instance().currentLevel()).arg(AiAccess::allowed()).arg(AiUnlockService::instance().celebrated(SupabaseBackend::currentUserId())).arg(int(AgeNotifier::instance().value()))));
    if (signedOut) {
        // Nothing is written without a user.
        const QStringList before = AppStorage::settings().keys();
        QVERIFY(runTask(AiUnlockService::instance().markCelebrated()).finished());
        QCOMPARE(AppStorage::settings().keys(), before);
    }
    if (celebrate) {
        QVERIFY(runTask(AiUnlockService::instance().markCelebrated()).finished());
        QVERIFY(!due());
        QCOMPARE(AppStorage::settings().getBool(QString::fromLatin1(AiUnlockService::kKeyPrefix) + m_uid), std::optional<bool>(true));
    }
}

void TestAiUnlock::aSecondUserOnTheMachine()
{
    QVERIFY(profile(Json{{"xp", 400}}));
    QVERIFY(due());
    QVERIFY(runTask(AiUnlockService::instance().markCelebrated()).finished());
    QVERIFY(!due());
    QVERIFY(m_session.signOut());
    const QString other = m_session.signUp(LocalSession::email("dora.unlock"));
    QVERIFY(!other.isEmpty() && other != m_uid);
    AgeNotifier::instance().update(AgeBracket::adult);
    QVERIFY(profile(Json{{"xp", 625}}));
    QVERIFY(due());
    QVERIFY(runTask(AiUnlockService::instance().markCelebrated()).finished());
    QVERIFY(!due());
}

void TestAiUnlock::recordedBeforeTheDialog()
{
    QVERIFY(profile(Json{{"xp", 400}}));
    QWidget window;
    window.resize(1024, 768);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY2(due(), qPrintable(QStringLiteral("level %1 allowed %2 celebrated %3 age %4").arg(AiUnlockService::instance().currentLevel()).arg(AiAccess::allowed()).arg(AiUnlockService::instance().celebrated(SupabaseBackend::currentUserId())).arg(int(AgeNotifier::instance().value()))));
    // A check that starts once show() has started already answers no.
    fireAndForget(AiUnlockDialog::show(&window), "test unlock");
    QVERIFY(!due());
    QTRY_VERIFY(window.findChild<AiUnlockBody *>());
    AiUnlockBody *body = window.findChild<AiUnlockBody *>();
    ui::AnimationDriver::instance().finishAll();
    QVERIFY(body->chatButton());
    static_cast<ui::Pressable *>(body->laterButton())->onPressed();
    QTRY_VERIFY(!window.findChild<AiUnlockBody *>());

    // A context that is gone by the time the record is made shows nothing; the record stays.
    const QString other = m_session.signUp(LocalSession::email("eva.unlock"));
    QVERIFY(profile(Json{{"xp", 400}}));
    fireAndForget(AiUnlockDialog::show(nullptr), "test unlock gone");
    QCoreApplication::processEvents();
    QVERIFY(!window.findChild<AiUnlockBody *>());
    QVERIFY(AiUnlockService::instance().celebrated(other));
}

KELVRA_TEST_CLASS(TestAiUnlock)
#include "tst_ai_unlock.moc"
