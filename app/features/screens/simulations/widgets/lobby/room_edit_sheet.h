#pragma once
// The host's editor of a room that is still waiting: title, question count, duration,
// order, member limit, the progress and shuffle rules and the room's colour, icon and
// note, as the room's mode and type allow. From a 700-wide window it opens as a desktop
// dialog, below as a bottom sheet lifted above the on-screen keyboard. Its values come
// from the room as it was at opening (RoomEditController); "Salvar" sends only what
// changed. A success closes it with a toast; a failure shows the engine's message and
// keeps the sheet and its edits; a reply that comes after it closed is dropped.
//
//   sheet   ╭──────────────────────────────╮   dialog  [✎] Editar sala          ✕
//           │ Editar sala                  │           Muda para todo mundo…
//           │ Muda para todo mundo…        │           ───────────────────────
//           │ NOME DA SALA  [          ]   │           form
//           │ QUESTÕES   [−] 10 questões [+]│           ───────────────────────
//           │ TEMPO      chips…            │                 [Cancelar] [Salvar]
//           │ …                            │
//           │ [          Salvar          ] │
//           ╰──────────────────────────────╯

#include "features/screens/simulations/models/simulation_room.h"
#include "features/screens/simulations/widgets/lobby/room_edit_save_button.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class ConfigDurationPicker;
class ConfigRoomStyleSection;
class ConfigTextField;
class RoomEditController;
class RoomEditStepper;
class RoomEditSwitch;

class RoomEditSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogMaxWidth = 560;
    static constexpr qreal kSheetMaxHeight = 0.88;

    // Opens the sheet over the window of context; completes when it has closed.
    static QCoro::Task<> show(QWidget *context, SimulationRoom room, qint64 listedMembers);

    RoomEditSheet(SimulationRoom room, qint64 listedMembers, bool desktop, QWidget *parent = nullptr);
    ~RoomEditSheet() override;

    [[nodiscard]] bool desktop() const { return m_desktop; }
    [[nodiscard]] RoomEditController *controller() const { return m_controller; }
    [[nodiscard]] RoomEditSaveButton *saveButton() const { return m_save; }
    [[nodiscard]] QWidget *cancelButton() const { return m_cancel; }
    [[nodiscard]] ConfigTextField *titleField() const { return m_title; }
    [[nodiscard]] RoomEditStepper *countStepper() const { return m_count; }
    [[nodiscard]] RoomEditStepper *membersStepper() const { return m_members; }
    [[nodiscard]] ConfigDurationPicker *durationPicker() const { return m_duration; }
    [[nodiscard]] RoomEditSwitch *orderSwitch() const { return m_order; }
    [[nodiscard]] RoomEditSwitch *progressSwitch() const { return m_progress; }
    [[nodiscard]] RoomEditSwitch *shuffleSwitch() const { return m_shuffle; }
    [[nodiscard]] ConfigRoomStyleSection *styleSection() const { return m_style; }
    // The section labels shown, top to bottom.
    [[nodiscard]] QStringList sectionLabels() const;
    [[nodiscard]] int keyboardInset() const { return m_keyboard; }

    // The save action; what the button runs.
    QCoro::Task<> save();

    [[nodiscard]] bool hasHeightForWidth() const override { return !m_desktop; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildForm();
    void addLabel(QVBoxLayout *column, const QString &text);
    void refresh();
    void closeSheet();
    void setKeyboardInset(int inset);

    bool m_desktop;
    RoomEditController *m_controller = nullptr;
    QWidget *m_formHost = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_inner = nullptr;
    QList<QLabel *> m_labels;
    ConfigTextField *m_title = nullptr;
    RoomEditStepper *m_count = nullptr;
    ConfigDurationPicker *m_duration = nullptr;
    RoomEditSwitch *m_order = nullptr;
    RoomEditStepper *m_members = nullptr;
    RoomEditSwitch *m_progress = nullptr;
    RoomEditSwitch *m_shuffle = nullptr;
    ConfigRoomStyleSection *m_style = nullptr;
    // In the dialog form these two live in the dialog's footer, which owns them.
    QPointer<RoomEditSaveButton> m_save;
    QPointer<QWidget> m_cancel;
    int m_keyboard = 0;
};

} // namespace kelvra
