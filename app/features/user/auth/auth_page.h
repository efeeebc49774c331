#pragma once
// The e-mail and password page at "/auth" (sign in) and "/auth/signup" (create the
// account): a centred card with the two fields, the main button and the switch to the
// other mode.

#include "features/user/auth/auth_controller.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class AuthPage : public QWidget {
    Q_OBJECT
public:
    explicit AuthPage(AuthMode mode, QWidget *parent = nullptr);
    [[nodiscard]] AuthController *controller() const { return m_controller; }

private:
    void render();

    AuthController *m_controller;
    QLineEdit *m_email;
    QLineEdit *m_password;
    QPushButton *m_submit;
    QPushButton *m_switch;
    QLabel *m_error;
    QLabel *m_notice;
};

} // namespace kelvra
