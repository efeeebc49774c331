/*
 * Carries the guardian panel's requests to the server and turns refusals and lost connections into
 * GuardianPanelException, a code with a text for the user. Invites and login codes go through
 * postPublic to the guardian service, the panel's data through rpc to database procedures, and the
 * verify methods straight to the Supabase auth client. deleteAccount builds its own signed post.
 * The coroutines take their parameters by value, so these live in the frame across each wait.
 */
#include "features/user/guardian/services/guardian_panel_service.h"

#include "core/app/log_categories.h"
#include "core/services/request_signer.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/guardian/guardian_api_base.h"
#include "platform/backend_client/auth_error.h"
#include "platform/backend_client/backend_error.h"
#include "platform/net/http_client.h"
#include "platform/net/reply_wait.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace kelvra {

namespace {

constexpr int kGuardianRequestTimeoutMs = 15000;
// The long text serves postPublic and messageFor, the short one rpc and deleteAccount; both go out
// under the code "network".
const QString kNetworkLong = QStringLiteral("Sem conexão agora. Tenta de novo em instantes.");
const QString kNetworkShort = QStringLiteral("Sem conexão agora.");

GuardianPanelException panelError(const QString &code)
{
    return GuardianPanelException(code, GuardianPanelService::messageFor(code));
}

GuardianPanelException shortNetworkError()
{
    return GuardianPanelException(QStringLiteral("network"), kNetworkShort);
}

// The reply of the guardian service: status 200 only; a body that is not a JSON object
// reads as an empty one.
Json decodeGuardianReply(int status, const QByteArray &body)
{
    // An unreadable body becomes an empty object instead of an error of its own. A 502 with an
    // HTML page thus ends as "unknown" with the general message, while a 429 whose "error" is
    // "rate_limited" gets the text for that code.
    const auto parsed = parseJson(body);
    const Json object = parsed && parsed->is_object() ? *parsed : Json::object();
    if (status == 200)
        return object;
    QString code = QStringLiteral("unknown");
    if (object.contains("error") && object["error"].is_string())
        code = QString::fromStdString(object["error"].get<std::string>());
    throw panelError(code);
}

// "ok" literally true, else the reply's error code.
void requireOk(const Json &reply)
{
    // The type is checked before the value is read, so a reply with 1 or "true" under "ok" counts
    // as a refusal and does not fail in the conversion.
    if (reply.contains("ok") && reply["ok"].is_boolean() && reply["ok"].get<bool>())
        return;
    QString code = QStringLiteral("unknown");
    if (reply.contains("error") && reply["error"].is_string())
        code = QString::fromStdString(reply["error"].get<std::string>());
    throw panelError(code);
}

struct RawGuardianReply {
    int status = 0; // 0: no answer
    QByteArray body;
};

QCoro::Task<RawGuardianReply> sendGuardianPost(QUrl url, QByteArray body, QList<RequestSigner::Header> headers)
{
    QNetworkRequest request(url);
    request.setRawHeader("Content-Type", "application/json");
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // Redirects are followed only within the same scheme, host and port, so the headers, among
    // them deleteAccount's bearer token, are not sent on to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    // Qt aborts the request when no data moves for 15 seconds. If no answer had begun by then, the
    // status stays 0 and the callers report a network error.
    request.setTransferTimeout(kGuardianRequestTimeoutMs);
    QPointer<QNetworkReply> reply = net::HttpClient::managerForCurrentThread()->post(request, body);
    co_await net::replyFinished(reply);
    RawGuardianReply out;
    // The reply belongs to its network manager and may be destroyed with it during the wait; the
    // QPointer is then null and the result reads as no answer.
    if (!reply)
        co_return out;
    // The deletion happens on a later turn of the event loop, so the reply can still be read
    // below.
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status is missing when no HTTP answer came. An error status such as 404 is still an
    // answer, and its body is kept because it may hold the error code.
    if (status.isValid()) {
        out.status = status.toInt();
        out.body = reply->readAll();
    }
    co_return out;
}

} // namespace

GuardianPanelService &GuardianPanelService::instance()
{
    static GuardianPanelService service;
    return service;
}

QUrl GuardianPanelService::baseUrl() const
{
    return m_baseOverride ? *m_baseOverride : guardianApiBase();
}

QCoro::Task<Json> GuardianPanelService::postPublic(QString path, Json body)
{
    const QUrl base = baseUrl();
    // Without a base address nothing is sent, and the caller sees the same error as for a lost
    // connection.
    if (base.isEmpty())
        throw GuardianPanelException(QStringLiteral("network"), kNetworkLong);
    QUrl url = base;
    // The path is appended to the base's own: "/api" and "/guardian/login" give
    // "/api/guardian/login". Each path passed in has to start with a slash.
    url.setPath(base.path() + path);
    const QByteArray bytes = toJsonBytes(body);
    const QList<RequestSigner::Header> none;
    const RawGuardianReply reply = co_await sendGuardianPost(url, bytes, none);
    if (reply.status == 0)
        throw GuardianPanelException(QStringLiteral("network"), kNetworkLong);
    co_return decodeGuardianReply(reply.status, reply.body);
}

QCoro::Task<Json> GuardianPanelService::rpc(QString name, Json params)
{
    Json reply;
    try {
        reply = co_await SupabaseBackend::client().rpc(name, params);
    } catch (const backend_client::BackendError &e) {
        // A network error is told apart first, because its message is no code. For a database
        // error such as "link_not_found" the message is looked up in messageFor, and one it does
        // not know gets the general text.
        if (e.isNetworkError())
            throw shortNetworkError();
        // A database error: its message is the code.
        throw panelError(e.message());
    } catch (const GuardianPanelException &) {
        // Comes before the std::exception handler so that its own code and text are not replaced
        // by the network ones.
        throw;
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ guardian procedure" << name << "failed:" << e.what();
        throw shortNetworkError();
    }
    // Outside the try block, so that a malformed answer leaves as a GuardianDecodeError and is not
    // reported as a connection problem.
    if (!reply.is_object())
        throw GuardianDecodeError("guardian reply: " + name.toStdString() + " did not answer an object");
    co_return reply;
}

QCoro::Task<GuardianInviteView> GuardianPanelService::viewInvite(QString token)
{
    const Json body{{"token", token}};
    const Json reply = co_await postPublic(QStringLiteral("/guardian/invite/view"), body);
    co_return GuardianInviteView::fromJson(reply);
}

QCoro::Task<std::optional<QString>> GuardianPanelService::acceptInvite(QString name, QString token)
{
    // Consent is a constant here, so calling this method is itself the statement of consent.
    const Json body{{"consent", true}, {"name", name.trimmed()}, {"token", token}};
    const Json reply = co_await postPublic(QStringLiteral("/guardian/invite/accept"), body);
    // A refusal has already thrown in postPublic, so an empty result still means that the invite
    // was accepted, only without a hash to sign in with.
    if (reply.contains("token_hash") && reply["token_hash"].is_string()) {
        const QString hash = QString::fromStdString(reply["token_hash"].get<std::string>());
        if (!hash.isEmpty())
            co_return hash;
    }
    co_return std::nullopt;
}

// The reply's content is not used; a refusal reaches the caller as the exception thrown by
// postPublic.
QCoro::Task<> GuardianPanelService::declineInvite(QString token)
{
    const Json body{{"token", token}};
    (void)co_await postPublic(QStringLiteral("/guardian/invite/decline"), body);
}

QCoro::Task<> GuardianPanelService::requestLoginCode(QString email)
{
    const Json body{{"email", email.trimmed()}};
    (void)co_await postPublic(QStringLiteral("/guardian/login"), body);
}

// Tries the code as an email code first and, when that is refused, once more as a magic link code.
// Only the second refusal is reported, as "invalid_code".
QCoro::Task<> GuardianPanelService::verifyCode(QString email, QString code)
{
    using backend_client::AuthClient;
    const QString address = email.trimmed().toLower();
    const QString typed = code.trimmed();
    // C++ does not allow co_await inside a catch handler, so the refusal is noted here and the
    // second try made after the block. An exception of another type skips the second try and goes
    // to the caller.
    bool refused = false;
    try {
        (void)co_await SupabaseBackend::client().auth()->verifyOtp(AuthClient::OtpType::email, address, typed);
    } catch (const backend_client::AuthError &) {
        refused = true;
    }
    if (!refused)
        co_return;
    try {
        (void)co_await SupabaseBackend::client().auth()->verifyOtp(AuthClient::OtpType::magiclink, address, typed);
    } catch (const backend_client::AuthError &) {
        throw GuardianPanelException(QStringLiteral("invalid_code"),
                                     QStringLiteral("Código errado ou vencido. Confere o e-mail ou pede outro."));
    }
}

// Only a refusal by the auth service becomes "invalid_link". Other exceptions pass through
// unchanged, and GuardianVerifyScreen shows its general failure for them.
QCoro::Task<> GuardianPanelService::verifyTokenHash(QString tokenHash)
{
    try {
        (void)co_await SupabaseBackend::client().auth()->verifyOtpTokenHash(backend_client::AuthClient::OtpType::magiclink, tokenHash);
    } catch (const backend_client::AuthError &) {
        throw GuardianPanelException(
            QStringLiteral("invalid_link"),
            QStringLiteral("Esse link venceu ou já foi usado. Entra com o seu e-mail para receber um código novo."));
    }
}

QCoro::Task<GuardianMe> GuardianPanelService::fetchMe()
{
    const Json reply = co_await rpc(QStringLiteral("guardian_me"), Json::object());
    co_return GuardianMe::fromJson(reply);
}

QCoro::Task<GuardianTeenDetail> GuardianPanelService::fetchTeen(QString teenId)
{
    const Json params{{"p_teen_id", teenId}};
    const Json reply = co_await rpc(QStringLiteral("guardian_teen_detail"), params);
    co_return GuardianTeenDetail::fromJson(reply);
}

QCoro::Task<GuardianControls> GuardianPanelService::updateControls(QString teenId, Json changes)
{
    const Json params{{"p_teen_id", teenId}, {"p_controls", changes}};
    const Json reply = co_await rpc(QStringLiteral("guardian_update_controls"), params);
    requireOk(reply);
    // The result is read from the reply and not from the changes sent, so the caller gets the
    // controls as the server reports them. Without a "controls" object it is read from an empty
    // one.
    co_return GuardianControls::fromJson(reply.contains("controls") && reply["controls"].is_object() ? reply["controls"]
                                                                                                      : Json::object());
}

QCoro::Task<bool> GuardianPanelService::setTeenBirthDate(QString teenId, int month, int year)
{
    const Json params{{"p_teen_id", teenId}, {"p_month", month}, {"p_year", year}};
    const Json reply = co_await rpc(QStringLiteral("guardian_set_teen_birth_date"), params);
    requireOk(reply);
    // True only when "link_ended" is literally true: the date was accepted and the link to the
    // teen is over. An absent or differently typed value reads as false.
    co_return reply.contains("link_ended") && reply["link_ended"].is_boolean() && reply["link_ended"].get<bool>();
}

// Success is the absence of an exception: rpc throws when the procedure fails, and the reply
// itself is dropped.
QCoro::Task<> GuardianPanelService::endLink(QString teenId)
{
    const Json params{{"p_teen_id", teenId}};
    (void)co_await rpc(QStringLiteral("guardian_end_link"), params);
}

QCoro::Task<> GuardianPanelService::updateName(QString name)
{
    const Json params{{"p_name", name}};
    const Json reply = co_await rpc(QStringLiteral("guardian_update_name"), params);
    requireOk(reply);
}

QCoro::Task<> GuardianPanelService::deleteAccount()
{
    QString token;
    if (SupabaseBackend::isInitialized()) {
        if (const auto session = SupabaseBackend::client().auth()->currentSession())
            token = session->accessToken;
    }
    const QString path = QStringLiteral("/guardian/account/delete");
    // The body is turned into bytes once, and the same bytes are signed and sent; writing the JSON
    // out a second time could give a text that the signature does not match.
    const QByteArray body = toJsonBytes(Json{{"confirmation", kDeleteConfirmation}});
    const QUrl base = baseUrl();
    if (base.isEmpty())
        throw shortNetworkError();
    QUrl url = base;
    url.setPath(base.path() + path);
    QList<RequestSigner::Header> headers{{QByteArray("Authorization"), "Bearer " + token.toUtf8()}};
    // The signer gets the path without the base's own part. With a base path of "/api" the post
    // goes to "/api/guardian/account/delete", while "/guardian/account/delete" is signed.
    headers += RequestSigner::sign(token, body, QStringLiteral("POST"), path);
    // Sent directly and not through postPublic, which passes no headers and reports a lost
    // connection with the long text.
    const RawGuardianReply reply = co_await sendGuardianPost(url, body, headers);
    if (reply.status == 0)
        throw shortNetworkError();
    (void)decodeGuardianReply(reply.status, reply.body);
}

QString GuardianPanelService::messageFor(const QString &code)
{
    // Built once, at the first call. "invalid_code" and "invalid_link" are not in it because the
    // verify methods bring their own texts.
    static const QHash<QString, QString> messages{
        {QStringLiteral("invalid_email"), QStringLiteral("Esse e-mail não parece certo. Confere e tenta de novo.")},
        {QStringLiteral("rate_limited"), QStringLiteral("Muitos pedidos de código seguidos. Espera um pouco e tenta de novo.")},
        {QStringLiteral("invite_not_found"),
         QStringLiteral("Esse convite não existe mais. Peça para o adolescente mandar outro pelo app.")},
        {QStringLiteral("invite_closed"), QStringLiteral("Esse convite já foi usado, recusado ou venceu. Peça um novo pelo app.")},
        {QStringLiteral("already_linked"),
         QStringLiteral("Essa conta já tem um responsável vinculado. Se não foi você, fale com o suporte.")},
        {QStringLiteral("email_is_student_account"),
         QStringLiteral("Esse e-mail já é de uma conta de aluno no Kelvra, e a conta de responsável precisa de um e-mail só dela. "
                        "Peça para mandarem o convite para outro e-mail seu.")},
        {QStringLiteral("guardian_not_required"), QStringLiteral("Pela idade informada, essa conta não precisa mais de responsável.")},
        {QStringLiteral("consent_required"), QStringLiteral("Marque a declaração para continuar.")},
        {QStringLiteral("invalid_name"), QStringLiteral("Digite seu nome, com 2 a 80 letras.")},
        {QStringLiteral("invalid_limit"), QStringLiteral("O limite precisa ficar entre 15 minutos e 12 horas.")},
        {QStringLiteral("implausible_date"), QStringLiteral("Essa data não parece certa.")},
        {QStringLiteral("age_below_minimum"),
         QStringLiteral("O Kelvra é a partir de 12 anos. Com essa data, a conta não poderia existir.")},
        {QStringLiteral("link_not_found"), QStringLiteral("Essa conta não está mais ligada a você. Atualize o painel.")},
        {QStringLiteral("not_guardian"), QStringLiteral("Entre com a conta de responsável para continuar.")},
        {QStringLiteral("guardian_email_unavailable"), QStringLiteral("O envio de e-mail está fora do ar agora. Tenta mais tarde.")},
        {QStringLiteral("maintenance_active"), QStringLiteral("Estamos em manutenção. Volta em instantes.")},
        {QStringLiteral("network"), kNetworkLong},
    };
    // Any code outside the table, "unknown" among them, gets this general text, so a new server
    // code still shows something readable.
    return messages.value(code, QStringLiteral("Não deu certo agora. Tenta de novo."));
}

} // namespace kelvra
