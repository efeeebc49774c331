/*
 * Queues what a websocket receives as JSON objects and lets a test wait for the one it wants. The
 * constructor's two handlers bring object frames, five-element arrays and binary deliveries into
 * one shape and append them to m_frames. next() takes them from the front, and nextOn() and
 * reply() are next() with a ready-made match. open() has to come before send(), because it reads
 * from the address whether frames leave as objects or arrays. join() returns the ref that reply()
 * then waits for, and followRoom() chains opening, joining and waiting.
 */
#include "realtime_wire.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

namespace kelvra::test {

namespace {

// A binary broadcast delivery: kind 4, the lengths of topic, event and meta, the payload's
// encoding (1: JSON), then those texts and the payload.
std::optional<Json> binaryDelivery(const QByteArray &b)
{
    if (b.size() < 5 || b[0] != 4)
        return std::nullopt;
    // quint8 keeps a length above 127 from turning negative where char is signed. With lengths 3,
    // 2 and 0 the topic starts at byte 5, the event at 8 and the payload at 10.
    const int topicLen = quint8(b[1]), eventLen = quint8(b[2]), metaLen = quint8(b[3]);
    if (b.size() < 5 + topicLen + eventLen + metaLen)
        return std::nullopt;
    const QByteArray topic = b.mid(5, topicLen);
    const QByteArray event = b.mid(5 + topicLen, eventLen);
    const QByteArray meta = b.mid(5 + topicLen + eventLen, metaLen);
    const QByteArray payload = b.mid(5 + topicLen + eventLen + metaLen);
    Json inner{{"type", "broadcast"}, {"event", event.toStdString()}};
    // A payload marked as JSON that does not parse becomes the string "unparsed", so the frame
    // still reaches the test instead of vanishing.
    inner["payload"] = b[4] == 1 ? parseJson(payload).value_or(Json("unparsed")) : Json(payload.toStdString());
    if (!meta.isEmpty())
        inner["meta"] = parseJson(meta).value_or(Json());
    return Json{{"topic", topic.toStdString()}, {"event", "broadcast"}, {"payload", inner}, {"ref", nullptr},
                {"join_ref", nullptr}, {"form", "binary"}};
}

} // namespace

RealtimeWire::RealtimeWire()
{
    QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString &text) {
        auto frame = parseJson(text);
        if (!frame)
            return;
        if (frame->is_array() && frame->size() == 5) {
            const Json &a = *frame;
            // The array's order on the wire is join_ref, ref, topic, event, payload, hence the
            // crossed indices.
            m_frames.append(Json{{"topic", a[2]}, {"event", a[3]}, {"payload", a[4]}, {"ref", a[1]}, {"join_ref", a[0]}, {"form", "array"}});
        } else if (frame->is_object()) {
            m_frames.append(*frame);
        }
    });
    QObject::connect(&m_socket, &QWebSocket::binaryMessageReceived, [this](const QByteArray &bytes) {
        if (auto frame = binaryDelivery(bytes))
            m_frames.append(*frame);
    });
}

QUrl RealtimeWire::endpoint(const QUrl &base, const QString &key, const QString &vsn)
{
    QUrl url = base;
    url.setScheme(QStringLiteral("ws"));
    url.setPath(QStringLiteral("/realtime/v1/websocket"));
    QUrlQuery query;
    if (!key.isEmpty())
        query.addQueryItem(QStringLiteral("apikey"), key);
    if (!vsn.isEmpty())
        query.addQueryItem(QStringLiteral("vsn"), vsn);
    url.setQuery(query);
    return url;
}

bool RealtimeWire::open(const QUrl &url, int timeoutMs)
{
    QSignalSpy connected(&m_socket, &QWebSocket::connected);
    QSignalSpy closed(&m_socket, &QWebSocket::disconnected);
    QSignalSpy failed(&m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error));
    m_arrayForm = QUrlQuery(url).queryItemValue(QStringLiteral("vsn")) == QLatin1String("2.0.0");
    m_socket.open(url);
    // A close or an error ends the wait early, so a refused connection does not use up the
    // timeout; only connected counts as success.
    return kelvra::test::waitUntil([&] { return !connected.isEmpty() || !closed.isEmpty() || !failed.isEmpty(); }, timeoutMs)
           && !connected.isEmpty();
}

void RealtimeWire::send(const Json &frame)
{
    // Anything but an object goes out unchanged even in array form, so a test can send an array it
    // built itself.
    if (!m_arrayForm || !frame.is_object()) {
        m_socket.sendTextMessage(toJsonText(frame));
        return;
    }
    const Json array{frame.value("join_ref", Json()), frame.value("ref", Json()), frame.value("topic", Json()),
                     frame.value("event", Json()), frame.value("payload", Json::object())};
    m_socket.sendTextMessage(toJsonText(array));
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
            // Frames that do not match are dropped for good, so waits must be made in the order
            // the frames are due. Those behind the match stay queued for the next call.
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

QString RealtimeWire::join(const QString &topic, const Json &changes, const QString &token, const Json &config)
{
    const QString ref = QString::number(++m_ref);
    Json payload{{"config", {{"broadcast", {{"ack", false}, {"self", false}}}, {"presence", {{"key", ""}}}, {"postgres_changes", changes}}}};
    // Each key replaces the whole default: a config of {"broadcast": {"self": true}} also removes
    // "ack".
    for (const auto &[name, value] : config.items())
        payload["config"][name] = value;
    // A null token leaves access_token out, while an empty but non-null one is sent as "".
    if (!token.isNull())
        payload["access_token"] = token.toStdString();
    send(Json{{"topic", topic.toStdString()}, {"event", "phx_join"}, {"payload", payload}, {"ref", ref.toStdString()}, {"join_ref", ref.toStdString()}});
    return ref;
}

QString RealtimeWire::followRoom(const QUrl &base, const QString &key, const QString &room, const QString &token)
{
    // A socket that is already open is reused, and base and key are then ignored.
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
