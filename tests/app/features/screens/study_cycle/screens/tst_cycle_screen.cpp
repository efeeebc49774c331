// The cycle home over the real controllers and the engine over loopback: which body and
// which app bar each width gets and the phone insets around their widths, the menus in
// their order, the demo round walked through the actions table (study, "Já fiz" and its
// undo, three postponements), today's minutes in the sheet and the dialog, and what
// follows a creation with and without study hours. Read through accessibility and the
// router's record of opened routes.

#include "app/features/screens/study_cycle/screens/cycle_screen_world.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/desktop_dialog_option.h"
#include "core/widgets/planning/planning_chip.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/screens/cycle_home_layouts.h"
#include "features/screens/study_cycle/screens/cycle_screen_app_bar.h"
#include "features/screens/study_cycle/utils/today_minutes_prompt.h"
#include "features/screens/study_cycle/widgets/mastery_checkin_sheet.h"
#include "features/screens/study_cycle/widgets/window_editor_sheet.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QMenu>
#include <algorithm>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Drives the cycle home through CycleScreenWorld: each test starts the world, opens the screen at
// a chosen width, acts through the actions table, the menus or the controllers, and reads back
// widgets, toasts, opened routes and the procedures sent. Writes finish asynchronously, so a step
// waits for its effect before the next begins. Toasts and calls add up during a test, which is why
// they are counted or cleared just before the action being checked. All tests share m_world, which
// is stopped after each of them.
QStringList menuTexts(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out << a->text();
    return out;
}

} // namespace

class TestCycleScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after every test function and every data row, even when a failed check
    // returned early, so the next start() does not meet a world still running.
    void cleanup() { m_world.stop(); }

    // The rows stand on both sides of three independent limits: 640 for the inset, 980 for the
    // body and 1024 for the bar. Between 980 and 1023 the desktop body therefore goes with a bar
    // that is not the feature bar.
    void bodyAndBarFollowTheirWidths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("desktopBody");
        QTest::addColumn<bool>("featureBar");
        QTest::addColumn<int>("phoneInset");
        QTest::newRow("phone") << 390 << false << false << 16;
        // The scaled insets are rounded to whole pixels: 17.6 becomes 18 here, and 26.4 becomes 26
        // in the next two rows.
        QTest::newRow("639") << 639 << false << false << 18;   // 16 × 1.1
        QTest::newRow("640") << 640 << false << false << 26;   // 24 × 1.1
        QTest::newRow("979") << 979 << false << false << 26;
        // The inset is read only in the phone branch, so the 0 in the desktop rows is never
        // compared.
        QTest::newRow("980") << 980 << true << false << 0;
        QTest::newRow("1000") << 1000 << true << false << 0;
        QTest::newRow("1024") << 1024 << true << true << 0;
    }
    void bodyAndBarFollowTheirWidths()
    {
        QFETCH(int, width);
        QFETCH(bool, desktopBody);
        QFETCH(bool, featureBar);
        QFETCH(int, phoneInset);
        QVERIFY(m_world.start());
        StudyCycleScreen *screen = m_world.open(width);
        QVERIFY(screen);
        // Waits for either layout, so that the wrong one fails at the comparison below, where the
        // message is clear, and not as a timeout here.
        QTRY_VERIFY(screen->mobileLayout() || screen->desktopLayout());
        QCOMPARE(screen->desktopLayout() != nullptr, desktopBody);
        QCOMPARE(screen->appBar()->bar()->isFeatureBar(), featureBar);
        if (StudyCycleMobileScreen *phone = screen->mobileLayout()) {
            QCOMPARE(phone->sideInset(), phoneInset);
            // A ready round in normal mode: the alerts first, the strip before the now card.
            const QList<CycleHomeCard> order = phone->column()->order();
            QCOMPARE(order.first(), CycleHomeCard::alerts);
            QVERIFY(order.indexOf(CycleHomeCard::roundStrip) < order.indexOf(CycleHomeCard::nowCard));
            QVERIFY(order.contains(CycleHomeCard::roundHero));
        } else {
            StudyCycleDesktopScreen *desk = screen->desktopLayout();
            QVERIFY(!desk->inSetup());
            QCOMPARE(desk->leftPane()->column()->order().first(), CycleHomeCard::roundStrip);
            QCOMPARE(desk->rightPane()->column()->order().first(), CycleHomeCard::roundHero);
        }
        // Crossing 980 makes the other layout; a resize on the same side keeps it.
        QWidget *before = screen->bodyContent();
        m_world.window()->resize(width + 5, m_world.window()->height());
        QTRY_COMPARE(m_world.window()->width(), width + 5);
        // The window can report its new width before the screen has acted on it. Running the
        // queued events first gives a layout swap the chance to happen before the bodies are
        // compared.
        QCoreApplication::processEvents();
        // Of the rows only 979 crosses, to 984. 639 goes to 644 and passes the inset's limit, yet
        // it must keep its body widget.
        const bool crossed = (width < 980) != (width + 5 < 980);
        // Only the addresses are compared. The old body may already be gone after a crossing, so
        // it must not be dereferenced here.
        QCOMPARE(screen->bodyContent() != before, crossed);
        snapshotWindow(m_world.window(), QStringLiteral("cycle-home"));
    }

    void menusKeepTheirOrder()
    {
        QVERIFY(m_world.start());
        StudyCycleScreen *screen = m_world.open(1440);
        QVERIFY(screen);
        // The menu's form is chosen by the flag and not by the width, so both can be built on one
        // 1440 px screen. Comparing whole lists also catches an entry that was added or lost.
        QMenu *phone = screen->makeMenu(false, screen);
        QMenu *desktop = screen->makeMenu(true, screen);
        QCOMPARE(menuTexts(phone), (QStringList{"Meus horários", "Novo ciclo", "Biblioteca de ciclos", "Preferências", "Arquivados",
                                               "Como funciona"}));
        QCOMPARE(menuTexts(desktop), (QStringList{"Biblioteca de ciclos", "Como funciona", "Preferências", "Arquivados", "Atualizar"}));
        delete phone;
        delete desktop;
        // The feature bar's "Novo ciclo" is off while the cycle controller writes. The
        // engine holds the write's reply back (real time on its side) so the busy span shows.
        const auto newCycle = [&]() -> QWidget * {
            // The bar is asked again on each call, so no button pointer is kept across its
            // updates. Any count other than 3 gives null, which fails the checks instead of
            // testing a different button.
            const QList<QWidget *> buttons = screen->appBar()->bar()->desktopActionButtons();
            return buttons.size() == 3 ? buttons.at(2) : nullptr;
        };
        QVERIFY(newCycle() && newCycle()->isEnabled());
        // Has to be in place before the write starts, or the reply could arrive before the
        // disabled state is seen.
        QVERIFY(m_world.sheets().cycle().delayProcedure(QStringLiteral("set_study_group_active"), 1500));
        const QString groupId = screen->cycleController()->groups().first().id;
        // Started without waiting for it to end, since the button must be looked at while the
        // write is still pending. The checks then follow it through enabled, disabled and enabled
        // again.
        TaskResult<bool> write = startTask(screen->cycleController()->setGroupActive(groupId, true));
        QTRY_VERIFY(newCycle() && !newCycle()->isEnabled());
        QVERIFY(waitUntil([&] { return write.finished(); }, 10000));
        QTRY_VERIFY(newCycle() && newCycle()->isEnabled());
    }

    // The demo round: study opens the timer on the block, "Já fiz" credits it and offers
    // "Desfazer", and three postponements take a block out of the round.
    void demoRoundWalked()
    {
        QVERIFY(m_world.start());
        StudyCycleScreen *screen = m_world.open(1440);
        QVERIFY(screen);
        StudyBlockController &blocks = *screen->blockController();
        // This one block serves the whole walk. Opening the timer leaves it pending, "Já fiz"
        // makes it done, and the undo has to return it to pending before it can be postponed.
        std::optional<StudyBlock> block = firstPendingBlock(blocks);
        QVERIFY(block);

        runCycleAction(screen->actions().onStudy, *block);
        QTRY_COMPARE(m_world.opened.size(), 1);
        QCOMPARE(m_world.opened.first().location, QStringLiteral("/timer"));
        const QVariantMap extra = m_world.opened.first().extra.toMap();
        QCOMPARE(extra.value("studyTopic").toMap().value("topicId").toString(), block->topicId);
        // Repeats the limits the timer route keeps, so a block with 3 minutes left would be
        // expected to send 5.
        QCOMPARE(extra.value("targetMinutes").toInt(), std::clamp(block->remainingMinutes(), 5, 120));
        // Leaves the timer, so the next actions run with the cycle home in view again.
        m_world.router().pop();
        QTRY_VERIFY(screen->isVisible());

        runCycleAction(screen->actions().onComplete, *block);
        QVERIFY(m_world.waitForToasts(1));
        // Copied, because its action is called later, after the toast has been taken off screen.
        const ui::Toast done = m_world.toasts.first();
        QCOMPARE(done.kind, ui::ToastKind::Success);
        // Only the start is fixed: what follows the minutes depends on the round, the streak and
        // the XP of this credit.
        QVERIFY2(done.message.startsWith(QString::number(block->plannedMinutes()) + QStringLiteral(" min registrados.")),
                 qPrintable(done.message));
        QVERIFY(done.action);
        QCOMPARE(done.action->label, QStringLiteral("Desfazer"));
        // The credit may also have brought up the check-in sheet. It is closed without an answer
        // so that it does not stay over the rest of the walk.
        if (auto *checkin = m_world.window()->findChild<MasteryCheckinSheet *>())
            closePlanningSheet(checkin);
        QTRY_COMPARE(blocks.blockById(block->id)->status, BlockStatus::done);
        // The undo is a write of its own, so it starts only once the controller has finished the
        // first one.
        QTRY_VERIFY(!blocks.busy());
        m_world.takeToastsOffScreen();
        // Runs the toast's own callback, so the undo goes through the same code as a press on
        // "Desfazer".
        done.action->callback();
        QVERIFY(m_world.waitForToasts(2));
        QCOMPARE(m_world.toasts.last().message, QStringLiteral("\"Já fiz\" desfeito, o bloco voltou pra fila."));
        QTRY_COMPARE(blocks.blockById(block->id)->status, BlockStatus::pending);

        // Postponed three times: the second and third ask why first.
        const QString id = block->id;
        QStringList said;
        // The block's skipCount reads 0, 1 and 2 at the start of the three turns, so the first
        // postpones at once, the other two go through the reason sheet, and the last takes the
        // block out of the round.
        for (int turn = 0; turn < 3; ++turn) {
            QTRY_VERIFY(!blocks.busy());
            // Counted before the action, so that before + 1 is this turn's toast. With two toasts
            // so far, the first turn waits for a third; a fixed number would be met by an older
            // toast.
            const qsizetype before = m_world.toasts.size();
            m_world.takeToastsOffScreen();
            // Read again on every turn because skipCount grows. The copy taken at the start would
            // still say 0, and the reason sheet would never be waited for.
            const std::optional<StudyBlock> now = blocks.blockById(id);
            QVERIFY(now);
            runCycleAction(screen->actions().onSkip, *now);
            if (now->skipCount > 0) {
                RoundSheetOption *again = nullptr;
                QVERIFY(waitUntil([&] {
                    for (RoundSheetOption *o : m_world.window()->findChildren<RoundSheetOption *>())
                        if (o->isVisible() && o->option().title == QStringLiteral("Só adiar de novo"))
                            again = o;
                    return again != nullptr;
                }, 5000));
                // Closes the sheet with the option's own value, which is the answer the flow is
                // waiting for.
                closePlanningSheet(again, again->option().value);
            }
            QVERIFY(m_world.waitForToasts(before + 1));
            said << m_world.toasts.last().message;
        }
        // Joining all the texts puts all three turns into the failure message, not just the first.
        QVERIFY2(said.first().startsWith(QStringLiteral("Bloco foi pro fim da fila.")), qPrintable(said.join(" | ")));
        QCOMPARE(said.last(), QStringLiteral("Bloco fora desta rodada: era o 3º adiamento."));
    }

    // A block postponed before asks why; each answer other than "Só adiar de novo" runs
    // its own write instead of a postponement and says what happened.
    void skipReasonBranches_data()
    {
        // Each row names the answer to pick, the one procedure it must send and the toast that
        // follows.
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("toast");
        QTest::newRow("split") << "Muito grande, divide em dois" << "split_study_block" << "Dividido em dois blocos menores.";
        QTest::newRow("questions") << "Trocar pra questões" << "set_study_block" << "Agora o bloco é de questões.";
        QTest::newRow("known") << "Já sei esse" << "set_study_topic_state" << "Foi para revisão. A primeira é em 2 semanas.";
        QTest::newRow("drop") << "Tirar desta rodada" << "set_study_block_status" << "Saiu desta rodada. Ele volta numa próxima.";
    }
    void skipReasonBranches()
    {
        QFETCH(QString, option);
        QFETCH(QString, procedure);
        QFETCH(QString, toast);
        QVERIFY(m_world.start());
        StudyCycleScreen *screen = m_world.open(390);
        QVERIFY(screen);
        StudyBlockController &blocks = *screen->blockController();
        std::optional<StudyBlock> block;
        // Picks a block every row can use: pending, with an explicit topic, not already a questões
        // block, since one row switches it to that, and planned for at least 1800 seconds, or 30
        // minutes. The loop does not stop at the first match, so the last one is kept.
        for (const StudyBlock &b : blocks.roundBlocks()->blocks)
            if (b.status == BlockStatus::pending && !b.topicImplicit && b.intent != BlockIntent::questoes && b.plannedSeconds > 1799)
                block = b;
        QVERIFY(block);
        // Postponed through the controller, which opens no sheet. This brings skipCount to 1, the
        // state in which onSkip asks for a reason.
        auto skipped = runTask(blocks.skip(block->id));
        QVERIFY(skipped.finished() && skipped.value());
        QTRY_VERIFY(blocks.blockById(block->id) && blocks.blockById(block->id)->skipCount == 1);
        // Drops the preparatory skip_study_block from the log; otherwise the last check of this
        // test would find it and fail.
        m_world.clearLog();
        runCycleAction(screen->actions().onSkip, *blocks.blockById(block->id));
        RoundSheetOption *chosen = nullptr;
        QVERIFY(waitUntil([&] {
            for (RoundSheetOption *o : m_world.window()->findChildren<RoundSheetOption *>())
                if (o->isVisible() && o->option().title == option)
                    chosen = o;
            return chosen != nullptr;
        }, 5000));
        closePlanningSheet(chosen, chosen->option().value);
        QVERIFY(m_world.waitForToasts(1));
        QCOMPARE(m_world.toastTexts().last(), toast);
        // The chosen procedure must go out exactly once, and the next check makes sure that no
        // postponement was sent along with it.
        QCOMPARE(m_world.sent(procedure).size(), size_t(1));
        QVERIFY(m_world.sent(QStringLiteral("skip_study_block")).empty());
    }

    // The prompt is a sheet below 700 px and a dialog from there; "Hoje não dá" sends 0,
    // and with an override set "Voltar ao meu horário normal" clears it.
    void todayMinutesPrompt_data()
    {
        // The two widths are one pixel apart, on either side of the limit.
        QTest::addColumn<int>("width");
        QTest::newRow("sheet") << 699;
        QTest::newRow("dialog") << 700;
    }
    void todayMinutesPrompt()
    {
        QFETCH(int, width);
        QVERIFY(m_world.start());
        StudyCycleScreen *screen = m_world.open(width);
        QVERIFY(screen);
        const bool dialog = width >= 700;
        const auto openPrompt = [&]() -> QWidget * {
            runCycleAction(screen->actions().onTodayMinutes);
            QWidget *prompt = nullptr;
            (void)waitUntil([&] {
                // Looks only for the form this width should give. If the other one opens, the wait
                // runs out, the pointer stays null and the check after the call fails.
                prompt = dialog ? static_cast<QWidget *>(m_world.window()->findChild<TodayMinutesDialog *>())
                                : static_cast<QWidget *>(m_world.window()->findChild<TodayMinutesSheet *>());
                return prompt && prompt->isVisible();
            }, 5000);
            return prompt;
        };
        QWidget *prompt = openPrompt();
        QVERIFY(prompt);
        snapshotWindow(m_world.window(), QStringLiteral("today-minutes"));
        // Cleared once the prompt is open, so only what the press sends is counted.
        m_world.clearLog();
        if (dialog) {
            auto *d = static_cast<TodayMinutesDialog *>(prompt);
            QCOMPARE(d->cards().size(), 7);
            // There is no override yet, so there is nothing to go back from and the reset button
            // must be missing.
            QVERIFY(!d->resetButton());
            pressWidget(d->noTimeOption());
        } else {
            auto *s = static_cast<TodayMinutesSheet *>(prompt);
            // The sheet offers "Hoje não dá" as the last of its 8 chips, while the dialog exposes
            // it through noTimeOption().
            QCOMPARE(s->chips().size(), 8);
            QVERIFY(!s->resetButton());
            pressWidget(s->chips().last());
        }
        QTRY_COMPARE(m_world.sent(QStringLiteral("set_study_today_minutes")).size(), size_t(1));
        // The fallback of -5 stands for a missing parameter. It equals neither 0 nor null, so
        // leaving p_minutes out fails both here and after the reset.
        QCOMPARE(m_world.sent(QStringLiteral("set_study_today_minutes")).front().value("p_minutes", Json(-5)), Json(0));
        // The second prompt shows its selection from today's state, so the override must have
        // reached the controller first. An override of 0 is still an override: the reset button is
        // expected next.
        QTRY_VERIFY(screen->blockController()->today() && screen->blockController()->today()->todayOverride == 0);
        // Waits until the closed prompt is gone from the window; otherwise the next search could
        // find the old one instead of the new.
        QTRY_VERIFY(!m_world.window()->findChild<TodayMinutesDialog *>() && !m_world.window()->findChild<TodayMinutesSheet *>());

        prompt = openPrompt();
        QVERIFY(prompt);
        m_world.clearLog();
        if (dialog) {
            auto *d = static_cast<TodayMinutesDialog *>(prompt);
            QVERIFY(static_cast<DesktopDialogOption *>(d->noTimeOption())->isSelected());
            QVERIFY(d->resetButton());
            pressWidget(d->resetButton());
        } else {
            auto *s = static_cast<TodayMinutesSheet *>(prompt);
            QVERIFY(s->chips().last()->isSelected());
            QVERIFY(s->resetButton());
            pressWidget(s->resetButton());
        }
        QTRY_COMPARE(m_world.sent(QStringLiteral("set_study_today_minutes")).size(), size_t(1));
        // Clearing the override sends an explicit null, since 0 already means no time today.
        QVERIFY(m_world.sent(QStringLiteral("set_study_today_minutes")).front().value("p_minutes", Json(-5)).is_null());
    }

    // After a creation: a group without study hours opens the windows editor first unless
    // it is a Lista; then the group's screen is pushed.
    void afterCreation_data()
    {
        // The editor is expected only when withHours and lista are both false; each of the other
        // two rows turns one of them on.
        QTest::addColumn<bool>("withHours");
        QTest::addColumn<bool>("lista");
        QTest::addColumn<bool>("asksForWindows");
        QTest::newRow("planned without hours") << false << false << true;
        QTest::newRow("lista without hours") << false << true << false;
        QTest::newRow("planned with hours") << true << false << false;
    }
    void afterCreation()
    {
        QFETCH(bool, withHours);
        QFETCH(bool, lista);
        QFETCH(bool, asksForWindows);
        QVERIFY(m_world.start(withHours));
        StudyCycleScreen *screen = m_world.open(1440);
        QVERIFY(screen);
        StudyCycleController &cycle = *screen->cycleController();
        // The group is created straight through the controller, without the creation screen, so
        // afterCreate() is run by hand below with the new id.
        auto created = runTask(cycle.createGroup(QStringLiteral("Meu ciclo"), QStringLiteral("custom"), std::nullopt,
                                                 QStringLiteral("target"), QStringLiteral("#8B45A3"), 6, std::nullopt,
                                                 lista ? StudyGroupMode::lista : StudyGroupMode::planejado));
        // The value is itself optional, so it is checked here before the next line dereferences
        // it.
        QVERIFY(created.finished() && !created.failed() && created.value());
        const QString id = *created.value();
        // Started without waiting, because when the editor opens the flow stops there until the
        // sheet is closed below.
        TaskResult<void> flow = startTask(screen->afterCreate(id, true));
        if (asksForWindows) {
            WindowEditorSheet *sheet = nullptr;
            QVERIFY(waitUntil([&] { return (sheet = m_world.window()->findChild<WindowEditorSheet *>()) && sheet->isVisible(); }, 5000));
            // Closed without any hours entered. The flow must still go on and push the group's
            // screen.
            closePlanningSheet(sheet);
        }
        QVERIFY(waitUntil([&] { return flow.finished(); }, 10000));
        // Where no editor is expected, none may exist. In the asking row the closed sheet may
        // still be among the window's children, so it is let through.
        QVERIFY(!m_world.window()->findChild<WindowEditorSheet *>() || asksForWindows);
        // Exactly one route in every row: the editor is a sheet over the screen and adds no entry
        // of its own.
        QCOMPARE(m_world.opened.size(), 1);
        QCOMPARE(m_world.opened.first().location, QStringLiteral("/ciclo-de-estudos/") + id);
    }

private:
    CycleScreenWorld m_world;
};

KELVRA_TEST_CLASS(TestCycleScreen)
#include "tst_cycle_screen.moc"
