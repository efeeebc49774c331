/*
 * Runs the single websocket that a client's channels share, and passes frames between it and them.
 * openSocket creates the socket, onSocketConnected marks it open and tells the channels, onText
 * hands each incoming frame to the channels of its topic, and push writes outgoing frames.
 * m_socket and m_open together hold the connection state: a socket that is set but not open is
 * still connecting. A lost socket goes through onSocketGone, which schedules a reconnect while
 * some channel is active; a deliberate close goes through closeSocket, which also cancels a
 * waiting reconnect.
 */
#include "platform/backend_client/realtime_client.h"

#include "platform/async/async.h"
#include "platform/async/log_categories.h"
#include "platform/backend_client/auth_client.h"
#include "platform/backend_client/url_encoding.h"

#include <QDebug>
#include <QWebSocket>
#include <algorithm>

namespace kelvra::backend_client {

namespace {

constexpr char kHeartbeatTopic[] = "phoenix";

QUrl endpointFor(const QUrl &projectUrl, const QString &publishableKey)
{
    QUrl url = UrlEncoding::join(projectUrl, QStringLiteral("/realtime/v1/websocket"),
                                 {{QStringLiteral("apikey"), publishableKey}, {QStringLiteral("vsn"), QStringLiteral("1.0.0")}});
    url.setScheme(projectUrl.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    return url;
}

Json refJson(const QString &ref)
{
    // An empty ref is sent as JSON null, not as "": heartbeats, for instance, carry a null
    // join_ref.
    return ref.isEmpty() ? Json(nullptr) : Json(ref.toStdString());
}

} // namespace

QString realtimeRefText(const Json &ref)
{
    if (ref.is_string())
        return QString::fromStdString(ref.get<std::string>());
    if (ref.is_number_integer())
        return QString::number(ref.get<qint64>());
    return {};
}

std::chrono::milliseconds RealtimeOptions::backoffFor(int attempt) const
{
    // With an empty list the clamp below would get an upper bound of -1, under its lower bound, so
    // this case needs its own answer.
    if (backoff.empty())
        return std::chrono::seconds(1);
    // With the default waits, attempt 0 gives 1 s, attempt 3 gives 10 s and attempt 9 still 10 s.
    return backoff[size_t(std::clamp(attempt, 0, int(backoff.size()) - 1))];
}

// Members are initialised in the order the class declares them, so m_endpoint reads publishableKey
// before the next initialiser moves it away. Keep m_endpoint declared first.
RealtimeClient::RealtimeClient(const QUrl &projectUrl, QString publishableKey, AuthClient *auth, RealtimeOptions options,
                               QObject *parent)
    : QObject(parent), m_endpoint(endpointFor(projectUrl, publishableKey)), m_publishableKey(std::move(publishableKey)),
      m_auth(auth), m_options(std::move(options))
{
    m_heartbeatTimer.setInterval(m_options.heartbeatInterval);
    connect(&m_heartbeatTimer, &QTimer::timeout, this, &RealtimeClient::onHeartbeatTick);
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, &RealtimeClient::openSocket);
    if (auth) {
        // The event travels as an int because the header only forward-declares AuthClient and
        // cannot name its nested enum; onSessionEvent casts it back.
        connect(auth, &AuthClient::authStateChanged, this,
                [this](AuthClient::Event event, const AuthSession &) { onSessionEvent(int(event)); });
    }
}

RealtimeClient::~RealtimeClient()
{
    // Callers may hold a channel longer than the client lives, so each one is detached before the
    // client drops its own reference.
    for (const auto &c : m_channels)
        c->detach();
    m_channels.clear();
    closeSocket();
}

std::shared_ptr<RealtimeChannel> RealtimeClient::channel(const QString &name)
{
    // The constructor is private and open to this class as a friend, which std::make_shared could
    // not use. Names are not checked for duplicates: two calls with one name give two channels,
    // and both hear the topic's frames.
    std::shared_ptr<RealtimeChannel> c(new RealtimeChannel(this, name));
    m_channels.push_back(c);
    return c;
}

QCoro::Task<> RealtimeClient::removeChannel(std::shared_ptr<RealtimeChannel> channel)
{
    if (!channel)
        co_return;
    // The client can be destroyed while the coroutine waits, so members are touched after the wait
    // only if self is still set. The channel itself is kept alive by the by-value parameter.
    QPointer<RealtimeClient> self(this);
    const RealtimeChannel::State state = channel->state();
    // Only a joined or joining channel on an open connection has a topic to leave; in the other
    // cases the code goes straight to the removal below.
    if ((state == RealtimeChannel::State::Joined || state == RealtimeChannel::State::Joining) && isConnected()) {
        channel->m_joinTimer.stop();
        channel->m_leaveRef = makeRef();
        channel->setState(RealtimeChannel::State::Leaving);
        push(channel->topic(), QStringLiteral("phx_leave"), Json::object(), channel->m_leaveRef, channel->m_joinRef);
        const std::chrono::milliseconds limit = m_options.replyTimeout;
        RealtimeChannel *raw = channel.get();
        (void)co_await waitForSignal(raw, &RealtimeChannel::leaveFinished, limit);
        if (!self)
            co_return;
    }
    // Erasing a channel that was removed before finds nothing and does no harm.
    std::erase(m_channels, channel);
    if (channel->state() != RealtimeChannel::State::Closed) {
        channel->m_joinTimer.stop();
        channel->m_rejoinTimer.stop();
        // A channel still Idle was never subscribed, so it is closed without a CLOSED report.
        const bool wasOpen = channel->state() != RealtimeChannel::State::Idle;
        channel->setState(RealtimeChannel::State::Closed);
        if (wasOpen)
            channel->report(RealtimeStatus::Closed);
    }
    channel->detach();
    // The report above can run the caller's status handler, which might destroy the client, so
    // self is tested again.
    if (self)
        channelClosed();
}

void RealtimeClient::setAuth(const QString &accessToken)
{
    m_explicitToken = accessToken;
    const QString token = this->accessToken();
    // The loop runs over a copy, so a change to m_channels during a call cannot invalidate the
    // iteration.
    const auto channels = m_channels;
    for (const auto &c : channels)
        c->pushAccessToken(token);
}

// An explicit token outranks the session's: after setAuth, a renewed session token is not used
// until setAuth gets an empty string or the user signs out.
QString RealtimeClient::accessToken() const
{
    if (!m_explicitToken.isEmpty())
        return m_explicitToken;
    if (m_auth) {
        if (const auto session = m_auth->currentSession(); session && !session->accessToken.isEmpty())
            return session->accessToken;
    }
    // As the hosted client does: without a session the key itself names nobody.
    return m_publishableKey;
}

bool RealtimeClient::isConnected() const
{
    return m_socket && m_open;
}

QString RealtimeClient::makeRef()
{
    // Counting starts at "1" and runs on across reconnects, so a late reply cannot match a ref
    // made for a newer socket.
    return QString::number(++m_ref);
}

void RealtimeClient::push(const QString &topic, const QString &event, const Json &payload, const QString &ref,
                          const QString &joinRef)
{
    // Without an open connection the frame is dropped, not queued.
    if (!isConnected())
        return;
    const Json frame{{"topic", topic.toStdString()}, {"event", event.toStdString()}, {"payload", payload},
                     {"ref", refJson(ref)}, {"join_ref", refJson(joinRef)}};
    m_socket->sendTextMessage(toJsonText(frame));
}

// Errored and Leaving count as active, so a channel waiting to rejoin keeps the socket open and
// reconnecting.
bool RealtimeClient::anyChannelActive() const
{
    return std::any_of(m_channels.begin(), m_channels.end(), [](const auto &c) {
        const auto s = c->state();
        return s != RealtimeChannel::State::Closed && s != RealtimeChannel::State::Idle;
    });
}

void RealtimeClient::ensureConnected()
{
    // While a reconnect is waiting, a new subscriber waits with it instead of cutting the back-off
    // short.
    if (m_socket || m_reconnectTimer.isActive())
        return;
    openSocket();
}

void RealtimeClient::channelClosed()
{
    if (!anyChannelActive())
        closeSocket();
}

void RealtimeClient::openSocket()
{
    // The reconnect timer may fire after another call has already opened a socket; this keeps it
    // to one.
    if (m_socket)
        return;
    m_open = false;
    m_pendingHeartbeat.clear();
    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_socket = socket;
    connect(socket, &QWebSocket::connected, this, &RealtimeClient::onSocketConnected);
    connect(socket, &QWebSocket::textMessageReceived, this, &RealtimeClient::onText);
    // One failure can raise both disconnected and error. The captured pointer lets onSocketGone
    // act on the first and ignore the second, as m_socket has changed by then.
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { onSocketGone(socket); });
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, [this, socket](QAbstractSocket::SocketError) { onSocketGone(socket); });
    socket->open(m_endpoint);
}

void RealtimeClient::closeSocket()
{
    m_reconnectTimer.stop();
    m_heartbeatTimer.stop();
    m_pendingHeartbeat.clear();
    if (!m_socket)
        return;
    QWebSocket *socket = m_socket;
    m_socket = nullptr;
    const bool wasOpen = m_open;
    m_open = false;
    // Signals are cut before close(), or the socket's own disconnected would reach onSocketGone.
    // Deletion is deferred because this may run inside one of the socket's signals.
    socket->disconnect(this);
    socket->close();
    socket->deleteLater();
    if (wasOpen)
        Q_EMIT disconnected();
}

void RealtimeClient::onSocketConnected()
{
    m_open = true;
    // The back-off starts over only once a connection succeeds, so repeated failures move on to
    // the longer waits.
    m_reconnectAttempt = 0;
    m_pendingHeartbeat.clear();
    m_heartbeatTimer.start();
    Q_EMIT connected();
    const auto channels = m_channels;
    for (const auto &c : channels)
        c->onSocketOpen();
}

void RealtimeClient::onSocketGone(QWebSocket *socket)
{
    if (socket != m_socket)
        return;
    const bool wasOpen = m_open;
    // The state is cleared before any signal or channel call, so code reacting to the loss already
    // sees isConnected() as false.
    m_socket = nullptr;
    m_open = false;
    m_heartbeatTimer.stop();
    m_pendingHeartbeat.clear();
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    qCDebug(lcRealtime) << "🔔 realtime: connection lost:" << socket->errorString();
    if (wasOpen)
        Q_EMIT disconnected();
    const auto channels = m_channels;
    for (const auto &c : channels)
        c->onSocketLost();
    // The counter is read before it is raised: the first loss waits backoffFor(0), 1 s by default,
    // and further failures 2, 5 and then 10 s.
    if (anyChannelActive())
        m_reconnectTimer.start(m_options.backoffFor(m_reconnectAttempt++));
}

// With the default 25 s interval, a heartbeat sent 25 s after connecting and left unanswered ends
// the connection at 50 s.
void RealtimeClient::onHeartbeatTick()
{
    if (!isConnected())
        return;
    if (!m_pendingHeartbeat.isEmpty()) {
        // The last heartbeat went unanswered: the connection is taken as dead.
        qCDebug(lcRealtime) << "🔔 realtime: heartbeat unanswered, reconnecting";
        // onSocketGone is used rather than closeSocket because it tells the channels and schedules
        // the reconnect.
        onSocketGone(m_socket);
        return;
    }
    m_pendingHeartbeat = makeRef();
    push(QString::fromLatin1(kHeartbeatTopic), QStringLiteral("heartbeat"), Json::object(), m_pendingHeartbeat, {});
}

void RealtimeClient::onText(const QString &text)
{
    const auto frame = parseJson(text);
    if (!frame || !frame->is_object())
        return;
    const QString topic = readString(*frame, "topic");
    const QString event = readString(*frame, "event");
    const Json payload = frame->value("payload", Json::object());
    const Json ref = frame->value("ref", Json());
    const Json joinRef = frame->value("join_ref", Json());
    if (topic == QLatin1String(kHeartbeatTopic)) {
        // Only the reply to the latest heartbeat counts; one with an older ref leaves it pending.
        if (event == QLatin1String("phx_reply") && realtimeRefText(ref) == m_pendingHeartbeat)
            m_pendingHeartbeat.clear();
        return;
    }
    const auto channels = m_channels; // a handler may remove a channel meanwhile
    for (const auto &c : channels) {
        // The copied list can still hold a channel that no longer belongs to this client, hence
        // the test of m_client. A payload that is not an object reaches the channel as an empty
        // one.
        if (c->topic() == topic && c->m_client == this)
            c->onMessage(event, payload.is_object() ? payload : Json::object(), ref, joinRef);
    }
}

void RealtimeClient::onSessionEvent(int event)
{
    switch (AuthClient::Event(event)) {
    case AuthClient::Event::signedOut: {
        // Cleared so that a token given for the old user is not used by channels subscribed after
        // sign-out.
        m_explicitToken.clear();
        const auto channels = m_channels;
        for (const auto &c : channels)
            c->close(true);
        // Comes after the channels are closed, since push drops whatever they send once the socket
        // is gone.
        closeSocket();
        break;
    }
    case AuthClient::Event::signedIn:
    case AuthClient::Event::tokenRefreshed:
    case AuthClient::Event::initialSession: {
        const QString token = accessToken();
        const auto channels = m_channels;
        for (const auto &c : channels)
            c->pushAccessToken(token);
        break;
    }
    default:
        break;
    }
}

} // namespace kelvra::backend_client

#include "moc_realtime_client.cpp"
