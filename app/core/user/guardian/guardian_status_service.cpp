/*
 * Keeps the signed-in student's guardian status in one shared instance and carries out the
 * invitation actions. refresh() fills the cache through fetch(), while controls(), allowed() and
 * guardianName() answer at once from what is held. Each invitation action changes something on the
 * server and then reads the status again. The cache belongs to one user id, and both refresh() and
 * fetch() compare that id with the current user after waiting, because the account can change in
 * the meantime. A failed fetch is only logged, but a failed post() throws.
 */
#include "core/user/guardian/guardian_status_service.h"

#include "core/app/log_categories.h"
#include "core/services/request_signer.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/age/age_notifier.h"
#include "core/user/guardian/guardian_api_base.h"
#include "core/user/guardian/guardian_link_exception.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include "platform/net/http_client.h"
#include "platform/net/reply_wait.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace kelvra {

namespace {
// The constant exists for its initialiser, which registers the sign-out reset when the program's
// static objects are set up.
const bool kGuardianStatusServiceResetRegistered = AccountDataResets::addSignedOutReset(SignedOutStep::guardianStatus,
                                                                   "GuardianStatusService",
                                                                   [](QString) -> QCoro::Task<> {
                                                                       GuardianStatusService::instance().clear();
                                                                       co_return;
                                                                   });
// A request to the guardian API is given up after this long without an answer.
constexpr int kPostTimeoutMs = 15000;

GuardianLinkException linkError(const QString &code)
{
    return GuardianLinkException(code, GuardianStatusService::messageFor(code));
}
} // namespace

GuardianStatusService &GuardianStatusService::instance()
{
    static GuardianStatusService service;
    return service;
}

// Gives nothing when signed out or when the account changed during the fetch. After a failed fetch
// it gives the status held before, which may be old or empty.
QCoro::Task<std::optional<TeenGuardianStatus>> GuardianStatusService::refresh(bool force)
{
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty())
        co_return std::nullopt;
    // Another user's status is dropped before anything below can return it. fetch() checks
    // m_statusUser, so it has to be set before the fetch starts.
    if (uid != m_statusUser) {
        m_status.reset();
        m_fetchedAt = {};
        m_statusUser = uid;
    }
    // kFreshFor is counted in seconds and the age in milliseconds: a limit of 60 would make 59,999
    // ms fresh and 60,000 ms stale. Without a fetch time the status is never fresh.
    const bool fresh = m_fetchedAt.isValid() && m_fetchedAt.msecsTo(Clock::now()) < 1000 * kFreshFor.count();
    if (force || !fresh) {
        // Keyed by user: a caller for a new account never joins the old account's fetch,
        // whose reply is dropped. Named first: GCC 12 destroys a non-trivial temporary
        // argument of a co_await twice.
        const QString key = uid;
        SingleFlight<void>::Factory start = [this, uid] { return fetch(uid); };
        co_await m_fetch.run(key, start);
        if (SupabaseBackend::currentUserId() != uid)
            co_return std::nullopt;
    }
    std::optional<TeenGuardianStatus> copy = m_status;
    co_return copy;
}

// Errors end here, so refresh() carries on after a failure. Neither a failure nor an unusable
// reply touches m_fetchedAt, so a failed attempt never makes an old status look fresh. The uid is
// taken by value because it must outlive the wait.
QCoro::Task<> GuardianStatusService::fetch(QString uid)
{
    try {
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("me_guardian_status"));
        // A reply for a signed-out or switched account is dropped.
        if (SupabaseBackend::currentUserId() == uid && m_statusUser == uid) {
            if (auto status = TeenGuardianStatus::fromJson(reply)) {
                m_status = std::move(status);
                m_fetchedAt = Clock::now();
                Q_EMIT changed();
            }
        }
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ guardian status fetch failed; keeping the last one:" << e.what();
    }
}

// An empty result means no restriction. Until a status is known the age bracket decides: under 14
// and 14 to 15 are locked, other brackets are left open.
std::optional<MinorControls> GuardianStatusService::controls() const
{
    if (m_status) {
        // A status that says a guardian is required, or that has one, but carries no
        // controls must not open everything: it gets the locked default.
        if (!m_status->controls && (m_status->required || m_status->link))
            return MinorControls::locked();
        return m_status->controls;
    }
    const AgeBracket bracket = AgeNotifier::instance().value();
    if (bracket == AgeBracket::under14 || bracket == AgeBracket::age14to15)
        return MinorControls::locked();
    return std::nullopt;
}

// Takes a pointer to one switch of MinorControls and reads it from the controls in force; with no
// controls everything is allowed.
bool GuardianStatusService::allowed(bool MinorControls::*control) const
{
    const auto c = controls();
    return !c || (*c).*control;
}

std::optional<QString> GuardianStatusService::guardianName() const
{
    if (!m_status || !m_status->link)
        return std::nullopt;
    return m_status->link->guardianName;
}

// Finishes only once the status has been read again, so the caller then sees the outcome of that
// read. If post() throws, no refresh takes place.
QCoro::Task<> GuardianStatusService::invite(QString email)
{
    const QByteArray body = toJsonBytes(Json{{"email", email.trimmed()}});
    co_await post(QStringLiteral("/guardian/link/invite"), body);
    co_await refreshAfterChange();
}

QCoro::Task<> GuardianStatusService::resendInvite()
{
    const QByteArray body = toJsonBytes(Json::object());
    co_await post(QStringLiteral("/guardian/link/invite/resend"), body);
    co_await refreshAfterChange();
}

// Goes through the backend's rpc and not post(), so a failure arrives as whatever that call
// throws, without a sentence from messageFor().
QCoro::Task<> GuardianStatusService::cancelInvite()
{
    (void)co_await SupabaseBackend::client().rpc(QStringLiteral("me_guardian_invite_cancel"));
    co_await refreshAfterChange();
}

QCoro::Task<> GuardianStatusService::refreshAfterChange()
{
    // A fetch already under way was asked before the change and may answer without it:
    // once it is done, one more is read.
    const bool joined = m_fetch.isRunning(SupabaseBackend::currentUserId());
    (void)co_await refresh(true);
    if (joined)
        (void)co_await refresh(true);
}

// Returns normally only on HTTP 200. The failures it detects are thrown as GuardianLinkException
// with a code and its sentence: "unauthorized" without a token, "network" without an address or an
// answer, otherwise the code the server sent.
QCoro::Task<> GuardianStatusService::post(QString path, QByteArray body)
{
    QString token;
    if (SupabaseBackend::isInitialized() && SupabaseBackend::client().auth()->currentSession()) {
        // A failure here leaves the token empty, and the check below turns it into "unauthorized".
        try {
            token = co_await SupabaseBackend::client().auth()->freshAccessToken();
        } catch (const std::exception &e) {
            qCWarning(lcUser) << "⚠️ no access token for the guardian request:" << e.what();
        }
    }
    if (token.isEmpty())
        throw linkError(QStringLiteral("unauthorized"));
    const QUrl base = guardianApiBase();
    if (base.isEmpty())
        throw linkError(QStringLiteral("network"));
    QUrl url = base;
    // The base may have a path of its own: "/api" and "/guardian/link/invite" become
    // "/api/guardian/link/invite".
    url.setPath(base.path() + path);

    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setRawHeader("Content-Type", "application/json");
    // Signs the very bytes that are posted, and the path without the base's prefix. A change to
    // either between signing and sending would leave the signature not matching.
    const QList<RequestSigner::Header> signature = RequestSigner::sign(token, body, QStringLiteral("POST"), path);
    for (const auto &[name, value] : signature)
        request.setRawHeader(name, value);
    // The session goes with the request: never to another origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(kPostTimeoutMs);
    // The reply can be destroyed while this coroutine waits; QPointer then turns null, which is
    // checked before the reply is used.
    QPointer<QNetworkReply> reply = net::HttpClient::managerForCurrentThread()->post(request, body);
    co_await net::replyFinished(reply);
    if (!reply)
        throw linkError(QStringLiteral("network"));
    reply->deleteLater();
    // Without a status code no HTTP answer came, as when the connection failed or the timeout cut
    // it off.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw linkError(QStringLiteral("network"));
    if (status.toInt() == 200)
        co_return;
    // A body of {"error":"already_linked"} gives that code. A body that is not JSON, or has no
    // text under "error", leaves "unknown", which has no entry in the table and so gets the
    // general sentence.
    const auto answer = parseJson(reply->readAll());
    QString code = QStringLiteral("unknown");
    if (answer && answer->is_object() && answer->contains("error") && (*answer)["error"].is_string())
        code = (*answer)["error"].get<QString>();
    throw linkError(code);
}

QString GuardianStatusService::messageFor(const QString &code)
{
    static const QHash<QString, QString> messages{
        {QStringLiteral("invalid_email"), QStringLiteral("Esse e-mail não parece certo. Confere e tenta de novo.")},
        {QStringLiteral("guardian_email_is_yours"), QStringLiteral("Esse é o e-mail da sua conta. Coloca o do seu responsável.")},
        {QStringLiteral("guardian_email_blocked"),
         QStringLiteral("Esse endereço pediu para não receber convites do Kelvra. Usa outro e-mail do seu responsável.")},
        {QStringLiteral("already_linked"), QStringLiteral("Sua conta já tem um responsável vinculado.")},
        {QStringLiteral("guardian_not_required"), QStringLiteral("Pela sua idade, você não precisa de responsável vinculado.")},
        {QStringLiteral("rate_limited_user"), QStringLiteral("Você já mandou muitos convites hoje. Tenta de novo amanhã.")},
        {QStringLiteral("rate_limited_email"), QStringLiteral("Esse e-mail já recebeu muitos convites hoje. Tenta de novo amanhã.")},
        {QStringLiteral("resend_unavailable"),
         QStringLiteral("Espera um pouquinho para reenviar. Se já reenviou 2 vezes, manda um convite novo.")},
        {QStringLiteral("email_send_failed"), QStringLiteral("Não conseguimos mandar o e-mail agora. Tenta reenviar daqui a pouco.")},
        {QStringLiteral("guardian_email_unavailable"), QStringLiteral("O envio de e-mail está fora do ar agora. Tenta mais tarde.")},
        {QStringLiteral("account_suspended"), QStringLiteral("Sua conta está suspensa e não pode mandar convites agora.")},
        {QStringLiteral("maintenance_active"), QStringLiteral("Estamos em manutenção. Volta em instantes.")},
        {QStringLiteral("network"), QStringLiteral("Sem conexão agora. Tenta de novo em instantes.")},
        {QStringLiteral("invalid_session"), QStringLiteral("Sua sessão expirou. Entra de novo para continuar.")},
        {QStringLiteral("unauthorized"), QStringLiteral("Sua sessão expirou. Entra de novo para continuar.")},
    };
    return messages.value(code, QStringLiteral("Não deu para mandar o convite agora. Tenta de novo."));
}

// Tells the student how a lock can be lifted: by the guardian if the account is supervised,
// otherwise by linking one.
QString guardianLockNote()
{
    if (GuardianStatusService::instance().supervised())
        return QStringLiteral("Seu responsável deixou isso protegido. Ele muda no painel dele.");
    return QStringLiteral("Fica protegido até você ligar a conta a um responsável, em Configurações, Responsável.");
}

// Emptying m_statusUser also makes a fetch still under way drop its reply, as its uid no longer
// matches. The signal lets listeners stop showing the old status.
void GuardianStatusService::clear()
{
    m_status.reset();
    m_statusUser.clear();
    m_fetchedAt = {};
    Q_EMIT changed();
}

} // namespace kelvra

#include "moc_guardian_status_service.cpp"
