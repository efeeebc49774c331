// The study topic picker read the way a screen reader reads it: a table of cycle states
// (one or several groups, a link in the second group, an archived linked topic, a subject
// with only archived topics, targets with none, some and all of the time invested, each
// rank, an archived group, a group with only an implicit topic, no state and a read that
// raises) on either side of the 700 px dialog width, each giving its lines (groups with
// open or shown, subjects, topic rows with their mark and percentage) and whether the
// unlink is offered; then the three answers. Last, the timer page at "/timer" over the
// local backend: a new student links the next run to a topic of the cycle's fixture,
// saves the session and finds its minutes in that topic's week.

#include "app/features/screens/study_cycle/widgets/cycle_card_reading.h"
#include "app/features/screens/timer/timer_controller_rig.h"
#include "core/widgets/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "features/screens/study_cycle/controllers/cycle_picker_state.h"
#include "features/screens/study_cycle/widgets/study_topic_picker_sheet.h"
#include "features/screens/timer/screens/timer_screen.h"
#include "features/screens/timer/widgets/save_session_dialog.h"
#include "platform/ui/pressable.h"
#include "sheet_harness.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QAccessible>
#include <QScrollArea>
#include <QScrollBar>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// One topic as a table entry. Entries are filled by position, so a new field belongs at the end:
// {"b3", "Funções", 1, 0, 0, 0, 0, true} reaches inProgress by spelling out order, target,
// invested, blocks and done. The defaults describe a plain visible topic with no weekly target and
// no block in the round.
struct PickTopic {
    const char *id;
    const char *name;
    int order = 0;
    int target = 0;
    int invested = 0;
    int blocks = 0;
    int done = 0;
    bool inProgress = false;
    bool archived = false;
    bool implicit = false;
};

// Writes each field under the key that the state's reader expects, so the fixtures pass through
// StudyCycleState::fromJson() instead of filling the types by hand.
Json pickTopicJson(const PickTopic &t)
{
    return Json{{"id", t.id},
                {"name", t.name},
                {"display_order", t.order},
                {"target_seconds_week", t.target},
                {"invested_seconds_week", t.invested},
                {"round_blocks", t.blocks},
                {"round_blocks_done", t.done},
                {"in_progress", t.inProgress},
                {"is_archived", t.archived},
                {"is_implicit", t.implicit}};
}

// The exam flag marks a subject that the picker leaves out: "Simulado" in group A appears in none
// of the expected lines.
Json pickSubjectJson(const char *id, const char *name, std::initializer_list<PickTopic> topics, bool exam = false)
{
    Json list = Json::array();
    for (const PickTopic &t : topics)
        list.push_back(pickTopicJson(t));
    return Json{{"id", id}, {"name", name}, {"is_exam", exam}, {"topics", std::move(list)}};
}

Json pickGroupJson(const char *id, const char *label, const char *color, const char *icon, Json subjects, bool active = true)
{
    return Json{{"id", id}, {"label", label}, {"color_hex", color}, {"icon_name", icon}, {"is_active", active}, {"subjects", std::move(subjects)}};
}

// The groups of the table, by letter.
Json pickGroup(char letter)
{
    // Each group carries its own edge cases. A covers the percentages, an archived topic, a
    // subject left with only archived topics and an exam subject. B covers the order of the rows
    // and an implicit topic among named ones. C has nothing but an implicit topic, and D is
    // archived as a whole.
    switch (letter) {
    case 'A':
        return pickGroupJson("gA", "ENEM 2026", "#1e88e5", "graduation",
                             Json::array({pickSubjectJson("sA1", "Física",
                                                          {{"a1", "Cinemática", 3, 3600, 1800},
                                                           {"a2", "Óptica", 1, 3600, 5400},
                                                           {"a3", "Ondas", 2},
                                                           {"a4", "Termologia", 0, 0, 0, 0, 0, false, true},
                                                           {"a5", "Dinâmica", 4, 3600, 0}}),
                                          pickSubjectJson("sA2", "Química", {{"a6", "Mols", 0, 0, 0, 0, 0, false, true}}),
                                          pickSubjectJson("sAx", "Simulado", {{"ax", "Prova", 0}}, true)}));
    case 'B':
        return pickGroupJson("gB", "OBMEP", "#e53935", "semIcone",
                             Json::array({pickSubjectJson("sB1", "Álgebra",
                                                          {{"b1", "Polinômios", 5, 0, 0, 2, 1},
                                                           {"b2", "Matrizes", 0},
                                                           {"b3", "Funções", 1, 0, 0, 0, 0, true},
                                                           {"b4", "Revisão geral", 9, 0, 0, 0, 0, false, false, true}})}));
    case 'C':
        return pickGroupJson("gC", "Redação", "#43a047", "pen",
                             Json::array({pickSubjectJson("sC1", "Redação", {{"c1", "Redação", 0, 0, 0, 0, 0, false, false, true}})}));
    case 'D':
        return pickGroupJson("gD", "Antigo", "#8B45A3", "book", Json::array({pickSubjectJson("sD1", "História", {{"d1", "Brasil", 0}})}),
                             false);
    default: return Json();
    }
}

// Builds the state from the letters in the order given, so "BA" lists group B first. "-" gives a
// null state, which is not the same as a state such as "CD" that exists but has nothing to show;
// the picker must look empty for both.
std::shared_ptr<const StudyCycleState> pickState(const QString &letters)
{
    if (letters == QLatin1String("-"))
        return nullptr;
    Json groups = Json::array();
    for (QChar c : letters)
        groups.push_back(pickGroup(char(c.unicode())));
    return std::make_shared<const StudyCycleState>(StudyCycleState::fromJson(Json{{"groups", std::move(groups)}}));
}

// Walks the accessible tree depth first, so lines come out in reading order. An element gives a
// line only when it has both a name and a description, which leaves plain labels and buttons out.
// The root itself gives none, and the depth limit ends the walk in a tree that is deeper than
// expected.
void collectPickerLines(QAccessibleInterface *iface, const QWidget *root, QStringList &out, int depth = 0)
{
    if (!iface || depth > 40)
        return;
    auto *w = qobject_cast<QWidget *>(iface->object());
    // Returning here leaves out the whole subtree of a hidden widget. Visibility is judged
    // relative to the root, and elements with no widget behind them are still visited.
    if (depth > 0 && w && !w->isVisibleTo(root))
        return;
    const QString name = iface->text(QAccessible::Name);
    const QString about = iface->text(QAccessible::Description);
    // The close buttons' tooltips read as descriptions: they are not lines of the list.
    if (depth > 0 && !name.isEmpty() && !about.isEmpty() && name != QLatin1String("Fechar"))
        out << name + QStringLiteral(" · ") + about + (iface->state().selected ? QStringLiteral(" *") : QString());
    for (int i = 0; i < iface->childCount(); ++i)
        collectPickerLines(iface->child(i), root, out, depth + 1);
}

// The groups, subjects and rows shown, one line each: "name · description", "*" when selected.
QStringList pickerLines(QWidget *view)
{
    QStringList out;
    // A null interface is accepted by the walk and leaves the list empty.
    collectPickerLines(QAccessible::queryAccessibleInterface(view), view, out);
    return out;
}

} // namespace

// Tests the picker alone in a bare window. The cycle state comes from a source function installed
// with setCyclePickerStateSource(), which has to be set before show() because the picker reads it
// as it opens. Each test then starts show() without waiting, finds the picker once its loading is
// over, acts on it through accessible names and reads the answer from the finished task. The
// source is global, so cleanup() empties it after every row.
class TestTopicPickerSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(ui::loadKitFonts(buildDataPath(u"fonts"))); }
    void init()
    {
        // Holds reduced motion for the whole row, from before the window exists until after it is
        // gone.
        m_still = std::make_unique<ui::ScopedReducedMotion>();
        m_window = std::make_unique<QWidget>();
    }
    void cleanup()
    {
        // The source is emptied first so that the next row cannot read this row's state. Messages
        // go before the window, and the motion setting is released last, in the reverse order of
        // init().
        setCyclePickerStateSource({});
        AppMessage::dismissAll();
        m_window.reset();
        m_still.reset();
    }

    // The lines show how the two frames differ. A sheet has one list in which a group's header
    // says "aberto" or "fechado" and the open group's subjects follow it. A dialog lists all
    // groups first with their number of topics, marks the shown one with "*" and then lists that
    // group's subjects.
    void listing_data()
    {
        QTest::addColumn<QString>("groups"); // letters of the table's groups, "-" for no state, "!" for a raising read
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("unlink");
        QTest::addColumn<bool>("empty");

        // Óptica has 5400 of 3600 seconds and is held at 100%, Cinemática has 1800 of 3600 and
        // gives 50%, and Ondas has no target and so no percentage. Termologia is archived and
        // missing, while Química keeps its heading although its only topic is archived.
        const QStringList groupA{"ENEM 2026 · aberto",          "FÍSICA · matéria",       "Óptica · em dia, 100%",
                                 "Ondas · em dia",              "Cinemática · atrasado, 50%", "Dinâmica · atrasado, 0%",
                                 "QUÍMICA · matéria"};
        // Drops the "aberto" header, since in the dialog the group stands in its own pane with a
        // count instead.
        QStringList groupAShown = groupA.mid(1);
        QTest::newRow("one group opens at once, sheet") << "A" << "" << 390 << groupA << false << false;
        // The 4 counts Óptica, Ondas, Cinemática and Dinâmica: the archived topics and the exam's
        // "Prova" are left out.
        QTest::newRow("one group is shown, dialog")
            << "A" << "" << 1024 << (QStringList{"ENEM 2026 · 4 conteúdos *"} + groupAShown) << false << false;
        // C and D are missing altogether: one has only an implicit topic and the other is
        // archived. With two groups left and no link, none is opened for the student.
        QTest::newRow("several groups start closed, sheet")
            << "ABCD" << "" << 390 << QStringList{"ENEM 2026 · fechado", "OBMEP · fechado"} << false << false;
        // A dialog always has a pane to fill, so it shows the first group where the sheet leaves
        // all of them closed.
        QTest::newRow("several groups show the first, dialog")
            << "ABCD" << "" << 1024 << (QStringList{"ENEM 2026 · 4 conteúdos *", "OBMEP · 3 conteúdos"} + groupAShown) << false << false;
        // Display order alone would give Matrizes (0), Funções (1), Polinômios (5). Polinômios
        // comes first because one of its two round blocks is still to be done, and Funções, in
        // progress and linked, comes before Matrizes. The implicit Revisão geral is listed but not
        // counted in "3 conteúdos".
        const QStringList groupB{"ÁLGEBRA · matéria", "Polinômios · em dia", "Funções · vinculado", "Matrizes · em dia",
                                 "Revisão geral · em dia"};
        // The link decides which group is open: without it, the same two groups would both start
        // closed on a sheet.
        QTest::newRow("a link in the second group, sheet")
            << "AB" << "b3" << 390 << (QStringList{"ENEM 2026 · fechado", "OBMEP · aberto"} + groupB) << true << false;
        QTest::newRow("a link in the second group, dialog")
            << "AB" << "b3" << 1440 << (QStringList{"ENEM 2026 · 4 conteúdos", "OBMEP · 3 conteúdos *"} + groupB) << true << false;
        // Termologia is not listed, being archived, but its group is still found and opened.
        // Unlinking is offered, otherwise the student could not get rid of a link to a topic that
        // is not on the list.
        QTest::newRow("an archived linked topic keeps its group open")
            << "BA" << "a4" << 390 << (QStringList{"OBMEP · fechado"} + groupA) << true << false;
        // Archived groups are not searched: the only active group opens.
        QTest::newRow("a link to a topic of an archived group") << "AD" << "d1" << 390 << groupA << true << false;
        QTest::newRow("no state") << "-" << "" << 390 << QStringList{} << false << true;
        // Unlinking depends on there being a link and not on the state, so it is offered next to
        // the empty message.
        QTest::newRow("no state, with a link, dialog") << "-" << "a1" << 1024 << QStringList{} << true << true;
        QTest::newRow("only groups without visible topics") << "CD" << "" << 390 << QStringList{} << false << true;
        // A failed read ends in the same empty picker as no state. The error does not leave the
        // task.
        QTest::newRow("a read that raises") << "!" << "" << 390 << QStringList{} << false << true;
    }

    void listing()
    {
        QFETCH(QString, groups);
        QFETCH(QString, current);
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        QFETCH(bool, unlink);
        QFETCH(bool, empty);
        setSource(groups);
        QWidget *host = openWindow(width);
        // The table writes "no link" as an empty string, which must become an empty optional: an
        // empty id would count as a link.
        auto run = startTask(StudyTopicPickerSheet::show(host, current.isEmpty() ? std::nullopt : std::optional<QString>(current)));
        QWidget *view = shownPicker(width >= 700);
        QVERIFY(view);
        // Compares the complete list in order, so an extra, missing or misplaced line fails as
        // well as a wrong text.
        QCOMPARE(pickerLines(view), lines);
        const QStringList names = accessibleNames(view);
        QCOMPARE(names.contains(QStringLiteral("Remover vínculo")), unlink);
        QCOMPARE(names.contains(QStringLiteral("Você ainda não tem conteúdos no ciclo")), empty);
        // The empty state leads to the cycle, where one is made.
        QCOMPARE(names.contains(QStringLiteral("Montar meu ciclo")), empty);
        if (width >= 700) {
            // The cast holds because shownPicker(true) returns the DesktopDialog it found, and its
            // result was checked for null above.
            auto *dialog = static_cast<DesktopDialog *>(view);
            QCOMPARE(dialog->options().title, QStringLiteral("Vincular ao ciclo"));
            // The footer is there just for the unlink button, so a dialog without a link has none.
            QCOMPARE(dialog->hasFooter(), unlink);
            QCOMPARE(dialog->options().maxWidth, 860);
        } else {
            QVERIFY(names.contains(QStringLiteral("O tempo desta sessão conta na meta do conteúdo.")));
            // The sheet may take up to 78% of the window: at 390 wide the window is 844 high,
            // which gives 658.32 and, rounded up, a limit of 659.
            QVERIFY(view->height() <= int(std::ceil(m_window->height() * 0.78)));
        }
        snapshotWindow(host, QStringLiteral("topic-picker"));
        closePlanningSheet(view);
        QVERIFY(waitUntil([&] { return run.finished(); }, 5000));
        // Closing gives no result at all, which differs from a result with "cleared" set. The
        // caller can so keep the present link.
        QVERIFY(!run.value());
    }

    // Follows expandedGroupId() and the lines together through four steps: none open, OBMEP open,
    // ENEM 2026 open with OBMEP closed by it, and none again. The sheet holds a single open group,
    // so opening one is enough to close the other.
    void sheetOpensOneGroupAtATime()
    {
        setSource(QStringLiteral("AB"));
        QWidget *host = openWindow(390);
        auto run = startTask(StudyTopicPickerSheet::show(host, std::nullopt));
        QWidget *view = shownPicker(false);
        QVERIFY(view);
        auto *picker = host->findChild<StudyTopicPickerSheet *>();
        QVERIFY(tapControl(view, QStringLiteral("OBMEP")));
        QCOMPARE(picker->expandedGroupId(), std::optional<QString>(QStringLiteral("gB")));
        QVERIFY(tapControl(view, QStringLiteral("ENEM 2026")));
        QCOMPARE(picker->expandedGroupId(), std::optional<QString>(QStringLiteral("gA")));
        QCOMPARE(pickerLines(view).mid(0, 1), QStringList{"ENEM 2026 · aberto"});
        QVERIFY(pickerLines(view).contains(QStringLiteral("OBMEP · fechado")));
        QVERIFY(tapControl(view, QStringLiteral("ENEM 2026"))); // the open group closes
        QCOMPARE(picker->expandedGroupId(), std::nullopt);
        QCOMPARE(pickerLines(view), (QStringList{"ENEM 2026 · fechado", "OBMEP · fechado"}));
        QVERIFY(tapControl(view, QStringLiteral("Fechar")));
        QVERIFY(waitUntil([&] { return run.finished(); }, 5000));
        QVERIFY(!run.value());
    }

    // Twelve groups: the pane keeps its place when a group far down is shown.
    void dialogKeepsTheGroupPanesPlace()
    {
        Json groups = Json::array();
        for (int i = 1; i <= 12; ++i) {
            // Twelve copies of group B with an id and a label of their own, which is what the
            // picker needs to tell the groups apart here.
            Json g = pickGroup('B');
            g["id"] = QStringLiteral("g%1").arg(i);
            g["label"] = QStringLiteral("Grupo %1").arg(i);
            groups.push_back(std::move(g));
        }
        auto state = std::make_shared<const StudyCycleState>(StudyCycleState::fromJson(Json{{"groups", std::move(groups)}}));
        // The lambda keeps its own shared pointer, so the state lives as long as the source is
        // installed.
        setCyclePickerStateSource([state]() -> QCoro::Task<std::shared_ptr<const StudyCycleState>> { co_return state; });
        QWidget *host = openWindow(1024);
        auto run = startTask(StudyTopicPickerSheet::show(host, std::nullopt));
        QWidget *view = shownPicker(true);
        QVERIFY(view);
        auto *picker = host->findChild<StudyTopicPickerSheet *>();
        QScrollBar *bar = picker->groupScroll()->verticalScrollBar();
        // Without something to scroll, the position would be 0 before and after and the test would
        // prove nothing.
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QVERIFY(tapControl(view, QStringLiteral("Grupo 12")));
        // Tapping a group rebuilds the pane with a new scroll area. The old bar is kept for
        // comparing addresses only and must not be read after the tap, as it may be gone.
        QVERIFY(waitUntil([&] { return picker->groupScroll() && picker->groupScroll()->verticalScrollBar() != bar; }, 2000));
        // A wait of its own, because the new bar can exist before its range is known and the old
        // position can be applied to it.
        QVERIFY(waitUntil([&] { return picker->groupScroll()->verticalScrollBar()->value() > 0; }, 2000));
        QCOMPARE(picker->expandedGroupId(), std::optional<QString>(QStringLiteral("g12")));
        QVERIFY(pickerLines(view).contains(QStringLiteral("Grupo 12 · 3 conteúdos *")));
        snapshotWindow(host, QStringLiteral("topic-picker-many-groups"));
        closePlanningSheet(view);
        QVERIFY(waitUntil([&] { return run.finished(); }, 5000));
    }

    // Each row taps names in order and gives the expected answer as text. A chosen topic is
    // written as its ref's fields joined by "|", from the topic id to the group's colour, ending
    // in "no block" because a topic picked here carries no block details.
    void answers_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QString>("answer"); // "none", "cleared" or the ref's fields

        const QString funcoes = QStringLiteral("b3|Funções|Álgebra|gB|OBMEP|#e53935|no block");
        // Two taps are needed, as group B is not the one open at the start: the first opens or
        // shows it, the second picks the topic.
        QTest::newRow("a topic of the second group, sheet") << 390 << "" << QStringList{"OBMEP", "Funções"} << funcoes;
        QTest::newRow("a topic of the second group, dialog") << 1024 << "" << QStringList{"OBMEP", "Funções"} << funcoes;
        // One tap is enough: the link to b3 has already opened group B.
        QTest::newRow("another topic than the linked one") << 390 << "b3" << QStringList{"Matrizes"}
                                                           << "b2|Matrizes|Álgebra|gB|OBMEP|#e53935|no block";
        // An implicit topic can be picked like any other, even though it is not counted in the
        // group's number.
        QTest::newRow("an implicit topic") << 1024 << "b3" << QStringList{"Revisão geral"}
                                           << "b4|Revisão geral|Álgebra|gB|OBMEP|#e53935|no block";
        QTest::newRow("unlink, sheet") << 390 << "b3" << QStringList{"Remover vínculo"} << "cleared";
        // The linked topic a4 is archived and has no row, yet its link can be removed.
        QTest::newRow("unlink, dialog") << 1440 << "a4" << QStringList{"Remover vínculo"} << "cleared";
        QTest::newRow("closed, sheet") << 390 << "b3" << QStringList{"Fechar"} << "none";
        QTest::newRow("closed, dialog") << 1024 << "" << QStringList{"Fechar"} << "none";
    }

    void answers()
    {
        QFETCH(int, width);
        QFETCH(QString, current);
        QFETCH(QStringList, taps);
        QFETCH(QString, answer);
        setSource(QStringLiteral("AB"));
        QWidget *host = openWindow(width);
        auto run = startTask(StudyTopicPickerSheet::show(host, current.isEmpty() ? std::nullopt : std::optional<QString>(current)));
        QWidget *view = shownPicker(width >= 700);
        QVERIFY(view);
        for (const QString &tap : taps) {
            // On failure the message lists all names on the view, which shows what was there to
            // tap.
            QVERIFY2(tapControl(view, tap), qPrintable(tap + QStringLiteral(" in ") + accessibleNames(view).join(QLatin1Char('|'))));
            QCoreApplication::processEvents(); // a dialog rebuilds its panes after the click
        }
        QVERIFY(waitUntil([&] { return run.finished(); }, 5000));
        const std::optional<StudyTopicPickResult> &result = run.value();
        // Turns each combination of result, cleared and ref into a text of its own. "cleared with
        // a ref" and "empty result" are expected by no row, so if the picker ever gives them the
        // comparison fails with a name that explains it.
        QString got = QStringLiteral("none");
        if (result && result->cleared)
            got = result->ref ? QStringLiteral("cleared with a ref") : QStringLiteral("cleared");
        else if (result && result->ref)
            got = QStringList{result->ref->topicId, result->ref->topicName, result->ref->subjectName, result->ref->groupId,
                              result->ref->groupLabel, result->ref->colorHex,
                              result->ref->blockId || result->ref->intentLabel || result->ref->blockCloseSeconds ? "block" : "no block"}
                      .join(QLatin1Char('|'));
        else if (result)
            got = QStringLiteral("empty result");
        QCOMPARE(got, answer);
    }

private:
    // Installs what the next picker will read: "!" for a read that throws, otherwise the state
    // built from the letters.
    void setSource(const QString &groups)
    {
        if (groups == QLatin1String("!")) {
            setCyclePickerStateSource([]() -> QCoro::Task<std::shared_ptr<const StudyCycleState>> {
                throw std::runtime_error("disk copy unreadable");
                // Never reached, but needed: the keyword makes the lambda a coroutine. Without it
                // the exception would leave the call itself instead of travelling through the task
                // that the picker awaits.
                co_return std::shared_ptr<const StudyCycleState>();
            });
            return;
        }
        std::shared_ptr<const StudyCycleState> state = pickState(groups);
        setCyclePickerStateSource([state]() -> QCoro::Task<std::shared_ptr<const StudyCycleState>> { co_return state; });
    }

    QWidget *openWindow(int width)
    {
        // Heights go with the widths: 844 below 700, 768 from 700 to 1024 and 900 above that.
        m_window->resize(width, width >= 1024 ? (width == 1024 ? 768 : 900) : (width >= 700 ? 768 : 844));
        m_window->show();
        (void)QTest::qWaitForWindowExposed(m_window.get());
        return m_window.get();
    }

    // The dialog or the picker's card once the cycle was read.
    QWidget *shownPicker(bool dialog)
    {
        StudyTopicPickerSheet *picker = nullptr;
        (void)waitUntil([&] {
            picker = m_window->findChild<StudyTopicPickerSheet *>();
            // Waiting for visibility alone is not enough, because the picker is on screen while it
            // still reads the cycle and has no lines yet.
            return picker && picker->isVisible() && !picker->loading();
        }, 5000);
        if (!picker)
            return nullptr;
        QCoreApplication::processEvents();
        // Returns the frame as the root for reading and tapping: the dialog's own title, close
        // button and footer lie outside the picker widget. The result can be null, so callers
        // check it.
        return dialog ? static_cast<QWidget *>(m_window->findChild<DesktopDialog *>()) : static_cast<QWidget *>(picker);
    }

    std::unique_ptr<ui::ScopedReducedMotion> m_still;
    std::unique_ptr<QWidget> m_window;
};

// The picker over the timer page against the engine's small fixture ("Grupo 1", subjects
// "Matéria 1.1" to "Matéria 1.3", topics "Conteúdo 1.s.t").
class TestTimerTopicLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY2(m_world.start(), qPrintable(m_world.cycle().session().error())); }
    // The page is not deleted here, since it is a child of the world's window; only the pointer is
    // dropped. The rig goes last because the page was given a pointer to its timers and hooks that
    // write to its log.
    void cleanup()
    {
        AppMessage::dismissAll();
        m_page = nullptr;
        m_world.stop();
        m_rig.reset();
    }

    // Follows one link from end to end: chosen on the page, fixed during the run, copied to the
    // capture, shown in the save dialog, sent with the session and finally counted in the topic's
    // week. The topic is compared by id at each stage, so a link lost or changed between two of
    // them is found where it happens.
    void linkedSessionCountsInTheTopicsWeek()
    {
        const StudyCycleGroup group = m_world.controller().groups().first();
        const StudyCycleSubject subject = group.subjects().first();
        const StudyCycleTopic topic = subject.visibleTopics().first();
        // The week may already hold time for this topic, so the credit is checked as a difference
        // from this value.
        const int before = topic.investedSecondsWeek;
        TimerScreen *page = openPage(390);
        QVERIFY(page->topicText().isEmpty());

        // Linked, unlinked and linked again while idle.
        QVERIFY(link(page, {topic.name}));
        QCOMPARE(page->controller().studyTopic()->topicId, topic.id);
        QCOMPARE(page->controller().studyTopic()->groupLabel, group.label);
        QCOMPARE(page->topicText(), QStringLiteral("Tópico: ") + topic.name);
        snapshotWindow(page->window(), QStringLiteral("timer-linked"));
        QVERIFY(link(page, {QStringLiteral("Remover vínculo")}));
        QVERIFY(!page->controller().studyTopic());
        QVERIFY(page->topicText().isEmpty());
        QVERIFY(link(page, {topic.name}));
        QVERIFY(link(page, {QStringLiteral("Fechar")})); // closed: the link stays
        QCOMPARE(page->controller().studyTopic()->topicId, topic.id);

        tapPage(page, QStringLiteral("Iniciar"));
        QVERIFY(!pageButton(page, QStringLiteral("Vincular ao ciclo"))->isVisible()); // fixed while it runs
        // 6 * 60000 + 500 is 360500 ms: the half second takes the run past its sixth full minute,
        // for the 360 seconds expected below.
        m_rig->timers.advance(6 * 60'000 + 500);
        tapPage(page, QStringLiteral("Parar"));
        QVERIFY(page->capture());
        // The capture holds its own copy of the link, taken from the run that was just stopped.
        QCOMPARE(page->capture()->studyTopic->topicId, topic.id);
        SaveSessionDialog *dialog = nullptr;
        // The assignment inside the condition keeps the dialog found by the last poll.
        QVERIFY(waitUntil([&] { return (dialog = page->window()->findChild<SaveSessionDialog *>()) != nullptr; }, 5000));
        QCOMPARE(dialog->studyTopic()->topicId, topic.id); // the run's link, shown for review
        dialog->save();
        // Both conditions matter: the capture is dropped once the session is saved, and isSaving()
        // covers the time in between.
        QVERIFY(waitUntil([&] { return !page->capture() && !page->isSaving(); }, 10000));
        const QList<Json> uploads = sessionUploads();
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(uploads.first()["study_group_topic_id"].get<QString>(), topic.id);

        // The upload's credit reaches the topic's week once the cycle is read again.
        auto invested = [&]() -> int {
            const auto state = StudyCycleService::instance().state();
            if (!state)
                return -1;
            for (const StudyCycleGroup &g : state->groups)
                for (const StudyCycleSubject &s : g.allSubjects)
                    for (const StudyCycleTopic &t : s.topics)
                        if (t.id == topic.id)
                            return t.investedSecondsWeek;
            return -1;
        };
        QVERIFY2(waitUntil([&] { return invested() >= before + 360; }, 10000), qPrintable(QString::number(invested())));
        // And the picker shows it: the topic's row in the next link.
        auto run = startTask(StudyTopicPickerSheet::show(page, topic.id));
        StudyTopicPickerSheet *picker = nullptr;
        QVERIFY(waitUntil([&] { return (picker = page->window()->findChild<StudyTopicPickerSheet *>()) && !picker->loading(); }, 5000));
        // For the linked topic "vinculado" takes the place of "em dia" or "atrasado", while the
        // percentage stays. The expected one is worked out from the seconds just read.
        QVERIFY2(pickerLines(picker).contains(topic.name + QStringLiteral(" · vinculado") + progressSuffix(invested(), topic.targetSecondsWeek)),
                 qPrintable(pickerLines(picker).join(QLatin1Char('|'))));
        snapshotWindow(page->window(), QStringLiteral("timer-link"));
        closePlanningSheet(picker);
        QVERIFY(waitUntil([&] { return run.finished(); }, 5000));
    }

    void pageAndPictures_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("sheet") << 390;
        QTest::newRow("dialog") << 1024;
    }

    void pageAndPictures()
    {
        QFETCH(int, width);
        TimerScreen *page = openPage(width);
        // Neither the first subject nor the first topic, so a picker that answered with its first
        // row would fail.
        const StudyCycleTopic topic = m_world.controller().groups().first().subjects().at(1).visibleTopics().at(2);
        auto opened = startTask(StudyTopicPickerSheet::show(page, std::nullopt));
        StudyTopicPickerSheet *picker = nullptr;
        QVERIFY(waitUntil([&] { return (picker = page->window()->findChild<StudyTopicPickerSheet *>()) && !picker->loading(); }, 5000));
        QCOMPARE(picker->asDialog(), width >= 700);
        QCOMPARE(picker->expandedGroupId(), std::optional<QString>(m_world.controller().groups().first().id));
        snapshotWindow(page->window(), QStringLiteral("timer-picker"));
        // The search starts at the dialog when there is one and at the picker otherwise. The cast
        // gives both branches one common type.
        QVERIFY(tapControl(width >= 700 ? static_cast<QWidget *>(page->window()->findChild<DesktopDialog *>()) : picker, topic.name));
        QVERIFY(waitUntil([&] { return opened.finished(); }, 5000));
        QCOMPARE(opened.value()->ref->topicId, topic.id);
    }

private:
    // Works out the percentage independently of the picker: 1800 of 3600 gives ", 50%", 5400 of
    // 3600 is held at ", 100%", and a topic with no target gets no suffix, which also avoids a
    // division by zero.
    static QString progressSuffix(int invested, int target)
    {
        if (target <= 0)
            return {};
        return QStringLiteral(", %1%").arg(std::lround(std::clamp(double(invested) / target, 0.0, 1.0) * 100));
    }

    TimerScreen *openPage(int width)
    {
        // The rig is built before the page, because the page's dependencies point to its timers
        // and log. Its timers are advanced by hand, so a run of minutes takes no real time.
        m_rig = std::make_unique<TimerRig>();
        QWidget *host = m_world.window(width);
        TimerScreenDeps deps;
        deps.timers = &m_rig->timers;
        deps.hooks = rigHooks(m_rig->log);
        deps.tour = false;
        m_page = new TimerScreen({}, std::move(deps), host);
        // Set by hand, since no layout sizes the page inside its host.
        m_page->setGeometry(host->rect());
        m_page->show();
        QCoreApplication::sendPostedEvents();
        return m_page;
    }

    // Returns the first match or null. A button that is hidden is also found, which the test needs
    // to check that the link button disappears during a run.
    static ui::Pressable *pageButton(QWidget *page, const QString &name)
    {
        for (auto *b : page->findChildren<ui::Pressable *>())
            if (b->accessibleName() == name && page->isAncestorOf(b))
                return b;
        return nullptr;
    }

    // Calls the handler directly and sends no mouse event, so hidden and disabled buttons are
    // refused here first. A failed check leaves only this helper: the test is marked as failed,
    // but its caller goes on.
    static void tapPage(QWidget *page, const QString &name)
    {
        auto *b = pageButton(page, name);
        QVERIFY2(b && !b->isHidden() && b->isEnabled(), qPrintable(name));
        b->onPressed();
    }

    // "Vincular ao ciclo", then the taps in the picker; true once the page took the answer.
    bool link(TimerScreen *page, const QStringList &taps)
    {
        ui::Pressable *button = pageButton(page, QStringLiteral("Vincular ao ciclo"));
        // While the timer runs the button is hidden, so a link attempted then gives false instead
        // of calling the handler.
        if (!button || !button->isVisible())
            return false;
        button->onPressed();
        StudyTopicPickerSheet *picker = nullptr;
        if (!waitUntil([&] { return (picker = page->window()->findChild<StudyTopicPickerSheet *>()) && !picker->loading(); }, 5000))
            return false;
        for (const QString &tap : taps)
            if (!tapControl(picker, tap))
                return false;
        // The button is enabled again only after the page has dealt with the answer, so waiting
        // for the picker to disappear would not be enough to read studyTopic().
        return waitUntil([&] { return !page->window()->findChild<StudyTopicPickerSheet *>() && pageButton(page, QStringLiteral("Vincular ao ciclo"))->isEnabled(); },
                         5000);
    }

    QList<Json> sessionUploads()
    {
        // A request body may be one session or an array of them. Both are flattened to one entry
        // per session, so the size counts sessions and not requests.
        QList<Json> out;
        for (const Json &body : m_world.cycle().log().bodies(QStringLiteral("timer_sessions"))) {
            if (body.is_array())
                for (const Json &row : body)
                    out << row;
            else
                out << body;
        }
        return out;
    }

    SheetWorld m_world;
    std::unique_ptr<TimerRig> m_rig;
    // Not owned: the page belongs to the window it was created in.
    TimerScreen *m_page = nullptr;
};

KELVRA_TEST_CLASS(TestTopicPickerSheet)
KELVRA_TEST_CLASS(TestTimerTopicLink)

#include "tst_topic_picker_sheet.moc"
