// Downloads to a file from the local backend's download service and from a raw socket
// server that announces more than it sends: what reaches the disk, what progress says,
// and that a failure leaves no file behind.

#include "local_backend/local_backend.h"
#include "platform/net/file_download.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/json_metatype.h"
#include "support/multi_test.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

// What the progress callback received, in order (-1 stands for none).
struct ProgressLog {
    QList<double> values;
    std::function<void(std::optional<double>)> callback()
    {
        // Captures this, so the log must stay in place and outlive the download that calls it. A
        // report of 0.5 followed by one without a value is stored as 0.5, -1.
        return [this](std::optional<double> f) { values.append(f ? *f : -1.0); };
    }
};

} // namespace

class TestFileDownload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test row, with cleanup() after it, so a row starts with a new backend and
    // an empty folder.
    void init();
    void cleanup();
    void bodyReachesTheFileWithProgress_data();
    void bodyReachesTheFileWithProgress();
    void aBadStatusLeavesNoFile();
    void aBodyShorterThanItsLengthFails();
    void anUnwritableFileFailsWithoutSending();

private:
    QUrl installerUrl() const;
    QByteArray expectedBytes() const;
    std::unique_ptr<backend::LocalBackend> m_backend;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileDownload::init()
{
    backend::LocalBackendOptions options;
    options.testControls = true;
    m_backend = std::make_unique<backend::LocalBackend>(options);
    QVERIFY2(m_backend->start(), qPrintable(m_backend->errorString()));
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestFileDownload::cleanup()
{
    m_backend.reset();
    m_dir.reset();
}

// Asks the manifest for the address at each call, which is itself a request to the backend. The
// manifest has to contain platforms.windows, since indexing a const Json needs the key to exist.
QUrl TestFileDownload::installerUrl() const
{
    const Json manifest = test::callControl(m_backend->downloadsUrl(), "GET", QStringLiteral("/manifest.json")).json;
    return QUrl(readString(manifest["platforms"]["windows"], "url"));
}

// Fetches the file with a plain QNetworkAccessManager, so the reference does not depend on
// downloadToFile(). The result of the wait is ignored; an empty body from a failed fetch is caught
// by the caller's size check.
QByteArray TestFileDownload::expectedBytes() const
{
    QNetworkAccessManager nam;
    QNetworkReply *reply = nam.get(QNetworkRequest(installerUrl()));
    (void)kelvra::test::waitUntil([&] { return reply->isFinished(); }, 10000);
    const QByteArray bytes = reply->readAll();
    reply->deleteLater();
    return bytes;
}

void TestFileDownload::bodyReachesTheFileWithProgress_data()
{
    QTest::addColumn<Json>("serving");
    QTest::addColumn<qint64>("expectedSize");
    // True when a fraction can be computed, from the announced length or from expectedSize, where
    // 0 means that the caller gives no size.
    QTest::addColumn<bool>("knownTotal");
    QTest::addColumn<bool>("severalChunks");

    QTest::newRow("announced length") << Json::object() << qint64(0) << true << false;
    QTest::newRow("no length, no size: indeterminate") << Json{{"no_length", true}} << qint64(0) << false << false;
    // 73 must be the exact size of the served file, which the test checks. In pieces of 10 bytes
    // that makes eight, enough for more than two progress reports.
    QTest::newRow("no length, the manifest's size")
        << Json{{"no_length", true}, {"chunk_ms", 5}, {"chunk_bytes", 10}} << qint64(73) << true << true;
    QTest::newRow("slow body in pieces, no size") << Json{{"chunk_ms", 20}, {"chunk_bytes", 8}} << qint64(0) << false << true;
}

void TestFileDownload::bodyReachesTheFileWithProgress()
{
    QFETCH(Json, serving);
    QFETCH(qint64, expectedSize);
    QFETCH(bool, knownTotal);
    QFETCH(bool, severalChunks);

    // Fetched before the serving settings change, so the reference is not subject to them.
    const QByteArray expected = expectedBytes();
    // Rules out an empty fetch and makes sure that 8-byte pieces number at least three: 17 bytes
    // give 8, 8 and 1.
    QVERIFY(expected.size() > 16);
    QCOMPARE(expectedSize == 0 || expectedSize == expected.size(), true);
    QCOMPARE(test::callControl(m_backend->baseUrl(), "PUT", QStringLiteral("/__test/downloads/file"), serving).status, 200);

    ProgressLog log;
    net::FileDownloadRequest request;
    request.url = installerUrl();
    request.filePath = m_dir->filePath(QStringLiteral("setup.exe"));
    request.expectedSize = expectedSize;
    request.progress = log.callback();
    KELVRA_AWAIT(result, net::downloadToFile(request));
    QVERIFY2(result.value().ok(), qPrintable(result.value().errorText));
    QCOMPARE(result.value().bytesWritten, qint64(expected.size()));

    QFile file(request.filePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), expected);

    QVERIFY(!log.values.isEmpty());
    if (severalChunks)
        QVERIFY2(log.values.size() > 2, qPrintable(QString::number(log.values.size())));
    if (knownTotal) {
        // Equal neighbours are allowed, going back is not. The first report must be above 0 and
        // the last exactly 1.0, so a single report has to be 1.0.
        for (qsizetype i = 1; i < log.values.size(); ++i)
            QVERIFY(log.values[i] >= log.values[i - 1]);
        QVERIFY(log.values.first() > 0.0);
        QCOMPARE(log.values.last(), 1.0);
    } else {
        for (double v : std::as_const(log.values))
            QCOMPARE(v, -1.0);
    }
}

void TestFileDownload::aBadStatusLeavesNoFile()
{
    QCOMPARE(test::callControl(m_backend->baseUrl(), "PUT", QStringLiteral("/__test/downloads/file"), Json{{"status", 503}}).status, 200);
    net::FileDownloadRequest request;
    request.url = installerUrl();
    request.filePath = m_dir->filePath(QStringLiteral("setup.exe"));
    KELVRA_AWAIT(result, net::downloadToFile(request));
    QCOMPARE(result.value().error, net::NetErrorKind::BadStatus);
    QCOMPARE(result.value().status, 503);
    // The folder is new for this test, so a file at this path could only come from this download.
    QVERIFY(!QFile::exists(request.filePath));
}

void TestFileDownload::aBodyShorterThanItsLengthFails()
{
    // Announces 1000 bytes, sends 10 and closes: a cut transfer, not a small file.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // Runs in this thread's event loop, so the loop has to keep turning while the download is
    // awaited.
    connect(&server, &QTcpServer::newConnection, &server, [&server] {
        QTcpSocket *socket = server.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n0123456789");
            socket->flush();
            // disconnectFromHost() closes only after pending data is written, so the client gets
            // the 10 bytes and then the early end.
            socket->disconnectFromHost();
        });
    });
    ProgressLog log;
    net::FileDownloadRequest request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/setup.exe").arg(server.serverPort()));
    request.filePath = m_dir->filePath(QStringLiteral("setup.exe"));
    request.progress = log.callback();
    KELVRA_AWAIT(result, net::downloadToFile(request));
    QVERIFY(!result.value().ok());
    QVERIFY(!QFile::exists(request.filePath));
    // 10 of 1000 bytes is 0.01 at most, so 1.0 would claim a complete file. The -1 entry is ruled
    // out too, as the length was announced.
    for (double v : std::as_const(log.values))
        QVERIFY(v >= 0.0 && v < 1.0);
}

void TestFileDownload::anUnwritableFileFailsWithoutSending()
{
    QVERIFY(test::clearReceivedRequests(m_backend->baseUrl()));
    net::FileDownloadRequest request;
    request.url = installerUrl();
    request.filePath = m_dir->filePath(QStringLiteral("no-such-folder/setup.exe"));
    KELVRA_AWAIT(result, net::downloadToFile(request));
    // The missing folder must show as a file error, found before the request goes out.
    QVERIFY(result.value().fileError);
    QVERIFY(test::receivedRequests(m_backend->baseUrl(), QStringLiteral("/downloads/files/*")).empty());
}

KELVRA_TEST_CLASS(TestFileDownload)
#include "tst_file_download.moc"
