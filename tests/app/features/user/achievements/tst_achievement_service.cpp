// The achievement service against the local backend: what each trigger sends (read from
// the backend's request log), the stored catalogue's freshness on a fixed clock, the
// shared and forced reads, hydration once per sign-in, a failed read answering the
// stored copy, and the notice queue's de-duplication.

#include "achievements_test_support.h"
#include "core/db/app_storage.h"
#include "core/services/achievements/achievement_service.h"
#include "platform/async/clock.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

// Runs the process-wide achievement service against a backend session that is started afresh for
// each test row with a newly signed-up user. Test functions with a _data partner run once per row,
// and the row's columns come back through QFETCH. A test brings the stored catalogue or the notice
// queue into a known state, opens a RequestLog, makes the calls, then compares the logged requests
// with what the cache and queue hold. The log has to be opened after the preparation, because the
// counts are meant to cover the calls under test. The service and notifier are singletons that
// outlive a row, so init and cleanup both empty the queue.
class TestAchievementService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void triggersSendTheirChecks_data();
    void triggersSendTheirChecks();
    void catalogueFreshnessOnAFixedClock_data();
    void catalogueFreshnessOnAFixedClock();
    void readsAreSharedUnlessForced();
    void failedReadAnswersTheStoredCopyAndHydratesLater();
    void signedOutReadsNothing();
    void queuePushesDeduplicate_data();
    void queuePushesDeduplicate();

private:
    LocalSession m_session;
    // The signed-up user's id, set again by each init. The cache calls and the stamp key take it,
    // so a test reads and alters the entry of the user who is signed in.
    QString m_uid;
};

void TestAchievementService::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    m_uid = m_session.signUp(LocalSession::email("conquistas"));
    QVERIFY(!m_uid.isEmpty());
    AchievementNotifier::instance().clear();
}

void TestAchievementService::cleanup()
{
    m_session.stop();
    AchievementNotifier::instance().clear();
}

// Each row holds the words the test splits into a call, the checks expected in the log, and
// whether the stored catalogue must be gone afterwards. The rows that send nothing are also the
// ones that keep the catalogue.
void TestAchievementService::triggersSendTheirChecks_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<bool>("invalidates");
    // Zero and negative values are dropped before any request, and a dropped check leaves the
    // stored catalogue usable.
    QTest::newRow("level 0") << "level 0" << QStringList{} << false;
    QTest::newRow("streak -1") << "streak -1" << QStringList{} << false;
    QTest::newRow("level 3") << "level 3" << QStringList{"level_reached=3"} << true;
    QTest::newRow("simulations 2") << "simulations 2" << QStringList{"simulations_completed=2"} << true;
    QTest::newRow("national 12") << "nacional 12" << QStringList{"ranking_nacional_position=12"} << true;
    QTest::newRow("weekly") << "weekly" << QStringList{"weekly_timer_position=0"} << true;
    // Zero streak and zero total are left out, but the correct-answers check still goes out with
    // 1. With 5 and 120 in the next row all three are sent, in this order.
    QTest::newRow("answers 0 0") << "answers 0 0" << QStringList{"[correct_answers_total=1]"} << true;
    QTest::newRow("answers 5 120") << "answers 5 120"
                                   << QStringList{"[streak_days=5]", "[total_questions=120]", "[correct_answers_total=1]"} << true;
    QTest::newRow("study cycle") << "cycle"
                                 << QStringList{"[study_cycle_topics_completed=0]", "[study_cycle_weeks_completed=0]",
                                                "[study_cycle_linked_seconds=0]"}
                                 << true;
    QTest::newRow("rest session") << "timer descanso" << QStringList{"rest_sessions=0"} << true;
    QTest::newRow("plain focus session") << "timer estudo" << QStringList{"focus_session_seconds=0", "focus_total_seconds=0"} << true;
    // The test sets session number 2 and two tags, yet the expected values stay 0: those fields
    // decide which triggers are sent, not the number sent with them.
    QTest::newRow("pomodoro focus with tags") << "timer estudo pomodoro tags"
                                              << QStringList{"focus_session_seconds=0", "focus_total_seconds=0", "pomodoro_cycles=0",
                                                             "tag_max_repeat=0"}
                                              << true;
}

// Turns the row's words into one service call. Timer rows use a method that gives nothing to
// await, so they are polled; the others are awaited and checked once.
void TestAchievementService::triggersSendTheirChecks()
{
    QFETCH(QString, call);
    QFETCH(QStringList, sent);
    QFETCH(bool, invalidates);
    AchievementService &service = AchievementService::instance();
    // Fills the stored catalogue first. Without it the lookup after the trigger would be empty
    // anyway, and the rows expecting an invalidation would pass without one.
    KELVRA_AWAIT(loaded, service.fetchWithProgress());
    QVERIFY(service.cache().getAchievements(m_uid));
    RequestLog log(m_session.backend());
    const QStringList w = call.split(QLatin1Char(' '));
    if (w[0] == QLatin1String("timer")) {
        TimerSessionEntry entry;
        entry.activityType = w[1];
        if (w.contains(QStringLiteral("pomodoro")))
            entry.pomodoroSessionNumber = 2;
        if (w.contains(QStringLiteral("tags")))
            entry.tags = {QStringLiteral("Física"), QStringLiteral("Química")};
        service.onTimerSessionSaved(entry);
        // It returns at once; the checks go out after.
        QTRY_COMPARE(sentTriggers(log), sent);
        // Polled separately from the requests, since the log can show the checks before the
        // service has dropped the catalogue.
        QTRY_VERIFY(!service.cache().getAchievements(m_uid));
        return;
    }
    // The first word picks the trigger. Any word not matched falls through to triggerAnswerChecks,
    // which reads w[1] and w[2], so a new row needs its own branch or two numbers after its word.
    QCoro::Task<> task = w[0] == QLatin1String("level")         ? service.triggerLevelCheck(w[1].toInt())
        : w[0] == QLatin1String("streak")                        ? service.triggerStreakCheck(w[1].toInt())
        : w[0] == QLatin1String("simulations")                   ? service.triggerSimulationsCheck(w[1].toInt())
        : w[0] == QLatin1String("nacional")                      ? service.triggerNacionalRankingCheck(w[1].toInt())
        : w[0] == QLatin1String("weekly")                        ? service.triggerWeeklyTimerRankingCheck()
        : w[0] == QLatin1String("cycle")                         ? service.triggerStudyCycleCheck()
                                                                 : service.triggerAnswerChecks(w[1].toInt(), w[2].toLongLong());
    KELVRA_AWAIT(done, std::move(task));
    QCOMPARE(sentTriggers(log), sent);
    // An empty optional means the catalogue was invalidated, hence the negation: "level 0" must
    // still have a value, "level 3" must not.
    QCOMPARE(!service.cache().getAchievements(m_uid).has_value(), invalidates);
}

void TestAchievementService::catalogueFreshnessOnAFixedClock_data()
{
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<bool>("fromStore");
    // Must be the same instant as the fixed clock in the test below; if one is moved alone, the
    // ages in the row names stop being true.
    const QDateTime base(QDate(2026, 5, 4), QTime(10, 0), Qt::LocalTime);
    // The text carries no zone offset, so it stands for local time, the same as base.
    const auto iso = [](const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); };
    // The limit is inclusive: 10:00:00 less 300 s gives 09:55:00, still fresh, while 09:54:59 in
    // the next row sends the read to the backend.
    QTest::newRow("300 s old") << iso(base.addSecs(-300)) << true;
    QTest::newRow("301 s old") << iso(base.addSecs(-301)) << false;
    // An age of -3600 s is under the limit, so a stamp ahead of the clock counts as fresh.
    QTest::newRow("in the future") << iso(base.addSecs(3600)) << true;
    QTest::newRow("unparsable") << QStringLiteral("ontem") << false;
    QTest::newRow("missing") << QString() << false;
}

// Stores a one-item list, sets its stamp, and tells from the size of the answer and the request
// count whether it came from the store or the backend.
void TestAchievementService::catalogueFreshnessOnAFixedClock()
{
    QFETCH(QString, stamp);
    QFETCH(bool, fromStore);
    ScopedFixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(10, 0), Qt::LocalTime).toUTC());
    AchievementService &service = AchievementService::instance();
    // A stored copy that differs from the backend's: one achievement only.
    service.cache().saveAchievements(m_uid, {achievementRow("guardada")});
    // Done after the save, so that the stamp under test is the last one written. The empty column
    // of the "missing" row means no key at all, not a key with empty text.
    if (stamp.isEmpty())
        AppStorage::settings().remove(AchievementCacheService::stampKey(m_uid));
    else
        AppStorage::settings().setString(AchievementCacheService::stampKey(m_uid), stamp);
    RequestLog log(m_session.backend());
    KELVRA_AWAIT(read, service.fetchWithProgress());
    QCOMPARE(log.count(QStringLiteral("get_achievements_with_progress")), fromStore ? 0 : 1);
    // Compares two booleans: exactly one item must come back when the store answers, and some
    // other number when the backend does.
    QCOMPARE(read.value().size() == 1, fromStore);
    if (!fromStore)
        QVERIFY(read.value().size() > 50);
}

void TestAchievementService::readsAreSharedUnlessForced()
{
    AchievementService &service = AchievementService::instance();
    RequestLog log(m_session.backend());
    // The four reads are started without awaiting any, so they overlap. Awaiting each in turn
    // would let a later one be answered by the stored catalogue and show nothing about sharing.
    auto a = startTask(service.fetchWithProgress());
    auto b = startTask(service.fetchWithProgress());
    auto forced = startTask(service.fetchWithProgress(true));
    auto c = startTask(service.fetchWithProgress());
    QTRY_VERIFY(a.finished() && b.finished() && forced.finished() && c.finished());
    // a and b share one read; the forced one has its own, and c joins the forced one.
    QCOMPARE(log.count(QStringLiteral("get_achievements_with_progress")), 2);
    QCOMPARE(a.value().size(), c.value().size());
    // The public list never touches the stored catalogue.
    const auto stored = [] {
        QStringList out;
        for (const QString &key : AppStorage::settings().keys())
            if (key.startsWith(QLatin1String("ach_")))
                out << key + QLatin1Char('=') + AppStorage::settings().getString(key).value_or(QString());
        return out;
    };
    // Taken once all four reads have finished, so that none of them can change the store between
    // the two snapshots.
    const QStringList before = stored();
    KELVRA_AWAIT(pub, service.fetchPublicAchievements(QStringLiteral("ninguem")));
    QVERIFY(pub.value().empty());
    QCOMPARE(stored(), before);
}

void TestAchievementService::failedReadAnswersTheStoredCopyAndHydratesLater()
{
    AchievementService &service = AchievementService::instance();
    // The session guard hydrates on sign-in: let it, then start this sign-in over.
    QTRY_VERIFY(service.isHydrated());
    // Waiting for the flag first matters: a sign-in hydration still running could set it again, or
    // queue notices, after this reset.
    KELVRA_AWAIT(reset, service.clearCache(m_uid));
    // Unlock the first question's emblem and leave its notice unshown. Its XP reaches level 2,
    // which the next read holds as history: shown, so not queued.
    QVERIFY(m_session.setProfileColumns(Json{{"total_questions_answered", 1}}));
    // Calls the backend directly, not through the service's trigger methods, so the unlock exists
    // on the server while the queue has not been told of it.
    const Json unlocked = callRpc(QStringLiteral("trigger_achievement_check"), Json{{"p_trigger_type", "total_questions"}, {"p_value", 1}});
    QCOMPARE(codesOfReply(unlocked), QStringList{"primeira_questao"});
    KELVRA_AWAIT(first, service.fetchWithProgress(true));
    // The size of the copy this forced read has just stored; the failed read below must answer
    // with as many.
    const size_t full = first.value().size();

    const QString path = QStringLiteral("/rest/v1/rpc/get_achievements_with_progress");
    const Json down{{"code", "XX000"}, {"message", "fora do ar"}};
    // The failure applies to one request, which is why it is set again before the hydration and
    // why the second hydration gets through.
    QVERIFY(failNext(m_session, path, 400, down));
    // A forced read that fails answers the stored copy, whatever its age.
    service.cache().invalidate(m_uid);
    KELVRA_AWAIT(failed, service.fetchCatalogue(true));
    QVERIFY(!failed.value().succeeded);
    QCOMPARE(failed.value().list.size(), full);
    // A hydration whose read failed queues what the copy holds but tries again later.
    QVERIFY(failNext(m_session, path, 400, down));
    KELVRA_AWAIT(h1, service.hydratePendingNotifications());
    QVERIFY(!service.isHydrated());
    QCOMPARE(queuedCodes(), QStringList{"primeira_questao"});
    KELVRA_AWAIT(h2, service.hydratePendingNotifications());
    QVERIFY(service.isHydrated());
    // The retry reads the same pending notice again, and the queue still holds it once.
    QCOMPARE(queuedCodes(), QStringList{"primeira_questao"});
    // Once hydrated, not again in this sign-in; clearCache empties the queue and the flag.
    RequestLog log(m_session.backend());
    KELVRA_AWAIT(h3, service.hydratePendingNotifications());
    QCOMPARE(log.count(QStringLiteral("get_achievements_with_progress")), 0);
    KELVRA_AWAIT(cleared, service.clearCache(m_uid));
    QVERIFY(!service.isHydrated());
    QVERIFY(queuedCodes().isEmpty());
    // clearCache removes the stored copy itself, whereas invalidate above left it there for the
    // failed read to answer with.
    QVERIFY(!service.cache().getStoredAchievements(m_uid));
}

// Signs out before the log opens, so the sign-out's own traffic is not counted. The read answers
// an empty list, the hydration leaves its flag down, and triggerAnswerChecks(3, 5), with two
// positive numbers, sends nothing.
void TestAchievementService::signedOutReadsNothing()
{
    QVERIFY(m_session.signOut());
    AchievementService &service = AchievementService::instance();
    RequestLog log(m_session.backend());
    KELVRA_AWAIT(read, service.fetchWithProgress());
    QVERIFY(read.value().empty());
    KELVRA_AWAIT(h, service.hydratePendingNotifications());
    QVERIFY(!service.isHydrated());
    KELVRA_AWAIT(t, service.triggerAnswerChecks(3, 5));
    QVERIFY(log.entries().empty());
}

void TestAchievementService::queuePushesDeduplicate_data()
{
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QStringList>("pushed");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("published");
    QTest::newRow("into empty") << QStringList{} << QStringList{"a", "b"} << QStringList{"a", "b"} << true;
    // b is dropped because it is already queued, the second a because the same push has just added
    // it. That leaves b, a: old entries keep their place and new ones follow.
    QTest::newRow("a b a onto b") << QStringList{"b"} << QStringList{"a", "b", "a"} << QStringList{"b", "a"} << true;
    QTest::newRow("all queued") << QStringList{"a"} << QStringList{"a"} << QStringList{"a"} << false;
    QTest::newRow("empty push") << QStringList{"a"} << QStringList{} << QStringList{"a"} << false;
}

// Fills the queue, then counts the change signals of a second push alone.
void TestAchievementService::queuePushesDeduplicate()
{
    QFETCH(QStringList, queued);
    QFETCH(QStringList, pushed);
    QFETCH(QStringList, after);
    QFETCH(bool, published);
    AchievementNotifier &n = AchievementNotifier::instance();
    const auto rows = [](const QStringList &ids) {
        std::vector<Achievement> out;
        for (const QString &id : ids)
            out.push_back(achievementRow(id.toLatin1().constData()));
        return out;
    };
    // Pushed before the connection is made, so filling the queue does not add to the count.
    n.push(rows(queued));
    int changes = 0;
    const auto c = connect(&n, &AchievementNotifier::changed, this, [&changes] { ++changes; });
    n.push(rows(pushed));
    // The notifier outlives this function and the lambda holds a reference to the local counter,
    // so the connection must end before the function returns.
    disconnect(c);
    QCOMPARE(queuedCodes(), after);
    // One signal for a whole push, however many rows it added, and none when all were duplicates
    // or the push was empty.
    QCOMPARE(changes, published ? 1 : 0);
}

#include "tst_achievement_service.moc"
KELVRA_TEST_CLASS(TestAchievementService)
