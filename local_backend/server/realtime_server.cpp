/*
 * Keeps the open realtime sockets and fans messages out to the channels joined on them. A TCP
 * socket handed in becomes a connection once its websocket handshake is done; after that, row
 * changes, broadcasts and presence go out by walking the connection list and looking into the
 * connections' channel maps. Row changes take the longest path: follow starts capture on a table,
 * then publishPending drains the log, matches subscriptions, asks the read rule who may see the
 * row, and sends.
 */
#include "local_backend/server/realtime_server.h"

#include "local_backend/server/server_clock.h"
#include "local_backend/server/change_log.h"
#include "local_backend/server/change_subscription.h"
#include "local_backend/server/log_categories.h"
#include "local_backend/server/read_rule.h"
#include "local_backend/server/realtime_connection.h"
#include "local_backend/server/rest_query.h"

#include <QDebug>
#include <QSet>
#include <QTcpSocket>
#include <QWebSocket>
#include <map>

namespace kelvra::backend {

namespace {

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

// Walks the table's columns rather than the stored keys: a column missing from the row goes
// through outputValue as null, and a stored key that is no column is dropped.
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
    // The owner column is added only if the table has it and the key doesn't already hold it.
    // Primary key names get no such test, so each must name a real column, since the lookup below
    // is dereferenced directly.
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
    // An INSERT carries only record, a DELETE only old_record, and an UPDATE both.
    if (change.kind != QLatin1String("DELETE"))
        data["record"] = shapedRow(table, change.newRow);
    if (change.kind != QLatin1String("INSERT"))
        data["old_record"] = oldIdentity(table, change.oldRow);
    return data;
}

} // namespace

RealtimeServer::RealtimeServer(Database &db, const ApiCatalogue &catalogue, const AccessKeys &keys, const ServerClock &clock,
                               QObject *parent)
    : QObject(parent), m_db(db), m_catalogue(catalogue), m_keys(keys), m_clock(clock),
      m_server(QStringLiteral("kelvra-local-realtime"), QWebSocketServer::NonSecureMode)
{
    connect(&m_server, &QWebSocketServer::newConnection, this, &RealtimeServer::onNewConnection);
}

RealtimeServer::~RealtimeServer()
{
    // Connections hold a pointer back to this server, so they are deleted while its members still
    // exist.
    close();
}

void RealtimeServer::takeConnection(QTcpSocket *socket)
{
    // The handshake finishes later, and onNewConnection picks the socket up then; until that point
    // it isn't in m_connections.
    m_server.handleConnection(socket);
}

void RealtimeServer::onNewConnection()
{
    // One signal may stand for several finished handshakes, so the queue is emptied until it gives
    // null.
    while (QWebSocket *socket = m_server.nextPendingConnection())
        m_connections.append(new RealtimeConnection(this, socket));
}

bool RealtimeServer::follow(const TableSpec &table)
{
    if (m_followed.contains(table.name))
        return true;
    try {
        // The name is remembered only after capture succeeds, so a failed table is tried again on
        // the next call.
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
    // A call made while a pass is running returns at once, and changes logged after that pass's
    // drain wait for a later call. The flag is cleared only at the end, so an early return added
    // in between would stop all later publishing.
    if (m_publishing)
        return;
    m_publishing = true;
    std::vector<CapturedChange> changes;
    try {
        // If this throws, changes stays empty and the pass still goes on to end expired channels.
        changes = ChangeLog::drain(m_db);
    } catch (const DatabaseError &e) {
        qCWarning(lcBackend) << "❌ backend: realtime changes unreadable:" << e.message();
    }
    const QDateTime now = m_clock.now();
    // Checked before every delivery: a channel whose token has expired hears no more.
    for (RealtimeConnection *connection : std::as_const(m_connections))
        connection->endExpiredChannels(now);
    const QString commitTimestamp = timestampText(now);
    // topic and channel point into a connection's channel map, so no channel may be removed
    // between collecting the deliveries and sending them.
    struct Delivery {
        RealtimeConnection *connection;
        const QString *topic;
        const RealtimeChannel *channel;
        Json ids;
    };
    for (const CapturedChange &change : changes) {
        const TableSpec *table = m_catalogue.table(change.table);
        if (!table || m_connections.isEmpty())
            continue;
        // A delete has only its old row to judge. An update is judged by its new row alone, so a
        // subscription that matched only the old values hears nothing of it.
        const Json &row = change.kind == QLatin1String("DELETE") ? change.oldRow : change.newRow;
        std::vector<Delivery> deliveries;
        QList<Caller> callers;
        QSet<QString> seen;
        for (RealtimeConnection *connection : std::as_const(m_connections)) {
            for (const auto &[topic, channel] : connection->channels()) {
                Json ids = Json::array();
                for (const ChangeSubscription &s : channel.subscriptions) {
                    // Tables are compared by address, so a subscription must hold the pointer this
                    // catalogue gives out. A channel with two matching subscriptions, say ids 1
                    // and 2, gets one frame with both ids.
                    if (s.table == table && s.wants(change.kind) && s.matches(row))
                        ids.push_back(s.id);
                }
                if (ids.empty())
                    continue;
                // readersOf answers with user ids, so one caller per id is passed on, however many
                // channels that user has joined.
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
            // When the rule can't be evaluated, readers stays empty: nobody receives this change,
            // and the loop moves on to the next.
            readers = readersOf(m_db, *table, callers, row);
        } catch (const DatabaseError &e) {
            qCWarning(lcBackend) << "❌ backend: realtime read rule failed:" << e.message();
        }
        // The change's data is written out once; each frame wraps it with its own topic.
        const QByteArray data = toJsonBytes(changeData(*table, change, commitTimestamp));
        for (const Delivery &d : deliveries) {
            if (!readers.contains(d.channel->caller.userId))
                continue;
            const QByteArray payload = "{\"ids\":" + toJsonBytes(d.ids) + ",\"data\":" + data + '}';
            d.connection->sendText(realtimeFrameAround(d.connection->vsn() == RealtimeVsn::V2, toJsonBytes(Json(d.topic->toStdString())),
                                                       "postgres_changes", payload, nullptr, d.channel->joinRef));
        }
    }
    m_publishing = false;
}

// Returns how many channels the message was sent to. A null sender matches no member, so then
// nobody is skipped. Private and public channels with the same topic are separate audiences.
int RealtimeServer::broadcast(const QString &topic, bool isPrivate, const UserBroadcast &message, const RealtimeChannel *sender)
{
    // Each form is written once, for whichever members need it.
    QByteArray binary;
    QByteArray objectText;
    QByteArray arrayText;
    int reached = 0;
    for (RealtimeConnection *connection : std::as_const(m_connections)) {
        const auto it = connection->channels().find(topic);
        if (it == connection->channels().end() || it->second.isPrivate != isPrivate)
            continue;
        const RealtimeChannel &member = it->second;
        // The sender is recognised by address, so it must point at the entry in its connection's
        // channel map; a copy would hear its own message.
        if (&member == sender && !member.broadcastSelf)
            continue;
        if (connection->vsn() == RealtimeVsn::V2) {
            // Empty means not written yet, but also that the names don't fit; in that case the
            // attempt is repeated for each 2.0.0 member before falling back to JSON.
            if (binary.isEmpty())
                binary = binaryBroadcastFrame(topic, message);
            if (!binary.isEmpty()) {
                connection->sendBinary(binary);
                ++reached;
                continue;
            }
            // Names too long for the binary form go as JSON.
            if (message.binary)
                continue;
            // Both refs are null because this one text is shared by members that joined with
            // different refs.
            if (arrayText.isEmpty())
                arrayText = realtimeFrameBytes(true, topic, "broadcast", broadcastPayload(message), nullptr, nullptr);
            connection->sendText(arrayText);
            ++reached;
        } else if (!message.binary) { // 1.0.0 has no form for bytes
            if (objectText.isEmpty())
                objectText = realtimeFrameBytes(false, topic, "broadcast", broadcastPayload(message), nullptr, nullptr);
            connection->sendText(objectText);
            ++reached;
        }
    }
    return reached;
}

Json RealtimeServer::presenceState(const QString &topic, bool isPrivate) const
{
    Json state = Json::object();
    for (const RealtimeConnection *connection : m_connections) {
        const auto it = connection->channels().find(topic);
        if (it == connection->channels().end() || it->second.isPrivate != isPrivate || it->second.presenceMeta.is_null())
            continue;
        // Indexing creates a null entry the first time a key is seen, and the test below turns it
        // into an object. Two sockets tracking under the same key share one entry with two metas.
        Json &entry = state[it->second.presenceKey.toStdString()];
        if (!entry.is_object())
            entry = Json{{"metas", Json::array()}};
        entry["metas"].push_back(it->second.presenceMeta);
    }
    return state;
}

void RealtimeServer::presenceDiff(const QString &topic, bool isPrivate, const Json &joins, const Json &leaves)
{
    const Json diff{{"joins", joins}, {"leaves", leaves}};
    for (RealtimeConnection *connection : std::as_const(m_connections)) {
        const auto it = connection->channels().find(topic);
        // Members that track nothing themselves are told as well. The push is made per channel, so
        // it can take the form of that member's socket.
        if (it != connection->channels().end() && it->second.isPrivate == isPrivate)
            connection->push(it->second, "presence_diff", diff);
    }
}

QString RealtimeServer::nextPresenceRef()
{
    // The counter is written in base 36 and only goes up, so refs don't repeat while the server
    // lives: 35 gives "FZ" and 36 gives "F10".
    return QStringLiteral("F") + QString::number(m_nextPresenceRef++, 36).toUpper();
}

int RealtimeServer::dropConnections()
{
    // A copy is walked, so the loop holds even if an abort changes m_connections; the count
    // returned is the number at the start.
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
        // One entry per joined channel, whether or not it subscribes to changes, so a user on two
        // channels is listed twice. A channel without an expiry shows null.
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
    // The list is emptied before the first abort, so whatever runs during the aborts finds no
    // connection that is about to be deleted. A second call, such as the destructor's after an
    // explicit close, has none left to delete.
    m_connections.clear();
    for (RealtimeConnection *c : connections) {
        c->abort();
        delete c;
    }
    m_server.close();
}

} // namespace kelvra::backend

#include "moc_realtime_server.cpp"
