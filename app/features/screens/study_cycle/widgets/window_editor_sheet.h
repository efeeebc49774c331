#pragma once
// Where the student says when they can study: fixed windows on each weekday (at most
// three a day, from presets or picked by hand through the time pickers) or, in flexible
// mode, only how many minutes each day has; a switch makes the week's time the focus
// timer's weekly goal. It opens from the cycle's state and windows as the controller
// holds them (a snapshot: it does not follow the controller afterwards) and from the
// daily time declared in the onboarding, which, when the student has declared nothing
// yet, pre-fills the week; a profile answer that comes late fills only what is still
// empty.
//
// From a 700-wide window it is a plain dialog (all corners rounded, a thin accent border),
// below a bottom sheet with a grab bar; both at most 560 wide and 86 % of the window high,
// the content scrolling above the fixed footer. show() answers true after a save (fixed:
// the windows, then leaving flexible mode when the state was flexible; flexible: no
// windows, the seven days' minutes, then flexible mode, each only after the previous one
// succeeded), none when it was dismissed. A failure keeps it open with what was entered.
//
//   ╭──────────────────────────────────╮
//   │ Quando você estuda?              │
//   │ É daqui que sai a agenda…        │
//   │ [Tenho horário certo] [Não tenho…]│
//   │ COMEÇAR POR UM MODELO            │
//   │ [Meu tempo…] [Manhã (2h)] …      │
//   │ [Seg] [19:00 – 21:00 ✕] [+]      │
//   │ ──────────────────────────────── │
//   │ Usar como meta semanal do Timer ●│
//   │ 10h por semana         [Salvar]  │
//   ╰──────────────────────────────────╯

#include "features/screens/study_cycle/widgets/window_editor_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <array>
#include <optional>
#include <utility>

class QLabel;

namespace kelvra {

class PlanningChip;
class PlanningMainButton;
class PlanningSwitchRow;
class StudyCycleController;
class WindowEditorChip;

class WindowEditorSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 560;
    static constexpr qreal kMaxHeightShare = 0.86;

    static QCoro::Task<std::optional<bool>> show(QWidget *context, StudyCycleController *controller);

    WindowEditorSheet(StudyCycleController *controller, bool asDialog, QWidget *parent = nullptr);

    [[nodiscard]] const WindowEditorState &editorState() const { return m_state; }
    [[nodiscard]] bool saving() const { return m_saving; }
    [[nodiscard]] bool asDialog() const { return m_asDialog; }

    // The parts a student reads and presses.
    [[nodiscard]] PlanningChip *modeChip(bool flexible) const { return flexible ? m_flexibleChip : m_fixedChip; }
    [[nodiscard]] QString modeLine() const;
    [[nodiscard]] QString declaredNote() const; // empty when none is shown
    [[nodiscard]] QList<WindowEditorChip *> presetChips() const { return m_presetChips; }
    [[nodiscard]] QList<WindowEditorChip *> windowChips(int weekday) const;
    [[nodiscard]] WindowEditorChip *addChip(int weekday) const; // null at three windows
    [[nodiscard]] PlanningChip *flexibleChip(int weekday, int minutes) const;
    [[nodiscard]] PlanningSwitchRow *timerSwitch() const { return m_timerSwitch; }
    [[nodiscard]] QString totalText() const;
    [[nodiscard]] PlanningMainButton *saveButton() const { return m_save; }

    // What the chips and the button run.
    QCoro::Task<> addWindow(int weekday);
    QCoro::Task<> editWindow(int weekday, int start);
    void removeWindow(int weekday, int start);
    void applyPreset(const WindowPreset &preset);
    void setFlexibleMode(bool flexible);
    QCoro::Task<> save();

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    QWidget *buildFixedBody();
    QWidget *buildFlexibleBody();
    void rebuildPresets();
    void rebuildDay(int weekday);
    void refresh();
    QCoro::Task<> readDeclaredTime();
    // A start and an end picked one after the other; none when either was cancelled, the
    // sheet closed, or the end is not after the start (told by a warning).
    QCoro::Task<std::optional<std::pair<int, int>>> pickRange(std::optional<int> initialStart, std::optional<int> initialEnd);

    QPointer<StudyCycleController> m_controller;
    bool m_asDialog;
    WindowEditorState m_state;
    bool m_saving = false;

    QLabel *m_line = nullptr;
    QLabel *m_note = nullptr;
    PlanningChip *m_fixedChip = nullptr;
    PlanningChip *m_flexibleChip = nullptr;
    QWidget *m_fixedBody = nullptr;
    QWidget *m_flexibleBody = nullptr;
    QWidget *m_presetBox = nullptr;
    QList<WindowEditorChip *> m_presetChips;
    std::array<QWidget *, WindowEditorState::kDays> m_dayRows{};
    std::array<QLabel *, WindowEditorState::kDays> m_dayBoxes{};
    std::array<QWidget *, WindowEditorState::kDays> m_dayChipBoxes{};
    std::array<QList<PlanningChip *>, WindowEditorState::kDays> m_flexibleChips{};
    PlanningSwitchRow *m_timerSwitch = nullptr;
    QLabel *m_total = nullptr;
    PlanningMainButton *m_save = nullptr;
};

} // namespace kelvra
