// The AI plan review sheet with the real applier against the engine's small fixture ("Grupo 1",
// "Matéria 1.1" to "Matéria 1.3", topics "Conteúdo 1.s.t"): the cards' keys with changes that
// cannot be applied interleaved, declining and accepting again, what each kind of plan shows
// (title, note, preview lines), and the outcomes — a created group, a partial apply, the
// applier's message, nothing applied, the controller gone mid-way — each with its toast, its
// writes and the sheet's answer, on either side of the 700 px dialog width. Then the cycle
// start sheet's cards by AI access and its forms on either side of 600 and 700 px.

#include "app/features/screens/study_cycle/widgets/cycle_card_reading.h"
#include "core/user/age/age_notifier.h"
#include "core/user/guardian/ai_access.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/widgets/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_sheet_frame.h"
#include "features/screens/study_cycle/widgets/cycle_start_sheet.h"
#include "features/screens/study_cycle/widgets/study_cycle_plan_sheet.h"
#include "platform/system/haptics.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "sheet_harness.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QAccessible>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Builds one entry of a plan's "changes" list. The new value can be any JSON type, while the extra
// names are strings, so a previous value is passed as "6" and not as 6. An extra key that repeats
// "target", "field" or "to" would overwrite it, because the loop assigns through the key.
Json planChangeJson(const char *target, const char *field, Json to, std::initializer_list<std::pair<const char *, const char *>> names)
{
    Json c{{"target", target}, {"field", field}, {"to", std::move(to)}};
    for (const auto &[key, value] : names)
        c[key] = value;
    return c;
}

Json planSubjectJson(const char *name, int weight, std::initializer_list<const char *> topics)
{
    // Starting from an explicit array keeps "topics" an empty list, and not null, when a subject
    // is given no topics.
    Json list = Json::array();
    for (const char *t : topics)
        list.push_back(Json{{"name", t}});
    return Json{{"name", name}, {"weight", weight}, {"topics", std::move(list)}};
}

// The path is written with " > " between its levels, and the sheet shows the last level as the
// row's label: "ENEM > Física > Cinemática" becomes "Cinemática".
Json planPreviewJson(const char *path, int from, int to)
{
    return Json{{"path", path}, {"fromMinutes", from}, {"toMinutes", to}};
}

// The plans of the tables, by name.
StudyCyclePlan reviewPlan(const QString &name)
{
    // The part shared by the plans. Each branch below adds its kind and contents, and "not ready"
    // turns the ready flag off again. The rationale is the text that looks() searches for among
    // the accessible names.
    Json json{{"rationale", "Seu ciclo está pesado em Física; a proposta equilibra o tempo da semana."}, {"ready", true}};
    // Five changes of which three get a card. The "active" change and the topic size sit between
    // the others, so a card's key differs from its index in this list: "Matéria 1.3" is at index 2
    // here but has key c1, and the difficulty change is at index 4 but has key c2.
    if (name == QLatin1String("interleaved")) {
        json["kind"] = "adjust_weights";
        json["changes"] = Json::array({planChangeJson("subject", "weight", 8, {{"subjectName", "Matéria 1.1"}, {"from", "6"}, {"why", "Cai muito na prova."}}),
                                       planChangeJson("subject", "active", false, {{"subjectName", "Matéria 1.2"}}),
                                       planChangeJson("subject", "weight", 3, {{"subjectName", "Matéria 1.3"}}),
                                       planChangeJson("topic", "size", 3, {{"topicName", "Conteúdo 1.1.1"}}),
                                       planChangeJson("subject", "difficulty", 9, {{"subjectName", "Matéria 1.2"}, {"from", "6"}})});
    } else if (name == QLatin1String("create")) {
        json["kind"] = "create_group";
        // This flag is what sets the plan apart for the note about typical exam incidence; looks()
        // expects the note for this plan and its absence for the plan without the flag.
        json["heuristic"] = true;
        json["buttonLabel"] = "Criar ciclo";
        json["group"] = Json{{"label", "Plano ENEM"},
                             {"subjects", Json::array({planSubjectJson("Física", 8, {"Cinemática", "Óptica"}),
                                                       planSubjectJson("Química", 5, {"Mols", "Soluções", "Estequiometria"})})}};
        // Nine preview rows: three written out and six from the loop, for i from 4 to 9. The
        // expected lines in looks_data() end at "Extra 8", so the ninth row checks that the sheet
        // stops after eight.
        Json preview = Json::array();
        preview.push_back(planPreviewJson("ENEM > Física > Cinemática", 60, 45));
        preview.push_back(planPreviewJson("ENEM > Natureza", 45, 45));
        preview.push_back(planPreviewJson("Química", 45, 60));
        for (int i = 4; i <= 9; ++i)
            preview.push_back(planPreviewJson(qPrintable(QStringLiteral("ENEM > Extra %1").arg(i)), 10, 20));
        json["preview"] = std::move(preview);
    } else if (name == QLatin1String("rationale only")) {
        // A trail order change gets no card, so this plan opens a sheet with a title and a
        // rationale but nothing to select, and its apply button stays disabled.
        json["kind"] = "reorder_trail";
        json["changes"] = Json::array({planChangeJson("subject", "trailOrder", 1, {{"subjectName", "Matéria 1.1"}})});
    } else if (name == QLatin1String("partial")) {
        // The first subject is in the fixture and the second is not. One change is applied and the
        // other is reported as skipped, which is the mixed case of the outcome tests.
        json["kind"] = "adjust_weights";
        json["changes"] = Json::array({planChangeJson("subject", "weight", 9, {{"subjectName", "Matéria 1.1"}}),
                                       planChangeJson("subject", "weight", 9, {{"subjectName", "Matéria 9.9"}})});
    } else if (name == QLatin1String("not ready")) {
        json["kind"] = "adjust_weights";
        // With ready off the applier answers with its own message and the sheet stays open. There
        // are two changes so that a test can decline one and check that the choice is still there
        // after the failure.
        json["ready"] = false;
        json["changes"] = Json::array({planChangeJson("subject", "weight", 9, {{"subjectName", "Matéria 1.1"}}),
                                       planChangeJson("subject", "weight", 2, {{"subjectName", "Matéria 1.2"}})});
    } else if (name == QLatin1String("nothing")) {
        // Three subjects that the fixture does not have. Three are needed because the toast names
        // at most two skipped changes, so a plan with two could not show that the list is cut.
        json["kind"] = "adjust_weights";
        json["changes"] = Json::array({planChangeJson("subject", "weight", 9, {{"subjectName", "Matéria 9.7"}}),
                                       planChangeJson("subject", "weight", 9, {{"subjectName", "Matéria 9.8"}}),
                                       planChangeJson("subject", "weight", 9, {{"subjectName", "Matéria 9.9"}})});
    }
    // The parsed result is dereferenced directly, so a plan added to this function must be one
    // that fromJson accepts.
    return *StudyCyclePlan::fromJson(json);
}

// Walks the accessibility tree depth first and adds a line before visiting the children, so the
// result follows the order in which a screen reader would meet the elements. The tests compare
// whole lists, so that order is part of what they check.
void collectCards(QAccessibleInterface *iface, const QWidget *root, QStringList &out, int depth = 0)
{
    // The depth limit ends the walk even if the tree were to lead back into itself, and a missing
    // interface simply adds nothing.
    if (!iface || depth > 40)
        return;
    auto *w = qobject_cast<QWidget *>(iface->object());
    // Visibility is asked relative to the root, so a hidden part is skipped together with its
    // children, whether or not the root itself is on screen. Elements that are not widgets have no
    // visibility of their own here and are kept.
    if (depth > 0 && w && !w->isVisibleTo(root))
        return;
    // The description is what separates cards and preview rows from plain labels: a static text
    // without one, such as a heading, is passed over. The root itself, at depth 0, is not reported
    // either.
    if (depth > 0 && (iface->role() == QAccessible::CheckBox || iface->role() == QAccessible::StaticText)
        && !iface->text(QAccessible::Description).isEmpty()) {
        const bool card = iface->role() == QAccessible::CheckBox;
        out << (card ? (iface->state().checked ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) : QStringLiteral("~ "))
                   + iface->text(QAccessible::Name) + QStringLiteral(" | ") + iface->text(QAccessible::Description);
    }
    for (int i = 0; i < iface->childCount(); ++i)
        collectCards(iface->child(i), root, out, depth + 1);
}

// The cards ("[x] name | description", "[ ]" when declined) and the preview rows ("~ …").
QStringList reviewLines(QWidget *view)
{
    QStringList out;
    collectCards(QAccessible::queryAccessibleInterface(view), view, out);
    return out;
}

// Every toast as "kind: message", the kinds told apart.
struct KindToasts {
    explicit KindToasts(QWidget *window) : presenter(ui::ToastPresenter::of(window))
    {
        // The presenter is also the context object, so the connection ends with it. The lambda
        // keeps a pointer to this recorder, which is why the tests hold the recorder through a
        // unique_ptr, where its address does not change.
        QObject::connect(presenter, &ui::ToastPresenter::shown, presenter, [this](quint64 id) {
            if (ui::ToastCard *card = presenter->card(id)) {
                // The toast's kind is used as an index, so the order of these words has to match
                // the order of the kind values. A kind inserted in the middle would relabel the
                // ones after it.
                static const char *kinds[] = {"ok", "erro", "aviso", "info"};
                shown << QString::fromLatin1(kinds[int(card->toast().kind)]) + QStringLiteral(": ") + card->toast().message;
            }
        });
    }
    QPointer<ui::ToastPresenter> presenter;
    QStringList shown;
};

// The haptics the sheet asks for, in order: "selection" and "impact".
class PlanHaptics final : public system::Haptics {
public:
    void mediumImpact() override { taken << QStringLiteral("impact"); }
    // No expected list contains "vibrate". It is recorded so that an unexpected call makes the
    // comparison in keysAndToggles() fail instead of passing unnoticed.
    void vibrate() override { taken << QStringLiteral("vibrate"); }
    void selectionClick() override { taken << QStringLiteral("selection"); }
    QStringList taken;
};

} // namespace

// Each test starts its own world, shows the sheet as a running task and drives it through the
// accessible controls. The task's value is the sheet's answer: a group id, "applied", or no value
// when the sheet was closed without a successful apply.
class TestPlanReviewSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY2(m_world.start(), qPrintable(m_world.cycle().session().error())); }
    void cleanup()
    {
        // Open messages are dismissed first, then the recorder goes, and the world stops last,
        // because the recorder listens to the presenter of a window that the world provides.
        AppMessage::dismissAll();
        m_toasts.reset();
        m_world.stop();
    }

    // One width on each side of 700 px. The same steps run on both, since the cards behave alike
    // and what differs is where the apply button lives.
    void keysAndToggles_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("sheet") << 390;
        QTest::newRow("dialog") << 1440;
    }

    void keysAndToggles()
    {
        QFETCH(int, width);
        PlanHaptics haptics;
        // Declared after the recorder it points to, so it is destroyed first and the recorder
        // outlives its use. It is in place before the sheet opens, so the first toggle is already
        // recorded.
        system::ScopedSeam<system::Haptics> hapticSeam(haptics);
        auto run = open(width, reviewPlan(QStringLiteral("interleaved")));
        StudyCyclePlanSheet *sheet = m_world.waitForSheet<StudyCyclePlanSheet>();
        QVERIFY(sheet);
        // Only the applicable changes have cards, keyed by their place among them.
        QCOMPARE(reviewLines(sheet), (QStringList{"[x] Matéria 1.1 | Peso: 6 → 8; Cai muito na prova.", "[x] Matéria 1.3 | Peso: 3",
                                                   "[x] Matéria 1.2 | Dificuldade: 6 → 9"}));
        QCOMPARE(sheet->shownCount(), QStringLiteral("3 itens selecionados"));
        QVERIFY(tapControl(sheet, QStringLiteral("Matéria 1.3")));
        // Key c1 belongs to the second card, "Matéria 1.3". Had the keys counted the changes that
        // cannot be applied, c1 would be the "active" change of "Matéria 1.2" and this check would
        // fail.
        QVERIFY(!sheet->isAccepted(QStringLiteral("c1")));
        // The accepted plan holds just the changes whose cards are checked. With c1 declined, c0
        // and c2 remain, so index 1 is now the difficulty change of "Matéria 1.2"; the changes
        // without a card are left out as well.
        QCOMPARE(sheet->accepted().changes.size(), 2);
        QCOMPARE(sheet->accepted().changes.at(1).subjectName, std::optional<QString>(QStringLiteral("Matéria 1.2")));
        QCOMPARE(sheet->shownCount(), QStringLiteral("2 itens selecionados"));
        QVERIFY(tapControl(sheet, QStringLiteral("Matéria 1.1")));
        QVERIFY(tapControl(sheet, QStringLiteral("Matéria 1.2")));
        QCOMPARE(sheet->shownCount(), QStringLiteral("Nada selecionado"));
        // With nothing accepted there is nothing to apply, so the button is disabled until a card
        // is checked again.
        QVERIFY(!sheet->applyButton()->isEnabled());
        QCOMPARE(reviewLines(sheet).join(QLatin1Char('\n')).count(QStringLiteral("[ ]")), 3);
        QVERIFY(tapControl(sheet, QStringLiteral("Matéria 1.2"))); // accepted again
        QCOMPARE(sheet->shownCount(), QStringLiteral("1 item selecionado"));
        QVERIFY(sheet->applyButton()->isEnabled());
        QCOMPARE(sheet->accepted().changes.size(), 1);
        // "Matéria 1.2" appears twice in the plan, once for "active" and once for "difficulty".
        // Checking the field proves that the card gave back the right one.
        QCOMPARE(sheet->accepted().changes.first().field, QStringLiteral("difficulty"));
        snapshotWindow(m_world.host(), QStringLiteral("plan-toggled"));

        // Empties the log so that the writes counted below come from the apply alone.
        m_world.clearLog();
        // In the dialog form the buttons belong to the surrounding DesktopDialog and not to the
        // sheet widget, so the search has to start from the dialog there.
        QVERIFY(tapControl(width >= 700 ? dialogOf() : static_cast<QWidget *>(sheet), QStringLiteral("Aplicar")));
        QVERIFY(waitUntil([&] { return run.finished(); }, 10000));
        QCOMPARE(run.value(), std::optional<QString>(QStringLiteral("applied")));
        const std::vector<Json> writes = m_world.sent(QStringLiteral("upsert_study_group_subject"));
        // One accepted card gives one write. The declined weight changes of "Matéria 1.1" and
        // "Matéria 1.3" would show up here as additional upserts.
        QCOMPARE(writes.size(), size_t(1));
        QCOMPARE(writes.front()["p_difficulty"].get<int>(), 9);
        QVERIFY(waitUntil([&] { return !m_toasts->shown.isEmpty(); }, 5000));
        QCOMPARE(m_toasts->shown, QStringList{"ok: 1 ajuste aplicado."});
        // Four toggles and one apply: "Matéria 1.3", "Matéria 1.1" and "Matéria 1.2" declined,
        // "Matéria 1.2" accepted again, then the impact of the button.
        QCOMPARE(haptics.taken, (QStringList{"selection", "selection", "selection", "selection", "impact"}));
    }

    void looks_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("note");

        // The colour word follows the direction of the change: fewer minutes (60 → 45) is "cinza",
        // while the same (45 → 45) or more (45 → 60) is "verde". The first two entries are the
        // cards and the other eight are preview rows, which is what the split at index 2 below
        // relies on.
        const QStringList create{"[x] Física | peso 8; Cinemática, Óptica",
                                 "[x] Química | peso 5; Mols, Soluções, Estequiometria",
                                 "~ Cinemática | 60 → 45 min, cinza",
                                 "~ Natureza | 45 → 45 min, verde",
                                 "~ Química | 45 → 60 min, verde",
                                 "~ Extra 4 | 10 → 20 min, verde",
                                 "~ Extra 5 | 10 → 20 min, verde",
                                 "~ Extra 6 | 10 → 20 min, verde",
                                 "~ Extra 7 | 10 → 20 min, verde",
                                 "~ Extra 8 | 10 → 20 min, verde"};
        // The dialog lists its left pane (rationale, note, preview) before the cards.
        const QStringList createDialog = create.mid(2) + create.mid(0, 2);
        QTest::newRow("a new cycle, sheet") << "create" << 390 << "Novo ciclo" << create << "2 itens selecionados" << true;
        QTest::newRow("a new cycle, dialog") << "create" << 1440 << "Novo ciclo" << createDialog << "2 itens selecionados" << true;
        // The plan does have a change, but not one that can be shown as a card. The sheet still
        // opens, with the title of its kind.
        QTest::newRow("nothing to accept, sheet") << "rationale only" << 390 << "Nova ordem da trilha" << QStringList{} << "Nada selecionado"
                                                  << false;
        QTest::newRow("nothing to accept, dialog") << "rationale only" << 1024 << "Nova ordem da trilha" << QStringList{}
                                                   << "Nada selecionado" << false;
    }

    void looks()
    {
        QFETCH(QString, plan);
        QFETCH(int, width);
        QFETCH(QString, title);
        QFETCH(QStringList, lines);
        QFETCH(QString, count);
        QFETCH(bool, note);
        const StudyCyclePlan p = reviewPlan(plan);
        auto run = open(width, p);
        StudyCyclePlanSheet *sheet = m_world.waitForSheet<StudyCyclePlanSheet>();
        QVERIFY(sheet);
        QCOMPARE(reviewLines(sheet), lines);
        QCOMPARE(sheet->shownCount(), count);
        // The expected state of the button is derived from the count text, so a row cannot ask for
        // an enabled button with nothing selected.
        QCOMPARE(sheet->applyButton()->isEnabled(), count != QLatin1String("Nada selecionado"));
        QCOMPARE(sheet->applyButton()->shownLabel(), p.buttonLabel);
        // Read from the dialog when there is one, because the rationale and the note have to be
        // found wherever the form places them.
        const QStringList names = accessibleNames(width >= 700 ? dialogOf() : static_cast<QWidget *>(sheet));
        QVERIFY(names.contains(p.rationale));
        QCOMPARE(names.contains(QStringLiteral("Baseado na incidência típica da prova, não no seu desempenho: o app não mede acerto por "
                                               "conteúdo do ciclo.")),
                 note);
        if (width >= 700) {
            // The static cast holds because dialogOf() finds its widget by the type DesktopDialog
            // and merely returns it as a QWidget. Title and subtitle are options of the dialog in
            // this form, while the narrow form shows them inside the sheet.
            DesktopDialog *dialog = static_cast<DesktopDialog *>(dialogOf());
            QCOMPARE(dialog->options().title, title);
            QCOMPARE(dialog->options().subtitle, QStringLiteral("Sugestão da Kelvra AI, nada é aplicado sem você aceitar"));
            QCOMPARE(dialog->options().maxWidth, 1000);
            QCOMPARE(sheet->height(), 520);
        } else {
            QVERIFY(names.contains(title));
            QVERIFY(names.contains(QStringLiteral("Sugestão da Kelvra AI, nada é aplicado sem você aceitar")));
            auto *route = qobject_cast<ui::SheetRoute *>(ui::ModalRoute::of(sheet));
            QVERIFY(route);
            // The sheet opens at three quarters of the available height and can be dragged between
            // 0.5 and 0.95 of it.
            QCOMPARE(route->extent(), 0.75);
            QCOMPARE(route->options().extent->min, 0.5);
            QCOMPARE(route->options().extent->max, 0.95);
        }
        snapshotWindow(m_world.host(), QStringLiteral("plan-looks"));
        if (width >= 700)
            QVERIFY(tapControl(dialogOf(), QStringLiteral("Cancelar")));
        else
            closePlanningSheet(sheet); // as a drag down or a tap outside does
        QVERIFY(waitUntil([&] { return run.finished(); }, 5000));
        // Cancelling and closing give the same answer, no value, so a caller need not tell them
        // apart.
        QCOMPARE(run.value(), std::nullopt);
        // open() cleared the log just before showing the sheet, so an empty list means that
        // looking at a plan and leaving it created no group.
        QVERIFY(m_world.sent(QStringLiteral("create_study_group")).empty());
    }

    void outcomes_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("decline");
        QTest::addColumn<QString>("answer"); // "group", "applied" or "" (stays open)
        QTest::addColumn<QString>("toast");

        // Declining one subject removes its topics from the count too. Without "Química" the plan
        // keeps "Física" with two topics; the next row declines "Física" and keeps "Química" with
        // three.
        QTest::newRow("a created group, sheet") << "create" << 390 << QStringList{"Química"} << "group"
                                                << "ok: 1 matéria e 2 conteúdos criados.";
        QTest::newRow("a created group, dialog") << "create" << 1024 << QStringList{"Física"} << "group"
                                                 << "ok: 1 matéria e 3 conteúdos criados.";
        // One change out of two went in, so the sheet closes with "applied", but the toast is of
        // the info kind and names what was left out.
        QTest::newRow("a partial apply") << "partial" << 1440 << QStringList{} << "applied"
                                         << "info: 1 ajuste aplicado. Não entrou: Matéria \"Matéria 9.9\" não encontrada.";
        QTest::newRow("the applier's message, sheet") << "not ready" << 390 << QStringList{"Matéria 1.2"} << ""
                                                      << "erro: Proposta incompleta.";
        // Three changes fail and the toast names the first two. The next row declines "Matéria
        // 9.7", so the names move on to 9.8 and 9.9, which shows that a declined change is not
        // reported as a failure.
        QTest::newRow("nothing applied, dialog")
            << "nothing" << 1024 << QStringList{} << ""
            << "erro: Nenhum ajuste foi aplicado. Não entrou: Matéria \"Matéria 9.7\" não encontrada, Matéria \"Matéria 9.8\" não encontrada.";
        QTest::newRow("nothing applied, one declined, sheet")
            << "nothing" << 390 << QStringList{"Matéria 9.7"} << ""
            << "erro: Nenhum ajuste foi aplicado. Não entrou: Matéria \"Matéria 9.8\" não encontrada, Matéria \"Matéria 9.9\" não encontrada.";
    }

    void outcomes()
    {
        QFETCH(QString, plan);
        QFETCH(int, width);
        QFETCH(QStringList, decline);
        QFETCH(QString, answer);
        QFETCH(QString, toast);
        const StudyCyclePlan p = reviewPlan(plan);
        auto run = open(width, p);
        StudyCyclePlanSheet *sheet = m_world.waitForSheet<StudyCyclePlanSheet>();
        QVERIFY(sheet);
        for (const QString &name : decline)
            QVERIFY(tapControl(sheet, name));
        // Taken after the declines, so the later comparison covers the student's choices and not
        // just the initial state of the cards.
        const QStringList before = reviewLines(sheet);
        QVERIFY(tapControl(width >= 700 ? dialogOf() : static_cast<QWidget *>(sheet), p.buttonLabel));
        QVERIFY(waitUntil([&] { return !m_toasts->shown.isEmpty(); }, 10000));
        // The whole list is compared, so a second toast for the same apply would fail the test as
        // well.
        QCOMPARE(m_toasts->shown, QStringList{toast});
        if (answer.isEmpty()) {
            // Open with the student's choices, ready for another try.
            QVERIFY(!run.finished());
            QVERIFY(!sheet->busy());
            QCOMPARE(reviewLines(sheet), before);
            QVERIFY(sheet->applyButton()->isEnabled());
            snapshotWindow(m_world.host(), QStringLiteral("plan-failed"));
            // The sheet is still open after a failure, so the test closes it and checks that the
            // failed attempt left no answer behind.
            closePlanningSheet(sheet);
            QVERIFY(waitUntil([&] { return run.finished(); }, 5000));
            QCOMPARE(run.value(), std::nullopt);
            return;
        }
        QVERIFY(waitUntil([&] { return run.finished(); }, 10000));
        // Makes sure there is a value before it is dereferenced below.
        QVERIFY(run.value());
        if (answer == QLatin1String("applied")) {
            QCOMPARE(*run.value(), QStringLiteral("applied"));
            return;
        }
        QVERIFY(*run.value() != QLatin1String("applied"));
        // The answer is the id of the new group. The controller's state may take the group in
        // after the sheet has answered, so the test waits for it before reading the label and
        // subjects.
        QVERIFY(waitUntil([&] { return m_world.controller().state() && m_world.controller().state()->groupById(*run.value()); }, 5000));
        const StudyCycleGroup group = *m_world.controller().state()->groupById(*run.value());
        QCOMPARE(group.label, QStringLiteral("Plano ENEM"));
        QStringList subjects;
        for (const StudyCycleSubject &s : group.subjects())
            subjects << s.name;
        // The expected subject is the one that was not declined. Reading the first entry of the
        // decline list works because both rows that create a group decline exactly one subject.
        QCOMPARE(subjects, QStringList{decline.first() == QStringLiteral("Química") ? QStringLiteral("Física") : QStringLiteral("Química")});
    }

    // The controller goes away while the apply runs: the applier raises, the sheet leaves
    // its busy state and stays open with the student's choices.
    void applierRaises()
    {
        // A controller of the test's own, so that it can be destroyed mid-way while the world's
        // controller stays intact for the cleanup. This is also why open() is not used here: it
        // passes the world's controller.
        auto own = std::make_unique<StudyCycleController>();
        QVERIFY(waitUntil([&] { return !own->loading() && own->state(); }, 10000));
        QWidget *host = m_world.window(390);
        m_toasts = std::make_unique<KindToasts>(host);
        auto run = startTask(StudyCyclePlanSheet::show(host, own.get(), reviewPlan(QStringLiteral("interleaved"))));
        StudyCyclePlanSheet *sheet = m_world.waitForSheet<StudyCyclePlanSheet>();
        QVERIFY(sheet);
        QVERIFY(tapControl(sheet, QStringLiteral("Aplicar")));
        // Checked right after the tap, without waiting: the sheet has to be busy before control
        // returns, or a second tap could start another apply.
        QVERIFY(sheet->busy());
        QVERIFY(!sheet->applyButton()->isEnabled());
        // The tap finds its control and returns true, yet the card ignores it. Key c0 is still
        // accepted afterwards.
        QVERIFY(tapControl(sheet, QStringLiteral("Matéria 1.1"))); // no toggle while busy
        QVERIFY(sheet->isAccepted(QStringLiteral("c0")));
        // Confirms that the apply is really under way; otherwise the reset below would test an
        // idle controller.
        QVERIFY(own->busy());
        own.reset();
        QVERIFY(waitUntil([&] { return !m_toasts->shown.isEmpty(); }, 10000));
        QCOMPARE(m_toasts->shown, QStringList{"erro: Não foi possível aplicar a proposta."});
        // Leaving the busy state matters as much as the message, because a sheet stuck in it would
        // refuse its controls.
        QVERIFY(!sheet->busy());
        QVERIFY(!run.finished());
        closePlanningSheet(sheet);
        QVERIFY(waitUntil([&] { return run.finished(); }, 5000));
        QCOMPARE(run.value(), std::nullopt);
    }

    // Closed while the apply runs: the writes still end, nothing is shown, no answer.
    void closedWhileApplying()
    {
        QWidget *host = m_world.window(1024);
        m_toasts = std::make_unique<KindToasts>(host);
        // Started directly and not through open(), though with the world's own controller, which
        // outlives the sheet and can finish the work.
        auto run = startTask(StudyCyclePlanSheet::show(host, &m_world.controller(), reviewPlan(QStringLiteral("partial"))));
        QVERIFY(m_world.waitForSheet<StudyCyclePlanSheet>());
        QVERIFY(tapControl(dialogOf(), QStringLiteral("Aplicar")));
        QVERIFY(tapControl(dialogOf(), QStringLiteral("Cancelar"))); // refused while busy
        QVERIFY(!run.finished());
        // Cancel is refused during an apply, but closing from outside still goes through. The run
        // then ends without a value even though the apply goes on.
        closePlanningSheet(m_world.waitForSheet<StudyCyclePlanSheet>()); // the barrier
        QVERIFY(waitUntil([&] { return run.finished(); }, 5000));
        QCOMPARE(run.value(), std::nullopt);
        QVERIFY(waitUntil([&] { return !m_world.controller().busy() && !m_world.sent(QStringLiteral("get_study_cycle_today")).empty(); }, 10000));
        // The plan has two changes but one known subject, so a single upsert is expected. It
        // proves that closing the sheet did not stop the write.
        QCOMPARE(m_world.sent(QStringLiteral("upsert_study_group_subject")).size(), size_t(1));
        QVERIFY(m_toasts->shown.isEmpty());
    }

    // Checks the fixed rules without a window: how a result becomes an answer and a toast, how a
    // path becomes a label, and the title of each plan kind.
    void outcomeTexts()
    {
        StudyCyclePlanResult partial;
        partial.changesApplied = 2;
        // Three skipped entries, of which the text names "a" and "b". Two applied changes also
        // give the plural "ajustes aplicados".
        partial.skipped = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        QCOMPARE(StudyCyclePlanSheet::outcomeOf(partial),
                 (PlanApplyOutcome{true, QStringLiteral("applied"), PlanApplyOutcome::Toast::info,
                                   QStringLiteral("2 ajustes aplicados. Não entrou: a, b.")}));
        StudyCyclePlanResult messageButDone;
        messageButDone.createdGroupId = QStringLiteral("g1");
        messageButDone.subjectsCreated = 1;
        // A created group counts for more than a message: the outcome is still a success with the
        // group's id, and the text "Limite" is not shown.
        messageButDone.message = QStringLiteral("Limite");
        QCOMPARE(StudyCyclePlanSheet::outcomeOf(messageButDone),
                 (PlanApplyOutcome{true, QStringLiteral("g1"), PlanApplyOutcome::Toast::success,
                                   QStringLiteral("1 matéria e 0 conteúdos criados.")}));
        // An empty result counts as not done. The answer stays empty and the text has no "Não
        // entrou" part, as nothing was skipped.
        QCOMPARE(StudyCyclePlanSheet::outcomeOf(StudyCyclePlanResult{}),
                 (PlanApplyOutcome{false, QString(), PlanApplyOutcome::Toast::error, QStringLiteral("Nenhum ajuste foi aplicado.")}));
        // The separator is " > " with a plain greater-than sign. A path written with "›" is not
        // split and comes back whole.
        QCOMPARE(StudyCyclePlanSheet::previewLabel(QStringLiteral("a > b > c")), QStringLiteral("c"));
        QCOMPARE(StudyCyclePlanSheet::previewLabel(QStringLiteral("a › b")), QStringLiteral("a › b"));
        const QList<std::pair<StudyCyclePlanKind, const char *>> titles{
            {StudyCyclePlanKind::createGroup, "Novo ciclo"},          {StudyCyclePlanKind::addTopics, "Novos conteúdos"},
            {StudyCyclePlanKind::adjustWeights, "Ajuste de pesos"},   {StudyCyclePlanKind::reorderTrail, "Nova ordem da trilha"},
            {StudyCyclePlanKind::adjustAvailability, "Nova disponibilidade"},
            {StudyCyclePlanKind::adjustPreferences, "Ajuste de preferências"},
            {StudyCyclePlanKind::setTargetDate, "Data da prova"},     {StudyCyclePlanKind::archiveGroup, "Arquivar grupo"},
            {StudyCyclePlanKind::unknown, "Proposta"}};
        // The titles are stored as plain char pointers and contain accents, so they are converted
        // as UTF-8.
        for (const auto &[kind, title] : titles)
            QCOMPARE(StudyCyclePlanSheet::titleFor(kind), QString::fromUtf8(title));
    }

private:
    // Creates the window first, then the recorder on it, so that no toast of the sheet is missed,
    // and clears the log last so that the writes of the start-up are not counted. The returned
    // task must be kept, because the tests read the sheet's answer from it.
    TaskResult<std::optional<QString>> open(int width, StudyCyclePlan plan)
    {
        QWidget *host = m_world.window(width);
        m_toasts = std::make_unique<KindToasts>(host);
        m_world.clearLog();
        return startTask(StudyCyclePlanSheet::show(host, &m_world.controller(), std::move(plan)));
    }

    // Gives null when the window holds no DesktopDialog, so callers use it for widths from 700 px
    // up.
    QWidget *dialogOf() { return m_world.host()->findChild<DesktopDialog *>(); }

    SheetWorld m_world;
    std::unique_ptr<KindToasts> m_toasts;
};

// Runs without the cycle world: a bare window is enough, as the sheet just returns a choice.
// Access to the AI comes from two process-wide services, which is why they are set before and
// restored after a test.
class TestCycleStartSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(ui::loadKitFonts(buildDataPath(u"fonts"))); }
    void init()
    {
        // Reduced motion is switched on before the window exists, and cleanup() destroys the
        // window before switching it off, so the whole life of the sheet falls inside that scope.
        m_still = std::make_unique<ui::ScopedReducedMotion>();
        m_window = std::make_unique<QWidget>();
    }
    void cleanup()
    {
        // These services are shared by the whole process. Without the reset, an under-14 bracket
        // left by one row would still be in force for whatever runs next.
        AgeNotifier::instance().update(AgeBracket::adult);
        GuardianStatusService::instance().clear();
        m_window.reset();
        m_still.reset();
    }

    void cards_data()
    {
        QTest::addColumn<bool>("ai");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("tap"); // a card's title, "" to close
        QTest::addColumn<QString>("form"); // "sheet with handle", "sheet" or "dialog"
        QTest::addColumn<int>("choice");   // -1: none

        // The widths sit at the edges of the three forms: 599 still has the drag handle, 600 is a
        // sheet without it, 699 is the last sheet and 700 is the first dialog.
        QTest::newRow("with the AI, 390: the AI card") << true << 390 << "Montar com a Kelvra AI" << "sheet with handle" << int(CycleStartChoice::ai);
        QTest::newRow("without the AI, 599") << false << 599 << "Importar arquivo .kvx" << "sheet with handle" << int(CycleStartChoice::import);
        QTest::newRow("with the AI, 600: no handle") << true << 600 << "Começar do zero" << "sheet" << int(CycleStartChoice::blank);
        QTest::newRow("without the AI, 650") << false << 650 << "Escolher na biblioteca" << "sheet" << int(CycleStartChoice::library);
        QTest::newRow("with the AI, 699, closed") << true << 699 << "" << "sheet" << -1;
        QTest::newRow("without the AI, 700: the dialog") << false << 700 << "Começar do zero" << "dialog" << int(CycleStartChoice::blank);
        QTest::newRow("with the AI, 1024, closed") << true << 1024 << "" << "dialog" << -1;
        QTest::newRow("with the AI, 1440") << true << 1440 << "Escolher na biblioteca" << "dialog" << int(CycleStartChoice::library);
    }

    void cards()
    {
        QFETCH(bool, ai);
        QFETCH(int, width);
        QFETCH(QString, tap);
        QFETCH(QString, form);
        QFETCH(int, choice);
        AgeNotifier::instance().update(ai ? AgeBracket::adult : AgeBracket::under14);
        GuardianStatusService::instance().clear();
        // Checks the set-up itself: with no guardian status, an adult has access to the AI and a
        // user under 14 does not. If that rule changed, this line would fail before the card list
        // gives a less clear error.
        QCOMPARE(AiAccess::allowed(), ai);
        m_window->resize(width, width >= 1024 ? 768 : 844);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        auto run = startTask(CycleStartSheet::show(m_window.get()));
        PlanningSheetFrame *frame = nullptr;
        // The frame is found by its object name and must also be visible. It is captured by
        // reference, so the pointer set in the last poll is the one used afterwards.
        QVERIFY(waitUntil([&] {
            frame = m_window->findChild<PlanningSheetFrame *>(QStringLiteral("CycleStartSheet"));
            return frame && frame->isVisible();
        }, 5000));
        QStringList cards;
        // Leaves out the heading and the explanatory text that starts with "Pela biblioteca", so
        // that what remains is the card titles in their order.
        for (const QString &name : accessibleNames(frame))
            if (name != QStringLiteral("Como você quer montar?") && !name.startsWith(QLatin1String("Pela biblioteca")))
                cards << name;
        QStringList expected{"Escolher na biblioteca", "Começar do zero"};
        // The AI card comes third, between starting blank and importing, so the expected list is
        // built in steps. Without access the card is absent, not just disabled.
        if (ai)
            expected << "Montar com a Kelvra AI";
        expected << "Importar arquivo .kvx";
        // The comparison is made by hand so that a failure prints the cards actually found on one
        // line.
        QVERIFY2(cards == expected, qPrintable(cards.join(QLatin1Char('|'))));
        auto *route = ui::ModalRoute::of(frame);
        QVERIFY(route);
        QCOMPARE(bool(qobject_cast<ui::SheetRoute *>(route)), form != QLatin1String("dialog"));
        // The dialog may be narrower than its limit, as in the 700 px window, so this checks an
        // upper bound and not an exact width.
        if (form == QLatin1String("dialog"))
            QVERIFY(frame->width() <= CycleStartSheet::kDialogMaxWidth);
        QCOMPARE(frame->property("dragHandle").toBool(), form == QLatin1String("sheet with handle"));
        snapshotWindow(m_window.get(), QStringLiteral("cycle-start"));
        if (tap.isEmpty())
            closePlanningSheet(frame);
        else
            QVERIFY(tapControl(frame, tap));
        QVERIFY(waitUntil([&] { return run.finished(); }, 5000));
        // A sheet closed without a choice has no value. It is mapped to -1 so that the table can
        // hold both cases in one int column.
        QCOMPARE(run.value() ? int(*run.value()) : -1, choice);
    }

private:
    std::unique_ptr<ui::ScopedReducedMotion> m_still;
    std::unique_ptr<QWidget> m_window;
};

KELVRA_TEST_CLASS(TestPlanReviewSheet)
KELVRA_TEST_CLASS(TestCycleStartSheet)

#include "tst_plan_start_sheets.moc"
