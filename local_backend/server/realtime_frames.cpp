/*
 * Reads and writes the wire form of realtime messages, keeping no state between calls. Text passes
 * a depth check and the JSON parser, then is taken apart as an object or an array as the socket's
 * version allows. Binary pushes are cut up by the lengths in their header, and binary deliveries
 * are built with a shorter header of their own. Input that doesn't fit gives nullopt and a
 * delivery too long for the binary form gives empty bytes, so callers test for both.
 */
#include "local_backend/server/realtime_frames.h"

#include "platform/json/json_depth.h"

namespace kelvra::backend {

namespace {

// Nested deeper than any frame of the protocol: refused before parsing.
constexpr int kMaxRealtimeFrameDepth = 32;

constexpr quint8 kKindBroadcastPush = 3;
constexpr quint8 kKindBroadcastDelivery = 4;
constexpr quint8 kEncodingBinary = 0;
constexpr quint8 kEncodingJson = 1;

bool isRef(const Json &v)
{
    return v.is_string() || v.is_number_integer();
}

Json refOrNull(const Json &v)
{
    return isRef(v) ? v : Json();
}

std::optional<RealtimeFrame> fromObject(const Json &o)
{
    // Topic and event must be strings or the frame is refused. The other fields are lenient: a
    // payload that isn't an object stays {}, and a ref of another type becomes null.
    if (!o.contains("topic") || !o["topic"].is_string() || !o.contains("event") || !o["event"].is_string())
        return std::nullopt;
    RealtimeFrame f;
    f.topic = readString(o, "topic");
    f.event = readString(o, "event");
    if (o.contains("payload") && o["payload"].is_object())
        f.payload = o["payload"];
    f.ref = o.contains("ref") ? refOrNull(o["ref"]) : Json();
    f.joinRef = o.contains("join_ref") ? refOrNull(o["join_ref"]) : Json();
    return f;
}

std::optional<RealtimeFrame> fromArray(const Json &a)
{
    if (a.size() != 5 || !a[2].is_string() || !a[3].is_string())
        return std::nullopt;
    RealtimeFrame f;
    f.joinRef = refOrNull(a[0]);
    f.ref = refOrNull(a[1]);
    f.topic = QString::fromStdString(a[2].get<std::string>());
    f.event = QString::fromStdString(a[3].get<std::string>());
    if (a[4].is_object())
        f.payload = a[4];
    f.arrayForm = true;
    return f;
}

// A short text of the binary form: its length in one byte, then its bytes.
bool appendShort(QByteArray &out, const QByteArray &text)
{
    // 255 is the most a one-byte length can say. The caller has already written that length into
    // the header, so only the text is added here.
    if (text.size() > 255)
        return false;
    out += text;
    return true;
}

} // namespace

RealtimeVsn realtimeVsnOf(const QString &vsn)
{
    if (vsn.isEmpty() || vsn == QLatin1String("1.0.0"))
        return RealtimeVsn::V1;
    if (vsn == QLatin1String("2.0.0"))
        return RealtimeVsn::V2;
    return RealtimeVsn::Unknown;
}

std::optional<RealtimeFrame> parseRealtimeText(const QString &text, RealtimeVsn vsn)
{
    const QByteArray bytes = text.toUtf8();
    if (jsonNestedDeeperThan(bytes, kMaxRealtimeFrameDepth))
        return std::nullopt;
    const auto json = parseJson(bytes);
    if (!json)
        return std::nullopt;
    // Each test excludes just the one version that uses the other form, so Unknown passes both,
    // while V1 refuses arrays and V2 refuses objects.
    if (json->is_object() && vsn != RealtimeVsn::V2)
        return fromObject(*json);
    if (json->is_array() && vsn != RealtimeVsn::V1)
        return fromArray(*json);
    return std::nullopt;
}

// topicJson and payloadJson are pasted in as they are, so they must already be valid JSON; the
// topic comes with its quotes. Null refs are written as null, not left out.
QByteArray realtimeFrameAround(bool arrayForm, const QByteArray &topicJson, const char *event, const QByteArray &payloadJson,
                               const Json &ref, const Json &joinRef)
{
    const QByteArray eventJson = toJsonBytes(Json(event));
    if (arrayForm)
        return '[' + toJsonBytes(joinRef) + ',' + toJsonBytes(ref) + ',' + topicJson + ',' + eventJson + ',' + payloadJson + ']';
    return "{\"topic\":" + topicJson + ",\"event\":" + eventJson + ",\"payload\":" + payloadJson + ",\"ref\":" + toJsonBytes(ref)
           + ",\"join_ref\":" + toJsonBytes(joinRef) + '}';
}

QByteArray realtimeFrameBytes(bool arrayForm, const QString &topic, const char *event, const Json &payload, const Json &ref,
                              const Json &joinRef)
{
    return realtimeFrameAround(arrayForm, toJsonBytes(Json(topic.toStdString())), event, toJsonBytes(payload), ref, joinRef);
}

// Seven header bytes (kind, five lengths, encoding) are followed by join ref, ref, topic, event
// and meta, and the payload is whatever remains. With lengths 1, 1, 5, 3 and 0 the fields take 10
// bytes, so the frame needs at least 17 and its payload starts at offset 17.
std::optional<BinaryBroadcastPush> parseBinaryBroadcastPush(const QByteArray &bytes)
{
    constexpr qsizetype header = 7;
    if (bytes.size() < header || quint8(bytes[0]) != kKindBroadcastPush)
        return std::nullopt;
    // The quint8 cast matters where char is signed: a length byte of 200 would otherwise read as
    // -56.
    const qsizetype joinRefLen = quint8(bytes[1]);
    const qsizetype refLen = quint8(bytes[2]);
    const qsizetype topicLen = quint8(bytes[3]);
    const qsizetype eventLen = quint8(bytes[4]);
    const qsizetype metaLen = quint8(bytes[5]);
    const quint8 encoding = quint8(bytes[6]);
    if (encoding != kEncodingBinary && encoding != kEncodingJson)
        return std::nullopt;
    qsizetype at = header;
    if (bytes.size() < at + joinRefLen + refLen + topicLen + eventLen + metaLen)
        return std::nullopt;
    // Each call moves the offset on, so the calls below must stay in wire order and in separate
    // statements.
    auto take = [&](qsizetype n) {
        const QByteArray part = bytes.mid(at, n);
        at += n;
        return part;
    };
    BinaryBroadcastPush push;
    const QByteArray joinRef = take(joinRefLen);
    const QByteArray ref = take(refLen);
    push.joinRef = joinRef.isEmpty() ? Json() : Json(joinRef.toStdString());
    push.ref = ref.isEmpty() ? Json() : Json(ref.toStdString());
    push.topic = QString::fromUtf8(take(topicLen));
    push.message.event = QString::fromUtf8(take(eventLen));
    const QByteArray meta = take(metaLen);
    if (!meta.isEmpty()) {
        const auto parsed = parseJson(meta);
        if (!parsed || !parsed->is_object())
            return std::nullopt;
        push.message.meta = *parsed;
    }
    // The payload has no length of its own. As JSON it may be any value, not just an object, but
    // an empty one fails to parse; as bytes it may be empty.
    const QByteArray payload = bytes.mid(at);
    if (encoding == kEncodingJson) {
        if (jsonNestedDeeperThan(payload, kMaxRealtimeFrameDepth))
            return std::nullopt;
        const auto parsed = parseJson(payload);
        if (!parsed)
            return std::nullopt;
        push.message.payload = *parsed;
    } else {
        push.message.binary = true;
        push.message.bytes = payload;
    }
    if (push.topic.isEmpty() || push.message.event.isEmpty())
        return std::nullopt;
    return push;
}

QByteArray binaryBroadcastFrame(const QString &topic, const UserBroadcast &message)
{
    // The delivery header is five bytes: kind, topic, event and meta lengths, encoding. A 14-byte
    // topic and a 3-byte event without meta put the payload at offset 22.
    const QByteArray topicBytes = topic.toUtf8();
    const QByteArray eventBytes = message.event.toUtf8();
    const QByteArray metaBytes = message.meta.is_object() && !message.meta.empty() ? toJsonBytes(message.meta) : QByteArray();
    QByteArray out;
    out += char(kKindBroadcastDelivery);
    // The clamp keeps the cast from wrapping (300 would become 44). A clamped length is never
    // sent, because appendShort then refuses the text.
    out += char(quint8(qMin<qsizetype>(topicBytes.size(), 255)));
    out += char(quint8(qMin<qsizetype>(eventBytes.size(), 255)));
    out += char(quint8(qMin<qsizetype>(metaBytes.size(), 255)));
    out += char(message.binary ? kEncodingBinary : kEncodingJson);
    if (!appendShort(out, topicBytes) || !appendShort(out, eventBytes) || !appendShort(out, metaBytes))
        return {};
    out += message.binary ? message.bytes : toJsonBytes(message.payload);
    return out;
}

Json broadcastPayload(const UserBroadcast &message)
{
    // The bytes field isn't read here, so RealtimeServer::broadcast calls this only for messages
    // that aren't binary.
    Json out{{"type", "broadcast"}, {"event", message.event.toStdString()}, {"payload", message.payload}};
    if (message.meta.is_object() && !message.meta.empty())
        out["meta"] = message.meta;
    return out;
}

} // namespace kelvra::backend
