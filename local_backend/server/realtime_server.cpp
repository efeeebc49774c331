#include "local_backend/server/realtime_server.h"

#include "local_backend/server/server_clock.h"
#include "local_backend/server/change_log.h"
#include "local_backend/server/change_subscription.h"
#include "local_backend/server/log_categories.h"
#include "local_backend/server/read_rule.h"
#include "local_backend/server/rest_query.h"
#include "platform/json/json_depth.h"

#include <QDebug>
#include <QSet>
#include <QTcpSocket>
#include <QWebSocket>
#include <map>

namespace kelvra::backend {

namespace {

constexpr char kTopicPrefix[] = "realtime:";

// Nested deeper than any frame of the protocol: refused before parsing.
constexpr int kMaxFrameDepth = 32;


struct Frame {
    QString topic;
    QString event;
    Json payload = Json::object();
    Json ref = nullptr;
    Json joinRef = nullptr;
};

std::optional<Frame> parseFrame(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (jsonNestedDeeperThan(bytes, kMaxFrameDepth))
        return std::nullopt;
    const auto json = parseJson(bytes);
    if (!json || !json->is_object())
        return std::nullopt;
    const Json &o = *json;
    if (!o.contains("topic") || !o["topic"].is_string() || !o.contains("event") || !o["event"].is_string())
        return std::nullopt;
    Frame f;
    f.topic = readString(o, "topic");
    f.event = readString(o, "event");
    if (o.contains("payload") && o["payload"].is_object())
        f.payload = o["payload"];
    if (o.contains("ref") && (o["ref"].is_string() || o["ref"].is_number_integer()))
        f.ref = o["ref"];
    if (o.contains("join_ref") && (o["join_ref"].is_string() || o["join_ref"].is_number_integer()))
        f.joinRef = o["join_ref"];
    return f;
}

Json message(const QString &topic, const char *event, Json payload, const Json &ref, const Json &joinRef)
{
    return Json{{"topic", topic.toStdString()}, {"event", event}, {"payload", std::move(payload)}, {"ref", ref}, {"join_ref", joinRef}};
}

const char *postgresType(ColumnType type)
{
    switch (type) {
    case ColumnType::Text:
        return "text";
    case ColumnType::Integer:
        return "int8";
    case ColumnType::Real:
        return "float8";
    case ColumnType::Boolean:
        return "bool";
    case ColumnType::Json:
        return "jsonb";
    case ColumnType::Timestamp:
        return "timestamptz";
    }
    return "text";
}

Json shapedRow(const TableSpec &table, const Json &stored)
{
    Json out = Json::object();
    for (const ColumnSpec &c : table.columns) {
        const std::string key = c.name.toStdString();
        out[key] = outputValue(c, stored.value(key, Json()));
    }
    return out;
}

// What an old row carries on the wire: its primary key and owner, as the hosted service
// sends without a full replica identity.
Json oldIdentity(const TableSpec &table, const Json &stored)
{
    Json out = Json::object();
    QStringList keep = table.primaryKey;
    if (table.column(table.ownerColumn) && !keep.contains(table.ownerColumn))
        keep << table.ownerColumn;
    for (const QString &name : keep) {
        const std::string key = name.toStdString();
        out[key] = outputValue(*table.column(name), stored.value(key, Json()));
    }
    return out;
}

// The "data" of a change event, as subscribers receive it.
Json changeData(const TableSpec &table, const CapturedChange &change, const QString &commitTimestamp)
{
    Json columns = Json::array();
    for (const ColumnSpec &c : table.columns)
        columns.push_back(Json{{"name", c.name.toStdString()}, {"type", postgresType(c.type)}});
    Json data{{"schema", "public"}, {"table", table.name.toStdString()}, {"commit_timestamp", commitTimestamp.toStdString()},
              {"type", change.kind.toStdString()}, {"columns", std::move(columns)}, {"errors", nullptr}};
    if (change.kind != QLatin1String("DELETE"))
        data["record"] = shapedRow(table, change.newRow);
    if (change.kind != QLatin1String("INSERT"))
        data["old_record"] = oldIdentity(table, change.oldRow);
    return data;
}

} // namespace

// One websocket and the channels joined over it.
class RealtimeConnection : public QObject {
public:
    struct Channel {
        Json joinRef;
        Caller caller;
        std::vector<ChangeSubscription> subscriptions;
        std::optional<qint64> tokenExpiresAt; // the token's "exp"; none for nobody's channel
    };

    RealtimeConnection(RealtimeServer *server, QWebSocket *socket) : QObject(server), m_server(server), m_socket(socket)
    {
        socket->setParent(this);
        socket->setMaxAllowedIncomingMessageSize(RealtimeServer::kMaxMessageBytes);
        socket->setMaxAllowedIncomingFrameSize(RealtimeServer::kMaxMessageBytes);
        connect(socket, &QWebSocket::textMessageReceived, this, &RealtimeConnection::onText);
        connect(socket, &QWebSocket::disconnected, this, [this] {
            m_server->m_connections.removeAll(this);
            deleteLater();
        });
    }

    void send(const Json &frame)
    {
        if (m_socket->state() == QAbstractSocket::ConnectedState)
            m_socket->sendTextMessage(toJsonText(frame));
    }

    void sendText(const QString &frame)
    {
        if (m_socket->state() == QAbstractSocket::ConnectedState)
            m_socket->sendTextMessage(frame);
    }

    void abort() { m_socket->abort(); }

    [[nodiscard]] const std::map<QString, Channel> &channels() const { return m_channels; }

    // Ends every channel whose token has expired by now, as the hosted service does: a
    // system error on the channel, then its close. Nothing more reaches it; a join with a
    // fresh token opens it again.
    void endExpiredChannels(const QDateTime &now)
    {
        const qint64 nowSecs = now.toSecsSinceEpoch();
        for (auto it = m_channels.begin(); it != m_channels.end();) {
            const std::optional<qint64> expiresAt = it->second.tokenExpiresAt;
            if (!expiresAt || *expiresAt > nowSecs) {
                ++it;
                continue;
            }
            const QString topic = it->first;
            const Json joinRef = it->second.joinRef;
            it = m_channels.erase(it);
            shutDown(topic, joinRef, QStringLiteral("Token has expired %1 seconds ago").arg(nowSecs - *expiresAt));
        }
    }

private:
    void onText(const QString &text)
    {
        const auto frame = parseFrame(text);
        if (!frame)
            return; // not a frame of the protocol: nothing to answer
        try {
            handle(*frame);
        } catch (const std::exception &e) {
            qCWarning(lcBackend) << "❌ backend: realtime frame failed:" << e.what();
            if (frame->topic.startsWith(QLatin1String(kTopicPrefix)))
                reply(*frame, false, Json{{"reason", "internal error"}});
        }
    }

    void handle(const Frame &f)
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
            join(f);
            return;
        }
        const auto channel = m_channels.find(f.topic);
        if (channel == m_channels.end()) {
            if (!f.ref.is_null())
                reply(f, false, Json{{"reason", "unmatched topic"}});
            return;
        }
        if (f.event == QLatin1String("phx_leave")) {
            const Json joinRef = channel->second.joinRef;
            m_channels.erase(channel);
            send(message(f.topic, "phx_reply", Json{{"status", "ok"}, {"response", Json::object()}}, f.ref, joinRef));
            send(message(f.topic, "phx_close", Json::object(), joinRef, joinRef));
        } else if (f.event == QLatin1String("access_token")) {
            renewToken(channel->second, f);
        }
        // Broadcast and presence messages are accepted and go nowhere: nothing here uses them.
    }

    // A join's reply names the join (its ref, when it sent no join_ref); others echo theirs.
    void reply(const Frame &f, bool ok, Json response)
    {
        const Json joinRef = f.event == QLatin1String("phx_join") && f.joinRef.is_null() ? f.ref : f.joinRef;
        send(message(f.topic, "phx_reply", Json{{"status", ok ? "ok" : "error"}, {"response", std::move(response)}}, f.ref, joinRef));
    }

    // The caller a token names; nullopt (with the reason) for a token that is refused.
    std::optional<Caller> callerFor(const Json &payload, QString *reason) const
    {
        if (!payload.contains("access_token") || payload["access_token"].is_null())
            return Caller{};
        if (!payload["access_token"].is_string()) {
            *reason = QStringLiteral("Invalid token");
            return std::nullopt;
        }
        const auto bearer = m_server->m_keys.callerForToken(readString(payload, "access_token").toUtf8(), m_server->m_clock.now());
        switch (bearer.state) {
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

    void join(const Frame &f)
    {
        if (!f.topic.startsWith(QLatin1String(kTopicPrefix)) || f.topic.size() == qsizetype(sizeof(kTopicPrefix) - 1)) {
            reply(f, false, Json{{"reason", "unmatched topic"}});
            return;
        }
        auto refuse = [&](const QString &reason) { reply(f, false, Json{{"reason", reason.toStdString()}}); };
        QString reason;
        const auto caller = callerFor(f.payload, &reason);
        if (!caller)
            return refuse(reason);
        const Json config = f.payload.value("config", Json::object());
        const Json entries = config.is_object() ? config.value("postgres_changes", Json::array()) : Json();
        if (!entries.is_array())
            return refuse(QStringLiteral("postgres_changes must be a list"));
        std::vector<ChangeSubscription> subscriptions;
        for (const Json &entry : entries) {
            auto parsed = parseChangeSubscription(entry, m_server->m_catalogue);
            if (auto *why = std::get_if<QString>(&parsed))
                return refuse(*why);
            ChangeSubscription s = std::get<ChangeSubscription>(std::move(parsed));
            if (s.table->subscribeRule && !s.table->subscribeRule(m_server->m_db, *caller, s.filterColumn, s.filterValue))
                return refuse(QStringLiteral("unauthorized: you may not follow %1 with this filter").arg(s.table->name));
            if (!m_server->follow(*s.table))
                return refuse(QStringLiteral("cannot follow %1 now").arg(s.table->name));
            subscriptions.push_back(std::move(s));
        }
        Json listed = Json::array();
        for (ChangeSubscription &s : subscriptions) {
            s.id = m_server->m_nextSubscriptionId++;
            listed.push_back(s.toJson());
        }
        const Json joinRef = f.joinRef.is_null() ? f.ref : f.joinRef;
        m_channels[f.topic] = Channel{joinRef, *caller, std::move(subscriptions), tokenExpiry(*caller)};
        reply(f, true, Json{{"postgres_changes", listed}});
        const QString name = f.topic.mid(qsizetype(sizeof(kTopicPrefix) - 1));
        if (!listed.empty())
            send(message(f.topic, "system",
                         Json{{"status", "ok"}, {"message", "Subscribed to PostgreSQL"}, {"extension", "postgres_changes"},
                              {"channel", name.toStdString()}},
                         nullptr, joinRef));
        send(message(f.topic, "presence_state", Json::object(), nullptr, joinRef));
    }

    static std::optional<qint64> tokenExpiry(const Caller &caller)
    {
        return caller.isSignedIn() ? optInt(caller.claims, "exp") : std::nullopt;
    }

    // A renewed token keeps the channel (and moves its end); one that does not verify,
    // or has expired too, ends it.
    void renewToken(Channel &channel, const Frame &f)
    {
        QString reason;
        if (const auto caller = callerFor(f.payload, &reason)) {
            channel.caller = *caller;
            channel.tokenExpiresAt = tokenExpiry(*caller);
            return;
        }
        const Json joinRef = channel.joinRef;
        m_channels.erase(f.topic);
        shutDown(f.topic, joinRef, reason);
    }

    void shutDown(const QString &topic, const Json &joinRef, const QString &reason)
    {
        const QString name = topic.mid(qsizetype(sizeof(kTopicPrefix) - 1));
        send(message(topic, "system",
                     Json{{"status", "error"}, {"message", reason.toStdString()}, {"extension", "system"},
                          {"channel", name.toStdString()}},
                     nullptr, joinRef));
        send(message(topic, "phx_close", Json::object(), nullptr, joinRef));
    }

    RealtimeServer *m_server;
    QWebSocket *m_socket;
    std::map<QString, Channel> m_channels;
};

RealtimeServer::RealtimeServer(Database &db, const ApiCatalogue &catalogue, const AccessKeys &keys, const ServerClock &clock,
                               QObject *parent)
    : QObject(parent), m_db(db), m_catalogue(catalogue), m_keys(keys), m_clock(clock),
      m_server(QStringLiteral("kelvra-local-realtime"), QWebSocketServer::NonSecureMode)
{
    connect(&m_server, &QWebSocketServer::newConnection, this, &RealtimeServer::onNewConnection);
}

RealtimeServer::~RealtimeServer()
{
    close();
}

void RealtimeServer::takeConnection(QTcpSocket *socket)
{
    m_server.handleConnection(socket);
}

void RealtimeServer::onNewConnection()
{
    while (QWebSocket *socket = m_server.nextPendingConnection())
        m_connections.append(new RealtimeConnection(this, socket));
}

bool RealtimeServer::follow(const TableSpec &table)
{
    if (m_followed.contains(table.name))
        return true;
    try {
        ChangeLog::capture(m_db, table);
    } catch (const DatabaseError &e) {
        qCWarning(lcBackend) << "❌ backend: realtime cannot capture" << table.name << e.message();
        return false;
    }
    m_followed.insert(table.name);
    return true;
}

void RealtimeServer::publishPending()
{
    if (m_publishing)
        return;
    m_publishing = true;
    std::vector<CapturedChange> changes;
    try {
        changes = ChangeLog::drain(m_db);
    } catch (const DatabaseError &e) {
        qCWarning(lcBackend) << "❌ backend: realtime changes unreadable:" << e.message();
    }
    const QDateTime now = m_clock.now();
    // Checked before every delivery: a channel whose token has expired hears no more.
    for (RealtimeConnection *connection : std::as_const(m_connections))
        connection->endExpiredChannels(now);
    const QString commitTimestamp = timestampText(now);
    struct Delivery {
        RealtimeConnection *connection;
        const QString *topic;
        const RealtimeConnection::Channel *channel;
        Json ids;
    };
    for (const CapturedChange &change : changes) {
        const TableSpec *table = m_catalogue.table(change.table);
        if (!table || m_connections.isEmpty())
            continue;
        const Json &row = change.kind == QLatin1String("DELETE") ? change.oldRow : change.newRow;
        std::vector<Delivery> deliveries;
        QList<Caller> callers;
        QSet<QString> seen;
        for (RealtimeConnection *connection : std::as_const(m_connections)) {
            for (const auto &[topic, channel] : connection->channels()) {
                Json ids = Json::array();
                for (const ChangeSubscription &s : channel.subscriptions) {
                    if (s.table == table && s.wants(change.kind) && s.matches(row))
                        ids.push_back(s.id);
                }
                if (ids.empty())
                    continue;
                if (!seen.contains(channel.caller.userId)) {
                    seen.insert(channel.caller.userId);
                    callers << channel.caller;
                }
                deliveries.push_back({connection, &topic, &channel, std::move(ids)});
            }
        }
        if (deliveries.empty())
            continue;
        QSet<QString> readers;
        try {
            readers = readersOf(m_db, *table, callers, row);
        } catch (const DatabaseError &e) {
            qCWarning(lcBackend) << "❌ backend: realtime read rule failed:" << e.message();
        }
        // The change's data is written out once; each frame wraps it with its own topic.
        const QByteArray data = toJsonBytes(changeData(*table, change, commitTimestamp));
        for (const Delivery &d : deliveries) {
            if (!readers.contains(d.channel->caller.userId))
                continue;
            const QByteArray frame = "{\"topic\":" + toJsonBytes(Json(d.topic->toStdString()))
                                     + ",\"event\":\"postgres_changes\",\"payload\":{\"ids\":" + toJsonBytes(d.ids)
                                     + ",\"data\":" + data + "},\"ref\":null,\"join_ref\":" + toJsonBytes(d.channel->joinRef) + '}';
            d.connection->sendText(QString::fromUtf8(frame));
        }
    }
    m_publishing = false;
}

int RealtimeServer::dropConnections()
{
    const QList<RealtimeConnection *> connections = m_connections;
    for (RealtimeConnection *c : connections)
        c->abort();
    return int(connections.size());
}

Json RealtimeServer::state() const
{
    qint64 channels = 0;
    Json subscribers = Json::array();
    for (const RealtimeConnection *c : m_connections) {
        channels += qint64(c->channels().size());
        for (const auto &[topic, channel] : c->channels())
            subscribers.push_back(Json{{"topic", topic.toStdString()},
                                       {"user_id", channel.caller.userId.toStdString()},
                                       {"token_expires_at", channel.tokenExpiresAt ? Json(*channel.tokenExpiresAt) : Json()}});
    }
    return Json{{"connections", m_connections.size()}, {"channels", channels}, {"answer_heartbeats", m_answerHeartbeats},
                {"subscribers", subscribers}};
}

void RealtimeServer::close()
{
    const QList<RealtimeConnection *> connections = m_connections;
    m_connections.clear();
    for (RealtimeConnection *c : connections) {
        c->abort();
        delete c;
    }
    m_server.close();
}

} // namespace kelvra::backend

#include "moc_realtime_server.cpp"
