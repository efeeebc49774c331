#pragma once
// Asking for a recovery mail. Below 700 px a bottom sheet (handle, mail badge, "Recuperar
// Senha", the text, the field, "Enviar E-mail" and "Cancelar"); from 700 px a desktop
// dialog with a key icon whose body is the field (focused after the dialog's first frame)
// and whose actions are the two buttons. A successful send closes it, then shows the
// success toast for 5 s; a refusal stays open with the typed text, as a warning for the
// two input messages and an error otherwise. The field starts with the address the
// student already typed on the sign-in card.

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

namespace kelvra {

class AuthButton;
class AuthTextField;
class ForgotPasswordController;

class ForgotPasswordBottomSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogMaxWidth = 480;
    static constexpr int kSendWidth = 170;

    // Completes once the sheet or dialog has closed.
    static QCoro::Task<> show(QWidget *context, QString email = {});

    explicit ForgotPasswordBottomSheet(bool dialog, QWidget *parent = nullptr);
    ~ForgotPasswordBottomSheet() override;

    [[nodiscard]] bool isDialog() const { return m_dialog; }
    [[nodiscard]] AuthTextField *field() const { return m_field; }
    [[nodiscard]] AuthButton *sendButton() const { return m_send; }
    [[nodiscard]] AuthButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] ForgotPasswordController *controller() const { return m_controller; }

    void send();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void render();
    void closeSelf();

    bool m_dialog;
    ForgotPasswordController *m_controller;
    AuthTextField *m_field;
    AuthButton *m_send;
    AuthButton *m_cancel;
};

} // namespace kelvra
