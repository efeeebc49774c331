#pragma once
// The white "Entrar com Google" / "Criar conta com Google" button with our G mark; while
// a request runs it is disabled and reads "Carregando..." beside a dark spinner. Its
// shadow and border deepen while the mouse is over it.

#include "features/user/auth/auth_mode.h"
#include "features/user/auth/widgets/auth_button.h"

namespace kelvra {

class GoogleSignInButton : public AuthButton {
    Q_OBJECT
public:
    explicit GoogleSignInButton(AuthMode mode, QWidget *parent = nullptr);

    void setMode(AuthMode mode);
    void setBusy(bool loading);
    [[nodiscard]] static QString labelFor(AuthMode mode);
};

} // namespace kelvra
