/*
 * Holds what subsystems declare and brings a data file into line with it. applySchema() has to run
 * before applySeeds(), whose loads may write into the tables it creates, and the start steps come
 * after both. Progress is recorded in the file's own settings, as one schema fingerprint and one
 * version per seed step, so a later start can skip finished work. Lookups by name go through hash
 * indexes into vectors that keep the order of declaration.
 */
#include "local_backend/server/api_catalogue.h"

#include "local_backend/server/log_categories.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QSet>
#include <algorithm>

namespace kelvra::backend {

namespace {
// Where the file records the version of a seed step it holds.
QString seedKey(const SeedStep &s)
{
    return QStringLiteral("seed:") + s.name;
}

// A file without a record reads as version 0, so a step at version 1 runs. A recorded 2 against a
// declared 1 counts as done: only raising the version runs a step again.
bool seedStepDone(Database &db, const SeedStep &s)
{
    return db.setting(seedKey(s)).value_or(QStringLiteral("0")).toInt() >= s.version;
}

// Booleans are stored as integers, matching the 1 and 0 that defaultClause() writes. Json and
// Timestamp fall to the default branch and are kept as text.
QString sqlType(ColumnType t)
{
    switch (t) {
    case ColumnType::Integer:
    case ColumnType::Boolean:
        return QStringLiteral("INTEGER");
    case ColumnType::Real:
        return QStringLiteral("REAL");
    default:
        return QStringLiteral("TEXT");
    }
}

// The declared default as an SQL literal, so rows written by procedures and triggers get
// the same defaults as REST inserts. Values come from declarations only, never requests.
QString defaultClause(const ColumnSpec &c)
{
    const Json &v = c.defaultValue;
    if (c.autoValue != AutoValue::None || v.is_null())
        return {};
    QString literal;
    if (v.is_boolean())
        literal = v.get<bool>() ? QStringLiteral("1") : QStringLiteral("0");
    else if (v.is_number())
        literal = QString::fromStdString(v.dump());
    else {
        // A string is taken as it is, while an array or object becomes its JSON text. Doubling the
        // single quotes keeps the literal in one piece: D'Ávila gives 'D''Ávila'.
        QString text = v.is_string() ? v.get<QString>() : QString::fromStdString(v.dump());
        literal = QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
    return QStringLiteral(" DEFAULT ") + literal;
}

QString columnList(const QStringList &cols)
{
    QStringList q;
    for (const QString &c : cols)
        q << quoteIdent(c);
    return q.join(QStringLiteral(", "));
}
} // namespace

QString quoteIdent(const QString &name)
{
    // A double quote inside the name is doubled, so a"b becomes "a""b" and remains one SQL
    // identifier.
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

const ColumnSpec *TableSpec::column(const QString &name) const
{
    for (const ColumnSpec &c : columns) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

bool TableSpec::isUniqueKey(const QStringList &cols) const
{
    // Both lists are taken by value, so sorting them leaves the declared key order alone. The
    // columns (a, b) match a key declared as (b, a), but a alone does not.
    auto sameSet = [](QStringList a, QStringList b) {
        a.sort();
        b.sort();
        return a == b;
    };
    if (!primaryKey.isEmpty() && sameSet(primaryKey, cols))
        return true;
    for (const QStringList &u : uniqueKeys) {
        if (sameSet(u, cols))
            return true;
    }
    return false;
}

// The base class is initialised first, so the message is copied into what() before it is moved
// into m_message.
RpcError::RpcError(QString message, QString code, int status, Json details, Json hint)
    : std::runtime_error(message.toStdString()), m_message(std::move(message)), m_code(std::move(code)),
      m_status(status), m_details(std::move(details)), m_hint(std::move(hint))
{
}

QString RpcCall::requireUser() const
{
    if (!caller.isSignedIn())
        throw RpcError(QStringLiteral("permission denied for function %1").arg(name), QStringLiteral("42501"), 401);
    return caller.userId;
}

void ApiCatalogue::addTable(TableSpec table)
{
    // Counted also when the table replaces one of the same name, since the database built from the
    // catalogue may then differ.
    ++m_dataRevision;
    // A row rule is a reading rule; a write under it would have no rule to check.
    const TablePolicy &p = table.policy;
    if (p.insert == Access::Rule || p.update == Access::Rule || p.remove == Access::Rule)
        throw std::logic_error("table " + table.name.toStdString() + ": a row rule governs reads only");
    if (p.select == Access::Rule && table.readRule.isEmpty())
        throw std::logic_error("table " + table.name.toStdString() + ": Access::Rule without a readRule");
    const QString name = table.name;
    // A table declared again takes over the old slot, so the positions held in m_tableIndex stay
    // right.
    if (auto it = m_tableIndex.find(name); it != m_tableIndex.end()) {
        m_tables[*it] = std::move(table);
        return;
    }
    m_tableIndex.insert(name, m_tables.size());
    m_tables.push_back(std::move(table));
}

void ApiCatalogue::addProcedure(const QString &name, std::vector<RpcParam> params, RpcHandler handler)
{
    ProcedureSpec spec{name, std::move(params), std::move(handler)};
    if (auto it = m_procedureIndex.find(name); it != m_procedureIndex.end()) {
        m_procedures[*it] = std::move(spec);
        return;
    }
    m_procedureIndex.insert(name, m_procedures.size());
    m_procedures.push_back(std::move(spec));
}

void ApiCatalogue::addSeed(SeedStep step)
{
    ++m_dataRevision;
    m_seeds.push_back(std::move(step));
}

void ApiCatalogue::addTestControl(const QString &name, TestControlHandler handler)
{
    m_testControls.insert(name, std::move(handler));
}

const TestControlHandler *ApiCatalogue::testControl(const QString &name) const
{
    const auto it = m_testControls.constFind(name);
    return it == m_testControls.constEnd() ? nullptr : &*it;
}

// The pointer leads into m_tables. A later addTable() may move the vector's storage, so finish
// declaring tables before keeping one.
const TableSpec *ApiCatalogue::table(const QString &name) const
{
    const auto it = m_tableIndex.find(name);
    return it == m_tableIndex.end() ? nullptr : &m_tables[*it];
}

const ProcedureSpec *ApiCatalogue::procedure(const QString &name) const
{
    const auto it = m_procedureIndex.find(name);
    return it == m_procedureIndex.end() ? nullptr : &m_procedures[*it];
}

QString ApiCatalogue::schemaFingerprint() const
{
    // Only names go in, in declaration order: table t with columns a and b adds "t(a,b,)". A
    // changed type, default or key leaves the fingerprint as it was, so by itself it causes no
    // schema pass.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const TableSpec &t : m_tables) {
        hash.addData(t.name.toUtf8());
        hash.addData(QByteArrayView("("));
        for (const ColumnSpec &c : t.columns) {
            hash.addData(c.name.toUtf8());
            hash.addData(QByteArrayView(","));
        }
        hash.addData(QByteArrayView(")"));
    }
    return QString::fromLatin1(hash.result().toHex());
}

void ApiCatalogue::applySchema(Database &db) const
{
    // Reading every table's columns costs milliseconds at each start; a file whose last
    // pass saw these declarations and still holds all their tables needs none.
    static const QString kFingerprintKey = QStringLiteral("schema:fingerprint");
    const QString fingerprint = schemaFingerprint();
    if (db.setting(kFingerprintKey) == fingerprint) {
        const QStringList names = db.tableNames();
        const QSet<QString> present(names.begin(), names.end());
        if (std::all_of(m_tables.begin(), m_tables.end(), [&present](const TableSpec &t) { return present.contains(t.name); }))
            return;
    }
    for (const TableSpec &t : m_tables) {
        if (!db.tableExists(t.name)) {
            QStringList defs;
            for (const ColumnSpec &c : t.columns)
                defs << quoteIdent(c.name) + QLatin1Char(' ') + sqlType(c.type) + (c.nullable ? QString() : QStringLiteral(" NOT NULL"))
                        + defaultClause(c);
            if (!t.primaryKey.isEmpty())
                defs << QStringLiteral("PRIMARY KEY (%1)").arg(columnList(t.primaryKey));
            for (const QStringList &u : t.uniqueKeys)
                defs << QStringLiteral("UNIQUE (%1)").arg(columnList(u));
            db.execScript(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(t.name), defs.join(QStringLiteral(", "))));
            continue;
        }
        // A newer declaration may add columns; they arrive nullable in older files.
        const QStringList existing = db.columnsOf(t.name);
        for (const ColumnSpec &c : t.columns) {
            if (!existing.contains(c.name))
                db.execScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(quoteIdent(t.name), quoteIdent(c.name), sqlType(c.type)));
        }
    }
    // Recorded last: if a statement above throws, the next start makes the pass again, and that
    // pass adds just what is still missing.
    db.setSetting(kFingerprintKey, fingerprint);
}

void ApiCatalogue::applySeeds(Database &db, const QDateTime &now) const
{
    for (const SeedStep &s : m_seeds) {
        if (seedStepDone(db, s))
            continue;
        // The rows and the version record share a transaction, so a load that throws leaves no
        // record and the step is tried again at the next start.
        db.transaction([&] {
            s.load(db, now);
            db.setSetting(seedKey(s), QString::number(s.version));
        });
        qCDebug(lcBackendSeed) << "✅ backend: seed data loaded:" << s.name;
    }
}

void ApiCatalogue::addStartStep(StartStep step)
{
    m_startSteps.push_back(std::move(step));
}

void ApiCatalogue::applyStartSteps(Database &db, const QUrl &baseUrl) const
{
    // Each step has a transaction of its own; one that throws stops those after it.
    for (const StartStep &step : m_startSteps)
        db.transaction([&] { step(db, baseUrl); });
}

QString requiredUserId(const Json &body)
{
    const QString uid = readString(body, "user_id");
    if (uid.isEmpty())
        throw RpcError(QStringLiteral("Informe \"user_id\"."));
    return uid;
}

} // namespace kelvra::backend
