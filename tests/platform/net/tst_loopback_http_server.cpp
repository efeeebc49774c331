// The loopback server over real sockets: a port in use told apart from other refusals,
// requests answered by the handler (and malformed or oversized heads refused), and a
// forced close that drops a connection still open and frees the port at once.

#include "platform/net/loopback_http_server.h"
#include "support/multi_test.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace kelvra;
using net::LoopbackHttpServer;

// Needed for the Listen column of the table below, whose values are kept in a QVariant.
Q_DECLARE_METATYPE(kelvra::net::LoopbackHttpServer::Listen)

namespace {
// Sends raw bytes and gathers whatever comes back until the server closes the connection.
QByteArray exchange(quint16 port, const QByteArray &bytes)
{
    // The caller gets what had arrived after 3 s even if the server has not closed by then. If
    // connecting fails, the text returned cannot match a status line, so the caller's check fails
    // and prints it.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!kelvra::test::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 3000))
        return "no connection";
    socket.write(bytes);
    QByteArray received;
    // Connecting the signal after write() loses nothing, because the socket is served by the event
    // loop, which first runs in the wait below.
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    (void)kelvra::test::waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 3000);
    // Adds bytes that may still sit in the buffer when the connection has closed.
    return received + socket.readAll();
}
} // namespace

class TestLoopbackHttpServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listeningTellsWhyItFailed_data();
    void listeningTellsWhyItFailed();
    void requestsGetTheHandlersAnswer_data();
    void requestsGetTheHandlersAnswer();
    void closeNowDropsOpenConnectionsAndFreesThePort();
};

void TestLoopbackHttpServer::listeningTellsWhyItFailed_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("occupied");
    QTest::addColumn<LoopbackHttpServer::Listen>("result");
    QTest::newRow("free port") << "127.0.0.1" << false << LoopbackHttpServer::Listen::listening;
    QTest::newRow("port in use") << "127.0.0.1" << true << LoopbackHttpServer::Listen::addressInUse;
    // The address itself is refused, so the result has to be failed and not addressInUse.
    QTest::newRow("not a loopback address") << "0.0.0.0" << false << LoopbackHttpServer::Listen::failed;
}

void TestLoopbackHttpServer::listeningTellsWhyItFailed()
{
    QFETCH(QString, address);
    QFETCH(bool, occupied);
    QFETCH(LoopbackHttpServer::Listen, result);
    QTcpServer other;
    // Port 0 lets the system choose. The port is then either kept taken for the occupied row or
    // released, so the server under test asks for a real number both ways.
    QVERIFY(other.listen(QHostAddress::LocalHost, 0));
    const quint16 port = other.serverPort();
    if (!occupied)
        other.close();
    LoopbackHttpServer server;
    QCOMPARE(server.listen(QHostAddress(address), port), result);
    QCOMPARE(server.isListening(), result == LoopbackHttpServer::Listen::listening);
    // The error text has to agree with the result: empty when listening, filled when refused.
    QCOMPARE(server.errorString().isEmpty(), result == LoopbackHttpServer::Listen::listening);
}

void TestLoopbackHttpServer::requestsGetTheHandlersAnswer_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("statusLine");
    QTest::addColumn<QByteArray>("body");
    // The handler below echoes "path|query" with the query still encoded, so %20 has to come back
    // as it was sent.
    QTest::newRow("handled") << QByteArray("GET /callback?code=a%20b HTTP/1.1\r\nHost: localhost\r\n\r\n")
                             << QByteArray("HTTP/1.1 200 OK") << QByteArray("/callback|code=a%20b");
    // Half a head, cut inside "localhost". The test sends the other half itself.
    QTest::newRow("bytes split before the end of the head")
        << QByteArray("GET /x HTTP/1.1\r\nHost: local") << QByteArray("HTTP/1.1 200 OK") << QByteArray("/x|");
    // The refusals carry an empty body, which shows that the handler's echo was not used.
    QTest::newRow("not HTTP") << QByteArray("HELLO\r\n\r\n") << QByteArray("HTTP/1.1 400 Bad Request") << QByteArray();
    QTest::newRow("target not a path") << QByteArray("GET http://evil/ HTTP/1.1\r\n\r\n") << QByteArray("HTTP/1.1 400 Bad Request")
                                       << QByteArray();
    // The head passes the limit by more than ten bytes and has no blank line, so the server has to
    // refuse it without waiting for its end.
    QTest::newRow("head too large") << (QByteArray("GET / HTTP/1.1\r\nX: ") + QByteArray(LoopbackHttpServer::kMaxHeadBytes + 10, 'a'))
                                    << QByteArray("HTTP/1.1 431 Request Header Fields Too Large") << QByteArray();
}

void TestLoopbackHttpServer::requestsGetTheHandlersAnswer()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, statusLine);
    QFETCH(QByteArray, body);
    LoopbackHttpServer server;
    QCOMPARE(server.listen(QHostAddress::LocalHost, 0), LoopbackHttpServer::Listen::listening);
    server.setHandler([](const net::LoopbackRequest &r) {
        return net::LoopbackResponse{200, {{"x-kind", "test"}}, r.url.path().toUtf8() + '|' + r.url.query(QUrl::FullyEncoded).toUtf8()};
    });
    QByteArray bytes = request;
    // exchange() writes its bytes in one go, so this row runs its own socket and returns before
    // the common part.
    if (QTest::currentDataTag() == QByteArrayLiteral("bytes split before the end of the head")) {
        // The rest of the head arrives later on the same connection.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server.port());
        QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
        socket.write(request);
        // Waits until the server has taken the connection, so that the second half is written to
        // one it already holds.
        QTRY_COMPARE(server.openConnections(), 1);
        socket.write("host\r\n\r\n");
        QByteArray received;
        // The expression is polled and appends new bytes on each try, so an answer that comes in
        // pieces is still found whole.
        QTRY_VERIFY((received += socket.readAll()).contains("\r\n\r\n/x|"));
        QVERIFY(received.startsWith(statusLine));
        return;
    }
    const QByteArray answer = exchange(server.port(), bytes);
    QVERIFY2(answer.startsWith(QByteArray(statusLine + "\r\n")), answer.left(80).constData());
    // The first blank line ends the head, and the 4 skips its "\r\n\r\n".
    const qsizetype split = answer.indexOf("\r\n\r\n");
    QCOMPARE(answer.mid(split + 4), body);
    // The leading "\r\n" ties the name to the start of a header line. The length counts bytes:
    // "/callback|code=a%20b" gives 20.
    QVERIFY(answer.left(split).contains(QByteArray("\r\ncontent-length: " + QByteArray::number(body.size()))));
    QVERIFY(answer.left(split).contains("\r\nconnection: close"));
}

void TestLoopbackHttpServer::closeNowDropsOpenConnectionsAndFreesThePort()
{
    auto server = std::make_unique<LoopbackHttpServer>();
    QCOMPARE(server->listen(QHostAddress::LocalHost, 0), LoopbackHttpServer::Listen::listening);
    const quint16 port = server->port();
    QTcpSocket idle; // connected, never sends a request
    idle.connectToHost(QHostAddress::LocalHost, port);
    // The server has to hold the connection before closeNow(), or there would be nothing to drop.
    QTRY_COMPARE(server->openConnections(), 1);

    server->closeNow();
    QCOMPARE(server->openConnections(), 0);
    // The client hears of the close through its event loop, hence the polling, while the server's
    // own count is already 0.
    QTRY_COMPARE(idle.state(), QAbstractSocket::UnconnectedState);
    QTcpServer again;
    // The server object still exists here, so it is closeNow() and not the destructor that gave up
    // the port.
    QVERIFY2(again.listen(QHostAddress::LocalHost, port), "the port is free at once");
}

KELVRA_TEST_CLASS(TestLoopbackHttpServer)
#include "tst_loopback_http_server.moc"
