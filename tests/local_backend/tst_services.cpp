// The maker's services on the local backend (edge data, downloads, figures) and the
// test controls (failures, latency, outbox, clock).

#include "backend_fixture.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {
// Builds a request for one of the maker's services: an empty body, the caller's headers and no
// key. The cases call the /__test/ controls with a plain call instead, so the two kinds of request
// are easy to tell apart.
Call open(const QByteArray &method, const QString &path, QList<QPair<QByteArray, QByteArray>> headers = {})
{
    Call c{method, path, {}, std::move(headers)};
    c.withKey = false; // the maker's services are public
    return c;
}
} // namespace

// Each case builds its own BackendFixture, sets up the state it needs through the /__test/
// controls, and then reads the services over HTTP as a client would. A PUT or POST to a control
// changes what later requests on that fixture get, so the order of calls inside a case matters.
class TestServices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void edgeStatusAndCatalogue();
    void edgeCalendarForAnyYear();
    // Qt Test runs the slot with the _data suffix first and then calls the slot of the same name
    // once for each row, so each row gets a fresh fixture. The two names must stay in step.
    void edgeRequestHandling_data();
    void edgeRequestHandling();
    void manifestDescribesTheFileItServes();
    void figuresByName_data();
    void figuresByName();
    void injectedFailures_data();
    void injectedFailures();
    void addedLatency();
    void controlsOnlyWhenEnabled();
};

void TestServices::edgeStatusAndCatalogue()
{
    BackendFixture f;
    // The clock is set first so that the "now" of the status answer can be compared exactly. It is
    // given in whole seconds and comes back with milliseconds, as 12:00:00.000Z.
    QCOMPARE(f.client->send({"PUT", QStringLiteral("/__test/clock"), toJsonBytes(Json{{"now", "2026-07-01T12:00:00Z"}})}).status, 200);
    const Reply status = f.client->send(open("GET", QStringLiteral("/edge/status"), {{"Accept", "application/json"}}));
    QCOMPARE(status.status, 200);
    QCOMPARE(status.json(), Json::parse(R"({"v":1,"now":"2026-07-01T12:00:00.000Z","full":null,"features":{}})"));
    // A test can announce a maintenance window; the server's "now" stays its own.
    const Json window = Json::parse(R"({"id":"m1","starts_at":"2026-07-01T13:00:00Z","ends_at":"2026-07-01T14:00:00Z","title":"Manutenção"})");
    // The "now" sent here is deliberately not a time: the answer must still carry the clock set
    // above, while the features come through as given.
    QCOMPARE(f.client->send({"PUT", QStringLiteral("/__test/edge/status"), toJsonBytes(Json{{"v", 1}, {"now", "x"}, {"full", nullptr}, {"features", Json{{"questions", window}}}})}).status, 204);
    const Json announced = f.client->send(open("GET", QStringLiteral("/edge/status"))).json();
    QCOMPARE(readString(announced, "now"), QStringLiteral("2026-07-01T12:00:00.000Z"));
    QCOMPARE(readObject(announced, "features")["questions"], window);

    const Reply catalogue = f.client->send(open("GET", QStringLiteral("/edge/olympiads")));
    QCOMPARE(catalogue.status, 200);
    const Json list = catalogue.json();
    QCOMPARE(list.size(), size_t(16)); // the catalogue's 13 and the onboarding's 3
    // The keys are compared as a list, so their order counts as well as their names. This relies
    // on Json keeping the order in which fields arrive; a sorted map would put "active" first and
    // fail.
    QStringList keys;
    for (auto it = list[0].begin(); it != list[0].end(); ++it)
        keys << QString::fromStdString(it.key());
    QCOMPARE(keys, (QStringList{"id", "slug", "name", "short_name", "area", "description_md", "official_url", "active", "is_free",
                                "insc_aluno", "insc_escola", "has_questions", "created_at", "updated_at"}));
    QStringList shortNames;
    for (const Json &o : list) {
        QVERIFY(o["active"].is_boolean());
        QVERIFY(!readString(o, "description_md").isEmpty());
        shortNames << readString(o, "short_name");
    }
    for (const char *known : {"OBMEP", "OBF", "OBQ", "OBA", "OBB", "ONC", "OBI"})
        QVERIFY2(shortNames.contains(QLatin1String(known)), known);
    // The table the study list reads holds the same catalogue.
    QCOMPARE(f.client->get(QStringLiteral("/rest/v1/olympiads?select=id")).json().size(), list.size());
}

// Checks every event of four years against the rules a calendar reader relies on, then how years
// outside the seed are filled, and last how fixture rows replace a year.
void TestServices::edgeCalendarForAnyYear()
{
    BackendFixture f;
    const Json olympiads = f.client->send(open("GET", QStringLiteral("/edge/olympiads"))).json();
    QSet<QString> ids;
    // Collected so that each event's olympiad_id can be checked against the catalogue the same
    // backend serves.
    for (const Json &o : olympiads)
        ids.insert(readString(o, "id"));
    auto calendar = [&f](int year) { return f.client->send(open("GET", QStringLiteral("/edge/calendar?year=%1").arg(year))); };
    QHash<int, Json> byYear;
    // Kept outside the year loop, so an id must be unique across all four years. 2031 takes its
    // days from 2027, yet its events need ids of their own.
    QSet<QString> eventIds;
    // Two seeded years, then one year before them and one after.
    for (const int year : {2026, 2027, 2020, 2031}) {
        const Reply r = calendar(year);
        QCOMPARE(r.status, 200);
        const Json events = r.json();
        byYear.insert(year, events);
        QVERIFY(events.size() >= 35);
        QSet<QString> types;
        int timed = 0, detached = 0, staff = 0, paid = 0, earlier = 0;
        for (const Json &e : events) {
            QCOMPARE(readInt(e, "year"), year);
            const QString start = readString(e, "start_date");
            // An event belongs to the year it was asked for, even when it starts in the December
            // before: for 2027, a start of 2026-12 passes and one of 2026-11 fails.
            QVERIFY(start.startsWith(QString::number(year) + QLatin1Char('-')) ||
                    start.startsWith(QString::number(year - 1) + QStringLiteral("-12-")));
            // Adds one for a true comparison. The check above has already limited such starts to
            // December.
            earlier += start.startsWith(QString::number(year - 1));
            QVERIFY2(start.endsWith(QStringLiteral("-03:00")), qPrintable(start)); // one form: text order is time order
            QVERIFY(readString(e, "end_date") >= start);
            QVERIFY(ids.contains(readString(e, "olympiad_id")));
            // An event may come without its embedded olympiad although its olympiad_id is a known
            // one. Readers must cope with that null, and exactly one event in each year has it.
            if (e["olympiads"].is_null())
                ++detached;
            else
                QCOMPARE(readString(readObject(e, "olympiads"), "id"), readString(e, "olympiad_id"));
            types.insert(readString(e, "type"));
            timed += !readBool(e, "all_day");
            staff += readString(e, "title").toLower().contains(QStringLiteral("escolas"));
            paid += !readBool(e, "is_free");
            if (const auto url = optString(e, "official_url"))
                QVERIFY(url->startsWith(QStringLiteral("https://")));
            QVERIFY(!eventIds.contains(readString(e, "id")));
            eventIds.insert(readString(e, "id"));
        }
        QCOMPARE(types.size(), 6);
        // Both kinds must be present: some events with a time of day and some that last all day.
        QVERIFY(timed > 0 && timed < int(events.size()));
        QCOMPARE(detached, 1);
        QVERIFY(staff > 0 && paid > 0);
        QCOMPARE(earlier, 1); // the inscription window opened in December of the year before
    }
    // Years outside the seed take the nearer seeded year's days.
    auto monthDays = [](const Json &events) {
        // Dropping the first five characters removes the year and its hyphen, so 2031-05-10 and
        // 2027-05-10 both leave 05-10. The time, the offset and the order of the events still have
        // to match.
        QStringList days;
        for (const Json &e : events)
            days << readString(e, "start_date").mid(5);
        return days;
    };
    QCOMPARE(monthDays(byYear[2031]), monthDays(byYear[2027]));
    QCOMPARE(monthDays(byYear[2020]), monthDays(byYear[2026]));
    // The same year gives the same events, ids included.
    QCOMPARE(calendar(2026).body, calendar(2026).body);

    // Fixture rows replace one year as they are; DELETE restores the seed.
    const Json rows = Json::array({Json{{"id", "x"}, {"start_date", 5}}});
    QCOMPARE(f.client->send({"PUT", QStringLiteral("/__test/edge/calendar"), toJsonBytes(Json{{"2027", rows}})}).status, 204);
    QCOMPARE(calendar(2027).json(), rows);
    QCOMPARE(calendar(2026).json(), byYear[2026]);
    // The keys of the fixture object must be years; a word is refused.
    QCOMPARE(f.client->send({"PUT", QStringLiteral("/__test/edge/calendar"), toJsonBytes(Json{{"ano", rows}})}).status, 400);
    QCOMPARE(f.client->send({"DELETE", QStringLiteral("/__test/edge/calendar")}).status, 204);
    QCOMPARE(calendar(2027).json(), byYear[2027]);
}

// An empty accept means that no Accept header is sent, and an empty error means that no error text
// is checked.
void TestServices::edgeRequestHandling_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("accept");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error"); // the "error" text, when one is expected
    QTest::newRow("json accepted") << QByteArray("GET") << "/edge/status" << QByteArray("application/json") << 200 << "";
    // The wildcard at the end is what makes this pass: with text/html alone, as in the next row,
    // the answer is 406.
    QTest::newRow("any type accepted") << QByteArray("GET") << "/edge/olympiads" << QByteArray("text/html, */*;q=0.8") << 200 << "";
    QTest::newRow("html only") << QByteArray("GET") << "/edge/status" << QByteArray("text/html") << 406 << "Este serviço responde apenas em JSON.";
    QTest::newRow("calendar without year") << QByteArray("GET") << "/edge/calendar" << QByteArray() << 400 << "Informe um ano válido.";
    QTest::newRow("calendar with a word") << QByteArray("GET") << "/edge/calendar?year=abc" << QByteArray() << 400 << "Informe um ano válido.";
    QTest::newRow("preview of an unknown room") << QByteArray("GET") << "/edge/simulations/preview?code=ABC123" << QByteArray() << 404 << "Sala não encontrada.";
    QTest::newRow("preview without code") << QByteArray("GET") << "/edge/simulations/preview" << QByteArray() << 400 << "Informe o código do convite.";
    QTest::newRow("unknown path") << QByteArray("GET") << "/edge/nada" << QByteArray() << 404 << "Recurso não encontrado.";
    QTest::newRow("write") << QByteArray("POST") << "/edge/status" << QByteArray() << 405 << "Método não permitido.";
    QTest::newRow("preflight") << QByteArray("OPTIONS") << "/edge/status" << QByteArray() << 204 << "";
}

void TestServices::edgeRequestHandling()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, accept);
    QFETCH(int, status);
    QFETCH(QString, error);
    BackendFixture f;
    QList<QPair<QByteArray, QByteArray>> headers{{"Origin", "https://app.kelvra.test"}};
    if (!accept.isEmpty())
        headers.append({"Accept", accept});
    const Reply r = f.client->send(open(method, path, headers));
    QCOMPARE(r.status, status);
    // Every answer, refusals included, lets the web application's origin read it.
    QCOMPARE(r.header("access-control-allow-origin"), QByteArray("https://app.kelvra.test"));
    if (!error.isEmpty())
        QCOMPARE(r.text("error"), error);
}

void TestServices::manifestDescribesTheFileItServes()
{
    BackendFixture f;
    const Reply r = f.client->send(open("GET", QStringLiteral("/downloads/manifest.json")));
    QCOMPARE(r.status, 200);
    const Json entry = r.json()["platforms"]["windows"];
    QCOMPARE(readString(entry, "version"), QStringLiteral("4.5.0"));
    QVERIFY(entry["versionCode"].is_number_integer());
    const QUrl url(readString(entry, "url"));
    // Without its path the address must equal the backend's own base, so the manifest points at
    // the server that is running, port included.
    QCOMPARE(url.toString(QUrl::RemovePath), f.backend->baseUrl().toString());
    const Reply file = f.client->send(open("GET", url.path()));
    QCOMPARE(file.status, 200);
    // The digest is computed from the bytes received, so the manifest and the served file are
    // checked against each other rather than against a constant.
    QCOMPARE(QString::fromLatin1(QCryptographicHash::hash(file.body, QCryptographicHash::Sha256).toHex()), readString(entry, "sha256"));
    QCOMPARE(qint64(file.body.size()), readInt(entry, "size"));
    QCOMPARE(file.header("content-length").toLongLong(), qint64(file.body.size()));

    // A test can offer a newer version or a wrong digest; the file stays the same.
    QCOMPARE(f.client->send({"PUT", QStringLiteral("/__test/downloads/manifest"), toJsonBytes(Json{{"version", "4.6.0"}, {"versionCode", 80}})}).status, 204);
    const Json offered = f.client->send(open("GET", QStringLiteral("/downloads/manifest.json"))).json()["platforms"]["windows"];
    QCOMPARE(readString(offered, "version"), QStringLiteral("4.6.0"));
    QCOMPARE(readInt(offered, "versionCode"), 80);
    QCOMPARE(readString(offered, "sha256"), readString(entry, "sha256"));
    QCOMPARE(f.client->send(open("GET", QStringLiteral("/downloads/files/nada.exe"))).status, 404);
    // With the slash decoded, this name would lead to /downloads/manifest.json, which does answer.
    // The 404 shows that the file name cannot step out of its folder.
    QCOMPARE(f.client->send(open("GET", QStringLiteral("/downloads/files/..%2Fmanifest.json"))).status, 404);
}

void TestServices::figuresByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("magic");
    // The hex escape ends at the P, which is not a hex digit, so the array holds four bytes.
    QTest::newRow("png") << "triangulo.png" << 200 << QByteArray("image/png") << QByteArray("\x89PNG");
    QTest::newRow("jpeg") << "circuito.jpg" << 200 << QByteArray("image/jpeg") << QByteArray("\xFF\xD8\xFF");
    QTest::newRow("missing") << "nada.png" << 404 << QByteArray("application/json") << QByteArray("{");
    QTest::newRow("escape attempt") << "..%2F..%2Fmanifest.json" << 404 << QByteArray("application/json") << QByteArray("{");
}

void TestServices::figuresByName()
{
    QFETCH(QString, name);
    QFETCH(int, status);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, magic);
    BackendFixture f;
    const Reply r = f.client->send(open("GET", QStringLiteral("/storage/v1/object/public/figures/") + name));
    QCOMPARE(r.status, status);
    // The whole header is compared, so a type followed by a parameter such as a charset would
    // fail.
    QCOMPARE(r.header("content-type"), type);
    QVERIFY(r.body.startsWith(magic));
}

void TestServices::injectedFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("key");       // the key that the area's error form carries
    QTest::newRow("procedure") << "/rest/v1/rpc/fn_server_time" << QByteArray("POST") << "code";
    QTest::newRow("auth call") << "/auth/v1/token" << QByteArray("POST") << "error_code";
    QTest::newRow("edge path") << "/edge/status" << QByteArray("GET") << "error";
}

void TestServices::injectedFailures()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, method);
    QFETCH(QString, key);
    BackendFixture f;
    // The rule names the path without a query, yet it must also catch the auth call, which is sent
    // with ?grant_type=password.
    QCOMPARE(f.client->post(QStringLiteral("/__test/failures"), Json{{"path", path}, {"count", 2}, {"status", 503}}).status, 204);
    // A rule for another method does not catch these calls.
    QCOMPARE(f.client->post(QStringLiteral("/__test/failures"), Json{{"path", path}, {"method", "DELETE"}, {"status", 500}}).status, 204);
    const QString query = path.endsWith(QLatin1String("token")) ? QStringLiteral("?grant_type=password") : QString();
    const QByteArray body = method == "POST" ? toJsonBytes(Json{{"email", "a@b.com"}, {"password", "x"}}) : QByteArray();
    // Each area gets a body it can read: an empty object for the procedure, credentials for the
    // auth call and nothing for the GET.
    auto call = [&] { return f.client->send({method, path + query, path.contains(QLatin1String("rpc")) ? QByteArray("{}") : body}); };
    for (int i = 0; i < 2; ++i) {
        const Reply r = call();
        QCOMPARE(r.status, 503);
        QVERIFY2(r.json().contains(key.toStdString()), r.body.constData());
    }
    // With count 2 used up, the third call reaches the service itself. Only a server error is
    // ruled out, because the auth call uses an account this case never created and may rightly be
    // refused.
    QVERIFY(call().status < 500);
    // A given body is sent as it is.
    QCOMPARE(f.client->post(QStringLiteral("/__test/failures"), Json{{"path", path}, {"status", 429}, {"body", Json{{"error_code", "over_request_rate_limit"}}}}).status, 204);
    const Reply limited = call();
    QCOMPARE(limited.status, 429);
    QCOMPARE(limited.json(), (Json{{"error_code", "over_request_rate_limit"}}));
    // A rule's path must begin with a slash.
    QCOMPARE(f.client->post(QStringLiteral("/__test/failures"), Json{{"path", "sem-barra"}, {"status", 503}}).status, 400);
}

void TestServices::addedLatency()
{
    BackendFixture f;
    QCOMPARE(f.client->send({"PUT", QStringLiteral("/__test/latency"), toJsonBytes(Json{{"ms", 150}, {"path", "/edge/*"}})}).status, 204);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(f.client->send(open("GET", QStringLiteral("/edge/status"))).status, 200);
    // Only the lower bound is checked: a slow machine can add time to the 150 ms but cannot take
    // any away.
    QVERIFY2(timer.elapsed() >= 150, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(f.client->send({"DELETE", QStringLiteral("/__test/latency")}).status, 204);
    QCOMPARE(f.client->send({"PUT", QStringLiteral("/__test/latency"), toJsonBytes(Json{{"ms", -1}})}).status, 400);
}

void TestServices::controlsOnlyWhenEnabled()
{
    auto options = BackendFixture::defaultOptions();
    // Has to be set before the fixture is built, as the options are handed to its constructor.
    options.testControls = false;
    BackendFixture f(options);
    QCOMPARE(f.client->get(QStringLiteral("/__test/outbox")).status, 404);
    QCOMPARE(f.client->post(QStringLiteral("/__test/failures"), Json{{"path", "/edge/status"}, {"status", 500}}).status, 404);
    // The service still answers 200, so the failure rule posted above was not merely answered with
    // 404 but had no effect.
    QCOMPARE(f.client->send(open("GET", QStringLiteral("/edge/status"))).status, 200);
}

namespace kelvra::test {
// The class is defined only in this source file, so the test runner gets it as a plain QObject,
// which it then owns.
std::unique_ptr<QObject> makeServiceTests()
{
    return std::make_unique<TestServices>();
}
} // namespace kelvra::test

#include "tst_services.moc"
