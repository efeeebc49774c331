#include "features/user/auth/auth_controller.h"

#include "core/supabase/auth_service.h"
#include "platform/async/async.h"

#include <QPointer>

namespace kelvra {

AuthController::AuthController(AuthMode mode, QObject *parent) : QObject(parent), m_mode(mode) {}

void AuthController::submit(const QString &email, const QString &password)
{
    if (m_busy)
        return;
    if (email.trimmed().isEmpty() || password.isEmpty()) {
        setState(false, QStringLiteral("Preencha o e-mail e a senha."), {});
        return;
    }
    setState(true, {}, {});
    fireAndForget(doSubmit(email, password), "e-mail sign-in");
}

QCoro::Task<> AuthController::doSubmit(QString email, QString password)
{
    QPointer<AuthController> self = this;
    QString error;
    QString notice;
    try {
        AuthService auth;
        if (m_mode == AuthMode::login) {
            (void)co_await auth.loginWithEmail(email, password);
        } else {
            const auto response = co_await auth.signUp(email, password);
            if (!response.session)
                notice = QStringLiteral("Enviamos um link de confirmação para %1. Confirme e depois entre.").arg(email.trimmed());
        }
    } catch (const std::exception &e) {
        error = AuthService::getErrorMessage(e);
    }
    if (self)
        setState(false, error, notice);
}

void AuthController::setState(bool busy, QString error, QString notice)
{
    m_busy = busy;
    m_error = std::move(error);
    m_notice = std::move(notice);
    Q_EMIT changed();
}

} // namespace kelvra

#include "moc_auth_controller.cpp"
