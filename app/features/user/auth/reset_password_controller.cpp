/*
 * Validates a new password with its confirmation and sends it to AuthService, returning a
 * ResetPasswordResult with the text to show. updatePassword() stops at the first refusal, before
 * the loading flag is raised, and turns a std::exception from the service into a failed result.
 */
#include "features/user/auth/reset_password_controller.h"

#include "core/supabase/auth_service.h"

#include <QPointer>

namespace kelvra {

ResetPasswordController::ResetPasswordController(QObject *parent)
    : QObject(parent)
{
}

ResetPasswordController::~ResetPasswordController() = default;

std::shared_ptr<AuthService> ResetPasswordController::service()
{
    if (!m_service)
        m_service = std::make_shared<AuthService>();
    return m_service;
}

// Both limits are inclusive: 6 and 72 pass, 5 and 73 are refused. size() counts UTF-16 units, so
// an emoji outside the basic plane counts as two. The messages spell the numbers out and must
// change along with the constants.
std::optional<QString> ResetPasswordController::validateNewPassword(const QString &password)
{
    if (password.isEmpty())
        return QStringLiteral("Por favor, digite a nova senha");
    if (password.size() < kMinLength)
        return QStringLiteral("A senha deve ter no mínimo 6 caracteres");
    if (password.size() > kMaxLength)
        return QStringLiteral("A senha deve ter no máximo 72 caracteres");
    return std::nullopt;
}

std::optional<QString> ResetPasswordController::validateConfirmPassword(const QString &password, const QString &confirmation)
{
    if (confirmation.isEmpty())
        return QStringLiteral("Por favor, confirme a nova senha");
    if (confirmation != password)
        return QStringLiteral("As senhas não coincidem");
    return std::nullopt;
}

void ResetPasswordController::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT changed();
}

QCoro::Task<ResetPasswordResult> ResetPasswordController::updatePassword(QString password, QString confirmation)
{
    std::optional<QString> refusal = validateNewPassword(password);
    // The confirmation is judged only once the password itself passes, so the user sees one
    // complaint at a time.
    if (!refusal)
        refusal = validateConfirmPassword(password, confirmation);
    if (refusal) {
        ResetPasswordResult refused{false, *refusal};
        co_return refused;
    }
    // The request can outlast the controller: this copy keeps the service alive, and self guards
    // the one member call after the await.
    const std::shared_ptr<AuthService> service = this->service();
    QPointer<ResetPasswordController> self(this);
    setLoading(true);
    ResetPasswordResult result;
    try {
        (void)co_await service->updatePassword(password);
        result = {true, QStringLiteral("Senha atualizada com sucesso!")};
    } catch (const std::exception &e) {
        result = {false, AuthService::getErrorMessage(e)};
    }
    if (self)
        self->setLoading(false);
    co_return result;
}

} // namespace kelvra

#include "moc_reset_password_controller.cpp"
