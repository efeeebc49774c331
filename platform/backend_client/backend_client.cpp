/*
 * Joins sign-in, table queries, remote procedures and realtime under one object that shares a
 * project URL, a key and a transport. Queries and procedures both build a request and pass it to
 * one sending step, which waits for a fresh access token, fills in headers and timeout, and hands
 * it to the transport. Their callers then turn transport failures and statuses from 400 up into
 * BackendError before reading the body. The auth client is made in the constructor because that
 * sending step depends on it, while the realtime client waits for its first use.
 */
#include "platform/backend_client/backend_client.h"

#include "platform/backend_client/backend_error.h"
#include "platform/backend_client/bearer.h"
#include "platform/backend_client/file_session_secret_store.h"
#include "platform/backend_client/preferred_session_secret_store.h"
#include "platform/backend_client/session_persistence.h"

#include <QDir>
#include <QPointer>
#include <QRegularExpression>

namespace kelvra::backend_client {

namespace {
std::optional<qint64> countFromContentRange(const QByteArray &header)
{
    // "0-24/3573", "*/0"; "/*" means the server did not count.
    const int slash = header.lastIndexOf('/');
    // An absent header reads as empty and has no slash, so it means no count.
    if (slash < 0)
        return std::nullopt;
    bool ok = false;
    const qint64 total = header.mid(slash + 1).trimmed().toLongLong(&ok);
    return ok ? std::optional(total) : std::nullopt;
}

QByteArray paramsBody(const Json &params)
{
    // Null parameters are sent as an empty object, so the procedure gets a JSON object as its
    // arguments.
    return toJsonBytes(params.is_null() ? Json::object() : params);
}

BackendError shapeError(qsizetype rows, int status)
{
    // Uses the code PostgREST gives for a single-row miss, so callers handle one error whoever
    // noticed it. A 200 is reported as 406, since an error carrying a success status would
    // mislead; another status is kept.
    return BackendError(QStringLiteral("PGRST116"),
                        QStringLiteral("JSON object requested, multiple (or no) rows returned"),
                        QStringLiteral("The result contains %1 rows").arg(rows), {}, status == 200 ? 406 : status);
}
} // namespace

BackendClientOptions BackendClientOptions::persistentIn(const QString &dataDir, const QString &secretKey)
{
    BackendClientOptions options;
    options.sessionPersistence = std::make_shared<JsonFileSessionPersistence>(QDir(dataDir).filePath(
        QStringLiteral("session.json")));
    options.secretStore = PreferredSessionSecretStore::forThisMachine(
        QStringLiteral("com.kelvra.prod"), secretKey, QDir(dataDir).filePath(QStringLiteral("session.secret")));
    return options;
}

void BackendClient::setRequestTimeout(std::chrono::milliseconds timeout)
{
    m_requestTimeout = timeout;
    // The auth client got its own copy of the limit at construction, so a change must be passed on
    // to it.
    m_auth->setRequestTimeout(timeout);
}

BackendClient::BackendClient(QUrl projectUrl, QString publishableKey, std::shared_ptr<HttpTransport> transport,
                             BackendClientOptions options, QObject *parent)
    : QObject(parent)
    , m_projectUrl(std::move(projectUrl))
    , m_publishableKey(std::move(publishableKey))
    , m_transport(std::move(transport))
    , m_requestTimeout(options.requestTimeout)
    , m_realtimeOptions(std::move(options.realtime))
{
    AuthClientConfig config;
    // Read from the members, because the constructor's parameters were already moved from in the
    // initialiser list.
    config.projectUrl = m_projectUrl;
    config.publishableKey = m_publishableKey;
    config.transport = m_transport;
    config.persistence = std::move(options.sessionPersistence);
    config.secrets = std::move(options.secretStore);
    config.requestTimeout = options.requestTimeout;
    config.autoRefresh = options.autoRefreshToken;
    // Owned through the QObject parent, like the realtime client, so neither is deleted by hand.
    m_auth = new AuthClient(std::move(config), this);
}

BackendClient::~BackendClient() = default;

RealtimeClient *BackendClient::realtime()
{
    // Later calls return the same object, so all channels share one client. It takes m_auth, which
    // the constructor has already set.
    if (!m_realtime)
        m_realtime = new RealtimeClient(m_projectUrl, m_publishableKey, m_auth, m_realtimeOptions, this);
    return m_realtime;
}

QCoro::Task<> BackendClient::removeChannel(std::shared_ptr<RealtimeChannel> channel)
{
    RealtimeClient *client = realtime();
    co_await client->removeChannel(std::move(channel));
}

QueryBuilder BackendClient::from(const QString &table)
{
    return QueryBuilder(this, table);
}

QCoro::Task<HttpResponse> BackendClient::sendData(HttpRequest request)
{
    // The client may be destroyed while the token is awaited. The guarded pointer detects that,
    // and the local transport copy keeps the transport alive until the reply arrives. After the
    // check, members are read before the next suspension and not after it.
    QPointer<BackendClient> self(this);
    const std::shared_ptr<HttpTransport> transport = m_transport;
    const QString token = co_await m_auth->freshAccessToken();
    // Reported as a transport failure, so callers raise their usual network error instead of
    // needing another case.
    if (!self)
        co_return HttpResponse::transportFailure(TransportFailure::Network, QStringLiteral("client gone"), request.url);
    request.setHeader("apikey", m_publishableKey.toUtf8());
    request.setHeader("Authorization", bearerFor(token, m_publishableKey));
    // Accept and Content-Type are defaults and give way to what the caller set, whereas the key
    // and authorisation are set on every request.
    if (request.header("Accept").isEmpty())
        request.setHeader("Accept", "application/json");
    if (!request.body.isEmpty() && request.header("Content-Type").isEmpty())
        request.setHeader("Content-Type", "application/json");
    // Zero means the call named no limit, as with the default argument of rpc; the client-wide
    // limit then applies.
    if (request.timeout.count() <= 0)
        request.timeout = m_requestTimeout;
    co_return co_await transport->send(std::move(request));
}

QCoro::Task<QueryResult> BackendClient::executeQuery(QueryPlan plan)
{
    HttpRequest request;
    request.method = plan.method;
    request.url = UrlEncoding::join(m_projectUrl, plan.path, plan.query);
    request.headers = plan.headers;
    request.body = plan.body;
    const HttpResponse response = co_await sendData(std::move(request));
    // Checked before the status, since a failed transport brought no server answer to judge.
    if (response.isTransportFailure())
        throw BackendError::network(response);
    if (response.status >= 400)
        throw BackendError::fromResponse(response);

    QueryResult result;
    result.status = response.status;
    // Taken from the header, so the total can exceed the number of rows in this reply.
    result.count = countFromContentRange(response.header("Content-Range"));
    if (!response.body.trimmed().isEmpty()) {
        const auto data = parseJson(response.body);
        if (!data)
            throw BackendError(QStringLiteral("invalid_response"), QStringLiteral("the reply is not JSON"), {}, {},
                               response.status);
        result.data = *data;
    }
    // single() asks the server for one object; a server that sent the list anyway is held
    // to the same rule here.
    if (plan.shape != ResultShape::Rows && result.data.is_array()) {
        // One row is unwrapped to the object itself. No rows gives null for MaybeSingle and an
        // error for Single; two or more are an error for both.
        const auto rows = qsizetype(result.data.size());
        if (rows == 1)
            result.data = Json(result.data.at(0));
        else if (rows == 0 && plan.shape == ResultShape::MaybeSingle)
            result.data = Json();
        else
            throw shapeError(rows, response.status);
    } else if (plan.shape == ResultShape::Single && result.data.is_null()) {
        // A null result counts as zero rows for Single, while MaybeSingle returns it as its normal
        // "not found".
        throw shapeError(0, response.status);
    }
    co_return result;
}

QCoro::Task<HttpResponse> BackendClient::rpcResponse(QString name, Json params, std::chrono::milliseconds timeout)
{
    HttpRequest request;
    request.method = QByteArrayLiteral("POST");
    request.url = UrlEncoding::join(m_projectUrl, QStringLiteral("/rest/v1/rpc/") + name);
    request.body = paramsBody(params);
    request.setHeader("Content-Type", "application/json");
    // Passed on as it is; a zero is replaced by the client's limit in sendData.
    request.timeout = timeout;
    HttpResponse response = co_await sendData(std::move(request));
    if (response.isTransportFailure())
        throw BackendError::network(response);
    if (response.status >= 400)
        throw BackendError::fromResponse(response);
    co_return response;
}

QCoro::Task<Json> BackendClient::rpc(QString name, Json params, std::chrono::milliseconds timeout)
{
    const HttpResponse response = co_await rpcResponse(std::move(name), std::move(params), timeout);
    // An empty body is a valid answer, for instance from a procedure that returns nothing, so it
    // must be handled before parsing, which would report it as invalid.
    if (response.body.trimmed().isEmpty())
        co_return Json();
    const auto data = parseJson(response.body);
    if (!data)
        throw BackendError(QStringLiteral("invalid_response"), QStringLiteral("the reply is not JSON"), {}, {},
                           response.status);
    co_return *data;
}

QCoro::Task<QByteArray> BackendClient::rpcText(QString name, Json params, std::chrono::milliseconds timeout)
{
    // The body is not parsed here, so malformed JSON raises no "invalid_response" as it does in
    // rpc; the caller has to deal with it.
    HttpResponse response = co_await rpcResponse(std::move(name), std::move(params), timeout);
    co_return std::move(response.body);
}

} // namespace kelvra::backend_client

#include "moc_backend_client.cpp"
