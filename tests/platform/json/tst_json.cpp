#include "platform/json/json.h"

#include <QTest>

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
};

void TestJson::keepsIntegerRealDistinctionAndOrder()
{
    const auto parsed = kelvra::parseJson(QByteArray(R"({"z":7,"a":7.0,"m":[1,2.5]})"));
    QVERIFY(parsed);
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
    QTest::newRow("integral real") << QByteArray(R"({"v":3.0})") << qint64(3) << 3.0 << "?" << true;
    QTest::newRow("fractional real") << QByteArray(R"({"v":3.7})") << qint64(-1) << 3.7 << "?" << true;
    QTest::newRow("numeric string") << QByteArray(R"({"v":"12"})") << qint64(-1) << -1.5 << "12" << true;
    QTest::newRow("false") << QByteArray(R"({"v":false})") << qint64(-1) << -1.5 << "?" << false;
    QTest::newRow("null") << QByteArray(R"({"v":null})") << qint64(-1) << -1.5 << "?" << true;
    QTest::newRow("missing") << QByteArray(R"({"w":1})") << qint64(-1) << -1.5 << "?" << true;
    QTest::newRow("not an object") << QByteArray("[1,2]") << qint64(-1) << -1.5 << "?" << true;
    QTest::newRow("huge real") << QByteArray(R"({"v":1e300})") << qint64(-1) << 1e300 << "?" << true;
}

void TestJson::readersApplySafeDefaults()
{
    QFETCH(QByteArray, object);
    QFETCH(qint64, asInt);
    QFETCH(double, asDouble);
    QFETCH(QString, asString);
    QFETCH(bool, asBool);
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
    QCOMPARE(kelvra::readStringList(Json::parse(R"({"l":["a",1,"b",null]})"), "l"),
             QStringList({QStringLiteral("a"), QStringLiteral("b")}));
}

void TestJson::readEnumFallsBackOutsideTheNames()
{
    enum class Mode { focus, pause, longPause };
    static const char *const names[] = {"focus", "pause", "longPause"};
    const Json j = Json::parse(R"({"a":"pause","b":"PAUSE","c":2})");
    QCOMPARE(kelvra::readEnum(j, "a", names, Mode::focus), Mode::pause);
    QCOMPARE(kelvra::readEnum(j, "b", names, Mode::focus), Mode::focus);
    QCOMPARE(kelvra::readEnum(j, "c", names, Mode::longPause), Mode::longPause);
}

QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
