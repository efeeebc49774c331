#pragma once
// A group's full mock exam (a simulado): the whole exam, timed, as on the day, whose time
// goes to the group and leaves the week before the rest is divided. The sheet sets its
// length, how often it comes and its weekday, or removes it; the event is a commitment of
// the group marked as an exam. It opens on the event's values, else the group's exam
// length (180 minutes without one), Saturday, and the exam's own pace while the group has
// an exam date still ahead (else every two weeks). show() ends when it closes: after a
// save (with a toast) or a removal, or when dismissed; a failure keeps it open.
//
// From a 700-wide window it is a plain dialog at most 500 wide, 24 from the window's
// edges, below a bottom sheet; both one scrolling column on a rounded card.
//
//   ╭──────────────────────────────────╮
//   │            ───                   │
//   │ Simulado · ENEM                  │
//   │ Quanto tempo dura a sua prova?   │
//   │ [1h][1h30][2h][2h30][3h]…        │
//   │ Com que frequência  [No ritmo…]… │
//   │ Dia  [Dom]…[Sáb]                 │
//   │ [ ✓ Marcar simulado ]            │
//   │        Tirar o simulado          │
//   ╰──────────────────────────────────╯

#include "features/screens/study_cycle/models/study_commitment.h"
#include "features/screens/study_cycle/models/study_cycle_group.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

class QLabel;

namespace kelvra {

class CycleButton;
class PlanningChip;
class PlanningMainButton;
class StudyCycleController;

// An exam's length: «45min», «3h», «1h30», «1h5» (no leading zero on the minutes).
[[nodiscard]] QString examDurationLabel(int minutes);

class ExamEventSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogMaxWidth = 500;
    static constexpr int kDefaultMinutes = 180;
    static constexpr int kDefaultWeekday = 6;

    static QCoro::Task<> show(QWidget *context, StudyCycleController *controller, StudyCycleGroup group);

    ExamEventSheet(StudyCycleController *controller, StudyCycleGroup group, bool asDialog, QWidget *parent = nullptr);

    // The lengths offered: 60, 90, 120, 150, 180, 240, 300 and 330 with current among them,
    // ascending, without repeats.
    [[nodiscard]] static QList<int> durationChoices(int current);
    // «Simulado de 3h no sáb, a cada 2 semanas.».
    [[nodiscard]] static QString successText(int minutes, int weekday, CommitmentFrequency frequency);

    [[nodiscard]] int weekday() const { return m_weekday; }
    [[nodiscard]] int minutes() const { return m_minutes; }
    [[nodiscard]] CommitmentFrequency frequency() const { return m_frequency; }
    [[nodiscard]] bool saving() const { return m_saving; }
    [[nodiscard]] bool hasDate() const;
    [[nodiscard]] std::optional<StudyCommitment> event() const;

    // The chips of a section («Duração», «Frequência», «Dia»).
    [[nodiscard]] QList<PlanningChip *> sectionChips(const QString &section) const;
    [[nodiscard]] bool hintShown() const;
    [[nodiscard]] PlanningMainButton *saveButton() const { return m_save; }
    [[nodiscard]] QWidget *removeButton() const; // null without an event

    QCoro::Task<> save();
    QCoro::Task<> remove();

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    QWidget *chipRow(const QString &section, const QString &title, const QList<std::pair<QString, int>> &choices, std::function<void(int)> pick);
    void refresh();

    QPointer<StudyCycleController> m_controller;
    StudyCycleGroup m_group;
    QColor m_color;
    int m_weekday = kDefaultWeekday;
    int m_minutes = kDefaultMinutes;
    CommitmentFrequency m_frequency = CommitmentFrequency::biweekly;
    bool m_saving = false;

    QHash<QString, QList<PlanningChip *>> m_sections;
    QLabel *m_hint = nullptr;
    PlanningMainButton *m_save = nullptr;
    CycleButton *m_remove = nullptr;
};

} // namespace kelvra
