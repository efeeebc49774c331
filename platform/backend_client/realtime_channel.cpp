/*
 * Keeps one topic joined over the client's socket and hands the row changes that arrive on it to
 * the registered handlers. subscribe() sends a join, or leaves it to onSocketOpen() when there is
 * no connection yet. The reply to that join gives each binding its server id, and deliver() uses
 * these ids to find the handlers of a change. A refusal, error or timeout leads to Errored and a
 * timed retry, while a lost socket leaves the retry to the next opening. Messages and timers are
 * judged by m_state and m_joinRef, so both must be current before anything is reported.
 */
#include "platform/backend_client/realtime_channel.h"

#include "platform/async/log_categories.h"
#include "platform/backend_client/realtime_client.h"

#include <QDebug>

namespace kelvra::backend_client {

namespace {

// The comparison is case-sensitive, which is why onJoinReply() converts the server's text to upper
// case first. Unknown text gives no value, so callers can tell it from a real event.
std::optional<ChangeEvent> changeEventFrom(const QString &text)
{
    if (text == QLatin1String("INSERT"))
        return ChangeEvent::Insert;
    if (text == QLatin1String("UPDATE"))
        return ChangeEvent::Update;
    if (text == QLatin1String("DELETE"))
        return ChangeEvent::Delete;
    if (text == QLatin1String("*"))
        return ChangeEvent::All;
    return std::nullopt;
}

// The events tied to one particular join. onMessage() applies its check for stale messages to
// these alone.
bool isLifecycleEvent(const QString &event)
{
    return event == QLatin1String("phx_close") || event == QLatin1String("phx_error") || event == QLatin1String("phx_reply")
           || event == QLatin1String("phx_join") || event == QLatin1String("phx_leave");
}

} // namespace

QString realtimeStatusName(RealtimeStatus status)
{
    switch (status) {
    case RealtimeStatus::Subscribed:
        return QStringLiteral("SUBSCRIBED");
    case RealtimeStatus::ChannelError:
        return QStringLiteral("CHANNEL_ERROR");
    case RealtimeStatus::TimedOut:
        return QStringLiteral("TIMED_OUT");
    case RealtimeStatus::Closed:
        return QStringLiteral("CLOSED");
    }
    return {};
}

QString changeEventName(ChangeEvent event)
{
    switch (event) {
    case ChangeEvent::All:
        return QStringLiteral("*");
    case ChangeEvent::Insert:
        return QStringLiteral("INSERT");
    case ChangeEvent::Update:
        return QStringLiteral("UPDATE");
    case ChangeEvent::Delete:
        return QStringLiteral("DELETE");
    }
    return {};
}

RealtimeChannel::RealtimeChannel(RealtimeClient *client, QString name) : m_client(client), m_name(std::move(name))
{
    m_joinTimer.setSingleShot(true);
    m_rejoinTimer.setSingleShot(true);
    connect(&m_joinTimer, &QTimer::timeout, this, &RealtimeChannel::onJoinTimeout);
    connect(&m_rejoinTimer, &QTimer::timeout, this, [this] {
        // Only an errored channel retries; in any other state the tick does nothing.
        if (m_state == State::Errored)
            sendJoin();
    });
}

RealtimeChannel::~RealtimeChannel() = default;

RealtimeChannel &RealtimeChannel::onPostgresChanges(ChangeEvent event, const QString &schema, const QString &table,
                                                    const QString &filter, ChangeHandler handler)
{
    if (m_state != State::Idle)
        qCWarning(lcRealtime) << "⚠️ realtime: a binding added after subscribe waits for the next join:" << topic();
    // The server id stays empty until a join reply supplies it, and deliver() passes over a
    // binding without one.
    m_bindings.push_back({event, schema, table, filter, std::move(handler), std::nullopt});
    return *this;
}

RealtimeChannel &RealtimeChannel::subscribe(StatusHandler handler)
{
    if (m_state != State::Idle) {
        qCWarning(lcRealtime) << "⚠️ realtime: subscribe called twice on" << topic();
        return *this;
    }
    m_statusHandler = std::move(handler);
    if (!m_client) {
        setState(State::Closed);
        report(RealtimeStatus::Closed, QStringLiteral("the realtime client is gone"));
        return *this;
    }
    // Set before the connection is asked for, because onSocketOpen() sends the join only for a
    // channel it finds waiting. If the socket is not open yet, nothing is sent here and the
    // channel stays in Joining.
    setState(State::Joining);
    m_client->ensureConnected();
    if (m_client && m_client->isConnected())
        sendJoin();
    return *this;
}

void RealtimeChannel::setState(State state)
{
    m_state = state;
}

void RealtimeChannel::report(RealtimeStatus status, const QString &detail)
{
    if (status == RealtimeStatus::Subscribed)
        qCDebug(lcRealtime) << "🔔 realtime:" << topic() << realtimeStatusName(status);
    else
        qCDebug(lcRealtime) << "🔔 realtime:" << topic() << realtimeStatusName(status) << detail;
    if (m_statusHandler) {
        // A handler may remove the channel; the copy keeps it callable meanwhile.
        const StatusHandler handler = m_statusHandler;
        handler(status, detail);
    }
}

void RealtimeChannel::sendJoin()
{
    if (!m_client || !m_client->isConnected()) {
        setState(State::Joining); // sent when the socket opens
        return;
    }
    Json changes = Json::array();
    for (Binding &b : m_bindings) {
        // Ids belong to a single join. An old one left in place could be taken for an id of the
        // new join.
        b.serverId.reset();
        Json entry{{"event", changeEventName(b.event).toStdString()}, {"schema", b.schema.toStdString()},
                   {"table", b.table.toStdString()}};
        if (!b.filter.isEmpty())
            entry["filter"] = b.filter.toStdString();
        changes.push_back(std::move(entry));
    }
    const Json payload{{"config",
                        {{"broadcast", {{"ack", false}, {"self", false}}},
                         {"presence", {{"key", ""}}},
                         {"postgres_changes", std::move(changes)}}},
                       {"access_token", m_client->accessToken().toStdString()}};
    // Remembered so that onJoinReply() can see whether the session's token changed while the join
    // was under way.
    m_serverToken = m_client->accessToken();
    // Each join gets a new reference, used both as the message's own and as the join's. The reply
    // is recognised by the first, later messages of this join by the second.
    m_joinRef = m_client->makeRef();
    setState(State::Joining);
    m_rejoinTimer.stop();
    m_joinTimer.start(m_client->options().replyTimeout);
    m_client->push(topic(), QStringLiteral("phx_join"), payload, m_joinRef, m_joinRef);
}

void RealtimeChannel::onMessage(const QString &event, const Json &payload, const Json &ref, const Json &joinRef)
{
    // Lifecycle messages of an earlier join are stale.
    const QString messageJoinRef = realtimeRefText(joinRef);
    // If join 5 timed out and join 8 is under way, a late phx_reply with join reference 5 is
    // dropped here. A message without a join reference cannot be judged and goes on.
    if (isLifecycleEvent(event) && !messageJoinRef.isEmpty() && messageJoinRef != m_joinRef)
        return;
    if (event == QLatin1String("phx_reply")) {
        const QString replyRef = realtimeRefText(ref);
        // A reply counts only if it answers the join or leave being waited for. Replies to other
        // messages, such as a pushed token, are ignored.
        if (m_state == State::Joining && replyRef == m_joinRef)
            onJoinReply(payload);
        else if (m_state == State::Leaving && replyRef == m_leaveRef)
            Q_EMIT leaveFinished();
        return;
    }
    if (event == QLatin1String("postgres_changes")) {
        if (m_state == State::Joined)
            deliver(payload);
        return;
    }
    if (event == QLatin1String("phx_error")) {
        // An errored channel is already due for a retry, so a repeated error neither reports again
        // nor raises the back-off.
        if (m_state == State::Joined || m_state == State::Joining) {
            m_joinTimer.stop();
            setState(State::Errored);
            report(RealtimeStatus::ChannelError, readString(payload, "reason"));
            scheduleRejoin();
        }
        return;
    }
    if (event == QLatin1String("phx_close")) {
        if (m_state == State::Leaving) {
            Q_EMIT leaveFinished();
        } else if (m_state != State::Closed && m_state != State::Idle) {
            // The server ended the channel itself, so it is not sent a leave, and no rejoin
            // follows.
            close(false);
        }
        return;
    }
    if (event == QLatin1String("system")) {
        // Reported only: the state and the timers stay as they are, and the channel remains joined
        // if it was.
        if (readString(payload, "status") == QLatin1String("error"))
            report(RealtimeStatus::ChannelError, readString(payload, "message"));
        return;
    }
    // presence_state, presence_diff, broadcast: nothing here listens to them.
}

void RealtimeChannel::onJoinReply(const Json &payload)
{
    m_joinTimer.stop();
    const Json response = payload.value("response", Json::object());
    // Anything but "ok" is a refusal. It is retried with back-off, since the state is Errored
    // before scheduleRejoin() looks at it.
    if (readString(payload, "status") != QLatin1String("ok")) {
        setState(State::Errored);
        report(RealtimeStatus::ChannelError, response.is_object() ? readString(response, "reason") : QString());
        scheduleRejoin();
        return;
    }
    // The server lists the bindings in the order sent, each with its id.
    const Json listed = response.is_object() ? response.value("postgres_changes", Json::array()) : Json::array();
    // Pairing is by position, so the counts must agree and each entry must repeat its binding's
    // event, schema, table and filter. The first difference ends the loop.
    bool matched = listed.is_array() && listed.size() == m_bindings.size();
    for (size_t i = 0; matched && i < m_bindings.size(); ++i) {
        const Json &entry = listed[i];
        Binding &b = m_bindings[i];
        const auto event = entry.is_object() ? changeEventFrom(readString(entry, "event").toUpper()) : std::nullopt;
        matched = entry.is_object() && event == b.event && readString(entry, "schema") == b.schema
                  && readString(entry, "table") == b.table && readString(entry, "filter") == b.filter
                  && entry.contains("id") && entry["id"].is_number_integer();
        if (matched)
            b.serverId = entry["id"].get<qint64>();
    }
    if (!matched) {
        // Changes could not be told apart: the channel is of no use, and is left.
        report(RealtimeStatus::ChannelError, QStringLiteral("mismatch between server and client bindings for postgres changes"));
        // The handler just called may have closed the channel already, so the state is looked at
        // again. Otherwise close() sends the leave and reports Closed after the error.
        if (m_state == State::Joining)
            close(true);
        return;
    }
    // A successful join starts the back-off over, so a later failure waits as a first attempt
    // does.
    m_rejoinAttempt = 0;
    // Must come before the token is pushed, because pushAccessToken() does nothing in any other
    // state.
    setState(State::Joined);
    // The session may have been renewed while the join was on its way: the server must
    // not keep the token that the join carried until it expires.
    if (m_client && m_client->accessToken() != m_serverToken)
        pushAccessToken(m_client->accessToken());
    report(RealtimeStatus::Subscribed);
}

void RealtimeChannel::onJoinTimeout()
{
    if (m_state != State::Joining)
        return;
    setState(State::Errored);
    // The server may still answer this join: leave it, so a late acceptance is undone.
    if (m_client && m_client->isConnected())
        m_client->push(topic(), QStringLiteral("phx_leave"), Json::object(), m_client->makeRef(), m_joinRef);
    report(RealtimeStatus::TimedOut);
    scheduleRejoin();
}

void RealtimeChannel::scheduleRejoin()
{
    // Callers report before they come here, and a handler may have closed the channel or lost the
    // client meanwhile; then no retry is wanted.
    if (m_state != State::Errored || !m_client)
        return;
    // The counter grows after use: the first retry takes the delay for attempt 0, the next the one
    // for 1.
    m_rejoinTimer.start(m_client->options().backoffFor(m_rejoinAttempt++));
}

void RealtimeChannel::onSocketLost()
{
    m_joinTimer.stop();
    // No answer to the leave can come over a lost socket, so the leave counts as finished.
    if (m_state == State::Leaving) {
        Q_EMIT leaveFinished();
        return;
    }
    // An errored channel keeps its rejoin timer. If it fires while there is no socket, sendJoin()
    // puts the channel back to Joining, and onSocketOpen() sends the join.
    if (m_state != State::Joined && m_state != State::Joining)
        return;
    setState(State::Errored);
    // The rejoin waits for the socket, which the client opens again with its own back-off.
    m_rejoinTimer.stop();
    report(RealtimeStatus::ChannelError, QStringLiteral("the realtime connection was lost"));
}

void RealtimeChannel::onSocketOpen()
{
    // A running rejoin timer means the back-off has not passed yet; the new socket does not cut it
    // short.
    if (m_state == State::Joining || (m_state == State::Errored && !m_rejoinTimer.isActive()))
        sendJoin();
}

void RealtimeChannel::pushAccessToken(const QString &token)
{
    if (m_state != State::Joined || !m_client)
        return; // a join on its way catches up when it is answered
    m_serverToken = token;
    m_client->push(topic(), QStringLiteral("access_token"), Json{{"access_token", token.toStdString()}}, m_client->makeRef(),
                   m_joinRef);
}

void RealtimeChannel::deliver(const Json &payload)
{
    const Json data = payload.value("data", Json::object());
    const Json ids = payload.value("ids", Json::array());
    if (!data.is_object() || !ids.is_array())
        return;
    RealtimeChange change;
    const auto kind = changeEventFrom(readString(data, "type"));
    // "*" is valid in a binding but is not a kind of change, so a message with it is dropped like
    // one of unknown type.
    if (!kind || *kind == ChangeEvent::All)
        return;
    change.kind = *kind;
    change.schema = readString(data, "schema");
    change.table = readString(data, "table");
    change.commitTimestamp = readString(data, "commit_timestamp");
    // A record that is absent or not an object leaves the field at its default, so handlers must
    // expect a change with only one of the two records.
    if (data.contains("record") && data["record"].is_object())
        change.newRecord = data["record"];
    if (data.contains("old_record") && data["old_record"].is_object())
        change.oldRecord = data["old_record"];
    // Handlers are copied first: one may remove the channel or add to it.
    std::vector<ChangeHandler> handlers;
    for (const Binding &b : m_bindings) {
        if (!b.serverId || !b.handler || (b.event != ChangeEvent::All && b.event != change.kind))
            continue;
        // The message names the bindings it is meant for: ids [7, 9] select those with server id 7
        // or 9. A repeated id still selects a binding once, as the search runs per binding.
        const bool named = std::any_of(ids.begin(), ids.end(), [&](const Json &id) {
            return id.is_number_integer() && id.get<qint64>() == *b.serverId;
        });
        if (named)
            handlers.push_back(b.handler);
    }
    for (const ChangeHandler &h : handlers)
        h(change);
}

void RealtimeChannel::close(bool tellServer)
{
    // Read before the state changes, so that closing a channel twice, or one never subscribed,
    // reports nothing.
    const bool wasOpen = m_state != State::Closed && m_state != State::Idle;
    m_joinTimer.stop();
    m_rejoinTimer.stop();
    // Must also run before the state changes, since only a joined or joining channel has something
    // to leave. A join that timed out was left in onJoinTimeout().
    if (tellServer && m_client && m_client->isConnected() && (m_state == State::Joined || m_state == State::Joining))
        m_client->push(topic(), QStringLiteral("phx_leave"), Json::object(), m_client->makeRef(), m_joinRef);
    setState(State::Closed);
    if (wasOpen)
        report(RealtimeStatus::Closed);
    // Checked after the report, whose handler may have made the client go. The client is told even
    // when the channel was already closed.
    if (m_client)
        m_client->channelClosed();
}

// Cuts the channel off from its client in silence: no leave is sent, no status is reported and
// channelClosed() is not called. With the pointer null and the state Closed, later token pushes
// and rejoins do nothing.
void RealtimeChannel::detach()
{
    m_joinTimer.stop();
    m_rejoinTimer.stop();
    m_client = nullptr;
    m_state = State::Closed;
}

} // namespace kelvra::backend_client

#include "moc_realtime_channel.cpp"
