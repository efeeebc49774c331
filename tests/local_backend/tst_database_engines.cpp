// Database on its two engines: the same SQL, as the backend writes it, on a SQLite
// database in memory and on a PostgreSQL database of a cluster this test starts, gives
// the same rows as JSON; refusals name the same constraint; transactions, savepoints,
// migrations and settings behave alike.

#include "local_backend/server/database.h"
#include "local_backend/server/json_writer.h"
#include "backend_fixture.h"
#include "support/event_wait.h"
#include "support/postgres_cluster.h"
#include "support/test_paths.h"

#include <QProcess>

#include <QTest>

using namespace kelvra;
using namespace kelvra::backend;
using kelvra::test::PostgresCluster;

namespace {

// Tables the cases read, made the same way on both.
constexpr char kSchema[] = R"SQL(
CREATE TABLE people (id TEXT PRIMARY KEY, name TEXT NOT NULL, age INTEGER, score REAL, meta TEXT,
                     born TEXT, CHECK (age IS NULL OR age >= 0));
CREATE TABLE notes (id INTEGER PRIMARY KEY AUTOINCREMENT, person_id TEXT NOT NULL REFERENCES people(id), body TEXT NOT NULL);
CREATE TABLE marks (person_id TEXT NOT NULL, day TEXT NOT NULL, points INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (person_id, day));
INSERT INTO people VALUES ('a', 'Ana', 16, 7.5, '{"tags":["x","y"],"n":3,"s":"ok","o":{"k":1}}', '2026-03-01T12:30:00Z');
INSERT INTO people VALUES ('b', 'Bia', 17, NULL, '[1,2]', '2026-03-02 02:00:00');
INSERT INTO people VALUES ('c', 'Caio', NULL, 9, NULL, '2026-02-28');
INSERT INTO notes(person_id, body) VALUES ('a', 'primeira');
INSERT INTO notes(person_id, body) VALUES ('b', 'segunda');
)SQL";

QString bytes(const Json &rows)
{
    return QString::fromUtf8(toJsonBytes(rows));
}

} // namespace

class TestDatabaseEngines : public QObject {
    Q_OBJECT

private:
    Database m_sqlite;
    Database m_postgres;

    QString m_address;

    // A fresh SQLite database, and the PostgreSQL one emptied (made once: a database costs
    // more to make than to empty).
    void openBoth()
    {
        QString error;
        QVERIFY2(m_sqlite.open(QStringLiteral(":memory:"), &error), qPrintable(error));
        if (m_address.isEmpty())
            m_address = PostgresCluster::shared().createDatabase(&error);
        QVERIFY2(!m_address.isEmpty(), qPrintable(error));
        QVERIFY2(m_postgres.open(m_address, &error), qPrintable(error));
        try {
            m_postgres.execScript(QStringLiteral("DROP SCHEMA public CASCADE; CREATE SCHEMA public"));
        } catch (const DatabaseError &e) {
            QFAIL(qPrintable(e.message()));
        }
        QVERIFY2(m_postgres.open(m_address, &error), qPrintable(error));
    }

    template<typename F>
    void onBoth(F &&f)
    {
        f(m_sqlite);
        f(m_postgres);
    }

private Q_SLOTS:
    void init()
    {
        openBoth();
        try {
            onBoth([](Database &db) { db.execScript(QString::fromUtf8(kSchema)); });
        } catch (const DatabaseError &e) {
            QFAIL(qPrintable(e.message()));
        }
    }

    void cleanup()
    {
        m_sqlite.close();
        m_postgres.close();
    }

    void sameRows_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("args");
        const auto row = [](const char *name, const char *sql, QVariantList args = {}) {
            QTest::newRow(name) << QString::fromUtf8(sql) << args;
        };
        row("types of columns and nulls", "SELECT id, name, age, score, meta FROM people ORDER BY id");
        row("bound values keep their types", "SELECT ? AS i, ? AS r, ? AS t, ? AS n",
            {qint64(1) << 40, 2.5, QStringLiteral("Função"), QVariant()});
        row("aggregates", "SELECT count(*) AS n, sum(age) AS total, avg(score) AS mean, max(age) AS oldest FROM people");
        row("comparisons as integers", "SELECT id, age > 16 AS older, sum(age > 16) OVER () AS n FROM people ORDER BY id");
        row("a join's repeated name", "SELECT p.id, n.body, n.id FROM people p JOIN notes n ON n.person_id = p.id ORDER BY n.id");
        row("scalar max and min", "SELECT max(age, 17) AS a, min(coalesce(age, 0), 1) AS b FROM people ORDER BY id");
        row("is between values", "SELECT id FROM people WHERE age IS ? ORDER BY id", {qint64(17)});
        row("is with null", "SELECT id FROM people WHERE age IS ? ORDER BY id", {QVariant()});
        row("glob", "SELECT id FROM people WHERE born GLOB '2026-03-*' AND name NOT GLOB 'B*'");
        row("json_extract", "SELECT json_extract(meta, '$.s') AS s, json_extract(meta, '$.tags[1]') AS t FROM people WHERE id = 'a'");
        row("json_each values", "SELECT value FROM json_each(?) ORDER BY value", {QStringLiteral("[\"b\",\"a\"]")});
        row("json_each against text ids", "SELECT id FROM people WHERE id IN (SELECT value FROM json_each(?)) ORDER BY id",
            {QStringLiteral("[\"a\",\"c\"]")});
        row("json_each against integer ids", "SELECT body FROM notes WHERE id IN (SELECT value FROM json_each(?)) ORDER BY id",
            {QStringLiteral("[2]")});
        row("json builders", "SELECT json_group_array(json_object('id', id, 'age', age)) AS list FROM people WHERE id <> 'c'");
        row("json builders over no rows", "SELECT json_group_array(id) AS list FROM people WHERE id = 'z'");
        row("group_concat", "SELECT group_concat(id, ',') AS ids FROM (SELECT id FROM people ORDER BY id) AS ordered");
        row("dates with modifiers", "SELECT date(born, '-3 hours') AS d, date(born, '+1 day', 'weekday 0') AS w FROM people ORDER BY id");
        row("datetime and strftime", "SELECT datetime(born) AS dt, strftime('%Y-%m-%dT%H:%M:%S', born, '-3 hours') AS s, "
                                     "CAST(strftime('%s', born) AS INTEGER) AS epoch, strftime('%w', born) AS dow FROM people ORDER BY id");
        row("julian days", "SELECT round(julianday(born) - julianday('2026-02-28'), 3) AS days FROM people ORDER BY id");
        row("insert or ignore keeps the first", "INSERT OR IGNORE INTO marks(person_id, day, points) VALUES ('a', 'd1', 1), ('a', 'd1', 2) RETURNING points");
        row("cast to integer", "SELECT CAST('12' AS INTEGER) + 1 AS n, CAST(7 AS TEXT) || 'x' AS t");
        row("case and coalesce", "SELECT id, CASE WHEN age IS NULL THEN 'sem idade' ELSE 'com' END AS k, ifnull(score, -1.5) AS s "
                                 "FROM people ORDER BY id");
        row("hex of random bytes", "SELECT length(lower(hex(randomblob(16)))) AS n");
        row("substr and instr", "SELECT substr(name, 2, ?) AS s, instr(name, 'a') AS i FROM people ORDER BY id", {qint64(2)});
    }

    void sameRows()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, args);
        const SqlArgs values(args.begin(), args.end());
        const QString lite = bytes(m_sqlite.rows(sql, values));
        QString server;
        try {
            server = bytes(m_postgres.rows(sql, values));
        } catch (const DatabaseError &e) {
            QFAIL(qPrintable(e.message()));
        }
        QCOMPARE(server, lite);
    }

    void constraintsAreNamedAlike_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("constraint");
        QTest::newRow("unique") << QStringLiteral("INSERT INTO people(id, name) VALUES ('a', 'Outra')") << QStringLiteral("unique");
        QTest::newRow("not null") << QStringLiteral("INSERT INTO people(id, name) VALUES ('d', NULL)") << QStringLiteral("notnull");
        QTest::newRow("check") << QStringLiteral("UPDATE people SET age = -1 WHERE id = 'a'") << QStringLiteral("check");
        QTest::newRow("foreign key") << QStringLiteral("INSERT INTO notes(person_id, body) VALUES ('z', 'x')") << QStringLiteral("foreignkey");
    }

    void constraintsAreNamedAlike()
    {
        QFETCH(QString, sql);
        QFETCH(QString, constraint);
        onBoth([&](Database &db) {
            QString seen;
            try {
                db.exec(sql);
            } catch (const DatabaseError &e) {
                seen = e.constraint();
            }
            // SQLite names a primary key's refusal apart; the REST layer reads both as unique.
            if (seen == QLatin1String("primarykey"))
                seen = QStringLiteral("unique");
            QCOMPARE(seen, constraint);
        });
    }

    // A savepoint's failure undoes only its own writes; the outer failure undoes all.
    void transactionsAndSavepoints()
    {
        onBoth([](Database &db) {
            db.transaction([&] {
                db.exec(QStringLiteral("INSERT INTO marks(person_id, day) VALUES ('a', 'kept')"));
                try {
                    db.transaction([&] {
                        db.exec(QStringLiteral("INSERT INTO marks(person_id, day) VALUES ('a', 'undone')"));
                        db.exec(QStringLiteral("INSERT INTO marks(person_id, day) VALUES ('a', 'kept')"));
                    });
                } catch (const DatabaseError &) {
                }
            });
            QVERIFY_THROWS_EXCEPTION(DatabaseError, db.transaction([&] {
                db.exec(QStringLiteral("INSERT INTO marks(person_id, day) VALUES ('b', 'gone')"));
                db.exec(QStringLiteral("INSERT INTO marks(person_id, day) VALUES ('b', NULL)"));
            }));
            QCOMPARE(bytes(db.rows(QStringLiteral("SELECT person_id, day FROM marks ORDER BY day"))),
                     QStringLiteral("[{\"person_id\":\"a\",\"day\":\"kept\"}]"));
        });
    }

    // INSERT OR REPLACE puts a new row in place of the one of the same key (SQLite deletes
    // and inserts: the row comes last by rowid); rowid keeps the order rows came in.
    void replaceAndInsertionOrder()
    {
        onBoth([](Database &db) {
            for (const char *day : {"d3", "d1", "d2"})
                db.exec(QStringLiteral("INSERT INTO marks(person_id, day, points) VALUES ('a', ?, 1)"), {QString::fromLatin1(day)});
            db.exec(QStringLiteral("INSERT OR REPLACE INTO marks(person_id, day, points) VALUES ('a', 'd1', 5)"));
            QCOMPARE(bytes(db.rows(QStringLiteral("SELECT day, points FROM marks ORDER BY rowid"))),
                     QStringLiteral("[{\"day\":\"d3\",\"points\":1},{\"day\":\"d2\",\"points\":1},{\"day\":\"d1\",\"points\":5}]"));
            QCOMPARE(bytes(db.rows(QStringLiteral("SELECT * FROM marks WHERE day = 'd2'"))),
                     QStringLiteral("[{\"person_id\":\"a\",\"day\":\"d2\",\"points\":1}]"));
            db.exec(QStringLiteral("INSERT INTO notes(person_id, body) VALUES ('c', 'terceira')"));
            QCOMPARE(db.lastInsertId(), qint64(3));
        });
    }

    void schemaMigrationsAndSettings()
    {
        const std::vector<Migration> migrations{{1, "CREATE TABLE backend_settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);"},
                                                {2, "CREATE TABLE extra (a INTEGER); INSERT INTO extra VALUES (1);"}};
        onBoth([&](Database &db) {
            QString error;
            QVERIFY2(db.migrate(migrations, &error), qPrintable(error));
            QVERIFY2(db.migrate(migrations, &error), qPrintable(error)); // a second run finds nothing to do
            QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM extra")).toLongLong(), qint64(1));
            QVERIFY(db.tableExists(QStringLiteral("extra")));
            QVERIFY(!db.tableExists(QStringLiteral("nenhuma")));
            QCOMPARE(db.columnsOf(QStringLiteral("marks")), (QStringList{QStringLiteral("person_id"), QStringLiteral("day"), QStringLiteral("points")}));
            QVERIFY(!db.setting(QStringLiteral("k")));
            db.setSetting(QStringLiteral("k"), QStringLiteral("um"));
            db.setSetting(QStringLiteral("k"), QStringLiteral("dois"));
            QCOMPARE(db.setting(QStringLiteral("k")).value_or(QString()), QStringLiteral("dois"));
        });
    }

    // The in-place reader gives what a JSON row gives, on the server's column types.
    void inPlaceRowsReadAlike()
    {
        onBoth([](Database &db) {
            const QString sql = QStringLiteral("SELECT id, age, score, name FROM people ORDER BY id");
            const Json rows = db.rows(sql);
            size_t i = 0;
            db.eachRow(sql, {}, [&](const SqlRow &r) {
                const Json &row = rows.at(i++);
                QCOMPARE(r.optInteger("age").has_value(), optInt(row, "age").has_value());
                QCOMPARE(r.real("score", -1), readDouble(row, "score", -1));
                QCOMPARE(r.text("name"), readString(row, "name"));
                QCOMPARE(r.text("age", QStringLiteral("nenhum")), QStringLiteral("nenhum"));
            });
            QCOMPARE(i, rows.size());
        });
    }

    // Two programs over one PostgreSQL database are one backend: the same key, and an
    // account made through one signs in through the other.
    void programsOverOneDatabaseShareKeyAndAccounts()
    {
        QString error;
        const QString address = PostgresCluster::shared().createDatabase(&error);
        QVERIFY2(!address.isEmpty(), qPrintable(error));
        struct Started {
            QUrl base;
            QString key;
        };
        std::vector<std::unique_ptr<QProcess>> programs;
        std::vector<Started> started;
        for (int i = 0; i < 2; ++i) {
            auto program = std::make_unique<QProcess>();
            program->start(kelvra::test::buildPath(u"bin/" KELVRA_BACKEND_BINARY),
                           {QStringLiteral("--database"), address, QStringLiteral("--password-iterations"), QStringLiteral("2")});
            QVERIFY(program->waitForStarted(10000));
            QStringList lines;
            QVERIFY2(kelvra::test::waitUntil([&] {
                while (program->canReadLine())
                    lines << QString::fromUtf8(program->readLine()).trimmed();
                return lines.size() >= 2 || program->state() == QProcess::NotRunning;
            }, 60000), qPrintable(QString::fromUtf8(program->readAllStandardError())));
            QVERIFY2(lines.size() >= 2, qPrintable(QString::fromUtf8(program->readAllStandardError())));
            QVERIFY2(lines.at(0).startsWith(QLatin1String("listening on ")), qPrintable(lines.at(0)));
            started.push_back({QUrl(lines.at(0).mid(13)), lines.at(1).section(QLatin1Char(' '), 2)});
            programs.push_back(std::move(program));
        }
        QVERIFY(!started[0].key.isEmpty());
        QCOMPARE(started[1].key, started[0].key);
        test::BackendClient first(started[0].base, started[0].key);
        test::BackendClient second(started[1].base, started[1].key);
        QCOMPARE(first.post(QStringLiteral("/auth/v1/signup"), Json{{"email", "escola@kelvra.test"}, {"password", "senha-forte-42"}}).status, 200);
        const test::Reply signIn = second.post(QStringLiteral("/auth/v1/token?grant_type=password"),
                                               Json{{"email", "escola@kelvra.test"}, {"password", "senha-forte-42"}});
        QCOMPARE(signIn.status, 200);
        QCOMPARE(second.get(QStringLiteral("/auth/v1/user"), signIn.text("access_token")).status, 200);
        for (auto &program : programs) {
            program->kill();
            QVERIFY(program->waitForFinished(10000));
        }
    }

    void secretsStayOutOfMessages()
    {
        Database db;
        QString error;
        QVERIFY(!db.open(QStringLiteral("postgresql://kelvra:segredo@127.0.0.1:1/nada"), &error));
        QVERIFY2(!error.contains(QLatin1String("segredo")), qPrintable(error));
        QVERIFY2(error.contains(QLatin1String("127.0.0.1")), qPrintable(error));
    }
};

namespace kelvra::test {
std::unique_ptr<QObject> makeDatabaseEngineTests()
{
    return std::make_unique<TestDatabaseEngines>();
}
} // namespace kelvra::test

#include "tst_database_engines.moc"
