#pragma once
// The sign-in card: header, Google button (with the waiting hint and "Cancelar" while the
// browser is open), the "OU" divider, the e-mail and password fields, "Esqueceu a
// senha?" (sign-in only), the main button, the footer with the mode switch and the
// guardian entry, and the terms notice. The typed texts and the hidden-password flag
// belong to the card, so a mode switch keeps them. While the controller is loading every
// input is disabled except the guardian button and the terms links.

#include "features/user/auth/widgets/auth_panel.h"

#include <QPointer>
#include <functional>

class QLabel;
class QVBoxLayout;

namespace kelvra {

class AuthButton;
class AuthController;
class AuthDivider;
class AuthTextField;
class GoogleSignInButton;

struct AuthCardActions {
    std::function<void()> switchMode;
    std::function<void()> forgotPassword;
    std::function<void()> guardian;
    std::function<void(const QString &path)> openPage; // "/termos", "/privacidade"
};

class AuthCard : public AuthPanel {
    Q_OBJECT
public:
    static constexpr int kWideMaxWidth = 500;

    AuthCard(AuthController *controller, bool wide, AuthCardActions actions, QWidget *parent = nullptr);

    void setWide(bool wide);
    [[nodiscard]] bool isWide() const { return m_wide; }
    [[nodiscard]] AuthTextField *emailField() const { return m_email; }
    [[nodiscard]] AuthTextField *passwordField() const { return m_password; }
    [[nodiscard]] bool passwordHidden() const { return m_passwordHidden; }
    // The card's width cap for the current window.
    [[nodiscard]] int maxWidth() const;

    // The two flows, as the main button and the Google button run them.
    void submit();
    void signInWithGoogle();

private:
    void render();
    void applyMetrics();
    void togglePasswordHidden();

    QPointer<AuthController> m_controller;
    bool m_wide;
    AuthCardActions m_actions;
    bool m_passwordHidden = true;

    QVBoxLayout *m_column;
    QLabel *m_title;
    QLabel *m_subtitle;
    GoogleSignInButton *m_google;
    QWidget *m_waiting;
    AuthButton *m_cancelGoogle;
    AuthDivider *m_divider;
    AuthTextField *m_email;
    AuthTextField *m_password;
    AuthButton *m_forgot;
    AuthButton *m_primary;
    QLabel *m_footerQuestion;
    AuthButton *m_switch;
    AuthButton *m_guardian;
    QLabel *m_terms;
};

} // namespace kelvra
