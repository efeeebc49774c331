#pragma once
// Creates or edits one node of a group: a subject of a group or a topic of a subject
// (StudyNodeKind). The fields follow the kind and the group's mode: a Planejado subject
// gets weight, difficulty, block length and the second-phase switch, a Rodízio subject
// its sessions per round and block length, a Lista subject only its name; a Planejado
// topic its size and priority, a Rodízio topic its size, a Lista topic neither; every
// topic its note and material link. From a 700-wide window it is a DesktopDialog, below a
// bottom sheet. It answers true after a save, false after "Cancelar", none when dismissed.
//
//   ╭──────────────────────────────╮
//   │ [▤] Nova matéria             │
//   │ name                         │
//   │ Sessões por rodada … / Ajustar peso e dificuldade ˅ / Duração do bloco ˅ │
//   │ [Cancelar] [   ✓ Salvar    ] │
//   ╰──────────────────────────────╯

#include "features/screens/study_cycle/models/study_cycle_enums.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace kelvra {

class PlanningChip;
class PlanningMainButton;
class PlanningSection;
class PlanningSwitchRow;
class PlanningTextField;
class StudyCycleController;
class TopicSizePriorityPicker;
class WeightSelector;

enum class StudyNodeKind { subject, topic };

// "StudyNodeKind.subject", "StudyNodeKind.topic".
[[nodiscard]] QString studyNodeKindText(StudyNodeKind kind);

struct NodeFormInput {
    StudyNodeKind kind = StudyNodeKind::subject;
    StudyGroupMode mode = StudyGroupMode::planejado;
    QString parentId{}; // the group of a subject, the subject of a topic
    QColor accent{0xFF8B45A3};
    std::optional<QString> nodeId{}; // none creates
    std::optional<QString> initialName{};
    int initialWeight = 6;
    int initialDifficulty = 6;
    TopicSize initialSize = TopicSize::m;
    TopicPriority initialPriority = TopicPriority::normal;
    std::optional<QString> initialNote{};
    std::optional<QString> initialLink{};
    std::optional<int> initialSessions{};
    std::optional<int> initialBlockMinutes{};
    bool initialSecondPhase = false;
};

class NodeFormSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSheetMaxWidth = 480;
    static constexpr int kDialogMaxWidth = 600;
    static constexpr int kNoteMax = 280;
    static constexpr int kLinkMax = 300;

    // True after a save, false after "Cancelar", none when dismissed.
    static QCoro::Task<std::optional<bool>> show(QWidget *context, StudyCycleController *controller, NodeFormInput input);

    NodeFormSheet(StudyCycleController *controller, NodeFormInput input, bool asDialog, QWidget *parent = nullptr);
    ~NodeFormSheet() override;

    // The sessions per round a subject opens with: 2 when absent, then held to 1..20.
    [[nodiscard]] static int sessionsFor(std::optional<int> initial);

    [[nodiscard]] bool asDialog() const { return m_asDialog; }
    [[nodiscard]] bool saving() const { return m_saving; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] int sessions() const { return m_sessions; }
    [[nodiscard]] PlanningTextField *nameField() const { return m_name; }
    [[nodiscard]] PlanningTextField *noteField() const { return m_note; }
    [[nodiscard]] PlanningTextField *linkField() const { return m_link; }
    [[nodiscard]] PlanningChip *sessionChip(int n) const { return m_sessionChips.value(n - 1); }
    [[nodiscard]] QString sessionsTitle() const;
    [[nodiscard]] PlanningSection *weightSection() const { return m_weightSection; }
    [[nodiscard]] WeightSelector *weightSelector() const { return m_weightSelector; }
    [[nodiscard]] WeightSelector *difficultySelector() const { return m_difficultySelector; }
    [[nodiscard]] PlanningSection *blockSection() const { return m_blockSection; }
    // "Padrão" for none, else the minutes.
    [[nodiscard]] PlanningChip *blockChip(std::optional<int> minutes) const;
    [[nodiscard]] PlanningSwitchRow *secondPhaseSwitch() const { return m_secondPhase; }
    [[nodiscard]] TopicSizePriorityPicker *sizePriorityPicker() const { return m_picker; }
    [[nodiscard]] PlanningSection *noteSection() const { return m_noteSection; }
    [[nodiscard]] PlanningMainButton *saveButton() const { return m_save; }
    [[nodiscard]] PlanningMainButton *cancelButton() const { return m_cancel; }

    QCoro::Task<> save();

    [[nodiscard]] bool hasHeightForWidth() const override { return !m_asDialog; }
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    QWidget *fields();
    void refresh();
    [[nodiscard]] bool isSubject() const { return m_input.kind == StudyNodeKind::subject; }
    [[nodiscard]] bool isList() const { return m_input.mode == StudyGroupMode::lista; }
    [[nodiscard]] bool isRodizio() const { return m_input.mode == StudyGroupMode::rodizio; }
    [[nodiscard]] int accountBlockMinutes() const;

    QPointer<StudyCycleController> m_controller;
    NodeFormInput m_input;
    bool m_asDialog;

    int m_weight;
    int m_difficulty;
    TopicSize m_size;
    TopicPriority m_priority;
    int m_sessions;
    std::optional<int> m_blockMinutes;
    bool m_secondPhaseOn;
    bool m_saving = false;

    PlanningTextField *m_name = nullptr;
    PlanningTextField *m_note = nullptr;
    PlanningTextField *m_link = nullptr;
    QList<PlanningChip *> m_sessionChips;
    QWidget *m_sessionsTitle = nullptr;
    PlanningSection *m_weightSection = nullptr;
    WeightSelector *m_weightSelector = nullptr;
    WeightSelector *m_difficultySelector = nullptr;
    PlanningSection *m_blockSection = nullptr;
    QList<PlanningChip *> m_blockChips; // "Padrão" first
    PlanningSwitchRow *m_secondPhase = nullptr;
    TopicSizePriorityPicker *m_picker = nullptr;
    PlanningSection *m_noteSection = nullptr;
    PlanningMainButton *m_save = nullptr;
    PlanningMainButton *m_cancel = nullptr;
};

} // namespace kelvra
