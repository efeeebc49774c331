// The value readers every cycle record shares: what each makes of every JSON type, which
// ones fail a parse, dates keeping whether they came with a zone, and keys found whatever
// the order they are read in.

#include "cycle_test_support.h"
#include "core/models/cycle_json.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

namespace {

// The reader's result as text: "null" for none, "FAIL" for a parse error.
QString readAs(const QString &reader, const Json &object)
{
    using namespace cycle_json;
    // QVariant turns an int, a double or a QString into text by one path, so the three optional
    // readers share this helper.
    const auto opt = [](const auto &v) { return v ? QVariant(*v).toString() : QStringLiteral("null"); };
    try {
        // None of the table's inputs is 9, so a 9 in the result column can come from the fallback
        // alone.
        if (reader == QLatin1String("int"))
            return QString::number(integer(object, "k", 9));
        // Two outcomes stay apart here: a missing or null key gives "null", while a value that
        // cannot be read gives the fallback 9.
        if (reader == QLatin1String("nullable int"))
            return opt(nullableInt(object, "k", 9));
        if (reader == QLatin1String("double"))
            return opt(real(object, "k"));
        if (reader == QLatin1String("str"))
            return opt(trimmedText(object, "k"));
        if (reader == QLatin1String("flag"))
            return flag(object, "k") ? QStringLiteral("true") : QStringLiteral("false");
        if (reader == QLatin1String("flag on"))
            return flagOn(object, "k") ? QStringLiteral("true") : QStringLiteral("false");
        // The added quotes make kept spaces and an empty string visible in the result.
        if (reader == QLatin1String("text"))
            return QLatin1Char('"') + text(object, "k", QStringLiteral("dflt")) + QLatin1Char('"');
        if (reader == QLatin1String("id"))
            return requiredId(object, "k");
        if (reader == QLatin1String("list"))
            return QString::number(objects(object, "k").size());
        if (reader == QLatin1String("date")) {
            const auto d = date(object, "k");
            if (!d)
                return QStringLiteral("null");
            // A reader that kept the +02:00 of its input as an offset would show up as "other" and
            // fail its row.
            const QString zone = d->timeSpec() == Qt::UTC ? QStringLiteral("utc")
                : d->timeSpec() == Qt::LocalTime        ? QStringLiteral("local")
                                                        : QStringLiteral("other");
            return zone + QLatin1Char(' ') + writeDate(d).get<QString>();
        }
    } catch (const StudyCycleParseError &) {
        // Just the parse error is turned into text; another kind of exception leaves the function
        // and is not mistaken for an expected failure.
        return QStringLiteral("FAIL");
    }
    // No row expects this text, so a mistyped reader name in the table fails instead of passing
    // unnoticed.
    return QStringLiteral("unknown reader");
}

} // namespace

class TestCycleReaders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyReaderOnEveryType_data();
    void everyReaderOnEveryType();
    void writtenDatesReadBackTheSame();
    void keysFoundInAnyReadingOrder_data();
    void keysFoundInAnyReadingOrder();
};

void TestCycleReaders::everyReaderOnEveryType_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("value"); // JSON text; empty: the key is missing
    QTest::addColumn<QString>("result");

    // The tag joins reader and value, so a failing row names its own input. An empty `value` means
    // no key at all; an empty JSON string is written as two escaped quotes.
    const auto row = [](const char *reader, const char *value, const char *result) {
        QTest::addRow("%s %s", reader, *value ? value : "(missing)")
            << QString::fromLatin1(reader) << QByteArray(value) << QString::fromUtf8(result);
    };
    row("int", "42", "42");
    // Fractions are cut towards zero, so -7.9 gives -7 and not -8.
    row("int", "-7.9", "-7");
    row("int", "7.9", "7");
    row("int", "\"12\"", "12");
    row("int", "\" 12 \"", "12");
    row("int", "\"-3\"", "-3");
    // A fraction inside a string is not cut as the number 7.9 is: the whole text is refused and
    // the fallback comes back.
    row("int", "\"3.5\"", "9");
    row("int", "\"abc\"", "9");
    row("int", "true", "9");
    row("int", "null", "9");
    row("int", "", "9");
    row("int", "[1]", "9");
    // Numbers outside the int range are held at its limits: 1e12 becomes 2147483647, and -1e12
    // becomes -2147483648.
    row("int", "1e12", "2147483647");
    row("int", "-1e12", "-2147483648");
    row("int", "99999999999", "2147483647");
    row("nullable int", "", "null");
    row("nullable int", "null", "null");
    row("nullable int", "\"5\"", "5");
    row("nullable int", "\"x\"", "9");
    row("nullable int", "false", "9");
    row("double", "2.5", "2.5");
    row("double", "3", "3");
    row("double", "\"0.25\"", "0.25");
    row("double", "\"x\"", "null");
    row("double", "\"nan\"", "null");
    row("double", "true", "null");
    row("double", "", "null");
    row("str", "\"  note  \"", "note");
    row("str", "\"   \"", "null");
    row("str", "42", "null");
    row("str", "", "null");
    row("flag", "true", "true");
    row("flag", "\"true\"", "false");
    row("flag", "1", "false");
    row("flag", "", "false");
    row("flag on", "false", "false");
    // The mirror of "flag": here a JSON false is what turns it off, so the string "false", 0 and
    // null all leave it on.
    row("flag on", "\"false\"", "true");
    row("flag on", "0", "true");
    row("flag on", "", "true");
    row("flag on", "null", "true");
    row("text", "\"  as is \"", "\"  as is \"");
    row("text", "\"\"", "\"\"");
    row("text", "null", "\"dflt\"");
    row("text", "", "\"dflt\"");
    // Null and a missing key take the default, but a value of another type fails the parse.
    row("text", "3", "FAIL");
    row("text", "false", "FAIL");
    row("text", "{}", "FAIL");
    row("text", "[]", "FAIL");
    row("id", "\"g1\"", "g1");
    // The id has to be present and a string; its content is not checked, so an empty one passes.
    row("id", "\"\"", "");
    row("id", "", "FAIL");
    row("id", "null", "FAIL");
    row("id", "7", "FAIL");
    // Elements that are not objects are dropped without failing the list: of these six, {} and
    // {"a": 1} remain.
    row("list", "[{}, 1, \"x\", null, [], {\"a\": 1}]", "2");
    row("list", "{\"a\": {}}", "0");
    row("list", "\"[]\"", "0");
    row("list", "", "0");
    row("date", "\"2026-03-10T14:30:00Z\"", "utc 2026-03-10T14:30:00.000Z");
    // A time with an offset is converted to UTC: 14:30 at +02:00 is 12:30Z. Digits past the
    // milliseconds are cut, as .123456 in the row with the space separator becomes .123.
    row("date", "\"2026-03-10T14:30:00.5+02:00\"", "utc 2026-03-10T12:30:00.500Z");
    row("date", "\"2026-03-10T01:30:00-03:00\"", "utc 2026-03-10T04:30:00.000Z");
    row("date", "\"2026-03-10 12:00:00.123456+00\"", "utc 2026-03-10T12:00:00.123Z");
    // Without a zone the time stays local and is written without a suffix, so the expected text
    // does not depend on the zone of the machine.
    row("date", "\"2026-03-10T14:30:00.250\"", "local 2026-03-10T14:30:00.250");
    row("date", "\"2026-03-10T14:30\"", "local 2026-03-10T14:30:00.000");
    row("date", "\"2026-03-10\"", "local 2026-03-10T00:00:00.000");
    // A day that does not exist gives no date; it does not roll over into March.
    row("date", "\"2026-02-30\"", "null");
    row("date", "\"10/03/2026\"", "null");
    row("date", "\"\"", "null");
    row("date", "1773153000", "null");
    row("date", "", "null");
}

void TestCycleReaders::everyReaderOnEveryType()
{
    QFETCH(QString, reader);
    QFETCH(QByteArray, value);
    QFETCH(QString, result);
    // The text "null" still produces the key, holding a JSON null, which is a different case from
    // the key being left out.
    const Json object = value.isEmpty() ? Json::object() : Json{{"k", test::cycleJson(value)}};
    QCOMPARE(readAs(reader, object), result);
}

void TestCycleReaders::writtenDatesReadBackTheSame()
{
    for (const char *text : {"2026-03-10T14:30:00.250Z", "2026-03-10T14:30:00.250"}) {
        const auto first = cycle_json::dateValue(Json(text));
        QVERIFY(first);
        const auto again = cycle_json::dateValue(cycle_json::writeDate(first));
        QVERIFY(again);
        // QDateTime compares instants, so on a machine running in UTC a local 14:30 equals 14:30Z.
        // The time spec therefore needs its own check below.
        QCOMPARE(*again, *first);
        QCOMPARE(again->timeSpec(), first->timeSpec());
        QCOMPARE(cycle_json::writeDate(again).get<QString>(), QString::fromLatin1(text));
    }
    QVERIFY(cycle_json::writeDate(std::nullopt).is_null());
}

void TestCycleReaders::keysFoundInAnyReadingOrder_data()
{
    // Each letter is one key to read, from left to right; "x" is in neither object.
    QTest::addColumn<QByteArray>("order");
    QTest::newRow("as listed") << QByteArray("abcd");
    QTest::newRow("backwards") << QByteArray("dcba");
    QTest::newRow("one twice, skips") << QByteArray("aacbd");
    QTest::newRow("a missing key between") << QByteArray("abxcd");
    QTest::newRow("past the end, again") << QByteArray("dadx");
}

// Each read gives the value under its own key, in the same object, in another one read
// between, and in a new object put where the first one was.
void TestCycleReaders::keysFoundInAnyReadingOrder()
{
    QFETCH(QByteArray, order);
    Json first = Json{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    // The same keys at other positions and with "d" left out, so a position remembered from
    // `first` would give a wrong value here.
    const Json other = Json{{"b", 20}, {"c", 30}, {"a", 10}};
    // For 'c' with base 100 this is (2 + 1) * 100 = 300; 'x' expects the -1 passed as fallback.
    const auto expect = [](char key, int base) { return key == 'x' ? -1 : (key - 'a' + 1) * base; };
    for (int round = 0; round < 2; ++round) {
        for (const char key : order) {
            // The name is rebuilt on each pass and may land at the same address with another
            // letter, so a lookup has to go by its characters and not by the pointer.
            const char name[] = {key, 0};
            QCOMPARE(cycle_json::integer(first, name, -1), expect(key, round == 0 ? 1 : 100));
            // `other` has no "d", for which `expect` would compute 40; "x" still goes through and
            // must give -1.
            if (key != 'd')
                QCOMPARE(cycle_json::integer(other, name, -1), expect(key, 10));
        }
        // The same place, other values: nothing read before may answer for it.
        first = Json{{"a", 100}, {"b", 200}, {"c", 300}, {"d", 400}};
    }
}

KELVRA_TEST_CLASS(TestCycleReaders)
#include "tst_cycle_readers.moc"
