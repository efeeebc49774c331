#pragma once
// The realtime service's frames in the two protocol versions a client picks with the
// socket address's "vsn": 1.0.0 (the default) sends JSON objects
// {"join_ref","ref","topic","event","payload"}; 2.0.0 sends JSON arrays
// [join_ref, ref, topic, event, payload] and user broadcasts as binary frames: a push
// (kind 3) from the client, a delivery (kind 4) to it. A socket with a version neither
// of these is read in either JSON form, so its joins can be refused in the form they came.

#include "platform/json/json.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace kelvra::backend {

enum class RealtimeVsn { V1, V2, Unknown };

// The version a socket address's "vsn" asks for; empty means 1.0.0.
[[nodiscard]] RealtimeVsn realtimeVsnOf(const QString &vsn);

struct RealtimeFrame {
    QString topic;
    QString event;
    Json payload = Json::object(); // an object; anything else is read as {}
    Json ref = nullptr;            // a string, an integer or null
    Json joinRef = nullptr;
    bool arrayForm = false;        // it came as an array
};

// A text frame of the socket's version; nullopt for text that is not one.
[[nodiscard]] std::optional<RealtimeFrame> parseRealtimeText(const QString &text, RealtimeVsn vsn);

// A text frame to send, in the array form or the object form.
[[nodiscard]] QByteArray realtimeFrameBytes(bool arrayForm, const QString &topic, const char *event, const Json &payload,
                                            const Json &ref, const Json &joinRef);
// The same around a payload already written out (a change sent to many subscribers is
// written once).
[[nodiscard]] QByteArray realtimeFrameAround(bool arrayForm, const QByteArray &topicJson, const char *event,
                                             const QByteArray &payloadJson, const Json &ref, const Json &joinRef);

// A user broadcast: its event name and either a JSON payload or bytes.
struct UserBroadcast {
    QString event;
    Json payload = Json::object(); // when !binary
    QByteArray bytes;               // when binary
    bool binary = false;
    Json meta = nullptr;            // an object the sender attached, or null
};

// A binary broadcast push (kind 3): the channel it names, the refs and the message.
struct BinaryBroadcastPush {
    QString topic;
    Json ref = nullptr;
    Json joinRef = nullptr;
    UserBroadcast message;
};
[[nodiscard]] std::optional<BinaryBroadcastPush> parseBinaryBroadcastPush(const QByteArray &bytes);

// The binary delivery (kind 4) of a broadcast on topic; empty when a field is too long
// for the form (255 bytes each of topic, event and meta).
[[nodiscard]] QByteArray binaryBroadcastFrame(const QString &topic, const UserBroadcast &message);

// The payload of a broadcast delivered as JSON: {"type","event","payload"[,"meta"]}.
[[nodiscard]] Json broadcastPayload(const UserBroadcast &message);

} // namespace kelvra::backend
