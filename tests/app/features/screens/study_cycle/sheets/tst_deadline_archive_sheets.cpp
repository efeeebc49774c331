// The deadline choice and the archive flow against the cycle engine over loopback, with a
// scripted date picker: each choice on either side of the 700 px dialog width, the picker
// cancelled, the choice dismissed, a failing date save and a failing stage write (the
// backend's failure control), read from the parameters the procedures received, the
// toasts shown and the result. The archive: the empty archive's toast, restore and delete
// with their toasts, the list closed before each, a cancelled delete. Also the
// how-it-works sheet's "Bora" and dialog.

#include "core/utils/study_day.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "core/widgets/desktop_dialog.h"
#include "features/screens/study_cycle/widgets/cycle_archive_flow.h"
#include "features/screens/study_cycle/widgets/cycle_how_it_works.h"
#include "features/screens/study_cycle/widgets/cycle_sheet_card.h"
#include "features/screens/study_cycle/widgets/deadline_passed_sheet.h"
#include "app/features/screens/study_cycle/widgets/cycle_card_reading.h"
#include "sheet_harness.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Writes the stage requests received as one line: "2" for one request, "2,2" for two, and an empty
// line for none. Comparing it with a table cell thus checks the values, their order and how many
// were sent.
QString stageLine(SheetWorld &world)
{
    QStringList out;
    for (const Json &b : world.sent(QStringLiteral("set_study_group_stage")))
        out << QString::number(b["p_stage"].get<int>());
    return out.join(QLatin1Char(','));
}

// Does the same for the date requests: "clear" where the clearing flag is true, else the date
// sent, else "null". "null" means a request without a date, while an empty line means no request
// at all.
QString dateLine(SheetWorld &world)
{
    QStringList out;
    for (const Json &b : world.sent(QStringLiteral("update_study_group"))) {
        // The order of the tests matters: the entry is const, so the key must be known to exist
        // before it is indexed, and get<bool> throws on a value that is not a boolean.
        if (b.contains("p_clear_target_date") && b["p_clear_target_date"].is_boolean() && b["p_clear_target_date"].get<bool>())
            out << QStringLiteral("clear");
        else
            out << (b["p_target_date"].is_string() ? b["p_target_date"].get<QString>() : QStringLiteral("null"));
    }
    return out.join(QLatin1Char(','));
}

// The view the choice or the list is drawn on, once shown.
QWidget *shownChoice(QWidget *host, bool dialog)
{
    QWidget *view = nullptr;
    (void)waitUntil([&] {
        // The width decides which class is looked for, so a choice drawn in the wrong form is not
        // found and the caller's check fails. The casts give both branches one pointer type.
        view = dialog ? static_cast<QWidget *>(host->window()->findChild<DesktopDialog *>())
                      : static_cast<QWidget *>(host->window()->findChild<CycleSheetCard *>());
        return view && view->isVisible();
    }, 5000);
    return view;
}

// Tells the backend to refuse the next call of one procedure, and just that one, with status 400.
// P0001 is the code PostgreSQL gives to a raised exception, and the message carries the engine's
// own error word. A 204 means that the control accepted the order.
bool failNext(SheetWorld &world, const QString &procedure, const QString &code)
{
    return world.cycle().control(QStringLiteral("failures"),
                                 Json{{"path", QString(QStringLiteral("/rest/v1/rpc/") + procedure)}, {"count", 1}, {"status", 400},
                                      {"body", Json{{"code", "P0001"}, {"message", code}}}},
                                 "POST")
         == 204;
}

} // namespace

// Each row starts and stops the world, which holds the backend, the controller, the scripted
// pickers and the toasts. The tests start a flow as a task, act on its view while it is suspended,
// and read the records after it has finished.
class TestDeadlineArchiveSheets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY2(m_world.start(), qPrintable(m_world.cycle().session().error())); }
    void cleanup() { m_world.stop(); }

    void deadlineChoice_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("choice");     // an option's title, "" to dismiss
        QTest::addColumn<QString>("picked");     // the picker's answer, "" for cancelled
        QTest::addColumn<QString>("failure");    // "date", "stage" or ""
        QTest::addColumn<QString>("dates");      // what update_study_group received
        QTest::addColumn<QString>("stages");     // what set_study_group_stage received
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<bool>("result");

        // The widths 699 and 700 run the same choice on the two sides of the limit: the form
        // changes, but the requests and the toast must not.
        QTest::newRow("next phase on 10 March, sheet at 699")
            << 699 << "Passei pra próxima fase" << "2027-03-10" << "" << "2027-03-10" << "2" << QStringList{"ok: Nova data: 10/03."} << false;
        QTest::newRow("next phase, dialog at 700")
            << 700 << "Passei pra próxima fase" << "2027-03-10" << "" << "2027-03-10" << "2" << QStringList{"ok: Nova data: 10/03."} << false;
        // Going again writes stage 0, where the next phase writes stage 2.
        QTest::newRow("again, dialog") << 1440 << "Vou de novo" << "2026-11-08" << "" << "2026-11-08" << "0"
                                       << QStringList{"ok: Nova data: 08/11."} << false;
        // A cancelled picker ends the flow quietly: no request, no toast, and the result is false
        // as for a dismissed choice.
        QTest::newRow("again, picker cancelled") << 390 << "Vou de novo" << "" << "" << "" << "" << QStringList{} << false;
        QTest::newRow("dismissed, sheet") << 390 << "" << "" << "" << "" << "" << QStringList{} << false;
        QTest::newRow("dismissed, dialog") << 1024 << "" << "" << "" << "" << "" << QStringList{} << false;
        // The date goes first and its failure stops the flow, so no stage is sent. The date still
        // stands in the expected line because the log holds what was received, refused or not.
        QTest::newRow("date save fails: no stage write")
            << 390 << "Passei pra próxima fase" << "2027-03-10" << "date" << "2027-03-10" << ""
            << QStringList{"erro: Grupo não encontrado."} << false;
        // The date is already saved when the stage fails, and the flow then reports the failure
        // and not the new date. The error word here is one without a text of its own, so the
        // general message is expected.
        QTest::newRow("stage write fails after the date was saved")
            << 1024 << "Vou de novo" << "2027-03-10" << "stage" << "2027-03-10" << "0"
            << QStringList{"erro: Não foi possível concluir a ação. Tente novamente."} << false;
        // Clearing the date needs no picker and, when it works, shows no toast.
        QTest::newRow("without a date, sheet") << 390 << "Seguir sem data" << "" << "" << "clear" << "" << QStringList{} << false;
        QTest::newRow("without a date fails") << 1024 << "Seguir sem data" << "" << "date" << "clear" << ""
                                              << QStringList{"erro: Grupo não encontrado."} << false;
        // The one choice that gives true. It touches neither the date nor the stage.
        QTest::newRow("archive, dialog") << 1440 << "Arquivar o grupo" << "" << "" << "" << "" << QStringList{} << true;
        QTest::newRow("archive, sheet") << 390 << "Arquivar o grupo" << "" << "" << "" << "" << QStringList{} << true;
    }

    void deadlineChoice()
    {
        QFETCH(int, width);
        QFETCH(QString, choice);
        QFETCH(QString, picked);
        QFETCH(QString, failure);
        QFETCH(QString, dates);
        QFETCH(QString, stages);
        QFETCH(QStringList, toasts);
        QFETCH(bool, result);
        QWidget *host = m_world.window(width);
        const StudyCycleGroup group = m_world.controller().groups().first();
        // The world object serves all the rows, so the queue is emptied to hold this row's answer
        // alone, and the requests so that their count starts at zero.
        m_world.pickers.dates.clear();
        m_world.pickers.dateRequests.clear();
        // An empty optional stands for a cancelled picker. Rows whose choice opens no picker queue
        // one too and leave it unused.
        m_world.pickers.dates.push_back(picked.isEmpty() ? std::optional<QDate>() : QDate::fromString(picked, Qt::ISODate));
        if (failure == QLatin1String("date"))
            QVERIFY(failNext(m_world, QStringLiteral("update_study_group"), QStringLiteral("group_not_found")));
        if (failure == QLatin1String("stage"))
            QVERIFY(failNext(m_world, QStringLiteral("set_study_group_stage"), QStringLiteral("invalid_stage_x")));
        // Cleared after the setup, so the lines compared below hold just what the choice itself
        // sent.
        m_world.clearLog();
        TaskResult<bool> run = startTask(DeadlinePassedSheet::show(host, &m_world.controller(), group));
        const bool dialog = width >= 700;
        QWidget *view = shownChoice(host, dialog);
        QVERIFY(view);
        const QStringList names = accessibleNames(view);
        // All four options must be there whichever one the row goes on to choose. The titles hold
        // accents, hence fromUtf8.
        for (const char *title : {"Passei pra próxima fase", "Vou de novo", "Seguir sem data", "Arquivar o grupo"})
            QVERIFY2(names.contains(QString::fromUtf8(title)), qPrintable(names.join(QLatin1Char('|'))));
        const QString headline = DeadlinePassedSheet::headline(group.effectiveTargetDate);
        // The dialog keeps its headline in its options, while the sheet shows it as one of its own
        // named parts.
        if (dialog)
            QCOMPARE(static_cast<DesktopDialog *>(view)->options().title, headline);
        else
            QVERIFY(names.contains(headline));
        if (choice.isEmpty())
            closePlanningSheet(view); // as a tap on the barrier does
        else
            QVERIFY(tapControl(view, choice));
        // Once the task has finished its requests are in the log, so the lines below are compared
        // without waiting.
        QVERIFY(waitUntil([&] { return run.finished(); }, 10000));
        QCOMPARE(run.value(), result);
        QCOMPARE(dateLine(m_world), dates);
        QCOMPARE(stageLine(m_world), stages);
        if (!toasts.isEmpty())
            QVERIFY(m_world.waitForToast());
        QCOMPARE(m_world.toasts(), toasts);
        // Two of the four options ask for a new date. For the others the picker must not have been
        // opened at all.
        const bool picks = choice == QStringLiteral("Passei pra próxima fase") || choice == QStringLiteral("Vou de novo");
        QCOMPARE(m_world.pickers.dateRequests.size(), picks ? 1 : 0);
        if (picks) {
            const PlanningDateRequest &r = m_world.pickers.dateRequests.first();
            // The picker runs from today to 1095 days on, three times 365, and opens at 90 days.
            // Today is taken from StudyDay, not from the system's calendar date.
            const QDate today = StudyDay::today();
            QCOMPARE(r.first, today);
            QCOMPARE(r.initial, today.addDays(90));
            QCOMPARE(r.last, today.addDays(1095));
        }
        // True has to mean that the group really was archived, so the controller's list is checked
        // as well.
        if (result)
            QVERIFY(waitUntil([&] { return m_world.controller().archivedGroups().size() == 1; }, 5000));
        snapshotWindow(host, QStringLiteral("deadline-choice"));
    }

    void archiveFlow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("press");   // "Reativar", "Excluir" or "" (empty archive)
        QTest::addColumn<QString>("confirm"); // the delete dialog's answer
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<int>("archivedAfter");
        QTest::newRow("empty archive") << 390 << "" << "" << "" << QStringList{"ok: Você não tem ciclos arquivados."} << 0;
        // The %1 is filled with the group's label in archiveFlow, since the fixture's label is not
        // known in this table.
        QTest::newRow("restore, sheet") << 390 << "Reativar" << "" << "" << QStringList{"ok: %1 reativado."} << 0;
        QTest::newRow("restore, dialog") << 1024 << "Reativar" << "" << "" << QStringList{"ok: %1 reativado."} << 0;
        // After a refused restore the group must still be in the archive.
        QTest::newRow("restore fails") << 1440 << "Reativar" << "" << "restore" << QStringList{"erro: Grupo não encontrado."} << 1;
        QTest::newRow("delete confirmed, sheet") << 390 << "Excluir" << "Excluir" << "" << QStringList{"ok: Ciclo excluído."} << 0;
        QTest::newRow("delete confirmed, dialog") << 1440 << "Excluir" << "Excluir" << "" << QStringList{"ok: Ciclo excluído."} << 0;
        QTest::newRow("delete cancelled") << 1024 << "Excluir" << "Cancelar" << "" << QStringList{} << 1;
        // The backend refuses with the same error word as in the failing restore, yet the delete
        // shows a text of its own.
        QTest::newRow("delete fails") << 390 << "Excluir" << "Excluir" << "delete" << QStringList{"erro: Não foi possível excluir."} << 1;
    }

    void archiveFlow()
    {
        QFETCH(int, width);
        QFETCH(QString, press);
        QFETCH(QString, confirm);
        QFETCH(QString, failure);
        QFETCH(QStringList, toasts);
        QFETCH(int, archivedAfter);
        QWidget *host = m_world.window(width);
        // Copied while the group is still active: its id and label are needed after it has been
        // archived, restored or deleted.
        const StudyCycleGroup group = m_world.controller().groups().first();
        if (!press.isEmpty()) {
            // Puts the group in the archive so that there is something to list. The empty archive
            // row skips this and must get a toast and no list.
            KELVRA_AWAIT(archived, m_world.controller().setGroupActive(group.id, false));
            QVERIFY(archived.value());
            QCOMPARE(m_world.controller().archivedGroups().size(), 1);
        }
        // Armed after the archiving above. The failure is spent on the first matching call, and
        // that has to be the restore.
        if (failure == QLatin1String("restore"))
            QVERIFY(failNext(m_world, QStringLiteral("set_study_group_active"), QStringLiteral("group_not_found")));
        if (failure == QLatin1String("delete"))
            QVERIFY(failNext(m_world, QStringLiteral("delete_study_group"), QStringLiteral("group_not_found")));
        // The wrapper returns true just to give the test a task whose end it can watch. It takes
        // its pointers as parameters, which live in the coroutine's frame, and not as captures of
        // a temporary lambda.
        TaskResult<bool> run = startTask([](QWidget *h, StudyCycleController *c) -> QCoro::Task<bool> {
            co_await CycleArchiveFlow::openArchived(h, c);
            co_return true;
        }(host, &m_world.controller()));
        if (!press.isEmpty()) {
            QWidget *view = shownChoice(host, width >= 700);
            QVERIFY(view);
            const QStringList names = accessibleNames(view);
            QVERIFY2(names.contains(group.label) && names.contains(QString::number(group.topicsCount()) + QStringLiteral(" conteúdos")),
                     qPrintable(names.join(QLatin1Char('|'))));
            QVERIFY(tapControl(view, press));
            // The list is closed before the operation runs.
            QVERIFY(waitUntil([&] { return !view || !view->isVisible() || view->window()->findChild<CustomDialog *>(); }, 5000));
            if (!confirm.isEmpty()) {
                CustomDialog *ask = nullptr;
                // The condition also stores the dialog in ask, which is used for the press below.
                QVERIFY(waitUntil([&] { return (ask = host->window()->findChild<CustomDialog *>()) != nullptr && ask->isVisible(); }, 5000));
                QVERIFY(host->window()->findChild<CycleSheetCard *>() == nullptr
                        || !host->window()->findChild<CycleSheetCard *>()->isVisible());
                // The dialog's primary button deletes and its secondary one cancels.
                pressWidget(confirm == QLatin1String("Excluir") ? static_cast<QWidget *>(ask->primaryButton())
                                                                : static_cast<QWidget *>(ask->secondaryButton()));
            }
        }
        QVERIFY(waitUntil([&] { return run.finished(); }, 10000));
        if (!toasts.isEmpty())
            QVERIFY(m_world.waitForToast());
        QStringList expected;
        // A text without %1 comes back from arg unchanged, so all rows can go through the same
        // loop.
        for (const QString &t : toasts)
            expected << t.arg(group.label);
        QCOMPARE(m_world.toasts(), expected);
        QVERIFY(waitUntil([&] { return m_world.controller().archivedGroups().size() == archivedAfter; }, 5000));
        // An unchanged archive could also follow from a refused delete, so this proves that
        // cancelling sent no request.
        if (press == QLatin1String("Excluir") && confirm == QLatin1String("Cancelar"))
            QVERIFY(m_world.sent(QStringLiteral("delete_study_group")).empty());
    }

    void howItWorks_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("sheet") << 390;
        QTest::newRow("dialog") << 1440;
    }

    void howItWorks()
    {
        QFETCH(int, width);
        QWidget *host = m_world.window(width);
        TaskResult<bool> run = startTask([](QWidget *h) -> QCoro::Task<bool> {
            co_await CycleHowItWorks::show(h);
            co_return true;
        }(host));
        QWidget *view = shownChoice(host, width >= 700);
        QVERIFY(view);
        const QStringList names = accessibleNames(view);
        if (width >= 700)
            QCOMPARE(static_cast<DesktopDialog *>(view)->options().title, QStringLiteral("Como o Ciclo funciona"));
        else
            QVERIFY(names.contains(QStringLiteral("Como o Ciclo funciona")));
        // Titles and texts come from the widget's own list, so a change of wording needs no change
        // here; the test is that each item reaches the screen.
        for (const CycleHowItWorksItem &item : CycleHowItWorks::items())
            QVERIFY(names.contains(item.title) && names.contains(item.text));
        // The sheet is left by its button and the dialog by its barrier, and both ways must end
        // the task.
        if (width < 700)
            QVERIFY(tapControl(view, QStringLiteral("Bora")));
        else
            closePlanningSheet(view); // as a tap on the barrier does
        QVERIFY(waitUntil([&] { return run.finished(); }, 5000));

        // The grid: two columns below 760 of width, four from 760; four items in two lines.
        std::unique_ptr<QWidget> grid(CycleHowItWorks::grid());
        // The grid is measured by itself, outside any sheet. The unique_ptr owns it, and g is the
        // same object under its real type.
        auto *g = static_cast<CycleHowItWorksGrid *>(grid.get());
        // Lets show() polish and lay out the widget without a window appearing on the screen.
        g->setAttribute(Qt::WA_DontShowOnScreen);
        g->show();
        // Taken on both sides of the limit, one pixel apart.
        for (const auto &[w, cols] : {std::pair{759, 2}, std::pair{760, 4}}) {
            g->resize(w, g->heightForWidth(w));
            QCOMPARE(g->columns(), cols);
            const QList<QWidget *> tiles = g->tiles();
            // The gaps are 12 wide, one fewer than the columns. With two columns (759 - 12) / 2
            // gives 373 in whole numbers; with four, (760 - 36) / 4 gives 181.
            QCOMPARE(tiles.at(0)->width(), (w - (cols * 12 - 12)) / cols);
            // The third tile starts the second line when there are two columns and stays on the
            // first line when there are four.
            QCOMPARE(tiles.at(2)->y() > tiles.at(0)->y(), cols == 2);
        }
    }

private:
    SheetWorld m_world;
};

KELVRA_TEST_CLASS(TestDeadlineArchiveSheets)

#include "tst_deadline_archive_sheets.moc"
