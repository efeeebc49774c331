// Tables and remote procedures over loopback HTTP: PostgREST's filters, ordering,
// paging, single objects and counts; writes with their returned rows; refusals in its
// error form; and the row policies, tried across users.

#include "backend_fixture.h"

#include <QTest>
#include <QUuid>

using namespace kelvra;
using namespace kelvra::test;
using namespace kelvra::backend;

namespace {

// A table of the caller's own rows, with one column of each type.
void declareNotes(ApiCatalogue &catalogue)
{
    TableSpec notes;
    notes.name = QStringLiteral("notes");
    // Requests in these tests may leave out id, user_id, done and created_at, because the backend
    // fills them. Title is required and has neither a fill nor a default, so a body without it is
    // refused with 23502. The remaining columns accept null.
    notes.columns = {col::text(QStringLiteral("id")).notNull().autoFill(AutoValue::Uuid),
                     col::text(QStringLiteral("user_id")).notNull().autoFill(AutoValue::CallerId),
                     col::text(QStringLiteral("title")).notNull(),
                     col::integer(QStringLiteral("score")),
                     col::real(QStringLiteral("weight")),
                     col::boolean(QStringLiteral("done")).notNull().byDefault(false),
                     col::json(QStringLiteral("meta")),
                     col::timestamp(QStringLiteral("due")),
                     col::timestamp(QStringLiteral("created_at")).autoFill(AutoValue::Now)};
    notes.primaryKey = {QStringLiteral("id")};
    // The pair is unique, not the title alone: two users may hold the same title, while a second
    // "Alfa" for A is a 409. The upsert with on_conflict=user_id,title relies on this key.
    notes.uniqueKeys = {{QStringLiteral("user_id"), QStringLiteral("title")}};
    // Rows of other users are filtered out rather than reported: reading or updating them answers
    // 200 with an empty list, while writing a row under another owner answers 42501.
    notes.policy = TablePolicy::ownRows();
    catalogue.addTable(notes);

    // The false after p_n marks it optional, so the handler supplies null itself when it is
    // absent. p_text is required, and a call without it must be answered with 404 before the
    // handler's unguarded read matters.
    catalogue.addProcedure(QStringLiteral("test_echo"), {{QStringLiteral("p_text")}, {QStringLiteral("p_n"), false}}, [](RpcCall &call) -> Json {
        return Json{{"text", call.params["p_text"]},
                    {"n", call.params.value("p_n", Json(nullptr))},
                    {"caller", call.caller.isSignedIn() ? Json(call.caller.userId) : Json(nullptr)}};
    });
    // requireUser ends the call for an anonymous caller, which must come out as 401 with 42501; a
    // signed-in caller gets the user id back.
    catalogue.addProcedure(QStringLiteral("test_private"), {}, [](RpcCall &call) -> Json { return Json{{"uid", call.requireUser()}}; });
    // Writes, then refuses: the write must not stay.
    catalogue.addProcedure(QStringLiteral("test_refuse"), {{QStringLiteral("p_title")}}, [](RpcCall &call) -> Json {
        // The SQL goes straight to the database, so id, owner and done are given by hand here. The
        // fixed id lets procedures() look for the row afterwards and find that it is gone.
        call.db.exec(QStringLiteral("INSERT INTO notes(id, user_id, title, done) VALUES(?, ?, ?, 0)"),
                     {QStringLiteral("rpc-row"), call.requireUser(), readString(call.params, "p_title")});
        // The text becomes the message of the error body, sent with status 400 and code P0001.
        throw RpcError(QStringLiteral("nota_recusada"));
    });
    // A null result must give 204 with an empty body, not the JSON text null.
    catalogue.addProcedure(QStringLiteral("test_void"), {}, [](RpcCall &) -> Json { return nullptr; });
    // An exception other than RpcError must become a 500 with XX000, and the backend must still
    // answer the next call.
    catalogue.addProcedure(QStringLiteral("test_crash"), {}, [](RpcCall &) -> Json { throw std::runtime_error("boom"); });
}

// Each object spells out the same six keys, nulls included, because a batch whose rows have
// different keys is refused with PGRST102. The expected lists below depend on these values: scores
// 1, 3, null, 7 and 10, one title containing a comma, one in accented capitals, and a time with a
// -03:00 offset. Changing a row means checking those lists again.
const Json kRows = Json::parse(R"([
  {"title":"Alfa","score":1,"weight":1.5,"done":true,"meta":{"tags":["a"]},"due":"2026-03-01T12:00:00Z"},
  {"title":"Beta","score":3,"weight":2.0,"done":false,"meta":null,"due":"2026-03-05T09:30:00-03:00"},
  {"title":"Gamma","score":null,"weight":3.25,"done":false,"meta":{"x":1},"due":null},
  {"title":"Ação, com vírgula","score":7,"weight":0.5,"done":true,"meta":null,"due":"2026-02-01T00:00:00Z"},
  {"title":"ÉPICO","score":10,"weight":null,"done":false,"meta":null,"due":null}
])");

// Starts a backend with the extra notes table and procedures, signs up two users and inserts the
// sample rows as the first. B begins without notes. A failed QVERIFY in the constructor would
// leave only the constructor, so the result is kept in seeded and each test using this fixture
// checks it first.
struct NotesFixture : BackendFixture {
    NotesFixture() : BackendFixture(defaultOptions(), &declareNotes)
    {
        a = signUp(QStringLiteral("ana@exemplo.com"));
        b = signUp(QStringLiteral("bruno@exemplo.com"));
        // Sent with A's token, so user_id is filled with A's id for all five rows. The sign-up
        // above must come first, since the token is read from its reply.
        const Reply r = client->send({"POST", QStringLiteral("/rest/v1/notes"), toJsonBytes(kRows), {}, true, tokenA()});
        seeded = r.status == 201;
    }
    QString tokenA() const { return accessToken(a); }
    QString tokenB() const { return accessToken(b); }
    // A's rows as A sees them, in a fixed order.
    Json rowsOfA() { return client->get(QStringLiteral("/rest/v1/notes?order=title.asc"), tokenA()).json(); }

    // The sign-up replies of the two users, from which their access tokens and user ids are read.
    Json a;
    Json b;
    bool seeded = false;
};

// Keeps the order of the reply, so that comparing the result with a list also checks the server's
// sorting.
QStringList titles(const Json &rows)
{
    QStringList out;
    for (const Json &r : rows)
        out << readString(r, "title");
    return out;
}

// Encodes a readable query for the URL while leaving alone the characters that give it structure.
// "score=in.(1,3)" passes through unchanged, and "Ação" becomes "A%C3%A7%C3%A3o". A percent sign
// is encoded as well, so queries passed here must not already be escaped, and an & inside a value
// would still separate parameters.
QString restEncoded(const QString &s)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(s, "=&.,()*:"));
}

} // namespace

// Qt Test runs the private slots and calls a slot named with the suffix _data first to obtain the
// rows of its test. Each test builds its own fixture, once per data row, so changes made by one do
// not reach another. As Q_OBJECT is used in a .cpp file, the moc output has to be included at the
// end of it.
class TestRest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filtersOrderAndPaging_data();
    void filtersOrderAndPaging();
    void valuesComeBackWithTheirTypes();
    void badRequestsAreRefusedAndChangeNothing_data();
    void badRequestsAreRefusedAndChangeNothing();
    void singleObjectsCountsAndRanges();
    void writesAndTheirReturnedRows();
    void oneUserCannotReadOrChangeAnothersRows_data();
    void oneUserCannotReadOrChangeAnothersRows();
    void publicReadOnlyTable();
    void procedures_data();
    void procedures();
};

// Each row is a query and the titles it must return. Rows that expect several titles carry an
// order parameter; without one the test sorts the reply before comparing.
void TestRest::filtersOrderAndPaging_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    const QString accents = QStringLiteral("Ação, com vírgula");
    QTest::newRow("gt, ordered") << "score=gt.2&order=score.asc" << QStringList{"Beta", accents, "ÉPICO"};
    // Repeating a column adds a condition instead of replacing the earlier one: scores from 3 to 7
    // leave 7 and 3.
    QTest::newRow("two filters on one column") << "score=gte.3&score=lte.7&order=score.desc" << QStringList{accents, "Beta"};
    // The asterisk is the wildcard in the URL, standing for the % of SQL.
    QTest::newRow("like") << "title=like.*com*" << QStringList{accents};
    QTest::newRow("like keeps case") << "title=like.*COM*" << QStringList{};
    // Needs case folding beyond ASCII: folding only a to z would leave É and é different and find
    // nothing.
    QTest::newRow("ilike folds accented capitals") << "title=ilike.*épico*" << QStringList{"ÉPICO"};
    QTest::newRow("in") << "score=in.(1,3)&order=score.asc" << QStringList{"Alfa", "Beta"};
    // The quotes keep the comma inside the value; without them the list would split within the
    // title. Ordering by weight gives 0.5 before 3.25.
    QTest::newRow("in with a quoted comma") << QStringLiteral("title=in.(\"%1\",Gamma)&order=weight.asc").arg(accents) << QStringList{accents, "Gamma"};
    // Gamma has a null score. Comparing null gives neither true nor false, so negating the list
    // does not let it in, and only the score of 10 remains.
    QTest::newRow("not in skips nulls") << "score=not.in.(1,3,7)" << QStringList{"ÉPICO"};
    QTest::newRow("is true") << "done=is.true&order=score.asc" << QStringList{"Alfa", accents};
    QTest::newRow("is null") << "score=is.null" << QStringList{"Gamma"};
    QTest::newRow("not is null, limited") << "score=not.is.null&order=score.desc&limit=2" << QStringList{"ÉPICO", accents};
    // With done=false the candidates are 3, null and 10. The 3 is excluded by value and the null
    // by the rule for comparisons, leaving ÉPICO.
    QTest::newRow("neq skips nulls") << "score=neq.3&done=is.false" << QStringList{"ÉPICO"};
    QTest::newRow("or") << "or=(score.lt.2,title.eq.Gamma)&order=title.asc" << QStringList{"Alfa", "Gamma"};
    // Of the three rows not done, Beta fails both inner conditions (weight 2.0, score 3). Gamma
    // passes by weight 3.25 and ÉPICO by score 10 although its weight is null. Gamma's null score
    // comes first because of nullsfirst.
    QTest::newRow("and with nested or") << "and=(done.is.false,or(weight.gt.2.5,score.eq.10))&order=score.asc.nullsfirst" << QStringList{"Gamma", "ÉPICO"};
    // Without a nulls option, null counts as larger than any value, as in PostgreSQL: last when
    // ascending, first when descending as in the next row.
    QTest::newRow("nulls last ascending") << "order=score.asc" << QStringList{"Alfa", "Beta", accents, "ÉPICO", "Gamma"};
    QTest::newRow("nulls first descending") << "order=score.desc" << QStringList{"Gamma", "ÉPICO", accents, "Beta", "Alfa"};
    // Descending with nulls last is 10, 7, 3, 1, null; skipping one and taking two gives 7 and 3.
    QTest::newRow("offset and limit") << "order=score.desc.nullslast&limit=2&offset=1" << QStringList{accents, "Beta"};
    // Alfa is due exactly at the limit and gte includes it. Beta's 09:30-03:00 is 12:30 UTC on 5
    // March. The February row and the two null times drop out.
    QTest::newRow("time zones compared as instants") << "due=gte.2026-03-01T12:00:00Z&order=due.asc" << QStringList{"Alfa", "Beta"};
    // 11:00-01:00 is 12:00 UTC, the very instant of Alfa, which lt excludes. Only the February row
    // is earlier.
    QTest::newRow("offset in the filter") << "due=lt.2026-03-01T11:00:00-01:00" << QStringList{accents};
    QTest::newRow("json is null") << "meta=is.null&order=title.asc" << QStringList{accents, "Beta", "ÉPICO"};
    QTest::newRow("real equals integer text") << "weight=eq.2" << QStringList{"Beta"};
    // All the text after "eq." is one value, quotes and parentheses included. No title equals it,
    // so the list is empty and the status is still 200.
    QTest::newRow("a value is never SQL") << "title=eq.x') OR ('1'='1" << QStringList{};
}

void TestRest::filtersOrderAndPaging()
{
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    NotesFixture f;
    QVERIFY(f.seeded);
    const Reply r = f.client->get(QStringLiteral("/rest/v1/notes?") + restEncoded(query), f.tokenA());
    QCOMPARE(r.status, 200);
    QStringList got = titles(r.json());
    // Without an order the server may return rows in any sequence, so the titles are sorted here.
    // With an order the sequence is part of what is tested and must stay untouched.
    if (!query.contains(QLatin1String("order=")))
        got.sort();
    QCOMPARE(got, expected);
}

void TestRest::valuesComeBackWithTheirTypes()
{
    NotesFixture f;
    QVERIFY(f.seeded);
    const Reply r = f.client->get(QStringLiteral("/rest/v1/notes?title=eq.Beta"), f.tokenA());
    QCOMPARE(r.status, 200);
    // Checked in the raw body, because the parsed number no longer shows how it was written. The
    // body is printed when the check fails.
    QVERIFY2(r.body.contains("\"weight\":2.0"), r.body.constData());
    const Json beta = r.json()[0];
    QVERIFY(beta["score"].is_number_integer());
    QCOMPARE(beta["score"].get<qint64>(), 3);
    QVERIFY(beta["weight"].is_number_float());
    QVERIFY(beta["done"].is_boolean());
    QCOMPARE(beta["done"].get<bool>(), false);
    QVERIFY(beta["meta"].is_null());
    // Sent as 09:30 at -03:00, it comes back as the same instant in UTC, with milliseconds and a
    // numeric offset. The offset of the sender is not kept.
    QCOMPARE(readString(beta, "due"), QStringLiteral("2026-03-05T12:30:00.000+00:00"));
    QCOMPARE(readString(beta, "user_id"), BackendFixture::userId(f.a));
    // fromString returns a null id for text it cannot parse, so this proves that the filled value
    // is a well-formed UUID.
    QCOMPARE(QUuid::fromString(readString(beta, "id")).isNull(), false);
    const Json alfa = f.client->get(QStringLiteral("/rest/v1/notes?title=eq.Alfa&select=meta,done"), f.tokenA()).json()[0];
    // Comparing the whole object shows both that meta is nested JSON rather than a string and that
    // select left out the other columns.
    QCOMPARE(alfa, (Json{{"meta", Json{{"tags", Json::array({"a"})}}}, {"done", true}}));
}

// Paths in these rows are sent as written, without restEncoded, so spaces must already appear as
// %20. Status and code are both checked, since many refusals share status 400 and differ only in
// code.
void TestRest::badRequestsAreRefusedAndChangeNothing_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("prefer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    const QByteArray none;
    QTest::newRow("unknown column in select") << QByteArray("GET") << "notes?select=title,nope" << none << none << 400 << "42703";
    // The whole item between commas is looked up as one column name, so it fails as an unknown
    // column like the row above.
    QTest::newRow("statement as a column") << QByteArray("GET") << "notes?select=title;drop%20table%20notes" << none << none << 400 << "42703";
    QTest::newRow("unknown filter column") << QByteArray("GET") << "notes?nope=eq.1" << none << none << 400 << "42703";
    QTest::newRow("unknown operator") << QByteArray("GET") << "notes?score=xx.1" << none << none << 400 << "PGRST100";
    QTest::newRow("filter without operator") << QByteArray("GET") << "notes?score=5" << none << none << 400 << "PGRST100";
    QTest::newRow("not an integer") << QByteArray("GET") << "notes?score=eq.abc" << none << none << 400 << "22P02";
    QTest::newRow("not a time") << QByteArray("GET") << "notes?due=gt.ontem" << none << none << 400 << "22007";
    QTest::newRow("like on a number") << QByteArray("GET") << "notes?score=like.*1*" << none << none << 400 << "42883";
    // JSON values cannot be compared for equality, though is.null works on the same column, as the
    // filter test shows.
    QTest::newRow("compare json") << QByteArray("GET") << "notes?meta=eq.1" << none << none << 400 << "42883";
    QTest::newRow("bad order") << QByteArray("GET") << "notes?order=title.sideways" << none << none << 400 << "PGRST100";
    QTest::newRow("negative limit") << QByteArray("GET") << "notes?limit=-1" << none << none << 400 << "PGRST100";
    QTest::newRow("open logic tree") << QByteArray("GET") << "notes?or=(score.eq.1" << none << none << 400 << "PGRST100";
    QTest::newRow("embedded resource") << QByteArray("GET") << "notes?select=*,users(*)" << none << none << 400 << "PGRST100";
    QTest::newRow("unknown table") << QByteArray("GET") << "nope" << none << none << 404 << "PGRST205";
    // An unknown column in the body has its own code, PGRST204, while the same mistake in a select
    // or filter gives 42703.
    QTest::newRow("unknown body key") << QByteArray("POST") << "notes" << QByteArray(R"({"title":"x","nope":1})") << none << 400 << "PGRST204";
    QTest::newRow("text for an integer") << QByteArray("POST") << "notes" << QByteArray(R"({"title":"x","score":"abc"})") << none << 400 << "22P02";
    // A fraction is refused, not rounded or cut to fit the integer column.
    QTest::newRow("fraction for an integer") << QByteArray("POST") << "notes" << QByteArray(R"({"title":"x","score":1.5})") << none << 400 << "22P02";
    QTest::newRow("text for a boolean") << QByteArray("POST") << "notes" << QByteArray(R"({"title":"x","done":"sim"})") << none << 400 << "22P02";
    QTest::newRow("object for a text") << QByteArray("POST") << "notes" << QByteArray(R"({"title":{"a":1}})") << none << 400 << "22P02";
    QTest::newRow("required column missing") << QByteArray("POST") << "notes" << QByteArray(R"({"score":1})") << none << 400 << "23502";
    QTest::newRow("keys differ in a batch") << QByteArray("POST") << "notes" << QByteArray(R"([{"title":"a"},{"title":"b","score":1}])") << none << 400 << "PGRST102";
    // The first row alone would be accepted. The comparison at the end of the test shows that it
    // was not kept, so a batch succeeds or fails as a whole.
    QTest::newRow("second row bad in a batch") << QByteArray("POST") << "notes" << QByteArray(R"([{"title":"ok"},{"title":null}])") << none << 400 << "23502";
    QTest::newRow("malformed json") << QByteArray("POST") << "notes" << QByteArray("{bad") << none << 400 << "PGRST102";
    // The text is well formed but 300000 arrays deep, which could exhaust the stack of code that
    // recurses per level. It must be answered with an error of its own code, distinct from
    // malformed JSON.
    QTest::newRow("json nested without end") << QByteArray("POST") << "notes"
                                             << (QByteArray(R"({"title":"x","meta":)") + QByteArray(300000, '[') + QByteArray(300000, ']') + "}")
                                             << none << 400 << "PGRST000";
    QTest::newRow("array of numbers") << QByteArray("POST") << "notes" << QByteArray("[1,2]") << none << 400 << "PGRST102";
    // The body names no owner; user_id is filled with A's id, and the pair with "Alfa" is already
    // taken.
    QTest::newRow("duplicate key") << QByteArray("POST") << "notes" << QByteArray(R"({"title":"Alfa"})") << none << 409 << "23505";
    // on_conflict must name the columns of a unique key. Score is not one, so the request fails
    // even though its title would collide.
    QTest::newRow("upsert on a column that is not unique") << QByteArray("POST") << "notes?on_conflict=score" << QByteArray(R"({"title":"Alfa","score":1})")
                                                           << QByteArray("resolution=merge-duplicates") << 400 << "42P10";
    QTest::newRow("update unknown column") << QByteArray("PATCH") << "notes?title=eq.Alfa" << QByteArray(R"({"nope":1})") << none << 400 << "PGRST204";
    QTest::newRow("update to null a required column") << QByteArray("PATCH") << "notes?title=eq.Alfa" << QByteArray(R"({"title":null})") << none << 400 << "23502";
    QTest::newRow("update into a duplicate") << QByteArray("PATCH") << "notes?title=eq.Alfa" << QByteArray(R"({"title":"Beta"})") << none << 409 << "23505";
    QTest::newRow("update with an array") << QByteArray("PATCH") << "notes?title=eq.Alfa" << QByteArray(R"([{"score":2}])") << none << 400 << "PGRST102";
    // The limit must be refused, not ignored: ignoring it would delete all of the caller's rows.
    QTest::newRow("delete with a limit") << QByteArray("DELETE") << "notes?limit=1" << none << none << 400 << "PGRST100";
    QTest::newRow("unsupported method") << QByteArray("PUT") << "notes" << QByteArray("{}") << none << 405 << "PGRST117";
}

void TestRest::badRequestsAreRefusedAndChangeNothing()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, prefer);
    QFETCH(int, status);
    QFETCH(QString, code);
    NotesFixture f;
    QVERIFY(f.seeded);
    // Taken before the request with the same ordered query as at the end, so that a row added,
    // removed or altered by a refused request makes the two differ.
    const Json before = f.rowsOfA();
    Call call{method, QStringLiteral("/rest/v1/") + path, body, {}, true, f.tokenA()};
    // Rows with an empty prefer send no such header at all, rather than an empty one.
    if (!prefer.isEmpty())
        call.headers.append({"Prefer", prefer});
    const Reply r = f.client->send(call);
    QCOMPARE(r.status, status);
    const Json j = r.json();
    QCOMPARE(readString(j, "code"), code);
    QVERIFY(!readString(j, "message").isEmpty());
    // Both keys must be present even when their value is null.
    QVERIFY(j.contains("details") && j.contains("hint"));
    QCOMPARE(f.rowsOfA(), before);
}

void TestRest::singleObjectsCountsAndRanges()
{
    NotesFixture f;
    QVERIFY(f.seeded);
    // Asking for this media type means exactly one row is wanted, sent as a bare object instead of
    // an array.
    const QByteArray object = "application/vnd.pgrst.object+json";
    const Reply one = f.client->send({"GET", QStringLiteral("/rest/v1/notes?title=eq.Beta&select=title,score"), {}, {{"Accept", object}}, true, f.tokenA()});
    QCOMPARE(one.status, 200);
    QCOMPARE(one.json(), (Json{{"title", "Beta"}, {"score", 3}}));
    QVERIFY(one.header("content-type").startsWith(object));
    // No match and several matches are refused alike, and details carries the count. Beta, Gamma
    // and ÉPICO are the three not done.
    for (const auto &[query, rows] : {std::pair{QStringLiteral("title=eq.Nada"), 0}, std::pair{QStringLiteral("done=is.false"), 3}}) {
        const Reply r = f.client->send({"GET", QStringLiteral("/rest/v1/notes?") + query, {}, {{"Accept", object}}, true, f.tokenA()});
        QCOMPARE(r.status, 406);
        QCOMPARE(r.text("code"), QStringLiteral("PGRST116"));
        QCOMPARE(r.text("details"), QStringLiteral("The result contains %1 rows").arg(rows));
    }
    const Reply counted = f.client->send({"GET", QStringLiteral("/rest/v1/notes?order=title.asc&limit=2"), {}, {{"Prefer", "count=exact"}}, true, f.tokenA()});
    // 206 marks a partial answer: two rows of a counted five. The range is zero-based with both
    // ends included, so the first two rows are 0-1.
    QCOMPARE(counted.status, 206);
    QCOMPARE(counted.header("content-range"), QByteArray("0-1/5"));
    // Titles sort by their bytes: the l of Alfa comes before the ç of Ação, whereas a dictionary
    // order would put Ação first.
    QCOMPARE(titles(counted.json()), (QStringList{"Alfa", "Ação, com vírgula"}));
    const Reply ranged = f.client->send({"GET", QStringLiteral("/rest/v1/notes?order=title.asc"), {}, {{"Range", "1-2"}}, true, f.tokenA()});
    // The Range header pages like offset and limit: 1-2 is the second and third row. No count was
    // requested, so the total is an asterisk.
    QCOMPARE(ranged.header("content-range"), QByteArray("1-2/*"));
    QCOMPARE(titles(ranged.json()), (QStringList{"Ação, com vírgula", "Beta"}));
    const Reply empty = f.client->send({"GET", QStringLiteral("/rest/v1/notes?title=eq.Nada"), {}, {{"Prefer", "count=exact"}}, true, f.tokenA()});
    QCOMPARE(empty.status, 200);
    // With no rows there is no first or last position, so an asterisk replaces the range while the
    // total is 0. The status stays 200.
    QCOMPARE(empty.header("content-range"), QByteArray("*/0"));
    // HEAD must give the status and range a GET would, without a body. All five rows fit, so it is
    // 200 and not 206.
    const Reply head = f.client->send({"HEAD", QStringLiteral("/rest/v1/notes"), {}, {{"Prefer", "count=exact"}}, true, f.tokenA()});
    QCOMPARE(head.status, 200);
    QCOMPARE(head.header("content-range"), QByteArray("0-4/5"));
    QVERIFY(head.body.isEmpty());
    // Starting at row 10 of a counted five is out of range, unlike an empty result that starts at
    // 0.
    QCOMPARE(f.client->send({"GET", QStringLiteral("/rest/v1/notes?offset=10"), {}, {{"Prefer", "count=exact"}}, true, f.tokenA()}).status, 416);
    // A range whose end lies before its start cannot be met.
    QCOMPARE(f.client->send({"GET", QStringLiteral("/rest/v1/notes"), {}, {{"Range", "5-2"}}, true, f.tokenA()}).status, 416);
}

// The steps share one backend and build on one another: later expectations use the titles, scores
// and done values left by earlier writes, so their order matters.
void TestRest::writesAndTheirReturnedRows()
{
    NotesFixture f;
    QVERIFY(f.seeded);
    const QString token = f.tokenA();
    // Fixes the backend's time so that the filled created_at can be compared exactly.
    QCOMPARE(f.client->send({"PUT", QStringLiteral("/__test/clock"), toJsonBytes(Json{{"now", "2026-04-01T10:00:00Z"}})}).status, 200);
    const QList<QPair<QByteArray, QByteArray>> full{{"Prefer", "return=representation"}};

    const Reply quiet = f.client->post(QStringLiteral("/rest/v1/notes"), Json{{"title", "Delta"}}, token);
    // Without return=representation a successful insert has an empty body.
    QCOMPARE(quiet.status, 201);
    QVERIFY(quiet.body.isEmpty());

    const Reply created = f.client->send({"POST", QStringLiteral("/rest/v1/notes"), toJsonBytes(Json{{"title", "Épsilon"}, {"score", 5}}), full, true, token});
    QCOMPARE(created.status, 201);
    const Json row = created.json()[0];
    QCOMPARE(readString(row, "user_id"), BackendFixture::userId(f.a));
    QCOMPARE(readBool(row, "done", true), false);
    QCOMPARE(readString(row, "created_at"), QStringLiteral("2026-04-01T10:00:00.000+00:00"));
    const QString id = readString(row, "id");

    // Merge: only the given columns change.
    const Reply merged = f.client->send({"POST", QStringLiteral("/rest/v1/notes"), toJsonBytes(Json{{"id", id}, {"title", "Épsilon novo"}}),
                                         {{"Prefer", "resolution=merge-duplicates,return=representation"}}, true, token});
    // No on_conflict is given, so the collision is found on the primary key through id. The status
    // is 201 although an existing row was updated; the score of 5, absent from the body, must
    // survive.
    QCOMPARE(merged.status, 201);
    QCOMPARE(readString(merged.json()[0], "title"), QStringLiteral("Épsilon novo"));
    QCOMPARE(readInt(merged.json()[0], "score"), 5);
    QCOMPARE(readString(merged.json()[0], "id"), id);
    // Ignore: the existing row stays as it is and is not returned.
    const Reply ignored = f.client->send({"POST", QStringLiteral("/rest/v1/notes"), toJsonBytes(Json{{"id", id}, {"title", "Outro"}}),
                                          {{"Prefer", "resolution=ignore-duplicates,return=representation"}}, true, token});
    QCOMPARE(ignored.status, 201);
    QCOMPARE(ignored.json(), Json::array());
    // Upsert on the other unique key, a batch, and a narrowed representation.
    const Reply batch = f.client->send({"POST", QStringLiteral("/rest/v1/notes?on_conflict=user_id,title&select=title,score"),
                                        toJsonBytes(Json::array({Json{{"title", "Alfa"}, {"score", 99}}, Json{{"title", "Zeta"}, {"score", 0}}})),
                                        {{"Prefer", "resolution=merge-duplicates,return=representation"}}, true, token});
    // user_id is part of the conflict key but not of the bodies, so it has to be filled before the
    // collision is looked for. Alfa goes from 1 to 99 and Zeta is inserted.
    QCOMPARE(batch.status, 201);
    QCOMPARE(batch.json(), Json::parse(R"([{"title":"Alfa","score":99},{"title":"Zeta","score":0}])"));

    const Reply patched = f.client->send({"PATCH", QStringLiteral("/rest/v1/notes?title=eq.Beta&select=title,score"), toJsonBytes(Json{{"score", 4}}),
                                          {{"Prefer", "return=representation"}, {"Accept", "application/vnd.pgrst.object+json"}}, true, token});
    QCOMPARE(patched.status, 200);
    QCOMPARE(patched.json(), (Json{{"title", "Beta"}, {"score", 4}}));
    // One object asked for and three rows matched: refused, and none of them changed.
    const Reply tooMany = f.client->send({"PATCH", QStringLiteral("/rest/v1/notes?done=is.false"), toJsonBytes(Json{{"score", 0}}),
                                          {{"Prefer", "return=representation"}, {"Accept", "application/vnd.pgrst.object+json"}}, true, token});
    QCOMPARE(tooMany.status, 406);
    // The score is still the 4 of the previous update, not the 0 of the refused one.
    QCOMPARE(readInt(f.client->get(QStringLiteral("/rest/v1/notes?title=eq.Beta"), token).json()[0], "score"), 4);
    // Gamma becomes done here so that the delete below matches it. No representation was
    // requested, hence 204.
    QCOMPARE(f.client->patch(QStringLiteral("/rest/v1/notes?title=eq.Gamma"), Json{{"done", true}}, token).status, 204);

    // Of the rows now done, Alfa is excluded by title, leaving Gamma and the accented one. The
    // deleted rows are returned as they were, cut down to the title.
    const Reply removed = f.client->send({"DELETE", QStringLiteral("/rest/v1/notes?done=is.true&title=neq.Alfa&select=title&order=title.asc"), {}, full, true, token});
    QCOMPARE(removed.status, 200);
    QStringList gone = titles(removed.json());
    gone.sort();
    QCOMPARE(gone, (QStringList{"Ação, com vírgula", "Gamma"}));
    QCOMPARE(f.client->remove(QStringLiteral("/rest/v1/notes?title=eq.Zeta"), token).status, 204);
    QStringList left = titles(f.rowsOfA());
    left.sort();
    // The sample rows less the two deleted, plus Delta and the renamed Épsilon; Zeta has come and
    // gone. ÉPICO precedes Épsilon because the sort puts capital P before small p.
    QCOMPARE(left, (QStringList{"Alfa", "Beta", "Delta", "ÉPICO", "Épsilon novo"}));
}

// Each request comes from B or from nobody and aims at A's rows. Where a filter meets rows the
// caller cannot see, the answer is 200 without them; where a row would be written against the
// policy, it is 42501, with 403 for a signed-in user and 401 for an anonymous one.
void TestRest::oneUserCannotReadOrChangeAnothersRows_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");       // {A} stands for the id of A's row "Alfa"
    QTest::addColumn<QString>("body");       // {UA} stands for A's user id
    QTest::addColumn<QByteArray>("prefer");
    QTest::addColumn<QString>("who");        // "b" or "anon"
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("answer");     // the JSON body expected, or a PostgREST code
    const QByteArray repr = "return=representation";
    QTest::newRow("read all") << QByteArray("GET") << "notes?select=title" << "" << QByteArray() << "b" << 200 << R"([{"title":"Própria"}])";
    QTest::newRow("read by id") << QByteArray("GET") << "notes?id=eq.{A}" << "" << QByteArray() << "b" << 200 << "[]";
    QTest::newRow("read by owner") << QByteArray("GET") << "notes?user_id=eq.{UA}" << "" << QByteArray() << "b" << 200 << "[]";
    QTest::newRow("update by id") << QByteArray("PATCH") << "notes?id=eq.{A}" << R"({"title":"invadido"})" << repr << "b" << 200 << "[]";
    QTest::newRow("delete by id") << QByteArray("DELETE") << "notes?id=eq.{A}" << "" << repr << "b" << 200 << "[]";
    // A delete without a filter reaches only the caller's rows: B's single row is returned and A's
    // all remain.
    QTest::newRow("delete all") << QByteArray("DELETE") << "notes?select=title" << "" << repr << "b" << 200 << R"([{"title":"Própria"}])";
    // An owner named in the body is refused when it is another user; it is not silently replaced
    // by the caller's id.
    QTest::newRow("insert as the other") << QByteArray("POST") << "notes" << R"({"title":"falsa","user_id":"{UA}"})" << repr << "b" << 403 << "42501";
    // The id collides with A's row, which merging would have to update. The request is refused,
    // not answered with an empty list as a filtered update is. Ignoring duplicates, as in the next
    // row, writes nothing and so succeeds.
    QTest::newRow("upsert over the other's row") << QByteArray("POST") << "notes" << R"({"id":"{A}","title":"invadido"})"
                                                 << QByteArray("resolution=merge-duplicates") << "b" << 403 << "42501";
    QTest::newRow("upsert ignoring over the other's row") << QByteArray("POST") << "notes" << R"({"id":"{A}","title":"invadido"})"
                                                          << QByteArray("resolution=ignore-duplicates,return=representation") << "b" << 201 << "[]";
    // B may change this row as it stands, so the refusal depends on checking the row's new owner
    // as well as its old one.
    QTest::newRow("give own row away") << QByteArray("PATCH") << "notes?title=eq.Própria" << R"({"user_id":"{UA}"})" << repr << "b" << 403 << "42501";
    QTest::newRow("anonymous read") << QByteArray("GET") << "notes" << "" << QByteArray() << "anon" << 200 << "[]";
    QTest::newRow("anonymous insert") << QByteArray("POST") << "notes" << R"({"title":"anon"})" << QByteArray() << "anon" << 401 << "42501";
    QTest::newRow("anonymous update") << QByteArray("PATCH") << "notes?title=eq.Alfa" << R"({"score":0})" << repr << "anon" << 200 << "[]";
    QTest::newRow("anonymous delete") << QByteArray("DELETE") << "notes" << "" << repr << "anon" << 200 << "[]";
}

void TestRest::oneUserCannotReadOrChangeAnothersRows()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QString, body);
    QFETCH(QByteArray, prefer);
    QFETCH(QString, who);
    QFETCH(int, status);
    QFETCH(QString, answer);
    NotesFixture f;
    QVERIFY(f.seeded);
    // Gives B one visible row, which the expected lists include and the attempt to give a row away
    // needs.
    QCOMPARE(f.client->post(QStringLiteral("/rest/v1/notes"), Json{{"title", "Própria"}}, f.tokenB()).status, 201);
    const Json before = f.rowsOfA();
    // Ids are generated anew for each backend, so the placeholders can be filled only now, after
    // the rows exist.
    const QString alfaId = readString(f.client->get(QStringLiteral("/rest/v1/notes?title=eq.Alfa"), f.tokenA()).json()[0], "id");
    const QString userA = BackendFixture::userId(f.a);
    path.replace(QStringLiteral("{A}"), alfaId).replace(QStringLiteral("{UA}"), userA);
    body.replace(QStringLiteral("{A}"), alfaId).replace(QStringLiteral("{UA}"), userA);
    // An empty token stands for the anonymous caller.
    Call call{method, QStringLiteral("/rest/v1/") + path, body.toUtf8(), {}, true, who == QLatin1String("b") ? f.tokenB() : QString()};
    if (!prefer.isEmpty())
        call.headers.append({"Prefer", prefer});
    const Reply r = f.client->send(call);
    QCOMPARE(r.status, status);
    // An answer starting with a bracket is the whole body expected; anything else is an error
    // code.
    if (answer.startsWith(QLatin1Char('[')))
        QVERIFY2(r.json() == Json::parse(answer.toStdString()), r.body.constData());
    else
        QCOMPARE(r.text("code"), answer);
    // Read back as A: this catches a write that took effect even though the reply looked right.
    QCOMPARE(f.rowsOfA(), before);
}

// Works on the catalogue that the plain fixture supplies, without the notes table. Reading needs
// no account, and writing is refused to everyone tried here.
void TestRest::publicReadOnlyTable()
{
    BackendFixture f;
    const Json s = f.signUp(QStringLiteral("ana@exemplo.com"));
    const Reply list = f.client->get(QStringLiteral("/rest/v1/olympiads?select=id,slug,name,short_name,area,official_url,active,is_free,insc_aluno,"
                                                    "insc_escola,has_questions&active=eq.true&has_questions=eq.true&order=name.asc"));
    QCOMPARE(list.status, 200);
    const Json rows = list.json();
    QVERIFY(rows.size() >= 6);
    QStringList names;
    for (const Json &o : rows) {
        QVERIFY(o["has_questions"].is_boolean() && o["has_questions"].get<bool>());
        QVERIFY(o["is_free"].is_boolean());
        // Exactly the eleven columns named in select, no more.
        QCOMPARE(o.size(), size_t(11));
        names << readString(o, "name");
    }
    QStringList sorted = names;
    // Compares UTF-8 bytes, the order the server is expected to use, so that accented names are
    // judged by the same rule.
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });
    QCOMPARE(names, sorted);
    const QString token = BackendFixture::accessToken(s);
    // The same insert is 403 with a token and 401 without: signing in does not help, but the
    // status tells the two cases apart.
    QCOMPARE(f.client->post(QStringLiteral("/rest/v1/olympiads"), Json{{"slug", "x"}, {"name", "X"}, {"short_name", "X"}}, token).status, 403);
    QCOMPARE(f.client->post(QStringLiteral("/rest/v1/olympiads"), Json{{"slug", "x"}, {"name", "X"}, {"short_name", "X"}}).status, 401);
    // Here the table itself refuses the update, unlike notes, where rows out of reach simply do
    // not match.
    QCOMPARE(f.client->patch(QStringLiteral("/rest/v1/olympiads?slug=eq.obmep"), Json{{"name", "X"}}, token).text("code"), QStringLiteral("42501"));
    QCOMPARE(f.client->remove(QStringLiteral("/rest/v1/olympiads"), token).status, 403);
    // The catalogue's 13 and the onboarding's 3 (areas unaccented, generic and missing).
    QCOMPARE(f.client->get(QStringLiteral("/rest/v1/olympiads?select=id")).json().size(), size_t(16));
}

// The form of answer selects the check: an object is compared whole, other text is an error code,
// and an empty string demands an empty body.
void TestRest::procedures_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("answer"); // expected JSON ({UID}: the caller), or a code
    // The test sets the clock to 08:30 UTC on 10 May 2026, which is 1778401800 seconds after the
    // epoch, here in milliseconds. This time ends in Z, while table columns use +00:00.
    QTest::newRow("server time") << QByteArray("POST") << "fn_server_time" << QByteArray() << false << 200
                                 << R"({"now":"2026-05-10T08:30:00.000Z","epoch_ms":1778401800000})";
    QTest::newRow("parameters and caller") << QByteArray("POST") << "test_echo" << QByteArray(R"({"p_text":"olá","p_n":3})") << true << 200
                                           << R"({"text":"olá","n":3,"caller":"{UID}"})";
    QTest::newRow("optional parameter left out, anonymous") << QByteArray("POST") << "test_echo" << QByteArray(R"({"p_text":"a"})") << false << 200
                                                            << R"({"text":"a","n":null,"caller":null})";
    // A procedure is found by its name and parameters together, so a missing or unknown parameter
    // gives the same 404 as an unknown name.
    QTest::newRow("required parameter missing") << QByteArray("POST") << "test_echo" << QByteArray("{}") << true << 404 << "PGRST202";
    QTest::newRow("unknown parameter") << QByteArray("POST") << "test_echo" << QByteArray(R"({"p_text":"a","p_x":1})") << true << 404 << "PGRST202";
    QTest::newRow("unknown procedure") << QByteArray("POST") << "fn_nope" << QByteArray("{}") << true << 404 << "PGRST202";
    QTest::newRow("signed-in only, anonymous") << QByteArray("POST") << "test_private" << QByteArray() << false << 401 << "42501";
    QTest::newRow("signed-in only") << QByteArray("POST") << "test_private" << QByteArray() << true << 200 << R"({"uid":"{UID}"})";
    QTest::newRow("refusal") << QByteArray("POST") << "test_refuse" << QByteArray(R"({"p_title":"da rpc"})") << true << 400
                             << R"({"code":"P0001","details":null,"hint":null,"message":"nota_recusada"})";
    QTest::newRow("no result") << QByteArray("POST") << "test_void" << QByteArray() << true << 204 << "";
    QTest::newRow("malformed parameters") << QByteArray("POST") << "test_echo" << QByteArray("{bad") << true << 400 << "PGRST102";
    // Valid JSON, but parameters are matched by name, which an array does not offer.
    QTest::newRow("parameters not an object") << QByteArray("POST") << "test_echo" << QByteArray("[1]") << true << 400 << "PGRST102";
    QTest::newRow("not POST") << QByteArray("GET") << "fn_server_time" << QByteArray() << true << 405 << "PGRST101";
    QTest::newRow("handler failure") << QByteArray("POST") << "test_crash" << QByteArray() << true << 500 << "XX000";
}

void TestRest::procedures()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, name);
    QFETCH(QByteArray, body);
    QFETCH(bool, signedIn);
    QFETCH(int, status);
    QFETCH(QString, answer);
    NotesFixture f;
    QVERIFY(f.seeded);
    // Must come before the call, because the server time row expects this exact instant.
    QCOMPARE(f.client->send({"PUT", QStringLiteral("/__test/clock"), toJsonBytes(Json{{"now", "2026-05-10T08:30:00Z"}})}).status, 200);
    const Reply r = f.client->send({method, QStringLiteral("/rest/v1/rpc/") + name, body, {}, true, signedIn ? f.tokenA() : QString()});
    QCOMPARE(r.status, status);
    if (answer.startsWith(QLatin1Char('{'))) {
        // The user id is new in each run, so it is put into the expected text just before parsing.
        // Codes contain no placeholder and skip this.
        answer.replace(QStringLiteral("{UID}"), BackendFixture::userId(f.a));
        QCOMPARE(r.json(), Json::parse(answer.toStdString()));
    } else if (!answer.isEmpty()) {
        QCOMPARE(r.text("code"), answer);
    } else {
        QVERIFY(r.body.isEmpty());
    }
    // Nothing a refused or failed procedure wrote is kept, and the backend goes on.
    QCOMPARE(f.client->get(QStringLiteral("/rest/v1/notes?id=eq.rpc-row"), f.tokenA()).json(), Json::array());
    // Sent without a token and after every case, including the crashing handler, to show that the
    // backend still serves requests.
    QCOMPARE(f.client->post(QStringLiteral("/rest/v1/rpc/fn_server_time"), Json::object()).status, 200);
}

namespace kelvra::test {
// TestRest is defined only in this source file, so other code obtains it through this function as
// a plain QObject. The caller owns the result.
std::unique_ptr<QObject> makeRestTests()
{
    return std::make_unique<TestRest>();
}
} // namespace kelvra::test

#include "tst_rest.moc"
