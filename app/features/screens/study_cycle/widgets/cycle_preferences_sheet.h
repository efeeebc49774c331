#pragma once
// The cycle's preferences: the daily study reminder (on or off, before the first window
// or at a fixed hour), whether the timer's weekly goal follows the cycle's weekly time,
// and the shape of the blocks (length, break, blocks of one topic in a row, review
// length). All eight values go to the engine in one save; the flexible schedule is never
// sent. From a 700-wide window it is a DesktopDialog in two columns ("Lembretes" and
// "Modo Foco" on the left, the format on the right), below a floating bottom sheet.
//
// While the student has changed nothing and no save runs, the sheet follows the
// controller: each notification seeds the values again. The first change (even a tap on
// the chip already selected) keeps the student's values from then on. A save disables
// every control; a refusal keeps the sheet open with the values and shows the error.
// show() answers true after a save, none for every other way out.

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class PlanningChip;
class PlanningMainButton;
class PlanningSwitchRow;
class StudyCycleController;
struct StudyCycleState;

namespace ui {
class Pressable;
}

// The eight values the sheet edits and sends.
struct CyclePreferenceValues {
    bool enabled = true;
    int hour = 19;
    QString reminderMode = QStringLiteral("before_window");
    bool syncTimerGoal = true;
    int blockMinutes = 50;
    int breakMinutes = 10;
    int sessionGroupBlocks = 2;
    int reviewMinutes = 15;

    // From the state's reminder and format fields; the defaults above without a state.
    [[nodiscard]] static CyclePreferenceValues seed(const StudyCycleState *state);
    friend bool operator==(const CyclePreferenceValues &, const CyclePreferenceValues &) = default;
};

class CyclePreferencesSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSheetMaxWidth = 480;
    static constexpr int kDialogMaxWidth = 940;

    // The choices offered, in order.
    static const QList<int> &blockChoices();
    static const QList<int> &breakChoices();
    static const QList<int> &sessionChoices();
    static const QList<int> &reviewChoices();
    static const QList<int> &hourChoices();
    static const QStringList &modeChoices();
    [[nodiscard]] static QString modeLabel(const QString &mode);
    [[nodiscard]] static QString hourLabel(int hour);
    [[nodiscard]] static QString hourNote(int hour);

    // True after a save; none when dismissed or cancelled.
    static QCoro::Task<std::optional<bool>> show(QWidget *context, StudyCycleController *controller);
    // The view show() opens: the DesktopDialog around the sheet, or the phone sheet.
    [[nodiscard]] static QWidget *build(StudyCycleController *controller, bool asDialog);

    CyclePreferencesSheet(StudyCycleController *controller, bool desktop, QWidget *parent = nullptr);
    ~CyclePreferencesSheet() override;

    [[nodiscard]] const CyclePreferenceValues &values() const { return m_values; }
    [[nodiscard]] bool edited() const { return m_edited; }
    [[nodiscard]] bool saving() const { return m_saving; }
    [[nodiscard]] bool desktop() const { return m_desktop; }

    // The chip of a row with that value (null when not offered); rows: "block", "break",
    // "session", "review", "hour", "mode" (the mode's value is its index in modeChoices).
    [[nodiscard]] PlanningChip *chip(const QString &row, int value) const;
    [[nodiscard]] QList<PlanningChip *> chips(const QString &row) const;
    [[nodiscard]] PlanningSwitchRow *reminderSwitch() const { return m_enabledSwitch; }
    [[nodiscard]] PlanningSwitchRow *syncSwitch() const { return m_syncSwitch; }
    [[nodiscard]] QWidget *reminderDetails() const { return m_reminderDetails; }
    [[nodiscard]] QWidget *hourRow() const { return m_hourRow; }
    [[nodiscard]] QWidget *hourNoteView() const { return m_hourNote; }
    [[nodiscard]] PlanningMainButton *saveButton() const { return m_save; }
    // The dialog's grey "Cancelar"; none in the phone layout.
    [[nodiscard]] ui::Pressable *cancelButton() const { return m_cancel; }

    QCoro::Task<> save();

    [[nodiscard]] bool hasHeightForWidth() const override { return !m_desktop; }
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    void onState();
    void edit(const std::function<void(CyclePreferenceValues &)> &change);
    void refresh();
    QWidget *chipRow(const QString &row, const QList<int> &values, const std::function<QString(int)> &label,
                     const std::function<void(CyclePreferenceValues &, int)> &pick);
    QWidget *reminderFields();
    QWidget *syncField();
    QWidget *formatFields();

    QPointer<StudyCycleController> m_controller;
    bool m_desktop;
    CyclePreferenceValues m_values;
    bool m_saving = false;
    bool m_edited = false;

    QHash<QString, QList<PlanningChip *>> m_chips;
    QHash<QString, QList<int>> m_chipValues;
    PlanningSwitchRow *m_enabledSwitch = nullptr;
    PlanningSwitchRow *m_syncSwitch = nullptr;
    QWidget *m_reminderDetails = nullptr;
    QWidget *m_hourRow = nullptr;
    QWidget *m_hourNote = nullptr;
    PlanningMainButton *m_save = nullptr;
    ui::Pressable *m_cancel = nullptr;
};

} // namespace kelvra
