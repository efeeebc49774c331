// The loopback HTTP server: framing, persistent connections, pipelining and refusals,
// over raw sockets where the client library would hide them; and the kelvra-backend
// program.

#include "backend_fixture.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/database.h"
#include "local_backend/server/deferred_response.h"
#include "local_backend/server/http_server.h"
#include "local_backend/threaded_local_backend.h"
#include "support/coro_test.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace kelvra;
using namespace kelvra::backend;

namespace {

struct RawResponse {
    int status = 0;
    QByteArray head;
    QByteArray body;
};

// A socket client driven by the event loop (the server runs on the same thread).
class RawClient {
public:
    bool connectTo(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        return kelvra::test::waitUntil([&] { return m_socket.state() == QAbstractSocket::ConnectedState; }, 5000);
    }
    void write(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }
    // Waits for n complete responses (fewer when the server closes first).
    QList<RawResponse> read(int n)
    {
        QList<RawResponse> out;
        (void)kelvra::test::waitUntil([&] {
            m_buffer += m_socket.readAll();
            parse(out);
            return out.size() >= n || m_socket.state() == QAbstractSocket::UnconnectedState;
        }, 5000);
        m_buffer += m_socket.readAll();
        parse(out);
        return out;
    }
    // Everything received and not parsed as a response.
    QByteArray rest()
    {
        m_buffer += m_socket.readAll();
        return m_buffer;
    }
    bool waitClosed()
    {
        return kelvra::test::waitUntil([&] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, 5000);
    }

private:
    void parse(QList<RawResponse> &out)
    {
        while (true) {
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            RawResponse r;
            r.head = m_buffer.left(end);
            r.status = r.head.mid(9, 3).toInt();
            qint64 length = 0;
            static const QRegularExpression re(QStringLiteral("\r\ncontent-length: *(\\d+)"), QRegularExpression::CaseInsensitiveOption);
            const auto m = re.match(QString::fromLatin1(r.head));
            if (m.hasMatch())
                length = m.captured(1).toLongLong();
            if (m_buffer.size() < end + 4 + length)
                return;
            r.body = m_buffer.mid(end + 4, length);
            m_buffer.remove(0, end + 4 + length);
            out << r;
        }
    }

    QTcpSocket m_socket;
    QByteArray m_buffer;
};

// Answers with what it saw, so a test can tell that framing was right.
HttpResponse echo(const HttpRequest &r)
{
    if (r.path == QLatin1String("/throw"))
        throw std::runtime_error("handler failure");
    HttpResponse resp = HttpResponse::json(200, Json{{"method", r.method.toStdString()},
                                                      {"path", r.path},
                                                      {"q", r.queryValue(QStringLiteral("q"))},
                                                      {"body", QString::fromUtf8(r.body)}});
    if (r.path == QLatin1String("/slow"))
        resp.delayMs = 60;
    return resp;
}

QByteArray get(const QByteArray &path, const QByteArray &extra = {})
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

} // namespace

class TestHttpServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pipelinedRequestsAreAnsweredInOrderOnOneConnection();
    void deferredReplyHoldsItsConnectionOnly();
    void bodyArrivingInPiecesIsReadWhole();
    void refusalsCloseTheConnectionAndTheServerGoesOn_data();
    void refusalsCloseTheConnectionAndTheServerGoesOn();
    void clientLibraryReusesTheConnection();
    void headAnswersWithoutBody();
    void backendOnItsOwnThreadKeepsTheCallerResponsive();
    void backendBegunAndDroppedGivesItsPortBack();
    void threadedBackendSeedsBeforeItsFirstAnswer_data();
    void threadedBackendSeedsBeforeItsFirstAnswer();
    void threadedBackendOnASeededFileFinishesItsStartWhenAsked();
    void stoppedBackendKeepsItsPort();
    void requestsBeforeTheSeedWaitForIt_data();
    void requestsBeforeTheSeedWaitForIt();
    void programPrintsItsAddressAndKeyAndServes_data();
    void programPrintsItsAddressAndKeyAndServes();
    void programHelpNamesTheKeyHeader();
    void programRefusesBadArguments_data();
    void programRefusesBadArguments();

private:
    std::unique_ptr<HttpServer> m_server;
};

void TestHttpServer::init()
{
    m_server = std::make_unique<HttpServer>();
    m_server->setHandler(&echo);
    m_server->setBodyLimit([](const HttpRequest &) { return qint64(1024); });
    QVERIFY(m_server->listen(0));
}

void TestHttpServer::cleanup()
{
    m_server.reset();
}

void TestHttpServer::pipelinedRequestsAreAnsweredInOrderOnOneConnection()
{
    RawClient c;
    QVERIFY(c.connectTo(m_server->port()));
    // The first reply is held back: the others must still come after it.
    c.write(get("/slow") + get("/throw") + "POST /b?q=caf%C3%A9 HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello" + get("/c"));
    const QList<RawResponse> replies = c.read(4);
    QCOMPARE(replies.size(), 4);
    QCOMPARE(readString(*parseJson(replies[0].body), "path"), QStringLiteral("/slow"));
    QCOMPARE(replies[1].status, 500);
    const Json third = *parseJson(replies[2].body);
    QCOMPARE(readString(third, "method"), QStringLiteral("POST"));
    QCOMPARE(readString(third, "q"), QStringLiteral("café"));
    QCOMPARE(readString(third, "body"), QStringLiteral("hello"));
    QCOMPARE(readString(*parseJson(replies[3].body), "path"), QStringLiteral("/c"));
    QCOMPARE(m_server->acceptedConnections(), 1);
}

// A reply that comes later (work done on another thread) holds back the requests behind
// it on its connection, and only there; a connection gone before it comes takes no harm.
void TestHttpServer::deferredReplyHoldsItsConnectionOnly()
{
    std::vector<std::shared_ptr<DeferredResponse>> pending;
    m_server->setHandler([&](const HttpRequest &r) {
        if (r.path != QLatin1String("/later"))
            return echo(r);
        HttpResponse later;
        later.deferred = pending.emplace_back(std::make_shared<DeferredResponse>());
        return later;
    });
    RawClient a;
    QVERIFY(a.connectTo(m_server->port()));
    a.write(get("/later") + get("/c"));
    QVERIFY(kelvra::test::waitUntil([&] { return pending.size() == 1; }));
    RawClient b;
    QVERIFY(b.connectTo(m_server->port()));
    b.write(get("/b"));
    const QList<RawResponse> other = b.read(1);
    QCOMPARE(other.size(), 1);
    QCOMPARE(readString(*parseJson(other[0].body), "path"), QStringLiteral("/b"));
    QVERIFY(a.rest().isEmpty());
    pending[0]->resolve(HttpResponse::json(201, Json{{"path", "/later"}}));
    const QList<RawResponse> replies = a.read(2);
    QCOMPARE(replies.size(), 2);
    QCOMPARE(replies[0].status, 201);
    QCOMPARE(readString(*parseJson(replies[1].body), "path"), QStringLiteral("/c"));

    const auto connections = [&] { return m_server->findChildren<QObject *>(Qt::FindDirectChildrenOnly).size(); };
    const qsizetype open = connections();
    {
        RawClient gone;
        QVERIFY(gone.connectTo(m_server->port()));
        gone.write(get("/later"));
        QVERIFY(kelvra::test::waitUntil([&] { return pending.size() == 2; }));
    }
    QVERIFY(kelvra::test::waitUntil([&] { return connections() == open; }));
    pending[1]->resolve(HttpResponse::json(200, Json::object()));
    b.write(get("/after"));
    QCOMPARE(b.read(1).size(), 1);
}

void TestHttpServer::bodyArrivingInPiecesIsReadWhole()
{
    RawClient c;
    QVERIFY(c.connectTo(m_server->port()));
    const QByteArray first = "PUT /x HTTP/1.1\r\nContent-Length: 10\r\n\r\n01234";
    c.write(first);
    // The server has read the partial request before the rest is sent.
    QTRY_COMPARE(m_server->bytesReceived(), qint64(first.size()));
    c.write("56789");
    const QList<RawResponse> replies = c.read(1);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(readString(*parseJson(replies[0].body), "body"), QStringLiteral("0123456789"));
}

void TestHttpServer::refusalsCloseTheConnectionAndTheServerGoesOn_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::newRow("not http") << QByteArray("HELLO\r\n\r\n") << 400;
    QTest::newRow("unknown version") << QByteArray("GET / HTTP/2.0\r\n\r\n") << 400;
    QTest::newRow("header without colon") << QByteArray("GET / HTTP/1.1\r\nbroken\r\n\r\n") << 400;
    QTest::newRow("body over the cap") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 5000\r\n\r\nabc") << 413;
    QTest::newRow("conflicting lengths") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd") << 400;
    QTest::newRow("negative length") << QByteArray("POST / HTTP/1.1\r\nContent-Length: -3\r\n\r\n") << 400;
    QTest::newRow("chunked body") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n") << 411;
    QTest::newRow("head too large") << QByteArray("GET / HTTP/1.1\r\nX-Big: " + QByteArray(70 * 1024, 'a') + "\r\n\r\n") << 431;
}

void TestHttpServer::refusalsCloseTheConnectionAndTheServerGoesOn()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    RawClient bad;
    QVERIFY(bad.connectTo(m_server->port()));
    bad.write(request);
    const QList<RawResponse> replies = bad.read(1);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies[0].status, status);
    QVERIFY(bad.waitClosed());
    RawClient good;
    QVERIFY(good.connectTo(m_server->port()));
    good.write(get("/after"));
    const QList<RawResponse> after = good.read(1);
    QCOMPARE(after.size(), 1);
    QCOMPARE(after[0].status, 200);
}

void TestHttpServer::clientLibraryReusesTheConnection()
{
    test::BackendClient client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server->port())), QStringLiteral("k"));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(client.get(QStringLiteral("/n%1").arg(i)).status, 200);
    QCOMPARE(m_server->acceptedConnections(), 1);
    // A client that asks to close gets its reply, then the connection ends.
    RawClient c;
    QVERIFY(c.connectTo(m_server->port()));
    c.write(get("/bye", "Connection: close\r\n"));
    QCOMPARE(c.read(1).size(), 1);
    QVERIFY(c.waitClosed());
}

void TestHttpServer::headAnswersWithoutBody()
{
    RawClient c;
    QVERIFY(c.connectTo(m_server->port()));
    c.write("HEAD /h HTTP/1.1\r\nConnection: close\r\n\r\n");
    QVERIFY(c.waitClosed());
    const QByteArray all = c.rest();
    // The length of the body a GET would get, and no body.
    QVERIFY2(all.contains("Content-Length: ") && !all.contains("Content-Length: 0"), all.constData());
    QVERIFY(all.endsWith("\r\n\r\n"));
    QCOMPARE(all.count("HTTP/1.1"), 1);
}

void TestHttpServer::backendOnItsOwnThreadKeepsTheCallerResponsive()
{
    LocalBackendOptions options;
    options.passwordIterations = 50000; // slow enough to show whose loop waits
    ThreadedLocalBackend backend(options);
    QVERIFY2(backend.start(), qPrintable(backend.errorString()));
    test::BackendClient client(backend.baseUrl(), backend.publishableKey());
    test::EventLoopChecker loop;
    const test::Reply r = client.post(QStringLiteral("/auth/v1/signup"), Json{{"email", "ana@exemplo.com"}, {"password", "segredo123"}});
    QCOMPARE(r.status, 200);
    // The hashing ran on the backend's thread while this loop kept turning.
    QVERIFY2(loop.ticks() >= 3, qPrintable(QString::number(loop.ticks())));
    QCOMPARE(client.post(QStringLiteral("/auth/v1/token?grant_type=password"), Json{{"email", "ana@exemplo.com"}, {"password", "segredo123"}}).status, 200);
    LocalBackendOptions samePort;
    samePort.port = quint16(backend.baseUrl().port());
    ThreadedLocalBackend taken(samePort);
    taken.begin();
    QVERIFY(!taken.start());
    QVERIFY(taken.errorString().contains(QStringLiteral("cannot listen")));
}

// However the seed data is let in (at once, asked for, or by the first request), the first
// request is answered from the whole data.
void TestHttpServer::threadedBackendSeedsBeforeItsFirstAnswer_data()
{
    QTest::addColumn<bool>("atOnce");
    QTest::addColumn<bool>("askedFor");
    QTest::newRow("at once") << true << false;
    QTest::newRow("when asked, and asked") << false << true;
    QTest::newRow("when asked, never asked") << false << false;
}

void TestHttpServer::threadedBackendSeedsBeforeItsFirstAnswer()
{
    QFETCH(bool, atOnce);
    QFETCH(bool, askedFor);
    ThreadedLocalBackend backend;
    QVERIFY2(backend.start(atOnce ? ThreadedLocalBackend::SeedData::atOnce : ThreadedLocalBackend::SeedData::whenAsked),
             qPrintable(backend.errorString()));
    if (askedFor) {
        backend.finishStartSoon();
        backend.finishStartSoon();
    }
    test::BackendClient client(backend.baseUrl(), backend.publishableKey());
    const test::Reply r = client.get(QStringLiteral("/rest/v1/olympiads?select=slug&limit=1"));
    QCOMPARE(r.status, 200);
    QVERIFY2(r.json().is_array() && r.json().size() == 1, r.body.constData());
    // Asked for afterwards, it is already in: nothing runs twice.
    backend.finishStartSoon();
    QCOMPARE(client.get(QStringLiteral("/rest/v1/olympiads?select=slug&limit=1")).status, 200);
}

// A file seeded by an earlier run: start() returns once the backend listens, and the rest of
// its start (here, the start steps that write this run's address into the pictures' rows)
// runs when the host asks, after its first frame, not while it makes its window.
void TestHttpServer::threadedBackendOnASeededFileFinishesItsStartWhenAsked()
{
    QTemporaryDir dir;
    LocalBackendOptions options;
    options.dataFile = dir.filePath(QStringLiteral("b.sqlite3"));
    options.passwordIterations = 2;
    const auto pictureAddresses = [&] {
        Database file;
        QString error;
        if (!file.open(options.dataFile, &error))
            return QStringList{error};
        QStringList out;
        if (!file.tableExists(QStringLiteral("announcements")))
            return out;
        for (const Json &row : file.rows(QStringLiteral("SELECT image_url FROM announcements WHERE image_url IS NOT NULL")))
            out << QString::fromStdString(row["image_url"].get<std::string>());
        return out;
    };
    const auto allBelow = [](const QStringList &addresses, const QUrl &base) {
        return !addresses.isEmpty()
            && std::all_of(addresses.begin(), addresses.end(), [&](const QString &a) { return a.startsWith(base.toString()); });
    };
    QUrl firstBase;
    {
        ThreadedLocalBackend fresh(options);
        QVERIFY2(fresh.start(ThreadedLocalBackend::SeedData::whenAsked), qPrintable(fresh.errorString()));
        firstBase = fresh.baseUrl();
        QVERIFY(pictureAddresses().isEmpty());
        test::BackendClient client(fresh.baseUrl(), fresh.publishableKey());
        QCOMPARE(client.get(QStringLiteral("/rest/v1/olympiads?select=slug&limit=1")).status, 200);
    }
    QVERIFY(allBelow(pictureAddresses(), firstBase));
    // The first run's port stays taken, so that this run's address differs.
    QTcpServer firstPort;
    QVERIFY(firstPort.listen(QHostAddress::LocalHost, quint16(firstBase.port())));
    ThreadedLocalBackend again(options);
    QVERIFY2(again.start(ThreadedLocalBackend::SeedData::whenAsked), qPrintable(again.errorString()));
    QVERIFY(again.baseUrl() != firstBase);
    QVERIFY(allBelow(pictureAddresses(), firstBase));
    again.finishStartSoon();
    QTRY_VERIFY(allBelow(pictureAddresses(), again.baseUrl()));
}

// The host begins the backend before it knows whether it is the one Kelvra to run: one
// begun and dropped without start() (a second start handing its links over) ends at once
// and gives its port back.
void TestHttpServer::backendBegunAndDroppedGivesItsPortBack()
{
    quint16 port = 0;
    {
        ThreadedLocalBackend first;
        QVERIFY2(first.start(), qPrintable(first.errorString()));
        port = quint16(first.baseUrl().port());
    }
    LocalBackendOptions options;
    options.port = port;
    {
        ThreadedLocalBackend dropped(options);
        dropped.begin();
    }
    ThreadedLocalBackend again(options);
    QVERIFY2(again.start(), qPrintable(again.errorString()));
    QCOMPARE(quint16(again.baseUrl().port()), port);
    test::BackendClient client(again.baseUrl(), again.publishableKey());
    QCOMPARE(client.get(QStringLiteral("/rest/v1/olympiads?select=slug&limit=1")).status, 200);
}

// Stopped, a backend refuses its clients at once and keeps its port, so that no other
// program's server (another test's backend) answers them there; a new start or the end of
// the backend gives it back.
void TestHttpServer::stoppedBackendKeepsItsPort()
{
    test::BackendFixture f;
    QVERIFY(f.started);
    const quint16 port = quint16(f.backend->baseUrl().port());
    QCOMPARE(f.client->get(QStringLiteral("/rest/v1/olympiads?select=slug&limit=1")).status, 200);
    f.backend->stop();
    QCOMPARE(f.backend->port(), quint16(0));
    const test::Reply refused = f.client->get(QStringLiteral("/rest/v1/olympiads?select=slug&limit=1"));
    QCOMPARE(refused.status, -1);
    QVERIFY(!refused.transportError.isEmpty());
    QTcpServer other;
    QVERIFY(!other.listen(QHostAddress::LocalHost, port));
    QVERIFY2(f.backend->start(), qPrintable(f.backend->errorString()));
    test::BackendClient again(f.backend->baseUrl(), f.backend->publishableKey());
    QCOMPARE(again.get(QStringLiteral("/rest/v1/olympiads?select=slug&limit=1")).status, 200);
    f.client.reset();
    f.backend.reset();
    QVERIFY(other.listen(QHostAddress::LocalHost, port));
}

void TestHttpServer::requestsBeforeTheSeedWaitForIt_data()
{
    QTest::addColumn<bool>("seedFails");
    QTest::newRow("seed goes in") << false;
    QTest::newRow("seed fails") << true;
}

void TestHttpServer::requestsBeforeTheSeedWaitForIt()
{
    QFETCH(bool, seedFails);
    QTemporaryDir dir;
    LocalBackendOptions options;
    options.dataFile = dir.filePath(QStringLiteral("b.sqlite3"));
    options.passwordIterations = 2;
    LocalBackend backend(options);
    int seeded = 0;
    backend.catalogue().addSeed({QStringLiteral("probe"), 1, [&](Database &, const QDateTime &) {
        if (seedFails)
            throw DatabaseError(QStringLiteral("disco cheio"), 13);
        ++seeded;
    }});
    QVERIFY2(backend.startListening(), qPrintable(backend.errorString()));
    // Listening, with the address and the key known, before any seed step ran.
    QCOMPARE(seeded, 0);
    QVERIFY(!backend.publishableKey().isEmpty());
    test::BackendClient client(backend.baseUrl(), backend.publishableKey());
    const test::Reply r = client.post(QStringLiteral("/auth/v1/signup"), Json{{"email", "ana@exemplo.com"}, {"password", "segredo123"}});
    if (!seedFails) {
        // The request ran the rest of the start first, once.
        QCOMPARE(r.status, 200);
        QCOMPARE(seeded, 1);
        QVERIFY(backend.finishStart());
        QCOMPARE(seeded, 1);
        return;
    }
    QCOMPARE(r.status, 503);
    QVERIFY2(r.body.contains("disco cheio"), r.body.constData());
    QVERIFY(backend.errorString().contains(QStringLiteral("disco cheio")));
    QCOMPARE(client.post(QStringLiteral("/auth/v1/signup"), Json{{"email", "bia@exemplo.com"}, {"password", "segredo123"}}).status, 503);
    QVERIFY(!backend.finishStart());
}

// The mail folder: given, or "mail" beside the data file (relative to the test's folder).
void TestHttpServer::programPrintsItsAddressAndKeyAndServes_data()
{
    QTest::addColumn<QString>("mailFolder");
    QTest::addColumn<QString>("expectedFolder");
    QTest::newRow("mail beside the data file") << QString() << QStringLiteral("mail");
    QTest::newRow("mail folder given") << QStringLiteral("caixa/entrada") << QStringLiteral("caixa/entrada");
}

void TestHttpServer::programPrintsItsAddressAndKeyAndServes()
{
    QFETCH(QString, mailFolder);
    QFETCH(QString, expectedFolder);
    QTemporaryDir dir;
    QStringList arguments{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), dir.filePath(QStringLiteral("b.sqlite3")),
                          QStringLiteral("--password-iterations"), QStringLiteral("2")};
    if (!mailFolder.isEmpty())
        arguments << QStringLiteral("--mail-folder") << dir.filePath(mailFolder);
    QProcess program;
    program.start(kelvra::test::buildPath(u"bin/" KELVRA_BACKEND_BINARY), arguments);
    QVERIFY(program.waitForStarted(10000));
    QStringList lines;
    QVERIFY(kelvra::test::waitUntil([&] {
        while (program.canReadLine())
            lines << QString::fromUtf8(program.readLine());
        return lines.size() >= 4;
    }, 20000));
    const QString mailDir = QDir(dir.filePath(expectedFolder)).absolutePath();
    QCOMPARE(lines.at(2), QStringLiteral("mail folder: %1\n").arg(QDir::toNativeSeparators(mailDir)));
    // The fourth says which tutor answers: without a model, the scripted one.
    QVERIFY2(lines.at(3).startsWith(QStringLiteral("AI tutor: the scripted stand-in")), qPrintable(lines.at(3)));
    static const QRegularExpression address(QStringLiteral("^listening on http://127\\.0\\.0\\.1:(\\d+)\\n$"));
    static const QRegularExpression key(QStringLiteral("^publishable key: (\\S+)\\n$"));
    const auto a = address.match(lines.at(0));
    const auto k = key.match(lines.at(1));
    QVERIFY2(a.hasMatch(), qPrintable(lines.at(0)));
    QVERIFY2(k.hasMatch(), qPrintable(lines.at(1)));
    const QUrl base(QStringLiteral("http://127.0.0.1:") + a.captured(1));

    // What an outside client does with the two lines: a table read and a sign-up.
    test::BackendClient client(base, k.captured(1));
    const test::Reply olympiads = client.get(QStringLiteral("/rest/v1/olympiads?select=slug&limit=1"));
    QCOMPARE(olympiads.status, 200);
    QCOMPARE(olympiads.json().size(), std::size_t(1));
    const test::Reply signUp = client.post(QStringLiteral("/auth/v1/signup"),
                                           Json{{"email", "fora@kelvra.test"}, {"password", "senha-forte-42"}});
    QCOMPARE(signUp.status, 200);
    QVERIFY(!signUp.text("access_token").isEmpty());
    QCOMPARE(client.send({"GET", QStringLiteral("/rest/v1/olympiads?select=slug"), {}, {}, /*key*/ false}).status, 401);
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("b.sqlite3"))));

    // A recovery mail, which no one would get otherwise, lands in the folder it printed.
    QCOMPARE(client.post(QStringLiteral("/auth/v1/recover"), Json{{"email", "fora@kelvra.test"}}).status, 200);
    const QStringList mails = QDir(mailDir).entryList({QStringLiteral("*-recovery.txt")}, QDir::Files);
    QCOMPARE(mails.size(), 1);
    QFile mail(QDir(mailDir).filePath(mails.first()));
    QVERIFY(mail.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(mail.readAll());
    QVERIFY2(text.startsWith(QStringLiteral("Para: fora@kelvra.test\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("/auth/v1/verify")), qPrintable(text));
    program.kill();
    QVERIFY(program.waitForFinished(10000));
    QVERIFY(!program.canReadLine());
}

void TestHttpServer::programHelpNamesTheKeyHeader()
{
    QProcess program;
    program.start(kelvra::test::buildPath(u"bin/" KELVRA_BACKEND_BINARY), {QStringLiteral("--help")});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);
    const QString help = QString::fromUtf8(program.readAllStandardOutput());
    for (const char *part : {"local backend", "--port", "--data", "--test-controls", "--password-iterations", "--mail-folder", "\"apikey\" header"})
        QVERIFY2(help.contains(QLatin1String(part)), qPrintable(help));
}

void TestHttpServer::programRefusesBadArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    QTest::newRow("port not a number") << QStringList{QStringLiteral("--port"), QStringLiteral("x")} << "--port must be a number";
    QTest::newRow("port too large") << QStringList{QStringLiteral("--port"), QStringLiteral("70000")} << "--port must be a number";
    QTest::newRow("data file in a missing folder")
        << QStringList{QStringLiteral("--data"), QStringLiteral("/nonexistent-folder/x/b.sqlite3")} << "cannot open the database";
    QTest::newRow("a file and a database")
        << QStringList{QStringLiteral("--data"), QStringLiteral("b.sqlite3"), QStringLiteral("--database"), QStringLiteral("postgresql://u@127.0.0.1:1/d")}
        << "--data and a PostgreSQL database";
    QTest::newRow("a database that is not an address") << QStringList{QStringLiteral("--database"), QStringLiteral("escola")}
                                                       << "--database must be a postgresql:// address";
    // The password of an address never shows in what the program says.
    QTest::newRow("a server that does not answer")
        << QStringList{QStringLiteral("--database"), QStringLiteral("postgresql://u:segredo@127.0.0.1:1/d")}
        << "cannot connect to postgresql://u@127.0.0.1:1/d";
}

void TestHttpServer::programRefusesBadArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    QProcess program;
    program.start(kelvra::test::buildPath(u"bin/" KELVRA_BACKEND_BINARY), arguments);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    const QByteArray err = program.readAllStandardError();
    QVERIFY2(err.contains(("kelvra-backend: " + reason).toUtf8()), err.constData());
}

namespace kelvra::test {
std::unique_ptr<QObject> makeHttpServerTests()
{
    return std::make_unique<TestHttpServer>();
}
} // namespace kelvra::test

#include "tst_http_server.moc"
