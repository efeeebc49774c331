#pragma once
// The hosted backend's client: auth (GoTrue under /auth/v1), tables (PostgREST under
// /rest/v1), remote procedures (POST /rest/v1/rpc/<name>) and realtime channels (one
// websocket at /realtime/v1/websocket, opened with the first channel). Every call carries the
// "apikey" header and "Authorization: Bearer" with the user's access token when signed in,
// else the publishable key, and goes through the given transport.

#include "platform/backend_client/auth_client.h"
#include "platform/backend_client/http_transport.h"
#include "platform/backend_client/query_builder.h"
#include "platform/backend_client/realtime_client.h"

#include <QObject>
#include <QUrl>
#include <memory>

namespace kelvra::backend_client {

class SessionPersistence;
class SessionSecretStore;

struct BackendClientOptions {
    // Null: the session lives in memory only and ends with the process.
    std::shared_ptr<SessionPersistence> sessionPersistence;
    std::shared_ptr<SessionSecretStore> secretStore;
    std::chrono::milliseconds requestTimeout{std::chrono::seconds(30)};
    bool autoRefreshToken = true;
    RealtimeOptions realtime;

    // The application's defaults: the non-secret half in dataDir/"session.json", the
    // secret half in the OS credential store (under secretKey), else in
    // dataDir/"session.secret" (0600).
    [[nodiscard]] static BackendClientOptions persistentIn(const QString &dataDir,
                                                           const QString &secretKey = QStringLiteral("session"));
};

class BackendClient : public QObject {
    Q_OBJECT
public:
    BackendClient(QUrl projectUrl, QString publishableKey, std::shared_ptr<HttpTransport> transport,
                  BackendClientOptions options = {}, QObject *parent = nullptr);
    ~BackendClient() override;

    [[nodiscard]] AuthClient *auth() const { return m_auth; }

    [[nodiscard]] QueryBuilder from(const QString &table);
    // The procedure's JSON reply (null for an empty one). A refusal raises BackendError with
    // the database's code ("P0001" for business errors) and message.
    QCoro::Task<Json> rpc(QString name, Json params = Json::object(), std::chrono::milliseconds timeout = {});
    // The same call with the reply's body as it came (empty for an empty one), for a caller
    // that reads a large reply off the interface thread; refusals raise as for rpc.
    QCoro::Task<QByteArray> rpcText(QString name, Json params = Json::object(), std::chrono::milliseconds timeout = {});

    [[nodiscard]] const QUrl &projectUrl() const { return m_projectUrl; }
    // The limit of a call that names none (auth calls included), from the next call on.
    void setRequestTimeout(std::chrono::milliseconds timeout);
    [[nodiscard]] std::chrono::milliseconds requestTimeout() const { return m_requestTimeout; }

    // The realtime connection, made on first use.
    [[nodiscard]] RealtimeClient *realtime();
    [[nodiscard]] std::shared_ptr<RealtimeChannel> channel(const QString &name) { return realtime()->channel(name); }
    QCoro::Task<> removeChannel(std::shared_ptr<RealtimeChannel> channel);

    // The data-call path the query builder uses.
    QCoro::Task<QueryResult> executeQuery(QueryPlan plan);
    // Adds the key and the authorisation, then sends through the transport.
    QCoro::Task<HttpResponse> sendData(HttpRequest request);

private:
    // The procedure's answer once it is neither a transport failure nor a refusal.
    QCoro::Task<HttpResponse> rpcResponse(QString name, Json params, std::chrono::milliseconds timeout);

    QUrl m_projectUrl;
    QString m_publishableKey;
    std::shared_ptr<HttpTransport> m_transport;
    std::chrono::milliseconds m_requestTimeout;
    AuthClient *m_auth = nullptr;
    RealtimeOptions m_realtimeOptions;
    RealtimeClient *m_realtime = nullptr;
};

} // namespace kelvra::backend_client
