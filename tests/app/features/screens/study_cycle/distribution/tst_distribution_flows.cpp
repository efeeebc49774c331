// The distribution panel and the preferences sheet against the cycle engine over
// loopback (the small fixture: one group of three subjects, weekday evening windows):
// locking a subject changes every share after the reload and unlocking brings them back,
// a refused lock and a refused unlock with their toasts, the lock buttons while a write
// runs, the 25-minute action with too many subjects for the pool; the preferences from
// their defaults, a stored value the chips do not offer, following the controller until
// the first change, the reminder fields' visibility, one save for a double tap and a
// refusal that keeps the sheet open, on either side of the 700 px dialog width.

#include "app/features/screens/study_cycle/sheets/sheet_harness.h"
#include "app/features/screens/study_cycle/widgets/cycle_card_reading.h"
#include "core/widgets/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/planning/planning_chip.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_switch_row.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/widgets/cycle_distribution_sheet.h"
#include "features/screens/study_cycle/widgets/cycle_preferences_sheet.h"
#include "features/screens/study_cycle/widgets/distribution_panel.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "features/screens/study_cycle/widgets/weekly_lock_sheet.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Turns a task without a value into one that yields true, so startTask can hold it as a
// TaskResult<bool>. The tests that use it this way ask for finished() alone; the true itself says
// nothing about what the flow saved. The task is taken by value and so lives in the coroutine
// frame until it completes.
QCoro::Task<bool> flowDone(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return true;
}

// Keyed by name and not by id, so the map can be compared as a whole; two subjects of the same
// name, even in different groups, would collapse into the one read last. The targets stay in
// seconds, which is why a two-hour lock shows here as 7200.
QMap<QString, int> targetsOf(const StudyCycleController &controller)
{
    QMap<QString, int> out;
    for (const StudyCycleGroup &g : controller.groups())
        for (const StudyCycleSubject &s : g.subjects())
            out.insert(s.name, s.targetSecondsWeek);
    return out;
}

// Arms a single refusal (count 1, status 400) for one procedure, with code as the message from
// which the app picks its toast. Call it before the action that should be refused. The 204 is the
// answer of the control request itself, so false means that nothing was armed.
bool failProcedure(SheetWorld &world, const QString &procedure, const QString &code)
{
    return world.cycle().control(QStringLiteral("failures"),
                                 Json{{"path", QString(QStringLiteral("/rest/v1/rpc/") + procedure)}, {"count", 1}, {"status", 400},
                                      {"body", Json{{"code", "P0001"}, {"message", code}}}},
                                 "POST")
        == 204;
}

// The next state read answers the controller's state with changes merged in.
bool cannedState(SheetWorld &world, const Json &changes)
{
    // Starts from the state the controller already holds, so the fields the test does not name
    // keep consistent values. The state is dereferenced here, so it has to be loaded before this
    // runs.
    Json state = world.controller().state()->toJson();
    // The copy must not carry the fp of the state it was taken from, since its other fields are
    // about to differ from that state.
    state.erase("fp");
    for (const auto &[key, value] : changes.items())
        state[key] = value;
    // The control that serves refusals also serves this answer, with status 200 and the edited
    // state as its body. With count 1 it stands in for one read; later reads get the engine's own
    // state again.
    return world.cycle().control(QStringLiteral("failures"),
                                 Json{{"path", "/rest/v1/rpc/get_study_cycle_state"}, {"count", 1}, {"status", 200}, {"body", state}},
                                 "POST")
        == 204;
}

// Clicks the centre of the widget as it is laid out at this moment. The pointer is used unchecked,
// so a button that may be missing has to be verified first.
void press(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace

// Each test starts a flow, drives its sheet with clicks, and then compares three things: the
// toasts, the requests the engine logged and the state the controller ends with. A sheet's task is
// started and not awaited, because it finishes only when the sheet closes and the test has to act
// in between. The log is cleared right before the action under test, so counts of sent requests
// leave out the setup.
class TestDistributionFlows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each data row as well as each test, so a lock or preference saved
    // in one row is not there in the next. If the world does not start, the test body is skipped
    // and the session's own error is shown.
    void init() { QVERIFY2(m_world.start(), qPrintable(m_world.cycle().session().error())); }
    void cleanup()
    {
        // The block controller goes first, while the world it loads the round from is still
        // running.
        m_blocks.reset();
        m_world.stop();
    }

    // The whole flow runs once per width, each time on a newly started world. A lock left over
    // from the first row would spoil the starting shares that the second row compares against.
    void lockAndUnlock_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("sheet") << 390;
        QTest::newRow("dialog") << 1024;
    }
    void lockAndUnlock()
    {
        QFETCH(int, width);
        QWidget *host = m_world.window(width);
        m_blocks = std::make_unique<StudyBlockController>();
        // The round has to be loaded before the view is built: the panel shows the plan's block
        // figure while it has no round blocks and counts the round's blocks once it has them.
        // Without this wait the comparison of the blocks figure below could meet the plan's
        // number.
        QVERIFY(waitUntil([&] { return m_blocks->roundBlocks() != nullptr; }, 5000));
        auto *view = new CycleDistributionView(&m_world.controller(), m_blocks.get(), host);
        view->setGeometry(0, 0, width, 800);
        view->show();
        DistributionPanel *panel = view->panel();
        QVERIFY(waitUntil([&] { return panel->hasRows() && panel->isVisible(); }, 5000));
        // The starting shares serve twice: with the lock set every one of them must differ, and
        // after the unlock the whole map must be equal again.
        const QMap<QString, int> before = targetsOf(m_world.controller());
        // This is a copy, because the panel's model changes with the reload while the id and name
        // are needed to the end. Rows are ordered by target, so this is the subject with the most
        // time.
        const DistributionRow top = panel->model().rows.front();
        const QString name = top.subject.name;
        // The explainer's sentence is the last thing in the panel's accessibility tree, and it
        // speaks of the first row.
        QVERIFY(accessibleNames(panel).last().startsWith(name + QStringLiteral(" recebe ")));
        // The blocks figure is the round's count.
        int blocksOfTop = 0;
        for (const StudyBlock &b : m_blocks->roundBlocks()->blocks)
            blocksOfTop += b.subjectId == top.subject.id ? 1 : 0;
        QCOMPARE(panel->model().blocksFigure(top.subject), blocksOfTop);

        // Clears the requests made while loading, so the lock is the first and only entry found
        // below.
        m_world.clearLog();
        press(panel->lockButton(top.subject.id));
        WeeklyLockSheet *sheet = m_world.waitForSheet<WeeklyLockSheet>();
        QVERIFY(sheet);
        snapshotWindow(host->window(), QStringLiteral("lock-sheet"));
        // 120 minutes is followed through the whole path: "2h" in the toast, 120 in the request
        // and 120 * 60 = 7200 seconds in the reloaded target.
        sheet->moveSlider(120);
        press(sheet->lockButton());
        QVERIFY(m_world.waitForToast());
        QCOMPARE(m_world.toasts(), QStringList{QStringLiteral("ok: ") + name + QStringLiteral(" travada em 2h por semana.")});
        AppMessage::dismissAll(); // the next toast waits for this one otherwise
        const std::vector<Json> sent = m_world.sent(QStringLiteral("set_study_subject_lock"));
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0]["p_subject_id"].get<QString>(), top.subject.id);
        QCOMPARE(sent[0]["p_minutes"].get<int>(), 120);
        // After the reload: the locked subject has its two hours, and every other share moved.
        QVERIFY(waitUntil([&] { return targetsOf(m_world.controller()).value(name) == 7200; }, 5000));
        // The loop also covers the locked subject, so the check needs a fixture in which that
        // subject does not already start at 7200 seconds.
        const QMap<QString, int> locked = targetsOf(m_world.controller());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(locked.value(it.key()) != it.value(), qPrintable(it.key()));
        // The button is looked up again on each poll, since the reload may replace the row and
        // lookup can give null. Waiting for isEnabled matters too: lock buttons are disabled while
        // a write runs, and the next press would have no effect.
        QVERIFY(waitUntil([&] {
            CycleButton *b = panel->lockButton(top.subject.id);
            return b && b->accessibleName() == QStringLiteral("Destravar (voltar a distribuir por peso)") && b->isEnabled();
        }, 5000));
        auto *row = panel->findChild<QWidget *>(QStringLiteral("distributionRow:") + top.subject.id);
        QVERIFY(row);
        QVERIFY2(row->accessibleDescription().contains(QStringLiteral(", 2h, ")), qPrintable(row->accessibleDescription()));
        snapshotWindow(host->window(), QStringLiteral("distribution-locked"));

        // The subject is now locked, so the same button takes the lock off at once, without
        // opening a sheet.
        press(panel->lockButton(top.subject.id));
        // The list of toasts keeps the one dismissed earlier, so the unlock's toast is the second
        // entry and not the first.
        QVERIFY(waitUntil([&] { return m_world.toasts().size() == 2; }, 5000));
        QCOMPARE(m_world.toasts().last(), QStringLiteral("ok: ") + name + QStringLiteral(" voltou a ser distribuída."));
        // The log was not cleared between the two presses, so entry 0 is the lock and entry 1 the
        // unlock. An unlock is the same procedure with null minutes.
        const std::vector<Json> unlock = m_world.sent(QStringLiteral("set_study_subject_lock"));
        QCOMPARE(unlock.size(), size_t(2));
        QVERIFY(unlock[1]["p_minutes"].is_null());
        // The maps must match to the second for every subject, which shows that the lock left
        // nothing behind in the weights.
        QVERIFY(waitUntil([&] { return targetsOf(m_world.controller()) == before; }, 5000));
    }

    // Goes through three attempts that must leave the subject as it was: a refused lock through
    // the button, a refused unlock called directly, and a sheet closed without an answer. The
    // panel takes the controller's state and an empty block list, so no block controller is
    // needed.
    void refusedLocks()
    {
        QWidget *host = m_world.window(1024);
        auto *panel = new DistributionPanel(&m_world.controller(), m_world.controller().state(), std::nullopt, {}, host);
        panel->setGeometry(0, 0, 1024, 700);
        panel->show();
        QVERIFY(waitUntil([&] { return panel->hasRows() && panel->isVisible(); }, 5000));
        const StudyCycleSubject subject = panel->model().rows.front().subject;
        // Armed before the press because the sheet opens without this procedure; only the write
        // that follows its lock button meets the refusal.
        QVERIFY(failProcedure(m_world, QStringLiteral("set_study_subject_lock"), QStringLiteral("invalid_lock_minutes")));
        press(panel->lockButton(subject.id));
        WeeklyLockSheet *sheet = m_world.waitForSheet<WeeklyLockSheet>();
        QVERIFY(sheet);
        // The slider is left where it starts. The refusal comes from the armed answer and not from
        // the value, and the toast shows that invalid_lock_minutes was turned into its own
        // sentence.
        press(sheet->lockButton());
        QVERIFY(m_world.waitForToast());
        QCOMPARE(m_world.toasts(),
                 QStringList{QStringLiteral("erro: A trava de horas precisa ficar entre 15 min e 50h por semana.")});
        AppMessage::dismissAll();
        // Nothing was locked; a refused unlock is told as well.
        QVERIFY(!m_world.controller().state()->groups.front().subjects().front().lockedMinutesWeek);
        // A copy with a lock set by hand is enough to send toggleLock down the unlock path, as the
        // choice is made from the subject passed in. The engine holds no lock at this point.
        StudyCycleSubject locked = subject;
        locked.lockedMinutesWeek = 120;
        QVERIFY(failProcedure(m_world, QStringLiteral("set_study_subject_lock"), QStringLiteral("subject_not_found")));
        // Waits for the flow's end and the toast together. The count is two because the refused
        // lock's toast is still in the list.
        TaskResult<bool> unlock = startTask(flowDone(panel->toggleLock(locked)));
        QVERIFY(waitUntil([&] { return unlock.finished() && m_world.toasts().size() == 2; }, 5000));
        QVERIFY(m_world.toasts().last().startsWith(QStringLiteral("erro: ")));
        // Dismissing the sheet saves nothing.
        m_world.clearLog();
        // The unchanged subject has no lock, so the same call opens the sheet this time.
        TaskResult<bool> dismissed = startTask(flowDone(panel->toggleLock(subject)));
        sheet = m_world.waitForSheet<WeeklyLockSheet>();
        QVERIFY(sheet);
        closePlanningSheet(sheet);
        QVERIFY(waitUntil([&] { return dismissed.finished(); }, 5000));
        QVERIFY(m_world.sent(QStringLiteral("set_study_subject_lock")).empty());
        // Still the two refusals: closing the sheet is a choice and gives no toast.
        QCOMPARE(m_world.toasts().size(), 2);
    }

    void lockButtonsWhileBusy()
    {
        QWidget *host = m_world.window(1440);
        auto *panel = new DistributionPanel(&m_world.controller(), m_world.controller().state(), std::nullopt, {}, host);
        panel->setGeometry(0, 0, 1440, 700);
        panel->show();
        QVERIFY(waitUntil([&] { return panel->hasRows() && panel->isVisible(); }, 5000));
        const QString id = panel->model().rows.front().subject.id;
        QVERIFY(panel->lockButton(id)->isEnabled());
        // The write is started on the controller and not through the panel, so the test shows that
        // the buttons follow busy() whoever began the write. No wait may come between this line
        // and the loop below, or the write could finish and enable the buttons again.
        TaskResult<bool> write = startTask(m_world.controller().setSubjectLock(id, 60));
        QVERIFY(m_world.controller().busy());
        // Every row is checked, not just the one being written. The lookup is used unchecked,
        // which holds because all subjects of this fixture can be locked; a subject of a "rodizio"
        // group has no lock button.
        for (const DistributionRow &row : panel->model().rows)
            QVERIFY(!panel->lockButton(row.subject.id)->isEnabled());
        QVERIFY(waitUntil([&] { return write.finished(); }, 5000));
        QVERIFY(write.value());
        // No further wait is allowed here: once the write's task is finished the button must
        // already be usable.
        QVERIFY(panel->lockButton(id)->isEnabled());
    }

    // An empty failure means the save goes through; otherwise it is the code the engine is made to
    // answer with. Either way exactly one toast is expected.
    void shortBlocks_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("toast");
        QTest::newRow("saved, wide") << 1440 << "" << "ok: Blocos de 25 min. A fila foi refeita.";
        QTest::newRow("saved, narrow") << 390 << "" << "ok: Blocos de 25 min. A fila foi refeita.";
        QTest::newRow("refused") << 1024 << "invalid_block_minutes"
                                 << "erro: A duração do bloco precisa ser 25, 30, 45, 50, 60 ou 90 minutos.";
    }
    void shortBlocks()
    {
        QFETCH(int, width);
        QFETCH(QString, failure);
        QFETCH(QString, toast);
        // Two hours a week cannot give the three subjects a 50-minute block each.
        TaskResult<bool> saved = runTask(m_world.controller().saveWindows(false, {StudyWindow{1, 1140, 1260, std::nullopt}}));
        QVERIFY(saved.value());
        QVERIFY(m_world.controller().state()->floorsOverSubscribed);
        QCOMPARE(m_world.controller().state()->poolMinutesWeek, 120);
        QWidget *host = m_world.window(width);
        m_blocks = std::make_unique<StudyBlockController>();
        auto *view = new CycleDistributionView(&m_world.controller(), m_blocks.get(), host);
        view->setGeometry(0, 0, width, 800);
        view->show();
        DistributionPanel *panel = view->panel();
        QVERIFY(waitUntil([&] { return panel->hasRows() && panel->isVisible(); }, 5000));
        // The text comes from the panel's own function, so only its ending is fixed here. The
        // divisions drop the remainder: 120 / 25 gives 4 blocks and 120 / 50 gives 2.
        const QString warning = DistributionPanel::floorsWarningText(*m_world.controller().state());
        QVERIFY(warning.endsWith(QStringLiteral(" Com blocos de 25 min, suas 2h por semana viram 4 blocos em vez de 2.")));
        QVERIFY(accessibleNames(panel).contains(warning));
        snapshotWindow(host->window(), QStringLiteral("distribution-floors"));
        // Armed after the setup and right before the tap, whose save is the one call that should
        // meet it.
        if (!failure.isEmpty())
            QVERIFY(failProcedure(m_world, QStringLiteral("set_study_cycle_preferences"), failure));
        m_world.clearLog();
        QVERIFY(tapControl(panel, QStringLiteral("Usar blocos de 25 min")));
        QVERIFY(m_world.waitForToast());
        QCOMPARE(m_world.toasts(), QStringList{toast});
        const std::vector<Json> sent = m_world.sent(QStringLiteral("set_study_cycle_preferences"));
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0]["p_block_minutes"].get<int>(), 25);
        // The action may change the block length and nothing else. A field that is absent and one
        // that is null both count as left alone; a real value here would overwrite a preference
        // the student did not touch.
        for (const char *other : {"p_reminder_enabled", "p_reminder_hour", "p_sync_timer_goal", "p_break_minutes", "p_day_start_minute",
                                  "p_review_minutes", "p_session_group_blocks", "p_reminder_mode", "p_flexible_schedule"})
            QVERIFY2(!sent[0].contains(other) || sent[0][other].is_null(), other);
        // After a refusal the state keeps its 50 minutes, so the checks on a rebuilt queue do not
        // apply.
        if (!failure.isEmpty()) {
            QCOMPARE(m_world.controller().state()->blockMinutes, 50);
            return;
        }
        // The queue is rebuilt with 25-minute blocks and the warning goes.
        QVERIFY(waitUntil([&] {
            // The round may be missing or empty while it reloads. An empty list must not pass,
            // because the loop below would then find nothing wrong. Only pending blocks are held
            // to 25 * 60 = 1500 seconds, and the state's own block length has to have arrived as
            // well.
            const auto blocks = m_blocks->roundBlocks();
            if (!blocks || blocks->blocks.isEmpty())
                return false;
            for (const StudyBlock &b : blocks->blocks)
                if (b.status == BlockStatus::pending && b.plannedSeconds != 1500)
                    return false;
            return m_world.controller().state()->blockMinutes == 25;
        }, 5000));
        // With 25-minute blocks the three subjects need 75 of the 120 minutes, so the flag clears.
        QVERIFY(!m_world.controller().state()->floorsOverSubscribed);
        QVERIFY(waitUntil([&] { return !accessibleNames(panel).contains(warning); }, 5000));
    }

    void preferencesDefaults_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("sheet") << 390;
        QTest::newRow("dialog") << 1024;
    }
    void preferencesDefaults()
    {
        QFETCH(int, width);
        // Seeding from no state must give the same values as a default-constructed object, so the
        // two sets of defaults cannot drift apart.
        QCOMPARE(CyclePreferenceValues::seed(nullptr), CyclePreferenceValues{});
        QWidget *host = m_world.window(width);
        // Without a state the sheet shows the defaults.
        CyclePreferencesSheet bare(nullptr, width >= 700);
        for (const auto &[row, value] : std::initializer_list<std::pair<const char *, int>>{
                 {"block", 50}, {"break", 10}, {"session", 2}, {"review", 15}, {"hour", 19}, {"mode", 0}})
            QVERIFY2(bare.chip(QString::fromLatin1(row), value)->isSelected(), row);
        // Six lengths, the same number the refusal toast lists (25, 30, 45, 50, 60 and 90). The
        // defaults checked above have to be among the chips on offer, or chip() would have nothing
        // to return.
        QCOMPARE(bare.chips(QStringLiteral("block")).size(), 6);
        QCOMPARE(bare.chips(QStringLiteral("hour")).size(), 9);
        QVERIFY(bare.reminderSwitch()->isChecked());
        QVERIFY(bare.syncSwitch()->isChecked());

        // The task stays open as long as the sheet does. It ends with true after a save and with
        // an empty optional when the sheet is closed or cancelled.
        TaskResult<std::optional<bool>> run = startTask(CyclePreferencesSheet::show(host, &m_world.controller()));
        CyclePreferencesSheet *sheet = m_world.waitForSheet<CyclePreferencesSheet>();
        QVERIFY(sheet);
        QCOMPARE(sheet->desktop(), width >= 700);
        QCOMPARE(sheet->values(), CyclePreferenceValues{});
        const QStringList names = accessibleNames(host->window());
        QVERIFY(names.contains(QStringLiteral("10 min antes do meu horário")));
        QVERIFY(names.contains(CyclePreferencesSheet::hourNote(19)));
        QVERIFY(!names.contains(QStringLiteral("07h"))); // the hour chips wait for "Numa hora fixa"
        if (width >= 700) {
            QVERIFY(names.contains(QStringLiteral("Lembretes")) || host->window()->findChild<DesktopDialog *>());
            // In the wide form the title is handed to the dialog as an option, while in the narrow
            // form it is read from the accessibility tree.
            QCOMPARE(host->window()->findChild<DesktopDialog *>()->options().title, QStringLiteral("Preferências do Ciclo"));
        } else {
            QVERIFY(names.contains(QStringLiteral("Preferências do Ciclo")));
        }
        snapshotWindow(host->window(), QStringLiteral("preferences"));
        m_world.clearLog();
        // A double tap sends one save, with the eight values and never the flexible schedule.
        press(sheet->saveButton());
        // Pressed with no wait in between, so it arrives while the first save is still under way
        // and must be ignored.
        press(sheet->saveButton());
        QVERIFY(waitUntil([&] { return run.finished(); }, 5000));
        QCOMPARE(run.value(), std::optional<bool>(true));
        const std::vector<Json> sent = m_world.sent(QStringLiteral("set_study_cycle_preferences"));
        QCOMPARE(sent.size(), size_t(1));
        const Json &b = sent[0];
        QCOMPARE(b["p_reminder_enabled"].get<bool>(), true);
        QCOMPARE(b["p_reminder_hour"].get<int>(), 19);
        QCOMPARE(b["p_reminder_mode"].get<QString>(), QStringLiteral("before_window"));
        QCOMPARE(b["p_sync_timer_goal"].get<bool>(), true);
        QCOMPARE(b["p_block_minutes"].get<int>(), 50);
        QCOMPARE(b["p_break_minutes"].get<int>(), 10);
        QCOMPARE(b["p_session_group_blocks"].get<int>(), 2);
        QCOMPARE(b["p_review_minutes"].get<int>(), 15);
        QVERIFY(!b.contains("p_flexible_schedule") || b["p_flexible_schedule"].is_null());
    }

    void preferencesStoredValues_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("sheet") << 390;
        QTest::newRow("dialog") << 1024;
    }
    void preferencesStoredValues()
    {
        QFETCH(int, width);
        QWidget *host = m_world.window(width);
        // A block length and an hour the chips do not offer.
        QVERIFY(cannedState(m_world, Json{{"block_minutes", 40}, {"reminder_hour", 10}}));
        (void)runTask(flowDone(m_world.controller().load(true)));
        QCOMPARE(m_world.controller().state()->blockMinutes, 40);
        TaskResult<std::optional<bool>> run = startTask(CyclePreferencesSheet::show(host, &m_world.controller()));
        CyclePreferencesSheet *sheet = m_world.waitForSheet<CyclePreferencesSheet>();
        QVERIFY(sheet);
        // An unknown length must leave all chips unselected. Marking the nearest one would show
        // the student a value that is not the stored one.
        for (PlanningChip *chip : sheet->chips(QStringLiteral("block")))
            QVERIFY(!chip->isSelected());
        QVERIFY(accessibleNames(host->window()).contains(CyclePreferencesSheet::hourNote(10)));
        // Hours below ten are padded to two digits, so 7 reads "07h".
        QVERIFY(CyclePreferencesSheet::hourNote(7).endsWith(QStringLiteral("avisa às 07h.")));
        // "Numa hora fixa": nine hour chips, none selected for 10h.
        press(sheet->chip(QStringLiteral("mode"), 1));
        QVERIFY(sheet->hourRow()->isVisible());
        QVERIFY(!sheet->hourNoteView()->isVisible());
        for (PlanningChip *chip : sheet->chips(QStringLiteral("hour")))
            QVERIFY(!chip->isSelected());
        // Reminders off: the details go, their values are still sent.
        press(sheet->reminderSwitch());
        QVERIFY(!sheet->reminderDetails()->isVisible());
        snapshotWindow(host->window(), QStringLiteral("preferences-edited"));
        m_world.clearLog();
        // No refusal is armed here: the 40 existed only in the canned answer, and the engine
        // applies its own check when it is sent back.
        press(sheet->saveButton());
        // The engine refuses 40: the sheet stays open with the student's values.
        QVERIFY(m_world.waitForToast());
        QCOMPARE(m_world.toasts(), QStringList{QStringLiteral("erro: A duração do bloco precisa ser 25, 30, 45, 50, 60 ou 90 minutos.")});
        // The open task, the cleared saving flag and the enabled button together let the student
        // correct the value and try again without losing the other edits.
        QVERIFY(!run.finished());
        QVERIFY(!sheet->saving());
        QCOMPARE(sheet->values().blockMinutes, 40);
        QVERIFY(!sheet->values().enabled);
        QVERIFY(sheet->saveButton()->isEnabled());
        std::vector<Json> sent = m_world.sent(QStringLiteral("set_study_cycle_preferences"));
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0]["p_block_minutes"].get<int>(), 40);
        QCOMPARE(sent[0]["p_reminder_enabled"].get<bool>(), false);
        QCOMPARE(sent[0]["p_reminder_mode"].get<QString>(), QStringLiteral("fixed"));
        QCOMPARE(sent[0]["p_reminder_hour"].get<int>(), 10);
        // A length on offer saves and closes with true.
        press(sheet->chip(QStringLiteral("block"), 45));
        press(sheet->saveButton());
        QVERIFY(waitUntil([&] { return run.finished(); }, 5000));
        QCOMPARE(run.value(), std::optional<bool>(true));
        QVERIFY(waitUntil([&] { return m_world.controller().state()->blockMinutes == 45; }, 5000));
        QCOMPARE(m_world.controller().state()->reminderMode, QStringLiteral("fixed"));
        QVERIFY(!m_world.controller().state()->reminderEnabled);
    }

    void preferencesFollowUntilEdited()
    {
        QWidget *host = m_world.window(390);
        TaskResult<std::optional<bool>> run = startTask(CyclePreferencesSheet::show(host, &m_world.controller()));
        CyclePreferencesSheet *sheet = m_world.waitForSheet<CyclePreferencesSheet>();
        QVERIFY(sheet);
        // Only breakMinutes is set, and the fields left unset are not changed by the save. Going
        // through the controller stands for a change made somewhere other than in this sheet.
        StudyCycleService::PreferenceChanges elsewhere;
        elsewhere.breakMinutes = 20;
        QVERIFY(runTask(m_world.controller().savePreferences(elsewhere)).value());
        // Untouched: the sheet follows the new state.
        QVERIFY(waitUntil([&] { return sheet->values().breakMinutes == 20; }, 5000));
        QVERIFY(sheet->chip(QStringLiteral("break"), 20)->isSelected());
        QVERIFY(!sheet->edited());
        // A tap on the selected chip changes nothing but marks the sheet edited.
        press(sheet->chip(QStringLiteral("block"), 50));
        // Edited means touched, not different: the block length was 50 before the press and is 50
        // after it.
        QVERIFY(sheet->edited());
        QCOMPARE(sheet->values().blockMinutes, 50);
        elsewhere.breakMinutes = 30;
        QVERIFY(runTask(m_world.controller().savePreferences(elsewhere)).value());
        // Checked first, so the next line proves that the sheet held on to its 20 and not merely
        // that the new 30 had yet to arrive.
        QCOMPARE(m_world.controller().state()->breakMinutes, 30);
        QCOMPARE(sheet->values().breakMinutes, 20);
        closePlanningSheet(sheet); // as a drag down does
        QVERIFY(waitUntil([&] { return run.finished(); }, 5000));
        // An empty optional, not false: the sheet was closed without an answer.
        QCOMPARE(run.value(), std::optional<bool>());
    }

    void preferencesCancel()
    {
        QWidget *host = m_world.window(1024);
        TaskResult<std::optional<bool>> run = startTask(CyclePreferencesSheet::show(host, &m_world.controller()));
        CyclePreferencesSheet *sheet = m_world.waitForSheet<CyclePreferencesSheet>();
        QVERIFY(sheet);
        QVERIFY(sheet->cancelButton());
        m_world.clearLog();
        // A real change is made first, so the empty log below shows that cancelling drops an edit
        // and not just that an untouched sheet sends nothing.
        press(sheet->chip(QStringLiteral("review"), 30));
        press(sheet->cancelButton());
        QVERIFY(waitUntil([&] { return run.finished(); }, 5000));
        QCOMPARE(run.value(), std::optional<bool>());
        QVERIFY(m_world.sent(QStringLiteral("set_study_cycle_preferences")).empty());
    }

    // The distribution of every scheduled group and the preferences open over the cycle
    // page's own controllers, as its links open them.
    void cyclePageSheets()
    {
        QWidget *host = m_world.window(1440);
        auto *page = new QWidget(host);
        page->setGeometry(0, 0, 1440, 900);
        page->show();
        // A second pair of controllers, owned by the page and separate from the world's own. They
        // have loaded nothing yet, so the rows have to be waited for after the view opens.
        auto *cycle = new StudyCycleController(page);
        auto *blocks = new StudyBlockController(page);
        TaskResult<void> distribution = startTask(CycleDistributionView::present(page, cycle, blocks));
        CycleDistributionView *view = m_world.waitForSheet<CycleDistributionView>();
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return view->panel()->hasRows() && view->panel()->wide(); }, 5000));
        auto *dialog = host->window()->findChild<DesktopDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->options().title, QStringLiteral("Como a rodada se divide"));
        QCOMPARE(view->panel()->model().rows.size(), 3);
        snapshotWindow(host->window(), QStringLiteral("cycle-page-distribution"));
        // Closed and finished before the preferences open, so the two sheets are never up
        // together.
        closePlanningSheet(view);
        QVERIFY(waitUntil([&] { return distribution.finished(); }, 5000));
        TaskResult<std::optional<bool>> preferences = startTask(CyclePreferencesSheet::show(page, cycle));
        CyclePreferencesSheet *sheet = m_world.waitForSheet<CyclePreferencesSheet>();
        QVERIFY(sheet);
        QVERIFY(sheet->desktop());
        closePlanningSheet(sheet);
        QVERIFY(waitUntil([&] { return preferences.finished(); }, 5000));
    }

private:
    // Declared before m_blocks so that it is destroyed after it; cleanup() keeps the same order
    // between tests.
    SheetWorld m_world;
    // Set only by the tests that need the round. The view gets the bare pointer, so this member is
    // what keeps the controller alive while the view uses it.
    std::unique_ptr<StudyBlockController> m_blocks;
};

KELVRA_TEST_CLASS(TestDistributionFlows)
#include "tst_distribution_flows.moc"
