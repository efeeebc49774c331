// The study window editor's saves against the cycle engine over loopback, read from its
// request log: fixed windows, fixed windows leaving flexible mode, flexible minutes (no
// windows, the seven days, flexible mode), a flexible save that fails at its second call
// and completes on a second «Salvar», the labels of untouched windows kept, the inputs
// that send nothing, a refusal; the timer-goal switch making the cockpit's weekly goal
// the week's pool; dismissal; and both forms at phone and desktop sizes (capped at 560
// wide and 86 % high, the footer in view), saved as pictures when asked.

#include "core/widgets/planning/planning_chip.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_switch_row.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "features/screens/study_cycle/widgets/window_editor_chip.h"
#include "features/screens/study_cycle/widgets/window_editor_sheet.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/sheet_route.h"
#include "support/multi_test.h"
#include "time_sheet_support.h"

using namespace kelvra;
using namespace kelvra::test;

namespace {

// The procedures a save may call. The request log is filtered through this list, so reads and
// reloads stay out of the comparison and an empty result means that no write was sent. A write
// procedure added to the save has to be added here too, or the tests will not notice it.
const QStringList kWindowWrites{QStringLiteral("set_study_windows_bulk"), QStringLiteral("set_study_availability_bulk"),
                                QStringLiteral("set_study_cycle_preferences")};

// Finds a preset by its exact visible text, so the rows below break when a preset's wording
// changes. Null means no preset reads that way, and the callers hand the result straight to
// pressWidget.
WindowEditorChip *presetNamed(const WindowEditorSheet &sheet, const QString &label)
{
    for (WindowEditorChip *chip : sheet.presetChips())
        if (chip->label() == label)
            return chip;
    return nullptr;
}

// The same value with every object's keys in alphabetical order.
Json sortedKeys(const Json &value)
{
    // Arrays keep their order, because the order of the days and windows in a body is part of what
    // the rows check. The elements are still visited, since each may be an object whose keys need
    // sorting.
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json &v : value)
            out.push_back(sortedKeys(v));
        return out;
    }
    // Numbers, strings, booleans and null have no keys to order; returning them as they are ends
    // the recursion.
    if (!value.is_object())
        return value;
    // The keys are sorted first and then inserted one by one, so the resulting text is the same
    // whether the Json type keeps insertion order or sorts by itself.
    std::vector<std::string> keys;
    for (auto it = value.begin(); it != value.end(); ++it)
        keys.push_back(it.key());
    std::sort(keys.begin(), keys.end());
    Json out = Json::object();
    for (const std::string &k : keys)
        out[k] = sortedKeys(value.at(k));
    return out;
}

} // namespace

// Each test starts the shared world, seeds the engine, reloads the controller so that it holds the
// seed, and only then shows the sheet. The presses go through the real widgets, and the outcome is
// read from the request log, the toasts and the sheet's answer.
class TestWindowEditorSaves : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after every test function and every data row, including one that a failed
    // check left early, so a row never starts with the previous world still running.
    void cleanup()
    {
        // The declared time source is set through a free function and would outlive the test that
        // set it. Passing an empty one takes this test's lambdas out before the next test starts.
        setCycleDeclaredTimeSource({});
        m_world.stop();
    }

    void saves_data()
    {
        // A step is an action with its arguments after colons: «amount:1:60» presses the 60-minute
        // chip of Monday, «mode:fixed» the fixed mode chip. Steps are split at commas and
        // arguments at colons, so a preset whose label has either character cannot be named here.
        QTest::addColumn<QString>("setup");  // "flexible": the state is flexible; "labelled": engine windows with a label;
                                             // "weekday9": the windows read brings one of weekday 9
        QTest::addColumn<QString>("steps");  // presses before «Salvar», separated by commas
        QTest::addColumn<QString>("fail");   // a procedure whose next call fails; "-" none
        QTest::addColumn<QString>("served"); // the writes, in order
        QTest::addColumn<QString>("sent");   // the bodies of the writes, in order, joined by " | "
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("closed");

        // The preset «Noite (3h)» as the engine should receive it: Monday to Friday, 1140 to 1320
        // minutes after midnight, that is 19:00 to 22:00. No label is sent, and the switch is
        // still on because these rows do not press it.
        const QString nightWindows = QStringLiteral(
            R"({"p_days":[{"end_minute":1320,"start_minute":1140,"weekday":1},{"end_minute":1320,"start_minute":1140,"weekday":2},)"
            R"({"end_minute":1320,"start_minute":1140,"weekday":3},{"end_minute":1320,"start_minute":1140,"weekday":4},)"
            R"({"end_minute":1320,"start_minute":1140,"weekday":5}],"p_sync_timer_goal":true})");
        // A change of mode sends every preference parameter, with null for all but the flexible
        // flag. The comparison is of whole bodies, so a parameter added to the call must be added
        // here as well.
        const QString prefsOff = QStringLiteral(
            R"({"p_block_minutes":null,"p_break_minutes":null,"p_day_start_minute":null,"p_flexible_schedule":false,)"
            R"("p_reminder_enabled":null,"p_reminder_hour":null,"p_reminder_mode":null,"p_review_minutes":null,)"
            R"("p_session_group_blocks":null,"p_sync_timer_goal":null})");
        // Made from the text above by replacing the flag. The replacement needs that exact
        // spelling, without a space after the colon; with another spelling nothing would be
        // replaced and both bodies would say false.
        QString prefsOn = prefsOff;
        prefsOn.replace(QStringLiteral("\"p_flexible_schedule\":false"), QStringLiteral("\"p_flexible_schedule\":true"));
        // Leaving fixed mode is sent as an empty list of windows. The sync flag is false here and
        // in the bodies of days because the flexible rows press the timer switch once, and it
        // starts on.
        const QString emptyWindows = QStringLiteral(R"({"p_days":[],"p_sync_timer_goal":false})");
        // All seven days are sent, those at zero included. This is the body when the state was
        // already flexible: the test has set every day to zero, so only Monday's 60 and
        // Wednesday's 90 remain from the presses.
        const QString days = QStringLiteral(
            R"({"p_days":[{"minutes":0,"weekday":0},{"minutes":60,"weekday":1},{"minutes":0,"weekday":2},{"minutes":90,"weekday":3},)"
            R"({"minutes":0,"weekday":4},{"minutes":0,"weekday":5},{"minutes":0,"weekday":6}],"p_sync_timer_goal":false})");
        // From a fixed state the days start from each day's minutes of the windows (2h on weekdays).
        const QString daysFromFixed = QStringLiteral(
            R"({"p_days":[{"minutes":0,"weekday":0},{"minutes":60,"weekday":1},{"minutes":120,"weekday":2},{"minutes":90,"weekday":3},)"
            R"({"minutes":120,"weekday":4},{"minutes":120,"weekday":5},{"minutes":0,"weekday":6}],"p_sync_timer_goal":false})");

        QTest::newRow("fixed") << "" << "preset:Noite (3h)" << "-" << "set_study_windows_bulk" << nightWindows << "" << true;
        // The windows are written first and flexible mode is left afterwards. The plain fixed row
        // above sends no preferences at all, as there is no mode to leave.
        QTest::newRow("fixed from a flexible state: flexible mode left")
            << "flexible" << "mode:fixed,preset:Noite (3h)" << "-" << "set_study_windows_bulk set_study_cycle_preferences"
            << nightWindows + QStringLiteral(" | ") + prefsOff << "" << true;
        QTest::newRow("flexible: no windows, the seven days, then flexible mode")
            << "" << "mode:flexible,amount:1:60,amount:3:90,switch" << "-"
            << "set_study_windows_bulk set_study_availability_bulk set_study_cycle_preferences"
            << emptyWindows + QStringLiteral(" | ") + daysFromFixed + QStringLiteral(" | ") + prefsOn << "" << true;
        // Opening in flexible mode does not shorten the save: the same three calls go out, with
        // the preference that is already set among them. The days differ from the row above, as no
        // window minutes are carried over.
        QTest::newRow("flexible, already flexible: flexible mode sent again")
            << "flexible" << "amount:1:60,amount:3:90,switch" << "-"
            << "set_study_windows_bulk set_study_availability_bulk set_study_cycle_preferences"
            << emptyWindows + QStringLiteral(" | ") + days + QStringLiteral(" | ") + prefsOn << "" << true;
        // The first call has already taken effect when the second is refused. The row expects the
        // third never to be sent and the sheet to stay open, which lets the end of the test try
        // the save again.
        QTest::newRow("flexible, the second call fails: nothing after it, the input kept")
            << "" << "mode:flexible,amount:1:60,amount:3:90,switch" << "set_study_availability_bulk"
            << "set_study_windows_bulk set_study_availability_bulk" << emptyWindows + QStringLiteral(" | ") + daysFromFixed
            << "erro: Algo deu errado. Verifique sua conexão e tente de novo." << false;
        // Thursday's window is removed and Tuesday's goes back with its label, which a save that
        // dropped labels would lose. The 1140 in the step is for the reader; the step finds the
        // window by its text starting at 19:00.
        QTest::newRow("untouched labels kept, a removed window not sent")
            << "labelled" << "remove:4:1140" << "-" << "set_study_windows_bulk"
            << R"({"p_days":[{"end_minute":660,"label":"Cursinho","start_minute":600,"weekday":2}],"p_sync_timer_goal":true})" << ""
            << true;
        // No step is pressed, so this also shows that an untouched form can be saved. The body
        // holds Tuesday's window alone, although the controller's read brought two.
        QTest::newRow("a window of weekday 9 is not sent back")
            << "weekday9" << "" << "-" << "set_study_windows_bulk"
            << R"({"p_days":[{"end_minute":660,"label":"Cursinho","start_minute":600,"weekday":2}],"p_sync_timer_goal":true})" << ""
            << true;
        // A null QString as the sent column skips the comparison of bodies; this row checks the
        // procedure and the toast alone. The code after the colon in the fail column becomes the
        // engine's error message.
        QTest::newRow("a refusal keeps the sheet open")
            << "" << "preset:Manhã + noite" << "set_study_windows_bulk:too_many_windows" << "set_study_windows_bulk"
            << QString() << "erro: No máximo 3 janelas de horário por dia." << false;
        QTest::newRow("fixed without a window: nothing sent")
            << "" << "preset:Limpar" << "-" << "" << "" << "aviso: Marque ao menos um horário de estudo." << false;
        // Five presses are enough: the windows the sheet starts from lie on Monday to Friday, so
        // Sunday and Saturday are at zero already. The refusal comes from the sheet itself, with
        // no write in the log.
        QTest::newRow("flexible with every day off: nothing sent")
            << "" << "mode:flexible,amount:1:0,amount:2:0,amount:3:0,amount:4:0,amount:5:0" << "-" << "" << ""
            << "aviso: Diga quanto tempo você tem em algum dia." << false;
    }
    void saves()
    {
        QFETCH(QString, setup);
        QFETCH(QString, steps);
        QFETCH(QString, fail);
        QFETCH(QString, served);
        QFETCH(QString, sent);
        QFETCH(QString, toast);
        QFETCH(bool, closed);
        QVERIFY2(m_world.start(), qPrintable(m_world.cycle().session().error()));
        // Every day is set to zero before each row, so the minutes in a flexible body can only
        // come from the windows or from the presses. Without this, already flexible rows would
        // start from whatever availability the world was started with.
        Json zeros = Json::array();
        for (int d = 0; d < 7; ++d)
            zeros.push_back(Json{{"weekday", d}, {"minutes", 0}});
        QVERIFY(rpcSucceeded(QStringLiteral("set_study_availability_bulk"), Json{{"p_days", zeros}, {"p_sync_timer_goal", true}}));
        if (setup == QLatin1String("flexible"))
            QVERIFY(rpcSucceeded(QStringLiteral("set_study_cycle_preferences"), Json{{"p_flexible_schedule", true}}));
        if (setup == QLatin1String("labelled"))
            QVERIFY(rpcSucceeded(QStringLiteral("set_study_windows_bulk"),
                          Json{{"p_days", Json::array({Json{{"weekday", 2}, {"start_minute", 600}, {"end_minute", 660}, {"label", "Cursinho"}},
                                                       Json{{"weekday", 4}, {"start_minute", 1140}, {"end_minute", 1200}}})},
                               {"p_sync_timer_goal", true}}));
        // A status of 200 makes this a replaced reply and not a failure: the next read of the
        // windows table answers with these two rows. It has to be set right before the reload
        // below, which is the read meant to receive it.
        if (setup == QLatin1String("weekday9"))
            QVERIFY(failNext(m_world.cycle().session(), QStringLiteral("/rest/v1/user_study_windows"), 200,
                             Json::array({Json{{"weekday", 9}, {"start_minute", 600}, {"end_minute", 700}},
                                          Json{{"weekday", 2}, {"start_minute", 600}, {"end_minute", 660}, {"label", "Cursinho"}}})));
        // The seeds above went to the engine directly, so the controller does not hold them yet.
        // The sheet is opened on the controller's state and would otherwise show what came before
        // them.
        QVERIFY(reloadController(m_world.controller()));
        setCycleDeclaredTimeSource({[] { return std::optional<QString>(); }, [] { return gatedDeclaredTime(nullptr); }});

        QWidget *host = m_world.window(390);
        // Attached to the host before the sheet is shown, so that no toast of the save can come
        // before the log is listening.
        KindToastLog toasts(host);
        auto answer = startSheet(WindowEditorSheet::show(host, &m_world.controller()));
        auto *sheet = m_world.waitForSheet<WindowEditorSheet>();
        QVERIFY(sheet);
        // The mode the sheet opens in has to follow the stored preference; the steps that come
        // next rely on it, as a flexible row without a mode step presses the amounts at once.
        QCOMPARE(sheet->modeChip(true)->isSelected(), setup == QLatin1String("flexible"));
        for (const QString &step : steps.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList p = step.split(QLatin1Char(':'));
            if (p.front() == QLatin1String("preset"))
                pressWidget(presetNamed(*sheet, p.at(1)));
            else if (p.front() == QLatin1String("mode"))
                pressWidget(sheet->modeChip(p.at(1) == QLatin1String("flexible")));
            else if (p.front() == QLatin1String("amount"))
                pressWidget(sheet->flexibleChip(p.at(1).toInt(), p.at(2).toInt()));
            else if (p.front() == QLatin1String("switch"))
                pressWidget(sheet->timerSwitch());
            else if (p.front() == QLatin1String("remove"))
                for (WindowEditorChip *chip : sheet->windowChips(p.at(1).toInt()))
                    if (chip->label().startsWith(QStringLiteral("19:00")))
                        QTest::mouseClick(chip->removeButton(), Qt::LeftButton);
        }
        // The failure is set after the presses and right before the save. Without a code the reply
        // is a generic XX000 error, expected to show the general connection message; with one it
        // is a P0001 error carrying the code, expected to show its own text.
        if (fail != QLatin1String("-")) {
            const QString procedure = fail.section(QLatin1Char(':'), 0, 0);
            const QString code = fail.section(QLatin1Char(':'), 1);
            const Json body = code.isEmpty() ? Json{{"code", "XX000"}, {"message", "falha"}}
                                             : Json{{"code", "P0001"}, {"message", code.toStdString()}};
            QVERIFY(failNext(m_world.cycle().session(), QStringLiteral("/rest/v1/rpc/") + procedure, 400, body));
        }
        // Seeding used the same procedures that a save calls. Without clearing, they would be
        // counted among the served writes and their bodies among those sent.
        m_world.clearLog();
        pressWidget(sheet->saveButton());
        // A save that closes is awaited through its answer. One that stays open gives no answer,
        // so its end is a toast together with saving() being false; the toast alone could come
        // while the sheet is still busy, and the checks further down would then fail.
        if (closed)
            QVERIFY(waitUntil([&] { return answer.done(); }, 10000));
        else
            QVERIFY(waitUntil([&] { return !toasts.shown.isEmpty() && !sheet->saving(); }, 10000));
        QCOMPARE(servedAmong(m_world.cycle(), kWindowWrites).join(QLatin1Char(' ')), served);
        if (!sent.isNull()) {
            // Compared as parsed objects: the order of the keys does not count.
            QStringList bodies;
            // sent() gives all the bodies of a procedure at once, so a procedure served twice must
            // be visited once or its bodies would be listed twice. The bodies are therefore
            // grouped by procedure, in the order of first calls.
            QStringList seen;
            for (const QString &procedure : servedAmong(m_world.cycle(), kWindowWrites)) {
                if (seen.contains(procedure))
                    continue;
                seen << procedure;
                for (const Json &b : m_world.sent(procedure))
                    bodies << toJsonText(sortedKeys(b));
            }
            QStringList expected;
            for (const QString &part : sent.split(QStringLiteral(" | "), Qt::SkipEmptyParts))
                expected << toJsonText(sortedKeys(Json::parse(part.toStdString())));
            QCOMPARE(bodies, expected);
        }
        QCOMPARE(toasts.shown.join(QLatin1Char('|')), toast);
        QCOMPARE(answer.done(), closed);
        if (closed) {
            // The outer two steps reach the finished answer, which is itself optional: true says
            // the change was saved, while an empty one is what a dismissal gives.
            QCOMPARE(**answer.value, std::optional<bool>(true));
            return;
        }
        // Still open with what was entered, and a second «Salvar» completes the change.
        QVERIFY(sheet->isVisible());
        QVERIFY(!sheet->saving() && sheet->saveButton()->isEnabled());
        // failNext refused one call, so the second attempt goes through. All three procedures are
        // expected again, the windows included, although they were accepted the first time: the
        // retry starts from the beginning and does not resume.
        if (fail == QLatin1String("set_study_availability_bulk")) {
            QVERIFY(sheet->flexibleChip(1, 60)->isSelected() && sheet->flexibleChip(3, 90)->isSelected());
            m_world.clearLog();
            pressWidget(sheet->saveButton());
            QVERIFY(waitUntil([&] { return answer.done(); }, 10000));
            QCOMPARE(**answer.value, std::optional<bool>(true));
            QCOMPARE(servedAmong(m_world.cycle(), kWindowWrites),
                     (QStringList{"set_study_windows_bulk", "set_study_availability_bulk", "set_study_cycle_preferences"}));
            // Awaited, since the controller may take up the new state after the sheet has
            // answered. The pool of 510 is 60 for Monday, 90 for Wednesday and 120 for each of
            // Tuesday, Thursday and Friday.
            QVERIFY(waitUntil([&] {
                const StudyCycleStatePtr s = m_world.controller().state();
                return s && s->flexibleSchedule && s->poolMinutesWeek == 510;
            }));
        }
    }

    // With the switch on, the engine makes the focus timer's weekly goal the week's pool,
    // and the cockpit the timer reads shows it; with the switch off the goal stays.
    void timerGoalFollowsThePool_data()
    {
        QTest::addColumn<bool>("sync");
        QTest::addColumn<int>("goal");
        // 900 is five days of 180 minutes, the preset «Noite (3h)». 420 is the goal set before the
        // sheet opens, and as it differs from the new pool the two rows cannot be mistaken for
        // each other.
        QTest::newRow("switch on: the pool") << true << 900;
        QTest::newRow("switch off: the goal kept") << false << 420;
    }
    void timerGoalFollowsThePool()
    {
        QFETCH(bool, sync);
        QFETCH(int, goal);
        QVERIFY(m_world.start());
        QVERIFY(rpcSucceeded(QStringLiteral("set_weekly_timer_goal"), Json{{"p_minutes", 420}}));
        setCycleDeclaredTimeSource({[] { return std::optional<QString>(QStringLiteral("60+")); }, {}});
        auto answer = startSheet(WindowEditorSheet::show(m_world.window(1440), &m_world.controller()));
        auto *sheet = m_world.waitForSheet<WindowEditorSheet>();
        QVERIFY(sheet);
        // The switch starts on, so a single press turns it off for the second row. If the starting
        // position changed, the rows would test each other's case.
        QVERIFY(sheet->timerSwitch()->isChecked());
        if (!sync)
            pressWidget(sheet->timerSwitch());
        pressWidget(presetNamed(*sheet, QStringLiteral("Noite (3h)")));
        QCOMPARE(sheet->totalText(), QStringLiteral("15h por semana"));
        pressWidget(sheet->saveButton());
        QVERIFY(waitUntil([&] { return answer.done(); }, 10000));
        QCOMPARE(**answer.value, std::optional<bool>(true));
        // The pool becomes 900 in both rows; the switch decides the timer's goal and the stored
        // sync flag, not the week's minutes.
        QVERIFY(waitUntil([&] { return m_world.controller().state() && m_world.controller().state()->poolMinutesWeek == 900; }));
        QCOMPARE(m_world.controller().state()->syncTimerGoal, sync);
        // The save itself asks the cockpit to refresh when the goal followed; read it afresh.
        (void)runTask(FocusCockpitService::instance().refresh());
        QVERIFY(waitUntil([&] {
            const std::optional<FocusCockpit> held = FocusCockpitService::instance().value();
            return held && held->week.goalMinutes == goal;
        }));
        // Today's agenda (a Tuesday) is laid out in the day's new window.
        auto today = runTask(StudyCycleService::instance().getToday(true));
        QVERIFY(today.finished() && !today.failed() && today.value());
        // The window comes from the preset and so has no label. Its 180 minutes are 1320 minus
        // 1140, and they are the whole time available that day, as the preset replaced the window
        // held before.
        QCOMPARE(today.value()->windows, (QList<StudyWindow>{StudyWindow{2, 1140, 1320, std::nullopt}}));
        QCOMPARE(today.value()->availableMinutes, 180);
        QVERIFY(!today.value()->flexible);
    }

    // A preset is pressed before the sheet is closed, so there is a change to lose. Closing must
    // answer with an empty optional, which a caller can tell from a save, and send no write.
    void dismissedAnswersNothing()
    {
        QVERIFY(m_world.start());
        setCycleDeclaredTimeSource({[] { return std::optional<QString>(); }, [] { return gatedDeclaredTime(nullptr); }});
        auto answer = startSheet(WindowEditorSheet::show(m_world.window(390), &m_world.controller()));
        auto *sheet = m_world.waitForSheet<WindowEditorSheet>();
        QVERIFY(sheet);
        pressWidget(presetNamed(*sheet, QStringLiteral("Tarde (2h)")));
        m_world.clearLog();
        ui::ModalRoute::of(sheet)->close(QVariant());
        QVERIFY(waitUntil([&] { return answer.done(); }));
        QCOMPARE(**answer.value, std::optional<bool>());
        QVERIFY(servedAmong(m_world.cycle(), kWindowWrites).isEmpty());
    }

    // Both forms, fixed and flexible: the dialog from 700 px and the sheet below, at most
    // 560 wide and 86 % of the window high, with the save button inside the window.
    void forms_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("flexible");
        QTest::newRow("phone fixed") << 390 << false;
        QTest::newRow("phone flexible") << 390 << true;
        QTest::newRow("desktop fixed") << 1440 << false;
        QTest::newRow("desktop flexible") << 1440 << true;
    }
    void forms()
    {
        QFETCH(int, width);
        QFETCH(bool, flexible);
        QVERIFY(m_world.start());
        // Three windows on Monday make the fixed body taller than the cap.
        QVERIFY(rpcSucceeded(QStringLiteral("set_study_windows_bulk"),
                      Json{{"p_days", Json::array({Json{{"weekday", 1}, {"start_minute", 450}, {"end_minute", 570}},
                                                   Json{{"weekday", 1}, {"start_minute", 840}, {"end_minute", 960}},
                                                   Json{{"weekday", 1}, {"start_minute", 1140}, {"end_minute", 1260}},
                                                   Json{{"weekday", 3}, {"start_minute", 1140}, {"end_minute", 1290}},
                                                   Json{{"weekday", 6}, {"start_minute", 540}, {"end_minute", 780}}})},
                           {"p_sync_timer_goal", true}}));
        QVERIFY(reloadController(m_world.controller()));
        setCycleDeclaredTimeSource({[] { return std::optional<QString>(QStringLiteral("60+")); }, {}});
        QWidget *host = m_world.window(width);
        auto answer = startSheet(WindowEditorSheet::show(host, &m_world.controller()));
        auto *sheet = m_world.waitForSheet<WindowEditorSheet>();
        QVERIFY(sheet);
        // The sheet's own flag and the class of the route that holds it are checked separately, as
        // one could follow the width while the other does not.
        QCOMPARE(sheet->asDialog(), width >= 700);
        QCOMPARE(qobject_cast<ui::DialogRoute *>(ui::ModalRoute::of(sheet)) != nullptr, width >= 700);
        if (flexible) {
            pressWidget(sheet->modeChip(true));
            pressWidget(sheet->flexibleChip(1, 120));
            pressWidget(sheet->flexibleChip(6, 240));
        }
        // Lets the layout requests posted by the opening and by the change of mode run, so that
        // the sizes below are the settled ones.
        QCoreApplication::processEvents();
        QVERIFY2(sheet->width() <= WindowEditorSheet::kMaxWidth, qPrintable(QString::number(sheet->width())));
        // The share of the height is cut down to a whole number, so one pixel is allowed for a
        // layout that rounds the other way.
        QVERIFY2(sheet->height() <= int(host->height() * WindowEditorSheet::kMaxHeightShare) + 1, qPrintable(QString::number(sheet->height())));
        // The button's corner is mapped into the host's coordinates, as its own geometry is
        // relative to its parent. The body may be longer than the cap, but the whole button has to
        // lie inside the window.
        const QRect save(sheet->saveButton()->mapTo(host, QPoint(0, 0)), sheet->saveButton()->size());
        QVERIFY(host->rect().contains(save));
        QVERIFY(sheet->saveButton()->isVisible());
        snapshotWindow(host, QStringLiteral("window-editor"));
        QVERIFY(!answer.done());
    }

private:
    // Shared by all the tests of the class: each one starts it, and cleanup stops it.
    SheetWorld m_world;
};

KELVRA_TEST_CLASS(TestWindowEditorSaves)

#include "tst_window_editor_saves.moc"
