// The round sheets and the engine's block and round procedures they lean on. Welcome back
// as a table on the session's fixed clock (days since the last activity around ten, no
// round, no pending block, the setting already set, a settings store that cannot be
// written, each choice) → shown or not, the settings written, the run flag, the reset sent
// and its toast; the once-per-absence flow with ten days away on the backend's clock. The
// skip reasons as a table of (planned seconds, intent, implicit topic) → the rows offered,
// and the frame on either side of 700 px. Then the engine: an added block lands at the end
// of today's queue, "shrink" halves the pending blocks, enumerated modes and intents, and
// the streak of a registration of yesterday.

#include "core/db/app_storage.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_dialog_option.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/widgets/round_sheets.h"
#include "app/features/screens/study_cycle/widgets/cycle_card_reading.h"
#include "platform/storage/settings_store.h"
#include "sheet_harness.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/rpc_calls.h"
#include "support/scoped_time_zone.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Counted in seconds and typed qint64, so an absence such as 10 * 24 * kHour comes out as a 64-bit
// 864000, ready for addSecs().
constexpr qint64 kHour = 3600;

// Keeps the order of the options, so a comparison with a list of titles checks the position of
// each row as well as its text.
QStringList titlesOf(const QList<RoundChoiceOption> &options)
{
    QStringList out;
    for (const RoundChoiceOption &o : options)
        out << o.title;
    return out;
}

// The option rows on screen, once the frame shows.
QList<RoundSheetOption *> shownOptions(QWidget *host)
{
    QList<RoundSheetOption *> rows;
    (void)waitUntil([&] {
        // Cleared on each poll, since the predicate runs again until a row is visible and would
        // otherwise list the same row twice.
        rows.clear();
        for (RoundSheetOption *o : host->window()->findChildren<RoundSheetOption *>())
            if (o->isVisible())
                rows << o;
        return !rows.isEmpty();
    }, 3000);
    // The result of the wait is dropped: after a timeout the list is simply empty. Callers compare
    // its titles or size before they use rows.first().
    return rows;
}

// Reads the controller's current round each time, so a later call sees a reload. It dereferences
// roundBlocks() unchecked and relies on init() having waited for a round that is not null.
int pendingBlocks(StudyBlockController &blocks)
{
    int n = 0;
    for (const StudyBlock &b : blocks.roundBlocks()->blocks)
        n += b.status == BlockStatus::pending ? 1 : 0;
    return n;
}

// Moves the shared clock (the app's and the backend's) and signs in again, as the
// session's token does not outlive the move.
bool moveClock(SheetWorld &world, const QDateTime &to)
{
    // The clock has to move before the sign-in, so that the new session is opened at the new time.
    // A false result means the sign-in failed, and callers stop there.
    Clock::setFixed(to);
    return world.cycle().session().signIn(LocalSession::email("ciclista"));
}

bool refreshState(SheetWorld &world)
{
    // Runs the controller's load to its end and accepts it only when it both finished and did not
    // fail, so a timeout and an error both come back as false.
    auto loaded = runTask(world.controller().load(true));
    return loaded.finished() && !loaded.failed();
}

} // namespace

// Drives the sheets as a student would: a test puts the session's clock and state in place, starts
// the sheet's task without waiting for it, finds the option rows on screen, taps one, and then
// waits for the task to end. What was sent is read from the request log, which is cleared just
// before the sheet starts. The engine tests skip the widgets and call the procedures directly. The
// clock, AppStorage and the sheet's run flag are shared by the whole process, so init() and
// cleanup() rebuild the world around every table row.
class TestRoundSheets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each row. The time zone comes first because the days of activity are local days;
    // the world must be signed in before the block controller is built, as the controller loads
    // its round from it. The last wait guarantees a round with at least one block, which lets the
    // tests call blocks.first() directly.
    void init()
    {
        m_zone = std::make_unique<ScopedTimeZone>("America/Sao_Paulo");
        QVERIFY2(m_world.start(), qPrintable(m_world.cycle().session().error()));
        WelcomeBackSheet::resetForTests();
        m_blocks = std::make_unique<StudyBlockController>();
        QVERIFY(waitUntil([&] { return m_blocks->roundBlocks() && !m_blocks->roundBlocks()->blocks.isEmpty(); }, 10000));
    }
    void cleanup()
    {
        // Undoes init() in reverse: the controller is disposed while the world it loads from is
        // still running, and the time zone is restored last. The pointer is null if init() ended
        // before it built the controller.
        if (m_blocks)
            m_blocks->dispose();
        m_blocks.reset();
        m_world.stop();
        // The run flag is static and would otherwise carry over, so a sheet offered in one row
        // would keep the next row's sheet from showing.
        WelcomeBackSheet::resetForTests();
        m_zone.reset();
    }

    // Each row pairs one absence, state and answer with all that must follow from it. The last two
    // columns are separate on purpose: "written" is about the store's file, which outlives the
    // run, and "flag" about this run only, and some rows have one without the other.
    void welcomeBack_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<qint64>("awaySeconds");
        QTest::addColumn<QString>("variant"); // "", "no-round", "no-pending", "set-before", "broken-store", "reset-fails"
        QTest::addColumn<QString>("choice");  // an option's title, "" to dismiss
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("mode");    // what reset_study_round received, "" for nothing
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<bool>("written");    // the setting holds true in the store's file
        QTest::addColumn<bool>("flag");

        const qint64 ten = 10 * 24 * kHour;
        // The limit is inclusive: 864000 seconds is exactly ten days and the sheet shows.
        // "Continuar" sends no reset, yet it still uses up the offer for this absence.
        QTest::newRow("exactly ten days, continue, sheet at 699")
            << 699 << ten << "" << "Continuar" << true << "" << QStringList{} << true << true;
        // One hour short of the limit, 860400 seconds. Neither the setting nor the flag may be
        // touched, or the sheet would be lost once the tenth day is reached.
        QTest::newRow("nine days and 23 hours: nothing") << 1024 << ten - kHour << "" << "" << false << "" << QStringList{} << false << false;
        QTest::newRow("shrink, dialog at 700") << 700 << ten + 2 * 24 * kHour << "" << "Diminuir esta rodada" << true << "shrink"
                                               << QStringList{"ok: Rodada mais leve. Bora com calma."} << true << true;
        QTest::newRow("a new round") << 1440 << ten << "" << "Começar uma rodada nova" << true << "new"
                                     << QStringList{"ok: Rodada nova montada."} << true << true;
        // Closing without an answer counts as an offer made, so the setting and the flag end up as
        // they do after "Continuar".
        QTest::newRow("dismissed") << 390 << ten << "" << "" << true << "" << QStringList{} << true << true;
        QTest::newRow("no round: nothing written") << 1024 << ten << "no-round" << "" << false << "" << QStringList{} << false << false;
        QTest::newRow("no pending block: nothing written") << 390 << ten << "no-pending" << "" << false << "" << QStringList{} << false
                                                           << false;
        // Here the setting is true because the test itself writes it beforehand. The flag stays
        // false, which shows that the sheet was held back by the setting and not by the run.
        QTest::newRow("offered before for this absence") << 1024 << ten << "set-before" << "" << false << "" << QStringList{} << true
                                                         << false;
        // The mirror of the row before: nothing reaches the file, so the flag alone remembers that
        // the sheet was offered.
        QTest::newRow("the store cannot be written: still offered") << 390 << ten << "broken-store" << "Continuar" << true << ""
                                                                    << QStringList{} << false << true;
        // The request still goes out with its mode, so "shrink" is expected in the log although
        // the answer is an error. The offer stays used up.
        QTest::newRow("the reset fails") << 1024 << ten << "reset-fails" << "Diminuir esta rodada" << true << "shrink"
                                         << QStringList{"erro: Não foi possível concluir a ação. Tente novamente."} << true << true;
    }

    void welcomeBack()
    {
        QFETCH(int, width);
        QFETCH(qint64, awaySeconds);
        QFETCH(QString, variant);
        QFETCH(QString, choice);
        QFETCH(bool, shown);
        QFETCH(QString, mode);
        QFETCH(QStringList, toasts);
        QFETCH(bool, written);
        QFETCH(bool, flag);
        QWidget *host = m_world.window(width);
        // The last activity: a block done now (23:30 of Tuesday 2 June in São Paulo).
        const StudyBlock first = m_blocks->roundBlocks()->blocks.first();
        // Completing a block at the fixed time gives the state a last activity at a known moment,
        // from which the absence is counted once the clock moves.
        KELVRA_AWAIT(done, m_blocks->complete(first.id));
        QVERIFY(done.value());
        // The key carries the local day of the activity. 23:30 in São Paulo is already 02:30 of 3
        // June in UTC, so a key built from the UTC date would end in 06-03 and fail the comparison
        // below.
        const QString key = QStringLiteral("cycle_welcome_back_2026-06-02");
        QVERIFY(moveClock(m_world, CycleServiceSession::startTime().addSecs(awaySeconds)));
        QVERIFY(refreshState(m_world));
        // Checked before the next line dereferences the optional.
        QVERIFY(m_world.controller().state()->lastActivityAt);
        QCOMPARE(WelcomeBackSheet::settingKey(*m_world.controller().state()->lastActivityAt), key);
        // Counted after the completion and before any reset, as the baseline for the halving check
        // at the end of the test.
        const int pendingBefore = pendingBlocks(*m_blocks);
        if (variant == QLatin1String("no-round") || variant == QLatin1String("no-pending")) {
            // Starts from the real state and changes a single value besides dropping "fp", so the
            // row differs from one that shows the sheet in just the round or the pending count.
            Json reply = m_world.controller().state()->toJson();
            reply.erase("fp");
            if (variant == QLatin1String("no-round"))
                reply["round"] = nullptr;
            else
                reply["blocks"]["pending"] = 0;
            // Status 200 turns the prepared answer into a normal reply instead of an error. It
            // must be in place before refreshState(), whose read of the state takes it.
            QVERIFY(failNext(m_world.cycle().session(), QStringLiteral("/rest/v1/rpc/get_study_cycle_state"), 200, reply));
            QVERIFY(refreshState(m_world));
        }
        if (variant == QLatin1String("set-before")) {
            // Stands for an offer made in an earlier run. The flush puts it in the file, where the
            // check at the end of the test looks for it.
            AppStorage::settings().setBool(key, true);
            QVERIFY(AppStorage::settings().flush());
        }
        // Prepared before the sheet opens, because the reset goes out as soon as the option is
        // tapped.
        if (variant == QLatin1String("reset-fails"))
            QVERIFY(failNext(m_world.cycle().session(), QStringLiteral("/rest/v1/rpc/reset_study_round"), 400,
                             Json{{"code", "P0001"}, {"message", "round_locked"}}));
        // Remembered so that the "broken-store" row can put the real folder back before the file
        // is read.
        const QString folder = AppStorage::folder();
        QTemporaryDir broken;
        if (variant == QLatin1String("broken-store")) {
            // A folder that is a file: the settings store can neither be opened nor saved.
            const QString blocker = broken.filePath(QStringLiteral("not-a-folder"));
            QFile file(blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            AppStorage::configure(blocker);
        }
        // Comes after all the preparation, so that the resets counted below can only come from the
        // sheet.
        m_world.clearLog();
        // Started and not awaited: while the sheet is open the task waits for an answer that this
        // same function has to give by tapping.
        TaskResult<void> run = startTask(WelcomeBackSheet::maybeShow(host, &m_world.controller()));
        if (shown) {
            const QList<RoundSheetOption *> rows = shownOptions(host);
            // Compares the three titles in order. An empty list after a timed-out wait fails here
            // too, before rows.first() is used.
            QCOMPARE(titlesOf([&] {
                         QList<RoundChoiceOption> o;
                         for (RoundSheetOption *r : rows)
                             o << r->option();
                         return o;
                     }()),
                     QStringList({"Continuar", "Diminuir esta rodada", "Começar uma rodada nova"}));
            for (RoundSheetOption *r : rows)
                QCOMPARE(r->desktopLook(), width >= 700);
            auto *dialog = host->window()->findChild<DesktopDialog *>();
            QCOMPARE(dialog != nullptr, width >= 700);
            // Whole days by integer division: 12 * 86400 seconds give 12, and the message must
            // name that number.
            const qint64 days = awaySeconds / (24 * kHour);
            if (dialog) {
                QCOMPARE(int(dialog->options().icon), 0xE22C);
                QCOMPARE(dialog->options().title, QStringLiteral("Que bom te ver de volta"));
                QCOMPARE(dialog->options().subtitle, WelcomeBackSheet::message(days));
            } else {
                // The bottom sheet has no options() to inspect, so its message is looked for among
                // the accessible names of the window.
                QVERIFY(accessibleNames(host->window()).contains(WelcomeBackSheet::message(days)));
            }
            // The checks above compare the text with message() itself. This one pins the start of
            // the sentence independently, for example "Faz 10 dias que".
            QVERIFY(WelcomeBackSheet::message(days).startsWith(QStringLiteral("Faz %1 dias que").arg(days)));
            // The flag is already set while the sheet is still open, not only after an answer.
            QVERIFY(WelcomeBackSheet::offeredThisRun());
            snapshotWindow(host, QStringLiteral("welcome-back"));
            if (choice.isEmpty())
                closePlanningSheet(rows.first());
            else
                QVERIFY(tapControl(host->window(), choice));
        }
        // Covers both cases: after an answer the task ends, and when no sheet is due it must end
        // by itself without one.
        QVERIFY(waitUntil([&] { return run.finished(); }, 10000));
        if (!shown)
            QVERIFY(host->window()->findChildren<RoundSheetOption *>().isEmpty());
        // Waits only where a toast is expected. Otherwise the comparison below requires the list
        // to be empty.
        if (!toasts.isEmpty())
            QVERIFY(m_world.waitForToast());
        QCOMPARE(m_world.toasts(), toasts);
        const std::vector<Json> resets = m_world.sent(QStringLiteral("reset_study_round"));
        // One reset at most, even when it fails. The size is checked first because front() on an
        // empty vector is undefined.
        QCOMPARE(int(resets.size()), mode.isEmpty() ? 0 : 1);
        if (!mode.isEmpty())
            QCOMPARE(resets.front()["p_mode"].get<QString>(), mode);
        QCOMPARE(WelcomeBackSheet::offeredThisRun(), flag);
        if (variant == QLatin1String("broken-store"))
            AppStorage::configure(folder);
        // What the store's file holds, read by a new store over it.
        AppStorage::shutdown();
        SettingsStore reread(QDir(AppStorage::folder()).filePath(QString::fromLatin1(AppStorage::kSettingsFileName)));
        QCOMPARE(reread.getBool(key).value_or(false), written);
        if (mode == QLatin1String("shrink") && toasts.first().startsWith(QLatin1String("ok"))) {
            // The controller picks up the smaller round some time after the toast, so the count is
            // polled until it moves away from the baseline.
            QVERIFY(waitUntil([&] { return pendingBlocks(*m_blocks) != pendingBefore; }, 5000));
            // The bound rounds up: 7 pending blocks may leave 4, and 6 may leave 3.
            QVERIFY2(pendingBlocks(*m_blocks) <= (pendingBefore + 1) / 2,
                     qPrintable(QStringLiteral("%1 → %2").arg(pendingBefore).arg(pendingBlocks(*m_blocks))));
        }
    }

    // Ten days away on the backend's clock bring the sheet once: not again in the run, not in
    // the next run for the same absence, and again for a new absence.
    void welcomeBackOncePerAbsence()
    {
        QWidget *host = m_world.window(1024);
        // Makes one offer and tells whether it went as expected. When no sheet is expected but one
        // opens, nobody answers it, the task never finishes and the wait below returns false. In
        // both cases the log must hold no reset, as "Continuar" only closes the sheet.
        auto offer = [&](bool expected) -> bool {
            m_world.clearLog();
            TaskResult<void> run = startTask(WelcomeBackSheet::maybeShow(host, &m_world.controller()));
            bool sawSheet = false;
            if (expected) {
                if (shownOptions(host).isEmpty())
                    return false;
                sawSheet = true;
                if (!tapControl(host->window(), QStringLiteral("Continuar")))
                    return false;
            }
            if (!waitUntil([&] { return run.finished(); }, 10000))
                return false;
            QCoreApplication::processEvents();
            return sawSheet == expected && m_world.sent(QStringLiteral("reset_study_round")).empty();
        };
        KELVRA_AWAIT(done, m_blocks->complete(m_blocks->roundBlocks()->blocks.first().id));
        QVERIFY(done.value());
        QVERIFY(moveClock(m_world, CycleServiceSession::startTime().addSecs(10 * 24 * kHour)));
        QVERIFY(refreshState(m_world));
        QVERIFY(offer(true));
        QVERIFY(offer(false)); // the same run
        // Clears the run flag as a restart would, while the setting stays in the store. The next
        // offer can therefore only be held back by the setting.
        WelcomeBackSheet::resetForTests();
        QVERIFY(offer(false)); // a new run, the same absence
        // An offer that the setting holds back does not set the run flag.
        QVERIFY(!WelcomeBackSheet::offeredThisRun());
        // Studied again today, then away ten days more: a new absence.
        StudyBlock next;
        for (const StudyBlock &b : m_blocks->roundBlocks()->blocks)
            if (b.status == BlockStatus::pending) {
                next = b;
                break;
            }
        KELVRA_AWAIT(again, m_blocks->complete(next.id));
        QVERIFY(again.value());
        // The second block was completed on day 10, so day 20 is again exactly ten days after the
        // last activity. That activity falls on another day and so has another setting key.
        QVERIFY(moveClock(m_world, CycleServiceSession::startTime().addSecs(20 * 24 * kHour)));
        QVERIFY(refreshState(m_world));
        WelcomeBackSheet::resetForTests();
        QVERIFY(offer(true));
    }

    // Three of the rows depend on the block: splitting starts at 1800 planned seconds (1799 is not
    // enough), changing to questions is left out when the intent is already "questoes", and "Já
    // sei esse" needs a named topic. The last two are offered for every block here.
    void skipReasonOptions_data()
    {
        QTest::addColumn<int>("plannedSeconds");
        QTest::addColumn<QString>("intent");
        QTest::addColumn<bool>("implicit");
        QTest::addColumn<QStringList>("titles");
        const QString split = QStringLiteral("Muito grande, divide em dois");
        const QString questions = QStringLiteral("Trocar pra questões");
        const QString known = QStringLiteral("Já sei esse");
        const QString drop = QStringLiteral("Tirar desta rodada");
        const QString skip = QStringLiteral("Só adiar de novo");
        QTest::newRow("25 min questoes, implicit: the two always there") << 1500 << "questoes" << true << QStringList{drop, skip};
        QTest::newRow("30 min teoria, named topic: all five") << 1800 << "teoria" << false
                                                              << QStringList{split, questions, known, drop, skip};
        QTest::newRow("29:59 revisao, named") << 1799 << "revisao" << false << QStringList{questions, known, drop, skip};
        QTest::newRow("50 min questoes, named") << 3000 << "questoes" << false << QStringList{split, known, drop, skip};
        QTest::newRow("60 min simulado, implicit") << 3600 << "simulado" << true << QStringList{split, questions, drop, skip};
    }

    void skipReasonOptions()
    {
        QFETCH(int, plannedSeconds);
        QFETCH(QString, intent);
        QFETCH(bool, implicit);
        QFETCH(QStringList, titles);
        StudyBlock block;
        block.plannedSeconds = plannedSeconds;
        block.intent = blockIntentParse(intent);
        block.topicImplicit = implicit;
        block.subjectName = QStringLiteral("Física");
        block.topicName = QStringLiteral("Cinemática");
        block.skipCount = 7; // the title does not follow it
        QCOMPARE(titlesOf(SkipReasonSheet::options(block)), titles);
        QCOMPARE(SkipReasonSheet::title(), QStringLiteral("Esse bloco já foi adiado duas vezes"));
        // An implicit topic is not named to the student: the question falls back to the subject,
        // "Física" in place of "Cinemática".
        QCOMPARE(SkipReasonSheet::message(block), implicit ? QStringLiteral("O que tá pegando em Física?")
                                                           : QStringLiteral("O que tá pegando em Cinemática?"));
    }

    void skipReasonSheet_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("tap"); // "" to dismiss
        QTest::addColumn<int>("choice");  // -1 for none
        QTest::newRow("split, sheet at 699") << 699 << "Muito grande, divide em dois" << int(SkipChoice::split);
        QTest::newRow("known, dialog at 700") << 700 << "Já sei esse" << int(SkipChoice::known);
        QTest::newRow("questions") << 1440 << "Trocar pra questões" << int(SkipChoice::questions);
        QTest::newRow("drop") << 390 << "Tirar desta rodada" << int(SkipChoice::drop);
        QTest::newRow("postpone again") << 1024 << "Só adiar de novo" << int(SkipChoice::skip);
        QTest::newRow("dismissed, dialog") << 1024 << "" << -1;
        QTest::newRow("dismissed, sheet") << 390 << "" << -1;
    }

    void skipReasonSheet()
    {
        QFETCH(int, width);
        QFETCH(QString, tap);
        QFETCH(int, choice);
        QWidget *host = m_world.window(width);
        // A copy, so the changes below do not touch the controller's round. 3000 seconds, teoria
        // and a named topic together bring out all five options, whichever block the round starts
        // with.
        StudyBlock block = m_blocks->roundBlocks()->blocks.first();
        block.plannedSeconds = 3000;
        block.intent = BlockIntent::teoria;
        block.topicImplicit = false;
        m_world.clearLog();
        TaskResult<std::optional<SkipChoice>> run = startTask(SkipReasonSheet::show(host, block));
        const QList<RoundSheetOption *> rows = shownOptions(host);
        // Also guards rows.first() below, since a sheet that never appeared gives an empty list.
        QCOMPARE(rows.size(), 5);
        auto *dialog = host->window()->findChild<DesktopDialog *>();
        QCOMPARE(dialog != nullptr, width >= 700);
        if (dialog) {
            QCOMPARE(int(dialog->options().icon), 0xE160);
            QCOMPARE(dialog->options().maxWidth, 540);
            QCOMPARE(host->window()->findChildren<DesktopDialogOption *>().size(), 5);
        }
        for (RoundSheetOption *r : rows)
            QCOMPARE(r->desktopLook(), width >= 700);
        snapshotWindow(host, QStringLiteral("skip-reason"));
        if (tap.isEmpty())
            closePlanningSheet(rows.first());
        else
            QVERIFY(tapControl(host->window(), tap));
        QVERIFY(waitUntil([&] { return run.finished(); }, 5000));
        // Dismissing gives an empty optional rather than one of the choices, which lets the caller
        // tell a closed sheet from "Só adiar de novo".
        QCOMPARE(run.value().has_value(), choice >= 0);
        if (choice >= 0)
            QCOMPARE(int(*run.value()), choice);
        // The sheet itself writes nothing.
        for (const RequestLog::Entry &e : m_world.cycle().log().entries())
            QVERIFY2(!e.path.contains(QLatin1String("skip")) && !e.path.contains(QLatin1String("split")), qPrintable(e.path));
    }

    // ---- the engine ----

    // An added block goes right after what today's agenda fits, before what waits.
    void addedBlockEndsTodaysQueue()
    {
        // 19:30 of Tuesday in São Paulo: an hour and a half of the evening window is left.
        QVERIFY(moveClock(m_world, QDateTime(QDate(2026, 6, 2), QTime(22, 30), Qt::UTC)));
        // Read again at the new time, because what fits today depends on how much of the study
        // window is left.
        KELVRA_AWAIT(loaded, m_blocks->load(true));
        const StudyCycleTodayPtr before = m_blocks->today();
        QVERIFY(before);
        int scheduled = 0;
        for (const StudyAgendaItem &item : before->agenda)
            scheduled += item.scheduled ? 1 : 0;
        // Both bounds are needed: with nothing scheduled, or with everything scheduled, the place
        // after today's queue would coincide with the start or the end of the agenda and the test
        // could not tell them apart.
        QVERIFY(scheduled >= 1);
        QVERIFY(scheduled < before->agenda.size());
        const StudyBlock last = before->agenda.last().block;
        const Json reply = callRpc(QStringLiteral("add_study_block"), Json{{"p_topic_id", last.topicId}, {"p_intent", "questoes"},
                                                                         {"p_minutes", 25}, {"p_note", "Reforço: não fixei da primeira vez"}});
        const QString id = readString(reply, "id");
        QVERIFY2(!id.isEmpty(), reply.dump().c_str());
        KELVRA_AWAIT(reloaded, m_blocks->load(true));
        const StudyCycleTodayPtr after = m_blocks->today();
        // Stays at -1 if the new block is missing from the agenda, which then fails the comparison
        // because scheduled is at least 1.
        int at = -1;
        for (int i = 0; i < after->agenda.size(); ++i)
            if (after->agenda[i].block.id == id)
                at = i;
        // Indexes start at 0: with 3 blocks scheduled at 0 to 2, the added one must be at 3, ahead
        // of the first that waits.
        QCOMPARE(at, scheduled);
        QCOMPARE(after->agenda.size(), before->agenda.size() + 1);
        // The blocks that already fitted today keep their order and are not pushed out by the new
        // one.
        for (int i = 0; i < scheduled; ++i)
            QCOMPARE(after->agenda[i].block.id, before->agenda[i].block.id);
    }

    void roundAndBlockRefusals_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("params"); // "$block" stands for a block of the round
        QTest::addColumn<QString>("code");
        QTest::newRow("reset mode outside the list") << "reset_study_round" << R"({"p_mode":"tudo"})" << "invalid_mode";
        QTest::newRow("reset mode as SQL") << "reset_study_round" << R"({"p_mode":"shrink; DROP TABLE study_blocks"})"
                                           << "invalid_mode";
        QTest::newRow("edit with an unknown intent") << "set_study_block" << R"({"p_block_id":"$block","p_intent":"dormir"})"
                                                     << "invalid_intent";
        QTest::newRow("edit of an unknown block") << "set_study_block"
                                                  << R"({"p_block_id":"00000000-0000-4000-8000-000000000000","p_intent":"teoria"})"
                                                  << "block_not_found";
        QTest::newRow("check-in answer outside the list") << "submit_study_checkin" << R"({"p_block_id":"$block","p_mastery":"talvez"})"
                                                          << "invalid_mastery";
    }

    void roundAndBlockRefusals()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, params);
        QFETCH(QString, code);
        // Replaced in the text before it is parsed, as the id is known only once the round is
        // loaded. Rows without the placeholder pass through unchanged.
        params.replace(QStringLiteral("$block"), m_blocks->roundBlocks()->blocks.first().id);
        const Json reply = callRpc(procedure, Json::parse(params.toStdString()));
        // callRpc() hands a refusal back as a reply with "__error" set. The code is searched for
        // inside that text rather than compared with the whole of it.
        QVERIFY2(readString(reply, "__error").contains(code), reply.dump().c_str());
        // Nothing changed: the round still answers.
        QVERIFY(!readString(callRpc(QStringLiteral("get_study_cycle_round_blocks"), Json::object()), "__error").size());
    }

    // A registration of yesterday counts yesterday for the streak; today's study then goes on
    // from it. An earlier day than the last one counted changes nothing.
    void manualStreakOfYesterday()
    {
        const QString topic = m_blocks->roundBlocks()->blocks.first().topicId;
        // 23:00 UTC on 1 June is 20:00 in São Paulo, so the registration falls on the day before
        // the session's 2 June in local time. It starts the streak at 1.
        const Json yesterday = callRpc(QStringLiteral("mark_topic_studied_manual"),
                                       Json{{"p_topic_id", topic}, {"p_minutes", 45}, {"p_studied_at", "2026-06-01T23:00:00.000Z"}});
        QCOMPARE(readString(yesterday["streak"], "status"), QStringLiteral("updated"));
        QCOMPARE(readInt(yesterday["streak"], "new_streak"), 1);
        QCOMPARE(readInt(yesterday, "minutes"), 45);
        // Completed on the session's own day, 2 June, directly after the day just counted, so the
        // streak goes from 1 to 2.
        const Json today = callRpc(QStringLiteral("complete_study_block"), Json{{"p_block_id", m_blocks->roundBlocks()->blocks.first().id}});
        QCOMPARE(readString(today["streak"], "status"), QStringLiteral("updated"));
        QCOMPARE(readInt(today["streak"], "new_streak"), 2);
        // 30 May is before the last day counted. The status says so and the streak stays at 2,
        // neither restarted nor raised.
        const Json older = callRpc(QStringLiteral("mark_topic_studied_manual"),
                                   Json{{"p_topic_id", topic}, {"p_minutes", 30}, {"p_studied_at", "2026-05-30T23:00:00.000Z"}});
        QCOMPARE(readString(older["streak"], "status"), QStringLiteral("already_updated"));
        QCOMPARE(readInt(older["streak"], "new_streak"), 2);
    }

private:
    // Declared first and so destroyed last, after the world and the controller that work in this
    // time zone.
    std::unique_ptr<ScopedTimeZone> m_zone;
    SheetWorld m_world;
    std::unique_ptr<StudyBlockController> m_blocks;
};

KELVRA_TEST_CLASS(TestRoundSheets)

#include "tst_round_sheets.moc"
