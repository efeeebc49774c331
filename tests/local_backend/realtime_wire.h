#pragma once
// A bare websocket client for the realtime server's tests: frames go out and are read
// back as parsed JSON, in the order they arrived. Frames are written as objects; on a
// socket opened with vsn=2.0.0 they go out as arrays, and what comes back (arrays, binary
// broadcasts) is read into the object form with "form" telling how it came ("array" or
// "binary"; none for an object).

#include "platform/json/json.h"
#include "support/try_wait.h"

#include <QList>
#include <QUrl>
#include <QWebSocket>
#include <functional>
#include <optional>

namespace kelvra::test {

class RealtimeWire {
public:
    RealtimeWire();

    // The realtime address of a backend base URL, with the key (omitted when empty) and
    // the protocol version (omitted when empty).
    [[nodiscard]] static QUrl endpoint(const QUrl &base, const QString &key, const QString &vsn = QStringLiteral("1.0.0"));

    bool open(const QUrl &url, int timeoutMs = 5000);
    void send(const Json &frame);
    void sendText(const QString &text);
    void sendBinary(const QByteArray &bytes);
    [[nodiscard]] bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    bool waitClosed(int timeoutMs = 5000);

    // The next frame that matches, waiting for it; the frames before it are skipped.
    std::optional<Json> next(const std::function<bool(const Json &)> &match, int timeoutMs = 5000);
    std::optional<Json> nextOn(const QString &topic, const QString &event, int timeoutMs = 5000);
    // The reply with this ref.
    std::optional<Json> reply(const QString &ref, int timeoutMs = 5000);

    // A join as the hosted client sends it; returns its ref. config: keys over the
    // client's defaults (broadcast, presence, private).
    QString join(const QString &topic, const Json &changes, const QString &token, const Json &config = Json::object());
    // Opens the socket if needed and subscribes as the room lobby does (the room's updates,
    // every change of its members); the join's reply status.
    QString followRoom(const QUrl &base, const QString &key, const QString &room, const QString &token);

    QWebSocket &socket() { return m_socket; }

private:
    QWebSocket m_socket;
    QList<Json> m_frames;
    int m_ref = 0;
    bool m_arrayForm = false;
};

} // namespace kelvra::test
