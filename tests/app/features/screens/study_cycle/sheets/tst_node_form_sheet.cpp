// The subject and topic form against the cycle engine over loopback, as a scenario table of
// (kind, group mode, the values it opens with, the student's edits) → the parameters
// upsert_study_group_subject or upsert_study_group_topic received and the second-phase
// call after it: nulls by mode, sessions held to 1..20, block lengths and their clear
// flag, the note and link with their clear flags, the link's case-sensitive https check,
// blank names, a refusal shown with the form's values kept, and "Cancelar".

#include "core/widgets/desktop_dialog.h"
#include "core/widgets/planning/planning_chip.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_section.h"
#include "core/widgets/planning/planning_switch_row.h"
#include "core/widgets/planning/planning_text_field.h"
#include "features/screens/study_cycle/widgets/node_form_sheet.h"
#include "features/screens/study_cycle/widgets/topic_size_priority_picker.h"
#include "features/screens/study_cycle/widgets/weight_selector.h"
#include "sheet_harness.h"
#include "support/multi_test.h"

#include <functional>

using namespace kelvra;
using namespace kelvra::test;

namespace {

using NodeEdits = std::function<void(NodeFormSheet &)>;

// What a row opens: on the fixture's first subject, or a topic of it.
struct NodeCase {
    // The row's kind and mode win over those inside input, because savesNodes copies them in after
    // taking the row's values. Setting input.kind or input.mode in a row would therefore have no
    // effect.
    StudyNodeKind kind = StudyNodeKind::subject;
    StudyGroupMode mode = StudyGroupMode::planejado;
    bool edit = false; // the node's own id, else a new node
    // Rows fill this with opening values such as the name, weight or link. The parent id, the
    // accent and, for an edit, the node id are filled in by savesNodes from the fixture.
    NodeFormInput input{};
};

// The listed keys of a body as one line of JSON; keys the body lacks read "absent".
QString nodeKeys(const Json &body, const QStringList &keys)
{
    // "absent" keeps a key that was left out apart from one sent as null. The rows rely on this:
    // an unchanged block length is left out, while a weight that doesn't apply to the mode is sent
    // as null.
    Json out = Json::object();
    for (const QString &k : keys)
        out[k.toStdString()] = body.is_object() && body.contains(k.toStdString()) ? body.at(k.toStdString()) : Json("absent");
    return toJsonText(out);
}

// Replaces the whole text instead of adding to it, so an empty string empties the field. The rows
// that remove a note or a link depend on that.
void retype(PlanningTextField *field, const QString &text)
{
    reveal(field);
    field->setText(text); // key clicks carry ASCII only
}

// Only the keys listed here are compared, so a parameter missing from the list can change without
// failing a row. p_id is left out because savesNodes checks it separately.
const QStringList kSubjectKeys{"p_name", "p_weight", "p_difficulty", "p_sessions_per_round", "p_clear_sessions", "p_block_minutes",
                               "p_clear_block_minutes"};
const QStringList kTopicKeys{"p_name", "p_size", "p_priority", "p_note", "p_link_url", "p_clear_note", "p_clear_link"};

} // namespace

// QTest keeps column values in QVariant, so both types are declared as metatypes before addColumn
// and QFETCH use them. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(NodeEdits)
Q_DECLARE_METATYPE(NodeCase)

class TestNodeFormSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs init and cleanup around each data row as well as each plain test, so the world
    // is restarted for every row. The exact counts of sent calls and toasts rely on nothing being
    // left over from the row before.
    void init() { QVERIFY2(m_world.start(), qPrintable(m_world.cycle().session().error())); }
    void cleanup() { m_world.stop(); }

    // No value and a value that is too low are different cases: an unset count gives 2, while 0 is
    // raised to the lower bound of 1. At the other end 25 comes down to 20, and 12 passes
    // unchanged.
    void sessionsAreHeld()
    {
        QCOMPARE(NodeFormSheet::sessionsFor(std::nullopt), 2);
        QCOMPARE(NodeFormSheet::sessionsFor(0), 1);
        QCOMPARE(NodeFormSheet::sessionsFor(12), 12);
        QCOMPARE(NodeFormSheet::sessionsFor(25), 20);
        QCOMPARE(studyNodeKindText(StudyNodeKind::topic), QStringLiteral("StudyNodeKind.topic"));
    }

    void savesNodes_data()
    {
        // Also decides the presentation: savesNodes expects a dialog from 700 up, so the 390 rows
        // run as sheets and the 1024 and 1440 rows as dialogs.
        QTest::addColumn<int>("width");
        QTest::addColumn<NodeCase>("node");
        QTest::addColumn<NodeEdits>("edits");
        QTest::addColumn<QString>("sent");   // the upsert's parameters; "" when nothing is sent
        QTest::addColumn<int>("phase");      // the second-phase call's p_phase, -1 when none
        // Each entry is the toast's kind, a colon and its message. The form's own refusals carry
        // "ok", while the engine's refusal in aRefusalKeepsTheFormsValues carries "erro".
        QTest::addColumn<QStringList>("toasts");

        // No opening values are given, so the 6 and 6 sent are the form's own defaults. The block
        // length is left at the common 50 minutes, and both of its keys stay out of the call.
        QTest::newRow("new Planejado subject: defaults") << 390 << NodeCase{} << NodeEdits([](NodeFormSheet &s) {
            QVERIFY(!s.weightSection()->isExpanded());
            QCOMPARE(s.weightSection()->subtitle(), QStringLiteral("Agora: peso 6, dificuldade 6"));
            QCOMPARE(s.blockSection()->subtitle(), QStringLiteral("Igual aos outros: 50 min"));
            // The session chips don't exist in this mode, so the accessor returns null, and the
            // call carries a null p_sessions_per_round to match.
            QVERIFY(!s.sessionChip(1));
            // The spaces around the name are there on purpose: the call must carry "Redação"
            // without them.
            retype(s.nameField(), QStringLiteral("  Redação "));
        }) << R"({"p_name":"Redação","p_weight":6,"p_difficulty":6,"p_sessions_per_round":null,"p_clear_sessions":false,"p_block_minutes":"absent","p_clear_block_minutes":"absent"})"
           << -1 << QStringList{};
        QTest::newRow("Planejado subject: weight, own block, second phase")
            << 1024 << NodeCase{.edit = true, .input = {.initialName = QStringLiteral("Física"), .initialWeight = 4}} << NodeEdits([](NodeFormSheet &s) {
                   // An opening weight of 4 differs from the default 6, and the section starts
                   // expanded, unlike in the row above where nothing was given.
                   QVERIFY(s.weightSection()->isExpanded());
                   pressWidget(s.weightSelector()->chip(8));
                   // No own block length was given, so the section is opened by its header before
                   // a chip is pressed. The "Padrão" row, which opens with 45 minutes, finds it
                   // already expanded.
                   pressWidget(s.blockSection()->header());
                   pressWidget(s.blockChip(90));
                   QCOMPARE(s.blockSection()->subtitle(), QStringLiteral("Só esta matéria: 90 min"));
                   // The switch does not travel in the upsert. Turning it on leads to a separate
                   // set_study_subject_exam_phase call with p_phase 2.
                   pressWidget(s.secondPhaseSwitch());
               })
            << R"({"p_name":"Física","p_weight":8,"p_difficulty":6,"p_sessions_per_round":null,"p_clear_sessions":false,"p_block_minutes":90,"p_clear_block_minutes":"absent"})"
            << 2 << QStringList{};
        QTest::newRow("Rodízio subject: 25 sessions read 20, a chip sets 3")
            << 390 << NodeCase{.mode = StudyGroupMode::rodizio, .edit = true, .input = {.initialName = QStringLiteral("Física"), .initialSessions = 25}}
            << NodeEdits([](NodeFormSheet &s) {
                   QCOMPARE(s.sessionsTitle(), QStringLiteral("20"));
                   // The opening 25 is held to 20, which lies beyond the chips 1 to 6, so none of
                   // them may look selected. Pressing chip 3 then replaces the 20 in the call.
                   for (int n = 1; n <= 6; ++n)
                       QVERIFY(!s.sessionChip(n)->isSelected());
                   QVERIFY(!s.weightSection() && !s.secondPhaseSwitch());
                   pressWidget(s.sessionChip(3));
               })
            << R"({"p_name":"Física","p_weight":null,"p_difficulty":null,"p_sessions_per_round":3,"p_clear_sessions":false,"p_block_minutes":"absent","p_clear_block_minutes":"absent"})"
            << -1 << QStringList{};
        // Saving without touching the chips must not pull the count into their range: 8 has no
        // chip among 1 to 6, yet 8 is what goes out.
        QTest::newRow("Rodízio subject: a number beyond the chips is sent unchanged")
            << 390 << NodeCase{.mode = StudyGroupMode::rodizio, .edit = true, .input = {.initialName = QStringLiteral("Física"), .initialSessions = 8}}
            << NodeEdits([](NodeFormSheet &) {})
            << R"({"p_name":"Física","p_weight":null,"p_difficulty":null,"p_sessions_per_round":8,"p_clear_sessions":false,"p_block_minutes":"absent","p_clear_block_minutes":"absent"})"
            << -1 << QStringList{};
        // Leaving out p_block_minutes is also what an untouched form does, so going back to the
        // default needs the clear flag set to true. The second phase was already on and stays on,
        // so no phase call follows.
        QTest::newRow("\"Padrão\" clears an own block length")
            << 390 << NodeCase{.edit = true, .input = {.initialName = QStringLiteral("Física"), .initialBlockMinutes = 45, .initialSecondPhase = true}}
            << NodeEdits([](NodeFormSheet &s) {
                   QVERIFY(s.blockSection()->isExpanded());
                   QVERIFY(s.secondPhaseSwitch()->isChecked());
                   pressWidget(s.blockChip(std::nullopt));
               })
            << R"({"p_name":"Física","p_weight":6,"p_difficulty":6,"p_sessions_per_round":null,"p_clear_sessions":false,"p_block_minutes":"absent","p_clear_block_minutes":true})"
            << -1 << QStringList{};
        // The mode shows no weight control, yet the opening 4 and 7 are sent back as they were.
        // This differs from Rodízio, where both go out as null.
        QTest::newRow("Lista subject: the opened weight and difficulty")
            << 1440 << NodeCase{.mode = StudyGroupMode::lista, .edit = true, .input = {.initialName = QStringLiteral("Física"), .initialWeight = 4, .initialDifficulty = 7}}
            << NodeEdits([](NodeFormSheet &s) { QVERIFY(!s.weightSection() && !s.blockSection() && !s.sessionChip(1)); })
            << R"({"p_name":"Física","p_weight":4,"p_difficulty":7,"p_sessions_per_round":null,"p_clear_sessions":false,"p_block_minutes":"absent","p_clear_block_minutes":"absent"})"
            << -1 << QStringList{};
        // The chips map to numbers in the call: size g is sent as 3 and high priority as 3. The
        // untouched note and link go out as null with both clear flags false.
        QTest::newRow("new Planejado topic: size and priority") << 390 << NodeCase{.kind = StudyNodeKind::topic} << NodeEdits([](NodeFormSheet &s) {
            QVERIFY(!s.noteSection()->isExpanded());
            retype(s.nameField(), QStringLiteral("Ondas"));
            pressWidget(s.sizePriorityPicker()->sizeChip(TopicSize::g));
            pressWidget(s.sizePriorityPicker()->priorityChip(TopicPriority::high));
        }) << R"({"p_name":"Ondas","p_size":3,"p_priority":3,"p_note":null,"p_link_url":null,"p_clear_note":false,"p_clear_link":false})"
           << -1 << QStringList{};
        // The picker hides priority here, but the opening high priority must still be sent as 3. A
        // null or the default 2 in its place would mean that changing the size altered a value the
        // student can't see.
        QTest::newRow("Rodízio topic: its hidden priority unchanged")
            << 390 << NodeCase{.kind = StudyNodeKind::topic, .mode = StudyGroupMode::rodizio, .input = {.initialName = QStringLiteral("Ondas"), .initialPriority = TopicPriority::high}}
            << NodeEdits([](NodeFormSheet &s) {
                   QVERIFY(!s.sizePriorityPicker()->showsPriority());
                   pressWidget(s.sizePriorityPicker()->sizeChip(TopicSize::p));
               })
            << R"({"p_name":"Ondas","p_size":1,"p_priority":3,"p_note":null,"p_link_url":null,"p_clear_note":false,"p_clear_link":false})"
            << -1 << QStringList{};
        // The whole picker is missing in this mode, so its accessor returns null, and size and
        // priority are both sent as null.
        QTest::newRow("Lista topic: no size, no priority")
            << 1024 << NodeCase{.kind = StudyNodeKind::topic, .mode = StudyGroupMode::lista, .input = {.initialName = QStringLiteral("Ondas")}}
            << NodeEdits([](NodeFormSheet &s) { QVERIFY(!s.sizePriorityPicker()); })
            << R"({"p_name":"Ondas","p_size":null,"p_priority":null,"p_note":null,"p_link_url":null,"p_clear_note":false,"p_clear_link":false})"
            << -1 << QStringList{};
        // A null p_note alone is also what a topic without a note sends, so removing "Cap. 4" is
        // marked by p_clear_note. The link is trimmed before it is checked and sent. Size and
        // priority were not given and go out as the default 2.
        QTest::newRow("edited topic: note emptied, link set")
            << 390 << NodeCase{.kind = StudyNodeKind::topic, .edit = true, .input = {.initialName = QStringLiteral("Ondas"), .initialNote = QStringLiteral("Cap. 4")}}
            << NodeEdits([](NodeFormSheet &s) {
                   QVERIFY(s.noteSection()->isExpanded());
                   retype(s.noteField(), QString());
                   retype(s.linkField(), QStringLiteral(" https://exemplo.com.br/aula-7 "));
               })
            << R"({"p_name":"Ondas","p_size":2,"p_priority":2,"p_note":null,"p_link_url":"https://exemplo.com.br/aula-7","p_clear_note":true,"p_clear_link":false})"
            << -1 << QStringList{};
        // Just the link's flag is raised: the note was empty at opening and still is, so there is
        // nothing to clear and p_clear_note stays false.
        QTest::newRow("edited topic: link removed")
            << 390 << NodeCase{.kind = StudyNodeKind::topic, .edit = true, .input = {.initialName = QStringLiteral("Ondas"), .initialLink = QStringLiteral("https://a.b")}}
            << NodeEdits([](NodeFormSheet &s) { retype(s.linkField(), QString()); })
            << R"({"p_name":"Ondas","p_size":2,"p_priority":2,"p_note":null,"p_link_url":null,"p_clear_note":false,"p_clear_link":true})"
            << -1 << QStringList{};
        QTest::newRow("an http link is refused") << 390 << NodeCase{.kind = StudyNodeKind::topic, .input = {.initialName = QStringLiteral("Ondas")}}
                                                 << NodeEdits([](NodeFormSheet &s) { retype(s.linkField(), QStringLiteral("http://a.b")); })
                                                 << "" << -1 << QStringList{"ok: O link precisa começar com https://."};
        // URL schemes ignore case by standard, but the form compares the prefix exactly, so the
        // upper-case spelling gets the same refusal as http.
        QTest::newRow("the prefix test is case-sensitive") << 390 << NodeCase{.kind = StudyNodeKind::topic, .input = {.initialName = QStringLiteral("Ondas")}}
                                                           << NodeEdits([](NodeFormSheet &s) { retype(s.linkField(), QStringLiteral("HTTPS://a.b")); })
                                                           << "" << -1 << QStringList{"ok: O link precisa começar com https://."};
        // Three spaces count as no name, since the name is trimmed first. The subject row below
        // covers a field left empty and expects its own wording.
        QTest::newRow("a blank topic name") << 390 << NodeCase{.kind = StudyNodeKind::topic}
                                            << NodeEdits([](NodeFormSheet &s) { retype(s.nameField(), QStringLiteral("   ")); })
                                            << "" << -1 << QStringList{"ok: Dê um nome ao conteúdo."};
        QTest::newRow("a blank subject name") << 1024 << NodeCase{} << NodeEdits([](NodeFormSheet &) {})
                                              << "" << -1 << QStringList{"ok: Dê um nome à matéria."};
    }
    void savesNodes()
    {
        QFETCH(int, width);
        QFETCH(NodeCase, node);
        QFETCH(NodeEdits, edits);
        QFETCH(QString, sent);
        QFETCH(int, phase);
        QFETCH(QStringList, toasts);
        // The fixture must hold a group with a subject, and that subject a visible topic, because
        // front() on an empty list is undefined.
        const StudyCycleGroup group = m_world.controller().groups().front();
        const StudyCycleSubject subject = group.subjects().front();
        NodeFormInput input = node.input;
        input.kind = node.kind;
        input.mode = node.mode;
        input.accent = QColor(0xFF3B82F6);
        // A subject hangs under the group and a topic under the subject, so the parent id depends
        // on the kind. For a new node nodeId is left unset, which is what makes p_id null in the
        // call.
        input.parentId = node.kind == StudyNodeKind::subject ? group.id : subject.id;
        if (node.edit)
            input.nodeId = node.kind == StudyNodeKind::subject ? subject.id : subject.visibleTopics().front().id;
        QWidget *host = m_world.window(width);
        // The sheet answers later, so the test goes on while it is open and reads the result from
        // answer once done() is true.
        auto answer = startSheet(NodeFormSheet::show(host, &m_world.controller(), input));
        NodeFormSheet *sheet = m_world.waitForSheet<NodeFormSheet>();
        QVERIFY(sheet);
        QCOMPARE(sheet->asDialog(), width >= 700);
        edits(*sheet);
        // A failing QVERIFY inside the row's edits returns from that lambda alone. Without this
        // check the test would go on to save a form in an unexpected state and report misleading
        // failures.
        if (QTest::currentTestFailed())
            return;
        snapshotWindow(host, QStringLiteral("node-form"));
        pressWidget(sheet->saveButton());
        const QString procedure = node.kind == StudyNodeKind::subject ? QStringLiteral("upsert_study_group_subject")
                                                                      : QStringLiteral("upsert_study_group_topic");
        // An empty expectation marks a row the form itself refuses: a toast appears and no upsert
        // is sent. The sheet must still be open, since "Cancelar" is pressed on it afterwards and
        // has to give the answer false.
        if (sent.isEmpty()) {
            QVERIFY(m_world.waitForToast());
            QCOMPARE(m_world.toasts(), toasts);
            QCOMPARE(m_world.sent(procedure).size(), std::size_t(0));
            pressWidget(sheet->cancelButton());
            QVERIFY(waitUntil([&] { return answer.done(); }));
            QCOMPARE(**answer.value, std::optional<bool>(false));
            return;
        }
        QVERIFY(waitUntil([&] { return answer.done(); }, 10000));
        QCOMPARE(**answer.value, std::optional<bool>(true));
        const std::vector<Json> bodies = m_world.sent(procedure);
        QCOMPARE(bodies.size(), std::size_t(1));
        // The expected text is parsed and written out again by the same function as the body, so
        // spacing in the row's literal makes no difference.
        QCOMPARE(nodeKeys(bodies.front(), node.kind == StudyNodeKind::subject ? kSubjectKeys : kTopicKeys),
                 toJsonText(Json::parse(sent.toStdString())));
        // A new node sends a null p_id and an edit sends the node's own, so an edit can't pass as
        // a second node being created.
        QCOMPARE(bodies.front().at("p_id").is_null(), !node.edit);
        const std::vector<Json> phases = m_world.sent(QStringLiteral("set_study_subject_exam_phase"));
        // A phase of -1 asks for no call at all, which also catches a form that resends an
        // unchanged switch.
        QCOMPARE(phases.size(), std::size_t(phase < 0 ? 0 : 1));
        if (phase >= 0)
            QCOMPARE(phases.front().at("p_phase").get<int>(), phase);
        QCOMPARE(m_world.toasts(), toasts);
    }

    // The form's checks pass here and the refusal comes from the engine, because the node id
    // belongs to no topic of the fixture.
    void aRefusalKeepsTheFormsValues()
    {
        const StudyCycleSubject subject = m_world.controller().groups().front().subjects().front();
        QWidget *host = m_world.window(390);
        NodeFormInput input{.kind = StudyNodeKind::topic, .parentId = subject.id,
                            .nodeId = QStringLiteral("00000000-0000-4000-8000-000000000000"), .initialName = QStringLiteral("Ondas")};
        auto answer = startSheet(NodeFormSheet::show(host, &m_world.controller(), input));
        NodeFormSheet *sheet = m_world.waitForSheet<NodeFormSheet>();
        QVERIFY(sheet);
        pressWidget(sheet->sizePriorityPicker()->sizeChip(TopicSize::gg));
        retype(sheet->noteField(), QStringLiteral("Lista 3"));
        pressWidget(sheet->saveButton());
        QVERIFY(m_world.waitForToast());
        QCOMPARE(m_world.toasts(), QStringList{"erro: Conteúdo não encontrado."});
        // The sheet must stay unanswered and its save button must work again, so that the student
        // can retry with the size and note already entered.
        QVERIFY(!answer.done());
        QVERIFY(!sheet->saving() && sheet->saveButton()->isEnabled());
        QCOMPARE(sheet->noteField()->text(), QStringLiteral("Lista 3"));
        QVERIFY(sheet->sizePriorityPicker()->sizeChip(TopicSize::gg)->isSelected());
    }

    // Follows a save past the call itself: the new note and link must turn up in the controller's
    // own groups, not just in the parameters sent.
    void aSavedTopicShowsAfterTheReload()
    {
        const StudyCycleSubject subject = m_world.controller().groups().front().subjects().front();
        const StudyCycleTopic topic = subject.visibleTopics().front();
        NodeFormInput input{.kind = StudyNodeKind::topic, .parentId = subject.id, .nodeId = topic.id, .initialName = topic.name};
        auto answer = startSheet(NodeFormSheet::show(m_world.window(1024), &m_world.controller(), input));
        NodeFormSheet *sheet = m_world.waitForSheet<NodeFormSheet>();
        QVERIFY(sheet);
        pressWidget(sheet->noteSection()->header());
        retype(sheet->noteField(), QStringLiteral("Cap. 2, exercícios 1 a 10"));
        retype(sheet->linkField(), QStringLiteral("https://exemplo.com.br/ondas"));
        pressWidget(sheet->saveButton());
        QVERIFY(waitUntil([&] { return answer.done(); }, 10000));
        // The sheet's answer does not prove that the groups are already fresh, so the list is read
        // again on each try until the topic carries both values.
        QVERIFY(waitUntil([&] {
            // Held by name: a loop over a member of the temporary list would read freed memory.
            const QList<StudyCycleSubject> subjects = m_world.controller().groups().front().subjects();
            for (const StudyCycleTopic &t : subjects.front().topics)
                if (t.id == topic.id)
                    return t.note == QStringLiteral("Cap. 2, exercícios 1 a 10") && t.linkUrl == QStringLiteral("https://exemplo.com.br/ondas");
            // A topic missing from the list counts as not ready yet, so the wait goes on instead
            // of failing at once.
            return false;
        }));
    }

private:
    SheetWorld m_world;
};

KELVRA_TEST_CLASS(TestNodeFormSheet)

#include "tst_node_form_sheet.moc"
