/*
 * Runs sign-up, sign-in, password changes, sign-out and account deletion as coroutines over the
 * client's auth object, and puts their failures into Portuguese. The session lives in the client;
 * an AuthService adds only the cancel handle of its newest Google attempt, while the step to run
 * before a sign-out is shared by the whole process. Sign-out and deletion both use wipeLocalData:
 * sign-out wipes before the session ends, deletion only once the server call has succeeded.
 * getErrorMessage picks its text by exception type.
 */
#include "core/supabase/auth_service.h"

#include "core/app/log_categories.h"
#include "core/auth/google_loopback_callback.h"
#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "core/db/installation_flags.h"
#include "core/services/cache_service.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"
#include "core/db/timer_upload_queue.h"
#include "platform/backend_client/auth_error.h"
#include "platform/backend_client/backend_error.h"
#include "platform/system/url_opener.h"

#include <QDebug>
#include <QHash>
#include <QRandomGenerator>

namespace kelvra {

using backend_client::AuthError;
using backend_client::AuthResponse;
using backend_client::AuthSession;
using backend_client::AuthUser;
using backend_client::BackendError;

// Raises std::logic_error when start-up has not created the client yet. The service keeps a plain
// pointer and does not own the client, so it must not outlive it.
AuthService::AuthService() : AuthService(SupabaseBackend::client()) {}

std::optional<AuthUser> AuthService::currentUser() const
{
    return m_client->auth()->currentUser();
}

bool AuthService::isEmailConfirmed() const
{
    const auto user = currentUser();
    return user && user->isEmailConfirmed();
}

QCoro::Task<AuthResponse> AuthService::signUp(QString email, QString password)
{
    // Spaces around a pasted address are cut, but the password goes out exactly as typed.
    // loginWithEmail treats both the same way, so what was entered here works there.
    co_return co_await m_client->auth()->signUp(email.trimmed(), password, Json::object(),
                                                redirectUrl());
}

QCoro::Task<AuthSession> AuthService::loginWithEmail(QString email, QString password)
{
    co_return co_await m_client->auth()->signInWithPassword(email.trimmed(), password);
}

QCoro::Task<> AuthService::sendPasswordResetEmail(QString email)
{
    co_await m_client->auth()->resetPasswordForEmail(email.trimmed(), redirectUrl());
}

QCoro::Task<AuthUser> AuthService::updatePassword(QString newPassword)
{
    Json attributes = Json::object();
    attributes["password"] = newPassword;
    co_return co_await m_client->auth()->updateUser(std::move(attributes));
}

std::function<QCoro::Task<>()> &AuthService::beforeSignOut()
{
    // Function-local: the registration runs while the library's statics are initialised.
    static std::function<QCoro::Task<>()> step;
    return step;
}

// There is one slot: a later registration replaces the earlier step, and an empty function takes
// it away, which signOut tests before calling.
bool AuthService::setBeforeSignOut(std::function<QCoro::Task<>()> step)
{
    beforeSignOut() = std::move(step);
    return true;
}

QCoro::Task<> AuthService::signOut()
{
    // Sessions still queued get one last try, at most 8 s, while the token works; what
    // stays queued is held for this account by the wipe.
    if (beforeSignOut())
        co_await beforeSignOut()();
    co_await wipeLocalData();
    co_await m_client->auth()->signOut(backend_client::AuthClient::SignOutScope::local);
}

QCoro::Task<bool> AuthService::loginWithGoogle()
{
    return loginWithGoogleDesktop();
}

void AuthService::cancelGoogleLogin()
{
    // Without a handle no attempt is waiting and the call does nothing. The handle is also gone
    // once the callback has arrived, so the step that obtains the session cannot be cancelled
    // here.
    if (m_googleCancel)
        m_googleCancel->complete();
}

namespace {
// A value of ours on the redirect address: the listener takes only callbacks that bring
// it back, so a stray local request cannot end the sign-in.
QString newCallbackState()
{
    QByteArray raw(24, Qt::Uninitialized);
    for (char &c : raw)
        c = char(QRandomGenerator::system()->bounded(256));
    // Three bytes make four characters, so 24 bytes become 32. The URL alphabet has no + or /,
    // which a query could alter.
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}
} // namespace

QCoro::Task<bool> AuthService::loginWithGoogleDesktop()
{
    auto cancel = std::make_shared<GoogleLoginCancel>();
    m_googleCancel = cancel;
    backend_client::AuthClient *auth = m_client->auth();
    GoogleLoopbackLaunch launch = [auth](QUrl redirect) -> QCoro::Task<bool> {
        const QString redirectTo = redirect.toString(QUrl::FullyEncoded);
        // Makes Google show its account chooser even when the browser is already signed in to an
        // account.
        const backend_client::QueryItems extra{{QStringLiteral("prompt"), QStringLiteral("select_account")}};
        const QUrl address = co_await auth->oauthAuthorizeUrl(QStringLiteral("google"), redirectTo, extra);
        co_return system::UrlLauncher::launch(address);
    };
    const QString state = newCallbackState();
    QUrl callback;
    std::exception_ptr failure;
    // The exception is kept and raised again further down, so that the handle is cleared after a
    // failure as after a success.
    try {
        callback = co_await awaitGoogleLoopbackCallback(cancel, std::move(launch), state);
    } catch (...) {
        failure = std::current_exception();
    }
    // Clears the slot only if it still holds this attempt's handle. When attempt B starts while A
    // waits, the slot holds B's handle; A's end leaves it there and B can still be cancelled.
    if (m_googleCancel == cancel)
        m_googleCancel.reset();
    if (failure)
        std::rethrow_exception(failure);
    co_await auth->handleCallbackUrl(callback);
    co_return true;
}

QCoro::Task<> AuthService::deleteOwnAccount()
{
    Json params = Json::object();
    params["p_confirmation"] = QStringLiteral("OFKHJXL DVSBQ NUZWO");
    // Read before the calls below, because once the account is deleted and the session ended there
    // may be no user left to ask.
    const QString uid = currentUser() ? currentUser()->id : QString();
    co_await m_client->rpc(QStringLiteral("fn_delete_own_account"), std::move(params));
    co_await wipeLocalData();
    // The account is gone: the uploads the wipe held for it have nowhere to go.
    try {
        TimerUploadQueue::dropHeld(uid);
    } catch (const std::exception &e) {
        qCWarning(lcSession) << "⚠️ held session uploads were not dropped:" << e.what();
    }
    // The deletion has already succeeded here, so a failing sign-out is only logged; raised, it
    // would look to the caller like a failed deletion.
    try {
        co_await m_client->auth()->signOut(backend_client::AuthClient::SignOutScope::local);
    } catch (const std::exception &e) {
        qCWarning(lcSession) << "⚠️ sign-out after the account deletion failed (the session ended locally):" << e.what();
    }
}

QCoro::Task<> AuthService::wipeLocalData()
{
    // The try covers the settings alone, so that a failure there does not keep the caches and
    // boxes below from being emptied. The keys passed to clear are the ones that stay.
    try {
        AppStorage::settings().clear(installationWideSettingKeys());
        AppStorage::settings().flush();
    } catch (const std::exception &e) {
        qCWarning(lcSession) << "⚠️ clearing the settings failed; the wipe goes on:" << e.what();
    }
    co_await CacheService::wipeAll();
    co_await HiveDB::instance().wipeAccountData();
    co_await AccountDataResets::runLocalWipes();
}

namespace {

// Goes from the exact matches to the loosest: desktop login text, code, whole message, one word,
// general sentence. The code wins over the message: email_not_confirmed with "Email not confirmed"
// gives "Confirme seu e-mail antes de entrar", not the text of the message table.
QString authMessage(const AuthError &e)
{
    static const QHash<QString, QString> byCode{
        {QStringLiteral("kelvra_desktop_login_canceled"), QStringLiteral("Login cancelado")},
        {QStringLiteral("signup_disabled"), QStringLiteral("O cadastro está fechado no momento. Tente mais tarde.")},
        {QStringLiteral("email_exists"), QStringLiteral("Este e-mail já está cadastrado")},
        {QStringLiteral("user_already_exists"), QStringLiteral("Este e-mail já está cadastrado")},
        {QStringLiteral("email_not_confirmed"), QStringLiteral("Confirme seu e-mail antes de entrar")},
        {QStringLiteral("invalid_credentials"), QStringLiteral("E-mail ou senha incorretos")},
        {QStringLiteral("weak_password"), QStringLiteral("Senha fraca. Use ao menos 6 caracteres e misture letras e números")},
        {QStringLiteral("over_email_send_rate_limit"), QStringLiteral("Muitas tentativas seguidas. Espere um pouco e tente de novo")},
        {QStringLiteral("over_request_rate_limit"), QStringLiteral("Muitas tentativas seguidas. Espere um pouco e tente de novo")},
        {QStringLiteral("same_password"), QStringLiteral("A nova senha deve ser diferente da atual")},
        {QStringLiteral("validation_failed"), QStringLiteral("Confira os dados e tente novamente")},
        {QStringLiteral("otp_expired"), QStringLiteral("Este link expirou ou já foi usado. Peça um novo.")},
    };
    // Keys must be lower case, because the message is lowered before the lookup, and must be the
    // whole message: "User not found" matches, "User not found." does not.
    static const QHash<QString, QString> byMessage{
        {QStringLiteral("invalid login credentials"), QStringLiteral("E-mail ou senha incorretos")},
        {QStringLiteral("email not confirmed"), QStringLiteral("Por favor, confirme seu e-mail antes de fazer login")},
        {QStringLiteral("user already registered"), QStringLiteral("Este e-mail já está cadastrado")},
        {QStringLiteral("password should be at least 6 characters"), QStringLiteral("A senha deve ter no mínimo 6 caracteres")},
        {QStringLiteral("invalid email"), QStringLiteral("E-mail inválido")},
        {QStringLiteral("user not found"), QStringLiteral("Usuário não encontrado")},
        {QStringLiteral("same password"), QStringLiteral("A nova senha deve ser diferente da atual")},
        // The backend refused the application's key: no retry helps (BackendCheck says so at start).
        {QStringLiteral("invalid api key"), QStringLiteral("O servidor recusou a chave do aplicativo. Confira a chave (--backend-key) e abra o Kelvra de novo.")},
        {QStringLiteral("no api key found in request"), QStringLiteral("O servidor recusou a chave do aplicativo. Confira a chave (--backend-key) e abra o Kelvra de novo.")},
    };
    // An equality test, not a prefix test: kelvra_desktop_login_canceled goes on to the code table
    // and gets "Login cancelado".
    if (e.code() == QLatin1String("kelvra_desktop_login"))
        return e.message();
    if (const auto it = byCode.constFind(e.code()); it != byCode.constEnd())
        return *it;
    if (const auto it = byMessage.constFind(e.message().toLower()); it != byMessage.constEnd())
        return *it;
    if (e.message().contains(QStringLiteral("configuração")))
        return e.message();
    return QStringLiteral("Não foi possível concluir. Tente novamente.");
}

// The order of the tests decides when several words occur: "Socket timeout" gives the connection
// text, because socket is looked for before timeout, and "network request canceled" counts as a
// cancelled login.
QString textMessage(const QString &text)
{
    const QString lower = text.toLower();
    if (lower.contains(QLatin1String("canceled")) || lower.contains(QLatin1String("cancelled")))
        return QStringLiteral("Login cancelado");
    if (lower.contains(QLatin1String("network")) || lower.contains(QLatin1String("socket")))
        return QStringLiteral("Erro de conexão. Verifique sua internet");
    if (lower.contains(QLatin1String("timeout")))
        return QStringLiteral("Tempo de conexão esgotado. Tente novamente");
    return QStringLiteral("Ocorreu um erro. Tente novamente");
}

} // namespace

QString AuthService::getErrorMessage(const std::exception &error)
{
    if (const auto *auth = dynamic_cast<const AuthError *>(&error))
        return authMessage(*auth);
    // Code and message are searched as one text, so a word in either is enough: the code "timeout"
    // alone leads to "Tempo de conexão esgotado. Tente novamente".
    if (const auto *backend = dynamic_cast<const BackendError *>(&error))
        return textMessage(backend->code() + QLatin1Char(' ') + backend->message());
    return textMessage(QString::fromUtf8(error.what()));
}

// Raises the stored exception again to get at its type, which an exception_ptr does not show. A
// null pointer, or something not derived from std::exception, ends in the general text.
QString AuthService::getErrorMessage(const std::exception_ptr &error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return getErrorMessage(e);
    } catch (...) {
    }
    return textMessage({});
}

} // namespace kelvra
