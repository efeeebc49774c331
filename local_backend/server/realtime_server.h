#pragma once
// /realtime/v1/websocket: the hosted backend's realtime service (Postgres changes,
// broadcast and presence) in Phoenix's protocol, version 1.0.0 or 2.0.0 as the socket
// address's "vsn" asks (realtime_frames.h). The HTTP server hands over each upgrade
// request with its handshake unread; joins name the caller by their access token and
// subscribe to declared tables, optionally filtered "column=eq.value". Committed changes
// go to each subscriber whose filter matches and who may read the row, under the same
// read rule as REST. Broadcasts reach the topic's other members (the sender too when its
// join asked for "self"); presence keeps one entry per channel, sent whole on join and as
// diffs after. A channel lives as long as its token: before every delivery, and on every
// frame the client sends, channels whose token has expired are ended (a system error,
// then phx_close, its presence leaving); an "access_token" push with a fresh token moves
// that end.

#include "local_backend/server/access_keys.h"
#include "local_backend/server/realtime_frames.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QWebSocketServer>

class QTcpSocket;

namespace kelvra::backend {

class RealtimeConnection;
struct RealtimeChannel;

class RealtimeServer : public QObject {
    Q_OBJECT
public:
    // Larger messages or frames close the connection (Qt's "too much data").
    static constexpr qint64 kMaxMessageBytes = 256 * 1024;

    RealtimeServer(Database &db, const ApiCatalogue &catalogue, const AccessKeys &keys, const ServerClock &clock,
                   QObject *parent = nullptr);
    ~RealtimeServer() override;

    // Takes the socket of an upgrade request whose handshake is still unread.
    void takeConnection(QTcpSocket *socket);

    // Sends the changes committed since the last call; called after every commit.
    void publishPending();

    // A broadcast to the members of a topic (public and private channels of one name are
    // apart); sender: the channel it came from, which hears it only when it asked to.
    // The number of members it went to.
    int broadcast(const QString &topic, bool isPrivate, const UserBroadcast &message, const RealtimeChannel *sender = nullptr);

    // Test controls: closes every connection at once (as a lost network would); stops or
    // resumes answering heartbeats; the state lists each channel with its token's end.
    int dropConnections();
    void setAnswerHeartbeats(bool answer) { m_answerHeartbeats = answer; }
    [[nodiscard]] Json state() const;

    void close();

private:
    friend class RealtimeConnection;
    void onNewConnection();
    // Captures table's changes from now on (once per start); false when it cannot.
    bool follow(const TableSpec &table);
    // The topic's presence as a join receives it: {key: {"metas": [...]}}.
    [[nodiscard]] Json presenceState(const QString &topic, bool isPrivate) const;
    // A change of presence, to every member of the topic.
    void presenceDiff(const QString &topic, bool isPrivate, const Json &joins, const Json &leaves);
    QString nextPresenceRef();

    Database &m_db;
    const ApiCatalogue &m_catalogue;
    const AccessKeys &m_keys;
    const ServerClock &m_clock;
    QWebSocketServer m_server;
    QList<RealtimeConnection *> m_connections;
    qint64 m_nextSubscriptionId = 1;
    qint64 m_nextPresenceRef = 1;
    bool m_answerHeartbeats = true;
    QSet<QString> m_followed;   // tables whose changes are captured
    bool m_publishing = false;
};

} // namespace kelvra::backend
