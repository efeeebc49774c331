#pragma once
// What the backend serves beyond auth: the REST tables with their columns and access
// rules, the remote procedures, and the seed data steps. Each subsystem fills it from
// its own file under rpc/ (see rpc/rpc_modules.h).

#include "platform/json/json.h"
#include "local_backend/server/database.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kelvra::backend {

enum class ColumnType { Text, Integer, Real, Boolean, Json, Timestamp };

// A value the backend fills in when a new row leaves the column out.
enum class AutoValue { None, Uuid, Now, CallerId };

struct ColumnSpec {
    QString name;
    ColumnType type = ColumnType::Text;
    bool nullable = true;
    AutoValue autoValue = AutoValue::None;
    Json defaultValue = nullptr; // used when there is no auto value; null: NULL
    // Ordered as the hosted database's Portuguese collation orders words ("Pará" <
    // "Paraíba" < "Paraná"), not by bytes.
    bool wordOrder = false;

    [[nodiscard]] ColumnSpec notNull() const { ColumnSpec c = *this; c.nullable = false; return c; }
    [[nodiscard]] ColumnSpec byDefault(Json value) const { ColumnSpec c = *this; c.defaultValue = std::move(value); return c; }
    [[nodiscard]] ColumnSpec autoFill(AutoValue v) const { ColumnSpec c = *this; c.autoValue = v; return c; }
    [[nodiscard]] ColumnSpec inWordOrder() const { ColumnSpec c = *this; c.wordOrder = true; return c; }
};

namespace col {
[[nodiscard]] inline ColumnSpec text(const QString &n) { return {n, ColumnType::Text}; }
[[nodiscard]] inline ColumnSpec integer(const QString &n) { return {n, ColumnType::Integer}; }
[[nodiscard]] inline ColumnSpec real(const QString &n) { return {n, ColumnType::Real}; }
[[nodiscard]] inline ColumnSpec boolean(const QString &n) { return {n, ColumnType::Boolean}; }
[[nodiscard]] inline ColumnSpec json(const QString &n) { return {n, ColumnType::Json}; }
[[nodiscard]] inline ColumnSpec timestamp(const QString &n) { return {n, ColumnType::Timestamp}; }
} // namespace col

// Who may do an operation on a table, as a row-level policy would say it.
enum class Access {
    None,    // nobody through REST (procedures may still write)
    Public,  // anyone with the publishable key
    Own,     // signed-in callers, on the rows whose owner column is their user id
    Rule,    // the rows for which the table's row rule holds (select only; see TableSpec::readRule)
};

struct TablePolicy {
    Access select = Access::None;
    Access insert = Access::None;
    Access update = Access::None;
    Access remove = Access::None;

    [[nodiscard]] static TablePolicy ownRows() { return {Access::Own, Access::Own, Access::Own, Access::Own}; }
    [[nodiscard]] static TablePolicy publicRead() { return {Access::Public, Access::None, Access::None, Access::None}; }
    [[nodiscard]] static TablePolicy ownReadOnly() { return {Access::Own, Access::None, Access::None, Access::None}; }
    [[nodiscard]] static TablePolicy closed() { return {}; }
};

// The identity a request acts as: the signed-in user, or nobody (the publishable key).
struct Caller {
    QString role = QStringLiteral("anon"); // "anon" or "authenticated"
    QString userId;                        // the token's "sub"; empty for anon
    QString sessionId;
    QString email;
    Json claims = Json::object();

    [[nodiscard]] bool isSignedIn() const { return !userId.isEmpty(); }
};

struct TableSpec {
    QString name;
    std::vector<ColumnSpec> columns;
    QStringList primaryKey;
    std::vector<QStringList> uniqueKeys;
    TablePolicy policy;
    QString ownerColumn = QStringLiteral("user_id"); // for Access::Own
    // The columns a REST update may set, as column grants would; empty: every column.
    QStringList updatableColumns;
    // Checks a value a REST write sends for a column: the refusal's text, or empty when
    // the value may be kept (a CHECK constraint of the hosted table).
    std::function<QString(const QString &column, const Json &value)> checkValue;
    // Runs inside a REST insert's or upsert's transaction before each row is written, with
    // the row as sent, the owner column set to the caller, and the server clock's now:
    // throws RpcError to refuse the whole write, as a trigger of the hosted table that
    // raises an exception does.
    std::function<void(Database &, const Caller &, const Json &row, const QDateTime &now)> beforeInsert;

    // For a select policy of Access::Rule: an SQL condition over the table's columns
    // (written as <table>.<column>), each "?" in it bound to the caller's user id (NULL for
    // nobody). One rule serves REST reads and realtime deliveries alike.
    QString readRule;
    // The order a REST read without "order=" returns the rows in, as the hosted table's
    // storage order would (an SQL ORDER BY list of its columns); empty: unspecified.
    QString storedOrder;
    // Who may follow the table's changes through realtime, asked at join for each change
    // subscription; column and value are those of its "column=eq.value" filter (empty
    // without one). Unset: whoever may read the table.
    std::function<bool(Database &, const Caller &, const QString &column, const QString &value)> subscribeRule;

    [[nodiscard]] const ColumnSpec *column(const QString &name) const;
    // Whether cols (in any order) are the primary key or one of the unique keys.
    [[nodiscard]] bool isUniqueKey(const QStringList &cols) const;
};

// A refusal from a remote procedure, sent in PostgREST's error form. The default is a
// business refusal: HTTP 400 with code "P0001" and the message as its text.
class RpcError : public std::runtime_error {
public:
    explicit RpcError(QString message, QString code = QStringLiteral("P0001"), int status = 400,
                      Json details = nullptr, Json hint = nullptr);
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const QString &code() const { return m_code; }
    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] const Json &details() const { return m_details; }
    [[nodiscard]] const Json &hint() const { return m_hint; }

private:
    QString m_message;
    QString m_code;
    int m_status;
    Json m_details;
    Json m_hint;
};

struct RpcCall {
    QString name;
    Json params;      // always an object
    Caller caller;
    Database &db;
    QDateTime now;    // the server clock, UTC
    // The backend's address for this run (http://127.0.0.1:PORT): replies that name
    // files write their URLs from it, so stored rows survive a new port.
    QUrl baseUrl;
    // The client's address as the socket reports it (empty for calls made in-process).
    QString peerAddress;

    // The caller's user id; an anonymous call is refused as PostgREST refuses a function
    // that the anonymous role may not execute (401, "42501").
    [[nodiscard]] QString requireUser() const;
};

// The reply of a procedure: its JSON value, sent with 200; a null value answers 204,
// as a function returning void does.
using RpcHandler = std::function<Json(RpcCall &)>;

struct RpcParam {
    QString name;
    bool required = true;
};

struct ProcedureSpec {
    QString name;
    std::vector<RpcParam> params; // the named parameters it accepts
    RpcHandler handler;
};

// A test control of a subsystem, served under /__test/<name> only with test controls on:
// the request's JSON body in, the reply's JSON out (null answers 204); a refusal throws
// RpcError, answered with its status and the message.
using TestControlHandler = std::function<Json(Database &, const Json &body, const QDateTime &now)>;
// The "user_id" a test control's body names; a body without one is refused.
[[nodiscard]] QString requiredUserId(const Json &body);

struct SeedStep {
    QString name;
    int version = 1;                  // raising it runs the step again on the next start
    std::function<void(Database &, const QDateTime &now)> load;
};

class ApiCatalogue {
public:
    void addTable(TableSpec table);
    void addProcedure(const QString &name, std::vector<RpcParam> params, RpcHandler handler);
    void addSeed(SeedStep step);
    void addTestControl(const QString &name, TestControlHandler handler);
    // Runs on every start after the seed steps, with this run's address: stored rows that
    // name the backend's own files or pages follow a new port.
    using StartStep = std::function<void(Database &, const QUrl &baseUrl)>;
    void addStartStep(StartStep step);
    // Work that falls due with time (rooms whose wait ran out, say): the backend runs every
    // sweep on a timer and whenever a test moves its clock, each in a transaction of its
    // own, so what a sweep writes reaches realtime listeners when it happens.
    using Sweep = std::function<void(Database &, const QDateTime &now)>;
    void addSweep(Sweep sweep) { m_sweeps.push_back(std::move(sweep)); }
    [[nodiscard]] const std::vector<Sweep> &sweeps() const { return m_sweeps; }

    // The edge data service's "/simulations/preview": the room for an invitation code,
    // or nothing (404). Set by the subsystem that owns rooms.
    using RoomPreview = std::function<std::optional<Json>(Database &, const QString &code)>;
    void setRoomPreview(RoomPreview preview) { m_roomPreview = std::move(preview); }
    [[nodiscard]] const RoomPreview &roomPreview() const { return m_roomPreview; }

    [[nodiscard]] const TableSpec *table(const QString &name) const;
    [[nodiscard]] const ProcedureSpec *procedure(const QString &name) const;
    [[nodiscard]] const std::vector<TableSpec> &tables() const { return m_tables; }
    [[nodiscard]] const std::vector<SeedStep> &seeds() const { return m_seeds; }
    [[nodiscard]] const TestControlHandler *testControl(const QString &name) const;
    // Counts the tables and seed steps declared: equal counts of one catalogue mean the
    // same database is built from it.
    [[nodiscard]] quint64 dataRevision() const { return m_dataRevision; }

    // Creates each declared table that is missing and adds declared columns that an
    // older file lacks; then runs the seed steps not yet run at their version. A file last
    // laid out for the same tables and columns, none of its tables gone, is left as it is.
    void applySchema(Database &db) const;
    void applySeeds(Database &db, const QDateTime &now) const;
    void applyStartSteps(Database &db, const QUrl &baseUrl) const;

private:
    // The declared tables and their columns by name: what the schema pass acts on.
    [[nodiscard]] QString schemaFingerprint() const;

    std::vector<TableSpec> m_tables;
    std::vector<ProcedureSpec> m_procedures;
    QHash<QString, size_t> m_tableIndex;
    QHash<QString, size_t> m_procedureIndex;
    std::vector<SeedStep> m_seeds;
    std::vector<StartStep> m_startSteps;
    std::vector<Sweep> m_sweeps;
    QHash<QString, TestControlHandler> m_testControls;
    RoomPreview m_roomPreview;
    quint64 m_dataRevision = 0;
};

// Quotes an identifier that comes from a declaration, never from a request.
[[nodiscard]] QString quoteIdent(const QString &name);

} // namespace kelvra::backend
