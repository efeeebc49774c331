// The study window editor as it opens and as windows are picked: a table of the cycle's
// state, windows and availability held by the controller and the declared daily time
// (held, fetched, answered late after the student's first edit) against the days,
// flexible amounts, note, presets and total shown; and a table of ranges picked through
// the time picker seam (the default start, the suggested end past midnight, an end not
// after the start, overlapping and touching windows, an edit onto itself and onto
// another window, a fourth window, cancelled pickers).

#include "core/widgets/planning/planning_chip.h"
#include "features/screens/study_cycle/utils/cycle_week_labels.h"
#include "features/screens/study_cycle/widgets/window_editor_chip.h"
#include "features/screens/study_cycle/widgets/window_editor_sheet.h"
#include "support/multi_test.h"
#include "time_sheet_support.h"

using namespace kelvra;
using namespace kelvra::test;

namespace {

// «Seg 1140-1260, Ter 600-660 (Cursinho)»: the windows the day rows hold, in order.
QString windowDays(const WindowEditorSheet &sheet)
{
    // Reads the editor's state, not the chips, so that a test can compare the two. Days run from
    // Sunday, weekday 0, to Saturday; a day without windows adds nothing, and a week without any
    // gives an empty string. The numbers are minutes after midnight: 1140 is 19:00.
    QStringList parts;
    for (int d = 0; d < WindowEditorState::kDays; ++d)
        for (const StudyWindow &w : sheet.editorState().day(d))
            parts << cycleWeekdayShort(d) + QStringLiteral(" %1-%2").arg(w.startMinute).arg(w.endMinute)
                    + (w.label ? QStringLiteral(" (%1)").arg(*w.label) : QString());
    return parts.join(QStringLiteral(", "));
}

// «Seg 1h30, Ter 1h30»: each day's selected flexible chip other than «Folga»; «Seg ?»
// when a day's amount selects none.
QString flexibleDays(const WindowEditorSheet &sheet)
{
    // Works from the chips' selection, which is what the student sees, and not from the minutes in
    // the state. That is how an amount without a chip of its own shows up: 75 minutes on Tuesday
    // selects nothing and reads «Ter ?».
    QStringList parts;
    for (int d = 0; d < WindowEditorState::kDays; ++d) {
        QString selected;
        for (int amount : WindowEditorState::flexibleChoices())
            if (sheet.flexibleChip(d, amount)->isSelected())
                selected = sheet.flexibleChip(d, amount)->label();
        // No selection and «Folga» are different cases. «Folga» is a day off and is left out to
        // keep the expected texts short, whereas a day with nothing selected has to be visible in
        // the result.
        if (selected.isEmpty())
            parts << cycleWeekdayShort(d) + QStringLiteral(" ?");
        else if (selected != QLatin1String("Folga"))
            parts << cycleWeekdayShort(d) + QLatin1Char(' ') + selected;
    }
    return parts.join(QStringLiteral(", "));
}

// The chips of a day row as they read.
QStringList chipLabels(const WindowEditorSheet &sheet, int weekday)
{
    // Taken from the row's widgets in the order the sheet gives them, so a row that was not
    // rebuilt after a change is noticed even when the state is right.
    QStringList out;
    for (WindowEditorChip *chip : sheet.windowChips(weekday))
        out << chip->label();
    return out;
}

// The body that replaces the student's windows. The timer goal is left unsynced, as seeding is not
// meant to move it.
Json windowsBody(std::initializer_list<Json> windows)
{
    // Started as an array on purpose: with no windows the body must carry an empty list, which
    // clears them, and a Json that was never filled would be null.
    Json days = Json::array();
    for (const Json &w : windows)
        days.push_back(w);
    return Json{{"p_days", days}, {"p_sync_timer_goal", false}};
}

} // namespace

// Nothing is saved in these tests: they look at what the sheet shows on opening and after edits,
// and end by checking that it has not answered. The state in the editor and the text on its
// widgets are compared separately, so that neither can drift from the other.
class TestWindowEditorSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { m_world.stop(); }

    void opens_data()
    {
        // The setup names are carried out by prepare(), except «empty», which is decided when the
        // world starts. The edit uses «preset:label» or «flexible:weekday:minutes», and its being
        // filled in is also what holds back the profile's answer.
        QTest::addColumn<QString>("setup");   // what the student's cycle holds before the sheet opens
        QTest::addColumn<QString>("held");    // the declared time in memory
        QTest::addColumn<QString>("fetched"); // the declared time a profile read answers
        QTest::addColumn<QString>("edit");    // done before a late answer arrives; empty: answered at once
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("flexible");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("firstPreset");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("asked"); // profile reads

        // Five windows of two hours, 19:00 to 21:00 from Monday to Friday, which make the 10h per
        // week of the first row.
        const QString fixtureDays = QStringLiteral("Seg 1140-1260, Ter 1140-1260, Qua 1140-1260, Qui 1140-1260, Sex 1140-1260");
        // A state in fixed mode carries each day's minutes of its windows as its availability.
        const QString fixtureMinutes = QStringLiteral("Seg 2h, Ter 2h, Qua 2h, Qui 2h, Sex 2h");
        // A student who already has windows keeps them: the declared time adds the «Meu tempo»
        // preset but changes no day and shows no note. As the value is held in memory, the profile
        // is not read.
        QTest::newRow("windows kept, a declaration held")
            << "fixture" << "60+" << "" << "" << fixtureDays << fixtureMinutes << "" << "Meu tempo (1h30, seg a sex)" << "10h por semana" << 0;
        // For an empty cycle 60+ counts as 90 minutes: each weekday gets a window from 1140 to
        // 1140 + 90 = 1230 and the same 1h30 as its flexible amount. Five times 90 is 450 minutes,
        // the 7h30 shown.
        QTest::newRow("new user, 60+ held")
            << "empty" << "60+" << "" << ""
            << "Seg 1140-1230, Ter 1140-1230, Qua 1140-1230, Qui 1140-1230, Sex 1140-1230"
            << "Seg 1h30, Ter 1h30, Qua 1h30, Qui 1h30, Sex 1h30"
            << "No cadastro você disse que tem cerca de 1h30 por dia. Já deixamos isso como ponto de partida."
            << "Meu tempo (1h30, seg a sex)" << "7h30 por semana" << 0;
        // Nothing is held in memory, so the profile is read once. The outcome has the same form as
        // with a held value: 2+ counts as 180 minutes, so the windows end at 1320 and the week
        // adds up to 15h.
        QTest::newRow("new user, 2+ fetched")
            << "empty" << "" << "2+" << ""
            << "Seg 1140-1320, Ter 1140-1320, Qua 1140-1320, Qui 1140-1320, Sex 1140-1320"
            << "Seg 3h, Ter 3h, Qua 3h, Qui 3h, Sex 3h"
            << "No cadastro você disse que tem cerca de 3h por dia. Já deixamos isso como ponto de partida."
            << "Meu tempo (3h, seg a sex)" << "15h por semana" << 1;
        // An unknown answer is treated as no declaration: no window, no amount, no note and no
        // «Meu tempo» preset, though the profile was read.
        QTest::newRow("new user, an answer of no known kind")
            << "empty" << "" << "muito" << "" << "" << "" << "" << "Manhã (2h)" << "Nenhum horário marcado" << 1;
        // The windows the student picked while the answer was on its way must not be overwritten.
        // The amounts were not touched, so they take the declared hour, and the total stays at the
        // 15h of the chosen preset.
        QTest::newRow("late 30-60 after a preset: only the amounts filled")
            << "empty" << "" << "30-60" << "preset:Noite (3h)"
            << "Seg 1140-1320, Ter 1140-1320, Qua 1140-1320, Qui 1140-1320, Sex 1140-1320"
            << "Seg 1h, Ter 1h, Qua 1h, Qui 1h, Sex 1h"
            << "No cadastro você disse que tem cerca de 1h por dia. Já deixamos isso como ponto de partida."
            << "Meu tempo (1h, seg a sex)" << "15h por semana" << 1;
        // The reverse case: Sunday's 30 minutes were entered, so the amounts stay as they are and
        // the windows are filled, 1140 to 1170 on weekdays. The total counts the mode on screen,
        // which is flexible, and so reads 30min and not 2h30.
        QTest::newRow("late 15-30 after an amount: only the windows filled")
            << "empty" << "" << "15-30" << "flexible:0:30"
            << "Seg 1140-1170, Ter 1140-1170, Qua 1140-1170, Qui 1140-1170, Sex 1140-1170" << "Dom 30min"
            << "No cadastro você disse que tem cerca de 30min por dia. Já deixamos isso como ponto de partida."
            << "Meu tempo (30min, seg a sex)" << "30min por semana" << 1;
        // Windows are made from the minutes of each day and begin at the day's start, 1380. They
        // cannot pass midnight: Monday's 120 minutes are cut to 1380–1440, the same as Wednesday's
        // 60. The flexible amounts keep the full 2h and 1h, hence the total of 3h.
        QTest::newRow("flexible minutes only, the day starting at 23:00")
            << "availability" << "2+" << "" << "" << "Seg 1380-1440, Qua 1380-1440" << "Seg 2h, Qua 1h" << ""
            << "Meu tempo (3h, seg a sex)" << "3h por semana" << 0;
        // The label is carried into the editor, and a window without one has none. With no
        // declared time either held or fetched, the profile is asked once and the first preset is
        // the ordinary «Manhã (2h)».
        QTest::newRow("labelled windows from the engine")
            << "labelled" << "" << "" << "" << "Ter 600-660 (Cursinho), Qui 1140-1200" << "Ter 1h, Qui 1h" << "" << "Manhã (2h)"
            << "2h por semana" << 1;
        // Only the reply with the windows is replaced, so the amounts still read two hours on each
        // weekday while the windows come down to Tuesday's. The total of 1h follows the windows,
        // as the mode is fixed.
        QTest::newRow("a window of weekday 9 is left out")
            << "weekday9" << "" << "" << "" << "Ter 600-660 (Cursinho)" << fixtureMinutes << "" << "Manhã (2h)" << "1h por semana" << 1;
    }
    void opens()
    {
        QFETCH(QString, setup);
        QFETCH(QString, held);
        QFETCH(QString, fetched);
        QFETCH(QString, edit);
        QFETCH(QString, days);
        QFETCH(QString, flexible);
        QFETCH(QString, note);
        QFETCH(QString, firstPreset);
        QFETCH(QString, total);
        QFETCH(int, asked);
        // A new student is a world started with false; the other setups start from the existing
        // cycle and change it in prepare().
        QVERIFY2(m_world.start(setup != QLatin1String("empty")), qPrintable(m_world.cycle().session().error()));
        prepare(setup);
        // Put in place before the sheet is shown, since the sheet may look for the declared time
        // as soon as it opens. The last argument holds the fetched answer back until answerLate().
        ScopedDeclaredTime declared(optionalText(held), optionalText(fetched), !edit.isEmpty());
        auto answer = startSheet(WindowEditorSheet::show(m_world.window(390), &m_world.controller()));
        auto *sheet = m_world.waitForSheet<WindowEditorSheet>();
        QVERIFY(sheet);
        if (!edit.isEmpty()) {
            // The edit waits until the profile has been asked. Only then is the answer truly on
            // its way while the student edits, which is the situation these rows describe.
            QVERIFY(waitUntil([&] { return declared.gate.asked == 1; }));
            const QStringList parts = edit.split(QLatin1Char(':'));
            if (parts.front() == QLatin1String("preset")) {
                WindowEditorChip *chip = nullptr;
                for (WindowEditorChip *c : sheet->presetChips())
                    if (c->label() == parts.at(1))
                        chip = c;
                QVERIFY(chip);
                pressWidget(chip);
            } else {
                // The amount chips belong to flexible mode, so the sheet is switched to it first,
                // as a student would do.
                pressWidget(sheet->modeChip(true));
                pressWidget(sheet->flexibleChip(parts.at(1).toInt(), parts.at(2).toInt()));
            }
            declared.answerLate();
        }
        // With a read expected, the count alone is not enough: the answer must have been let
        // through too. Rows that expect none pass at once, as there is no answer to wait for.
        QVERIFY(waitUntil([&] { return declared.gate.asked == asked && (asked == 0 || declared.gate.isOpen()); }));
        // Gives the queued events a turn, so that the amounts, note and presets filled from the
        // answer are on the widgets before they are read.
        QCoreApplication::processEvents();
        QCOMPARE(windowDays(*sheet), days);
        QCOMPARE(flexibleDays(*sheet), flexible);
        QCOMPARE(sheet->declaredNote(), note);
        QCOMPARE(sheet->presetChips().front()->label(), firstPreset);
        // «Meu tempo» is added in front of the six ordinary presets and replaces none of them.
        QCOMPARE(sheet->presetChips().size(), firstPreset.startsWith(QLatin1String("Meu tempo")) ? 7 : 6);
        QCOMPARE(sheet->totalText(), total);
        // An end at minute 1440 must read 24:00. Shown as 00:00, the window would seem to end
        // before it starts.
        if (setup == QLatin1String("availability"))
            QCOMPARE(chipLabels(*sheet, 1), QStringList{"23:00 – 24:00"});
        QVERIFY(!answer.done());
    }

    // The day rows read their windows as «19:00 – 21:00», a day box per weekday, and an
    // add chip only below three windows, with its label only on an empty day; the flexible
    // rows select the day's amount, none for an amount they do not offer.
    void dayRowsReadTheirWindows()
    {
        QVERIFY(m_world.start());
        // Monday is filled to the limit of three windows and Wednesday has one, which gives a full
        // row, a partly filled row and, on the other days, empty rows.
        QVERIFY(rpcSucceeded(QStringLiteral("set_study_windows_bulk"),
                             windowsBody({Json{{"weekday", 1}, {"start_minute", 450}, {"end_minute", 570}},
                                          Json{{"weekday", 1}, {"start_minute", 840}, {"end_minute", 960}},
                                          Json{{"weekday", 1}, {"start_minute", 1140}, {"end_minute", 1260}},
                                          Json{{"weekday", 3}, {"start_minute", 1140}, {"end_minute", 1200}}})));
        // Tuesday gets 75 minutes, an amount the engine accepts but no chip offers. The other days
        // are zero, so the total of 1h15 shows that the amount still counts when no chip is
        // selected.
        Json days = Json::array();
        for (int d = 0; d < 7; ++d)
            days.push_back(Json{{"weekday", d}, {"minutes", d == 2 ? 75 : 0}});
        QVERIFY(rpcSucceeded(QStringLiteral("set_study_availability_bulk"), Json{{"p_days", days}, {"p_sync_timer_goal", false}}));
        QVERIFY(rpcSucceeded(QStringLiteral("set_study_cycle_preferences"), Json{{"p_flexible_schedule", true}}));
        QVERIFY(reloadController(m_world.controller()));
        ScopedDeclaredTime declared(std::nullopt, std::nullopt, false);
        auto answer = startSheet(WindowEditorSheet::show(m_world.window(390), &m_world.controller()));
        auto *sheet = m_world.waitForSheet<WindowEditorSheet>();
        QVERIFY(sheet);
        QVERIFY(sheet->modeChip(true)->isSelected() && !sheet->modeChip(false)->isSelected());
        QCOMPARE(sheet->modeLine(),
                 QStringLiteral("Só quanto tempo você tem em cada dia. O Hoje mostra a fila na ordem, sem horário marcado."));
        QCOMPARE(flexibleDays(*sheet), QStringLiteral("Ter ?"));
        QCOMPARE(sheet->totalText(), QStringLiteral("1h15 por semana"));
        // Selecting four hours on Saturday leaves Tuesday's unoffered amount alone: 75 + 240 = 315
        // minutes, or 5h15.
        pressWidget(sheet->flexibleChip(6, 240));
        QCOMPARE(flexibleDays(*sheet), QStringLiteral("Ter ?, Sáb 4h"));
        QCOMPARE(sheet->totalText(), QStringLiteral("5h15 por semana"));

        // Changing the mode brings back the windows as they were loaded. The total now counts them
        // and not the amounts: three windows of two hours on Monday and one hour on Wednesday make
        // 7h.
        pressWidget(sheet->modeChip(false));
        QCOMPARE(sheet->modeLine(), QStringLiteral("É daqui que sai a agenda de cada dia, com horário de verdade."));
        QCOMPARE(chipLabels(*sheet, 1), (QStringList{"07:30 – 09:30", "14:00 – 16:00", "19:00 – 21:00"}));
        // A full day has no add chip at all, so the accessor gives null; it is not a disabled
        // chip.
        QVERIFY(!sheet->addChip(1));
        QCOMPARE(chipLabels(*sheet, 3), QStringList{"19:00 – 20:00"});
        QVERIFY(sheet->addChip(3) && sheet->addChip(3)->label().isEmpty());
        QCOMPARE(sheet->addChip(0)->label(), QStringLiteral("Adicionar"));
        QCOMPARE(sheet->totalText(), QStringLiteral("7h por semana"));
        // A chip's remove button takes its window away at once; the row's add chip returns.
        QTest::mouseClick(sheet->windowChips(1).at(1)->removeButton(), Qt::LeftButton);
        // Lets the row be rebuilt before its chips are read again. Chip pointers taken before the
        // removal should not be used after this.
        QCoreApplication::processEvents();
        QCOMPARE(chipLabels(*sheet, 1), (QStringList{"07:30 – 09:30", "19:00 – 21:00"}));
        QVERIFY(sheet->addChip(1));
        QCOMPARE(sheet->totalText(), QStringLiteral("5h por semana"));
        QVERIFY(!answer.done());
    }

    void picksRanges_data()
    {
        // Each answer serves one picker, the start first and the end second. The asked column
        // lists every picker that opened as its title and the minute it offered, so a picker that
        // should not have opened shows up there.
        QTest::addColumn<QString>("action");   // add or edit:<start> on Monday (19:00–21:00, plus extras)
        QTest::addColumn<QString>("extras");   // more Monday windows, "start-end;…"
        QTest::addColumn<QString>("answers");  // picker answers: minutes, "keep" (the offer) or "-" (cancelled)
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("monday");
        QTest::addColumn<QString>("toast");

        // The start is offered at 19:00 whatever the day holds. The end follows from the answer
        // given: 600 + 120 = 720, which is kept, and the new window is sorted before the existing
        // one.
        QTest::newRow("add: 19:00 offered, the end two hours later")
            << "add" << "" << "600 keep" << "Começa às@1140 Termina às@720" << "600-720 1140-1260" << "";
        // The suggested end wraps at midnight: 1380 + 120 = 1500, less 1440, is 60. Keeping it
        // gives an end before the start, so the range is refused and Monday stays as it was.
        QTest::newRow("add: a start at 23:00 suggests 01:00, refused")
            << "add" << "" << "1380 keep" << "Começa às@1140 Termina às@60" << "1140-1260"
            << "aviso: O fim precisa vir depois do começo. Tente de novo.";
        QTest::newRow("add: an end equal to the start") << "add" << "" << "600 600" << "Começa às@1140 Termina às@720" << "1140-1260"
                                                        << "aviso: O fim precisa vir depois do começo. Tente de novo.";
        // 1200 lies inside the existing 1140–1260. The overlap is judged once both times are
        // known, so the two pickers still open.
        QTest::newRow("add: overlapping") << "add" << "" << "1200 1320" << "Começa às@1140 Termina às@1320" << "1140-1260"
                                          << "aviso: Esse horário se sobrepõe a outro do dia.";
        // A window may end at the very minute another starts, and the next row shows the same on
        // the other side. The two stay separate and are not merged into one.
        QTest::newRow("add: touching before") << "add" << "" << "1080 1140" << "Começa às@1140 Termina às@1200" << "1080-1140 1140-1260" << "";
        QTest::newRow("add: touching after") << "add" << "" << "1260 keep" << "Começa às@1140 Termina às@1380" << "1140-1260 1260-1380" << "";
        // Cancelling the start ends the whole action: the end is not asked for, and no toast is
        // shown, because cancelling is not an error.
        QTest::newRow("add: start cancelled") << "add" << "" << "-" << "Começa às@1140" << "1140-1260" << "";
        QTest::newRow("add: end cancelled") << "add" << "" << "600 -" << "Começa às@1140 Termina às@720" << "1140-1260" << "";
        // The limit is checked before anything is asked, so no picker opens and the answers are
        // empty.
        QTest::newRow("add: a fourth window") << "add" << "450-570;840-960" << "" << "" << "450-570 840-960 1140-1260"
                                              << "aviso: No máximo 3 janelas por dia.";
        // The window being edited must be left out of the overlap check, or it would collide with
        // itself. The pickers offer its own times, not the defaults used for adding.
        QTest::newRow("edit: the same times") << "edit:1140" << "" << "keep keep" << "Começa às@1140 Termina às@1260" << "1140-1260" << "";
        QTest::newRow("edit: moved before another, sorted again") << "edit:1140" << "600-720" << "300 420" << "Começa às@1140 Termina às@1260"
                                                                  << "300-420 600-720" << "";
        // 650–700 falls inside the other window, 600–720. The edit is refused as a whole and the
        // original 1140–1260 stays, so it must not be removed before the check.
        QTest::newRow("edit: onto another window") << "edit:1140" << "600-720" << "650 700" << "Começa às@1140 Termina às@1260"
                                                   << "600-720 1140-1260" << "aviso: Esse horário se sobrepõe a outro do dia.";
        QTest::newRow("edit: earlier in the day") << "edit:1140" << "600-720" << "780 900" << "Começa às@1140 Termina às@1260"
                                                  << "600-720 780-900" << "";
        // While editing, the offered end remains the window's own 1260 even when the start moves
        // to 1300. Keeping it is therefore refused, with no two-hour suggestion in its place.
        QTest::newRow("edit: a start after the end") << "edit:1140" << "" << "1300 keep" << "Começa às@1140 Termina às@1260"
                                                     << "1140-1260" << "aviso: O fim precisa vir depois do começo. Tente de novo.";
    }
    void picksRanges()
    {
        QFETCH(QString, action);
        QFETCH(QString, extras);
        QFETCH(QString, answers);
        QFETCH(QString, asked);
        QFETCH(QString, monday);
        QFETCH(QString, toast);
        QVERIFY(m_world.start());
        const bool editing = action.startsWith(QLatin1String("edit"));
        // Plain adds run on the windows the world starts with, which already have Monday at
        // 19:00–21:00. Edits need labelled windows to see what becomes of the label, and extras
        // need the whole list written anew.
        if (editing || !extras.isEmpty()) {
            Json days = Json::array();
            for (int d = 1; d <= 5; ++d)
                days.push_back(Json{{"weekday", d}, {"start_minute", 1140}, {"end_minute", 1260}, {"label", "Noite"}});
            // The extras are appended after the 19:00 window although they are earlier in the day,
            // so the order expected on Monday depends on sorting and not on the order they were
            // sent in.
            for (const QString &range : extras.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                days.push_back(Json{{"weekday", 1}, {"start_minute", range.section(QLatin1Char('-'), 0, 0).toInt()},
                                    {"end_minute", range.section(QLatin1Char('-'), 1, 1).toInt()}});
            QVERIFY(!callRpc(QStringLiteral("set_study_windows_bulk"), Json{{"p_days", days}, {"p_sync_timer_goal", false}}).contains("__error"));
            QVERIFY(reloadController(m_world.controller()));
        }
        // Declared before the seam that points to it, so that it is destroyed after it and the
        // picker service is never left with a dangling reference.
        EchoTimePickers pickers;
        system::ScopedSeam<PickerService> seam(pickers);
        // The words become picker replies: «-» is no value, a cancelled picker; «keep» is -1, by
        // which the fake returns the offered minute; anything else is the minute itself.
        for (const QString &a : answers.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            pickers.times.push_back(a == QLatin1String("-") ? std::nullopt : std::optional<int>(a == QLatin1String("keep") ? -1 : a.toInt()));
        ScopedDeclaredTime declared(std::nullopt, std::nullopt, false);
        QWidget *host = m_world.window(390);
        KindToastLog toasts(host);
        auto answer = startSheet(WindowEditorSheet::show(host, &m_world.controller()));
        auto *sheet = m_world.waitForSheet<WindowEditorSheet>();
        QVERIFY(sheet);
        // The sheet's own operations are run directly instead of through a click, so that the test
        // can wait for their end. A window to edit is named by its weekday and start minute, which
        // identify it because windows of a day do not overlap.
        auto run = action == QLatin1String("add") ? sheet->addWindow(1) : sheet->editWindow(1, action.section(QLatin1Char(':'), 1).toInt());
        auto done = runTask(std::move(run));
        QVERIFY(done.finished());
        QCOMPARE(pickers.asked.join(QLatin1Char(' ')), asked);
        QStringList shown;
        for (const StudyWindow &w : sheet->editorState().day(1)) {
            shown << QStringLiteral("%1-%2").arg(w.startMinute).arg(w.endMinute);
            // Only the engine's window at 19:00 came with a label.
            QVERIFY(!w.label || w.startMinute == 1140);
        }
        QCOMPARE(shown.join(QLatin1Char(' ')), monday);
        // The row must have as many chips as the state has windows, after refusals as well as
        // after changes, and its add chip must be missing exactly when there are three.
        QCOMPARE(int(sheet->windowChips(1).size()), int(sheet->editorState().day(1).size()));
        QCOMPARE(sheet->addChip(1) == nullptr, sheet->editorState().day(1).size() == 3);
        // Where no toast is expected the wait passes at once, and the comparison below still
        // catches one that has been shown. Where one is expected, the wait gives it up to two
        // seconds to appear.
        QVERIFY(waitUntil([&] { return toasts.shown.size() == (toast.isEmpty() ? 0 : 1); }, 2000) || toast.isEmpty());
        QCOMPARE(toasts.shown.join(QLatin1Char('|')), toast);
        // An edit that was taken drops the window's label; a refused one keeps it, and the
        // other days keep theirs.
        if (editing) {
            const QList<StudyWindow> &day = sheet->editorState().day(1);
            // Three outcomes meet here: after a refusal the 19:00 window is still there with
            // «Noite»; after a move nothing starts at 1140, which counts as no label; after an
            // edit to the same times the window is there but its label must be gone.
            const auto at1140 = std::find_if(day.begin(), day.end(), [](const StudyWindow &w) { return w.startMinute == 1140; });
            const std::optional<QString> label = at1140 == day.end() ? std::nullopt : at1140->label;
            QCOMPARE(label, toast.isEmpty() ? std::optional<QString>() : std::optional<QString>(QStringLiteral("Noite")));
            QCOMPARE(sheet->editorState().day(2).front().label, std::optional<QString>(QStringLiteral("Noite")));
        }
        QVERIFY(!answer.done());
    }

private:
    // Brings the engine to the named setup and reloads the controller, as the sheet reads its
    // state from there. The names «fixture» and «empty» change nothing and return before the
    // reload.
    void prepare(const QString &setup)
    {
        if (setup == QLatin1String("availability")) {
            // The windows are cleared first, so that the sheet has nothing but the minutes below
            // to build the days from.
            QVERIFY(!callRpc(QStringLiteral("set_study_windows_bulk"), windowsBody({})).contains("__error"));
            Json days = Json::array();
            for (int d = 0; d < 7; ++d)
                days.push_back(Json{{"weekday", d}, {"minutes", d == 1 ? 120 : d == 3 ? 60 : 0}});
            QVERIFY(!callRpc(QStringLiteral("set_study_availability_bulk"), Json{{"p_days", days}, {"p_sync_timer_goal", false}})
                         .contains("__error"));
            // The day's start at 1380 is 23:00, which leaves 60 minutes until midnight. Monday's
            // 120 minutes do not fit and Wednesday's 60 just do, so one setup covers both cases.
            QVERIFY(rpcSucceeded(QStringLiteral("set_study_cycle_preferences"),
                                 Json{{"p_day_start_minute", 1380}, {"p_flexible_schedule", true}}));
        } else if (setup == QLatin1String("labelled")) {
            QVERIFY(!callRpc(QStringLiteral("set_study_windows_bulk"),
                             windowsBody({Json{{"weekday", 2}, {"start_minute", 600}, {"end_minute", 660}, {"label", "Cursinho"}},
                                          Json{{"weekday", 4}, {"start_minute", 1140}, {"end_minute", 1200}}}))
                         .contains("__error"));
        } else if (setup == QLatin1String("weekday9")) {
            // The engine refuses such a window; a reply of the windows table brings one.
            QVERIFY(failNext(m_world.cycle().session(), QStringLiteral("/rest/v1/user_study_windows"), 200,
                             Json::array({Json{{"weekday", 9}, {"start_minute", 600}, {"end_minute", 700}},
                                          Json{{"weekday", 2}, {"start_minute", 600}, {"end_minute", 660}, {"label", "Cursinho"}}})));
        } else {
            return;
        }
        QVERIFY(reloadController(m_world.controller()));
    }

    SheetWorld m_world;
};

KELVRA_TEST_CLASS(TestWindowEditorSheet)

#include "tst_window_editor_sheet.moc"
