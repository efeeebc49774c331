#pragma once
// "/reset-password": where a student who followed a recovery link chooses the new
// password. The moving backdrop, the compact logo and a card with the two fields (each
// with its own eye) and "Salvar Nova Senha". No way back: while recovery mode lasts the
// redirect keeps every location here. Success prepares the recovered user as a sign-in
// does, leaves recovery mode, shows the toast for 3 s and hands over to the splash.

#include <QPointer>
#include <QWidget>

namespace kelvra {

class AnimatedGradientBackground;
class AuthButton;
class AuthTextField;
class ResetPasswordController;

class ResetPasswordScreen : public QWidget {
    Q_OBJECT
public:
    explicit ResetPasswordScreen(QWidget *parent = nullptr);
    ~ResetPasswordScreen() override;

    [[nodiscard]] ResetPasswordController *controller() const { return m_controller; }
    [[nodiscard]] AuthTextField *passwordField() const { return m_password; }
    [[nodiscard]] AuthTextField *confirmField() const { return m_confirm; }
    [[nodiscard]] AnimatedGradientBackground *background() const { return m_background; }

    void submit();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void render();
    // Fields and button stay locked while the recovered session is prepared.
    void setBusy(bool busy);
    void toggleHidden(AuthTextField *field, bool &hidden);

    ResetPasswordController *m_controller;
    AnimatedGradientBackground *m_background = nullptr;
    AuthTextField *m_password = nullptr;
    AuthTextField *m_confirm = nullptr;
    AuthButton *m_submit = nullptr;
    bool m_passwordHidden = true;
    bool m_confirmHidden = true;
    bool m_busy = false;
};

} // namespace kelvra
