#pragma once
// Joining a room by the six-character code the host passed on. From a 700-wide window
// it opens as a desktop dialog (with a hint on pasting), below as a bottom sheet at
// most 600 wide. The sixth character, Enter or the button join at once; one request at
// a time. A success closes the sheet and then moves the router to the room's lobby; a
// failure keeps the sheet and the code and tells why in a toast; a reply that comes
// after the sheet closed is dropped.
//
//   sheet   ╭────────── ─── ─────────── ✕╮   dialog  [#] Entrar em Sala          ✕
//           │            (#)              │           Digite ou cole o código…
//           │       Entrar em Sala        │           ─────────────────────────
//           │ Digite o código de 6 letras │           [A][B][1][2][ ][ ]
//           │  [A][B][1][2][ ][ ]         │           ⌨ Ctrl+V cola o código inteiro…
//           │ [     Entrar na Sala      ] │           ─────────────────────────
//           ╰─────────────────────────────╯             [Cancelar] [Entrar na Sala]

#include "features/screens/simulations/widgets/join/join_primary_button.h"
#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

class JoinCodeInput;
class RoomJoinController;

class JoinRoomBottomSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogMaxWidth = 520;
    static constexpr int kSheetMaxWidth = 600;
    static constexpr char kFailureTitle[] = "Não foi possível entrar";

    // Opens over the window of context; completes when it has closed. A join moves the
    // router that shows context.
    static QCoro::Task<> show(QWidget *context);

    // onJoined: where a joined room's id goes once the sheet has closed.
    JoinRoomBottomSheet(bool desktop, std::function<void(const QString &)> onJoined, QWidget *parent = nullptr);
    ~JoinRoomBottomSheet() override;

    [[nodiscard]] bool desktop() const { return m_desktop; }
    [[nodiscard]] JoinCodeInput *input() const { return m_input; }
    [[nodiscard]] JoinPrimaryButton *submitButton() const { return m_submit; }
    [[nodiscard]] QWidget *cancelButton() const { return m_cancel; }
    [[nodiscard]] QWidget *closeButton() const { return m_close; }
    [[nodiscard]] bool busy() const;
    // The dialog's hint under the boxes; empty in the sheet.
    [[nodiscard]] QString hint() const;

    // The join flow: nothing unless the code is complete and nothing runs.
    QCoro::Task<> submit();

    [[nodiscard]] bool hasHeightForWidth() const override { return !m_desktop; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *buildSheet();
    QWidget *buildDialogBody();
    void refresh();
    void closeSheet();

    bool m_desktop;
    std::function<void(const QString &)> m_onJoined;
    RoomJoinController *m_controller = nullptr;
    JoinCodeInput *m_input = nullptr;
    QWidget *m_hint = nullptr;
    QWidget *m_close = nullptr;
    // In the dialog form these live in the dialog's footer, which owns them.
    QPointer<JoinPrimaryButton> m_submit;
    QPointer<QWidget> m_cancel;
};

} // namespace kelvra
