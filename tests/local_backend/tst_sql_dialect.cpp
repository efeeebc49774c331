// The statement rewriter of the PostgreSQL engine: each row a statement as the backend
// writes it and the text PostgreSQL is given, whitespace aside.

#include "local_backend/server/sql_dialect.h"

#include <QRegularExpression>
#include <QTest>

using namespace kelvra::backend;

namespace {

// Turns each run of whitespace into one space and drops spaces just inside parentheses, so "m ( a
// )" becomes "m (a)". Quoted text is squeezed too, so a row cannot show a spacing difference
// inside a string literal.
QString squeezed(QString text)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // Must come before the two parenthesis replacements: a newline after "(" is matched there only
    // once it has become a plain space.
    text.replace(spaces, QStringLiteral(" "));
    text.replace(QStringLiteral("( "), QStringLiteral("("));
    text.replace(QStringLiteral(" )"), QStringLiteral(")"));
    return text.trimmed();
}

// Joins the statements a script yields with " ;; ", so one expected string checks both their text
// and how many there are.
QString rewritten(const QString &sql)
{
    // Stands in for a lookup of the table's schema: the key columns first, then all columns in
    // order. Only scores is known; other tables get an empty answer.
    const auto keys = [](const QString &table) {
        if (table == QLatin1String("scores"))
            return TableKeys{{QStringLiteral("user_id"), QStringLiteral("day")},
                             {QStringLiteral("user_id"), QStringLiteral("day"), QStringLiteral("points"), QStringLiteral("note")}};
        return TableKeys{};
    };
    QStringList out;
    for (const PostgresStatement &s : toPostgres(sql, keys))
        out << squeezed(s.text);
    return out.join(QStringLiteral(" ;; "));
}

} // namespace

class TestSqlDialect : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the slot of the same name without "_data" once for each row added here.
    void rewritesToPostgres_data()
    {
        QTest::addColumn<QString>("sqlite");
        QTest::addColumn<QString>("postgres");
        const auto row = [](const char *name, const char *from, const char *to) {
            QTest::newRow(name) << QString::fromUtf8(from) << QString::fromUtf8(to);
        };
        row("placeholders in order", "SELECT * FROM t WHERE a = ? AND b = ?", "SELECT * FROM t WHERE a = $1 AND b = $2");
        // A bare ? takes the number after the highest used so far, hence $3 after ?2 and ?1.
        row("numbered placeholders", "SELECT ?2, ?1, ?", "SELECT $2, $1, $3");
        row("question marks in strings and names stay", "SELECT '?', \"a?\" FROM t WHERE c = ?",
            "SELECT '?', \"a?\" FROM t WHERE c = $1");
        row("quotes doubled inside a string", "SELECT 'it''s ?' || ?", "SELECT 'it''s ?' || $1");
        row("comments dropped", "SELECT 1 -- a ? here\n, ? /* and ? */", "SELECT 1 , $1");
        row("insert or ignore", "INSERT OR IGNORE INTO t(a) VALUES (?)", "INSERT INTO t(a) VALUES ($1) ON CONFLICT DO NOTHING");
        // PostgreSQL's grammar wants the conflict clause before RETURNING, so it cannot simply be
        // appended to the statement.
        row("insert or ignore before returning", "INSERT OR IGNORE INTO t(a) VALUES (?) RETURNING a",
            "INSERT INTO t(a) VALUES ($1) ON CONFLICT DO NOTHING RETURNING a");
        // SQLite's REPLACE writes a whole new row, so note, which the insert does not list, must
        // go back to its default rather than keep its old value.
        row("insert or replace sets the other columns", "INSERT OR REPLACE INTO scores(user_id, day, points) VALUES (?, ?, ?)",
            "INSERT INTO scores(user_id, day, points) VALUES ($1, $2, $3) ON CONFLICT (\"user_id\", \"day\") DO UPDATE SET "
            "\"points\" = excluded.\"points\", \"note\" = DEFAULT");
        row("replace without columns sets every other one", "REPLACE INTO scores VALUES (?, ?, ?, ?)",
            "INSERT INTO scores VALUES ($1, $2, $3, $4) ON CONFLICT (\"user_id\", \"day\") DO UPDATE SET "
            "\"points\" = excluded.\"points\", \"note\" = excluded.\"note\"");
        // In DO UPDATE, PostgreSQL finds a bare column ambiguous between the stored row and
        // excluded. Columns that are read get the table's name, while the assigned ones on the
        // left of = must stay bare.
        row("upsert names the table's own columns",
            "INSERT INTO scores(user_id, day, points) VALUES (?, ?, ?) ON CONFLICT(user_id, day) DO UPDATE SET "
            "points = points + excluded.points, note = coalesce(note, 'x') WHERE points < 10",
            "INSERT INTO scores(user_id, day, points) VALUES ($1, $2, $3) ON CONFLICT(user_id, day) DO UPDATE SET "
            "points = \"scores\".points + excluded.points, note = coalesce(\"scores\".note, 'x') WHERE \"scores\".points < 10");
        row("upsert passes", "INSERT INTO k(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
            "INSERT INTO k(key, value) VALUES($1, $2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        // PostgreSQL's IS does not compare two arbitrary values; IS NOT DISTINCT FROM keeps the
        // rule that two nulls are equal.
        row("is and is not between values", "SELECT a IS ?, b IS NOT c, d IS NULL, e IS NOT NULL FROM t",
            "SELECT a IS NOT DISTINCT FROM $1, b IS DISTINCT FROM c, d IS NULL, e IS NOT NULL FROM t");
        row("double equals", "SELECT 1 WHERE a == b", "SELECT 1 WHERE a = b");
        row("glob and not glob", "SELECT 1 WHERE a GLOB '[0-9]*' AND b NOT GLOB ?",
            "SELECT 1 WHERE a #~# '[0-9]*' AND b #!~# $1");
        // The number of arguments decides: with one, max is the aggregate both engines share; with
        // more, it is SQLite's scalar function.
        row("scalar max and min", "SELECT max(a, ?), min(a, b, c), max(a) FROM t",
            "SELECT sqlite_max(a, $1), sqlite_min(a, b, c), max(a) FROM t");
        // json_agg over no rows gives null where SQLite gives an empty array, hence the coalesce.
        row("json builders", "SELECT json_group_array(json_object('id', id, 'v', json(v))) FROM t",
            "SELECT coalesce(json_agg(json_build_object('id', id, 'v', json(v))), '[]'::json) FROM t");
        // string_agg needs a text value and an explicit separator, so SQLite's default comma is
        // written out.
        row("group_concat", "SELECT group_concat(a), group_concat(b, ';') FROM t",
            "SELECT string_agg((a)::text, ','), string_agg((b)::text, ';') FROM t");
        row("renamed functions", "SELECT ifnull(a, 0), random(), last_insert_rowid(), date(a, '-3 hours'), datetime(?) FROM json_each(?) j",
            "SELECT coalesce(a, 0), sqlite_random(), lastval(), sqlite_date(a, '-3 hours'), sqlite_datetime($1) FROM sqlite_json_each($2) j");
        row("a column named like a function stays", "SELECT t.date, max FROM t", "SELECT t.date, max FROM t");
        // PostgreSQL's own INTEGER has 32 bits and its REAL is single precision.
        row("casts to SQLite's 64-bit types", "SELECT CAST(a AS INTEGER), CAST(b AS REAL) FROM t",
            "SELECT CAST(a AS BIGINT), CAST(b AS DOUBLE PRECISION) FROM t");
        row("schema names", "DELETE FROM temp.changes WHERE seq <= ?; SELECT * FROM main.t",
            "DELETE FROM pg_temp.changes WHERE seq <= $1 ;; SELECT * FROM t");
        // BY DEFAULT still lets an insert supply its own id. The space before the comma is
        // expected, since squeezing only trims next to parentheses.
        row("create table with an integer key",
            "CREATE TABLE m (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT NOT NULL, n INTEGER DEFAULT 0, b BLOB)",
            "CREATE TABLE m (id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY , v TEXT NOT NULL, n BIGINT DEFAULT 0, b BYTEA)");
        // Without an integer key to serve as the rowid, the table gets a real column for it,
        // placed after the table constraints.
        row("create table without one gets a rowid", "CREATE TABLE IF NOT EXISTS s (a TEXT, r REAL, PRIMARY KEY (a))",
            "CREATE TABLE IF NOT EXISTS s (a TEXT, r DOUBLE PRECISION, PRIMARY KEY (a), rowid BIGINT GENERATED BY DEFAULT AS IDENTITY)");
        row("without rowid", "CREATE TABLE w (a TEXT PRIMARY KEY) WITHOUT ROWID", "CREATE TABLE w (a TEXT PRIMARY KEY)");
        row("script of statements", "PRAGMA foreign_keys = ON; BEGIN IMMEDIATE; CREATE INDEX i ON t(a); END;",
            "BEGIN ;; CREATE INDEX i ON t(a) ;; COMMIT");
        // PostgreSQL's DROP TRIGGER must name the table, which this statement does not, so a
        // function is given the trigger's name instead.
        row("drop trigger", "DROP TRIGGER IF EXISTS temp.\"realtime_t_insert\"", "SELECT sqlite_drop_trigger('realtime_t_insert')");
        // One statement becomes two, the function first because the trigger refers to it. WHEN
        // turns into an IF around the body, and a bare SELECT into PERFORM, as PL/pgSQL rejects a
        // query whose result goes nowhere. The END that closes CASE must not be taken for the end
        // of the body.
        row("trigger", "CREATE TRIGGER IF NOT EXISTS on_signup AFTER INSERT ON users "
                       "WHEN coalesce(json_extract(NEW.meta, '$.kind'), '') <> 'guardian' BEGIN "
                       "INSERT OR IGNORE INTO profiles(user_id) VALUES (NEW.id); "
                       "SELECT CASE WHEN NEW.id IS NULL THEN 1 END; END;",
            "CREATE OR REPLACE FUNCTION \"sqlite_trigger_on_signup\"() RETURNS trigger LANGUAGE plpgsql AS $sqlite$ BEGIN "
            "IF coalesce(json_extract(NEW.meta, '$.kind'), '') <> 'guardian' THEN "
            "INSERT INTO profiles(user_id) VALUES (NEW.id) ON CONFLICT DO NOTHING; "
            "PERFORM CASE WHEN NEW.id IS NULL THEN 1 END; END IF; RETURN NULL; END $sqlite$ ;; "
            "CREATE OR REPLACE TRIGGER \"on_signup\" AFTER INSERT ON \"users\" FOR EACH ROW EXECUTE FUNCTION \"sqlite_trigger_on_signup\"()");
        row("temp trigger on main", "CREATE TEMP TRIGGER \"rt_t_delete\" AFTER DELETE ON main.\"t\" BEGIN "
                                    "INSERT INTO changes(tbl) VALUES ('t'); END;",
            "CREATE OR REPLACE FUNCTION \"sqlite_trigger_rt_t_delete\"() RETURNS trigger LANGUAGE plpgsql AS $sqlite$ BEGIN "
            "INSERT INTO changes(tbl) VALUES ('t'); RETURN NULL; END $sqlite$ ;; "
            "CREATE OR REPLACE TRIGGER \"rt_t_delete\" AFTER DELETE ON \"t\" FOR EACH ROW EXECUTE FUNCTION \"sqlite_trigger_rt_t_delete\"()");
    }

    void rewritesToPostgres()
    {
        QFETCH(QString, sqlite);
        QFETCH(QString, postgres);
        // The expected text is squeezed as well, so rows may be laid out freely.
        QCOMPARE(rewritten(sqlite), squeezed(postgres));
    }

    // A hidden rowid is left out of rows unless the statement names it.
    void rowidIsHiddenUnlessNamed()
    {
        QVERIFY(toPostgres(QStringLiteral("SELECT * FROM t")).at(0).hidesRowid);
        // Naming rowid anywhere, here only in ORDER BY, is enough to stop it being hidden.
        QVERIFY(!toPostgres(QStringLiteral("SELECT * FROM t ORDER BY rowid")).at(0).hidesRowid);
    }
};

namespace kelvra::test {
std::unique_ptr<QObject> makeSqlDialectTests()
{
    return std::make_unique<TestSqlDialect>();
}
} // namespace kelvra::test

#include "tst_sql_dialect.moc"
