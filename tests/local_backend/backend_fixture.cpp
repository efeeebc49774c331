/*
 * Runs a local backend for a test and gives the test a blocking HTTP client to call it with.
 * Constructing the fixture picks the storage, applies the test's own declarations, starts the
 * backend and, once it is up, builds the client from the backend's address and publishable key.
 * The request helpers funnel into one send, which turns the asynchronous network reply into a
 * plain value. When the tests use PostgreSQL, an in-memory backend is moved to a database of its
 * own, whose name the fixture keeps so that it can drop it at the end.
 */
#include "backend_fixture.h"

#include "support/coro_test.h"
#include "support/postgres_cluster.h"
#include "local_backend/server/database.h"
#include "local_backend/server/seeded_image.h"
#include "platform/async/clock.h"

#include <QBuffer>
#include <QHash>
#include <QUrl>
#include <QCoroNetworkReply>
#include <QCryptographicHash>
#include <QNetworkReply>
#include <QSignalSpy>

namespace kelvra::test {

namespace {
// The request, method and body are taken by value because the coroutine suspends at the await and
// must own what it uses. For GET and HEAD the body is dropped.
QCoro::Task<Reply> perform(QNetworkAccessManager *nam, QNetworkRequest request, QByteArray method, QByteArray body)
{
    std::unique_ptr<QNetworkReply> reply(method == "GET"    ? nam->get(request)
                                         : method == "HEAD" ? nam->head(request)
                                                            : nam->sendCustomRequest(request, method, body));
    co_await reply.get();
    Reply out;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // -1 marks a reply that never got an HTTP status, such as a refused connection.
    out.status = status.isValid() ? status.toInt() : -1;
    out.body = reply->readAll();
    for (const auto &pair : reply->rawHeaderPairs())
        out.headers.append({pair.first.toLower(), pair.second});
    // Qt reports 4xx and 5xx answers as errors too. With a status present they are ordinary
    // results for a test to check, so a 404 gives status 404 and an empty transportError.
    if (reply->error() != QNetworkReply::NoError && !status.isValid())
        out.transportError = reply->errorString();
    co_return out;
}
} // namespace

QByteArray Reply::header(const QByteArray &name) const
{
    // Stored names were lowercased in perform, so lowering the argument makes the lookup
    // case-insensitive. The first match wins when a header repeats, and a missing header reads the
    // same as an empty one.
    for (const auto &h : headers) {
        if (h.first == name.toLower())
            return h.second;
    }
    return {};
}

Reply BackendClient::send(const Call &call)
{
    QUrl url(m_base.toString() + call.path, QUrl::TolerantMode);
    QNetworkRequest request(url);
    // Redirects are not followed, so a test sees the 3xx status and its Location header itself.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    if (call.withKey)
        request.setRawHeader("apikey", m_key.toLatin1());
    // Without a bearer the key stands in, so this header goes out even when withKey is false.
    request.setRawHeader("Authorization", "Bearer " + (call.bearer.isEmpty() ? m_key : call.bearer).toLatin1());
    if (!call.body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // Set last, because setRawHeader replaces an earlier value: a call can override the headers
    // above, for example with its own Authorization.
    for (const auto &[name, value] : call.headers)
        request.setRawHeader(name, value);
    // Waits on the signal rather than polling, so a call costs its real round trip.
    auto outcome = std::make_shared<detail::Outcome<Reply>>();
    // The spy must exist before the task starts, or an early signal would be missed. The done
    // check then skips the wait for a task that has already settled, since wait only notices new
    // emissions and would sit out the full 10 seconds.
    QSignalSpy finished(&outcome->notifier, &AsyncNotifier::finished);
    fireAndForget(detail::settleInto<Reply>(perform(&m_nam, request, call.method, call.body), outcome), "test request");
    if (!outcome->done)
        (void)finished.wait(10000);
    const TaskResult<Reply> result{outcome};
    if (!result.finished() || result.failed()) {
        Reply failed;
        failed.transportError = QStringLiteral("request did not finish");
        return failed;
    }
    return result.value();
}

Reply BackendClient::get(const QString &path, const QString &bearer)
{
    return send({"GET", path, {}, {}, true, bearer});
}

Reply BackendClient::post(const QString &path, const Json &body, const QString &bearer)
{
    return send({"POST", path, toJsonBytes(body), {}, true, bearer});
}

Reply BackendClient::patch(const QString &path, const Json &body, const QString &bearer, QList<QPair<QByteArray, QByteArray>> headers)
{
    return send({"PATCH", path, toJsonBytes(body), std::move(headers), true, bearer});
}

Reply BackendClient::remove(const QString &path, const QString &bearer)
{
    return send({"DELETE", path, {}, {}, true, bearer});
}

BackendFixture::~BackendFixture()
{
    // Client and backend go before the database they depend on. The name is set only for a
    // database made by onTestEngine, so one the caller supplied is never dropped.
    client.reset();
    backend.reset();
    if (!database.isEmpty())
        PostgresCluster::shared().dropDatabase(database);
}

backend::LocalBackendOptions BackendFixture::defaultOptions()
{
    backend::LocalBackendOptions o;
    o.testControls = true;
    o.passwordIterations = 2;
    return o;
}

namespace {
// A database seeded as the modules declare them, to be copied, for the seed window of now
// (as the in-memory images are kept: seeds date what they write).
QString seededTemplate(QString *error)
{
    static QHash<qint64, QString> seeded;
    // Integer division puts all times of one window on the same key: with a window of 3600
    // seconds, 7200 and 10799 both give 2, and 10800 starts a new template. Failures are not
    // stored, so the next call tries again.
    const qint64 window = Clock::now().toSecsSinceEpoch() / backend::seeded_image::kWindowSeconds;
    if (const auto found = seeded.constFind(window); found != seeded.constEnd())
        return *found;
    const QString address = PostgresCluster::shared().createDatabase(error);
    if (address.isEmpty())
        return {};
    {
        backend::LocalBackendOptions options = BackendFixture::defaultOptions();
        options.dataFile = address;
        // The inner scope destroys this backend before the template is edited and copied;
        // PostgreSQL refuses to copy a database that others are connected to. The close further
        // down serves the same end.
        backend::LocalBackend seeding(options);
        if (!seeding.start()) {
            *error = seeding.errorString();
            return {};
        }
    }
    // Each copy makes its own keys, as each in-memory backend does: a token of one is
    // foreign to another.
    backend::Database copy;
    if (!copy.open(address, error))
        return {};
    copy.exec(QStringLiteral("DELETE FROM backend_settings WHERE key IN ('jwt_secret', 'publishable_key')"));
    copy.close();
    // The path of the address is a slash and the database name, so "/abc" becomes "abc", the form
    // createDatabase is given as its source.
    const QString name = QUrl(address).path().mid(1);
    seeded.insert(window, name);
    return name;
}

// Under KELVRA_TEST_DATABASE=postgresql a backend kept in memory gets a new database of the
// test's own cluster instead: a copy of the seeded one when it declares nothing of its own.
backend::LocalBackendOptions onTestEngine(backend::LocalBackendOptions options, bool declares, QString *made)
{
    if (!testsUsePostgres() || options.dataFile != QLatin1String(":memory:"))
        return options;
    QString error;
    const QString source = declares ? QString() : seededTemplate(&error);
    // A backend with its own declarations gets a database with no source, as the template was
    // seeded without them.
    if (declares || !source.isEmpty())
        options.dataFile = PostgresCluster::shared().createDatabase(&error, source);
    if (options.dataFile == QLatin1String(":memory:") || options.dataFile.isEmpty())
        qCritical().noquote() << "no PostgreSQL database for the backend:" << error;
    else
        *made = options.dataFile;
    return options;
}
} // namespace

BackendFixture::BackendFixture(backend::LocalBackendOptions options, const std::function<void(backend::ApiCatalogue &)> &declare)
    : backend(std::make_unique<backend::LocalBackend>(onTestEngine(std::move(options), bool(declare), &database)))
{
    // Declarations have to be in the catalogue before start. If start fails the client stays null,
    // so check started before using it or signUp.
    if (declare)
        declare(backend->catalogue());
    started = backend->start();
    if (started)
        client = std::make_unique<BackendClient>(backend->baseUrl(), backend->publishableKey());
}

Json BackendFixture::signUp(const QString &email, const QString &password, const Json &data)
{
    return client->post(QStringLiteral("/auth/v1/signup"), Json{{"email", email}, {"password", password}, {"data", data}}).json();
}

QString s256Challenge(const QString &verifier)
{
    // The PKCE S256 transform: a SHA-256 digest is 32 bytes, which is 44 base64 characters with
    // one "=" of padding, so the result is always 43 characters long.
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

Json jwtClaims(const QString &token)
{
    // Header, claims and signature are separated by dots, and only the middle part is decoded. The
    // signature is not verified, so the result shows what the token says, not that it is valid. A
    // wrong number of parts or unparsable claims give a default Json.
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return Json();
    return parseJson(QByteArray::fromBase64(parts[1].toLatin1(), QByteArray::Base64UrlEncoding)).value_or(Json());
}

} // namespace kelvra::test
