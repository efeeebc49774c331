// A backend kept in memory starts from a copy of the last seeded database of the process
// when it is declared alike and starts within the same window: the copy is the seeded
// state only (never another backend's later writes), carries the start steps of its own
// run, and a backend declared otherwise, or in a later window, builds its own. A file
// from an earlier start is laid out again only where its declarations changed or a table
// went missing.

#include "backend_fixture.h"
#include "local_backend/server/backend_schema.h"
#include "local_backend/server/database.h"
#include "local_backend/server/seeded_image.h"
#include "local_backend/services/seed_files.h"
#include "platform/async/clock.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using namespace kelvra::backend;
using namespace kelvra::backend::col;

namespace {

// The published announcements, newest first: their texts, dates and pictures.
Json seededAnnouncements(test::BackendFixture &f)
{
    return f.client->get(QStringLiteral("/rest/v1/announcements?select=title,created_at,image_url&order=created_at.desc,title.asc")).json();
}

// The start of a seeding window, so that every start of a case falls in known windows.
QDateTime seedWindowStart()
{
    const qint64 w = seeded_image::kWindowSeconds;
    return QDateTime::fromSecsSinceEpoch((QDateTime::currentSecsSinceEpoch() / w + 1) * w, Qt::UTC);
}

// One table of exam rows and one of classes, the exams with the given columns.
ApiCatalogue examCatalogue(std::vector<ColumnSpec> examColumns)
{
    ApiCatalogue catalogue;
    TableSpec exams;
    exams.name = QStringLiteral("provas");
    exams.columns = std::move(examColumns);
    exams.primaryKey = {QStringLiteral("id")};
    catalogue.addTable(std::move(exams));
    TableSpec classes;
    classes.name = QStringLiteral("turmas");
    classes.columns = {integer(QStringLiteral("id")), text(QStringLiteral("nome"))};
    catalogue.addTable(std::move(classes));
    return catalogue;
}

// Opens the file as the backend does and runs the catalogue's schema pass on it.
QString layOut(Database &db, const QString &file, const ApiCatalogue &catalogue)
{
    QString error;
    if (!db.open(file, &error) || !db.migrate(backendMigrations(), &error))
        return error;
    db.transaction([&] { catalogue.applySchema(db); });
    return {};
}

} // namespace

class TestSeededStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void schemaPassOnAnEarlierFileFollowsTheDeclarations()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("backend.sqlite3"));
        const ApiCatalogue first = examCatalogue({integer(QStringLiteral("id")), text(QStringLiteral("titulo"))});
        {
            Database db;
            QCOMPARE(layOut(db, file, first), QString());
            db.exec(QStringLiteral("INSERT INTO provas(id, titulo) VALUES (1, 'Simulado ENEM')"));
            QCOMPARE(db.columnsOf(QStringLiteral("provas")), (QStringList{QStringLiteral("id"), QStringLiteral("titulo")}));
            // Changed behind the backend's back: a column it declares, and a whole table.
            db.execScript(QStringLiteral("ALTER TABLE turmas DROP COLUMN nome"));
        }
        {
            // The same declarations: the file is taken as laid out (the dropped column is not
            // looked for), its rows untouched.
            Database db;
            QCOMPARE(layOut(db, file, first), QString());
            QCOMPARE(db.columnsOf(QStringLiteral("turmas")), QStringList{QStringLiteral("id")});
            QCOMPARE(db.scalar(QStringLiteral("SELECT titulo FROM provas WHERE id = 1")).toString(), QStringLiteral("Simulado ENEM"));
            db.execScript(QStringLiteral("DROP TABLE turmas"));
        }
        {
            // A table gone from the file: the pass runs and makes it again.
            Database db;
            QCOMPARE(layOut(db, file, first), QString());
            QCOMPARE(db.columnsOf(QStringLiteral("turmas")), (QStringList{QStringLiteral("id"), QStringLiteral("nome")}));
        }
        {
            // A newer declaration with one more column: added, the rows kept.
            Database db;
            const ApiCatalogue newer = examCatalogue({integer(QStringLiteral("id")), text(QStringLiteral("titulo")), integer(QStringLiteral("duracao_min"))});
            QCOMPARE(layOut(db, file, newer), QString());
            QCOMPARE(db.columnsOf(QStringLiteral("provas")),
                     (QStringList{QStringLiteral("id"), QStringLiteral("titulo"), QStringLiteral("duracao_min")}));
            QCOMPARE(db.scalar(QStringLiteral("SELECT titulo FROM provas WHERE id = 1")).toString(), QStringLiteral("Simulado ENEM"));
        }
    }

    // The image holds the rows; a restored copy is a database of its own.
    void imageCopiesTheContent()
    {
        Database first;
        QString error;
        QVERIFY2(first.open(QStringLiteral(":memory:"), &error), qPrintable(error));
        first.execScript(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT); INSERT INTO t(v) VALUES ('ação'), ('prova');"));
        const QByteArray image = first.image();
        Database second;
        QVERIFY(second.open(QStringLiteral(":memory:"), &error));
        (void)second.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")); // a statement cached before the copy
        second.restoreImage(image);
        QCOMPARE(second.scalar(QStringLiteral("SELECT group_concat(v, ',') FROM t")).toString(), QStringLiteral("ação,prova"));
        second.exec(QStringLiteral("INSERT INTO t(v) VALUES ('só na cópia')"));
        QCOMPARE(first.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 2);
        QCOMPARE(second.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 3);
        // Only idle in-memory databases are copied.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, first.transaction([&] { (void)first.image(); }));
        QTemporaryDir dir;
        Database file;
        QVERIFY(file.open(dir.filePath(QStringLiteral("f.sqlite3")), &error));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, (void)file.image());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, file.restoreImage(image));
    }

    void copyIsTheSeededStateOfItsWindow()
    {
        ScopedFixedClock clock(seedWindowStart());
        test::BackendFixture first;
        QVERIFY(first.started);
        const Json seeded = seededAnnouncements(first);
        QVERIFY(seeded.size() >= 2);
        // A write to the first backend after its start.
        const QString firstToken = test::BackendFixture::accessToken(first.signUp(QStringLiteral("ana@kelvra.test")));
        QVERIFY(!firstToken.isEmpty());

        clock.advance(std::chrono::seconds(seeded_image::kWindowSeconds - 1));
        test::BackendFixture second;
        QVERIFY(second.started);
        // Seeded as the first was (the same dates, a second older), with its own port in
        // the addresses its start steps write.
        const Json copied = seededAnnouncements(second);
        QCOMPARE(copied.size(), seeded.size());
        int served = 0;
        for (size_t i = 0; i < copied.size(); ++i) {
            QCOMPARE(readString(copied[i], "title"), readString(seeded[i], "title"));
            QCOMPARE(readString(copied[i], "created_at"), readString(seeded[i], "created_at"));
            const QString picture = readString(copied[i], "image_url");
            if (picture.startsWith(QLatin1String("http://127.0.0.1"))) {
                QVERIFY2(picture.startsWith(second.backend->baseUrl().toString()), qPrintable(picture));
                ++served;
            }
        }
        QVERIFY(served > 0);
        // None of the first backend's later writes, and keys of its own.
        QVERIFY(!test::BackendFixture::userId(second.signUp(QStringLiteral("ana@kelvra.test"))).isEmpty());
        QVERIFY(second.backend->publishableKey() != first.backend->publishableKey());
        QCOMPARE(second.client->get(QStringLiteral("/rest/v1/announcements?select=title"), firstToken).status, 401);

        // The next window seeds again, at its own time.
        clock.advance(std::chrono::seconds(1));
        test::BackendFixture third;
        QVERIFY(third.started);
        const Json later = seededAnnouncements(third);
        QCOMPARE(later.size(), seeded.size());
        QVERIFY(readString(later[0], "created_at") > readString(seeded[0], "created_at"));
    }

    // A catalogue given more declarations before its start builds its own database, and
    // the next backend declared as the modules declare it does not see them.
    // The seeded calendar reads as a real one: nothing ends before it starts, and a result
    // comes out on a day rather than over weeks.
    void calendarRowsArePlausible()
    {
        const Json &years = readObject(backend::seed::calendar(), "years");
        QVERIFY(years.is_object() && !years.empty());
        for (auto year = years.begin(); year != years.end(); ++year)
            for (const Json &row : year.value()) {
                const QDateTime start = QDateTime::fromString(readString(row, "start_date"), Qt::ISODate);
                const QDateTime end = QDateTime::fromString(readString(row, "end_date"), Qt::ISODate);
                const QString key = readString(row, "key");
                QVERIFY2(start.isValid() && end.isValid() && start <= end, qPrintable(key));
                if (readString(row, "type") == QLatin1String("resultado"))
                    QVERIFY2(start.daysTo(end) <= 1, qPrintable(key));
            }
    }

    // The seeded students hold what their history reaches, so an emblem's rarity is the
    // share of them holding it: spread between the common and the rare, never a flat 0.
    void seededStudentsHoldWhatTheirHistoryReaches()
    {
        test::BackendFixture f;
        QVERIFY(f.started);
        const auto control = [&](const char *name) {
            return f.client->send({"PUT", QStringLiteral("/__test/") + QLatin1String(name), toJsonBytes(Json::object())});
        };
        QCOMPARE(control("league_seed").status, 200);
        QCOMPARE(control("profile_seed").status, 200);
        const Reply held = control("achievement_holdings");
        QCOMPARE(held.status, 200);
        QVERIFY(readInt(held.json(), "students") >= 20);
        const QString token = test::BackendFixture::accessToken(f.signUp(QStringLiteral("visita@kelvra.test")));
        QSet<qint64> rarities;
        qint64 emblems = 0;
        for (const char *username : {"ana_silva", "joao_rodrigues", "beatriz_barbosa", "pedro_correia"}) {
            const Json rows = f.client->post(QStringLiteral("/rest/v1/rpc/get_public_achievements_for_user"),
                                             Json{{"p_username", username}}, token).json();
            QVERIFY2(rows.is_array() && !rows.empty(), username);
            for (const Json &row : rows) {
                const double rarity = readDouble(row, "rarity");
                QVERIFY2(rarity > 0 && rarity <= 100, qPrintable(readString(row, "code")));
                rarities.insert(qRound64(rarity));
                ++emblems;
            }
        }
        QVERIFY2(rarities.size() >= 3, qPrintable(QString::number(emblems)));
        QVERIFY(*std::min_element(rarities.begin(), rarities.end()) < 50);
    }

    void otherDeclarationsBuildTheirOwn()
    {
        ScopedFixedClock clock(seedWindowStart());
        test::BackendFixture plain;
        QVERIFY(plain.started);
        test::BackendFixture probed(test::BackendFixture::defaultOptions(), [](ApiCatalogue &catalogue) {
            TableSpec t;
            t.name = QStringLiteral("probe_rows");
            t.columns = {ColumnSpec{QStringLiteral("id")}.notNull()};
            t.primaryKey = {QStringLiteral("id")};
            t.policy = TablePolicy::publicRead();
            catalogue.addTable(t);
            catalogue.addSeed({QStringLiteral("probe_rows"), 1, [](Database &db, const QDateTime &) {
                db.exec(QStringLiteral("INSERT INTO probe_rows(id) VALUES ('sonda')"));
            }});
        });
        QVERIFY(probed.started);
        QCOMPARE(toJsonBytes(probed.client->get(QStringLiteral("/rest/v1/probe_rows?select=id")).json()), QByteArray(R"([{"id":"sonda"}])"));
        // Its announcements were seeded too.
        QCOMPARE(seededAnnouncements(probed).size(), seededAnnouncements(plain).size());
        test::BackendFixture after;
        QVERIFY(after.started);
        QCOMPARE(after.client->get(QStringLiteral("/rest/v1/probe_rows?select=id")).status, 404);
    }
};

namespace kelvra::test {
std::unique_ptr<QObject> makeSeededStartTests()
{
    return std::make_unique<TestSeededStart>();
}
} // namespace kelvra::test

#include "tst_seeded_start.moc"
