/*
 * Takes broadcasts over HTTP and hands them to the realtime server under the full topic that
 * channels use. An empty subPath means a JSON batch in the body; otherwise the path names one
 * topic and event and the body is the payload. Both routes apply the same test for private
 * messages and answer 202 once the server has been given the message, whether or not anyone is
 * listening.
 */
#include "local_backend/server/realtime_broadcast_api.h"

#include "local_backend/server/realtime_connection.h"
#include "local_backend/server/realtime_server.h"

namespace kelvra::backend {

namespace {

HttpResponse broadcastRefusal(int status, const QString &message)
{
    return HttpResponse::json(status, Json{{"message", message.toStdString()}});
}

// Callers name the bare channel, while the sockets' channels are kept under the prefixed topic, so
// the prefix is put back before the server is asked.
QString broadcastTopic(const QString &name)
{
    return QLatin1String(kRealtimeTopicPrefix) + name;
}

} // namespace

HttpResponse handleBroadcastApi(RealtimeServer &server, const HttpRequest &request, const Caller &caller, const QString &subPath)
{
    if (request.method != "POST")
        return broadcastRefusal(405, QStringLiteral("broadcasts are sent with POST"));
    // Privacy is a property of the message, so in a batch the test is made for each one.
    const auto privateRefused = [&](bool isPrivate) { return isPrivate && !caller.isSignedIn(); };
    if (subPath.isEmpty()) {
        const auto body = parseJson(request.body);
        if (!body || !body->is_object() || !(*body)["messages"].is_array())
            return broadcastRefusal(400, QStringLiteral("the body is {\"messages\": [{\"topic\", \"event\", \"payload\"}]}"));
        // A message that has passed its checks, held back until the whole batch has.
        struct Pending {
            QString topic;
            bool isPrivate;
            UserBroadcast message;
        };
        std::vector<Pending> pending;
        // Every message is checked before any is sent: a refusal sends nothing.
        for (const Json &m : (*body)["messages"]) {
            if (!m.is_object() || readString(m, "topic").isEmpty() || readString(m, "event").isEmpty())
                return broadcastRefusal(400, QStringLiteral("each message names its topic and event"));
            Pending p{readString(m, "topic"), readBool(m, "private"), {}};
            if (privateRefused(p.isPrivate))
                return broadcastRefusal(401, QStringLiteral("a private broadcast needs a signed-in user's token"));
            p.message.event = readString(m, "event");
            // A message without a payload is sent with an empty object.
            p.message.payload = m.value("payload", Json::object());
            pending.push_back(std::move(p));
        }
        for (const Pending &p : pending)
            server.broadcast(broadcastTopic(p.topic), p.isPrivate, p.message);
        return HttpResponse::empty(202);
    }
    // "<topic>/events/<event>"
    const qsizetype events = subPath.lastIndexOf(QLatin1String("/events/"));
    // The last "/events/" splits the path, so a topic may itself contain that text. For
    // "room/events/move" it is found at 4, giving the topic "room" and, from 4 + 8, the event
    // "move". Both -1 (not found) and 0 (no topic before it) leave the two names empty.
    const QString topic = events > 0 ? subPath.left(events) : QString();
    UserBroadcast message;
    message.event = events > 0 ? subPath.mid(events + 8) : QString();
    // A slash in the event, as in "room/events/a/b", is refused rather than taken as part of its
    // name.
    if (topic.isEmpty() || message.event.isEmpty() || message.event.contains(QLatin1Char('/')))
        return broadcastRefusal(404, QStringLiteral("no broadcast route matched: /<topic>/events/<event>"));
    const bool isPrivate = request.queryValue(QStringLiteral("private")) == QLatin1String("true");
    if (privateRefused(isPrivate))
        return broadcastRefusal(401, QStringLiteral("a private broadcast needs a signed-in user's token"));
    // Matching the start of the header lets parameters follow the type. Such a body is passed on
    // as it came, while any other must parse as JSON.
    if (request.header("content-type").startsWith("application/octet-stream")) {
        message.binary = true;
        message.bytes = request.body;
    } else {
        const auto payload = parseJson(request.body);
        if (!payload)
            return broadcastRefusal(400, QStringLiteral("the payload is not JSON"));
        message.payload = *payload;
    }
    server.broadcast(broadcastTopic(topic), isPrivate, message);
    return HttpResponse::empty(202);
}

} // namespace kelvra::backend
