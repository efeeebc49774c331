// The cycle and block controllers against the in-process engine (the small fixture): the
// guard of each (a second write while one runs, refusals with their message and code, a
// backend that stopped answering, the next write clearing the error), a completion the
// engine already counted, skip replies, the undo window on the app's clock, the check-in
// latch, a refresh during the first load, silence after dispose while the reminders stop
// following, two controllers seeing each other's writes, and the sign-in arming the
// student's reminders, one of which opens the cycle when it falls due.

#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/user/age/age_notifier.h"
#include "core/user/age/age_service.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/services/notification_bootstrap_service.h"
#include "core/services/notification_ids.h"
#include "core/services/notification_service.h"
#include "cycle_service_session.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/services/study_cycle_calls.h"
#include "features/screens/study_cycle/services/study_cycle_notification_service.h"
#include "support/optional_int_metatype.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "platform/system/notification_presenter.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/system/seam.h"

#include <QFile>
#include <QSignalSpy>
#include <QUuid>
#include <algorithm>
#include <functional>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// An id the engine has never given out.
QString unknownCycleId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Waits until both controllers of a screen have their first values.
bool controllersSettled(const StudyCycleController &cycle, const StudyBlockController &blocks)
{
    return waitUntil([&] { return !cycle.loading() && cycle.state() && !blocks.loading() && blocks.roundBlocks() && blocks.today(); });
}

QStringList pendingIdsOf(const StudyBlockController &blocks)
{
    QStringList ids;
    for (const StudyBlock &b : blocks.roundBlocks()->blocks)
        if (b.status == BlockStatus::pending)
            ids << b.id;
    return ids;
}

struct ControllerRefusal {
    // Runs one action on the screen's controllers and answers whether it succeeded.
    std::function<QCoro::Task<bool>(StudyCycleController &, StudyBlockController &, const QString &blockId)> run;
    bool onBlocks = false;
};

QCoro::Task<bool> cycleSucceeded(QCoro::Task<std::optional<QString>> task)
{
    const std::optional<QString> id = co_await std::move(task);
    co_return id.has_value();
}

} // namespace

Q_DECLARE_METATYPE(ControllerRefusal)

class TestCycleControllers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY2(m_world.start(), qPrintable(m_world.session().error()));
        StudyCycleService::instance().reset();
        m_world.log().clear();
    }
    void cleanup()
    {
        StudyCycleNotificationService::instance().reset();
        m_seam.reset();
        m_world.stop();
        m_presenter.reset();
    }

    void disposedControllersTellNothing()
    {
        startReminders();
        StudyCycleController cycle;
        StudyBlockController blocks;
        QVERIFY(controllersSettled(cycle, blocks));
        // The start-up's own reminder sync may run at any point: run it now with the settled
        // state, then clear what it armed while keeping its record, so a later sync of that
        // same state (whoever runs it) leaves the schedule empty.
        KELVRA_AWAIT(synced, StudyCycleNotificationService::instance().sync(*cycle.state()));
        QVERIFY(!remindersArmed().isEmpty());
        KELVRA_AWAIT(cleared, StudyCycleNotificationService::instance().cancelAll());
        // A new state reaches the reminders through the live controller.
        const QString groupId = cycle.groups().front().id;
        KELVRA_AWAIT(renamed, cycle.updateGroup(groupId, {.label = QStringLiteral("Vestibular")}));
        QTRY_VERIFY_WITH_TIMEOUT(!remindersArmed().isEmpty(), 15000);

        // The rename rebuilt the round: its blocks are read again before one is skipped.
        KELVRA_AWAIT(reread, blocks.refresh());
        QSignalSpy cycleChanged(&cycle, &StudyCycleController::changed);
        QSignalSpy blocksChanged(&blocks, &StudyBlockController::changed);
        auto running = startTask(blocks.skip(pendingIdsOf(blocks).front()));
        cycle.dispose();
        blocks.dispose();
        StudyCycleNotificationService::instance().reset();
        KELVRA_AWAIT(cancelled, StudyCycleNotificationService::instance().cancelAll());
        QVERIFY(waitUntil([&] { return running.finished(); }));
        QVERIFY(running.value()); // the action still ran against the service
        QVERIFY(!blocks.busy());

        // Another screen's write reaches the service; the disposed pair neither tells nor
        // hands the new state to the reminders.
        KELVRA_AWAIT(again, StudyCycleService::instance().updateGroup(groupId, {.label = QStringLiteral("ENEM")}));
        QCOMPARE(StudyCycleService::instance().state()->groups.front().label, QStringLiteral("ENEM"));
        QCOMPARE(blocksChanged.count(), 1); // the action's start, before dispose
        QCOMPARE(cycleChanged.count(), 0);
        QCOMPARE(cycle.state()->groups.front().label, QStringLiteral("Vestibular"));
        QVERIFY(remindersArmed().isEmpty());
    }

    void remindersFollowTheGuardiansRules()
    {
        startReminders();
        StudyCycleController cycle;
        StudyBlockController blocks;
        QVERIFY(controllersSettled(cycle, blocks));
        const QString groupId = cycle.groups().front().id;
        KELVRA_AWAIT(renamed, cycle.updateGroup(groupId, {.label = QStringLiteral("Vestibular")}));
        QTRY_VERIFY(!remindersArmed().isEmpty());
        QTRY_VERIFY(authGuardProvider().profile().has_value());
        const std::optional<UserProfile> profile = authGuardProvider().profile();

        // Under 14, with no guardian status read yet, the locked rules forbid reminders: the
        // bootstrap takes them down...
        GuardianStatusService::instance().clear();
        AgeNotifier::instance().update(AgeBracket::under14);
        QVERIFY(!GuardianStatusService::instance().remindersAllowed());
        KELVRA_AWAIT(forbidden, NotificationBootstrapService::instance().syncForUser(profile));
        QVERIFY(remindersArmed().isEmpty());

        // ...and once allowed again, with the cycle unchanged since, they are rebuilt.
        AgeNotifier::instance().update(AgeBracket::adult);
        KELVRA_AWAIT(allowed, NotificationBootstrapService::instance().syncForUser(profile));
        QTRY_VERIFY(!remindersArmed().isEmpty());

        // While forbidden, a new cycle state does not bring them back.
        AgeNotifier::instance().update(AgeBracket::under14);
        KELVRA_AWAIT(forbiddenAgain, NotificationBootstrapService::instance().syncForUser(profile));
        KELVRA_AWAIT(again, cycle.updateGroup(groupId, {.label = QStringLiteral("ENEM")}));
        QVERIFY(remindersArmed().isEmpty());
    }

    void secondWriteWhileOneRunsIsRefused()
    {
        StudyCycleController cycle;
        StudyBlockController blocks;
        QVERIFY(controllersSettled(cycle, blocks));
        const QString subject = cycle.groups().front().subjects().front().id;
        m_world.log().clear();

        auto first = startTask(cycle.saveTopic(std::nullopt, QStringLiteral("Óptica"), TopicPriority::normal, TopicSize::m, subject));
        QVERIFY(cycle.busy());
        auto second = startTask(cycle.saveTopic(std::nullopt, QStringLiteral("Ondas"), TopicPriority::normal, TopicSize::m, subject));
        QVERIFY(second.finished());
        QCOMPARE(second.value(), std::optional<QString>());
        QVERIFY(!cycle.lastError());

        // Block actions are guarded per controller: the block one still runs beside it.
        const QString blockId = pendingIdsOf(blocks).front();
        auto skip = startTask(blocks.skip(blockId));
        auto refused = startTask(blocks.unskip(blockId));
        QVERIFY(refused.finished() && !refused.value());

        QVERIFY(waitUntil([&] { return first.finished() && skip.finished(); }));
        QVERIFY(first.value().has_value());
        QVERIFY(!cycle.busy() && !blocks.busy());
        QCOMPARE(m_world.log().count(QStringLiteral("upsert_study_group_topic")), 1);
        QCOMPARE(m_world.log().count(QStringLiteral("unskip_study_block")), 0);
        QVERIFY(m_world.log().bodies(QStringLiteral("upsert_study_group_topic")).front().value("p_name", Json()) == Json("Óptica"));
    }

    void refusalsLeaveTheEngineMessage_data()
    {
        QTest::addColumn<ControllerRefusal>("action");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");
        QTest::newRow("saveTopic of another subject")
            << ControllerRefusal{[](StudyCycleController &c, StudyBlockController &, const QString &) {
                   return cycleSucceeded(c.saveTopic(std::nullopt, QStringLiteral("Óptica"), TopicPriority::normal, TopicSize::m,
                                                     unknownCycleId()));
               }}
            << QStringLiteral("Matéria não encontrada.") << QStringLiteral("subject_not_found");
        QTest::newRow("deleteGroup unknown")
            << ControllerRefusal{[](StudyCycleController &c, StudyBlockController &, const QString &) {
                   return c.deleteGroup(unknownCycleId());
               }}
            << QStringLiteral("Grupo não encontrado.") << QStringLiteral("group_not_found");
        QTest::newRow("undo of a pending block")
            << ControllerRefusal{[](StudyCycleController &, StudyBlockController &b, const QString &id) { return b.undo(id); }, true}
            << QStringLiteral("Esse bloco não veio de um \"Já fiz\" para desfazer.") << QStringLiteral("nothing_to_undo");
        QTest::newRow("unskip of a block never skipped")
            << ControllerRefusal{[](StudyCycleController &, StudyBlockController &b, const QString &id) { return b.unskip(id); }, true}
            << QStringLiteral("Estado de bloco inválido.") << QStringLiteral("invalid_status");
        QTest::newRow("complete of an unknown block")
            << ControllerRefusal{[](StudyCycleController &, StudyBlockController &b, const QString &) {
                   return b.complete(unknownCycleId());
               },
                           true}
            << QStringLiteral("Esse bloco não está mais disponível.") << QStringLiteral("block_not_found");
    }
    void refusalsLeaveTheEngineMessage()
    {
        QFETCH(ControllerRefusal, action);
        QFETCH(QString, message);
        QFETCH(QString, code);
        StudyCycleController cycle;
        StudyBlockController blocks;
        QVERIFY(controllersSettled(cycle, blocks));
        const QString blockId = pendingIdsOf(blocks).front();

        KELVRA_AWAIT(refused, action.run(cycle, blocks, blockId));
        QVERIFY(!refused.value());
        QVERIFY(!cycle.busy() && !blocks.busy());
        const std::optional<QString> &error = action.onBlocks ? blocks.lastError() : cycle.lastError();
        QCOMPARE(error, std::optional<QString>(message));
        if (action.onBlocks) {
            QCOMPARE(blocks.lastErrorCode(), std::optional<QString>(code));
            QVERIFY(!blocks.lastCredit());
        }

        // The next write clears the message as it starts and leaves none on success.
        auto next = action.onBlocks ? startTask(blocks.skip(blockId)) : startTask(cycle.setGroupActive(cycle.groups().front().id, true));
        QVERIFY(!cycle.lastError() && !blocks.lastError() && !blocks.lastErrorCode());
        QVERIFY(waitUntil([&] { return next.finished(); }));
        QVERIFY(next.value());
        QVERIFY(!cycle.lastError() && !blocks.lastError());
    }

    void stoppedBackendGivesTheConnectionMessage()
    {
        StudyCycleController cycle;
        StudyBlockController blocks;
        QVERIFY(controllersSettled(cycle, blocks));
        const QString groupId = cycle.groups().front().id;
        const QString blockId = pendingIdsOf(blocks).front();
        const StudyCycleStatePtr before = cycle.state();
        m_world.session().backend().stop();

        KELVRA_AWAIT(renamed, cycle.updateGroup(groupId, {.label = QStringLiteral("Olimpíada")}));
        QVERIFY(!renamed.value());
        QCOMPARE(cycle.lastError(), std::optional<QString>(QStringLiteral("Algo deu errado. Verifique sua conexão e tente de novo.")));
        KELVRA_AWAIT(created, cycle.createGroup(QStringLiteral("Física"), QStringLiteral("custom"), std::nullopt, QStringLiteral("atom"),
                                                QStringLiteral("#3366FF"), 6, std::nullopt));
        QCOMPARE(created.value(), std::optional<QString>());
        KELVRA_AWAIT(skipped, blocks.skip(blockId));
        QVERIFY(!skipped.value());
        QCOMPARE(blocks.lastError(), cycle.lastError());
        QCOMPARE(blocks.lastErrorCode(), std::optional<QString>());
        QVERIFY(!blocks.skipsLeft());
        // Nothing held was changed by the failures.
        QCOMPARE(cycle.state(), before);
    }

    void completeOfABlockTheEngineAlreadyCounted()
    {
        StudyCycleController cycle;
        StudyBlockController blocks;
        QVERIFY(controllersSettled(cycle, blocks));
        const QString blockId = pendingIdsOf(blocks).front();
        // Completed behind the service's back (another device): the round held still shows it pending.
        KELVRA_AWAIT(elsewhere, guardedCycleCall(QStringLiteral("complete_study_block"), Json{{"p_block_id", blockId}}));
        QCOMPARE(blocks.blockById(blockId)->status, BlockStatus::pending);
        m_world.log().clear();

        QSignalSpy changed(&blocks, &StudyBlockController::changed);
        KELVRA_AWAIT(completed, blocks.complete(blockId));
        QVERIFY(completed.value());
        QVERIFY(!blocks.lastCredit());
        QVERIFY(!blocks.lastError());
        QCOMPARE(blocks.blockById(blockId)->status, BlockStatus::done);
        QVERIFY(m_world.log().count(QStringLiteral("get_study_cycle_round_blocks")) >= 1);
        QVERIFY(changed.count() > 0);

        // A completion of its own keeps the credit.
        const QString next = pendingIdsOf(blocks).front();
        KELVRA_AWAIT(own, blocks.complete(next));
        QVERIFY(own.value());
        QVERIFY(blocks.lastCredit());
        QVERIFY(blocks.lastCredit()->minutes > 0);
    }

    void skipRepliesSetWhatIsLeft_data()
    {
        QTest::addColumn<int>("skips");
        QTest::addColumn<std::optional<int>>("left");
        QTest::addColumn<bool>("leftRound");
        QTest::newRow("first postponement") << 1 << std::optional<int>(1) << false;
        QTest::newRow("second postponement") << 2 << std::optional<int>(0) << false;
        QTest::newRow("third leaves the round") << 3 << std::optional<int>(0) << true;
    }
    void skipRepliesSetWhatIsLeft()
    {
        QFETCH(int, skips);
        QFETCH(std::optional<int>, left);
        QFETCH(bool, leftRound);
        StudyCycleController cycle;
        StudyBlockController blocks;
        QVERIFY(controllersSettled(cycle, blocks));
        const QString blockId = pendingIdsOf(blocks).front();
        for (int i = 0; i < skips; ++i) {
            KELVRA_AWAIT(skipped, blocks.skip(blockId));
            QVERIFY(skipped.value());
        }
        QCOMPARE(blocks.skipsLeft(), left);
        QCOMPARE(blocks.lastSkipLeftRound(), leftRound);
        QCOMPARE(blocks.blockById(blockId)->status, leftRound ? BlockStatus::skipped : BlockStatus::pending);

        // A refused skip keeps what the last successful one said.
        KELVRA_AWAIT(refused, blocks.skip(unknownCycleId()));
        QVERIFY(!refused.value());
        QCOMPARE(blocks.skipsLeft(), left);
        QCOMPARE(blocks.lastSkipLeftRound(), leftRound);
    }

    void undoWindowFollowsTheAppClock()
    {
        StudyCycleController cycle;
        StudyBlockController blocks;
        QVERIFY(controllersSettled(cycle, blocks));
        const QStringList pending = pendingIdsOf(blocks);
        const QString blockId = pending.front();
        QVERIFY(!blocks.canUndo(blockId)); // pending: no completion time
        QVERIFY(!blocks.canUndo(unknownCycleId()));
        KELVRA_AWAIT(completed, blocks.complete(blockId));
        QVERIFY(completed.value());
        QVERIFY(blocks.blockById(blockId)->undoable);

        Clock::advance(std::chrono::seconds(4 * 60 + 59));
        QVERIFY(blocks.canUndo(blockId));
        Clock::advance(std::chrono::seconds(1));
        QVERIFY(!blocks.canUndo(blockId));

        // Skipped blocks are not undoable, whatever the clock says.
        Clock::advance(std::chrono::seconds(-60));
        KELVRA_AWAIT(skipped, blocks.skip(pending.at(1)));
        QVERIFY(!blocks.blockById(pending.at(1))->undoable);
        QVERIFY(!blocks.canUndo(pending.at(1)));
    }

    void checkinLatchAndRoundReads()
    {
        StudyCycleController cycle;
        StudyBlockController blocks;
        QVERIFY(controllersSettled(cycle, blocks));
        QVERIFY(blocks.acquireCheckin());
        QVERIFY(!blocks.acquireCheckin());
        blocks.releaseCheckin();
        QVERIFY(blocks.acquireCheckin());

        // The group's next block passes over the done and skipped ones.
        const QString groupId = cycle.groups().front().id;
        const QStringList pending = pendingIdsOf(blocks);
        QCOMPARE(blocks.nextBlockOf(groupId)->id, pending.at(0));
        KELVRA_AWAIT(done, blocks.complete(pending.at(0)));
        for (int i = 0; i < 3; ++i) {
            KELVRA_AWAIT(skipped, blocks.skip(pending.at(1)));
            QVERIFY(skipped.value());
        }
        QCOMPARE(blocks.nextBlockOf(groupId)->id, pending.at(2));
        QVERIFY(!blocks.nextBlockOf(unknownCycleId()));
        QVERIFY(cycle.hasAvailability());
        QCOMPARE(cycle.archivedGroups().size(), 0);
    }

    void refreshDuringTheFirstLoadDoesNothing()
    {
        StudyCycleController cycle;
        StudyBlockController blocks;
        QVERIFY(cycle.loading() && blocks.loading());
        QVERIFY(!cycle.hasAvailability()); // no state yet
        QVERIFY(cycle.groups().isEmpty());
        auto cycleRefresh = startTask(cycle.refresh());
        auto blocksRefresh = startTask(blocks.refresh());
        QVERIFY(cycleRefresh.finished() && blocksRefresh.finished());
        QVERIFY(controllersSettled(cycle, blocks));
        QCOMPARE(m_world.log().count(QStringLiteral("get_study_cycle_state")), 1);
        QCOMPARE(m_world.log().count(QStringLiteral("user_study_windows")), 1);
        QCOMPARE(m_world.log().count(QStringLiteral("get_study_cycle_round_blocks")), 1);
        QCOMPARE(m_world.log().count(QStringLiteral("get_study_cycle_today")), 1);

        // Once it has ended, a refresh reads everything again.
        KELVRA_AWAIT(refreshed, cycle.refresh());
        QCOMPARE(m_world.log().count(QStringLiteral("get_study_cycle_state")), 2);
    }

    void twoControllersSeeEachOthersWrites()
    {
        StudyCycleController home;
        StudyCycleController detail;
        StudyBlockController homeBlocks;
        StudyBlockController detailBlocks;
        QVERIFY(controllersSettled(home, homeBlocks) && controllersSettled(detail, detailBlocks));
        const QString subject = home.groups().front().subjects().front().id;
        const qsizetype topicsBefore = detail.groups().front().subjects().front().topics.size();

        QSignalSpy detailChanged(&detail, &StudyCycleController::changed);
        KELVRA_AWAIT(saved, home.saveTopic(std::nullopt, QStringLiteral("Termodinâmica"), TopicPriority::high, TopicSize::g, subject));
        QVERIFY(saved.value());
        QVERIFY(detailChanged.count() > 0);
        QCOMPARE(detail.state(), home.state());
        QCOMPARE(detail.groups().front().subjects().front().topics.size(), topicsBefore + 1);
        QVERIFY(!detail.busy());

        // The new topic rebuilt the round: its blocks are read again before one is completed.
        KELVRA_AWAIT(reread, detailBlocks.refresh());
        const QString blockId = pendingIdsOf(detailBlocks).front();
        KELVRA_AWAIT(done, detailBlocks.complete(blockId));
        QVERIFY(done.value());
        QCOMPARE(homeBlocks.blockById(blockId)->status, BlockStatus::done);
        QVERIFY(!homeBlocks.lastCredit()); // the credit belongs to the controller that completed
        QVERIFY(detailBlocks.lastCredit());
    }

    void signInArmsRemindersThatOpenTheCycle()
    {
        startReminders();
        AgeNotifier::instance().update(AgeBracket::adult);
        AuthGuardProvider &guard = authGuardProvider();
        QTRY_VERIFY_WITH_TIMEOUT(guard.isLoggedIn(), 10000);
        QVERIFY(m_world.session().setProfileColumns(Json{{"onboarding_completed", true}, {"birth_month", 1}, {"birth_year", 2000}}));
        KELVRA_AWAIT(refreshed, guard.refresh());
        QTRY_VERIFY_WITH_TIMEOUT(!remindersArmed().isEmpty(), 10000);
        system::LocalNotifications &n = *NotificationService::instance().notifications();
        n.flush();
        QFile file(n.scheduleFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll()).contains(QStringLiteral("Seu ciclo espera por você")));

        Router &router = appRouter();
        Navigator nav(&router);
        nav.resize(390, 844);
        navigatorKey().attach(&nav);
        router.go(QStringLiteral("/achievements"));
        QTRY_COMPARE(router.location(), QStringLiteral("/achievements"));
        const int first = remindersArmed().front();
        const std::optional<QDateTime> due = n.nextFiringOf(first);
        QVERIFY(due);
        Clock::setFixed(*due);
        n.fireDue();
        QVERIFY(std::any_of(m_presenter->shown.begin(), m_presenter->shown.end(),
                            [&](const system::NotificationContent &c) { return c.id == first; }));
        m_presenter->tap(first);
        QTRY_COMPARE(router.location(), QStringLiteral("/ciclo-de-estudos"));
        navigatorKey().attach(nullptr);
    }

private:
    void startReminders()
    {
        m_presenter = std::make_unique<system::RecordingNotificationPresenter>();
        m_seam = std::make_unique<system::ScopedSeam<system::NotificationPresenter>>(*m_presenter);
        auto started = runTask(NotificationService::init(navigatorKey()));
        QVERIFY(started.finished() && !started.failed());
        AppStorage::settings().setBool(QStringLiteral("config_notifications_enabled"), true);
        // The seeded student has no birth date, so counts as under 14, whose guardian rules
        // forbid reminders: make them an adult, as the server sees it too.
        QVERIFY(m_world.session().setProfileColumns(Json{{"birth_month", 1}, {"birth_year", 2000}}));
        KELVRA_AWAIT(bracket, AgeService::instance().syncOnStartup());
        QCOMPARE(bracket.value(), AgeBracket::adult);
        // The status read at sign-in still says a guardian is required: read it again.
        KELVRA_AWAIT(status, GuardianStatusService::instance().refresh(true));
        QVERIFY(GuardianStatusService::instance().remindersAllowed());
    }
    static QList<int> remindersArmed()
    {
        QList<int> out;
        for (int id : NotificationService::instance().notifications()->scheduledIds())
            if (NotificationIds::studyCycle.contains(id))
                out << id;
        return out;
    }

    CycleServiceSession m_world;
    std::unique_ptr<system::RecordingNotificationPresenter> m_presenter;
    std::unique_ptr<system::ScopedSeam<system::NotificationPresenter>> m_seam;
};

KELVRA_TEST_CLASS(TestCycleControllers)
#include "tst_cycle_controllers.moc"
