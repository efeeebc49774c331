/*
 * Checks the typed credentials, calls the auth service and turns each outcome into an AuthResult.
 * submit() and signInWithGoogle() follow one pattern: hold the service and a guarded pointer to
 * the controller, raise the loading flag, await the service, lower the flag if the controller
 * still exists, and return the result. Listeners follow the progress through changed(), and the
 * awaiting caller gets the result afterwards.
 */
#include "features/user/auth/auth_controller.h"

#include "core/supabase/auth_service.h"
#include "platform/identity/email_rule.h"

#include <QPointer>

namespace kelvra {

AuthController::AuthController(AuthMode mode, QObject *parent)
    : QObject(parent), m_mode(mode)
{
}

AuthController::~AuthController() = default;

std::shared_ptr<AuthService> AuthController::service()
{
    if (!m_service)
        m_service = std::make_shared<AuthService>();
    return m_service;
}

void AuthController::toggleMode()
{
    // A submit() already running is not affected, as it works on its own copy of the mode.
    m_mode = m_mode == AuthMode::login ? AuthMode::signup : AuthMode::login;
    Q_EMIT changed();
}

std::optional<QString> AuthController::validateEmailValue(const QString &email)
{
    // submit() trims the address in the same way, so the text checked here is the text sent. Input
    // of spaces only counts as empty.
    const QString value = email.trimmed();
    if (value.isEmpty())
        return QStringLiteral("Por favor, digite seu e-mail");
    // An address of exactly the maximum length passes.
    if (value.size() > identity::kEmailMaxLength)
        return QStringLiteral("E-mail muito longo");
    if (!identity::isValidEmail(value))
        return QStringLiteral("E-mail inválido");
    return std::nullopt;
}

std::optional<QString> AuthController::validatePasswordFor(AuthMode mode, const QString &password)
{
    if (password.isEmpty())
        return QStringLiteral("Por favor, digite sua senha");
    // Only sign-up checks the length: "abcde" (5) is refused there and "abcdef" (6) accepted,
    // while login lets both through to the service.
    if (mode == AuthMode::signup && password.size() < kMinSignUpPasswordLength)
        return QStringLiteral("A senha deve ter no mínimo 6 caracteres");
    return std::nullopt;
}

void AuthController::setLoading(bool loading)
{
    // Repeated calls with the same value stay silent, so changed() marks real changes only.
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT changed();
}

// Both texts are taken by value, so they live in the coroutine frame across the awaits.
QCoro::Task<AuthResult> AuthController::submit(QString email, QString password)
{
    // A refused field returns before loading starts: no changed() and no request, and the result
    // names the field to focus.
    if (const auto message = validateEmailValue(email)) {
        AuthResult refused = AuthResult::failure(*message, AuthField::email);
        co_return refused;
    }
    if (const auto message = validatePassword(password)) {
        AuthResult refused = AuthResult::failure(*message, AuthField::password);
        co_return refused;
    }
    const QString address = email.trimmed();
    // Fixed before the await, so toggling the form meanwhile cannot switch the branch.
    const AuthMode mode = m_mode;
    // This shared pointer keeps the service alive until the request ends, even if the controller
    // is destroyed first.
    const std::shared_ptr<AuthService> service = this->service();
    QPointer<AuthController> self(this);
    setLoading(true);
    AuthResult result;
    try {
        if (mode == AuthMode::login) {
            const auto session = co_await service->loginWithEmail(address, password);
            // A reply without a user id counts as a failed login although nothing was thrown.
            if (session.user.id.isEmpty())
                result = AuthResult::failure(QStringLiteral("Não foi possível fazer login. Tente novamente."));
            else
                result = AuthResult::succeeded(QStringLiteral("Login realizado com sucesso!"));
        } else {
            const auto reply = co_await service->signUp(address, password);
            if (!reply.user) {
                result = AuthResult::failure(QStringLiteral("Não foi possível criar a conta. Tente novamente."));
            } else {
                // Without a confirmed address there is no session until the mail's link is followed.
                const bool needsConfirmation = !service->isEmailConfirmed();
                // The two true arguments ask for e-mail confirmation and for clearing the form.
                if (needsConfirmation)
                    result = AuthResult::succeeded(QStringLiteral("Conta criada! Verifique seu e-mail para confirmar"), true, true);
                else
                    result = AuthResult::succeeded(QStringLiteral("Conta criada com sucesso!"));
            }
        }
    } catch (const std::exception &e) {
        result = AuthResult::failure(AuthService::getErrorMessage(e));
    }
    if (self)
        self->setLoading(false);
    co_return result;
}

QCoro::Task<AuthResult> AuthController::signInWithGoogle()
{
    const std::shared_ptr<AuthService> service = this->service();
    QPointer<AuthController> self(this);
    // Set before setLoading(), whose changed() lets listeners read canCancelGoogle(); the flag is
    // cleared in the same order at the end.
    m_googleInProgress = true;
    setLoading(true);
    AuthResult result;
    try {
        const bool signedIn = co_await service->loginWithGoogle();
        if (signedIn)
            result = AuthResult::succeeded(QStringLiteral("Pronto, você entrou!"));
        else
            result = AuthResult::failure(QStringLiteral("Não foi possível autenticar com Google."));
    } catch (const std::exception &e) {
        const QString message = AuthService::getErrorMessage(e);
        // Cancellation is recognised by its message alone, so this text must match what
        // getErrorMessage() returns letter for letter; otherwise it is reported as a failure.
        if (message == QLatin1String("Login cancelado"))
            result = AuthResult::cancelledResult();
        else
            result = AuthResult::failure(message);
    }
    if (self) {
        self->m_googleInProgress = false;
        self->setLoading(false);
    }
    co_return result;
}

void AuthController::cancelGoogleSignIn()
{
    // Reads m_service directly so that a cancel before first use creates no service. The flags are
    // lowered by signInWithGoogle() once its await ends.
    if (m_service)
        m_service->cancelGoogleLogin();
}

} // namespace kelvra

#include "moc_auth_controller.cpp"
