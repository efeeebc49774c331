#pragma once
// A realtime server of the test's own on a loopback port: records every frame the client
// sends (parsed), answers heartbeats, and answers joins at once or, when told to hold
// them, later. It shows what goes over the wire, and what the client does when a server
// stays silent or slow.

#include "platform/json/json.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>
#include <utility>

namespace kelvra::test {

class FakeRealtimeServer {
public:
    FakeRealtimeServer() : m_server(QStringLiteral("fake-realtime"), QWebSocketServer::NonSecureMode)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QWebSocketServer::newConnection, [this] {
            while (QWebSocket *socket = m_server.nextPendingConnection()) {
                ++accepted;
                m_sockets.append(socket);
                QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [this, socket](const QString &text) { onText(socket, text); });
                QObject::connect(socket, &QWebSocket::disconnected, socket, [this, socket] {
                    m_sockets.removeAll(socket);
                    socket->deleteLater();
                });
            }
        });
    }

    ~FakeRealtimeServer()
    {
        // The sockets go first, without telling the lists below that are going too.
        const QList<QWebSocket *> sockets = m_sockets;
        m_sockets.clear();
        for (QWebSocket *socket : sockets) {
            QObject::disconnect(socket, nullptr, nullptr, nullptr);
            delete socket;
        }
        m_server.close();
    }
    FakeRealtimeServer(const FakeRealtimeServer &) = delete;
    FakeRealtimeServer &operator=(const FakeRealtimeServer &) = delete;

    // The project URL a client is given: http, so that it connects with ws.
    [[nodiscard]] QUrl projectUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }
    [[nodiscard]] int openConnections() const { return int(m_sockets.size()); }

    // The frames received with this event, in order.
    [[nodiscard]] QList<Json> framesOf(const QString &event) const
    {
        QList<Json> out;
        for (const Json &f : frames) {
            if (readString(f, "event") == event)
                out << f;
        }
        return out;
    }

    // Answers the joins that came while answerJoins was false, in their order.
    void answerHeldJoins()
    {
        const auto held = m_heldJoins;
        m_heldJoins.clear();
        for (const auto &[socket, frame] : held) {
            if (socket)
                socket->sendTextMessage(toJsonText(joinReply(frame)));
        }
    }

    bool answerJoins = true;
    QList<Json> frames;
    QUrl lastRequestUrl;
    int accepted = 0;

private:
    void onText(QWebSocket *socket, const QString &text)
    {
        lastRequestUrl = socket->requestUrl();
        const auto frame = parseJson(text);
        if (!frame)
            return;
        frames << *frame;
        const QString event = readString(*frame, "event");
        if (event == QLatin1String("phx_join")) {
            if (answerJoins)
                socket->sendTextMessage(toJsonText(joinReply(*frame)));
            else
                m_heldJoins.append({QPointer<QWebSocket>(socket), *frame});
            return;
        }
        if (event != QLatin1String("heartbeat") && event != QLatin1String("phx_leave"))
            return;
        socket->sendTextMessage(toJsonText(okReply(*frame, Json::object())));
    }

    static Json okReply(const Json &frame, const Json &response)
    {
        return Json{{"topic", frame["topic"]}, {"event", "phx_reply"}, {"payload", {{"status", "ok"}, {"response", response}}},
                    {"ref", frame["ref"]}, {"join_ref", frame.value("join_ref", Json())}};
    }

    // The join accepted, each binding given an id.
    static Json joinReply(const Json &frame)
    {
        Json response{{"postgres_changes", Json::array()}};
        qint64 id = 500;
        for (Json entry : frame["payload"]["config"]["postgres_changes"]) {
            entry["id"] = id++;
            response["postgres_changes"].push_back(entry);
        }
        return okReply(frame, response);
    }

    QList<std::pair<QPointer<QWebSocket>, Json>> m_heldJoins;
    QList<QWebSocket *> m_sockets;
    QWebSocketServer m_server;
};

} // namespace kelvra::test
