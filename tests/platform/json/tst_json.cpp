/*
 * Tests the JSON layer: the non-throwing and strict parsers, the typed readers with their
 * fallbacks, and the two sinks that write text or build a tree. Parsing is measured against
 * Json::parse and the sinks against toJsonBytes, so those expected results are computed, not
 * written out. sameTree() is the strict comparison both groups share, and feed() plays a ready
 * tree into a sink as a run of calls. Where a slot has a twin ending in _data, QtTest calls the
 * twin for the rows and then runs the test once per row.
 */
#include "platform/json/json.h"
#include "platform/json/json_sink.h"
#include "platform/json/json_text_sink.h"

#include <QTest>
#include <cmath>
#include <limits>
#include <vector>

using kelvra::Json;

class TestJson : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsIntegerRealDistinctionAndOrder();
    void parseRejectsMalformedWithoutThrowing_data();
    void parseRejectsMalformedWithoutThrowing();
    void readersApplySafeDefaults_data();
    void readersApplySafeDefaults();
    void qstringRoundTripsUnicode();
    void readEnumFallsBackOutsideTheNames();
    void parsesLikeTheReferenceParser_data();
    void parsesLikeTheReferenceParser();
    void strictParseKeepsErrorsAndDepthLimit();
    void sinksWriteWhatTheDumpWrites_data();
    void sinksWriteWhatTheDumpWrites();
};

void TestJson::keepsIntegerRealDistinctionAndOrder()
{
    const auto parsed = kelvra::parseJson(QByteArray(R"({"z":7,"a":7.0,"m":[1,2.5]})"));
    QVERIFY(parsed);
    // The keys are not in alphabetical order, so a parser or dump that sorted them would put a
    // before z and fail here. 7.0 must also keep its point: written as 7 it would come back as an
    // integer.
    QCOMPARE(kelvra::toJsonBytes(*parsed), QByteArray(R"({"z":7,"a":7.0,"m":[1,2.5]})"));
    QVERIFY((*parsed)["z"].is_number_integer());
    QVERIFY((*parsed)["a"].is_number_float());
}

void TestJson::parseRejectsMalformedWithoutThrowing_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated object") << QByteArray(R"({"a":1)");
    QTest::newRow("trailing garbage") << QByteArray(R"({"a":1} x)");
    QTest::newRow("single quotes") << QByteArray("{'a':1}");
    // The bytes FF and FE occur nowhere in valid UTF-8, so the text is refused although its JSON
    // syntax is right.
    QTest::newRow("bad utf-8") << QByteArray("\"\xff\xfe\"");
}

void TestJson::parseRejectsMalformedWithoutThrowing()
{
    QFETCH(QByteArray, input);
    QVERIFY(!kelvra::parseJson(input).has_value());
}

void TestJson::readersApplySafeDefaults_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<qint64>("asInt");
    QTest::addColumn<double>("asDouble");
    QTest::addColumn<QString>("asString");
    QTest::addColumn<bool>("asBool");
    // Fallbacks used below: int -1, double -1.5, string "?", bool true.
    QTest::newRow("integer") << QByteArray(R"({"v":42})") << qint64(42) << 42.0 << "?" << true;
    // A real counts as an integer only when nothing is lost: 3.0 reads as 3, while 3.7 in the next
    // row gives the fallback -1 and is not cut to 3.
    QTest::newRow("integral real") << QByteArray(R"({"v":3.0})") << qint64(3) << 3.0 << "?" << true;
    QTest::newRow("fractional real") << QByteArray(R"({"v":3.7})") << qint64(-1) << 3.7 << "?" << true;
    QTest::newRow("numeric string") << QByteArray(R"({"v":"12"})") << qint64(-1) << -1.5 << "12" << true;
    QTest::newRow("false") << QByteArray(R"({"v":false})") << qint64(-1) << -1.5 << "?" << false;
    QTest::newRow("null") << QByteArray(R"({"v":null})") << qint64(-1) << -1.5 << "?" << true;
    QTest::newRow("missing") << QByteArray(R"({"w":1})") << qint64(-1) << -1.5 << "?" << true;
    QTest::newRow("not an object") << QByteArray("[1,2]") << qint64(-1) << -1.5 << "?" << true;
    // 1e300 is far beyond the range of qint64, so readInt gives -1, while readDouble still returns
    // the value.
    QTest::newRow("huge real") << QByteArray(R"({"v":1e300})") << qint64(-1) << 1e300 << "?" << true;
}

void TestJson::readersApplySafeDefaults()
{
    QFETCH(QByteArray, object);
    QFETCH(qint64, asInt);
    QFETCH(double, asDouble);
    QFETCH(QString, asString);
    QFETCH(bool, asBool);
    // The optional is dereferenced unchecked, so a new row needs well-formed JSON even where it is
    // not an object.
    const Json j = *kelvra::parseJson(object);
    QCOMPARE(kelvra::readInt(j, "v", -1), asInt);
    QCOMPARE(kelvra::readDouble(j, "v", -1.5), asDouble);
    QCOMPARE(kelvra::readString(j, "v", QStringLiteral("?")), asString);
    QCOMPARE(kelvra::readBool(j, "v", true), asBool);
    QVERIFY(kelvra::readArray(j, "v").is_array());
    QVERIFY(kelvra::readObject(j, "v").is_object());
}

void TestJson::qstringRoundTripsUnicode()
{
    const QString text = QStringLiteral("Olimpíada de Física — ∫ x² dx 🚀");
    Json j = {{"t", text}};
    const auto back = kelvra::parseJson(kelvra::toJsonText(j));
    QVERIFY(back);
    QCOMPARE((*back)["t"].get<QString>(), text);
    // Entries that are not strings are skipped, not converted: 1 and null drop out and the rest
    // keep their order.
    QCOMPARE(kelvra::readStringList(Json::parse(R"({"l":["a",1,"b",null]})"), "l"),
             QStringList({QStringLiteral("a"), QStringLiteral("b")}));
}

void TestJson::readEnumFallsBackOutsideTheNames()
{
    enum class Mode { focus, pause, longPause };
    // The position of a name gives the enumerator, so this order must match Mode: pause is at
    // index 1 in both.
    static const char *const names[] = {"focus", "pause", "longPause"};
    const Json j = Json::parse(R"({"a":"pause","b":"PAUSE","c":2})");
    QCOMPARE(kelvra::readEnum(j, "a", names, Mode::focus), Mode::pause);
    QCOMPARE(kelvra::readEnum(j, "b", names, Mode::focus), Mode::focus);
    QCOMPARE(kelvra::readEnum(j, "c", names, Mode::longPause), Mode::longPause);
}


namespace {
// Equal values and equal number kinds all the way down: nlohmann's == calls 7 and 7u equal.
// A NaN matches a NaN.
bool sameTree(const Json &a, const Json &b)
{
    // Signed, unsigned and floating numbers are separate types in nlohmann, so this check is what
    // tells 7 from 7u or 7.0 before == runs.
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        // Both iterators advance together, so members must match in order as well as in content.
        // The size check above keeps ib from running past its end.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key() || !sameTree(ia.value(), ib.value()))
                return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameTree(a[i], b[i]))
                return false;
        }
        return true;
    }
    // NaN is unequal to itself, so the final == would reject a matching pair. The types are
    // already known to be equal, so b holds a double too.
    if (a.is_number_float() && std::isnan(a.get<double>()))
        return std::isnan(b.get<double>());
    return a == b;
}

// Builds an object of numbered members plus one last member, which also takes up the comma the
// loop leaves. The index i keeps the keys distinct; with repeatFirst the last member reuses k0_0,
// which needs members to be at least 1. wideObject(2, true) gives
// {"k0_0":0,"k1_1":1,"k0_0":"last"}.
QByteArray wideObject(int members, bool repeatFirst)
{
    QByteArray text = "{";
    for (int i = 0; i < members; ++i)
        text += "\"k" + QByteArray::number(i % 97) + "_" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
    text += repeatFirst ? "\"k0_0\":\"last\"}" : "\"end\":null}";
    return text;
}
} // namespace

void TestJson::parsesLikeTheReferenceParser_data()
{
    QTest::addColumn<QByteArray>("input");
    // Covers the edges of the integer kinds: 9223372036854775807 is the largest qint64, the value
    // after it fits only unsigned, and 18446744073709551615 is the largest 64-bit number.
    QTest::newRow("number kinds") << QByteArray(R"([0,7,-7,-0,7.0,-0.0,1e2,2.5e-3,9223372036854775807,9223372036854775808,18446744073709551615,-9223372036854775808])");
    QTest::newRow("integer past 64 bits") << QByteArray("[18446744073709551616,-9223372036854775809]");
    QTest::newRow("key order") << QByteArray(R"({"z":1,"a":{"y":[],"b":{}},"m":"x"})");
    QTest::newRow("repeated key keeps first place, last value") << QByteArray(R"({"a":1,"b":2,"a":{"c":3}})");
    QTest::newRow("repeated key in a wide object") << wideObject(40, true);
    QTest::newRow("wide object") << wideObject(300, false);
    QTest::newRow("escapes and unicode") << QByteArray(R"(["a\"b\\c\/d\n\t","\u00e7\u00e3o","\ud83d\ude00","\u0000x","açúcar 😀"])");
    QTest::newRow("scalars at the top") << QByteArray(" \"texto\" ");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"a\":1}");
    QTest::newRow("nested deeper than the fast path") << (QByteArray(600, '[') + QByteArray(600, ']'));
    // 4000 entries of at least 49 bytes make 196,000 bytes or more. The scores mix number kinds: i
    // = 1 writes 0.25, i = 4 writes 1 without a point. The closing {} takes up the last comma.
    QByteArray large = "[";
    for (int i = 0; i < 4000; ++i)
        large += R"({"id":")" + QByteArray::number(i) + R"(","score":)" + QByteArray::number(i * 0.25) + R"(,"ok":true,"tags":["x",null]},)";
    large += "{}]";
    QTest::newRow("text past the reused parser's size") << large;
}

void TestJson::parsesLikeTheReferenceParser()
{
    QFETCH(QByteArray, input);
    const Json reference = Json::parse(input.begin(), input.end());
    const auto parsed = kelvra::parseJson(input);
    QVERIFY(parsed);
    QVERIFY2(sameTree(*parsed, reference), kelvra::toJsonBytes(*parsed).left(200).constData());
    // The limit of 1000 has to exceed the deepest row, which nests 600 arrays.
    QVERIFY(sameTree(kelvra::parseJsonStrict(input, 1000), reference));
}

void TestJson::strictParseKeepsErrorsAndDepthLimit()
{
    try {
        (void)kelvra::parseJsonStrict(QByteArray(R"({"a":[1,2,}")"));
        QFAIL("a syntax error was accepted");
    } catch (const kelvra::JsonSyntaxError &e) {
        // Offsets count from 0: in {"a":[1,2,} the closing brace, met where a value was due, is
        // byte 10.
        QCOMPARE(e.offset(), std::optional<qint64>(10));
    }
    // The limit is inclusive: five levels exceed 4 and throw, while the next check accepts exactly
    // four.
    QVERIFY_THROWS_EXCEPTION(std::length_error, (void)kelvra::parseJsonStrict(QByteArray(5, '[') + QByteArray(5, ']'), 4));
    QCOMPARE(kelvra::parseJsonStrict(QByteArray(4, '[') + QByteArray(4, ']'), 4).dump(), std::string("[[[[]]]]"));
    // 1e400 is above the largest double, about 1.8e308, and must be refused, not turned into
    // infinity.
    QVERIFY_THROWS_EXCEPTION(std::exception, (void)kelvra::parseJsonStrict(QByteArray("[1e400]")));
}

namespace {
// Walks a tree into a sink value by value, texts as UTF-8 or as QString.
void feed(kelvra::JsonSink &sink, const Json &value, bool asQString)
{
    const auto text = [&](const std::string &s) {
        if (asQString)
            sink.string(QString::fromStdString(s));
        else
            sink.string(std::string_view(s));
    };
    switch (value.type()) {
    case Json::value_t::object:
        sink.beginObject();
        for (auto it = value.begin(); it != value.end(); ++it) {
            sink.key(it.key());
            feed(sink, it.value(), asQString);
        }
        sink.endObject();
        return;
    case Json::value_t::array:
        sink.beginArray();
        for (const Json &item : value)
            feed(sink, item, asQString);
        sink.endArray();
        return;
    case Json::value_t::string: text(value.get_ref<const std::string &>()); return;
    case Json::value_t::boolean: sink.boolean(value.get<bool>()); return;
    case Json::value_t::number_integer: sink.integer(value.get<qint64>()); return;
    case Json::value_t::number_float: sink.real(value.get<double>()); return;
    case Json::value_t::null: sink.null(); return;
    // 18446744073709551615 from the integer case lands here, since the qint64 passed to integer()
    // cannot hold it.
    default: sink.value(value); return; // unsigned numbers keep their kind
    }
}
} // namespace

namespace {
struct SinkCase {
    const char *name;
    Json value;
    bool utf8; // valid UTF-8 throughout, so it may also be fed as QString
};

std::vector<SinkCase> sinkCases()
{
    const double inf = std::numeric_limits<double>::infinity();
    std::string controls;
    for (char c = 1; c < 0x20; ++c)
        controls += c;
    // The zero byte is added by count, as a C string literal would end at it. With 0x01 to 0x1F
    // from the loop and 0x7F here, the text holds every ASCII control character, plus the quote,
    // backslash and slash.
    controls += std::string(1, '\0') + "\x7f\"\\/";
    // NaN and the infinities have no JSON spelling: the text must follow toJsonBytes there, while
    // the tree must keep them as floats. The last case includes a cut sequence, an overlong form,
    // a surrogate and a code point past U+10FFFF; its "a\xFF" "b" is split so that b is not read
    // as another hex digit.
    return {
        {"reals", Json::array({0.0, -0.0, 7.0, 0.1, 1e-7, 1e21, 1e15, 1e16, 123456789.125, 1.7976931348623157e308, 5e-324,
                               std::nan(""), inf, -inf}),
         true},
        {"integers", Json::array({0, 7, -7, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                                  std::uint64_t(18446744073709551615ULL)}),
         true},
        {"escapes and unicode", Json::array({controls, "açúcar — 😀 \u4e2d", "", "</script>"}), true},
        {"nesting and keys",
         Json{{"a", Json::object()}, {"b", Json::array()}, {"c", Json::array({Json::object(), Json::array(), nullptr})},
              {"k\"ey\n", 1}, {"chave ç", Json{{"x", true}, {"y", false}}}},
         true},
        {"a scalar", Json("só"), true},
        {"invalid UTF-8",
         Json::array({"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\xFF" "b", "x\xE2\x82", "ok \xC3\xA7"}), false},
    };
}
} // namespace

void TestJson::sinksWriteWhatTheDumpWrites_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("asQString");
    const std::vector<SinkCase> cases = sinkCases();
    for (int i = 0; i < int(cases.size()); ++i) {
        QTest::addRow("%s, UTF-8", cases[i].name) << i << false;
        // Turning invalid UTF-8 into a QString would already replace the bad bytes, so the tree
        // could no longer equal the source value.
        if (cases[i].utf8)
            QTest::addRow("%s, QString", cases[i].name) << i << true;
    }
}

// The text sink gives toJsonBytes' bytes and the tree sink the same tree, number kinds
// included; invalid UTF-8 is replaced as the dump replaces it.
void TestJson::sinksWriteWhatTheDumpWrites()
{
    QFETCH(int, index);
    QFETCH(bool, asQString);
    const Json value = sinkCases().at(std::size_t(index)).value;
    kelvra::JsonTextSink text;
    feed(text, value, asQString);
    QCOMPARE(QByteArray::fromStdString(text.text()), kelvra::toJsonBytes(value));
    kelvra::JsonTreeSink tree;
    feed(tree, value, asQString);
    QVERIFY(sameTree(tree.take(), value));
}

QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
