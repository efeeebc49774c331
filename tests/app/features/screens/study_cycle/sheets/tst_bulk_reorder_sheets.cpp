// The bulk topic sheet and the reorder sheet against the cycle engine over loopback: a
// pasted list with markers counted as it is typed and sent once with the mode's size and
// priority (none in Lista), the singular, plural and truncated success texts and a
// refusal; rows dragged by their handle into a new order that the engine stores and the
// controller shows after its reload, an unchanged order that closes without a call, and a
// refused order kept on screen; both presentations on either side of 700 px.

#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_reorder_list.h"
#include "core/widgets/planning/planning_text_field.h"
#include "features/screens/study_cycle/widgets/bulk_topic_sheet.h"
#include "features/screens/study_cycle/widgets/reorder_nodes_sheet.h"
#include "features/screens/study_cycle/widgets/topic_size_priority_picker.h"
#include "local_backend/server/api_catalogue.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/sheet_route.h"
#include "sheet_harness.h"
#include "support/multi_test.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Drags the row at from by its handle to the middle of the row at to (or below the last).
void dragRow(PlanningReorderList &list, int from, int to)
{
    // The handle must be a descendant of the list, because the drop point is worked out in list
    // coordinates and mapped back into the handle's own. Rows need their final geometry first,
    // since everything here is read from their rects.
    QWidget *handle = list.handle(from);
    const QPoint start = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    // A drop past the end has no row of its own, so the index is clamped to the last row. With 3
    // rows, to = 3 gives row 2 as the target.
    QWidget *target = list.row(std::min<int>(to, int(list.ids().size()) - 1));
    QPoint aim = target->mapTo(&list, target->rect().center());
    // Past the end the aim goes one full row height below the last row's middle. Otherwise it lies
    // 4 px beyond the target's middle in the direction of the drag, so it is clearly on one side
    // of the midpoint: dragging 0 to 1 aims 4 px below the middle of row 1, and 1 to 0 aims 4 px
    // above the middle of row 0.
    aim.ry() += to >= list.ids().size() ? target->height() : (to > from ? 4 : -4);
    const QPoint inHandle = handle->mapFrom(&list, aim);
    // Built by hand so that the move reports the left button as held. It goes straight to the
    // handle although the position usually lies outside its rect, just as a widget that took the
    // press keeps getting the moves.
    QMouseEvent move(QEvent::MouseMove, inHandle, handle->mapToGlobal(inHandle), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, inHandle);
}

} // namespace

// Each case runs in a world that init has just started, which lets the tests compare the toasts as
// a whole list and expect exactly one sent body.
class TestBulkReorderSheets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every data row, not just once per test function, and does not run
    // the test body if the check fails.
    void init() { QVERIFY2(m_world.start(), qPrintable(m_world.cycle().session().error())); }
    void cleanup() { m_world.stop(); }

    // The widths fall on either side of the 700 px limit. The mode travels as an int and is cast
    // back in the test, so the enum needs no registration as a test data type.
    void addsPastedTopics_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("toast");
        // The size 3 and priority 1 follow from the g and low chips that the test presses.
        // Geometria stands twice because repeated names are sent as typed, not merged.
        QTest::newRow("Planejado, sheet") << 390 << int(StudyGroupMode::planejado)
                                          << R"({"p_names":["Álgebra","Geometria","Geometria"],"p_size":3,"p_priority":1})"
                                          << "ok: 3 conteúdos adicionados.";
        // The picker offers no priority in this mode, so no priority chip is pressed and the body
        // is still expected to carry 2.
        QTest::newRow("Rodízio, dialog: priority normal") << 1024 << int(StudyGroupMode::rodizio)
                                                          << R"({"p_names":["Álgebra","Geometria","Geometria"],"p_size":3,"p_priority":2})"
                                                          << "ok: 3 conteúdos adicionados.";
        // With no picker at all, both keys are still present in the body, but as null.
        QTest::newRow("Lista, sheet: neither") << 390 << int(StudyGroupMode::lista)
                                               << R"({"p_names":["Álgebra","Geometria","Geometria"],"p_size":null,"p_priority":null})"
                                               << "ok: 3 conteúdos adicionados.";
    }
    void addsPastedTopics()
    {
        QFETCH(int, width);
        QFETCH(int, mode);
        QFETCH(QString, sent);
        QFETCH(QString, toast);
        const StudyGroupMode groupMode = StudyGroupMode(mode);
        // Held by value from before the add, so that its topic count can serve as the baseline at
        // the end of the test.
        const StudyCycleSubject subject = m_world.controller().groups().front().subjects().front();
        QWidget *host = m_world.window(width);
        auto answer = startSheet(BulkTopicSheet::show(host, &m_world.controller(), groupMode, subject.id, subject.name));
        BulkTopicSheet *sheet = m_world.waitForSheet<BulkTopicSheet>();
        QVERIFY(sheet);
        // This check and the next one together require exactly one kind of route: 390 must give a
        // sheet and no dialog, 1024 the reverse.
        QCOMPARE(qobject_cast<ui::DialogRoute *>(ui::ModalRoute::of(sheet)) != nullptr, width >= 700);
        QCOMPARE(qobject_cast<ui::SheetRoute *>(ui::ModalRoute::of(sheet)) != nullptr, width < 700);
        QCOMPARE(sheet->shownCount(), QStringLiteral("Nenhum conteúdo ainda"));
        QVERIFY(!sheet->addButton()->isEnabled());
        QCOMPARE(sheet->picker() != nullptr, groupMode != StudyGroupMode::lista);
        if (sheet->picker()) {
            QCOMPARE(sheet->picker()->showsPriority(), groupMode == StudyGroupMode::planejado);
            pressWidget(sheet->picker()->sizeChip(TopicSize::g));
            if (sheet->picker()->showsPriority())
                pressWidget(sheet->picker()->priorityChip(TopicPriority::low));
        }
        // Typed key by key through the inner editor, to show that the count follows real input and
        // not only setText.
        QTest::keyClicks(sheet->listField()->editor(), QStringLiteral("1. Ondas"));
        QCOMPARE(sheet->shownCount(), QStringLiteral("1 conteúdo"));
        // Five lines give three names: the empty line and the one holding only a bullet are
        // dropped, the markers "1.", "-" and "2)" are stripped, and the carriage return must not
        // end up in the first name.
        sheet->listField()->setText(QStringLiteral("1. Álgebra\r\n- Geometria\n\n  •  \n2) Geometria"));
        QCOMPARE(sheet->shownCount(), QStringLiteral("3 conteúdos"));
        QVERIFY(sheet->addButton()->isEnabled());
        snapshotWindow(host, QStringLiteral("bulk-topics"));
        pressWidget(sheet->addButton());
        QVERIFY(waitUntil([&] { return answer.done(); }, 10000));
        QCOMPARE(**answer.value, std::optional<bool>(true));
        const std::vector<Json> bodies = m_world.sent(QStringLiteral("bulk_add_study_group_topics"));
        // One call carries the whole list; a call per topic would give three bodies here.
        QCOMPARE(bodies.size(), std::size_t(1));
        Json shown = bodies.front();
        // The id comes from the world's data and is not part of the fixed expected text, so it is
        // taken out before comparing.
        shown.erase("p_subject_id");
        // Both sides pass through the same writer, so spacing in the expected literal cannot cause
        // a mismatch.
        QCOMPARE(toJsonText(shown), toJsonText(Json::parse(sent.toStdString())));
        QVERIFY(m_world.waitForToast());
        QCOMPARE(m_world.toasts(), QStringList{toast});
        // The controller's groups are read afresh on every poll, because the new topics may show
        // up only some time after the sheet has closed.
        QVERIFY(waitUntil([&] { return m_world.controller().groups().front().subjects().front().visibleTopics().size() == subject.visibleTopics().size() + 3; }));
    }

    void repliesPickTheirText_data()
    {
        QTest::addColumn<QString>("reply"); // what the stand-in engine answers
        QTest::addColumn<QString>("toast");
        QTest::newRow("one added") << R"({"added":1})" << "ok: 1 conteúdo adicionado.";
        // A reply without a count is read as zero, which takes the plural, and still closes the
        // sheet as a success.
        QTest::newRow("no count") << R"({})" << "ok: 0 conteúdos adicionados.";
        // The count is cut to a whole number, 1.9 to 1, and the truncated text keeps the plural
        // even for 1.
        QTest::newRow("cut by the limit") << R"({"added":1.9,"truncated":true})" << "ok: 1 conteúdos adicionados, o resto passou do limite da matéria.";
        QTest::newRow("truncated must be a boolean") << R"({"added":2,"truncated":"true"})" << "ok: 2 conteúdos adicionados.";
        // The "error:" prefix is this table's own convention: the test strips it and sends the
        // rest as the message of a 400 reply.
        QTest::newRow("refused") << R"(error:topic_limit_reached)" << "erro: Limite de conteúdos desta matéria atingido.";
    }
    void repliesPickTheirText()
    {
        QFETCH(QString, reply);
        QFETCH(QString, toast);
        const StudyCycleSubject subject = m_world.controller().groups().front().subjects().front();
        const QString path = QStringLiteral("/rest/v1/rpc/bulk_add_study_group_topics");
        // The reply has to be queued before the button is pressed. Despite its name, failNext also
        // serves the successful rows, with status 200. For a refusal, mid(6) skips the six
        // characters of "error:" and leaves "topic_limit_reached".
        if (reply.startsWith(QStringLiteral("error:")))
            QVERIFY(failNext(m_world.cycle().session(), path, 400, Json{{"code", "P0001"}, {"message", reply.mid(6).toStdString()}}));
        else
            QVERIFY(failNext(m_world.cycle().session(), path, 200, Json::parse(reply.toStdString())));
        auto answer = startSheet(BulkTopicSheet::show(m_world.window(390), &m_world.controller(), StudyGroupMode::planejado, subject.id, subject.name));
        BulkTopicSheet *sheet = m_world.waitForSheet<BulkTopicSheet>();
        QVERIFY(sheet);
        sheet->listField()->setText(QStringLiteral("Ondas"));
        pressWidget(sheet->addButton());
        QVERIFY(m_world.waitForToast());
        QCOMPARE(m_world.toasts(), QStringList{toast});
        const bool refused = reply.startsWith(QStringLiteral("error:"));
        // A refusal leaves the sheet open with the typed text and a working button, so the user
        // can try again without pasting anew.
        if (refused) {
            QVERIFY(!answer.done());
            QCOMPARE(sheet->listField()->text(), QStringLiteral("Ondas"));
            QVERIFY(sheet->addButton()->isEnabled());
        } else {
            QVERIFY(waitUntil([&] { return answer.done(); }));
            QCOMPARE(**answer.value, std::optional<bool>(true));
        }
    }

    void reordersTopicsByTheirHandles_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("sheet") << 390;
        QTest::newRow("dialog") << 1024;
    }
    void reordersTopicsByTheirHandles()
    {
        QFETCH(int, width);
        const StudyCycleSubject subject = m_world.controller().groups().front().subjects().front();
        QList<ReorderItem> items;
        // Built in the order the controller shows, which is the order that later drags are
        // measured against. The test needs at least two visible topics, as it reads items[1].
        for (const StudyCycleTopic &t : subject.visibleTopics())
            items.append({t.id, t.name});
        // A plain pointer, so that the callbacks below can capture it by value and do not depend
        // on a reference to a local.
        StudyCycleController *controller = &m_world.controller();
        ReorderSheetInput input{.title = QStringLiteral("Ordenar ") + subject.name,
                                .subtitle = QStringLiteral("O ciclo passa pelos conteúdos de cima para baixo. Deixe primeiro o que é base para os outros."),
                                .items = items,
                                .accent = QColor(0xFF3B82F6),
                                .onSave = [controller](QStringList ids) { return controller->reorderTopics(std::move(ids)); },
                                .errorText = [controller] { return controller->lastError(); }};
        auto answer = startSheet(ReorderNodesSheet::show(m_world.window(width), input));
        ReorderNodesSheet *sheet = m_world.waitForSheet<ReorderNodesSheet>();
        QVERIFY(sheet);
        QCOMPARE(qobject_cast<ui::DialogRoute *>(ui::ModalRoute::of(sheet)) != nullptr, width >= 700);
        // dragRow computes its points from row rects, so dragging has to wait until the layout has
        // given the rows a height.
        QVERIFY(waitUntil([&] { return sheet->list()->row(0)->height() > 0; }));
        // Down one place and back: nothing changed, so nothing is sent.
        dragRow(*sheet->list(), 0, 1);
        QCOMPARE(sheet->ids().mid(0, 2), (QStringList{items[1].id, items[0].id}));
        dragRow(*sheet->list(), 1, 0);
        // The flag compares the present order with the one the sheet opened with; two moves that
        // cancel out count as no change.
        QVERIFY(!sheet->changed());
        // The first row to the end.
        dragRow(*sheet->list(), 0, int(items.size()));
        // The expected order is the old one rotated by one place: A, B, C becomes B, C, A.
        QStringList wanted;
        for (int i = 1; i < items.size(); ++i)
            wanted << items[i].id;
        wanted << items[0].id;
        QCOMPARE(sheet->ids(), wanted);
        QVERIFY(sheet->changed());
        snapshotWindow(m_world.host(), QStringLiteral("reorder"));
        pressWidget(sheet->saveButton());
        QVERIFY(waitUntil([&] { return answer.done(); }, 10000));
        QCOMPARE(**answer.value, std::optional<bool>(true));
        const std::vector<Json> bodies = m_world.sent(QStringLiteral("reorder_study_cycle_nodes"));
        // Only the save sends anything: three drags came before it, yet there is a single body.
        QCOMPARE(bodies.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(bodies.front().at("p_kind").get<std::string>()), QStringLiteral("topic"));
        // The closed sheet alone does not prove that the order was kept, so this polls the
        // controller's own topics until their ids match.
        QVERIFY(waitUntil([&] {
            QStringList now;
            for (const StudyCycleTopic &t : m_world.controller().groups().front().subjects().front().visibleTopics())
                now << t.id;
            return now == wanted;
        }));
    }

    void unchangedAndRefusedOrders()
    {
        // Both locals are captured by reference in onSave, so they must outlive the sheet. accept
        // stays false for the whole test, which means a second call to onSave could not close the
        // sheet as saved.
        int calls = 0;
        bool accept = false;
        ReorderSheetInput input{.title = QStringLiteral("Ordenar matérias"),
                                .subtitle = QStringLiteral("Arraste pela alça."),
                                .items = {{"a", "Matemática", QStringLiteral("12 conteúdos")}, {"b", "Física"}},
                                .onSave = [&](QStringList) -> QCoro::Task<bool> {
                                    ++calls;
                                    co_return accept;
                                },
                                .errorText = [] { return std::optional<QString>(); }};
        auto answer = startSheet(ReorderNodesSheet::show(m_world.window(390), input));
        ReorderNodesSheet *sheet = m_world.waitForSheet<ReorderNodesSheet>();
        QVERIFY(sheet);
        // The target is an insertion position counted before the row is taken out, so 2 means
        // after the last of two rows and a, b becomes b, a.
        sheet->move(0, 2);
        pressWidget(sheet->saveButton());
        QVERIFY(m_world.waitForToast());
        QCOMPARE(m_world.toasts(), QStringList{"erro: Não deu para salvar a ordem."});
        QCOMPARE(sheet->ids(), (QStringList{"b", "a"})); // the user's order stays
        QVERIFY(!answer.done());
        // Puts the rows back in their opening order, a, b, so the next press has nothing to save.
        sheet->move(1, 0);
        pressWidget(sheet->saveButton());
        QVERIFY(waitUntil([&] { return answer.done(); }));
        // The sheet closes with false rather than true, telling its caller that no new order was
        // stored.
        QCOMPARE(**answer.value, std::optional<bool>(false));
        // The single call is the refused one; the second press never reached onSave.
        QCOMPARE(calls, 1);
    }

private:
    // Shared by all the tests but started and stopped around each run, so nothing stored by one
    // carries over through a running engine.
    SheetWorld m_world;
};

KELVRA_TEST_CLASS(TestBulkReorderSheets)

#include "tst_bulk_reorder_sheets.moc"
