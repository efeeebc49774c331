// One configuration, one request: what buildAvatarUri sends for configurations of every
// shape, and that no user id ever reaches the avatar service.

#include "core/user/avatar/avatar_host.h"
#include "core/user/avatar/avatar_options.h"
#include "core/user/avatar/avatar_request.h"
#include "support/multi_test.h"

#include <QCryptographicHash>
#include <QTest>
#include <QUrlQuery>

using namespace kelvra;
using namespace kelvra::avatar;

namespace {
// Lower-case UUID text. One row sends it in upper case, and requests() searches each whole URI for
// it without regard to case.
const QString kUserId = QStringLiteral("3f2b8c1e-9a4d-4e6f-8b7a-1c2d3e4f5a6b");
const QUrl kBase(QStringLiteral("https://avatars.kelvra.test"));

// Recomputes the expected seed independently of the code under test: SHA-256 over a fixed prefix
// and the UTF-8 seed, cut to the first 24 hex digits, which are 12 bytes. Changing the prefix, the
// hash or the length in the request builder breaks the rows that use it.
QString opaque(const QString &seed)
{
    const QByteArray input = QByteArrayLiteral("fobir:kumesta:") + seed.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(input, QCryptographicHash::Sha256).toHex().left(24));
}

// "key=value&…" in the order sent.
QString queryOf(const Json &config, const QString &userId = kUserId)
{
    // Decoded text lets the rows spell their expected queries plainly.
    return buildAvatarUri(config, userId, kBase).query(QUrl::FullyDecoded);
}
} // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once per row. Apart
// from the host check and the key-order check, the tests go through buildAvatarUri with kBase;
// nothing here touches the network.
class TestAvatarRequest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requests_data();
    void requests();
    void pathFollowsTheStyle_data();
    void pathFollowsTheStyle();
    void defaultConfigKeepsItsKeyOrder();
    void equalConfigurationsGiveTheSameText();
    void hostMustBeSafeForTheSession_data();
    void hostMustBeSafeForTheSession();
};

void TestAvatarRequest::requests_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("query");

    const QString seedOfUser = QStringLiteral("seed=") + opaque(kUserId);
    // The outer QString matters where operator+ yields a string builder: a row value must have
    // exactly the type its column was declared with.
    QTest::newRow("no configuration") << QByteArray("null") << kUserId << QString(QStringLiteral("radius=50&") + seedOfUser);
    QTest::newRow("empty object") << QByteArray("{}") << kUserId << QString(QStringLiteral("radius=50&") + seedOfUser);
    // Without a style the whole configuration is ignored, not just its seed: radius 10 gives way
    // to 50 and the listed background is not sent.
    QTest::newRow("seed without style does not count")
        << QByteArray(R"({"seed": "abc", "radius": 10, "backgroundColor": "c0aede"})") << kUserId
        << QString(QStringLiteral("radius=50&") + seedOfUser);
    // The default configuration carries the raw user id as its seed, so this row shows the id
    // being replaced by its opaque form on the way out.
    QTest::newRow("default configuration") << QByteArray(toJsonBytes(defaultAvatarConfig(kUserId))) << kUserId
                                           << QString(QStringLiteral("bg=b6e3f4&radius=50&") + seedOfUser);
    // The user id argument is empty here, so the seed has to be recognised by its own shape and
    // not by comparison. The hash is taken over the upper-case text as given, which yields another
    // value than the lower-case id would.
    QTest::newRow("upper-case user id is still a user id")
        << QByteArray(QByteArray(R"({"style": "tovik", "seed": ")") + kUserId.toUpper().toLatin1() + R"("})") << QString()
        << QString(QStringLiteral("radius=50&seed=") + opaque(kUserId.toUpper()));
    // With neither a configured seed nor a user id, a fixed word is sent in place of a hash.
    QTest::newRow("empty user id") << QByteArray("{}") << QString() << QStringLiteral("radius=50&seed=kelvra");
    QTest::newRow("seed of 12 hex digits is sent as it is")
        << QByteArray(R"({"style": "tovik", "seed": "a1b2c3d4e5f6"})") << kUserId
        << QStringLiteral("radius=50&seed=a1b2c3d4e5f6");
    QTest::newRow("seed with a space is opaque") << QByteArray(R"({"style": "tovik", "seed": "ana maria"})") << kUserId
                                                 << QString(QStringLiteral("radius=50&seed=") + opaque(QStringLiteral("ana maria")));
    // Only the length can make this seed opaque, since a short seed of plain letters goes out
    // unchanged.
    const QString longSeed(65, QLatin1Char('a'));
    QTest::newRow("seed of 65 characters is opaque")
        << QByteArray(QByteArray(R"({"style": "tovik", "seed": ")") + longSeed.toLatin1() + R"("})") << kUserId
        << QString(QStringLiteral("radius=50&seed=") + opaque(longSeed));

    // The value is spliced in as JSON number text, so "-5" arrives as a number and not as a
    // string.
    const auto radius = [](const char *value) -> QByteArray {
        return QByteArray(R"({"style": "tovik", "seed": "s", "radius": )") + value + "}";
    };
    // The radius goes to the nearest multiple of five and the key is left out when the result is
    // 0: 2 gives 0 and no key, 3 gives 5, 12 gives 10, 13 gives 15.
    QTest::newRow("radius 0") << radius("0") << kUserId << QStringLiteral("seed=s");
    QTest::newRow("radius 2") << radius("2") << kUserId << QStringLiteral("seed=s");
    QTest::newRow("radius 3") << radius("3") << kUserId << QStringLiteral("radius=5&seed=s");
    QTest::newRow("radius 12") << radius("12") << kUserId << QStringLiteral("radius=10&seed=s");
    QTest::newRow("radius 13") << radius("13") << kUserId << QStringLiteral("radius=15&seed=s");
    // Values past the top of the range are clamped to 50, and negative ones end at 0, so they lose
    // the key.
    QTest::newRow("radius 80") << radius("80") << kUserId << QStringLiteral("radius=50&seed=s");
    QTest::newRow("radius -5") << radius("-5") << kUserId << QStringLiteral("seed=s");

    // Matching against the list ignores case, and the lower-case form is what gets sent.
    QTest::newRow("background in upper case")
        << QByteArray(R"({"style": "tovik", "seed": "s", "radius": 0, "backgroundColor": "B6E3F4"})") << kUserId
        << QStringLiteral("bg=b6e3f4&seed=s");
    // An unlisted colour is dropped, not replaced by the default background.
    QTest::newRow("background outside the list")
        << QByteArray(R"({"style": "tovik", "seed": "s", "radius": 0, "backgroundColor": "123456"})") << kUserId
        << QStringLiteral("seed=s");

    QTest::newRow("on/off keys: 100 kept, 50 and another style's key dropped")
        << QByteArray(R"({"style": "tovik", "seed": "s", "radius": 0, "options": {"glassesProbability": 100,
                        "facialHairProbability": 50, "maskProbability": 0}})")
        << kUserId << QStringLiteral("glassesProbability=100&seed=s");
    // A bare string counts like a list of one, as mouth shows. An empty list, a number and an
    // unlisted name each remove their key, while a mixed list keeps its listed part: baseColor
    // loses 000000 and keeps ffdbb4.
    QTest::newRow("choices: listed ones kept, others dropped, keys sorted")
        << QByteArray(R"({"style": "tovik", "seed": "s", "radius": 0, "options": {"mouth": "smile", "hair": ["pixie"],
                        "eyes": ["variant01"], "nose": [], "shirt": [3], "baseColor": ["ffdbb4", "000000"]}})")
        << kUserId << QStringLiteral("baseColor=ffdbb4&hair=pixie&mouth=smile&seed=s");
    // The numbered range depends on the key: hair accepts variant48 while eyes refuses variant25.
    // A probability of 0 is sent, unlike a radius of 0.
    QTest::newRow("lorelei numbered values")
        << QByteArray(R"({"style": "lorelei", "seed": "s", "radius": 0, "options": {"mouth": ["sad09"], "hair": ["variant48"],
                        "eyes": ["variant25"], "freckles": ["variant01"], "frecklesProbability": 0}})")
        << kUserId << QStringLiteral("freckles=variant01&frecklesProbability=0&hair=variant48&mouth=sad09&seed=s");
}

void TestAvatarRequest::requests()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, userId);
    QFETCH(QString, query);
    const auto parsed = parseJson(config);
    // Tests that parsing succeeded, not the value itself, so the "null" row passes here and hands
    // a null Json on to the builder.
    QVERIFY(parsed);
    QCOMPARE(queryOf(*parsed, userId), query);
    // Looks at the whole URI, so an id in the path would fail as well as one in the query.
    QVERIFY(!buildAvatarUri(*parsed, userId, kBase).toString().contains(kUserId, Qt::CaseInsensitive));
}

void TestAvatarRequest::pathFollowsTheStyle_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("path");
    QTest::newRow("tovik") << QStringLiteral("tovik") << QStringLiteral("/v1/avatar/tovik");
    QTest::newRow("openPeeps") << QStringLiteral("openPeeps") << QStringLiteral("/v1/avatar/open-peeps");
    QTest::newRow("lorelei") << QStringLiteral("lorelei") << QStringLiteral("/v1/avatar/lorelei");
    // A style that is not known falls back to the tovik path instead of putting its name into the
    // URI.
    QTest::newRow("unknown style") << QStringLiteral("pixel") << QStringLiteral("/v1/avatar/tovik");
}

void TestAvatarRequest::pathFollowsTheStyle()
{
    QFETCH(QString, style);
    QFETCH(QString, path);
    const QUrl uri = buildAvatarUri(Json{{"style", style}, {"seed", "s"}}, kUserId, kBase);
    QCOMPARE(uri.path(), path);
    QCOMPARE(uri.host(), kBase.host());
    QCOMPARE(uri.scheme(), QStringLiteral("https"));
}

void TestAvatarRequest::defaultConfigKeepsItsKeyOrder()
{
    // The order compared is neither alphabetical nor that of the query, so the Json type has to
    // keep insertion order. The seed is still the raw id at this stage; only building the URI
    // hides it.
    QCOMPARE(toJsonText(defaultAvatarConfig(QStringLiteral("u-1"))),
             QStringLiteral(R"({"seed":"u-1","style":"tovik","backgroundColor":"b6e3f4","radius":50,"options":{}})"));
}

void TestAvatarRequest::equalConfigurationsGiveTheSameText()
{
    // The two differ in key order, in mask being a list or a bare string, and in the radius:
    // missing in one, 49 in the other. Both radii come out as 50, so the texts must match.
    const Json a{{"style", "openPeeps"}, {"seed", "s"}, {"options", Json{{"face", {"calm"}}, {"head", {"afro"}}, {"mask", {"respirator"}}}}};
    const Json b{{"options", Json{{"mask", "respirator"}, {"head", {"afro"}}, {"face", {"calm"}}}}, {"seed", "s"}, {"style", "openPeeps"},
                 {"radius", 49}};
    QCOMPARE(buildAvatarUri(a, kUserId, kBase).toString(), buildAvatarUri(b, kUserId, kBase).toString());
    QCOMPARE(queryOf(a), QStringLiteral("face=calm&head=afro&mask=respirator&radius=50&seed=s"));
}

void TestAvatarRequest::hostMustBeSafeForTheSession_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("https") << QStringLiteral("https://avatars.example.com") << true;
    // Plain http passes for loopback hosts only, whatever the port; the LAN row shows that a
    // private address is not enough.
    QTest::newRow("http on 127.0.0.1") << QStringLiteral("http://127.0.0.1:8123") << true;
    QTest::newRow("http on ::1") << QStringLiteral("http://[::1]:8123") << true;
    QTest::newRow("http on localhost") << QStringLiteral("http://localhost:8123") << true;
    QTest::newRow("http elsewhere") << QStringLiteral("http://avatars.example.com") << false;
    QTest::newRow("http on a LAN address") << QStringLiteral("http://192.168.0.10") << false;
    QTest::newRow("another scheme") << QStringLiteral("ftp://avatars.example.com") << false;
    // The scheme alone does not suffice: https with an empty host is refused.
    QTest::newRow("no host") << QStringLiteral("https://") << false;
}

void TestAvatarRequest::hostMustBeSafeForTheSession()
{
    QFETCH(QString, base);
    QFETCH(bool, accepted);
    QCOMPARE(isAcceptableAvatarHost(QUrl(base)), accepted);
}

KELVRA_TEST_CLASS(TestAvatarRequest)
#include "tst_avatar_request.moc"
