/*
 * Speaks the channel protocol for one WebSocket: text and binary frames come in, are matched to a
 * joined channel by topic, and are answered or passed to the server for the other members. The
 * state is the map of channels, each with its caller, subscriptions, token expiry and presence
 * entry. Expired channels are ended when frames arrive, before the topic is looked up, except for
 * a token renewal. Every channel that goes is taken out through removeChannel, which also
 * announces that its presence has left. Closing notices are therefore sent from the returned copy,
 * not from the map.
 */
#include "local_backend/server/realtime_connection.h"

#include "local_backend/server/log_categories.h"
#include "local_backend/server/realtime_server.h"

#include <QDebug>
#include <QUrlQuery>
#include <QUuid>
#include <QWebSocket>

namespace kelvra::backend {

namespace {

// The array's size counts its terminating zero, hence the minus one. The topic must already carry
// the prefix, which join checks before a channel exists.
QString channelName(const QString &topic)
{
    return topic.mid(qsizetype(sizeof(kRealtimeTopicPrefix) - 1));
}

// No value means the channel has no end of its own: the caller is nobody, or the token carries no
// "exp".
std::optional<qint64> tokenExpiry(const Caller &caller)
{
    return caller.isSignedIn() ? optInt(caller.claims, "exp") : std::nullopt;
}

Json okReply(Json response)
{
    return Json{{"status", "ok"}, {"response", std::move(response)}};
}

} // namespace

RealtimeConnection::RealtimeConnection(RealtimeServer *server, QWebSocket *socket)
    : QObject(server), m_server(server), m_socket(socket)
{
    // As a child of this object the socket is destroyed along with it.
    socket->setParent(this);
    socket->setMaxAllowedIncomingMessageSize(RealtimeServer::kMaxMessageBytes);
    socket->setMaxAllowedIncomingFrameSize(RealtimeServer::kMaxMessageBytes);
    // The protocol version is fixed by the connection's URL; its text is kept so that a refused
    // join can quote it.
    m_vsnText = QUrlQuery(socket->requestUrl()).queryItemValue(QStringLiteral("vsn"), QUrl::FullyDecoded);
    m_vsn = realtimeVsnOf(m_vsnText);
    connect(socket, &QWebSocket::textMessageReceived, this, &RealtimeConnection::onText);
    connect(socket, &QWebSocket::binaryMessageReceived, this, &RealtimeConnection::onBinary);
    connect(socket, &QWebSocket::disconnected, this, &RealtimeConnection::onDisconnected);
}

// The connection leaves the server's list before its channels are removed, so the presence leaves
// they cause go out when it is no longer listed.
void RealtimeConnection::onDisconnected()
{
    m_server->m_connections.removeAll(this);
    // Whatever the socket's channels tracked leaves the others' presence.
    while (!m_channels.empty())
        removeChannel(m_channels.begin());
    // This runs inside the socket's own signal, and the socket is a child of this object, so
    // deletion waits for the event loop.
    deleteLater();
}

// A frame for a socket that is closing or closed is dropped silently; callers need not check the
// state.
void RealtimeConnection::sendText(const QByteArray &frame)
{
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->sendTextMessage(QString::fromUtf8(frame));
}

void RealtimeConnection::sendBinary(const QByteArray &frame)
{
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->sendBinaryMessage(frame);
}

// Drops the socket at once, without the closing handshake.
void RealtimeConnection::abort()
{
    m_socket->abort();
}

// The caller picks the form: a reply takes that of the frame it answers, a push that of the
// connection's version.
void RealtimeConnection::send(bool arrayForm, const QString &topic, const char *event, const Json &payload, const Json &ref,
                              const Json &joinRef)
{
    sendText(realtimeFrameBytes(arrayForm, topic, event, payload, ref, joinRef));
}

// Nothing was asked, so ref is null; the join's ref tells the client which of its joins the
// message belongs to.
void RealtimeConnection::push(const RealtimeChannel &channel, const char *event, const Json &payload)
{
    send(m_vsn == RealtimeVsn::V2, channel.topic, event, payload, nullptr, channel.joinRef);
}

// A token counts as expired in the very second of its "exp": with 1000 the channel is kept at 999
// and ended at 1000, "0 seconds ago".
void RealtimeConnection::endExpiredChannels(const QDateTime &now)
{
    const qint64 nowSecs = now.toSecsSinceEpoch();
    for (auto it = m_channels.begin(); it != m_channels.end();) {
        const std::optional<qint64> expiresAt = it->second.tokenExpiresAt;
        if (!expiresAt || *expiresAt > nowSecs) {
            ++it;
            continue;
        }
        // Erasing from a std::map invalidates only the erased iterator, so the next one is taken
        // beforehand.
        auto next = std::next(it);
        const RealtimeChannel ended = removeChannel(it);
        shutDown(ended, QStringLiteral("Token has expired %1 seconds ago").arg(nowSecs - *expiresAt));
        it = next;
    }
}

void RealtimeConnection::onText(const QString &text)
{
    const auto frame = parseRealtimeText(text, m_vsn);
    if (!frame)
        return; // not a frame of the protocol: nothing to answer
    try {
        handle(*frame);
    } catch (const std::exception &e) {
        // The exception stops here instead of leaving a slot called by Qt, and the connection goes
        // on. Only frames on a channel topic are told of the failure.
        qCWarning(lcBackend) << "❌ backend: realtime frame failed:" << e.what();
        if (frame->topic.startsWith(QLatin1String(kRealtimeTopicPrefix)))
            reply(*frame, false, Json{{"reason", "internal error"}});
    }
}

void RealtimeConnection::onBinary(const QByteArray &bytes)
{
    if (m_vsn != RealtimeVsn::V2)
        return; // 1.0.0 has no binary frames
    auto push = parseBinaryBroadcastPush(bytes);
    if (!push)
        return;
    // Expiry comes before the lookup, so a channel whose token has run out is reported as
    // unmatched and its message is not sent on.
    endExpiredChannels(m_server->m_clock.now());
    const auto channel = m_channels.find(push->topic);
    // reply works from a text frame's fields, so the binary push is given the same shape. Only
    // version 2.0.0 gets this far, hence the array form.
    RealtimeFrame asFrame;
    asFrame.topic = push->topic;
    asFrame.event = QStringLiteral("broadcast");
    asFrame.ref = push->ref;
    asFrame.joinRef = push->joinRef;
    asFrame.arrayForm = true;
    if (channel == m_channels.end()) {
        if (!push->ref.is_null())
            reply(asFrame, false, Json{{"reason", "unmatched topic"}});
        return;
    }
    broadcastPush(channel->second, push->message, push->ref);
}

// Sorts a frame by what it needs: the "phoenix" topic concerns the connection and no channel, a
// join comes before its channel exists, and all else requires a joined one. An event that matches
// none of the branches is ignored.
void RealtimeConnection::handle(const RealtimeFrame &f)
{
    // A renewal may still save its channel; any other frame finds expired channels ended.
    if (f.event != QLatin1String("access_token"))
        endExpiredChannels(m_server->m_clock.now());
    if (f.topic == QLatin1String("phoenix")) {
        if (f.event == QLatin1String("heartbeat") && m_server->m_answerHeartbeats)
            reply(f, true, Json::object());
        return;
    }
    if (f.event == QLatin1String("phx_join")) {
        // An unknown version is refused at the join rather than at connection, so that the client
        // gets a reason it can read.
        if (m_vsn == RealtimeVsn::Unknown)
            return reply(f, false, Json{{"reason", QStringLiteral("unsupported protocol version \"%1\": this server speaks vsn 1.0.0 and 2.0.0")
                                                       .arg(m_vsnText)
                                                       .toStdString()}});
        join(f);
        return;
    }
    const auto channel = m_channels.find(f.topic);
    if (channel == m_channels.end()) {
        // Without a ref the client could not match an answer to its frame, so none is sent.
        if (!f.ref.is_null())
            reply(f, false, Json{{"reason", "unmatched topic"}});
        return;
    }
    if (f.event == QLatin1String("phx_leave")) {
        // The channel is removed first, which sends its presence leave; the two frames below need
        // only the join ref from the returned copy. The reply answers the leave, and phx_close
        // then ends the join.
        const RealtimeChannel left = removeChannel(channel);
        send(f.arrayForm, f.topic, "phx_reply", okReply(Json::object()), f.ref, left.joinRef);
        send(f.arrayForm, f.topic, "phx_close", Json::object(), left.joinRef, left.joinRef);
    } else if (f.event == QLatin1String("access_token")) {
        renewToken(channel->second, f);
    } else if (f.event == QLatin1String("broadcast")) {
        UserBroadcast message;
        message.event = readString(f.payload, "event");
        message.payload = f.payload.value("payload", Json::object());
        // Anything but an object is treated as no meta at all.
        message.meta = f.payload.contains("meta") && f.payload["meta"].is_object() ? f.payload["meta"] : Json();
        if (message.event.isEmpty())
            return reply(f, false, Json{{"reason", "a broadcast names its event"}});
        broadcastPush(channel->second, message, f.ref);
    } else if (f.event == QLatin1String("presence")) {
        presencePush(channel->second, f);
    }
}

// A join's reply names the join (its ref, when it sent no join_ref); others echo theirs.
void RealtimeConnection::reply(const RealtimeFrame &f, bool ok, Json response)
{
    const Json joinRef = f.event == QLatin1String("phx_join") && f.joinRef.is_null() ? f.ref : f.joinRef;
    send(f.arrayForm, f.topic, "phx_reply", Json{{"status", ok ? "ok" : "error"}, {"response", std::move(response)}}, f.ref, joinRef);
}

// The caller a token names; nullopt (with the reason) for a token that is refused.
std::optional<Caller> RealtimeConnection::callerFor(const Json &payload, QString *reason) const
{
    // No token is not an error: the caller is simply nobody. Only a token that is present and
    // refused gives nullopt, and the callers rely on that difference.
    if (!payload.contains("access_token") || payload["access_token"].is_null())
        return Caller{};
    if (!payload["access_token"].is_string()) {
        *reason = QStringLiteral("Invalid token");
        return std::nullopt;
    }
    const auto bearer = m_server->m_keys.callerForToken(readString(payload, "access_token").toUtf8(), m_server->m_clock.now());
    switch (bearer.state) {
    // A valid key that names no user counts the same as no token.
    case AccessKeys::BearerState::None:
    case AccessKeys::BearerState::Anonymous:
        return Caller{};
    case AccessKeys::BearerState::User:
        return bearer.caller;
    case AccessKeys::BearerState::Expired:
        *reason = QStringLiteral("Token has expired");
        return std::nullopt;
    case AccessKeys::BearerState::Invalid:
        break;
    }
    *reason = QStringLiteral("Invalid token");
    return std::nullopt;
}

// Checks everything before touching the channel map, so a refused join leaves an earlier join of
// the same topic as it was. Only then are ids given out, the earlier channel replaced and the
// replies sent.
void RealtimeConnection::join(const RealtimeFrame &f)
{
    // The bare prefix, with no channel name after it, is refused too.
    if (!f.topic.startsWith(QLatin1String(kRealtimeTopicPrefix)) || f.topic.size() == qsizetype(sizeof(kRealtimeTopicPrefix) - 1)) {
        reply(f, false, Json{{"reason", "unmatched topic"}});
        return;
    }
    auto refuse = [&](const QString &reason) { reply(f, false, Json{{"reason", reason.toStdString()}}); };
    QString reason;
    const auto caller = callerFor(f.payload, &reason);
    if (!caller)
        return refuse(reason);
    const Json config = f.payload.value("config", Json::object());
    // A config that is not an object gives null here and is refused by the list check; a missing
    // one gives an empty list, which is a join without table changes.
    const Json entries = config.is_object() ? config.value("postgres_changes", Json::array()) : Json();
    if (!entries.is_array())
        return refuse(QStringLiteral("postgres_changes must be a list"));
    const bool isPrivate = readBool(config, "private");
    // A private channel is a signed-in student's: nobody's token opens none.
    if (isPrivate && !caller->isSignedIn())
        return refuse(QStringLiteral("Unauthorized: You do not have permissions to read from this Channel topic: %1").arg(channelName(f.topic)));
    std::vector<ChangeSubscription> subscriptions;
    for (const Json &entry : entries) {
        auto parsed = parseChangeSubscription(entry, m_server->m_catalogue);
        // The parser returns either a subscription or the text of the refusal, and one bad entry
        // refuses the whole join.
        if (auto *why = std::get_if<QString>(&parsed))
            return refuse(*why);
        ChangeSubscription s = std::get<ChangeSubscription>(std::move(parsed));
        // A table may add a rule of its own about who may follow it with which filter; without one
        // this step is passed over.
        if (s.table->subscribeRule && !s.table->subscribeRule(m_server->m_db, *caller, s.filterColumn, s.filterValue))
            return refuse(QStringLiteral("unauthorized: you may not follow %1 with this filter").arg(s.table->name));
        if (!m_server->follow(*s.table))
            return refuse(QStringLiteral("cannot follow %1 now").arg(s.table->name));
        subscriptions.push_back(std::move(s));
    }
    Json listed = Json::array();
    // Ids are drawn only after all entries have passed, so a refused join uses none. The reply
    // lists them in the order the client asked.
    for (ChangeSubscription &s : subscriptions) {
        s.id = m_server->m_nextSubscriptionId++;
        listed.push_back(s.toJson());
    }
    // A second join of a topic replaces the first (its presence leaves first).
    if (const auto earlier = m_channels.find(f.topic); earlier != m_channels.end())
        removeChannel(earlier);
    RealtimeChannel channel;
    channel.topic = f.topic;
    // A client that sends no join_ref is known by the ref of its join frame.
    channel.joinRef = f.joinRef.is_null() ? f.ref : f.joinRef;
    channel.caller = *caller;
    channel.subscriptions = std::move(subscriptions);
    channel.tokenExpiresAt = tokenExpiry(*caller);
    channel.isPrivate = isPrivate;
    const Json broadcast = readObject(config, "broadcast");
    channel.broadcastSelf = readBool(broadcast, "self");
    channel.broadcastAck = readBool(broadcast, "ack");
    channel.presenceKey = readString(readObject(config, "presence"), "key");
    // A random key keeps members who chose none from sharing one presence entry.
    if (channel.presenceKey.isEmpty())
        channel.presenceKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // References into a std::map stay valid while other entries come and go, so the stored channel
    // can be used for the pushes below.
    const RealtimeChannel &joined = m_channels[f.topic] = std::move(channel);
    // The client learns that it has joined before it gets anything else on the topic: first the
    // reply with the ids, then the notice about table changes if it asked for some, then who is
    // present.
    reply(f, true, Json{{"postgres_changes", listed}});
    if (!listed.empty())
        push(joined, "system",
             Json{{"status", "ok"}, {"message", "Subscribed to PostgreSQL"}, {"extension", "postgres_changes"},
                  {"channel", channelName(f.topic).toStdString()}});
    push(joined, "presence_state", m_server->presenceState(joined.topic, joined.isPrivate));
}

// A renewed token keeps the channel (and moves its end); one that does not verify,
// or has expired too, ends it.
void RealtimeConnection::renewToken(RealtimeChannel &channel, const RealtimeFrame &f)
{
    QString reason;
    // Success is silent: no reply is sent for a renewal that is accepted.
    if (const auto caller = callerFor(f.payload, &reason)) {
        channel.caller = *caller;
        channel.tokenExpiresAt = tokenExpiry(*caller);
        return;
    }
    // The channel parameter refers to the map entry erased here, so it must not be used
    // afterwards; the notices go out from the returned copy.
    const RealtimeChannel ended = removeChannel(m_channels.find(f.topic));
    shutDown(ended, reason);
}

// The sending channel is passed along so that the server knows the message's origin. The
// acknowledgement follows the broadcast and is sent only if the join asked for it and the message
// carries a ref. Its form follows the connection's version, as the message may have come in a
// binary frame, which has no text form to echo.
void RealtimeConnection::broadcastPush(RealtimeChannel &channel, const UserBroadcast &message, const Json &ref)
{
    m_server->broadcast(channel.topic, channel.isPrivate, message, &channel);
    if (channel.broadcastAck && !ref.is_null())
        send(m_vsn == RealtimeVsn::V2, channel.topic, "phx_reply", okReply(Json::object()), ref, channel.joinRef);
}

// {"type": "presence", "event": "track", "payload": {...}} or {"event": "untrack"}: the
// channel's one entry under its key, replaced by every track; each change goes to every
// member of the topic as a diff.
void RealtimeConnection::presencePush(RealtimeChannel &channel, const RealtimeFrame &f)
{
    const QString event = readString(f.payload, "event");
    if (event == QLatin1String("track")) {
        const Json meta = f.payload.value("payload", Json::object());
        if (!meta.is_object())
            return reply(f, false, Json{{"reason", "a presence payload is an object"}});
        // Copied before it is overwritten, since the diff has to name the entry that leaves. Null
        // means nothing is tracked yet.
        const Json previous = channel.presenceMeta;
        Json tracked = meta;
        // Each track gets a new ref. If the first is given A and the second B, the second diff
        // joins B with phx_ref_prev A and has A among its leaves, so clients can tell a
        // replacement from a departure.
        tracked["phx_ref"] = m_server->nextPresenceRef().toStdString();
        if (!previous.is_null())
            tracked["phx_ref_prev"] = previous["phx_ref"];
        // Stored before the diff goes out, so the channel already holds the new entry while
        // members are being told.
        channel.presenceMeta = tracked;
        const std::string key = channel.presenceKey.toStdString();
        Json leaves = Json::object();
        if (!previous.is_null())
            leaves[key] = Json{{"metas", Json::array({previous})}};
        m_server->presenceDiff(channel.topic, channel.isPrivate, Json{{key, Json{{"metas", Json::array({tracked})}}}}, leaves);
    } else if (event == QLatin1String("untrack")) {
        const Json previous = channel.presenceMeta;
        channel.presenceMeta = nullptr;
        // An untrack with nothing tracked still succeeds, but tells the members nothing.
        if (!previous.is_null())
            m_server->presenceDiff(channel.topic, channel.isPrivate, Json::object(),
                                   Json{{channel.presenceKey.toStdString(), Json{{"metas", Json::array({previous})}}}});
    } else {
        return reply(f, false, Json{{"reason", "presence events are track and untrack"}});
    }
    reply(f, true, Json::object());
}

// Moves the channel out and erases it before announcing its leave, so the server no longer finds
// it among this connection's channels while it sends the diff. The iterator is invalid afterwards;
// the returned copy still holds the topic and join ref needed for closing frames.
RealtimeChannel RealtimeConnection::removeChannel(std::map<QString, RealtimeChannel>::iterator it)
{
    RealtimeChannel channel = std::move(it->second);
    m_channels.erase(it);
    if (!channel.presenceMeta.is_null())
        m_server->presenceDiff(channel.topic, channel.isPrivate, Json::object(),
                               Json{{channel.presenceKey.toStdString(), Json{{"metas", Json::array({channel.presenceMeta})}}}});
    return channel;
}

// Expects a channel already taken out of the map. The reason goes first, because phx_close ends
// the join for the client and carries no explanation.
void RealtimeConnection::shutDown(const RealtimeChannel &channel, const QString &reason)
{
    push(channel, "system",
         Json{{"status", "error"}, {"message", reason.toStdString()}, {"extension", "system"},
              {"channel", channelName(channel.topic).toStdString()}});
    push(channel, "phx_close", Json::object());
}

} // namespace kelvra::backend
