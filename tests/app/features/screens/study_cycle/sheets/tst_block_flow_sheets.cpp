// The block flow sheets against the cycle engine over loopback: the block edit, the extra
// block, the mastery check-in and the manual study dialog, each as a table of (block
// fields, taps) → what the sheet shows, the parameters the procedure received (the
// backend's request log), what the engine then holds and what show() answered; the
// check-in's sound through a recording audio back end; a second tap while a submission
// runs; each sheet on either side of the 700 px dialog width. The manual dialog runs on the
// fixed clock of the session (Tuesday 2 June 2026, 23:30 in São Paulo).

#include "core/utils/audio_helper.h"
#include "core/widgets/planning/planning_chip.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_text_field.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/widgets/block_edit_sheet.h"
#include "features/screens/study_cycle/widgets/manual_session_dialog.h"
#include "features/screens/study_cycle/widgets/mastery_checkin_sheet.h"
#include "features/screens/study_cycle/widgets/need_more_time_dialog.h"
#include "app/features/screens/study_cycle/widgets/cycle_card_reading.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/sheet_route.h"
#include "sheet_harness.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/recording_audio_players.h"
#include "support/scoped_time_zone.h"

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Arms a single refusal for one procedure: the next call to its rpc path gets status 400 with code
// P0001 and the given engine code as its message. The count is 1, so a retry or an earlier call to
// the same procedure uses it up. True only when the control request itself is answered with 204,
// which is why callers wrap it in QVERIFY.
bool failBlockCall(SheetWorld &world, const QString &procedure, const QString &code)
{
    return world.cycle().control(QStringLiteral("failures"),
                                 Json{{"path", QString(QStringLiteral("/rest/v1/rpc/") + procedure)}, {"count", 1}, {"status", 400},
                                      {"body", Json{{"code", "P0001"}, {"message", code}}}},
                                 "POST")
        == 204;
}

// "dialog" or "sheet": how the route that holds widget stands.
QString formOf(QWidget *widget)
{
    ui::ModalRoute *route = ui::ModalRoute::of(widget);
    if (qobject_cast<ui::DialogRoute *>(route))
        return QStringLiteral("dialog");
    if (qobject_cast<ui::SheetRoute *>(route))
        return QStringLiteral("sheet");
    // Neither kind of route was found, so a comparison with "dialog" or "sheet" fails with a
    // readable value.
    return QStringLiteral("none");
}

// Flattens one parameter of a request body to text, so several can be joined and compared with a
// table column such as teoria|null|40|false.
QString jsonText(const Json &body, const char *key)
{
    // A missing key and an explicit null give the same "null", so a row that expects it does not
    // tell the two apart.
    const auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return QStringLiteral("null");
    if (it->is_string())
        return it->get<QString>();
    if (it->is_boolean())
        return it->get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    // What is neither null, text nor boolean is read as a whole number: 40 becomes "40", and a
    // fraction could not show up in a comparison.
    return QString::number(it->get<qint64>());
}

// The block controller's round, once loaded.
bool roundLoaded(StudyBlockController &blocks)
{
    // The order of the tests matters: roundBlocks() is checked before it is dereferenced, and an
    // empty round counts as not loaded because the tests need a block to open a sheet on.
    return waitUntil([&] { return !blocks.loading() && blocks.roundBlocks() && !blocks.roundBlocks()->blocks.isEmpty(); }, 10000);
}

// The first block in round order that is still pending and has an explicit topic. It is returned
// by value, so tests can rewrite its fields without touching what the controller holds. The round
// must be loaded already, since roundBlocks() is dereferenced unchecked.
StudyBlock firstPending(StudyBlockController &blocks)
{
    for (const StudyBlock &b : blocks.roundBlocks()->blocks)
        if (b.status == BlockStatus::pending && !b.topicImplicit)
            return b;
    // With no such block the result is a default one with an empty id, which is what callers test
    // for.
    return {};
}

// The manual seconds of this week the controller's state holds for a topic.
int manualSecondsOf(const StudyCycleController &controller, const QString &topicId)
{
    // The state is held in a local pointer for the whole walk through groups, subjects and topics,
    // so what the loops refer to stays alive.
    const StudyCycleStatePtr state = controller.state();
    if (!state)
        return -1;
    for (const StudyCycleGroup &g : state->groups)
        for (const StudyCycleSubject &s : g.subjects())
            for (const StudyCycleTopic &t : s.topics)
                if (t.id == topicId)
                    return t.manualSecondsWeek;
    // -1 stands for "no state" or "topic not found", so neither can be mistaken for a topic with 0
    // seconds.
    return -1;
}

// Completes blocks of the round until one of them waits for a check-in.
std::optional<StudyBlock> blockWithCheckin(StudyBlockController &blocks)
{
    // Each pass first looks for a waiting check-in and only then completes one more block, so a
    // check-in that is already there costs no completion. Twelve passes bound the work if none
    // comes up.
    for (int i = 0; i < 12; ++i) {
        if (const std::optional<StudyBlock> waiting = blocks.pendingCheckin())
            return waiting;
        const StudyBlock next = firstPending(blocks);
        // The pending blocks with an explicit topic ran out, and the round cannot be pushed any
        // further.
        if (next.id.isEmpty())
            return std::nullopt;
        // A completion that did not finish or was refused ends the search, because repeating it
        // would pick the same pending block again.
        auto done = runTask(blocks.complete(next.id));
        if (!done.finished() || !done.value())
            return std::nullopt;
    }
    // The loop looks before it completes, so a check-in raised by the twelfth completion is found
    // only by this last look.
    return blocks.pendingCheckin();
}

} // namespace

// Qt Test runs init and cleanup around each data row, so every row gets a newly started session
// and its own block controller. The tests share one pattern: open a sheet with startTask, act on
// it while that task is still running, then compare the request log, the controller's state and
// the task's answer. A test has to close a sheet that stays open, so that its task ends before
// cleanup takes the window away.
class TestBlockFlowSheets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The session's own error text is attached, because a failed start would otherwise be
        // reported just as false.
        QVERIFY2(m_world.start(), qPrintable(m_world.cycle().session().error()));
        // Made after the world has started, since start() is what points the service at this
        // session's backend and resets it.
        m_blocks = std::make_unique<StudyBlockController>();
        QVERIFY(roundLoaded(*m_blocks));
        // Starting and loading send requests of their own; they are dropped so that the counts in
        // a test cover what the test did.
        m_world.clearLog();
    }
    void cleanup()
    {
        // The pointer is null when init stopped before creating the controller.
        if (m_blocks)
            m_blocks->dispose();
        // The controller goes before the world is stopped, so it does not outlive the session it
        // talks to.
        m_blocks.reset();
        m_world.stop();
    }

    // ---- block edit ----

    void blockEdit_data()
    {
        // Rows give the block's fields, then the taps, then what is expected. Lengths go in as
        // seconds and come out as minutes, so 3000 in plannedSeconds corresponds to 50 in the sent
        // column.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("plannedSeconds");
        QTest::addColumn<QString>("note");      // the block's note, "" for none
        QTest::addColumn<bool>("implicit");
        // Counted from 0, while the heading counts from 1: order 2 is expected as "Bloco 3".
        QTest::addColumn<int>("order");         // display order
        QTest::addColumn<QString>("tapIntent"); // a chip's label, "" for none
        QTest::addColumn<QString>("tapLength"); // a chip's label, "" for none
        // "-" and "" differ here: "-" does not touch the field, "" sets its text to nothing.
        QTest::addColumn<QString>("typed");     // the note field's new text, "-" to leave it
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("selectedLength"); // "" when no chip is selected
        // The four values are p_intent, p_note, p_planned_minutes and p_clear_note, joined in that
        // order.
        QTest::addColumn<QString>("sent");           // intent|note|minutes|clear
        QTest::addColumn<QStringList>("toasts");
        // False means the save is refused and the sheet has to stay open.
        QTest::addColumn<bool>("closed");

        // 2400 seconds are 40 minutes, a length no chip offers. No chip is selected, yet 40 is
        // still what goes out, so saving an untouched sheet does not move the block to a nearby
        // chip. 699 is the widest window that still gets a sheet.
        QTest::newRow("length outside the chips is sent unchanged, sheet at 699")
            << 699 << 2400 << "" << false << 0 << "" << "" << "-" << "" << "Bloco 1" << "" << "teoria|null|40|false" << QStringList{} << true;
        // 1530 / 60 is 25.5, which the sheet turns into 26. No chip stands for 26 either, so none
        // is selected. Saving therefore changes the length to 1560 seconds, and that is the value
        // the controller is later expected to hold.
        QTest::newRow("25.5 minutes open at 26, dialog at 700")
            << 700 << 1530 << "" << false << 2 << "Questões" << "" << "-" << "" << "Bloco 3" << "" << "questoes|null|26|false" << QStringList{}
            << true;
        // Three spaces trim to nothing. As the block had the note "Lista 2", p_note goes out as
        // null together with p_clear_note true; the null alone would look the same as a note left
        // alone.
        QTest::newRow("a note emptied is cleared")
            << 390 << 3000 << "Lista 2" << false << 0 << "" << "45min" << "   " << "" << "Bloco 1" << "45min" << "teoria|null|45|true"
            << QStringList{} << true;
        // The field is emptied here too, but there was no note to remove, so the clear flag stays
        // false.
        QTest::newRow("no note and an empty field: nothing cleared")
            << 1024 << 3000 << "" << false << 0 << "Revisão" << "" << "" << "" << "Bloco 1" << "50min" << "revisao|null|50|false"
            << QStringList{} << true;
        // The outer spaces are removed and the ones between the words stay.
        QTest::newRow("a note is sent trimmed")
            << 1024 << 3000 << "" << false << 0 << "Simulado" << "120min" << "  refazer a lista 3  " << "" << "Bloco 1" << "120min"
            << "simulado|refazer a lista 3|120|false" << QStringList{} << true;
        // An implicit topic has no name of its own to show, so the subject stands alone instead of
        // "subject › topic". 1800 seconds match the 30-minute chip, which is selected without a
        // tap.
        QTest::newRow("implicit topic: the subject alone")
            << 390 << 1800 << "" << true << 4 << "" << "" << "-" << "" << "Bloco 5" << "30min" << "teoria|null|30|false" << QStringList{}
            << true;
        // The request still reaches the log although it is refused, so the sent column is filled.
        // The toast carries the sentence for block_not_found and not the bare code.
        QTest::newRow("refused: the engine's message, the sheet stays")
            << 1440 << 3000 << "" << false << 0 << "Correção" << "" << "-" << "block_not_found" << "Bloco 1" << "50min"
            << "correcao|null|50|false" << QStringList{"erro: Esse bloco não está mais disponível."} << false;
    }

    // Drives one edit from opening to the engine's answer. The closed column splits the end:
    // either show() finishes and the controller takes the new values, or a toast appears and the
    // sheet is usable again.
    void blockEdit()
    {
        QFETCH(int, width);
        QFETCH(int, plannedSeconds);
        QFETCH(QString, note);
        QFETCH(bool, implicit);
        QFETCH(int, order);
        QFETCH(QString, tapIntent);
        QFETCH(QString, tapLength);
        QFETCH(QString, typed);
        QFETCH(QString, failure);
        QFETCH(QString, heading);
        QFETCH(QString, selectedLength);
        QFETCH(QString, sent);
        QFETCH(QStringList, toasts);
        QFETCH(bool, closed);
        QWidget *host = m_world.window(width);
        // Only this copy is altered below. The engine keeps the real block, which the copy's id
        // still names, so the save is applied to an existing block.
        StudyBlock block = firstPending(*m_blocks);
        QVERIFY(!block.id.isEmpty());
        block.plannedSeconds = plannedSeconds;
        block.note = note.isEmpty() ? std::nullopt : std::optional<QString>(note);
        block.topicImplicit = implicit;
        block.displayOrder = order;
        // Fixed so that a row without an intent tap can expect teoria both as the selected chip
        // and in the request.
        block.intent = BlockIntent::teoria;
        if (!failure.isEmpty())
            QVERIFY(failBlockCall(m_world, QStringLiteral("set_study_block"), failure));
        // Cleared right before the sheet opens, so the bodies counted at the end come from this
        // sheet.
        m_world.clearLog();
        // show() finishes only when the sheet has closed. It therefore runs as a started task that
        // the test can poll, not one it waits for here.
        TaskResult<void> run = startTask(BlockEditSheet::show(host, block, m_blocks.get()));
        auto *sheet = m_world.waitForSheet<BlockEditSheet>();
        QVERIFY(sheet);
        // 700 itself already belongs to the dialog side; the rows at 699 and 700 pin both sides of
        // that limit.
        QCOMPARE(formOf(sheet), width >= 700 ? QStringLiteral("dialog") : QStringLiteral("sheet"));
        const QStringList names = accessibleNames(sheet);
        QVERIFY2(names.contains(heading), qPrintable(names.join(QLatin1Char('|'))));
        QVERIFY(names.contains(implicit ? block.subjectName : block.subjectName + QStringLiteral(" › ") + block.topicName));
        QVERIFY(sheet->intentChip(BlockIntent::teoria)->isSelected());
        QCOMPARE(sheet->noteField()->text(), note);
        if (!tapIntent.isEmpty())
            QVERIFY(tapControl(sheet, tapIntent));
        if (!tapLength.isEmpty())
            QVERIFY(tapControl(sheet, tapLength));
        if (typed != QLatin1String("-"))
            sheet->noteField()->setText(typed);
        // The labels of all selected chips are strung together. Two selected chips would give
        // something like "45min50min" and fail, while none gives the empty text of the rows at 40
        // and 26 minutes.
        QString shown;
        for (int minutes : BlockEditSheet::kDurations)
            if (sheet->durationChip(minutes)->isSelected())
                shown += QString::number(minutes) + QStringLiteral("min");
        QCOMPARE(shown, selectedLength);
        // Counted after the taps: choosing another intent has to deselect teoria, leaving exactly
        // one.
        int selectedIntents = 0;
        for (const BlockIntentLook &look : BlockEditSheet::intentLooks())
            selectedIntents += sheet->intentChip(look.intent)->isSelected() ? 1 : 0;
        QCOMPARE(selectedIntents, 1);
        snapshotWindow(host, QStringLiteral("block-edit"));
        pressWidget(sheet->saveButton());
        // The reply may already have closed the sheet by now, so either state is accepted.
        QVERIFY(sheet->saving() || run.finished());
        // A second press while the first save runs sends nothing more.
        if (!run.finished() && sheet)
            pressWidget(sheet->saveButton());
        if (closed) {
            QVERIFY(waitUntil([&] { return run.finished(); }, 10000));
        } else {
            // After a refusal the sheet must leave its saving state and enable the button again,
            // or the student could not try once more.
            QVERIFY(m_world.waitForToast());
            QVERIFY(!run.finished());
            QVERIFY(!sheet->saving());
            QVERIFY(sheet->saveButton()->isEnabled());
        }
        const std::vector<Json> bodies = m_world.sent(QStringLiteral("set_study_block"));
        // One body although the button may have been pressed twice: the press during the save must
        // not have sent a second request.
        QCOMPARE(int(bodies.size()), 1);
        const Json &b = bodies.front();
        QCOMPARE(jsonText(b, "p_block_id"), block.id);
        // Joined in the order of the sent column, so a mismatch shows all four values at once.
        QCOMPARE(QStringList({jsonText(b, "p_intent"), jsonText(b, "p_note"), jsonText(b, "p_planned_minutes"), jsonText(b, "p_clear_note")})
                     .join(QLatin1Char('|')),
                 sent);
        QCOMPARE(m_world.toasts(), toasts);
        if (closed) {
            // The engine holds the edit and the controller shows it.
            const QStringList parts = sent.split(QLatin1Char('|'));
            // Polled, because the controller's round may be updated a moment after show() has
            // finished. The minutes are turned back into seconds: 45 has to be held as 2700.
            QVERIFY(waitUntil([&] {
                const auto held = m_blocks->blockById(block.id);
                return held && blockIntentWire(held->intent) == parts[0] && held->plannedSeconds == parts[2].toInt() * 60;
            }, 5000));
        } else {
            // The refused sheet is still open, and its task ends only once it is closed.
            closePlanningSheet(sheet);
            QVERIFY(waitUntil([&] { return run.finished(); }, 5000));
        }
    }

    // The chips and the note stay usable while the save runs; the button does not, and
    // what was sent is what the sheet held when it was pressed.
    void blockEditWhileSaving()
    {
        QWidget *host = m_world.window(1024);
        const StudyBlock block = firstPending(*m_blocks);
        TaskResult<void> run = startTask(BlockEditSheet::show(host, block, m_blocks.get()));
        auto *sheet = m_world.waitForSheet<BlockEditSheet>();
        QVERIFY(sheet);
        // Chosen before the press, so this is the intent that has to arrive; "Simulado" and the
        // note come after it and must not.
        QVERIFY(tapControl(sheet, QStringLiteral("Resumo")));
        pressWidget(sheet->saveButton());
        // The checks that follow hold only while the reply is outstanding, so the sheet has to be
        // saving immediately after the press.
        QVERIFY(sheet->saving());
        QVERIFY(!sheet->saveButton()->isEnabled());
        QCOMPARE(sheet->saveButton()->shownLabel(), QStringLiteral("Salvando..."));
        QVERIFY(sheet->intentChip(BlockIntent::simulado)->isEnabled());
        QVERIFY(sheet->noteField()->isEnabled());
        QVERIFY(tapControl(sheet, QStringLiteral("Simulado")));
        sheet->noteField()->setText(QStringLiteral("depois"));
        // "depois" has 6 characters, counted against the limit of 140: the counter goes on
        // following the field during the save.
        QCOMPARE(sheet->counterText(), QStringLiteral("6/140"));
        QVERIFY(waitUntil([&] { return run.finished(); }, 10000));
        const std::vector<Json> bodies = m_world.sent(QStringLiteral("set_study_block"));
        QCOMPARE(int(bodies.size()), 1);
        // The request was put together at the press, so the later tap on "Simulado" does not reach
        // it.
        QCOMPARE(jsonText(bodies.front(), "p_intent"), QStringLiteral("resumo"));
        QCOMPARE(jsonText(bodies.front(), "p_note"), QStringLiteral("null"));
    }

    // A controller busy with another action refuses at once: the sheet shows its own
    // sentence (the controller holds no message), sends nothing and stays open.
    void refusedWhileControllerBusy_data()
    {
        // The sheet column picks the branch in the test. The toasts differ because each sheet
        // brings its own sentence when the controller offers none.
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("toast");
        QTest::newRow("block edit") << "edit" << 390 << "erro: Não deu para salvar.";
        QTest::newRow("extra block") << "extra" << 1024 << "erro: Não foi possível adicionar o bloco.";
        QTest::newRow("manual study") << "manual" << 700 << "erro: Não foi possível registrar.";
    }

    // Opens one of three sheets, makes the controller behind it busy with an unrelated action, and
    // presses the main button while that action runs. The branches fill the same three variables,
    // so everything after the opening is shared.
    void refusedWhileControllerBusy()
    {
        QFETCH(QString, sheet);
        QFETCH(int, width);
        QFETCH(QString, toast);
        QWidget *host = m_world.window(width);
        const StudyBlock block = firstPending(*m_blocks);
        TaskResult<void> shown;
        PlanningMainButton *button = nullptr;
        QWidget *view = nullptr;
        if (sheet == QLatin1String("edit")) {
            shown = startTask(BlockEditSheet::show(host, block, m_blocks.get()));
            auto *s = m_world.waitForSheet<BlockEditSheet>();
            QVERIFY(s);
            view = s;
            button = s->saveButton();
        } else if (sheet == QLatin1String("extra")) {
            // discard drops the dialog's answer, which lets all three branches store their task in
            // the same TaskResult<void>.
            shown = startTask(discard(NeedMoreTimeDialog::show(host, QColor(0xFF8B45A3), block, m_blocks.get())));
            auto *s = m_world.waitForSheet<NeedMoreTimeDialog>();
            QVERIFY(s);
            view = s;
            button = s->addButton();
        } else {
            shown = startTask(discard(ManualSessionDialog::show(host, QColor(0xFF8B45A3), &m_world.controller(), block.topicId, 30,
                                                                block.topicName, block.subjectName)));
            auto *s = m_world.waitForSheet<ManualSessionDialog>();
            QVERIFY(s);
            view = s;
            button = s->saveButton();
        }
        // Cleared once the sheet stands and before the other action starts, so the log covers the
        // whole busy period.
        m_world.clearLog();
        // The manual dialog saves through the cycle controller and the other two through the block
        // controller, so a different controller has to be occupied for it.
        TaskResult<bool> other = sheet == QLatin1String("manual")
            ? startTask(m_world.controller().updateGroup(block.groupId, {.label = QStringLiteral("Vestibular")}))
            : startTask(m_blocks->setTodayMinutes(60));
        // The action must still be running at the press. Had it ended, the sheet would save
        // normally and the row would not test a refusal.
        QVERIFY(sheet == QLatin1String("manual") ? m_world.controller().busy() : m_blocks->busy());
        pressWidget(button);
        QVERIFY(m_world.waitForToast());
        QCOMPARE(m_world.toasts(), QStringList{toast});
        QVERIFY(!shown.finished());
        // Waited for before the log is read, so a request held back until the controller is free
        // would be caught as well.
        QVERIFY(waitUntil([&] { return other.finished(); }, 10000));
        // All three procedures are looked up, whichever sheet is open; the occupying action may
        // send others, and those are not counted.
        for (const char *procedure : {"set_study_block", "add_study_block", "mark_topic_studied_manual"})
            QVERIFY(m_world.sent(QString::fromLatin1(procedure)).empty());
        closePlanningSheet(view);
        QVERIFY(waitUntil([&] { return shown.finished(); }, 5000));
    }

    // A reply that comes after the sheet was closed is dropped: no toast, nothing shown.
    void replyAfterCloseIsDropped_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("procedure");
        QTest::newRow("block edit") << "edit" << "set_study_block";
        QTest::newRow("extra block") << "extra" << "add_study_block";
        QTest::newRow("manual study") << "manual" << "mark_topic_studied_manual";
    }

    // Closes the sheet straight after the press and lets the reply arrive later. The reply is made
    // a refusal on purpose, because a refusal is what an open sheet answers with a toast.
    void replyAfterCloseIsDropped()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, procedure);
        QWidget *host = m_world.window(1024);
        const StudyBlock block = firstPending(*m_blocks);
        // block_not_found serves for all three procedures, since the text is not examined here,
        // only that none is shown.
        QVERIFY(failBlockCall(m_world, procedure, QStringLiteral("block_not_found")));
        m_world.clearLog();
        TaskResult<void> shown;
        QWidget *view = nullptr;
        if (sheet == QLatin1String("edit")) {
            shown = startTask(BlockEditSheet::show(host, block, m_blocks.get()));
            auto *s = m_world.waitForSheet<BlockEditSheet>();
            QVERIFY(s);
            view = s;
            pressWidget(s->saveButton());
        } else if (sheet == QLatin1String("extra")) {
            shown = startTask(discard(NeedMoreTimeDialog::show(host, QColor(0xFF8B45A3), block, m_blocks.get())));
            auto *s = m_world.waitForSheet<NeedMoreTimeDialog>();
            QVERIFY(s);
            view = s;
            pressWidget(s->addButton());
        } else {
            shown = startTask(discard(ManualSessionDialog::show(host, QColor(0xFF8B45A3), &m_world.controller(), block.topicId, 30,
                                                                block.topicName, block.subjectName)));
            auto *s = m_world.waitForSheet<ManualSessionDialog>();
            QVERIFY(s);
            view = s;
            pressWidget(s->saveButton());
        }
        // No wait between the press and the close: the request has to be still under way when the
        // sheet goes.
        closePlanningSheet(view);
        QVERIFY(waitUntil([&] { return shown.finished(); }, 5000));
        // Both controllers are awaited because the rows use different ones. Once neither is busy,
        // the reply has been dealt with.
        QVERIFY(waitUntil([&] { return !m_blocks->busy() && !m_world.controller().busy(); }, 10000));
        // Shows that the request really left before the sheet closed; without it the missing toast
        // would prove nothing.
        QCOMPARE(int(m_world.sent(procedure).size()), 1);
        // Gives a toast that is still queued the chance to appear before its absence is checked.
        QCoreApplication::processEvents();
        QVERIFY(m_world.toasts().isEmpty());
    }

    // ---- need more time ----

    void needMoreTime_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("intent");
        QTest::addColumn<bool>("implicit");
        QTest::addColumn<QString>("tap");      // a chip, "" for none
        QTest::addColumn<QString>("leave");    // "Adicionar", "Cancelar" or "dismiss"
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("amount");
        // Minutes here are the length of the added block, not the new total of the block the
        // dialog was opened on.
        QTest::addColumn<QString>("sent");     // intent|minutes, "" when nothing went
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<bool>("result");

        // 25 minutes are preset, so pressing the button without a choice adds a block of 25.
        QTest::newRow("25 minutes untouched, sheet at 699") << 699 << "teoria" << false << "" << "Adicionar" << "" << "+25 min"
                                                            << "teoria|25" << QStringList{} << true;
        // The extra block takes over the intent of the block it is opened from, so a review leads
        // to another review.
        QTest::newRow("a review block adds a review, dialog at 700") << 700 << "revisao" << false << "45min" << "Adicionar" << ""
                                                                     << "+45 min" << "revisao|45" << QStringList{} << true;
        // The name shown shrinks to the subject, but the request still needs the topic, which the
        // test compares with the block's id.
        QTest::newRow("implicit topic keeps its topic id") << 390 << "questoes" << true << "60min" << "Adicionar" << "" << "+60 min"
                                                           << "questoes|60" << QStringList{} << true;
        // The tap changes the amount shown, yet leaving with "Cancelar" sends nothing and answers
        // false.
        QTest::newRow("cancelled") << 1024 << "teoria" << false << "15min" << "Cancelar" << "" << "+15 min" << "" << QStringList{}
                                   << false;
        QTest::newRow("dismissed") << 390 << "teoria" << false << "" << "dismiss" << "" << "+25 min" << "" << QStringList{} << false;
        // "Adicionar" together with result false is what leads the test into its refused branch.
        // The amount stays at 30 after the refusal.
        QTest::newRow("the round is full") << 1440 << "teoria" << false << "30min" << "Adicionar" << "block_limit_reached" << "+30 min"
                                           << "teoria|30" << QStringList{"erro: Sua rodada já está com o máximo de 120 blocos."} << false;
    }

    // Follows the dialog from its preset amount to the round afterwards, which must have grown by
    // exactly one block or not at all.
    void needMoreTime()
    {
        QFETCH(int, width);
        QFETCH(QString, intent);
        QFETCH(bool, implicit);
        QFETCH(QString, tap);
        QFETCH(QString, leave);
        QFETCH(QString, failure);
        QFETCH(QString, amount);
        QFETCH(QString, sent);
        QFETCH(QStringList, toasts);
        QFETCH(bool, result);
        QWidget *host = m_world.window(width);
        StudyBlock block = firstPending(*m_blocks);
        block.intent = blockIntentParse(intent);
        block.topicImplicit = implicit;
        // Taken before the dialog opens, as the reference for both outcomes at the end.
        const int before = int(m_blocks->roundBlocks()->blocks.size());
        if (!failure.isEmpty())
            QVERIFY(failBlockCall(m_world, QStringLiteral("add_study_block"), failure));
        m_world.clearLog();
        TaskResult<bool> run = startTask(NeedMoreTimeDialog::show(host, QColor(0xFF29B6F6), block, m_blocks.get()));
        auto *dialog = m_world.waitForSheet<NeedMoreTimeDialog>();
        QVERIFY(dialog);
        QCOMPARE(formOf(dialog), width >= 700 ? QStringLiteral("dialog") : QStringLiteral("sheet"));
        const QStringList names = accessibleNames(dialog);
        QVERIFY2(names.contains(implicit ? block.subjectName : block.path()), qPrintable(names.join(QLatin1Char('|'))));
        // Checked before any tap: the preset is 25 in every row, whatever length the block itself
        // has.
        QCOMPARE(dialog->amountText(), QStringLiteral("+25 min"));
        if (!tap.isEmpty())
            QVERIFY(tapControl(dialog, tap));
        QCOMPARE(dialog->amountText(), amount);
        snapshotWindow(host, QStringLiteral("need-more-time"));
        if (leave == QLatin1String("dismiss")) {
            closePlanningSheet(dialog);
        } else if (leave == QLatin1String("Cancelar")) {
            pressWidget(dialog->cancelButton());
        } else {
            pressWidget(dialog->addButton());
            // The reply may be in already, so a finished task is accepted; the checks of the
            // locked state run only when it is not.
            QVERIFY(dialog->adding() || run.finished());
            // Nothing reacts while the block is being added.
            if (!run.finished()) {
                QCOMPARE(dialog->addButton()->shownLabel(), QStringLiteral("Adicionando..."));
                QVERIFY(!dialog->cancelButton()->isEnabled());
                QVERIFY(!dialog->chip(15)->isEnabled());
                // A second press while adding; the single body expected further down shows that it
                // was ignored.
                pressWidget(dialog->addButton());
            }
        }
        // An accepted block, a cancel and a dismissal end the task by themselves. What remains is
        // the refusal, where the dialog stays open with its amount and has to be closed by hand,
        // which then answers false.
        if (result || leave != QLatin1String("Adicionar")) {
            QVERIFY(waitUntil([&] { return run.finished(); }, 10000));
            QCOMPARE(run.value(), result);
        } else {
            QVERIFY(m_world.waitForToast());
            QVERIFY(!run.finished());
            QVERIFY(!dialog->adding());
            QCOMPARE(dialog->amountText(), amount);
            closePlanningSheet(dialog);
            QVERIFY(waitUntil([&] { return run.finished(); }, 5000));
            QVERIFY(!run.value());
        }
        const std::vector<Json> bodies = m_world.sent(QStringLiteral("add_study_block"));
        // Zero bodies for a cancel or dismissal; one otherwise, the refused request included.
        QCOMPARE(int(bodies.size()), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty()) {
            const Json &b = bodies.front();
            QCOMPARE(jsonText(b, "p_topic_id"), block.topicId);
            QCOMPARE(jsonText(b, "p_intent") + QLatin1Char('|') + jsonText(b, "p_minutes"), sent);
            // The note is a fixed sentence that marks the block as reinforcement, not something
            // the student types.
            QCOMPARE(jsonText(b, "p_note"), QStringLiteral("Reforço: não fixei da primeira vez"));
        }
        QCOMPARE(m_world.toasts(), toasts);
        if (result) {
            QVERIFY(waitUntil([&] { return int(m_blocks->roundBlocks()->blocks.size()) == before + 1; }, 5000));
            bool found = false;
            // The new block is looked for by topic, intent and note, so the test does not depend
            // on where in the round the engine puts it.
            for (const StudyBlock &b : m_blocks->roundBlocks()->blocks)
                found = found || (b.topicId == block.topicId && blockIntentWire(b.intent) == intent
                                  && b.note == QStringLiteral("Reforço: não fixei da primeira vez"));
            QVERIFY(found);
        } else {
            QCOMPARE(int(m_blocks->roundBlocks()->blocks.size()), before);
        }
    }

    // ---- mastery check-in ----

    void checkin_data()
    {
        // Covers the reason a check-in is asked for, the answer given and what the engine does
        // with it. The result column names the one effect expected in the reply, or "none" when
        // show() comes back empty.
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("reason"); // "topic_end", "review", "slow", "fast" or "" for none
        QTest::addColumn<bool>("implicit");
        // An empty sent column goes with "Agora não" and "dismiss"; the other labels are answers.
        QTest::addColumn<QString>("tap");    // an answer's label, "Agora não" or "dismiss"
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("answeredBefore");
        QTest::addColumn<QString>("line");   // the context line, %1 the name
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("sent");   // p_mastery, "" when nothing went
        QTest::addColumn<int>("sounds");
        QTest::addColumn<QString>("result"); // "none", "answered", "already", "deferred", "review", "extra"

        // "Dominei" goes out as yes and is the one answer expected to play the success sound.
        // After a full pass the engine reports the mastery as deferred.
        QTest::newRow("Dominei after a pass, sheet at 699") << 699 << "topic_end" << false << "Dominei" << "" << false
                                                           << "Você terminou uma passada inteira de %1." << 0xE0D1 << "yes" << 1
                                                           << "deferred";
        // "Preciso revisar" goes out as partial: no sound, and the engine adds a review. For the
        // implicit topic the line names the subject.
        QTest::newRow("review of an implicit topic, dialog at 700") << 700 << "review" << true << "Preciso revisar" << "" << false
                                                                    << "Você revisou %1. Ainda lembrava bem?" << 0xE146 << "partial"
                                                                    << 0 << "review";
        // "Ainda não entendi" goes out as no, and the engine answers with one extra block.
        QTest::newRow("slow, not understood") << 390 << "slow" << false << "Ainda não entendi" << "" << false
                                              << "Esse bloco de %1 levou bem mais tempo que o planejado." << 0xE296 << "no" << 0 << "extra";
        QTest::newRow("fast") << 1024 << "fast" << false << "Agora não" << "" << false
                              << "Esse bloco de %1 fechou bem mais rápido que o planejado." << 0xE1B4 << "" << 0 << "none";
        // Without a reason the line consists of the name alone, hence the bare %1.
        QTest::newRow("no reason: the name alone") << 1440 << "" << false << "dismiss" << "" << false << "%1" << 0xE07C << "" << 0
                                                   << "none";
        // A filled sent column with result "none" marks the refusal: the request goes out, but the
        // sound must wait for an accepted answer and so is not played.
        QTest::newRow("refused: back to asking, no sound") << 390 << "topic_end" << false << "Dominei" << "invalid_mastery" << false
                                                           << "Você terminou uma passada inteira de %1." << 0xE0D1 << "yes" << 0
                                                           << "none";
        // The block is first answered with no directly through the controller. The sheet's yes is
        // then reported as already answered, and the sound is still expected once.
        QTest::newRow("answered elsewhere before") << 1024 << "topic_end" << false << "Dominei" << "" << true
                                                   << "Você terminou uma passada inteira de %1." << 0xE0D1 << "yes" << 1
                                                   << "already";
    }

    // Opens the sheet on a block the engine is really waiting for, while the reason and the
    // implicit flag are set on a copy. The line and icon can thus be tested freely, and the answer
    // still refers to a block the engine accepts.
    void checkin()
    {
        QFETCH(int, width);
        QFETCH(QString, reason);
        QFETCH(bool, implicit);
        QFETCH(QString, tap);
        QFETCH(QString, failure);
        QFETCH(bool, answeredBefore);
        QFETCH(QString, line);
        QFETCH(int, icon);
        QFETCH(QString, sent);
        QFETCH(int, sounds);
        QFETCH(QString, result);
        // Declared before the seam that refers to it, so it is destroyed after the seam and
        // outlives the substitution.
        RecordingAudioPlayers audio;
        system::ScopedSeam<system::AudioPlayers> seam(audio);
        AudioHelper::resetForTests();
        QWidget *host = m_world.window(width);
        // Completes real blocks as far as needed, since the engine has to have a check-in open for
        // this block id.
        std::optional<StudyBlock> waiting = blockWithCheckin(*m_blocks);
        QVERIFY(waiting);
        StudyBlock block = *waiting;
        block.topicImplicit = implicit;
        // The lambda is called on the spot to choose the value. "topic_end" has no test of its own
        // and falls through to the last return.
        block.checkinReason = reason.isEmpty() ? std::nullopt : std::optional<CheckinReason>([&] {
            if (reason == QLatin1String("review"))
                return CheckinReason::review;
            if (reason == QLatin1String("slow"))
                return CheckinReason::slow;
            if (reason == QLatin1String("fast"))
                return CheckinReason::fast;
            return CheckinReason::topicEnd;
        }());
        // Answered after the copy was taken, so the sheet still sees a block waiting for its
        // check-in.
        if (answeredBefore) {
            KELVRA_AWAIT(first, m_blocks->submitCheckin(block.id, QStringLiteral("no")));
            QVERIFY(first.value());
        }
        // Armed after any earlier answer, because the single refusal would otherwise be spent on
        // that one.
        if (!failure.isEmpty())
            QVERIFY(failBlockCall(m_world, QStringLiteral("submit_study_checkin"), failure));
        // Also removes the earlier answer from the log, which leaves the sheet's own request as
        // the one that is counted.
        m_world.clearLog();
        TaskResult<std::optional<StudyCheckinResult>> run = startTask(MasteryCheckinSheet::show(host, block, m_blocks.get()));
        auto *sheet = m_world.waitForSheet<MasteryCheckinSheet>();
        QVERIFY(sheet);
        QCOMPARE(formOf(sheet), width >= 700 ? QStringLiteral("dialog") : QStringLiteral("sheet"));
        const QString name = implicit ? block.subjectName : block.topicName;
        QCOMPARE(MasteryCheckinSheet::contextLine(block), line.arg(name));
        QCOMPARE(int(MasteryCheckinSheet::reasonIcon(block)), icon);
        const QStringList names = accessibleNames(sheet);
        // The three answers must follow one another directly, from the weakest to the strongest.
        // indexOf gives -1 for a missing label, and the first condition rules that out.
        const int no = int(names.indexOf(QStringLiteral("Ainda não entendi")));
        QVERIFY2(no >= 0 && names.indexOf(QStringLiteral("Preciso revisar")) == no + 1 && names.indexOf(QStringLiteral("Dominei")) == no + 2,
                 qPrintable(names.join(QLatin1Char('|'))));
        snapshotWindow(host, QStringLiteral("mastery-checkin"));
        if (tap == QLatin1String("dismiss")) {
            closePlanningSheet(sheet);
        } else {
            QVERIFY(tapControl(sheet, tap));
        }
        const bool answering = !sent.isEmpty();
        // A quick reply can end the task before this point, and then there is no intermediate
        // state to look at.
        if (answering && !run.finished()) {
            // While the answer is in flight the other rows are dimmed and take no tap.
            QVERIFY(sheet->answerRow(sent)->loading());
            // The chosen row shows that it is loading and is not dimmed; the remaining ones are
            // dimmed.
            for (const CheckinAnswer &a : MasteryCheckinSheet::answers())
                QCOMPARE(sheet->answerRow(QString::fromLatin1(a.wire))->dimmed(), QString::fromLatin1(a.wire) != sent);
            QVERIFY(!sheet->laterButton()->isEnabled());
            snapshotWindow(host, QStringLiteral("mastery-checkin-sending"));
            // Taps a row other than the one sent: "Preciso revisar" when yes is under way,
            // "Dominei" otherwise. Neither this nor the later button may add a request, which the
            // body count below confirms.
            QVERIFY(tapControl(sheet, sent == QLatin1String("yes") ? QStringLiteral("Preciso revisar") : QStringLiteral("Dominei")));
            pressWidget(sheet->laterButton());
        }
        // Unlike the other sheets, this one reports a refusal by going back to its question and
        // without a toast. The sheet stays open and is closed here.
        if (result == QLatin1String("none") && answering) {
            // Refused: every row is offered again, no toast.
            QVERIFY(waitUntil([&] { return !sheet->inFlight(); }, 10000));
            QVERIFY(!run.finished());
            for (const CheckinAnswer &a : MasteryCheckinSheet::answers())
                QVERIFY(!sheet->answerRow(QString::fromLatin1(a.wire))->dimmed());
            QVERIFY(sheet->laterButton()->isEnabled());
            QVERIFY(m_world.toasts().isEmpty());
            closePlanningSheet(sheet);
        }
        QVERIFY(waitUntil([&] { return run.finished(); }, 10000));
        const std::vector<Json> bodies = m_world.sent(QStringLiteral("submit_study_checkin"));
        QCOMPARE(int(bodies.size()), answering ? 1 : 0);
        if (answering) {
            QCOMPARE(jsonText(bodies.front(), "p_block_id"), block.id);
            QCOMPARE(jsonText(bodies.front(), "p_mastery"), sent);
        }
        const std::optional<StudyCheckinResult> answer = run.value();
        QCOMPARE(answer.has_value(), result != QLatin1String("none"));
        if (answer) {
            // Each field is compared in every answered row, so an effect that belongs to another
            // row fails as well. In the "already" row, for example, the mastery must not be
            // reported as deferred although the answer was yes.
            QCOMPARE(answer->alreadyAnswered, result == QLatin1String("already"));
            QCOMPARE(answer->masteryDeferred, result == QLatin1String("deferred"));
            QCOMPARE(answer->reviewAdded, result == QLatin1String("review"));
            QCOMPARE(answer->extraBlocksAdded, result == QLatin1String("extra") ? 1 : 0);
            // The caller of show() and the controller must hold the same result.
            QCOMPARE(*answer, *m_blocks->lastCheckin());
        }
        // Waiting helps only when a sound is expected; with 0 the condition would hold at once.
        // The exact comparison after the events are processed catches both a surplus sound and one
        // that should not have come.
        if (sounds > 0)
            QVERIFY(waitUntil([&] { return audio.plays(QStringLiteral("success")) == sounds; }, 5000));
        QCoreApplication::processEvents();
        QCOMPARE(audio.plays(QStringLiteral("success")), sounds);
    }

    // ---- manual study ----

    void manualSession_data()
    {
        // Rows run from the suggested length through the steps to the request. Amount and slider
        // are separate columns because they can differ: the slider does not go below 5.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("suggested");
        QTest::addColumn<QStringList>("steps"); // "chip:N", "slider:N", "pick:-D" (days back), "pick:none"
        QTest::addColumn<QString>("leave");     // "Registrar", "Cancelar", "dismiss" or "dismiss-saving"
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("slider");
        QTest::addColumn<QString>("chip");      // the selected chip, "" for none
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("sent");      // minutes|studied_at, "" when nothing went
        QTest::addColumn<bool>("result");

        // 23:30 on 2 June in São Paulo, three hours behind UTC, is 02:30 on 3 June in UTC. The
        // date in the request is therefore a day ahead of the one the student sees.
        const QString now = QStringLiteral("2026-06-03T02:30:00.000Z");
        // A suggestion above the range is cut to 240, for which there is no chip.
        QTest::newRow("300 opens at 240, today, dialog at 390") << 390 << 300 << QStringList{} << "Registrar" << "240 min" << 240 << ""
                                                                << "Hoje" << "240|" + now << true;
        // The lower end is 1 minute. The slider rests on its own minimum of 5, while the text
        // shows 1.
        QTest::newRow("0 opens at 1") << 1024 << 0 << QStringList{} << "Cancelar" << "1 min" << 5 << "" << "Hoje" << "" << false;
        // The slider's resting place must not leak into the request: 3 is sent, not 5.
        QTest::newRow("3 rests the slider at 5 and sends 3") << 699 << 3 << QStringList{} << "Registrar" << "3 min" << 5 << "" << "Hoje"
                                                             << "3|" + now << true;
        // An earlier day is registered at 20:00 local time, which is 23:00 UTC on the same date.
        QTest::newRow("45 yesterday at 20:00") << 700 << 30 << QStringList{"chip:45", "pick:-1"} << "Registrar" << "45 min" << 45 << "45min"
                                               << "Ontem" << "45|2026-06-01T23:00:00.000Z" << true;
        // Moving the slider replaces the chip's choice, and 50 matches no chip.
        QTest::newRow("the slider to 50 leaves no chip") << 1440 << 45 << QStringList{"chip:45", "slider:50"} << "Registrar" << "50 min" << 50
                                                         << "" << "Hoje" << "50|" + now << true;
        // Going back to today must restore the current moment; a leftover 20:00 from the first
        // pick would show in studied_at.
        QTest::newRow("yesterday then today again") << 390 << 30 << QStringList{"pick:-1", "pick:0"} << "Registrar" << "30 min" << 30
                                                    << "30min" << "Hoje" << "30|" + now << true;
        // Six days back is the first day the picker offers: 2 June minus 6 is 27 May.
        QTest::newRow("the earliest day") << 1024 << 60 << QStringList{"pick:-6"} << "Registrar" << "60 min" << 60 << "60min" << "27/05"
                                          << "60|2026-05-27T23:00:00.000Z" << true;
        // A cancelled picker keeps the day chosen before it, here 31 May, and does not fall back
        // to today.
        QTest::newRow("the picker cancelled") << 1024 << 15 << QStringList{"pick:-2", "pick:none"} << "Registrar" << "15 min" << 15
                                              << "15min" << "31/05" << "15|2026-05-31T23:00:00.000Z" << true;
        QTest::newRow("dismissed") << 390 << 90 << QStringList{} << "dismiss" << "90 min" << 90 << "90min" << "Hoje" << "" << false;
        // The request is already out, so the engine credits the time, but show() answers with
        // nothing: sent is filled while result is false.
        QTest::newRow("dismissed while saving") << 1024 << 30 << QStringList{} << "dismiss-saving" << "30 min" << 30 << "30min" << "Hoje"
                                                << "30|" + now << false;
    }

    // Plays the steps against the dialog, compares what it shows, and then leaves it in the way
    // the row names. The day picker is answered from the script in SheetWorld, so no picker window
    // opens.
    void manualSession()
    {
        QFETCH(int, width);
        QFETCH(int, suggested);
        QFETCH(QStringList, steps);
        QFETCH(QString, leave);
        QFETCH(QString, amount);
        QFETCH(int, slider);
        QFETCH(QString, chip);
        QFETCH(QString, day);
        QFETCH(QString, sent);
        QFETCH(bool, result);
        // Set before the dialog opens, because the day shown and the UTC time sent both depend on
        // the local zone.
        ScopedTimeZone zone("America/Sao_Paulo");
        QWidget *host = m_world.window(width);
        const StudyBlock block = firstPending(*m_blocks);
        // The scripted pickers belong to the world object, which is reused from row to row, and
        // stop() does not empty them.
        m_world.pickers.dates.clear();
        m_world.pickers.dateRequests.clear();
        m_world.clearLog();
        // Must agree with the session's fixed clock, as the picker's range and the scripted
        // answers are calculated from it.
        const QDate today(2026, 6, 2);
        TaskResult<std::optional<StudyCreditResult>> run = startTask(ManualSessionDialog::show(
            host, QColor(0xFF8B45A3), &m_world.controller(), block.topicId, suggested, block.topicName, block.subjectName));
        auto *dialog = m_world.waitForSheet<ManualSessionDialog>();
        QVERIFY(dialog);
        // A dialog at each width in the table, also at 390 and 699, where the other sheets come up
        // from below.
        QCOMPARE(formOf(dialog), QStringLiteral("dialog"));
        QVERIFY(accessibleNames(dialog).contains(block.subjectName + QStringLiteral(" › ") + block.topicName));
        for (const QString &step : steps) {
            const QString arg = step.section(QLatin1Char(':'), 1);
            if (step.startsWith(QLatin1String("chip:"))) {
                QVERIFY(tapControl(dialog, arg + QStringLiteral("min")));
            } else if (step.startsWith(QLatin1String("slider:"))) {
                dialog->slider()->dragTo(arg.toDouble());
            } else {
                // The answer is queued before the press, since the picker takes it the moment it
                // is asked. "none" queues an empty optional, which means cancelled; "-1" becomes 1
                // June.
                m_world.pickers.dates.push_back(arg == QLatin1String("none") ? std::optional<QDate>()
                                                                            : std::optional<QDate>(today.addDays(arg.toInt())));
                // Remembering the count lets the wait below recognise this press's request and not
                // one from an earlier step.
                const int asked = int(m_world.pickers.dateRequests.size());
                pressWidget(dialog->dayRow());
                QVERIFY(waitUntil([&] { return int(m_world.pickers.dateRequests.size()) == asked + 1; }, 5000));
                // Lets the dialog take in the picker's answer before the next step runs.
                QCoreApplication::processEvents();
                const PlanningDateRequest &r = m_world.pickers.dateRequests.back();
                // Today and the six days before it, seven days in total.
                QCOMPARE(r.first, today.addDays(-6));
                QCOMPARE(r.last, today);
                QCOMPARE(r.helpText, QStringLiteral("Quando você estudou?"));
            }
        }
        // Polled, because the day changes only when the dialog continues after the picker's
        // answer.
        QVERIFY(waitUntil([&] { return dialog->dayText() == QStringLiteral("Quando: ") + day; }, 5000));
        QCOMPARE(dialog->amountText(), amount);
        QCOMPARE(int(dialog->slider()->value()), slider);
        QString selected;
        // As in the block edit, the labels are strung together so that two selected chips cannot
        // pass.
        for (int minutes : ManualSessionDialog::kChoices)
            if (dialog->chip(minutes)->isSelected())
                selected += QString::number(minutes) + QStringLiteral("min");
        QCOMPARE(selected, chip);
        snapshotWindow(host, QStringLiteral("manual-session"));
        if (leave == QLatin1String("Cancelar")) {
            pressWidget(dialog->cancelButton());
        } else if (leave == QLatin1String("dismiss")) {
            closePlanningSheet(dialog);
        } else {
            pressWidget(dialog->saveButton());
            // Everything checked in this branch depends on the save still running; unlike the
            // block edit, this dialog locks all its controls meanwhile.
            QVERIFY(dialog->saving());
            QCOMPARE(dialog->saveButton()->shownLabel(), QStringLiteral("Salvando..."));
            QVERIFY(!dialog->cancelButton()->isEnabled());
            QVERIFY(!dialog->dayRow()->isEnabled());
            QVERIFY(!dialog->slider()->isEnabled());
            QVERIFY(!dialog->chip(15)->isEnabled());
            pressWidget(dialog->saveButton());
            if (leave == QLatin1String("dismiss-saving"))
                closePlanningSheet(dialog);
        }
        QVERIFY(waitUntil([&] { return run.finished(); }, 10000));
        const std::optional<StudyCreditResult> credit = run.value();
        QCOMPARE(credit.has_value(), result);
        // Leaving while saving ends the task at once, possibly before the request is in the log,
        // so the log needs a wait of its own.
        if (!sent.isEmpty())
            QVERIFY(waitUntil([&] { return !m_world.sent(QStringLiteral("mark_topic_studied_manual")).empty(); }, 10000));
        const std::vector<Json> bodies = m_world.sent(QStringLiteral("mark_topic_studied_manual"));
        QCOMPARE(int(bodies.size()), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty()) {
            QCOMPARE(jsonText(bodies.front(), "p_topic_id"), block.topicId);
            QCOMPARE(jsonText(bodies.front(), "p_minutes") + QLatin1Char('|') + jsonText(bodies.front(), "p_studied_at"), sent);
        }
        // The rows with 27/05 and 31/05 are left out: those days lie before Monday, 1 June, and do
        // not count towards this week's seconds.
        if (!sent.isEmpty() && (day == QLatin1String("Hoje") || day == QLatin1String("Ontem"))) {
            // Credited on the engine in this week (it began on Monday, yesterday), also when
            // the dialog was left while saving.
            const int seconds = sent.section(QLatin1Char('|'), 0, 0).toInt() * 60;
            // Compared for equality, so the topic must have no manual time this week before the
            // row runs. 45 minutes have to appear as 2700.
            QVERIFY(waitUntil([&] { return manualSecondsOf(m_world.controller(), block.topicId) == seconds; }, 10000));
        }
        if (credit) {
            QCOMPARE(credit->minutes, sent.section(QLatin1Char('|'), 0, 0).toInt());
            QVERIFY(credit->isManual);
            QCOMPARE(credit->newStreak, 1); // a first day, today's or an earlier one
        }
        // This dialog shows no toast for a successful registration either; its result goes back
        // through show().
        QVERIFY(m_world.toasts().isEmpty());
    }

    // A refused registration keeps the dialog and the student's choices, with the engine's text.
    void manualSessionRefused()
    {
        QWidget *host = m_world.window(390);
        const StudyBlock block = firstPending(*m_blocks);
        // The refusal is scripted. The dialog stays on today, so the engine would have no reason
        // of its own to find the date too old.
        QVERIFY(failBlockCall(m_world, QStringLiteral("mark_topic_studied_manual"), QStringLiteral("too_old")));
        TaskResult<std::optional<StudyCreditResult>> run = startTask(ManualSessionDialog::show(
            host, QColor(0xFF8B45A3), &m_world.controller(), block.topicId, 45, block.topicName, block.subjectName));
        auto *dialog = m_world.waitForSheet<ManualSessionDialog>();
        QVERIFY(dialog);
        pressWidget(dialog->saveButton());
        QVERIFY(m_world.waitForToast());
        QCOMPARE(m_world.toasts(), QStringList{QStringLiteral("erro: Só é possível registrar os últimos 7 dias.")});
        QVERIFY(!dialog->saving());
        // The suggested 45 must survive the refusal, so that a retry does not start over.
        QCOMPARE(dialog->amountText(), QStringLiteral("45 min"));
        QVERIFY(!run.finished());
        closePlanningSheet(dialog);
        QVERIFY(waitUntil([&] { return run.finished(); }, 5000));
        // Closing after a refusal answers like a cancel, with an empty optional.
        QVERIFY(!run.value());
    }

private:
    SheetWorld m_world;
    // Declared after m_world and therefore destroyed before it; between rows, cleanup releases it
    // in the same order.
    std::unique_ptr<StudyBlockController> m_blocks;
};

KELVRA_TEST_CLASS(TestBlockFlowSheets)

#include "tst_block_flow_sheets.moc"
