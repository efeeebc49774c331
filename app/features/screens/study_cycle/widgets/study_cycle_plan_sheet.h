#pragma once
// The review step between an AI proposal for the cycle and the cycle itself: why the AI
// proposes it, the proposed subjects and the applicable changes as cards the student
// switches off one by one, and what changes in the week. Nothing is written until the
// apply button; then only the accepted items go to StudyCyclePlanApplier. From a
// 700-wide window it is a 1000-wide DesktopDialog with two panes; below, a bottom sheet
// that opens at 75 % of the window's height and is dragged between 50 % and 95 %.
//
//   sheet ╭──────────────────────────────────╮  dialog ┌ rationale ┬ Estrutura proposta ┐
//         │              ───                 │         │ note      │ [✓] Física  peso 8 │
//         │ [✦] Novo ciclo                   │         │ preview   │ Ajustes            │
//         │ Sugestão da Kelvra AI, …         │         │           │ [✓] ENEM › Física  │
//         │ rationale / note                 │         └───────────┴────────────────────┘
//         │ Estrutura proposta: subject cards│         3 itens selecionados [Cancelar][Aplicar]
//         │ Ajustes: change cards            │
//         │ O que muda na sua semana         │
//         │ 3 itens selecionados   [Aplicar] │
//         ╰──────────────────────────────────╯
//
// The answer: the created group's id, "applied" after an apply that created no group,
// none when the sheet was closed without a successful apply. An apply that did nothing
// keeps the sheet open with the student's choices and says so in an error toast.

#include "core/models/study_cycle_plan.h"
#include "features/screens/study_cycle/services/study_cycle_plan_applier.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <optional>

namespace kelvra {

namespace ui {
class TextBlockView;
}
class PlanningMainButton;
class StudyCycleController;

// What the sheet does with an applier's result: close with a value and a toast, or
// stay open with an error toast.
struct PlanApplyOutcome {
    enum class Toast { success, info, error };
    bool closes = false;
    QString value; // the route's result when it closes
    Toast toast = Toast::error;
    QString message;

    friend bool operator==(const PlanApplyOutcome &, const PlanApplyOutcome &) = default;
};

class StudyCyclePlanSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogMaxWidth = 1000;
    static constexpr int kDialogBodyHeight = 520;
    static constexpr int kDialogLeftPane = 380;
    static constexpr int kPreviewLimit = 8;
    static constexpr char kApplied[] = "applied";

    static QCoro::Task<std::optional<QString>> show(QWidget *context, StudyCycleController *controller, StudyCyclePlan plan);

    StudyCyclePlanSheet(StudyCycleController *controller, StudyCyclePlan plan, bool asDialog, QWidget *parent = nullptr);
    ~StudyCyclePlanSheet() override;

    [[nodiscard]] static QString titleFor(StudyCyclePlanKind kind);
    [[nodiscard]] static QString subjectKey(int index) { return QStringLiteral("s") + QString::number(index); }
    [[nodiscard]] static QString changeKey(int index) { return QStringLiteral("c") + QString::number(index); }
    // "Nada selecionado", "1 item selecionado", "n itens selecionados".
    [[nodiscard]] static QString countText(int accepted);
    // The last " > " segment of a preview path (the whole path without one).
    [[nodiscard]] static QString previewLabel(const QString &path);
    // "60 → 45 min".
    [[nodiscard]] static QString previewFigure(const StudyCyclePlanPreviewItem &item);
    [[nodiscard]] static PlanApplyOutcome outcomeOf(const StudyCyclePlanResult &result);

    void toggle(const QString &key);
    [[nodiscard]] bool isAccepted(const QString &key) const { return !m_declined.contains(key); }
    [[nodiscard]] int acceptedCount() const;
    // The plan reduced to the accepted items: subjects whole with their topics, the
    // accepted applicable changes, everything else as the plan has it.
    [[nodiscard]] StudyCyclePlan accepted() const;
    QCoro::Task<> apply();

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const StudyCyclePlan &plan() const { return m_plan; }
    [[nodiscard]] PlanningMainButton *applyButton() const { return m_apply; }
    [[nodiscard]] PlanningMainButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] QWidget *countView() const;
    [[nodiscard]] QString shownCount() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildSheet();
    void buildDialogBody();
    [[nodiscard]] QWidget *rationalePart(); // the rationale and the heuristic note
    [[nodiscard]] QWidget *previewPart();   // null without preview items
    [[nodiscard]] QWidget *structurePart(); // the subject and change cards
    void refresh();

    QPointer<StudyCycleController> m_controller;
    StudyCyclePlan m_plan;
    QList<StudyCyclePlanChange> m_changes; // the applicable ones, as shown
    bool m_asDialog;
    QSet<QString> m_declined;
    bool m_busy = false;

    QList<QWidget *> m_cards; // keyed by their "key" property
    ui::TextBlockView *m_count = nullptr;
    PlanningMainButton *m_apply = nullptr;
    PlanningMainButton *m_cancel = nullptr;
};

} // namespace kelvra
