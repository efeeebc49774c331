#pragma once
// The hosted backend's realtime service: one websocket per backend client at
// /realtime/v1/websocket?apikey=<key>&vsn=1.0.0 (ws or wss as the project URL), speaking
// Phoenix's JSON frames {topic, event, payload, ref, join_ref}. The socket opens with the
// first subscribed channel and closes when no channel is left. A heartbeat on the
// "phoenix" topic keeps it alive, and a heartbeat left unanswered until the next one
// closes it; a lost socket is opened again with back-off, and every channel rejoins.
// The channels follow the auth session: a renewed token is pushed to each joined channel,
// and signing out closes them.

#include "platform/backend_client/realtime_channel.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <memory>
#include <vector>

class QWebSocket;

namespace kelvra::backend_client {

class AuthClient;

struct RealtimeOptions {
    std::chrono::milliseconds heartbeatInterval{std::chrono::seconds(25)};
    // A join (or a leave) without a reply for this long has timed out.
    std::chrono::milliseconds replyTimeout{std::chrono::seconds(10)};
    // The waits before reconnecting, and before a channel rejoins after a refusal or a
    // time-out: one per attempt, the last repeated.
    std::vector<std::chrono::milliseconds> backoff{std::chrono::seconds(1), std::chrono::seconds(2),
                                                   std::chrono::seconds(5), std::chrono::seconds(10)};

    [[nodiscard]] std::chrono::milliseconds backoffFor(int attempt) const;
};

class RealtimeClient : public QObject {
    Q_OBJECT
public:
    // auth may be null: the channels then join as nobody unless setAuth gives a token.
    RealtimeClient(const QUrl &projectUrl, QString publishableKey, AuthClient *auth, RealtimeOptions options = {},
                   QObject *parent = nullptr);
    ~RealtimeClient() override;

    // A new channel for "realtime:" + name, kept until removed.
    [[nodiscard]] std::shared_ptr<RealtimeChannel> channel(const QString &name);
    // Leaves the topic (waiting for the reply, at most the reply time-out), reports CLOSED
    // if the channel was still open, and forgets it. Never fails; a closed channel, or one
    // removed before, completes at once.
    QCoro::Task<> removeChannel(std::shared_ptr<RealtimeChannel> channel);
    [[nodiscard]] const std::vector<std::shared_ptr<RealtimeChannel>> &channels() const { return m_channels; }

    // The token joins carry, pushed now to every joined channel; empty: the session's, or
    // nobody.
    void setAuth(const QString &accessToken);

    [[nodiscard]] QUrl endpointUrl() const { return m_endpoint; }
    [[nodiscard]] bool isConnected() const;
    [[nodiscard]] const RealtimeOptions &options() const { return m_options; }

Q_SIGNALS:
    void connected();
    void disconnected();

private:
    friend class RealtimeChannel;

    // Calls from the channels.
    void ensureConnected();
    [[nodiscard]] QString makeRef();
    void push(const QString &topic, const QString &event, const Json &payload, const QString &ref, const QString &joinRef);
    [[nodiscard]] QString accessToken() const;
    void channelClosed();

    void openSocket();
    void closeSocket();
    void onSocketConnected();
    void onSocketGone(QWebSocket *socket);
    void onText(const QString &text);
    void onHeartbeatTick();
    void onSessionEvent(int event);
    [[nodiscard]] bool anyChannelActive() const;

    QUrl m_endpoint;
    QString m_publishableKey;
    QPointer<AuthClient> m_auth;
    RealtimeOptions m_options;
    QString m_explicitToken;
    std::vector<std::shared_ptr<RealtimeChannel>> m_channels;

    QWebSocket *m_socket = nullptr;
    bool m_open = false;
    quint64 m_ref = 0;
    QString m_pendingHeartbeat;
    QTimer m_heartbeatTimer;
    QTimer m_reconnectTimer;
    int m_reconnectAttempt = 0;
};

// A message's "ref" or "join_ref" as text: the server sends strings, older peers numbers.
QString realtimeRefText(const Json &ref);

} // namespace kelvra::backend_client
