// GuardianPanelController over a scripted service: each call is recorded and answered
// when the test releases it, so races (a late detail, a save during a save) are played
// in the order they matter.

#include "features/user/guardian/controllers/guardian_panel_controller.h"
#include "guardian_scripted_service.h"
#include "platform/async/async.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QSignalSpy>
#include <QTest>
#include <deque>

using namespace kelvra;
using kelvra::test::runTask;
using kelvra::test::startTask;

using kelvra::test::detailOf;
using kelvra::test::ScriptedPanelService;
using kelvra::test::summaryOf;

// Drives a GuardianPanelController against a scripted service and checks both what the controller
// exposes and which calls it sent. init gives each test a fresh service and controller, and
// loadWith brings them to a loaded state; the tests then change the script and call one operation.
// Calls named in the service's held list stay open until release, which lets a test look at the
// controller mid-operation. Scripted failures are consumed by the first matching call, so they
// must be set right before the operation meant to fail. The call log is never cleared within a
// test, so the checks filter it, skip its start or compare its size.
class TestGuardianController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The service comes first because the controller is created on it and keeps calling this
        // same object: later edits to me, details or failWith are seen by its next calls.
        m_service = std::make_unique<ScriptedPanelService>();
        m_signOuts = 0;
        // The sign-out callback only counts its runs, so a test can tell that the controller asked
        // for a sign-out, and how often.
        m_controller = GuardianPanelController::create(*m_service, [this]() -> QCoro::Task<> {
            ++m_signOuts;
            co_return;
        });
    }
    void cleanup()
    {
        // Order matters: dispose silences the controller, since reset drops only the test's own
        // reference and a running operation may hold another. The service goes last because the
        // controller calls into it.
        m_controller->dispose();
        m_controller.reset();
        m_service.reset();
    }

    void guardianWithoutTeens();
    void firstTeenSelectedAndKeptOnReload();
    void lateDetailOfAnotherTeenIsDropped();
    void reloadKeepsTheDataOnScreen();
    void saveDuringASaveIsIgnored();
    void saveChangesTheDetailOnlyFromTheServer();
    void failedSaveReturnsTheMessageAndReloads();
    void unlinkedTeenReloadsTheOverview();
    void birthDateThatEndsTheLink();
    void endLinkAndRename();
    void deleteThenSignOut();
    void failureOfAnotherKindEndsTheSpinner();
    void silentAfterDispose();

private:
    // Sets the linked teens and their details, then loads to the end. Details of earlier teens
    // stay in the map, but me.teens is replaced, so a second call simulates links changed
    // elsewhere. A failing QVERIFY in here leaves only this helper; the calling test goes on.
    void loadWith(const QStringList &teens)
    {
        m_service->me.teens.clear();
        for (const QString &t : teens) {
            m_service->me.teens << summaryOf(t);
            m_service->details.insert(t, detailOf(t));
        }
        auto r = runTask(m_controller->load());
        QVERIFY(r.finished() && !r.failed());
    }

    std::unique_ptr<ScriptedPanelService> m_service;
    // Shared because an operation in progress also keeps the controller alive; silentAfterDispose
    // depends on that.
    std::shared_ptr<GuardianPanelController> m_controller;
    int m_signOuts = 0;
};

void TestGuardianController::guardianWithoutTeens()
{
    // The controller counts as loading from its creation, before load is called, so a screen has
    // no moment with neither data nor spinner.
    QVERIFY(m_controller->loading());
    loadWith({});
    QVERIFY(!m_controller->loading());
    QVERIFY(m_controller->overview());
    QVERIFY(!m_controller->selectedTeen());
    QVERIFY(!m_controller->detail());
    // With no teen to select, the load stops after fetchMe and sends no fetchTeen. The colon ends
    // the call name; the argument after it is empty.
    QCOMPARE(m_service->callNames(), QStringList{"fetchMe:"});
}

void TestGuardianController::firstTeenSelectedAndKeptOnReload()
{
    loadWith({"a", "b"});
    QCOMPARE(m_controller->selectedTeen(), std::optional<QString>("a"));
    QCOMPARE(m_controller->detail()->teenId, QStringLiteral("a"));
    auto picked = runTask(m_controller->select(QStringLiteral("b")));
    QVERIFY(picked.finished());
    QCOMPARE(m_controller->detail()->teenId, QStringLiteral("b"));
    // Selecting the selected teen again asks nothing.
    const qsizetype calls = m_service->steps.size();
    (void)runTask(m_controller->select(QStringLiteral("b")));
    // The log's size is compared rather than its last entry, which would read fetchTeen:b even if
    // the call had been repeated.
    QCOMPARE(qsizetype(m_service->steps.size()), calls);
    // A reload keeps b; once b is gone elsewhere, the first remaining teen.
    loadWith({"a", "b"});
    QCOMPARE(m_controller->selectedTeen(), std::optional<QString>("b"));
    // b is missing and a, selected earlier, now stands second: the choice falls on c because it is
    // first in the new list, not on a teen picked before.
    loadWith({"c", "a"});
    QCOMPARE(m_controller->selectedTeen(), std::optional<QString>("c"));
    QCOMPARE(m_controller->detail()->teenId, QStringLiteral("c"));
}

void TestGuardianController::lateDetailOfAnotherTeenIsDropped()
{
    // Only fetchTeen is held, so fetchMe answers at once and the load stops at a's detail. The
    // script is filled by hand because loadWith waits for the load to end, which it can't do here.
    m_service->held << QStringLiteral("fetchTeen");
    m_service->me.teens = {summaryOf("a"), summaryOf("b")};
    m_service->details = {{"a", detailOf("a")}, {"b", detailOf("b")}};
    auto loading = startTask(m_controller->load());
    QTRY_COMPARE(m_service->callNames().size(), 2); // fetchMe, fetchTeen:a
    auto selecting = startTask(m_controller->select(QStringLiteral("b")));
    QTRY_COMPARE(m_service->callNames().last(), QStringLiteral("fetchTeen:b"));
    // Two fetchTeen calls are open now and release takes the oldest, so this answers a's and the
    // next release answers b's.
    m_service->release(QStringLiteral("fetchTeen"));
    // The load still finishes normally although its detail is thrown away; a stale reply is no
    // error.
    QTRY_VERIFY(loading.finished());
    QVERIFY(!m_controller->detail()); // a's reply came for a teen no longer selected
    m_service->release(QStringLiteral("fetchTeen"));
    QTRY_VERIFY(selecting.finished());
    QCOMPARE(m_controller->detail()->teenId, QStringLiteral("b"));
}

void TestGuardianController::reloadKeepsTheDataOnScreen()
{
    loadWith({"a"});
    m_service->held << QStringLiteral("fetchMe");
    auto reload = startTask(m_controller->load());
    QTRY_COMPARE(m_service->steps.back()->call, QStringLiteral("fetchMe"));
    // Unlike the first load, a reload doesn't raise loading while overview and detail are there to
    // show.
    QVERIFY(!m_controller->loading());
    QVERIFY(m_controller->overview());
    QVERIFY(m_controller->detail());
    // A step takes its failure code when it is recorded, so the fetchMe already held isn't touched
    // by this and succeeds. The code waits for the load after it.
    m_service->failWith.insert(QStringLiteral("fetchMe"), QStringLiteral("network"));
    // Clearing the list affects later calls only; the step already waiting still needs its
    // release.
    m_service->held.clear();
    m_service->release(QStringLiteral("fetchMe"));
    QTRY_VERIFY(reload.finished());
    // A failed load keeps the overview, with the error for the screens.
    auto failed = runTask(m_controller->load());
    QVERIFY(failed.finished());
    QCOMPARE(m_controller->error(), std::optional<QString>(QStringLiteral("Sem conexão agora. Tenta de novo em instantes.")));
    QVERIFY(m_controller->overview());
    QVERIFY(!m_controller->loading());
}

void TestGuardianController::saveDuringASaveIsIgnored()
{
    loadWith({"a"});
    m_service->held << QStringLiteral("updateControls");
    auto first = startTask(m_controller->setControl(QStringLiteral("allow_rankings"), true));
    // savingKey names the control being saved, and its presence is what marks a save in progress.
    QTRY_COMPARE(m_controller->savingKey(), std::optional<QString>(QStringLiteral("allow_rankings")));
    auto second = runTask(m_controller->setControl(QStringLiteral("allow_ai"), true));
    QVERIFY(second.finished());
    // An ignored save returns no message, just as a successful one does, so the call log is what
    // proves that nothing was sent.
    QCOMPARE(second.value(), std::optional<QString>());
    QCOMPARE(m_service->callNames().filter(QStringLiteral("updateControls")).size(), 1);
    m_service->release(QStringLiteral("updateControls"));
    QTRY_VERIFY(first.finished());
    QVERIFY(!m_controller->savingKey());
}

void TestGuardianController::saveChangesTheDetailOnlyFromTheServer()
{
    loadWith({"a"});
    m_service->held << QStringLiteral("updateControls");
    m_service->savedControls.allowRankings = true;
    // Created after the load, so it counts only the signals of the save.
    QSignalSpy changed(m_controller.get(), &GuardianPanelController::changed);
    auto save = startTask(m_controller->setControl(QStringLiteral("allow_rankings"), true));
    QTRY_VERIFY(m_controller->savingKey());
    QVERIFY(!m_controller->detail()->controls.allowRankings); // not before the answer
    // The controller fetches the teen again after a save. This must be in place before the
    // release, or that fetch would bring back allow_rankings as false and hide the saved value.
    m_service->details["a"] = detailOf("a", true);
    m_service->release(QStringLiteral("updateControls"));
    QTRY_VERIFY(save.finished());
    QCOMPARE(save.value(), std::optional<QString>());
    QVERIFY(m_controller->detail()->controls.allowRankings);
    // The first two entries, fetchMe and fetchTeen:a, belong to loadWith. What follows shows that
    // only the changed key is sent, then the detail is read again.
    QCOMPARE(m_service->callNames().mid(2), (QStringList{R"(updateControls:a {"allow_rankings":true})", "fetchTeen:a"}));
    QVERIFY(changed.count() >= 2);
}

void TestGuardianController::failedSaveReturnsTheMessageAndReloads()
{
    loadWith({"a"});
    m_service->failWith.insert(QStringLiteral("updateControls"), QStringLiteral("invalid_limit"));
    // The 5 reaches the service unchecked; the refusal and its code come from there, and the
    // controller turns them into the returned message instead of letting the exception out.
    auto save = runTask(m_controller->setControl(QStringLiteral("daily_limit_minutes"), 5));
    QVERIFY(save.finished() && !save.failed());
    QCOMPARE(save.value(), std::optional<QString>(QStringLiteral("O limite precisa ficar entre 15 minutos e 12 horas.")));
    QVERIFY(!m_controller->savingKey());
    QCOMPARE(m_service->callNames().last(), QStringLiteral("fetchTeen:a"));
    QCOMPARE(m_controller->detail()->controls, GuardianControls());
    // Without a detail the call is ignored.
    loadWith({});
    auto ignored = runTask(m_controller->setControl(QStringLiteral("allow_ai"), true));
    QCOMPARE(ignored.value(), std::optional<QString>());
    // Still one: the refused save from above is in the log, and the call without a detail added
    // nothing.
    QCOMPARE(m_service->callNames().filter(QStringLiteral("updateControls")).size(), 1);
}

void TestGuardianController::unlinkedTeenReloadsTheOverview()
{
    loadWith({"a", "b"});
    // Set after loadWith, whose own fetchTeen would otherwise consume it. The sequence is then
    // fetchTeen:b failing, fetchMe returning only a, and fetchTeen:a succeeding because the
    // failure is used up.
    m_service->failWith.insert(QStringLiteral("fetchTeen"), QStringLiteral("link_not_found"));
    m_service->me.teens = {summaryOf("a")};
    auto picked = runTask(m_controller->select(QStringLiteral("b")));
    QVERIFY(picked.finished() && !picked.failed());
    QCOMPARE(m_controller->selectedTeen(), std::optional<QString>("a"));
    QCOMPARE(m_controller->detail()->teenId, QStringLiteral("a"));
    QVERIFY(!m_controller->error()); // the reload cleared it
}

void TestGuardianController::birthDateThatEndsTheLink()
{
    loadWith({"a", "b"});
    m_service->birthDateEndsLink = true;
    m_service->me.teens = {summaryOf("b")};
    auto r = runTask(m_controller->setBirthDate(5, 2010));
    // The pair holds the error message, if there is one, and whether the link ended. An ended link
    // reloads the overview, which moves the selection from a to b.
    QCOMPARE(r.value(), (std::pair<std::optional<QString>, bool>{std::nullopt, true}));
    QCOMPARE(m_controller->selectedTeen(), std::optional<QString>("b"));
    // Refused: its message, nothing ended.
    m_service->failWith.insert(QStringLiteral("setTeenBirthDate"), QStringLiteral("implausible_date"));
    // The refusal is scripted, not derived from month 13. birthDateEndsLink is still true here,
    // yet the result says false because the failure comes before the service returns it.
    auto refused = runTask(m_controller->setBirthDate(13, 2010));
    QCOMPARE(refused.value(), (std::pair<std::optional<QString>, bool>{QStringLiteral("Essa data não parece certa."), false}));
    // Without a detail: nothing is sent.
    loadWith({});
    const qsizetype calls = m_service->steps.size();
    QCOMPARE(runTask(m_controller->setBirthDate(1, 2012)).value(), (std::pair<std::optional<QString>, bool>{std::nullopt, false}));
    QCOMPARE(qsizetype(m_service->steps.size()), calls);
}

void TestGuardianController::endLinkAndRename()
{
    loadWith({});
    QCOMPARE(runTask(m_controller->endLink()).value(), std::optional<QString>());
    // Without a selected teen, endLink returns no message and sends nothing.
    QVERIFY(m_service->callNames().filter(QStringLiteral("endLink")).isEmpty());
    loadWith({"a", "b"});
    // The teen list after the link ends must be scripted before the call, since endLink reloads
    // the overview before it finishes.
    m_service->me.teens = {summaryOf("b")};
    QCOMPARE(runTask(m_controller->endLink()).value(), std::optional<QString>());
    QVERIFY(m_service->callNames().contains(QStringLiteral("endLink:a")));
    QCOMPARE(m_controller->selectedTeen(), std::optional<QString>("b"));
    m_service->failWith.insert(QStringLiteral("endLink"), QStringLiteral("link_not_found"));
    QCOMPARE(runTask(m_controller->endLink()).value(),
             std::optional<QString>(QStringLiteral("Essa conta não está mais ligada a você. Atualize o painel.")));
    QCOMPARE(m_controller->selectedTeen(), std::optional<QString>("b"));
    // The name goes as typed; the server trims it.
    QCOMPARE(runTask(m_controller->rename(QStringLiteral("  Marta "))).value(), std::optional<QString>());
    // The log joins name and argument with a colon, so both leading spaces and the trailing one
    // must show up here unchanged.
    QVERIFY(m_service->callNames().contains(QStringLiteral("updateName:  Marta ")));
    QCOMPARE(m_service->callNames().last(), QStringLiteral("fetchTeen:b")); // reloaded
}

void TestGuardianController::deleteThenSignOut()
{
    loadWith({"a"});
    m_service->failWith.insert(QStringLiteral("deleteAccount"), QStringLiteral("not_guardian"));
    QCOMPARE(runTask(m_controller->deleteAccount()).value(),
             std::optional<QString>(QStringLiteral("Entre com a conta de responsável para continuar.")));
    // A refused deletion must leave the guardian signed in. The second attempt succeeds because
    // the scripted failure was used by the first.
    QCOMPARE(m_signOuts, 0);
    QCOMPARE(runTask(m_controller->deleteAccount()).value(), std::optional<QString>());
    QCOMPARE(m_signOuts, 1);
    QVERIFY(runTask(m_controller->signOut()).finished());
    // signOut on its own runs the same callback, this time without a deletion.
    QCOMPARE(m_signOuts, 2);
}

void TestGuardianController::failureOfAnotherKindEndsTheSpinner()
{
    // This makes the service throw GuardianDecodeError instead of GuardianPanelException. It has
    // no code to look up, so the controller must catch it too and fall back to a general message.
    m_service->failOtherwise << QStringLiteral("fetchMe");
    auto r = runTask(m_controller->load());
    QVERIFY(r.finished() && !r.failed());
    QVERIFY(!m_controller->loading());
    QVERIFY(!m_controller->overview());
    QCOMPARE(m_controller->error(), std::optional<QString>(QStringLiteral("Não deu certo agora. Tenta de novo.")));
    loadWith({"a"});
    m_service->failOtherwise << QStringLiteral("updateControls");
    QCOMPARE(runTask(m_controller->setControl(QStringLiteral("allow_ai"), true)).value(),
             std::optional<QString>(QStringLiteral("Não deu certo agora. Tenta de novo.")));
}

void TestGuardianController::silentAfterDispose()
{
    m_service->held << QStringLiteral("fetchMe");
    m_service->me.teens = {summaryOf("a")};
    m_service->details = {{"a", detailOf("a")}};
    QSignalSpy changed(m_controller.get(), &GuardianPanelController::changed);
    auto loading = startTask(m_controller->load());
    QTRY_COMPARE(m_service->steps.size(), size_t(1));
    // Taken before dispose, so a signal sent by dispose itself would also fail the comparison
    // below.
    const int before = int(changed.count());
    m_controller->dispose();
    std::weak_ptr<GuardianPanelController> weak = m_controller;
    m_controller.reset(); // the host let go; the operation keeps it until it ends
    // Only the suspended load can still own the controller here. If it held a bare pointer
    // instead, the release below would resume it on a destroyed object.
    QVERIFY(!weak.expired());
    m_service->release(QStringLiteral("fetchMe"));
    QTRY_VERIFY(loading.finished());
    QCOMPARE(int(changed.count()), before);
    // Polled, because the last reference may go slightly after the task reports its end.
    QTRY_VERIFY(weak.expired());
    // cleanup calls dispose on m_controller without a null check, so the test must leave a
    // controller behind.
    m_controller = GuardianPanelController::create(*m_service, {});
}

KELVRA_TEST_CLASS(TestGuardianController)
#include "tst_guardian_controller.moc"
