// The database helper's rows and the reply writer, on a real SQLite database in memory:
// rows keep SQLite's types and the column order, a name given twice keeps its first place
// and the last value, a cached statement follows a schema change, the in-place reader
// gives what a JSON row gives, and the reply bytes are the JSON library's own text.

#include "local_backend/server/database.h"
#include "local_backend/server/json_writer.h"

#include <QTest>
#include <limits>

using namespace kelvra;
using namespace kelvra::backend;

namespace {

// Each reading of one stored value.
struct Readings {
    QString text;
    std::optional<qint64> integer;
    double real = 0;
};

// Compact output with UTF-8 left as it is. The replace handler puts U+FFFD where bytes are not
// valid UTF-8; under the library's default handler dump would throw on the broken raw strings
// below.
QByteArray libraryText(const Json &value)
{
    return QByteArray::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace

class TestDatabaseRows : public QObject {
    Q_OBJECT

private:
    // One object for the whole class, opened on a new in-memory database before each test and each
    // data row and closed after it, so a test finds t empty whatever ran before.
    Database m_db;

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(m_db.open(QStringLiteral(":memory:"), &error), qPrintable(error));
        // v is declared without a type, so SQLite converts nothing stored in it: 3.0 stays a real
        // and the text 12 stays text. The data rows for reading depend on that.
        m_db.execScript(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, v)"));
    }

    void cleanup() { m_db.close(); }

    void rowsKeepTypesAndColumnOrder()
    {
        // The names are out of alphabetical order, so a row object that sorted its keys would fail
        // the comparison below.
        m_db.execScript(QStringLiteral("CREATE TABLE kinds(z_int INTEGER, a_real REAL, m_text TEXT, b_null, c_blob BLOB)"));
        // 1 << 40 is 1099511627776, past 32 bits, and the blob's two bytes come out as the base64
        // text AQI=.
        m_db.exec(QStringLiteral("INSERT INTO kinds VALUES (?, ?, ?, ?, ?)"),
                  {qint64(1) << 40, 2.5, QStringLiteral("Função"), QVariant(), QByteArray("\x01\x02", 2)});
        const Json rows = m_db.rows(QStringLiteral("SELECT * FROM kinds"));
        QCOMPARE(toJsonBytes(rows), QByteArray("[{\"z_int\":1099511627776,\"a_real\":2.5,\"m_text\":\"Função\",\"b_null\":null,\"c_blob\":\"AQI=\"}]"));
        QVERIFY(rows[0]["z_int"].is_number_integer());
    }

    // A join's two "id"s: the first place, the last column's value, as key-by-key insertion gave.
    void repeatedColumnNameKeepsFirstPlaceAndLastValue()
    {
        m_db.exec(QStringLiteral("INSERT INTO t(id, v) VALUES (1, 'a')"));
        const auto row = m_db.one(QStringLiteral("SELECT id, v, 7 AS id FROM t"));
        QVERIFY(row);
        QCOMPARE(toJsonBytes(*row), QByteArray("{\"id\":7,\"v\":\"a\"}"));
        // A failed QCOMPARE inside the lambda returns from the lambda only. The count, checked
        // outside, shows that the callback ran, and ran once.
        int seen = 0;
        m_db.eachRow(QStringLiteral("SELECT id, v, 7 AS id FROM t"), {}, [&](const SqlRow &r) {
            ++seen;
            QCOMPARE(r.integer("id"), qint64(7));
            QCOMPARE(r.text("v"), QStringLiteral("a"));
        });
        QCOMPARE(seen, 1);
    }

    // The column names are read on each run: the same text compiled once follows a new column.
    void cachedStatementFollowsSchemaChange()
    {
        m_db.exec(QStringLiteral("INSERT INTO t(id, v) VALUES (1, 'a')"));
        const QString sql = QStringLiteral("SELECT * FROM t");
        QCOMPARE(toJsonBytes(m_db.rows(sql)), QByteArray("[{\"id\":1,\"v\":\"a\"}]"));
        // SQLite gives rows stored before the ALTER the default, so the old row reads 5 in the new
        // column without an update.
        m_db.execScript(QStringLiteral("ALTER TABLE t ADD COLUMN extra INTEGER NOT NULL DEFAULT 5"));
        QCOMPARE(toJsonBytes(m_db.rows(sql)), QByteArray("[{\"id\":1,\"v\":\"a\",\"extra\":5}]"));
        qint64 extra = 0;
        m_db.eachRow(sql, {}, [&](const SqlRow &r) { extra = r.integer("extra"); });
        QCOMPARE(extra, qint64(5));
    }

    void inPlaceRowReadsAsJsonRow_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("integer") << QVariant(qint64(-42));
        // 9223372036854775807 has no exact double, so a reading that passed through one would
        // show.
        QTest::newRow("large integer") << QVariant(std::numeric_limits<qint64>::max());
        QTest::newRow("integral real") << QVariant(3.0);
        QTest::newRow("fractional real") << QVariant(0.25);
        QTest::newRow("huge real") << QVariant(1e300);
        QTest::newRow("text") << QVariant(QStringLiteral("Ótica e ondas"));
        QTest::newRow("digits as text") << QVariant(QStringLiteral("12"));
        QTest::newRow("empty text") << QVariant(QString(QLatin1String("")));
        QTest::newRow("null") << QVariant();
        // 0xff is not valid in UTF-8 and the zero byte would end a C string, hence the explicit
        // length.
        QTest::newRow("blob") << QVariant(QByteArray("\xff\x00z", 3));
    }

    void inPlaceRowReadsAsJsonRow()
    {
        QFETCH(QVariant, stored);
        m_db.exec(QStringLiteral("INSERT INTO t(id, v) VALUES (1, ?)"), {stored});
        const QString sql = QStringLiteral("SELECT id, v FROM t");
        const Json row = m_db.rows(sql).at(0);
        const QString fallback = QStringLiteral("nenhum");
        // No expected values are written down: where the stored value does not suit the type asked
        // for, both ways must end in the same answer, be it a conversion or the fallback.
        const Readings fromJson{readString(row, "v", fallback), optInt(row, "v"), readDouble(row, "v", -1)};
        Readings inPlace;
        bool absentReadsFallback = false;
        m_db.eachRow(sql, {}, [&](const SqlRow &r) {
            inPlace = {r.text("v", fallback), r.optInteger("v"), r.real("v", -1)};
            // The query has no column w, so has() must deny it and each getter must hand back the
            // fallback it was given.
            absentReadsFallback = !r.has("w") && r.text("w", fallback) == fallback && r.integer("w", 9) == 9;
        });
        QCOMPARE(inPlace.text, fromJson.text);
        // Presence is compared apart from the value, as value_or(0) alone would make a missing
        // integer equal to a stored 0.
        QCOMPARE(inPlace.integer.has_value(), fromJson.integer.has_value());
        QCOMPARE(inPlace.integer.value_or(0), fromJson.integer.value_or(0));
        QCOMPARE(inPlace.real, fromJson.real);
        QVERIFY(absentReadsFallback);
    }

    void writerGivesTheLibrarysText_data()
    {
        QTest::addColumn<QByteArray>("json"); // parsed, except the raw strings below
        QTest::addColumn<QByteArray>("rawString");
        QTest::newRow("scalars") << QByteArray("[null,true,false,0,-9223372036854775808,18446744073709551615]") << QByteArray();
        // The library writes 123456789012345.0 in full but 1e15 as 1e+15, so the row has reals on
        // both sides of its switch to exponents. Whole reals keep their .0 and zero keeps its
        // sign.
        QTest::newRow("reals") << QByteArray("[0.0,-0.0,1.0,0.1,2.5,1e21,1e-05,123456789012345.0,1e15,3.141592653589793]")
                               << QByteArray();
        QTest::newRow("empty containers") << QByteArray("{\"a\":[],\"b\":{},\"c\":[[],{}],\"\":\"\"}") << QByteArray();
        QTest::newRow("nested order") << QByteArray("{\"z\":1,\"a\":{\"y\":[1,{\"b\":2}],\"c\":\"d\"}}") << QByteArray();
        QTest::newRow("escapes") << QByteArray("[\"aspas \\\" barra \\\\ / nova\\nlinha\\ttab\\r\\b\\f\\u0001\\u001f\\u007f\"]") << QByteArray();
        QTest::newRow("long plain text")
            << QByteArray("[\"Conteúdo 1.2.3 — revisão de funções afins e quadráticas, 40 questões \\\"ENEM\\\" 😀 fim\"]")
            << QByteArray();
        // The literal is split because \x80cd would be read as a single hex escape.
        QTest::newRow("invalid continuation") << QByteArray() << QByteArray("ab\x80" "cd", 5);
        QTest::newRow("truncated sequence") << QByteArray() << QByteArray("Fun\xc3", 4);
        QTest::newRow("overlong") << QByteArray() << QByteArray("\xc0\x80 plain after it", 17);
        QTest::newRow("surrogate") << QByteArray() << QByteArray("x\xed\xa0\x80y", 5);
        QTest::newRow("past U+10FFFF") << QByteArray() << QByteArray("\xf4\x90\x80\x80", 4);
        // Valid UTF-8, unlike the rows above: 4 bytes, 3 bytes and 9 plain ones make the 16, and
        // none may be replaced.
        QTest::newRow("four-byte and three-byte") << QByteArray() << QByteArray("\xf0\x9f\x98\x80\xe2\x82\xac-12345678", 16);
    }

    void writerGivesTheLibrarysText()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, rawString);
        // The parser rejects broken UTF-8, so raw bytes are put straight into a string value. The
        // n after it shows that writing goes on past a replaced byte.
        const Json value = json.isEmpty() ? Json{{"texto", rawString.toStdString()}, {"n", 1}} : *parseJson(json);
        QCOMPARE(writeJsonBytes(value), libraryText(value));
    }

    // A reply's part written as text, then kept raw inside a tree, reads as the tree would.
    void textWriterInsideATreeGivesTheTreesText()
    {
        // -9007199254740993 is -(2^53 + 1), which a double cannot hold, so integers must not pass
        // through one. Between them the two objects reach each branch of the loop below.
        const Json topics = Json::array({Json{{"id", "t1"}, {"nome", "Função \"afim\""}, {"n", 3}, {"fator", 1.0}, {"nota", nullptr},
                                              {"ok", true}, {"vazio", Json::array()}},
                                         Json{{"id", "t2"}, {"n", -9007199254740993LL}, {"fator", 0.1}, {"ok", false},
                                              {"dentro", Json{{"a", Json::array({1, "b"})}}}}});
        JsonTextWriter w;
        w.beginArray();
        for (const Json &t : topics) {
            w.beginObject();
            for (const auto &[key, item] : t.items()) {
                w.key(key);
                // 1.0 is a float to the library, not an integer, so it takes the double overload
                // and must come out as 1.0. Arrays and objects fall through to the last branch
                // whole.
                if (item.is_string())
                    w.value(QString::fromStdString(item.get<std::string>()));
                else if (item.is_boolean())
                    w.value(item.get<bool>());
                else if (item.is_number_integer())
                    w.value(item.get<qint64>());
                else if (item.is_number_float())
                    w.value(item.get<double>());
                else if (item.is_null())
                    w.null();
                else
                    w.value(item);
            }
            w.endObject();
        }
        w.endArray();
        const Json tree{{"fp", "abc"}, {"topics", topics}, {"depois", 1}};
        // Differs from tree only in how topics is held. The member after it checks that the
        // separators are still right once raw text has been copied in.
        const Json withRaw{{"fp", "abc"}, {"topics", rawJson(w.take())}, {"depois", 1}};
        QCOMPARE(writeJsonBytes(withRaw), libraryText(tree));
    }
};

namespace kelvra::test {
std::unique_ptr<QObject> makeDatabaseRowTests()
{
    return std::make_unique<TestDatabaseRows>();
}
} // namespace kelvra::test

#include "tst_database_rows.moc"
