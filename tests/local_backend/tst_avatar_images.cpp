// The avatar image service: portraits drawn here for every value of every part, the
// same bytes for the same request, and the refusals the client backs off on.

#include "backend_fixture.h"
#include "local_backend/services/avatar_art/avatar_styles.h"
#include "local_backend/services/avatar_image_service.h"

#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>
#include <QUrlQuery>

using namespace kelvra;
using namespace kelvra::test;
using kelvra::backend::AvatarImageService;

namespace {

QUrlQuery queryOf(const QString &text)
{
    return QUrlQuery(text);
}

QByteArray portrait(const QString &segment, const QString &query)
{
    const auto result = AvatarImageService::generate(segment, queryOf(query));
    const auto *bytes = std::get_if<QByteArray>(&result);
    return bytes ? *bytes : QByteArray();
}

// The inside of the group "<key>-<value>" (groups of parts do not nest within their own key).
QString groupBody(const QString &svg, const QString &id)
{
    const QString open = QStringLiteral("<g id=\"%1\">").arg(id);
    const qsizetype start = svg.indexOf(open);
    if (start < 0)
        return {};
    // The group ends at the matching </g>.
    int depth = 0;
    for (qsizetype i = start; i < svg.size(); ++i) {
        if (svg.mid(i, 3) == QLatin1String("<g "))
            ++depth;
        else if (svg.mid(i, 4) == QLatin1String("</g>") && --depth == 0)
            return svg.mid(start + open.size(), i - start - open.size());
    }
    return {};
}

} // namespace

class TestAvatarImages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameRequestSameBytes();
    void everyValueDrawsItsOwnGroup();
    void optionalPartsFollowTheirSwitch();
    void requestRefusals_data();
    void requestRefusals();
    void overHttpNeedsASession();
};

void TestAvatarImages::sameRequestSameBytes()
{
    const QByteArray a = portrait(QStringLiteral("tovik"), QStringLiteral("seed=ana&radius=50&bg=b6e3f4&mouth=smile"));
    QVERIFY(a.startsWith("<svg xmlns=\"http://www.w3.org/2000/svg\""));
    QCOMPARE(portrait(QStringLiteral("tovik"), QStringLiteral("seed=ana&radius=50&bg=b6e3f4&mouth=smile")), a);
    // The order of the query plays no part.
    QCOMPARE(portrait(QStringLiteral("tovik"), QStringLiteral("mouth=smile&bg=b6e3f4&seed=ana&radius=50")), a);
    QVERIFY(a.contains("<rect width=\"100\" height=\"100\" rx=\"50\" fill=\"#b6e3f4\"/>"));
    // Another seed picks other parts; a fixed part does not move the others' picks.
    QVERIFY(portrait(QStringLiteral("tovik"), QStringLiteral("seed=bruno")) != portrait(QStringLiteral("tovik"), QStringLiteral("seed=ana")));
    const QString free = QString::fromUtf8(portrait(QStringLiteral("lorelei"), QStringLiteral("seed=ana")));
    const QString fixed = QString::fromUtf8(portrait(QStringLiteral("lorelei"), QStringLiteral("seed=ana&mouth=sad03")));
    QVERIFY(fixed.contains(QLatin1String("<g id=\"mouth-sad03\">")));
    const QRegularExpression hair(QStringLiteral("<g id=\"hair-variant\\d\\d\">"));
    QCOMPARE(hair.match(fixed).captured(), hair.match(free).captured());
}

void TestAvatarImages::everyValueDrawsItsOwnGroup()
{
    for (const auto *style : backend::avatar_art::allStyles()) {
        // Optional parts forced on, so each of their values is drawn too.
        QString switches;
        for (const auto &[key, chance] : style->switches)
            switches += QStringLiteral("&%1=100").arg(key);
        for (const auto &[key, values] : style->choices) {
            QSet<QString> bodies;
            for (const QString &value : values) {
                const QString query = QStringLiteral("seed=kelvra&%1=%2").arg(key, value) + switches;
                const QByteArray bytes = portrait(style->segment, query);
                QVERIFY2(!bytes.isEmpty(), qPrintable(style->segment + QLatin1Char(' ') + query));
                QVERIFY2(bytes.size() < 20'000, qPrintable(query));
                QSvgRenderer renderer(bytes);
                QVERIFY2(renderer.isValid(), qPrintable(query));
                const QString body = groupBody(QString::fromUtf8(bytes), key + QLatin1Char('-') + value);
                QVERIFY2(!body.isEmpty(), qPrintable(style->segment + QStringLiteral(": no group for ") + query));
                bodies.insert(body);
            }
            // Every value of the part is drawn differently.
            QVERIFY2(bodies.size() == values.size(), qPrintable(style->segment + QLatin1Char(' ') + key));
        }
    }
}

void TestAvatarImages::optionalPartsFollowTheirSwitch()
{
    // Peeps and Lorelei draw no optional part by default; "100" forces one, "0" hides it.
    for (int s = 0; s < 20; ++s) {
        const QString seed = QStringLiteral("s%1").arg(s);
        QVERIFY(!portrait(QStringLiteral("open-peeps"), QStringLiteral("seed=") + seed).contains("id=\"mask-"));
        QVERIFY(!portrait(QStringLiteral("lorelei"), QStringLiteral("seed=") + seed).contains("id=\"glasses-"));
    }
    QVERIFY(portrait(QStringLiteral("open-peeps"), QStringLiteral("seed=a&maskProbability=100")).contains("id=\"mask-"));
    QVERIFY(!portrait(QStringLiteral("tovik"), QStringLiteral("seed=a&glassesProbability=0")).contains("id=\"glasses-"));
    QVERIFY(portrait(QStringLiteral("tovik"), QStringLiteral("seed=a&glassesProbability=100&glasses=square")).contains("id=\"glasses-square\""));
    // Retratos shows glasses on about three seeds in ten.
    int withGlasses = 0;
    for (int s = 0; s < 400; ++s)
        withGlasses += portrait(QStringLiteral("tovik"), QStringLiteral("seed=n%1").arg(s)).contains("id=\"glasses-") ? 1 : 0;
    QVERIFY2(withGlasses > 80 && withGlasses < 160, qPrintable(QString::number(withGlasses)));
}

void TestAvatarImages::requestRefusals_data()
{
    QTest::addColumn<QString>("segment");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("status");
    QTest::newRow("unknown style") << "pixel-art" << "seed=a" << 404;
    QTest::newRow("no seed") << "tovik" << "radius=50" << 400;
    QTest::newRow("seed with a space") << "tovik" << "seed=a%20b" << 400;
    QTest::newRow("seed of 65") << "tovik" << QStringLiteral("seed=") + QString(65, QLatin1Char('a')) << 400;
    QTest::newRow("unknown value") << "tovik" << "seed=a&hair=variant01" << 400;
    QTest::newRow("value of another style") << "lorelei" << "seed=a&mouth=smile" << 400;
    QTest::newRow("background outside the list") << "tovik" << "seed=a&bg=123456" << 400;
    QTest::newRow("radius off the steps") << "tovik" << "seed=a&radius=12" << 400;
    QTest::newRow("switch of 50") << "open-peeps" << "seed=a&maskProbability=50" << 400;
}

void TestAvatarImages::requestRefusals()
{
    QFETCH(QString, segment);
    QFETCH(QString, query);
    QFETCH(int, status);
    const auto result = AvatarImageService::generate(segment, queryOf(query));
    QVERIFY(std::holds_alternative<int>(result));
    QCOMPARE(std::get<int>(result), status);
}

void TestAvatarImages::overHttpNeedsASession()
{
    BackendFixture f;
    QVERIFY(f.started);
    const QString token = BackendFixture::accessToken(f.signUp(QStringLiteral("retrato@kelvra.test")));
    const QString path = QStringLiteral("/v1/avatar/tovik?radius=50&seed=ana");
    Call signedOut(QByteArray("GET"), path);
    signedOut.withKey = false;
    QCOMPARE(f.client->send(signedOut).status, 401);
    const Reply ok = f.client->get(path, token);
    QCOMPARE(ok.status, 200);
    QCOMPARE(ok.header("content-type"), QByteArray("image/svg+xml"));
    QCOMPARE(ok.body, portrait(QStringLiteral("tovik"), QStringLiteral("radius=50&seed=ana")));
    QCOMPARE(f.client->get(QStringLiteral("/v1/avatar/pixel?seed=ana"), token).status, 404);
    QCOMPARE(f.client->get(QStringLiteral("/v1/avatar/tovik?seed=ana&mouth=grin"), token).status, 400);
}

namespace kelvra::test {
std::unique_ptr<QObject> makeAvatarImageTests()
{
    return std::make_unique<TestAvatarImages>();
}
} // namespace kelvra::test

#include "tst_avatar_images.moc"
