#pragma once
// One realtime websocket and the channels joined over it: joins and their checks,
// heartbeats, leaves, token renewal, broadcast pushes and presence tracking, read and
// answered in the socket's protocol version. Only the realtime server makes these.

#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/change_subscription.h"
#include "local_backend/server/realtime_frames.h"

#include <QObject>
#include <map>

class QWebSocket;

namespace kelvra::backend {

class RealtimeServer;

inline constexpr char kRealtimeTopicPrefix[] = "realtime:";

struct RealtimeChannel {
    QString topic;
    Json joinRef;
    Caller caller;
    std::vector<ChangeSubscription> subscriptions;
    std::optional<qint64> tokenExpiresAt; // the token's "exp"; none for nobody's channel
    bool isPrivate = false;
    bool broadcastSelf = false; // the sender hears its own broadcasts
    bool broadcastAck = false;  // broadcast pushes are answered
    QString presenceKey;
    Json presenceMeta;          // what it tracks, with its "phx_ref"; null when nothing
};

class RealtimeConnection : public QObject {
public:
    RealtimeConnection(RealtimeServer *server, QWebSocket *socket);

    [[nodiscard]] RealtimeVsn vsn() const { return m_vsn; }
    [[nodiscard]] const std::map<QString, RealtimeChannel> &channels() const { return m_channels; }

    // A server-sent message on a channel, in this socket's form.
    void push(const RealtimeChannel &channel, const char *event, const Json &payload);
    void sendText(const QByteArray &frame);
    void sendBinary(const QByteArray &frame);
    void abort();

    // Ends every channel whose token has expired by now, as the hosted service does: a
    // system error on the channel, then its close. Nothing more reaches it; a join with a
    // fresh token opens it again.
    void endExpiredChannels(const QDateTime &now);

private:
    void onText(const QString &text);
    void onBinary(const QByteArray &bytes);
    void handle(const RealtimeFrame &f);
    void reply(const RealtimeFrame &f, bool ok, Json response);
    void send(bool arrayForm, const QString &topic, const char *event, const Json &payload, const Json &ref, const Json &joinRef);
    std::optional<Caller> callerFor(const Json &payload, QString *reason) const;
    void join(const RealtimeFrame &f);
    void renewToken(RealtimeChannel &channel, const RealtimeFrame &f);
    void broadcastPush(RealtimeChannel &channel, const UserBroadcast &message, const Json &ref);
    void presencePush(RealtimeChannel &channel, const RealtimeFrame &f);
    // Takes the channel out (its presence leaves the others' state); the channel as it was.
    RealtimeChannel removeChannel(std::map<QString, RealtimeChannel>::iterator it);
    void shutDown(const RealtimeChannel &channel, const QString &reason);
    void onDisconnected();

    RealtimeServer *m_server;
    QWebSocket *m_socket;
    RealtimeVsn m_vsn = RealtimeVsn::V1;
    QString m_vsnText;
    std::map<QString, RealtimeChannel> m_channels;
};

} // namespace kelvra::backend
