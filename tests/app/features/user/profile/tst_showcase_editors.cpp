// The olympic showcase editors against the local backend: what each save and delete sends
// (compared whole), a medal moved to another year leaving one medal, every error code of
// a write (and a stopped backend) to its toast, busy and a close during a request, the
// goal editor's defaults and metric presets, the search folding, the featured picker's
// rules, the pick list's failed read, and the dialog or sheet on each side of 700 px.
// On the own profile tab, "Adicionar" saves a gold medal that shows under the medals with
// its summary, and moving it to another year leaves one medal.

#include "core/services/cloudflare_service.h"
#include "core/widgets/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/user/profile/widgets/editors/showcase_editor_calls.h"
#include "features/user/profile/screens/profile_body.h"
#include "features/user/profile/screens/profile_screen.h"
#include "features/user/profile/services/profile_page_service.h"
#include "features/user/profile/services/profile_showcase_service.h"
#include "features/user/profile/widgets/boards/board_link_button.h"
#include "features/user/profile/widgets/boards/olympics_board.h"
#include "features/user/profile/widgets/boards/olympics_board_parts.h"
#include "features/user/profile/widgets/boards/board_text.h"
#include "features/user/profile/widgets/editors/featured_picker.h"
#include "features/user/profile/widgets/editors/goal_editor.h"
#include "features/user/profile/widgets/editors/medal_editor.h"
#include "features/user/profile/widgets/editors/olympiad_pick_list.h"
#include "features/user/profile/widgets/editors/showcase_editor_shell.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/virtual_list.h"
#include "profile_world.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/toast_log.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Order and ids matter to several tests: all[4] is OBA and all[2] is OBQ in the picker test, rows
// 0 and 1 of the list are OBMEP and OBF, and the goal test expects the id "2" for OBF. The accents
// in the long names are what the folding rows search for, so an edited or reordered entry changes
// expectations elsewhere.
QList<OlympiadRef> sampleOlympiads()
{
    return {{"1", "OBMEP", "Olimpíada Brasileira de Matemática das Escolas Públicas", "obmep"},
            {"2", "OBF", "Olimpíada Brasileira de Física", "obf"},
            {"3", "OBQ", "Olimpíada Brasileira de Química", "obq"},
            {"4", "ONHB", "Olimpíada Nacional em História do Brasil", "onhb"},
            {"5", "OBA", "Olimpíada Brasileira de Astronomia e Astronáutica", "oba"},
            {"6", "OBI", "Olimpíada Brasileira de Informática", "obi"}};
}

// The caller owns the window; the tests put it in a unique_ptr. The attribute has to be set before
// show(), so that the widget counts as shown to Qt without appearing on a screen. The width is
// what later decides between dialog and sheet.
QWidget *editorWindow(int width)
{
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->resize(width, 844);
    window->show();
    return window;
}

// Polls for up to 2 s while events run, which lets the coroutine that opens the editor get on, and
// gives nullptr on a timeout. The loop has no break, so with several matches the last one wins. A
// null or already deleted `except` skips nothing, because no candidate is null.
template <class T>
T *waitFor(QWidget *window, const QPointer<T> &except = {})
{
    T *found = nullptr;
    const auto look = [&] {
        for (T *candidate : window->findChildren<T *>())
            if (candidate != except.data())
                found = candidate;
        return found != nullptr;
    };
    if (!QTest::qWaitFor(look, 2000))
        return nullptr;
    return found;
}

// Taps the pick list's row of that short name, as a pointer would.
bool tapOlympiad(OlympiadPickList *list, const QString &shortName)
{
    // Rows can only be matched once the catalogue has been read, so the load gets a longer limit
    // than the row lookup below.
    if (!QTest::qWaitFor([list] { return !list->isLoading(); }, 5000))
        return false;
    QWidget *top = list->window();
    // An editor built without a parent is its own hidden top-level window. It is shown off screen
    // and made tall so that the virtual list has room to build its rows; a window that is already
    // visible keeps its size.
    if (!top->isVisible()) {
        top->setAttribute(Qt::WA_DontShowOnScreen);
        top->resize(600, 1400);
        top->show();
    }
    // Filtering first brings the wanted row near the top, and `r` is an index into this filtered
    // list. The query also searches the long names, so the short name is still compared exactly.
    list->setQuery(shortName);
    for (int r = 0; r < int(list->shown().size()); ++r) {
        if (list->shown()[r].shortName != shortName)
            continue;
        // A virtual list need not have a widget for a row yet, so it is awaited. The cast gives
        // null both for no widget and for one of another type.
        ui::Pressable *row = nullptr;
        if (!QTest::qWaitFor([&] { return (row = qobject_cast<ui::Pressable *>(list->list()->rowWidget(r))) != nullptr; }, 2000))
            return false;
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        // Cleared only after the click: emptying the query brings back the full list, and `r`
        // would then point at another olympiad.
        list->setQuery(QString());
        return true;
    }
    return false;
}

// isVisibleTo(root) asks whether the chip would show if root were shown, so this also works for
// editors that were never shown. Chips on the hidden side of an editor are skipped. The result is
// null when nothing matches, so a caller that presses it directly relies on the chip being there.
EditorChoiceChip *chipNamed(QWidget *root, const QString &label)
{
    for (auto *c : root->findChildren<EditorChoiceChip *>())
        if (c->label() == label && c->isVisibleTo(root))
            return c;
    return nullptr;
}

// The accessible names of the visible widgets of that type under root, in tree order.
template <class T>
QStringList visibleNames(QWidget *root)
{
    QStringList out;
    // A null root gives one "(none)" entry and not an empty list, so an absent board cannot pass
    // for a board without medals, and a QTRY_COMPARE simply keeps polling while there is none.
    if (!root)
        return {QStringLiteral("(none)")};
    for (T *w : root->findChildren<T *>())
        if (w->isVisibleTo(root))
            out << w->accessibleName();
    return out;
}

// Reads the catalogue through loadPickableOlympiads, so the name it gives is one the pick list can
// offer. An unfinished, failed or empty read all end in an empty string, which the callers check
// before going on. The edge address has to be configured first.
QString firstActiveShortName()
{
    const auto list = runTask(loadPickableOlympiads());
    return list.finished() && list.value() && !list.value()->isEmpty() ? list.value()->front().shortName : QString();
}

} // namespace

// The services and the pick list's loader are shared by the whole process, so what one test sets
// is still there for the next. The two medal tests read the catalogue from their own backend; the
// editor and picker tests after them put a loader in place before any pick list is built.
class TestShowcaseEditors : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after every test function and every data row, also after a failed one. It
    // matters most for the retry test, whose loader holds a reference to a local counter that is
    // gone once the function returns.
    void cleanup() { OlympiadPickList::setLoader({}); }

    void searchFolding_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        // A query of blanks trims to nothing and filters nothing: all six come back in catalogue
        // order.
        QTest::newRow("blank") << "   " << QStringList{"OBMEP", "OBF", "OBQ", "ONHB", "OBA", "OBI"};
        QTest::newRow("no accents finds accents") << "matematica" << QStringList{"OBMEP"};
        QTest::newRow("upper case query") << "FÍSICA" << QStringList{"OBF"};
        QTest::newRow("ç and ã") << "astronautica" << QStringList{"OBA"};
        QTest::newRow("short name") << "obq" << QStringList{"OBQ"};
        QTest::newRow("trimmed") << "  historia " << QStringList{"ONHB"};
        // "ï" is not among the folded letters, so the query stays "fïsica" and does not match the
        // folded "fisica" of OBF.
        QTest::newRow("only the listed letters fold") << "fïsica" << QStringList{};
        QTest::newRow("nothing") << "xadrez" << QStringList{};
    }
    void searchFolding()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        QStringList names;
        // The names are compared as a list, so the filter must keep the catalogue's order as well
        // as find the right entries.
        for (const OlympiadRef &o : filterOlympiads(sampleOlympiads(), query))
            names << o.shortName;
        QCOMPARE(names, found);
        // Twelve accented capitals become plain lower-case letters: four a, two e, one i, three o,
        // one u and one c. The last two, ü and ñ, come out unchanged, which fixes the edge of the
        // folding.
        QCOMPARE(foldForSearch(QStringLiteral("ÁÀÂÃÉÊÍÓÔÕÚÇüñ")), QStringLiteral("aaaaeeioooucüñ"));
    }

    // A new medal: «Salvar» waits for a result and an olympiad; the save sends the three
    // parameters only; moving it to another year saves anew and deletes the old one.
    void medalSavedThenMoved()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        // The edge address is set and the olympiads service reset before the first catalogue read,
        // so that read goes to this test's backend.
        CloudflareService::instance().configure(
            {.baseUrl = w.session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
        OlympiadsService::instance().resetForTests();
        const QString shortName = firstActiveShortName();
        QVERIFY(!shortName.isEmpty());
        // Declared after the world, so it is destroyed before it: the window and its editors go
        // while the backend object still exists.
        std::unique_ptr<QWidget> window(editorWindow(1024));
        RequestLog log(w.session.backend());
        // The task stays pending for as long as the editor is open. The test drives the editor in
        // the meantime and reads the result once finished() turns true.
        auto opened = startTask(showMedalEditor(window.get()));
        // Held weakly: a closed editor is deleted while the next steps run.
        QPointer<MedalEditor> editor = waitFor<MedalEditor>(window.get());
        QVERIFY(editor);
        QCOMPARE(editor->year(), 2026);
        // Both ends count: 2026 down to 2014 is 2026 - 2014 + 1 = 13 years, newest first.
        QCOMPARE(MedalEditor::offeredYears().size(), 13);
        QCOMPARE(MedalEditor::offeredYears().front(), 2026);
        QCOMPARE(MedalEditor::offeredYears().back(), 2014);
        QVERIFY(!editor->saveButton()->isEnabled());
        chipNamed(editor, QStringLiteral("Ouro"))->onPressed();
        QVERIFY(!editor->saveButton()->isEnabled());
        QVERIFY(tapOlympiad(editor->pickList(), shortName));
        QVERIFY(editor->saveButton()->isEnabled());
        // Taken before the save, because a successful save closes the editor and the pointer may
        // be null afterwards.
        const QString olympiadId = editor->olympiad()->id;
        editor->saveButton()->onPressedAction();
        QTRY_VERIFY(opened.finished());
        // True reports a write that went through; an editor closed without one gives nullopt, as
        // the later tests show.
        QCOMPARE(opened.value(), std::optional<bool>(true));
        // Comparing the whole vector checks two things at once: exactly one request was sent, and
        // its body holds these three keys and no others.
        QCOMPARE(log.bodies(QStringLiteral("save_olympic_result")),
                 (std::vector<Json>{Json{{"p_olympiad_id", olympiadId}, {"p_year", 2026}, {"p_result", "ouro"}}}));
        // The save's own result is only a flag, so the medal is read back to get the id that the
        // move has to delete.
        auto own = runTask(ProfileShowcaseService::instance().load(QStringLiteral("eu_mesmo"), true));
        QVERIFY(own.value() && own.value()->olympics.medals && own.value()->olympics.medals->size() == 1);
        const OlympicMedal saved = own.value()->olympics.medals->front();

        // The closed editor may still be closing: the lookups below skip it.
        QPointer<MedalEditor> closed = editor;
        // Emptied so that the comparisons below see the move's requests alone and not the first
        // save.
        log.clear();
        auto moved = startTask(showMedalEditor(window.get(), saved));
        editor = waitFor<MedalEditor>(window.get(), closed);
        QVERIFY(editor && editor->deleteButton());
        QCOMPARE(editor->result(), std::optional<MedalResult>(MedalResult::ouro));
        QTRY_VERIFY(editor->pickList()->selected().contains(olympiadId));
        // The year is looked up by item data, not by its text. findData gives -1 for a year that
        // is not offered, which would leave the box without a selection.
        editor->yearBox()->setCurrentIndex(editor->yearBox()->findData(2024));
        editor->saveButton()->onPressedAction();
        QTRY_VERIFY(moved.finished());
        QCOMPARE(moved.value(), std::optional<bool>(true));
        QCOMPARE(log.bodies(QStringLiteral("save_olympic_result")),
                 (std::vector<Json>{Json{{"p_olympiad_id", olympiadId}, {"p_year", 2024}, {"p_result", "ouro"}}}));
        // The save body carries no id, so the old row has to be removed by its own. Each call is
        // looked up under its own name, so this checks that both were sent once, not which came
        // first.
        QCOMPARE(log.bodies(QStringLiteral("delete_olympic_result")), (std::vector<Json>{Json{{"p_id", saved.id}}}));
        own = runTask(ProfileShowcaseService::instance().load(QStringLiteral("eu_mesmo"), true));
        QCOMPARE(own.value()->olympics.medals->size(), 1);
        QCOMPARE(own.value()->olympics.medals->front().year, 2024);

        // Delete from the editor.
        const OlympicMedal left = own.value()->olympics.medals->front();
        closed = editor;
        log.clear();
        auto deleted = startTask(showMedalEditor(window.get(), left));
        editor = waitFor<MedalEditor>(window.get(), closed);
        editor->deleteButton()->onPressed();
        QTRY_VERIFY(deleted.finished());
        QCOMPARE(log.bodies(QStringLiteral("delete_olympic_result")), (std::vector<Json>{Json{{"p_id", left.id}}}));
        QVERIFY(log.bodies(QStringLiteral("save_olympic_result")).empty());
    }

    // The own profile tab: "Adicionar" on the olympics board opens the medal editor, the
    // saved gold medal shows as a chip with the summary, and the medal moved to another
    // year through its chip is still one medal.
    void medalAddedAndMovedOnTheOwnTab()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        CloudflareService::instance().configure(
            {.baseUrl = w.session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
        OlympiadsService::instance().resetForTests();
        // These services outlive a test, so what they keep from an earlier one is dropped before
        // the tab loads.
        ProfileShowcaseService::instance().clear();
        ProfilePageService::instance().clearCache();
        const QString shortName = firstActiveShortName();
        QVERIFY(!shortName.isEmpty());
        std::unique_ptr<QWidget> window(editorWindow(1024));
        // The window owns the tab. Editors are looked for under the window, since a dialog opened
        // from the tab need not be its child.
        auto *tab = new ProfileScreen(window.get());
        tab->resize(window->size());
        tab->show();
        // The boards can be looked up only once the body shows its layout.
        QTRY_COMPARE(tab->body()->shown(), ProfileBody::Shown::layout);
        // Looks the board up anew on each call and holds no pointer, so the checks stay valid if a
        // save makes the tab rebuild its boards. It gives null while none is visible, which
        // visibleNames turns into "(none)".
        const auto board = [&]() -> OlympicsBoard * {
            for (OlympicsBoard *b : tab->findChildren<OlympicsBoard *>())
                if (b->isVisibleTo(tab))
                    return b;
            return nullptr;
        };
        QTRY_VERIFY(board());
        QVERIFY(visibleNames<MedalChip>(board()).isEmpty());
        BoardLinkButton *add = nullptr;
        for (BoardLinkButton *b : board()->findChildren<BoardLinkButton *>())
            if (b->label() == QLatin1String("Adicionar"))
                add = b;
        QVERIFY(add);
        // A real click at the button's centre, so its place and its hit testing take part; calling
        // onPressed() would skip both.
        QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
        QPointer<MedalEditor> editor = waitFor<MedalEditor>(window.get());
        QVERIFY(editor);
        chipNamed(editor, QStringLiteral("Ouro"))->onPressed();
        QVERIFY(tapOlympiad(editor->pickList(), shortName));
        editor->saveButton()->onPressedAction();
        // The test picks no year, so 2026 here is the editor's default.
        const QString gold = shortName + QStringLiteral(" 2026, Ouro");
        // The board refreshes some time after the save, hence the polling. The summary on the next
        // line is compared at once, so it has to change together with the chips.
        QTRY_COMPARE(visibleNames<MedalChip>(board()), QStringList{gold});
        QCOMPARE(visibleNames<MedalSummary>(board()), QStringList{QStringLiteral("1 ouro")});

        QPointer<MedalEditor> closed = editor;
        MedalChip *chip = board()->findChild<MedalChip *>();
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
        editor = waitFor<MedalEditor>(window.get(), closed);
        QVERIFY(editor && editor->deleteButton());
        // The reopened editor reads the catalogue again; the year is changed and saved only after
        // that read has ended.
        QTRY_VERIFY(!editor->pickList()->isLoading());
        editor->yearBox()->setCurrentIndex(editor->yearBox()->findData(2024));
        editor->saveButton()->onPressedAction();
        // The whole list is compared, so a 2026 medal left behind would show as a second name and
        // fail here.
        QTRY_COMPARE(visibleNames<MedalChip>(board()), QStringList{shortName + QStringLiteral(" 2024, Ouro")});
        QCOMPARE(visibleNames<MedalSummary>(board()), QStringList{QStringLiteral("1 ouro")});
        AppMessage::dismissAll();
    }

    // The goal object: defaults, the metric switch to the second preset, the year always.
    void goalEditorMaps()
    {
        // The offered years count from the current date. With the clock fixed, the lists starting
        // at 2026 do not depend on the day of the run.
        ScopedFixedClock clock(profileNow());
        OlympiadPickList::setLoader([]() -> QCoro::Task<std::optional<QList<OlympiadRef>>> { co_return sampleOlympiads(); });
        // Built directly, with no window and no show call, so this test covers only how choices
        // become the goal object and needs no backend.
        GoalEditor fresh(std::nullopt);
        QVERIFY(fresh.olympiadKind());
        // The olympiad kind cannot be saved until an olympiad is picked, while the number kind
        // below can be saved at once because each of its fields has a default.
        QVERIFY(!fresh.canSave());
        QCOMPARE(GoalEditor::olympiadYears(), (QList<int>{2026, 2027, 2028, 2029}));
        QCOMPARE(GoalEditor::metricYears(), (QList<int>{2026, 2027}));
        QVERIFY(tapOlympiad(fresh.pickList(), QStringLiteral("OBF")));
        chipNamed(&fresh, QStringLiteral("2028"))->onPressed();
        // "bronze" was never chosen, so it is the default target. A new goal has no "id" key; the
        // edited one at the end has.
        QCOMPARE(fresh.goalMap(), (Json{{"kind", "olympiad"}, {"year", 2028}, {"olympiad_id", "2"}, {"target_result", "bronze"}}));

        GoalEditor metric(std::nullopt);
        chipNamed(&metric, QStringLiteral("Meta de número"))->onPressed();
        QVERIFY(metric.canSave());
        QCOMPARE(metric.goalMap(), (Json{{"kind", "metric"}, {"year", 2026}, {"metric", "focus_hours"}, {"target_value", 100}}));
        // Changing the metric replaces the value with that metric's second preset: 100 hours
        // becomes 20000 XP, and going back gives 100 again and does not carry 20000 over.
        chipNamed(&metric, QStringLiteral("XP no ano"))->onPressed();
        QCOMPARE(metric.value(), 20000);
        QVERIFY(chipNamed(&metric, QStringLiteral("20.000 XP em 2026"))->isSelected());
        chipNamed(&metric, QStringLiteral("Horas de foco"))->onPressed();
        QCOMPARE(metric.value(), 100);
        chipNamed(&metric, QStringLiteral("Ofensiva"))->onPressed();
        // A streak goal offers no choice of year, so the year chips are gone, yet the object below
        // still carries 2026.
        QVERIFY(!metric.metricYearChips());
        QVERIFY(!chipNamed(&metric, QStringLiteral("2027")));
        chipNamed(&metric, QStringLiteral("Ofensiva de 100 dias"))->onPressed();
        QCOMPARE(metric.goalMap(), (Json{{"kind", "metric"}, {"year", 2026}, {"metric", "streak"}, {"target_value", 100}}));
        // Switching the kind keeps the other side's choices.
        chipNamed(&metric, QStringLiteral("Olimpíada"))->onPressed();
        chipNamed(&metric, QStringLiteral("Meta de número"))->onPressed();
        QCOMPARE(metric.value(), 100);

        // The year 2024 lies outside the offered 2026 and 2027. Opening an old goal must keep its
        // stored year, value and id, and not move them to a default.
        ProfileGoal existing;
        existing.id = QStringLiteral("g7");
        existing.kind = ProfileGoal::Kind::metric;
        existing.metric = GoalMetric::level;
        existing.targetValue = 35;
        existing.year = 2024;
        GoalEditor editing(existing);
        QCOMPARE(editing.goalMap(), (Json{{"id", "g7"}, {"kind", "metric"}, {"year", 2024}, {"metric", "level"}, {"target_value", 35}}));
        QVERIFY(editing.deleteButton());
    }

    // Each code a write can answer, and a stopped backend, to the toast; the editor stays.
    void writeErrorsToToasts()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        OlympiadPickList::setLoader([]() -> QCoro::Task<std::optional<QList<OlympiadRef>>> { co_return sampleOlympiads(); });
        std::unique_ptr<QWidget> window(editorWindow(1024));
        ToastLog toasts(window.get());
        auto opened = startTask(showGoalEditor(window.get()));
        auto *editor = waitFor<GoalEditor>(window.get());
        QVERIFY(editor);
        chipNamed(editor, QStringLiteral("Meta de número"))->onPressed();
        // The last two rows take the general text by different ways: "esquisito" is a code without
        // a text of its own, and the empty one stands for a reply with no "error" key at all.
        const QList<std::pair<QString, QString>> table{
            {"goal_limit", "Você já tem 3 objetivos. Apague um para criar outro."},
            {"goal_duplicate", "Esse objetivo já está no seu perfil."},
            {"result_limit", "A estante chegou no limite de 40 resultados."},
            {"invalid_year", "Esse ano não vale para isso."},
            {"invalid_olympiad", "Essa olimpíada não está disponível."},
            {"invalid_target", "Escolha um alvo dentro do limite."},
            {"rate_limited", "Muitas mudanças em pouco tempo. Tenta daqui a pouco."},
            {"esquisito", "Não deu pra salvar agora."},
            {"", "Não deu pra salvar agora."}, // no code: "unknown"
        };
        QStringList expected;
        for (const auto &[code, text] : table) {
            // These refusals arrive with status 200 and say so in the body; the 500 after the loop
            // covers a failure of the call itself.
            const Json reply = code.isEmpty() ? Json{{"success", false}} : Json{{"success", false}, {"error", code}};
            // Set up anew before each press, because it covers the next call only. The loop
            // therefore has to wait for the toast before it goes on.
            QVERIFY(failNext(w.session, QStringLiteral("/rest/v1/rpc/save_profile_goal"), 200, reply));
            editor->saveButton()->onPressedAction();
            expected << QStringLiteral("erro: ") + text;
            // Only the count is awaited here, which shows that each refusal adds one toast; the
            // texts are compared together after the last case. The log keeps its entries when the
            // messages are dismissed.
            QTRY_COMPARE(toasts.shown.size(), expected.size());
            AppMessage::dismissAll();
            // After a refusal the editor takes presses again and keeps what was chosen, so the
            // same goal can be sent once more.
            QVERIFY(!editor->isBusy());
            QCOMPARE(editor->metric(), GoalMetric::focusHours);
        }
        // The backend's own "boom" must not reach the user: the toast shows the general text.
        QVERIFY(failNext(w.session, QStringLiteral("/rest/v1/rpc/save_profile_goal"), 500, Json{{"code", "P0001"}, {"message", "boom"}}));
        editor->saveButton()->onPressedAction();
        expected << QStringLiteral("erro: Não deu pra salvar agora.");
        QTRY_COMPARE(toasts.shown.size(), expected.size());
        AppMessage::dismissAll();
        // Has to be the last case, since nothing after it can get an answer. No connection has its
        // own text, apart from the general one.
        w.session.backend().stop();
        editor->saveButton()->onPressedAction();
        expected << QStringLiteral("erro: Sem conexão. Tenta de novo.");
        QTRY_COMPARE(toasts.shown.size(), expected.size());
        QCOMPARE(toasts.shown, expected);
        // After eleven failed saves (nine codes, the 500 and the stopped backend) the editor is
        // still open, and only the close below ends the task, with nullopt.
        QVERIFY(!opened.finished());
        EditorShell::close(editor);
        QTRY_VERIFY(opened.finished());
        QCOMPARE(opened.value(), std::nullopt);
    }

    // Busy: both buttons off and the spinner on; a close during the request drops its answer.
    void closeDuringRequestDropsTheAnswer()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        OlympiadPickList::setLoader([]() -> QCoro::Task<std::optional<QList<OlympiadRef>>> { co_return sampleOlympiads(); });
        std::unique_ptr<QWidget> window(editorWindow(390));
        ToastLog toasts(window.get());
        // The delete button needs an existing medal, so one is made up here without saving it.
        OlympicMedal existing{QStringLiteral("nao-existe"), sampleOlympiads().front(), 2025, MedalResult::bronze};
        auto opened = startTask(showMedalEditor(window.get(), existing));
        auto *editor = waitFor<MedalEditor>(window.get());
        QVERIFY(editor);
        // The delay applies to the delete call alone and keeps it open long enough for the busy
        // checks and the close to happen before its answer. 204 is the control call's own status.
        QCOMPARE(w.session.control(QStringLiteral("latency"), Json{{"ms", 200}, {"path", "/rest/v1/rpc/delete_olympic_result"}}), 204);
        RequestLog log(w.session.backend());
        editor->deleteButton()->onPressed();
        // Checked without polling: the editor has to be busy by the time onPressed() returns, or a
        // quick second tap could send another request.
        QVERIFY(editor->isBusy());
        QVERIFY(editor->saveButton()->busy());
        QVERIFY(!editor->deleteButton()->isEnabled());
        editor->deleteButton()->onPressed(); // a second tap while busy sends nothing more
        // Turns null when the editor is deleted, which is how the wait below sees that it is gone.
        QPointer<MedalEditor> gone(editor);
        EditorShell::close(editor);
        QTRY_VERIFY(opened.finished());
        QCOMPARE(opened.value(), std::nullopt);
        QTRY_VERIFY(!gone);
        // The close does not take the request back: the delete still reaches the backend, once,
        // although two taps were made. Only its answer is dropped.
        QTRY_COMPARE(log.count(QStringLiteral("delete_olympic_result")), 1);
        QCoreApplication::processEvents();
        QVERIFY(toasts.shown.isEmpty());
    }

    // At most 4 in tap order, the others disabled at 4, the counter, the list returned.
    void featuredPickerRules()
    {
        OlympiadPickList::setLoader([]() -> QCoro::Task<std::optional<QList<OlympiadRef>>> { co_return sampleOlympiads(); });
        std::unique_ptr<QWidget> window(editorWindow(1024));
        const QList<OlympiadRef> all = sampleOlympiads();
        auto picked = startTask(pickFeaturedOlympiads(window.get(), {all[4]}));
        auto *picker = waitFor<FeaturedPicker>(window.get());
        QVERIFY(picker);
        QCOMPARE(picker->counter()->text(), QStringLiteral("1 de 4"));
        // OBA is already in, so 2, 0 and 5 take the second to fourth places and the tap on 1 (OBF)
        // is refused, leaving 4, 2, 0, 5.
        for (const int i : {2, 0, 5, 1})
            picker->toggle(all[i]);
        QCOMPARE(picker->picked(), (QList<OlympiadRef>{all[4], all[2], all[0], all[5]}));
        QCOMPARE(picker->counter()->text(), QStringLiteral("4 de 4"));
        QTRY_VERIFY(!picker->pickList()->isLoading());
        QVERIFY(picker->pickList()->isFull());
        // Given a definite size so that the virtual list builds widgets for rows 0 and 1, which
        // the checks below read.
        picker->pickList()->list()->resize(400, OlympiadPickList::kListHeight);
        QTRY_VERIFY(picker->pickList()->list()->rowWidget(1));
        QVERIFY(!picker->pickList()->list()->rowWidget(1)->isEnabled()); // OBF, not picked
        QVERIFY(picker->pickList()->list()->rowWidget(0)->isEnabled());  // OBMEP, picked
        // Taking OBQ out frees a place, and the disabled rows have to come back at once, as the
        // next checks do not wait.
        picker->toggle(all[2]);
        QVERIFY(!picker->pickList()->isFull());
        QVERIFY(picker->pickList()->list()->rowWidget(1)->isEnabled());
        // A new pick goes to the end and not into the freed place: 4, 0, 5 and then 3, which is
        // the order returned.
        picker->toggle(all[3]);
        picker->confirmButton()->onPressedAction();
        QTRY_VERIFY(picked.finished());
        QCOMPARE(picked.value(), std::optional<QList<OlympiadRef>>(QList<OlympiadRef>{all[4], all[0], all[5], all[3]}));
    }

    // A catalogue read that fails offers «Tentar de novo», which reads it again.
    void pickListRetriesAFailedRead()
    {
        // Counts the loader's calls so that only the first fails. The loader refers to this local,
        // so it must not be called after the test; cleanup() takes it out.
        int reads = 0;
        OlympiadPickList::setLoader([&reads]() -> QCoro::Task<std::optional<QList<OlympiadRef>>> {
            if (++reads == 1)
                co_return std::nullopt;
            co_return sampleOlympiads();
        });
        OlympiadPickList list({}, [](const OlympiadRef &) {}, std::nullopt);
        // A failed read is a state of its own: the list is empty, but hasFailed() tells it apart
        // from a catalogue with no entries.
        QTRY_VERIFY(list.hasFailed());
        QVERIFY(list.shown().isEmpty());
        BoardLinkButton *retry = nullptr;
        for (auto *b : list.findChildren<BoardLinkButton *>())
            if (b->label() == QLatin1String("Tentar de novo"))
                retry = b;
        QVERIFY(retry);
        retry->onPressed();
        QTRY_VERIFY(!list.isLoading() && !list.hasFailed());
        QCOMPARE(list.shown().size(), 6);
        QCOMPARE(list.shown().front().shortName, QStringLiteral("OBMEP"));
    }

    // From 700 px a dialog at most 560 wide, below it a sheet at most 88 % high.
    void dialogOrSheet_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dialog");
        // The two widths on either side of the limit: 699 is the widest sheet and 700 the
        // narrowest dialog.
        QTest::newRow("699") << 699 << false;
        QTest::newRow("700") << 700 << true;
    }
    void dialogOrSheet()
    {
        QFETCH(int, width);
        QFETCH(bool, dialog);
        OlympiadPickList::setLoader([]() -> QCoro::Task<std::optional<QList<OlympiadRef>>> { co_return sampleOlympiads(); });
        std::unique_ptr<QWidget> window(editorWindow(width));
        auto opened = startTask(showGoalEditor(window.get()));
        auto *editor = waitFor<GoalEditor>(window.get());
        QVERIFY(editor);
        auto *desktop = window->findChild<DesktopDialog *>();
        auto *sheet = window->findChild<EditorSheet *>();
        // Both lookups are checked in both rows, so exactly one of the two containers may exist.
        QCOMPARE(desktop != nullptr, dialog);
        QCOMPARE(sheet != nullptr, !dialog);
        if (dialog) {
            QCOMPARE(desktop->options().maxWidth, 560);
            QCOMPARE(desktop->options().title, QStringLiteral("Novo objetivo"));
        } else {
            auto *route = qobject_cast<ui::SheetRoute *>(ui::ModalRoute::of(sheet));
            QVERIFY(route);
            QCOMPARE(route->options().maxHeightFraction, 0.88);
            // The inset is set to 0 first to get a height without a keyboard; an inset of 300 must
            // then add exactly 300, so the keyboard takes no room from the content.
            sheet->setKeyboardInset(0);
            const int plain = sheet->heightForWidth(390);
            sheet->setKeyboardInset(300);
            QCOMPARE(sheet->heightForWidth(390), plain + 300);
        }
        // Closes through the modal route and not through EditorShell::close; the waiting task has
        // to end with nullopt on this way too.
        ui::ModalRoute::of(editor)->close();
        QTRY_VERIFY(opened.finished());
        QCOMPARE(opened.value(), std::nullopt);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included here, after
// the definition, or the meta-object code would not be built.
KELVRA_TEST_CLASS(TestShowcaseEditors)
#include "tst_showcase_editors.moc"
