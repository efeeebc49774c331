// The weekly commitments sheet and the mock-exam sheet against the cycle engine over
// loopback. Commitments: the choices a sheet opens with (today's local weekday), a run of
// saves and a removal in one opening that the list and the button follow through the
// controller's reloads, the parameters sent, both success texts, the rows of commitments
// the sheet never offers (resumo, auto, four hours), the engine's limit of 14, and a save
// that outlives the sheet. Exam: the values it opens with (an event, the group's exam
// length, 180; Saturday; the exam's pace only with a date ahead), the chips, the hint, a
// save and a removal with their calls and texts, and failures that keep it open. Both at
// 390×844 and 1024×768, saved as pictures when asked.

#include "core/widgets/planning/planning_chip.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_sheet_frame.h"
#include <QScrollArea>
#include "features/screens/study_cycle/widgets/commitment_sheet.h"
#include "features/screens/study_cycle/widgets/exam_event_sheet.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/sheet_route.h"
#include "support/multi_test.h"
#include "support/scoped_time_zone.h"
#include "time_sheet_support.h"

using namespace kelvra;
using namespace kelvra::test;

namespace {

// An empty result means no chip is selected, which one examOpens row expects for the frequency.
// Two selected chips would read as "Seg,Ter", so comparing with a single label also checks that
// the section holds one choice.
QString selectedOf(const QList<PlanningChip *> &chips)
{
    QStringList out;
    for (PlanningChip *chip : chips)
        if (chip->isSelected())
            out << chip->label();
    return out.join(QLatin1Char(','));
}

// The labels come in the order of the list, so one comparison covers both which chips are offered
// and how they are sorted. Some labels contain spaces themselves, so the text is meant for
// comparing whole, not for splitting back.
QString labelsOf(const QList<PlanningChip *> &chips)
{
    QStringList out;
    for (PlanningChip *chip : chips)
        out << chip->label();
    return out.join(QLatin1Char(' '));
}

// The commitment rows on screen (a row replaced by a reload must be gone, not only hidden
// from the sheet's own list).
int rowsOnScreen(const QWidget *sheet)
{
    // The widget tree is searched by object name instead of asking rowTexts(), so a stale row
    // still parented to the sheet is counted as long as it shows. isVisible() is also false when
    // an ancestor is hidden, so the count is 0 while the sheet itself is not on screen.
    int n = 0;
    for (const QWidget *row : sheet->findChildren<QWidget *>(QStringLiteral("commitmentRow")))
        n += row->isVisible() ? 1 : 0;
    return n;
}

// The body of the last call to a procedure, without the ids the engine made.
QString lastSent(SheetWorld &world, const QString &procedure, std::initializer_list<const char *> drop)
{
    // With no call logged the result is a null string, which matches none of the expected bodies,
    // so the test fails at its comparison instead of reading back() of an empty vector.
    const std::vector<Json> bodies = world.sent(procedure);
    if (bodies.empty())
        return {};
    // The keys are erased from a copy. What remains is compared as text, so the order of the
    // parameters counts as well as their values.
    Json body = bodies.back();
    for (const char *key : drop)
        body.erase(key);
    return toJsonText(body);
}

} // namespace

// Each test opens a real sheet on a window of the shared world, presses its widgets and then
// checks three sides: what the sheet shows, what the backend was sent, and what the controller
// holds after its reload. show() ends when the sheet closes, so the started answer tells whether
// the sheet is still open. Writes run asynchronously, so checks on their results come after a
// waitUntil; checks that a write has begun come straight after the press.
class TestCommitmentExamSheets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before every data row, not once per function, so each row gets its own
    // start. A failure here keeps the row from running and reports the session's error.
    void init() { QVERIFY2(m_world.start(), qPrintable(m_world.cycle().session().error())); }
    // A failed QVERIFY or QCOMPARE returns from the test function early, and this still runs after
    // it, so tests need no stop of their own on their failure paths.
    void cleanup() { m_world.stop(); }

    // 02:30 UTC on 3 June 2026, a Wednesday, is 23:30 on Tuesday 2 June in Brasília, three hours
    // behind. The same instant is Wednesday 02:30 on the UTC machine and Wednesday 11:30 in Tokyo,
    // so a sheet that used the machine's own zone would choose "Qua" in those two rows.
    void commitmentOpensOnToday_data()
    {
        QTest::addColumn<QString>("utc");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("day");
        QTest::newRow("Tuesday night in Brasília") << "2026-06-03T02:30:00Z" << "America/Sao_Paulo" << "Ter";
        QTest::newRow("the same instant on a UTC machine: still Tuesday in Brasília") << "2026-06-03T02:30:00Z" << "UTC" << "Ter";
        QTest::newRow("and on a Tokyo machine") << "2026-06-03T02:30:00Z" << "Asia/Tokyo" << "Ter";
        QTest::newRow("a Sunday") << "2026-06-07T15:00:00Z" << "America/Sao_Paulo" << "Dom";
    }
    void commitmentOpensOnToday()
    {
        QFETCH(QString, utc);
        QFETCH(QString, zone);
        QFETCH(QString, day);
        ScopedTimeZone tz(zone.toLatin1().constData());
        // The session's clock comes back before the world stops: a later instant would let
        // its access token expire and start a refresh while the session is torn down.
        struct ClockBack {
            // A destructor does this so that the clock also comes back when a comparison fails and
            // leaves the function early. Locals are destroyed in reverse order, so this runs while
            // the time zone above is still in force and before cleanup() stops the world.
            ~ClockBack() { Clock::setFixed(CycleServiceSession::startTime()); }
        } clockBack;
        // The clock must be set before show(), because the day checked below is the one the sheet
        // chose while opening.
        Clock::setFixed(QDateTime::fromString(utc, Qt::ISODate));
        const StudyCycleSubject subject = m_world.controller().groups().front().subjects().front();
        auto answer = startSheet(wrap(CommitmentSheet::show(m_world.window(390), QColor(0xFF2E7D32), &m_world.controller(), subject)));
        auto *sheet = m_world.waitForSheet<CommitmentSheet>();
        QVERIFY(sheet);
        QCOMPARE(selectedOf(sheet->sectionChips(QStringLiteral("Dia"))), day);
        QCOMPARE(selectedOf(sheet->sectionChips(QStringLiteral("Duração"))), QStringLiteral("1h"));
        QCOMPARE(selectedOf(sheet->sectionChips(QStringLiteral("Frequência"))), QStringLiteral("Toda semana"));
        QCOMPARE(selectedOf(sheet->sectionChips(QStringLiteral("O que fazer"))), QStringLiteral("Questões"));
        QCOMPARE(labelsOf(sheet->sectionChips(QStringLiteral("Duração"))), QStringLiteral("30min 45min 1h 90min 2h 3h"));
        QCOMPARE(labelsOf(sheet->sectionChips(QStringLiteral("Frequência"))), QStringLiteral("Toda semana A cada 2 semanas 1 vez por mês"));
        QCOMPARE(labelsOf(sheet->sectionChips(QStringLiteral("O que fazer"))), QStringLiteral("Questões Simulado Teoria Revisão Correção"));
        QVERIFY(sheet->rowTexts().isEmpty());
        QCOMPARE(sheet->mainButton()->shownLabel(), QStringLiteral("Adicionar compromisso"));
        // Nothing has closed the sheet, so its task must still be pending.
        QVERIFY(!answer.done());
    }

    // One opening, several writes: each reload of the controller brings the list and the
    // button along, and the choices stay as they were after each save.
    void commitmentsInARow_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("sheet") << 390;
        QTest::newRow("dialog") << 1024;
    }
    void commitmentsInARow()
    {
        QFETCH(int, width);
        const StudyCycleSubject subject = m_world.controller().groups().front().subjects().front();
        QWidget *host = m_world.window(width);
        KindToastLog toasts(host);
        auto answer = startSheet(wrap(CommitmentSheet::show(host, QColor(0xFF2E7D32), &m_world.controller(), subject)));
        auto *sheet = m_world.waitForSheet<CommitmentSheet>();
        QVERIFY(sheet);
        // 390 must give a route that is no DialogRoute and 1024 one that is; 700 is the width from
        // which this test expects a dialog. The maximum width on the next line is therefore
        // checked for the dialog alone.
        QCOMPARE(qobject_cast<ui::DialogRoute *>(ui::ModalRoute::of(sheet)) != nullptr, width >= 700);
        QVERIFY(sheet->width() <= CommitmentSheet::kDialogMaxWidth || width < 700);
        // Presses the main button and waits for a new toast, an idle sheet, the expected number of
        // row texts and as many visible rows, all at once. These do not have to happen in the same
        // event, so waiting for one of them could let the next step start too early.
        auto saveAndWait = [&](int expectedRows) {
            toasts.clear();
            // Clearing dismisses the toasts on screen but leaves the log as it is, so a new
            // message is recognised by growth. On the second save the count is 1 here and the wait
            // needs 2.
            const int shown = int(toasts.shown.size());
            pressWidget(sheet->mainButton());
            // Rows a layout takes while the sheet is shown appear one event later.
            return waitUntil([&] {
                return toasts.shown.size() > shown && !sheet->busy() && sheet->rowTexts().size() == expectedRows &&
                       rowsOnScreen(sheet) == expectedRows;
            }, 10000);
        };

        // Days are numbered from Sunday: 0 is Sunday, 1 Monday, 3 Wednesday and 6 Saturday. The
        // sheet's chips and the procedures' p_weekday use the same numbers.
        pressWidget(sheet->dayChip(1));
        QVERIFY(saveAndWait(1));
        // Only the day was pressed, so the 60 minutes, "questoes" and "weekly" sent here are the
        // values the sheet opened with.
        QCOMPARE(lastSent(m_world, QStringLiteral("set_study_commitment"), {"p_subject_id"}),
                 QStringLiteral(R"({"p_weekday":1,"p_minutes":60,"p_intent":"questoes","p_frequency":"weekly"})"));
        QCOMPARE(toasts.shown.last(), QStringLiteral("ok: Matéria 1.1 toda segunda, 60 min."));
        QCOMPARE(sheet->rowTexts(), QStringList{"Segunda · 60 min · Questões"});
        // The label depends on whether the subject already has a commitment on the selected day.
        // Monday stays selected after the save and now has one, so the button offers an update;
        // choosing the free Wednesday turns it back to adding.
        QCOMPARE(sheet->mainButton()->shownLabel(), QStringLiteral("Atualizar Seg"));

        pressWidget(sheet->dayChip(3));
        QCOMPARE(sheet->mainButton()->shownLabel(), QStringLiteral("Adicionar compromisso"));
        pressWidget(sheet->durationChip(90));
        pressWidget(sheet->frequencyChip(CommitmentFrequency::biweekly));
        pressWidget(sheet->intentChip(BlockIntent::teoria));
        QVERIFY(saveAndWait(2));
        QCOMPARE(lastSent(m_world, QStringLiteral("set_study_commitment"), {"p_subject_id"}),
                 QStringLiteral(R"({"p_weekday":3,"p_minutes":90,"p_intent":"teoria","p_frequency":"biweekly"})"));
        QCOMPARE(toasts.shown.last(), QStringLiteral("ok: Matéria 1.1 na quarta, 90 min, a cada 2 semanas."));
        QCOMPARE(sheet->rowTexts(), (QStringList{"Segunda · 60 min · Questões", "Quarta · 90 min · Teoria · a cada 2 semanas"}));
        QCOMPARE(sheet->mainButton()->shownLabel(), QStringLiteral("Atualizar Qua"));
        QCOMPARE(selectedOf(sheet->sectionChips(QStringLiteral("Duração"))), QStringLiteral("90min"));

        // Monday again: its commitment is not loaded into the chips; the chips' values replace it.
        pressWidget(sheet->dayChip(1));
        QCOMPARE(sheet->mainButton()->shownLabel(), QStringLiteral("Atualizar Seg"));
        QCOMPARE(selectedOf(sheet->sectionChips(QStringLiteral("O que fazer"))), QStringLiteral("Teoria"));
        pressWidget(sheet->durationChip(120));
        // Two rows are already there before this press and two are expected after it, because
        // Monday's commitment is replaced and not added to. The new toast and the end of busy()
        // are what this wait really hangs on. Monday goes from 60 minutes of Questões every week
        // to 120 of Teoria every two weeks, the last two values left from Wednesday's save.
        QVERIFY(saveAndWait(2));
        QCOMPARE(sheet->rowTexts(), (QStringList{"Segunda · 120 min · Teoria · a cada 2 semanas", "Quarta · 90 min · Teoria · a cada 2 semanas"}));
        QCOMPARE(rowsOnScreen(sheet), 2);
        // The card grew with its rows, up to what the window leaves it.
        QCoreApplication::processEvents();
        // The card must reach the smaller of the height its content asks for and the window's
        // height less 24 pixels above and below, with one pixel allowed for rounding. In a window
        // 768 high the cap is 720, so longer content must give a card of at least 719.
        QVERIFY2(sheet->height() >= std::min(sheet->heightForWidth(sheet->width()), host->height() - 2 * 24) - 1,
                 qPrintable(QStringLiteral("%1 for %2").arg(sheet->height()).arg(sheet->heightForWidth(sheet->width()))));
        snapshotWindow(host, QStringLiteral("commitments"));

        // Removing Monday's: no toast, the row goes with the reload, the button turns back.
        const int shown = int(toasts.shown.size());
        // Index 0 is the first row of rowTexts(), which was Monday in the comparison above.
        QTest::mouseClick(sheet->removeButton(0), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return sheet->rowTexts().size() == 1 && !sheet->busy(); }, 10000));
        QCOMPARE(sheet->rowTexts(), QStringList{"Quarta · 90 min · Teoria · a cada 2 semanas"});
        QCoreApplication::processEvents();
        QCOMPARE(rowsOnScreen(sheet), 1);
        // Monday is still the selected day but no longer has a commitment, so the label returns to
        // adding.
        QCOMPARE(sheet->mainButton()->shownLabel(), QStringLiteral("Adicionar compromisso"));
        QCOMPARE(int(toasts.shown.size()), shown);
        QCOMPARE(m_world.sent(QStringLiteral("delete_study_commitment")).size(), std::size_t(1));
        QVERIFY(!answer.done());
    }

    // Commitments the sheet never offers read with their own labels, minutes always as
    // minutes; the rows follow the order of the state.
    void existingRowsRead()
    {
        // These commitments are written by direct calls, past the sheet and its controller, so the
        // controller knows them only after the forced reload below. That reload has to come before
        // show(), since the rows are read right after opening.
        const StudyCycleSubject subject = m_world.controller().groups().front().subjects().front();
        const Json id = Json(subject.id.toStdString());
        QVERIFY(rpcSucceeded(QStringLiteral("set_study_commitment"),
                      Json{{"p_subject_id", id}, {"p_weekday", 6}, {"p_minutes", 120}, {"p_intent", "resumo"}, {"p_frequency", "auto"}}));
        QVERIFY(rpcSucceeded(QStringLiteral("set_study_commitment"),
                      Json{{"p_subject_id", id}, {"p_weekday", 0}, {"p_minutes", 240}, {"p_intent", "correcao"}, {"p_frequency", "monthly"}}));
        QVERIFY(reloadController(m_world.controller()));
        auto answer = startSheet(wrap(CommitmentSheet::show(m_world.window(1024), QColor(0xFF2E7D32), &m_world.controller(), subject)));
        auto *sheet = m_world.waitForSheet<CommitmentSheet>();
        QVERIFY(sheet);
        QStringList rows = sheet->rowTexts();
        // Sorting keeps the order in which the state lists the commitments out of this check; the
        // expected list must therefore stay in sorted order too.
        rows.sort();
        QCOMPARE(rows, (QStringList{"Domingo · 240 min · Correção · 1 vez por mês", "Sábado · 120 min · Resumo · no ritmo da prova"}));
        QVERIFY(!answer.done());
    }

    void commitmentRefusals_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("toast");
        QTest::newRow("the engine's limit of 14") << "limit" << "erro: Dá para ter no máximo 14 compromissos fixos.";
        QTest::newRow("a save without connection") << "save" << "erro: Algo deu errado. Verifique sua conexão e tente de novo.";
        QTest::newRow("a removal without connection") << "remove" << "erro: Algo deu errado. Verifique sua conexão e tente de novo.";
    }
    void commitmentRefusals()
    {
        QFETCH(QString, action);
        QFETCH(QString, toast);
        const QList<StudyCycleSubject> subjects = m_world.controller().groups().front().subjects();
        if (action == QLatin1String("limit")) {
            // i / 7 picks the subject and i % 7 the weekday: 0 to 6 fill the whole week of the
            // first subject and 7 to 13 that of the second. All 14 pairs differ, so none replaces
            // another, and the third subject's save from the sheet is the fifteenth commitment.
            for (int i = 0; i < 14; ++i)
                QVERIFY(rpcSucceeded(QStringLiteral("set_study_commitment"), Json{{"p_subject_id", subjects.at(i / 7).id.toStdString()},
                                                                            {"p_weekday", i % 7}, {"p_minutes", 30}}));
        } else if (action == QLatin1String("remove")) {
            // The third subject is the one the sheet opens for, so this gives it the row whose
            // remove button is clicked below.
            QVERIFY(rpcSucceeded(QStringLiteral("set_study_commitment"),
                          Json{{"p_subject_id", subjects.at(2).id.toStdString()}, {"p_weekday", 4}, {"p_minutes", 45}}));
        }
        QVERIFY(reloadController(m_world.controller()));
        // The failure is set up after the preparing calls and the reload, so the call it meets is
        // the one the sheet makes.
        const Json failure{{"code", "XX000"}, {"message", "falha"}};
        if (action == QLatin1String("save"))
            QVERIFY(failNext(m_world.cycle().session(), QStringLiteral("/rest/v1/rpc/set_study_commitment"), 400, failure));
        if (action == QLatin1String("remove"))
            QVERIFY(failNext(m_world.cycle().session(), QStringLiteral("/rest/v1/rpc/delete_study_commitment"), 400, failure));
        QWidget *host = m_world.window(390);
        KindToastLog toasts(host);
        auto answer = startSheet(wrap(CommitmentSheet::show(host, QColor(0xFF2E7D32), &m_world.controller(), subjects.at(2))));
        auto *sheet = m_world.waitForSheet<CommitmentSheet>();
        QVERIFY(sheet);
        // Empty for the limit and the failed save, one row for the failed removal. In all three
        // cases the list must read the same afterwards.
        const QStringList before = sheet->rowTexts();
        // 3h differs from the 1h a sheet opens with, so the check at the end can tell a kept
        // choice from chips that were reset by the failure.
        pressWidget(sheet->durationChip(180));
        if (action == QLatin1String("remove"))
            QTest::mouseClick(sheet->removeButton(0), Qt::LeftButton);
        else
            pressWidget(sheet->mainButton());
        QVERIFY(waitUntil([&] { return !toasts.shown.isEmpty() && !sheet->busy(); }, 10000));
        // The whole log is compared, so a second toast for the same failure would fail the test
        // too.
        QCOMPARE(toasts.shown, QStringList{toast});
        QCOMPARE(sheet->rowTexts(), before);
        QCOMPARE(selectedOf(sheet->sectionChips(QStringLiteral("Duração"))), QStringLiteral("3h"));
        QVERIFY(sheet->mainButton()->isEnabled());
        QVERIFY(!answer.done());
    }

    // Closed while its save runs: no toast, and the engine keeps the commitment.
    void commitmentClosedWhileSaving()
    {
        const StudyCycleSubject subject = m_world.controller().groups().front().subjects().front();
        QWidget *host = m_world.window(390);
        KindToastLog toasts(host);
        auto answer = startSheet(wrap(CommitmentSheet::show(host, QColor(0xFF2E7D32), &m_world.controller(), subject)));
        auto *sheet = m_world.waitForSheet<CommitmentSheet>();
        QVERIFY(sheet);
        pressWidget(sheet->dayChip(5));
        pressWidget(sheet->mainButton());
        // Checked without waiting, right after the press: the save must already be running when
        // the route closes, or the test would cover a plain closing instead.
        QVERIFY(sheet->busy());
        ui::ModalRoute::of(sheet)->close(QVariant());
        // The answer ends with the sheet while the controller may still be writing or reloading,
        // so both are awaited. The sheet pointer is not used again after the close.
        QVERIFY(waitUntil([&] { return answer.done() && !m_world.controller().busy(); }, 10000));
        QVERIFY(waitUntil([&] {
            const StudyCycleStatePtr s = m_world.controller().state();
            return s && s->commitmentsOf(subject.id).size() == 1;
        }));
        QCoreApplication::processEvents();
        QVERIFY(toasts.shown.isEmpty());
    }

    // The hint is expected exactly where the frequency in force is the exam's pace, even when no
    // chip can show it. That is why the last row has no selected frequency but still expects the
    // hint: its event is "auto", and without a date that chip is not offered.
    void examOpens_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("date");    // "ahead", "none", "passed"
        QTest::addColumn<int>("examMinutes"); // 0: none set
        QTest::addColumn<QString>("event");   // "weekday minutes frequency", or empty
        QTest::addColumn<QString>("durations");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("frequencies");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("hint");
        QTest::addColumn<QString>("button");
        // A length outside this list gets a chip of its own at its place in the order: 200 minutes
        // becomes 3h20 between 3h and 4h, and 65 becomes 1h5 between 1h and 1h30.
        const QString standard = QStringLiteral("1h 1h30 2h 2h30 3h 4h 5h 5h30");
        const QString three = QStringLiteral("Toda semana A cada 2 semanas 1 vez por mês");
        const QString four = QStringLiteral("No ritmo da prova ") + three;
        QTest::newRow("nothing set, a date ahead") << 390 << "ahead" << 0 << "" << standard << "3h" << four << "No ritmo da prova" << "Sáb"
                                                   << true << "Marcar simulado";
        QTest::newRow("nothing set, no date") << 1024 << "none" << 0 << "" << standard << "3h" << three << "A cada 2 semanas" << "Sáb"
                                              << false << "Marcar simulado";
        QTest::newRow("the date passed") << 390 << "passed" << 0 << "" << standard << "3h" << three << "A cada 2 semanas" << "Sáb" << false
                                         << "Marcar simulado";
        QTest::newRow("the group's exam of 200 minutes") << 1024 << "ahead" << 200 << ""
                                                         << "1h 1h30 2h 2h30 3h 3h20 4h 5h 5h30" << "3h20" << four << "No ritmo da prova"
                                                         << "Sáb" << true << "Marcar simulado";
        // The event's 90 minutes win over the group's 200, and as 90 is already in the standard
        // list no 3h20 chip appears.
        QTest::newRow("an event of its own") << 390 << "ahead" << 200 << "3 90 monthly" << standard << "1h30" << four << "1 vez por mês"
                                             << "Qua" << false << "Salvar";
        QTest::newRow("an event at the exam's pace, no date any more") << 1024 << "none" << 0 << "0 65 auto"
                                                                       << "1h 1h5 1h30 2h 2h30 3h 4h 5h 5h30" << "1h5" << three << ""
                                                                       << "Dom" << true << "Salvar";
    }
    void examOpens()
    {
        QFETCH(int, width);
        QFETCH(QString, date);
        QFETCH(int, examMinutes);
        QFETCH(QString, event);
        QFETCH(QString, durations);
        QFETCH(QString, duration);
        QFETCH(QString, frequencies);
        QFETCH(QString, frequency);
        QFETCH(QString, day);
        QFETCH(bool, hint);
        QFETCH(QString, button);
        StudyCycleGroup group = m_world.controller().groups().front();
        if (examMinutes > 0)
            QVERIFY(rpcSucceeded(QStringLiteral("set_study_group_exam_minutes"), Json{{"p_group_id", group.id.toStdString()}, {"p_minutes", examMinutes}}));
        if (!event.isEmpty()) {
            const QStringList e = event.split(QLatin1Char(' '));
            QVERIFY(rpcSucceeded(QStringLiteral("set_study_exam_event"), Json{{"p_group_id", group.id.toStdString()}, {"p_weekday", e.at(0).toInt()},
                                                                       {"p_minutes", e.at(1).toInt()}, {"p_frequency", e.at(2).toStdString()}}));
        }
        QVERIFY(reloadController(m_world.controller()));
        // The group is a copy, so the one taken above does not have the minutes set since then and
        // must be fetched again after the reload.
        group = m_world.controller().groups().front();
        QVERIFY(group.effectiveTargetDate.has_value());
        // The date is changed in the copy handed to show(), not in the engine. "passed" keeps the
        // date and sets just the flag, so the sheet must heed deadlinePassed and not merely
        // whether a date exists.
        if (date == QLatin1String("none"))
            group.effectiveTargetDate.reset();
        if (date == QLatin1String("passed"))
            group.deadlinePassed = true;
        QWidget *host = m_world.window(width);
        auto answer = startSheet(wrap(ExamEventSheet::show(host, &m_world.controller(), group)));
        auto *sheet = m_world.waitForSheet<ExamEventSheet>();
        QVERIFY(sheet);
        QCOMPARE(qobject_cast<ui::DialogRoute *>(ui::ModalRoute::of(sheet)) != nullptr, width >= 700);
        if (width >= 700)
            QVERIFY(sheet->width() <= ExamEventSheet::kDialogMaxWidth);
        QCOMPARE(labelsOf(sheet->sectionChips(QStringLiteral("Duração"))), durations);
        QCOMPARE(selectedOf(sheet->sectionChips(QStringLiteral("Duração"))), duration);
        QCOMPARE(labelsOf(sheet->sectionChips(QStringLiteral("Frequência"))), frequencies);
        QCOMPARE(selectedOf(sheet->sectionChips(QStringLiteral("Frequência"))), frequency);
        QCOMPARE(selectedOf(sheet->sectionChips(QStringLiteral("Dia"))), day);
        QCOMPARE(sheet->hintShown(), hint);
        QCOMPARE(sheet->saveButton()->shownLabel(), button);
        QCOMPARE(sheet->removeButton() != nullptr, !event.isEmpty());
        snapshotWindow(host, QStringLiteral("exam"));
        // The card is as tall as its column: nothing scrolls out of sight, the button included.
        QCoreApplication::processEvents();
        auto *frame = sheet->findChild<PlanningSheetFrame *>();
        QVERIFY(frame);
        QVERIFY2(frame->body()->height() <= frame->scrollArea()->viewport()->height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(frame->body()->height()).arg(frame->scrollArea()->viewport()->height())));
        if (event.isEmpty())
            return;
        // Saved as it opened: an event at the exam's pace stays at it.
        m_world.clearLog();
        pressWidget(sheet->saveButton());
        QVERIFY(waitUntil([&] { return answer.done(); }, 10000));
        const QStringList e = event.split(QLatin1Char(' '));
        // The expected body is built from the same text that created the event: "0 65 auto" must
        // come back as weekday 0, 65 minutes and "auto", although no frequency chip was selected.
        QCOMPARE(lastSent(m_world, QStringLiteral("set_study_exam_event"), {"p_group_id"}),
                 QStringLiteral(R"({"p_weekday":%1,"p_minutes":%2,"p_frequency":"%3"})").arg(e.at(0), e.at(1), e.at(2)));
        // The engine keeps one exam event per group: the save replaced the one there was.
        QVERIFY(waitUntil([&] { return !m_world.controller().busy(); }));
        const QList<StudyCommitment> all = m_world.controller().state()->commitments;
        QCOMPARE(std::count_if(all.begin(), all.end(), [&](const StudyCommitment &c) { return c.isExam && c.groupId == group.id; }), 1);
    }

    // A save makes two calls in a fixed order, first the group's exam length and then the event.
    // In the failing row the first has already been served when the second is refused. A
    // successful removal shows no toast, hence its empty text.
    void examWrites_data()
    {
        QTest::addColumn<QString>("action"); // "save" or "remove"
        QTest::addColumn<QString>("fail");   // a procedure whose next call fails, or "-"
        QTest::addColumn<QString>("served");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("closed");
        QTest::newRow("saved") << "save" << "-" << "set_study_group_exam_minutes set_study_exam_event"
                               << "ok: Simulado de 2h no sex, a cada 2 semanas." << true;
        QTest::newRow("saving fails") << "save" << "set_study_exam_event" << "set_study_group_exam_minutes set_study_exam_event"
                                      << "erro: Algo deu errado. Verifique sua conexão e tente de novo." << false;
        QTest::newRow("removed") << "remove" << "-" << "delete_study_commitment" << "" << true;
        QTest::newRow("removing fails") << "remove" << "delete_study_commitment" << "delete_study_commitment"
                                        << "erro: Algo deu errado. Verifique sua conexão e tente de novo." << false;
    }
    void examWrites()
    {
        QFETCH(QString, action);
        QFETCH(QString, fail);
        QFETCH(QString, served);
        QFETCH(QString, toast);
        QFETCH(bool, closed);
        StudyCycleGroup group = m_world.controller().groups().front();
        if (action == QLatin1String("remove")) {
            QVERIFY(rpcSucceeded(QStringLiteral("set_study_exam_event"),
                          Json{{"p_group_id", group.id.toStdString()}, {"p_weekday", 6}, {"p_minutes", 180}, {"p_frequency", "weekly"}}));
            QVERIFY(reloadController(m_world.controller()));
        }
        if (fail != QLatin1String("-"))
            QVERIFY(failNext(m_world.cycle().session(), QStringLiteral("/rest/v1/rpc/") + fail, 400, Json{{"code", "XX000"}, {"message", "falha"}}));
        QWidget *host = m_world.window(390);
        KindToastLog toasts(host);
        auto answer = startSheet(wrap(ExamEventSheet::show(host, &m_world.controller(), group)));
        auto *sheet = m_world.waitForSheet<ExamEventSheet>();
        QVERIFY(sheet);
        // The removal rows create their event with set_study_exam_event, which would otherwise
        // appear among the procedures compared below.
        m_world.clearLog();
        if (action == QLatin1String("save")) {
            // The three choices differ from what the sheet opened with, so the bodies compared
            // below show that the presses were taken. A label that is not found presses nothing
            // and comes out there as a wrong value.
            for (PlanningChip *chip : sheet->sectionChips(QStringLiteral("Duração")))
                if (chip->label() == QLatin1String("2h"))
                    pressWidget(chip);
            for (PlanningChip *chip : sheet->sectionChips(QStringLiteral("Frequência")))
                if (chip->label() == QLatin1String("A cada 2 semanas"))
                    pressWidget(chip);
            for (PlanningChip *chip : sheet->sectionChips(QStringLiteral("Dia")))
                if (chip->label() == QLatin1String("Sex"))
                    pressWidget(chip);
            pressWidget(sheet->saveButton());
        } else {
            QVERIFY(sheet->removeButton());
            pressWidget(sheet->removeButton());
        }
        QVERIFY(sheet->saving());
        // A success is recognised by the sheet closing, a failure by its toast together with the
        // end of saving(). The sheet is read again just in the second case, where it is still
        // open.
        if (closed)
            QVERIFY(waitUntil([&] { return answer.done(); }, 10000));
        else
            QVERIFY(waitUntil([&] { return !toasts.shown.isEmpty() && !sheet->saving(); }, 10000));
        // The toast of a successful save may follow the closing, so it gets its own wait. For a
        // removal the expected count of 0 holds at once, and the events processed next give an
        // unwanted toast the chance to show up before the comparison.
        QVERIFY(waitUntil([&] { return toasts.shown.size() == (toast.isEmpty() ? 0 : 1); }));
        QCoreApplication::processEvents();
        QCOMPARE(toasts.shown.join(QLatin1Char('|')), toast);
        QCOMPARE(servedAmong(m_world.cycle(), {QStringLiteral("set_study_group_exam_minutes"), QStringLiteral("set_study_exam_event"),
                                               QStringLiteral("delete_study_commitment")})
                     .join(QLatin1Char(' ')),
                 served);
        QCOMPARE(answer.done(), closed);
        if (action == QLatin1String("save") && closed) {
            // The chosen 2h goes into both calls as 120 minutes: as the group's exam length and as
            // the length of the event, here on weekday 5, Friday.
            QCOMPARE(lastSent(m_world, QStringLiteral("set_study_group_exam_minutes"), {"p_group_id"}), QStringLiteral(R"({"p_minutes":120})"));
            QCOMPARE(lastSent(m_world, QStringLiteral("set_study_exam_event"), {"p_group_id"}),
                     QStringLiteral(R"({"p_weekday":5,"p_minutes":120,"p_frequency":"biweekly"})"));
        }
        QVERIFY(waitUntil([&] { return !m_world.controller().busy(); }));
        const std::optional<StudyCommitment> held = m_world.controller().state()->examEventOf(group.id);
        // An event must exist after a successful save or a failed removal, and must be missing
        // after a failed save or a successful removal. As closed stands for success, saving
        // expects closed and removing its opposite.
        QCOMPARE(held.has_value(), action == QLatin1String("save") ? closed : !closed);
        if (!closed) {
            QVERIFY(sheet->saveButton()->isEnabled());
            if (action == QLatin1String("save"))
                QCOMPARE(selectedOf(sheet->sectionChips(QStringLiteral("Dia"))), QStringLiteral("Sex"));
        }
    }

private:
    // show() carries no answer; the harness waits on an optional one.
    static QCoro::Task<std::optional<bool>> wrap(QCoro::Task<> task)
    {
        // The task is taken by value so that this coroutine's frame owns it while it is suspended.
        // The true carries no choice of the user; it merely marks that the sheet has closed, which
        // is what answer.done() reports.
        co_await std::move(task);
        co_return true;
    }

    // One world serves the whole class, started and stopped around each row by init() and
    // cleanup(). Groups and subjects are therefore fetched anew in each test and not kept between
    // them.
    SheetWorld m_world;
};

KELVRA_TEST_CLASS(TestCommitmentExamSheets)

#include "tst_commitment_exam_sheets.moc"
