/*
 * Checks an address, requests the recovery mail through AuthService and reports the outcome as a
 * ForgotPasswordResult ready to show. sendRecoveryEmail() lets validateEmail() refuse first, so a
 * bad address never reaches the service or raises the loading flag. A std::exception from the
 * request becomes a sentence by way of errorTextOf() and messageForError().
 */
#include "features/user/auth/forgot_password_controller.h"

#include "core/supabase/auth_service.h"
#include "features/user/auth/auth_controller.h"
#include "platform/backend_client/auth_error.h"

#include <QPointer>
#include <QRegularExpression>

namespace kelvra {

namespace {

// The last part of the domain must have two to four characters: .com.br passes with br as that
// part, while .museum fails here and is left to the sign-in rule.
const QRegularExpression &recoveryEmailPattern()
{
    // \w stays ASCII here (no Unicode property matching is asked for).
    static const QRegularExpression pattern(QStringLiteral("^[\\w\\-.]+@([\\w-]+\\.)+[\\w-]{2,4}$"));
    return pattern;
}

// Code and message are joined so that messageForError() can find its key words in either of them.
QString errorTextOf(const std::exception &e)
{
    if (const auto *auth = dynamic_cast<const backend_client::AuthError *>(&e))
        return auth->code() + QLatin1Char(' ') + auth->message();
    return QString::fromUtf8(e.what());
}

} // namespace

ForgotPasswordController::ForgotPasswordController(QObject *parent)
    : QObject(parent)
{
}

ForgotPasswordController::~ForgotPasswordController() = default;

std::shared_ptr<AuthService> ForgotPasswordController::service()
{
    if (!m_service)
        m_service = std::make_shared<AuthService>();
    return m_service;
}

std::optional<QString> ForgotPasswordController::validateEmail(const QString &email)
{
    const QString value = email.trimmed();
    if (value.isEmpty())
        return QStringLiteral("Por favor, digite seu e-mail");
    if (!recoveryEmailPattern().match(value).hasMatch() && AuthController::validateEmailValue(value))
        return QStringLiteral("E-mail inválido. Verifique e tente novamente");
    return std::nullopt;
}

QString ForgotPasswordController::messageForError(const QString &errorText)
{
    // Lowercasing makes the match ignore case. The tests run from top to bottom and the first hit
    // wins; an unknown text gets the general sentence.
    const QString lower = errorText.toLower();
    if (lower.contains(QLatin1String("not found")))
        return QStringLiteral("E-mail não encontrado em nossa base de dados");
    if (lower.contains(QLatin1String("network")))
        return QStringLiteral("Erro de conexão. Verifique sua internet");
    if (lower.contains(QLatin1String("rate limit")))
        return QStringLiteral("Muitas tentativas. Aguarde alguns minutos");
    return QStringLiteral("Erro ao enviar e-mail. Tente novamente");
}

void ForgotPasswordController::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT changed();
}

QCoro::Task<ForgotPasswordResult> ForgotPasswordController::sendRecoveryEmail(QString email)
{
    if (const auto message = validateEmail(email)) {
        ForgotPasswordResult refused{false, *message};
        co_return refused;
    }
    const QString address = email.trimmed();
    // The local pointer keeps the service alive if the controller is destroyed during the request.
    // After the co_await, members may be touched only behind the self check, yet the caller still
    // gets its result.
    const std::shared_ptr<AuthService> service = this->service();
    QPointer<ForgotPasswordController> self(this);
    setLoading(true);
    ForgotPasswordResult result;
    try {
        co_await service->sendPasswordResetEmail(address);
        result = {true, QStringLiteral("E-mail de recuperação enviado! Verifique sua caixa de entrada")};
    } catch (const std::exception &e) {
        result = {false, messageForError(errorTextOf(e))};
    }
    if (self)
        self->setLoading(false);
    co_return result;
}

} // namespace kelvra

#include "moc_forgot_password_controller.cpp"
