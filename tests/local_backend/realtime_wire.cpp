#include "realtime_wire.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

namespace kelvra::test {

RealtimeWire::RealtimeWire()
{
    QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString &text) {
        if (auto frame = parseJson(text))
            m_frames.append(*frame);
    });
}

QUrl RealtimeWire::endpoint(const QUrl &base, const QString &key)
{
    QUrl url = base;
    url.setScheme(QStringLiteral("ws"));
    url.setPath(QStringLiteral("/realtime/v1/websocket"));
    QUrlQuery query;
    if (!key.isEmpty())
        query.addQueryItem(QStringLiteral("apikey"), key);
    query.addQueryItem(QStringLiteral("vsn"), QStringLiteral("1.0.0"));
    url.setQuery(query);
    return url;
}

bool RealtimeWire::open(const QUrl &url, int timeoutMs)
{
    QSignalSpy connected(&m_socket, &QWebSocket::connected);
    QSignalSpy closed(&m_socket, &QWebSocket::disconnected);
    QSignalSpy failed(&m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error));
    m_socket.open(url);
    return kelvra::test::waitUntil([&] { return !connected.isEmpty() || !closed.isEmpty() || !failed.isEmpty(); }, timeoutMs)
           && !connected.isEmpty();
}

void RealtimeWire::send(const Json &frame)
{
    m_socket.sendTextMessage(toJsonText(frame));
}

void RealtimeWire::sendText(const QString &text)
{
    m_socket.sendTextMessage(text);
}

void RealtimeWire::sendBinary(const QByteArray &bytes)
{
    m_socket.sendBinaryMessage(bytes);
}

bool RealtimeWire::waitClosed(int timeoutMs)
{
    return kelvra::test::waitUntil([&] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
}

std::optional<Json> RealtimeWire::next(const std::function<bool(const Json &)> &match, int timeoutMs)
{
    std::optional<Json> found;
    (void)kelvra::test::waitUntil(
        [&] {
            while (!m_frames.isEmpty()) {
                Json f = m_frames.takeFirst();
                if (match(f)) {
                    found = std::move(f);
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

std::optional<Json> RealtimeWire::nextOn(const QString &topic, const QString &event, int timeoutMs)
{
    return next([&](const Json &f) { return readString(f, "topic") == topic && readString(f, "event") == event; }, timeoutMs);
}

std::optional<Json> RealtimeWire::reply(const QString &ref, int timeoutMs)
{
    return next([&](const Json &f) { return readString(f, "event") == QLatin1String("phx_reply") && readString(f, "ref") == ref; },
                timeoutMs);
}

QString RealtimeWire::join(const QString &topic, const Json &changes, const QString &token)
{
    const QString ref = QString::number(++m_ref);
    Json payload{{"config", {{"broadcast", {{"ack", false}, {"self", false}}}, {"presence", {{"key", ""}}}, {"postgres_changes", changes}}}};
    if (!token.isNull())
        payload["access_token"] = token.toStdString();
    send(Json{{"topic", topic.toStdString()}, {"event", "phx_join"}, {"payload", payload}, {"ref", ref.toStdString()}, {"join_ref", ref.toStdString()}});
    return ref;
}

QString RealtimeWire::followRoom(const QUrl &base, const QString &key, const QString &room, const QString &token)
{
    if (!isOpen() && !open(endpoint(base, key)))
        return QStringLiteral("no connection");
    const std::string r = room.toStdString();
    const Json changes = Json::array(
        {Json{{"event", "UPDATE"}, {"schema", "public"}, {"table", "simulation_rooms"}, {"filter", "id=eq." + r}},
         Json{{"event", "*"}, {"schema", "public"}, {"table", "simulation_room_members"}, {"filter", "room_id=eq." + r}}});
    const auto answer = reply(join(QStringLiteral("realtime:sim-room:") + room + QStringLiteral(":0"), changes, token));
    return answer ? readString((*answer)["payload"], "status") : QStringLiteral("no reply");
}

} // namespace kelvra::test
