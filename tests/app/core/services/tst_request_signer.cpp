/*
 * Checks the timestamp and signature headers made by RequestSigner::sign, first against a
 * signature computed independently here, then against a local backend over HTTP. The first two
 * tests hold the clock still, so the timestamp is known to the millisecond and inputs can be
 * varied one at a time. The last test signs one request, then sends those headers with the body,
 * path, age, token or number of sends changed, and reads the verdict from the HTTP status. It
 * moves the clock only while signing and resets it before any request goes out.
 */
#include "core/services/request_signer.h"
#include "local_backend/local_backend.h"
#include "platform/async/clock.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {
// The signature worked out here from its definition, apart from the signer's code.
QByteArray expectedSignature(const QByteArray &token, const QByteArray &method, const QByteArray &path, const QByteArray &ts,
                             const QByteArray &body)
{
    // Two chained HMACs: the build's secret keys the first one over the token, and its raw 32
    // bytes key the second. Hex-encoding that intermediate result would give a different key and
    // so a different signature.
    QMessageAuthenticationCode user(QCryptographicHash::Sha256, RequestSigner::secret());
    user.addData(token);
    QMessageAuthenticationCode sig(QCryptographicHash::Sha256, user.result());
    // The body comes last, so newlines inside it cannot shift the other fields. With an empty body
    // the message still ends in the newline after the timestamp.
    sig.addData(method + "\n" + path + "\n" + ts + "\n" + body);
    return sig.result().toHex();
}

// Names are compared byte for byte, case included. A missing header gives an empty array, so
// several missing signatures would collapse into one entry of the variants set and fail its count.
QByteArray headerOf(const QList<RequestSigner::Header> &headers, const QByteArray &name)
{
    for (const auto &[key, value] : headers) {
        if (key == name)
            return value;
    }
    return {};
}
} // namespace

class TestRequestSigner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signaturesFollowTheirDefinition_data();
    void signaturesFollowTheirDefinition();
    void anyChangeChangesTheSignature();
    void theLocalCheck_data();
    void theLocalCheck();
};

void TestRequestSigner::signaturesFollowTheirDefinition_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::newRow("guardian delete") << "eyJ.token.sig" << QByteArray(R"({"confirm":true})") << "POST" << "/guardian/account/delete";
    QTest::newRow("no session") << "" << QByteArray("{}") << "POST" << "/guardian/link/invite";
    // The lower-case method goes into the expected message unchanged, so a signer that upper-cased
    // it to POST would fail this row.
    QTest::newRow("method kept as given") << "t" << QByteArray() << "post" << "/guardian/link/invite/resend";
    // The accented letters take two bytes each in UTF-8, so this row fails if the token is signed
    // in another encoding such as Latin-1.
    QTest::newRow("non-ASCII body") << "tó" << QByteArray("{\"nome\":\"João\"}") << "POST" << "/guardian/link/invite";
}

void TestRequestSigner::signaturesFollowTheirDefinition()
{
    QFETCH(QString, token);
    QFETCH(QByteArray, body);
    QFETCH(QString, method);
    QFETCH(QString, path);
    const QDateTime at(QDate(2026, 2, 3), QTime(4, 5, 6, 789), Qt::UTC);
    // The 789 ms part matters: a timestamp cut to whole seconds would differ from the expected
    // one.
    ScopedFixedClock clock(at);
    const auto headers = RequestSigner::sign(token, body, method, path);
    QCOMPARE(headers.size(), 2);
    QCOMPARE(headers[0].first, QByteArray("X-KV-Ts"));
    QCOMPARE(headers[1].first, QByteArray("X-KV-Sig"));
    QCOMPARE(headers[0].second, QByteArray::number(at.toMSecsSinceEpoch()));
    const QByteArray sig = headers[1].second;
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(QString::fromLatin1(sig)).hasMatch());
    // The timestamp is taken from the header itself, which ties the signed value to the one that
    // is sent.
    QCOMPARE(sig, expectedSignature(token.toUtf8(), method.toUtf8(), path.toUtf8(), headers[0].second, body));
}

void TestRequestSigner::anyChangeChangesTheSignature()
{
    ScopedFixedClock clock(QDateTime(QDate(2026, 2, 3), QTime(4, 5), Qt::UTC));
    const QByteArray body = R"({"a": 1})";
    const QByteArray base = headerOf(RequestSigner::sign(QStringLiteral("tok"), body, QStringLiteral("POST"), QStringLiteral("/guardian/x")), "X-KV-Sig");
    // Equal signatures merge in a set, so the final size of 6 (the base and five variants) proves
    // that no two of them are the same.
    QSet<QByteArray> variants{base};
    // One more space leaves the JSON value unchanged but not its bytes, and the signature covers
    // the bytes.
    variants << headerOf(RequestSigner::sign(QStringLiteral("tok"), R"({"a":  1})", QStringLiteral("POST"), QStringLiteral("/guardian/x")), "X-KV-Sig");
    variants << headerOf(RequestSigner::sign(QStringLiteral("tok"), body, QStringLiteral("POST"), QStringLiteral("/guardian/x/")), "X-KV-Sig");
    variants << headerOf(RequestSigner::sign(QStringLiteral("tok2"), body, QStringLiteral("POST"), QStringLiteral("/guardian/x")), "X-KV-Sig");
    variants << headerOf(RequestSigner::sign(QStringLiteral("tok"), body, QStringLiteral("PUT"), QStringLiteral("/guardian/x")), "X-KV-Sig");
    // The clock moves after the other variants are made, so those share the base's timestamp and
    // differ from it in one input each.
    clock.advance(1ms);
    const auto later = RequestSigner::sign(QStringLiteral("tok"), body, QStringLiteral("POST"), QStringLiteral("/guardian/x"));
    variants << headerOf(later, "X-KV-Sig");
    QCOMPARE(variants.size(), 6);
}

void TestRequestSigner::theLocalCheck_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("status");
    QTest::newRow("as signed") << "" << 200;
    QTest::newRow("body altered") << "body" << 401;
    QTest::newRow("path altered") << "path" << 401;
    QTest::newRow("ten minutes old") << "stale" << 401;
    QTest::newRow("sent twice") << "replay" << 401;
    QTest::newRow("no bearer token") << "anonymous" << 401;
}

void TestRequestSigner::theLocalCheck()
{
    QFETCH(QString, change);
    QFETCH(int, status);
    // A backend that shares the build's secret, as the maker's API does.
    backend::LocalBackendOptions options;
    options.testControls = true;
    options.passwordIterations = 1000;
    options.signingSecret = RequestSigner::secret();
    backend::LocalBackend api(options);
    QVERIFY2(api.start(), qPrintable(api.errorString()));
    // A user of the signing backend, signed in over plain HTTP.
    const Json signUp = test::callControl(api.baseUrl(), "POST", QStringLiteral("/auth/v1/signup?apikey=") + api.publishableKey(),
                                          Json{{"email", "assina@kelvra.test"}, {"password", "senha-forte-42"}})
                            .json;
    const QString token = readString(signUp, "access_token");
    QVERIFY(!token.isEmpty());

    const QString path = QStringLiteral("/__test/signed/guardian/account/delete");
    const QByteArray body = R"({"confirm":true})";
    if (change == QLatin1String("stale"))
        Clock::setFixed(QDateTime::currentDateTimeUtc().addSecs(-600));
    const auto headers = RequestSigner::sign(token, body, QStringLiteral("POST"), path);
    // Reset before anything is sent, so in the stale row the signed timestamp is ten minutes old
    // while the requests themselves run on the real time.
    Clock::reset();

    // Each call sends the same captured headers, so calling it twice repeats a signature exactly.
    // A request with no HTTP answer within 10 s yields status 0, which matches no row.
    auto send = [&](const QByteArray &sentBody, const QString &sentPath, bool withToken) {
        QNetworkAccessManager nam;
        QNetworkRequest request(QUrl(api.baseUrl().toString() + sentPath));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        if (withToken)
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        QNetworkReply *reply = nam.post(request, sentBody);
        (void)kelvra::test::waitUntil([&] { return reply->isFinished(); }, 10000);
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const Json answer = parseJson(reply->readAll()).value_or(Json());
        delete reply;
        return std::pair{code, answer};
    };
    const bool anonymous = change == QLatin1String("anonymous");
    const QByteArray sentBody = change == QLatin1String("body") ? QByteArray(R"({"confirm":false})") : body;
    const QString sentPath = change == QLatin1String("path") ? QStringLiteral("/__test/signed/guardian/account/delete-all") : path;
    // The first send has to succeed, or the 401 that follows could come from a bad signature and
    // not from the repetition.
    if (change == QLatin1String("replay"))
        QCOMPARE(send(sentBody, sentPath, true).first, 200);
    const auto [code, answer] = send(sentBody, sentPath, !anonymous);
    QCOMPARE(code, status);
    // The accepted answer must name the user who signed up, so the backend has linked the signed
    // request to the token's owner.
    if (status == 200)
        QCOMPARE(readString(answer, "user_id"), readString(readObject(signUp, "user"), "id"));
}

KELVRA_TEST_CLASS(TestRequestSigner)
#include "tst_request_signer.moc"
