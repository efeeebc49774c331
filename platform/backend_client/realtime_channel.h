#pragma once
// One channel of the realtime connection: a topic ("realtime:" + name) with its Postgres
// change subscriptions. Bindings are added before subscribe(); the status handler then
// hears every SUBSCRIBED, CHANNEL_ERROR, TIMED_OUT and CLOSED over the channel's life,
// as often as they happen (a lost connection, a refused or unanswered join, a rejoin).
// The channel belongs to its client until RealtimeClient::removeChannel.

#include "platform/json/json.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

namespace kelvra::backend_client {

class RealtimeClient;

enum class RealtimeStatus { Subscribed, ChannelError, TimedOut, Closed };
// "SUBSCRIBED", "CHANNEL_ERROR", "TIMED_OUT", "CLOSED".
[[nodiscard]] QString realtimeStatusName(RealtimeStatus status);

// The kinds of change a binding asks for; All is "*".
enum class ChangeEvent { All, Insert, Update, Delete };
[[nodiscard]] QString changeEventName(ChangeEvent event);

struct RealtimeChange {
    ChangeEvent kind = ChangeEvent::Insert; // never All
    Json newRecord = Json::object();        // the new row; empty for a deletion
    Json oldRecord = Json::object();        // the old row (its key at least); empty for an insertion
    QString schema;
    QString table;
    QString commitTimestamp;
};

class RealtimeChannel : public QObject {
    Q_OBJECT
public:
    using ChangeHandler = std::function<void(const RealtimeChange &)>;
    using StatusHandler = std::function<void(RealtimeStatus status, const QString &detail)>;

    enum class State { Idle, Joining, Joined, Errored, Leaving, Closed };
    Q_ENUM(State)

    ~RealtimeChannel() override;

    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] QString topic() const { return QStringLiteral("realtime:") + m_name; }
    [[nodiscard]] State state() const { return m_state; }

    // filter: empty, or "column=eq.value".
    RealtimeChannel &onPostgresChanges(ChangeEvent event, const QString &schema, const QString &table, const QString &filter,
                                       ChangeHandler handler);
    // Joins the topic (opening the connection if needed); the handler may be empty.
    RealtimeChannel &subscribe(StatusHandler handler = {});

Q_SIGNALS:
    void leaveFinished();

private:
    friend class RealtimeClient;
    struct Binding {
        ChangeEvent event;
        QString schema;
        QString table;
        QString filter;
        ChangeHandler handler;
        std::optional<qint64> serverId;
    };

    RealtimeChannel(RealtimeClient *client, QString name);

    // Calls from the client.
    void sendJoin();
    void onMessage(const QString &event, const Json &payload, const Json &ref, const Json &joinRef);
    void onSocketLost();
    void onSocketOpen();
    void pushAccessToken(const QString &token);
    void close(bool tellServer); // CLOSED once; no rejoin
    void detach();

    void onJoinReply(const Json &payload);
    void onJoinTimeout();
    void scheduleRejoin();
    void deliver(const Json &payload);
    void report(RealtimeStatus status, const QString &detail = {});
    void setState(State state);

    QPointer<RealtimeClient> m_client;
    QString m_name;
    std::vector<Binding> m_bindings;
    StatusHandler m_statusHandler;
    State m_state = State::Idle;
    QString m_joinRef;
    QString m_leaveRef;
    QString m_serverToken; // the token the server last had from this channel
    QTimer m_joinTimer;
    QTimer m_rejoinTimer;
    int m_rejoinAttempt = 0;
};

} // namespace kelvra::backend_client
