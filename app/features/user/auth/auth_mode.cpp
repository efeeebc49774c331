/*
 * Supplies the sign-in page's texts for each mode and builds the results its actions return. Each
 * text is chosen by a test for login, so any other mode gets the sign-up wording. The result
 * builders start from a default AuthResult and set only what their outcome needs.
 */
#include "features/user/auth/auth_mode.h"

namespace kelvra {

QString AuthModeExtension::title(AuthMode mode)
{
    return mode == AuthMode::login ? QStringLiteral("Bem-vindo!") : QStringLiteral("Criar Conta");
}

QString AuthModeExtension::subtitle(AuthMode mode)
{
    return mode == AuthMode::login ? QStringLiteral("Entre para começar sua jornada")
                                   : QStringLiteral("Junte-se à nossa comunidade");
}

QString AuthModeExtension::primaryButtonText(AuthMode mode)
{
    return mode == AuthMode::login ? QStringLiteral("Entrar") : QStringLiteral("Criar Conta");
}

QString AuthModeExtension::footerQuestion(AuthMode mode)
{
    // The trailing space separates the question from the action text, which names the opposite
    // form: "Não tem uma conta? Criar conta".
    return mode == AuthMode::login ? QStringLiteral("Não tem uma conta? ") : QStringLiteral("Já tem uma conta? ");
}

QString AuthModeExtension::footerActionText(AuthMode mode)
{
    return mode == AuthMode::login ? QStringLiteral("Criar conta") : QStringLiteral("Entrar");
}

AuthResult AuthResult::succeeded(QString message, bool requiresEmailConfirmation, bool shouldClearForm)
{
    AuthResult r;
    r.success = true;
    r.message = std::move(message);
    r.requiresEmailConfirmation = requiresEmailConfirmation;
    r.shouldClearForm = shouldClearForm;
    return r;
}

AuthResult AuthResult::failure(QString message, std::optional<AuthField> focusField)
{
    AuthResult r;
    // success keeps its default; without a focusField the failure points to no input.
    r.message = std::move(message);
    r.focusField = focusField;
    return r;
}

AuthResult AuthResult::cancelledResult()
{
    AuthResult r;
    // Carries no message, so a cancelled sign-in can be told from a failure by this flag.
    r.cancelled = true;
    return r;
}

} // namespace kelvra
