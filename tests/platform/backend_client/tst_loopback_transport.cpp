// The loopback transport beside QtNetwork's: the same bytes on the wire, the same reading
// of every framing of a reply, the same redirects; and its own connection handling (kept
// alive, renewed when the server closed one, replies never crossed between callers).

#include "tst_loopback_transport.h"

#include "platform/backend_client/default_http_transport.h"
#include "platform/backend_client/http_reply_reader.h"
#include "platform/backend_client/loopback_http_transport.h"
#include "platform/backend_client/network_http_transport.h"
#include "scripted_peer.h"
#include "platform/async/task_ending.h"
#include "support/coro_test.h"
#include "support/event_wait.h"

#include <QScopeGuard>
#include <QTest>
#include <algorithm>

using namespace std::chrono_literals;
using namespace kelvra;
using namespace kelvra::backend_client;
using kelvra::test::ScriptedPeer;

namespace {

// QtNetwork offers compressed encodings; the loopback transport reads plain bodies only
// and leaves that line out. Everything else must match byte for byte.
QByteArray withoutEncodingOffer(QByteArray bytes)
{
    // The match starts at the line break before the field and the removal stops at the break after
    // it, so the neighbouring lines stay properly joined, and the blank line survives even when
    // this is the last header. Bytes without the field come back unchanged.
    const qsizetype at = bytes.indexOf("\r\nAccept-Encoding: ");
    if (at >= 0)
        bytes.remove(at, bytes.indexOf("\r\n", at + 2) - at);
    return bytes;
}

// Turns "Name: value" lines, parted by a bare newline, into headers in the same order. Order
// matters, since the tests compare the written bytes.
QList<HttpHeader> headerLines(const QByteArray &lines)
{
    QList<HttpHeader> headers;
    for (const QByteArray &line : lines.split('\n')) {
        // Splitting at the first colon keeps later colons in the value. Requiring a position above
        // 0 drops lines with no name, including the single empty line that an empty input splits
        // into.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    return headers;
}

// Completes a reply whose header lines must already end in a line break. The length counts bytes,
// not characters: "[{}]" gives 4, while an accented letter in UTF-8 counts 2.
QByteArray sized(const QByteArray &statusAndHeaders, const QByteArray &body)
{
    return statusAndHeaders + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

// Rows vary the method, the escaping in the target, the header set and the presence of a body,
// since each of these shapes the request's bytes.
void TestLoopbackTransport::writesWhatQtNetworkWrites_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<QByteArray>("body");

    const QByteArray client = "apikey: chave-publica\nAuthorization: Bearer eyJ.token\nAccept: application/json";
    // The accented letter makes the body 38 bytes for 37 characters, so a Content-Length taken
    // from the character count would differ from QtNetwork's.
    QTest::newRow("procedure") << QByteArray("POST") << "/rest/v1/rpc/get_filtered_questions_by_status"
                               << client + "\nContent-Type: application/json" << QByteArray(R"({"p_limit":10,"p_search":"triângulo"})");
    // The target mixes an already escaped letter with bare commas, parentheses and asterisks; both
    // transports must leave or escape them alike.
    QTest::newRow("filtered read")
        << QByteArray("GET") << "/rest/v1/questions?select=id,title&status=in.(a,b)&title=ilike.*tri%C3%A2ngulo*&order=created_at.desc"
        << client + "\nRange: 0-9\nPrefer: count=exact" << QByteArray();
    QTest::newRow("delete without a body") << QByteArray("DELETE") << "/rest/v1/study_sessions?id=eq.7" << client + "\nPrefer: return=minimal"
                                           << QByteArray();
    QTest::newRow("update") << QByteArray("PATCH") << "/rest/v1/profiles?id=eq.abc" << client + "\nContent-Type: application/json\nPrefer: return=representation"
                            << QByteArray(R"({"full_name":"Ana Souza"})");
    QTest::newRow("sign-in") << QByteArray("POST") << "/auth/v1/token?grant_type=password" << QByteArray("apikey: chave-publica\nContent-Type: application/json")
                             << QByteArray(R"({"email":"ana@kelvra.test","password":"segredo"})");
    // With neither path nor caller's headers, the row shows what a transport writes by itself: the
    // request line for an empty path and its default fields.
    QTest::newRow("bare origin") << QByteArray("GET") << "" << QByteArray() << QByteArray();
}

// Sends one request through both transports to the same peer and compares what arrived. Sharing
// the peer keeps host and port equal, so the Host line cannot differ for a reason outside the
// transports.
void TestLoopbackTransport::writesWhatQtNetworkWrites()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, target);
    QFETCH(QByteArray, headers);
    QFETCH(QByteArray, body);

    // A 204 has no body by definition, so both transports can finish without a length or a close.
    ScriptedPeer peer([](const ScriptedPeer::Seen &) { return ScriptedPeer::Answer{"HTTP/1.1 204 No Content\r\n\r\n"}; });
    HttpRequest request;
    request.method = method;
    request.url = peer.url(target);
    request.headers = headerLines(headers);
    request.body = body;

    // QtNetwork goes first, which makes entry 0 of the peer's record the reference and entry 1 the
    // loopback transport's request.
    NetworkHttpTransport network(5s);
    KELVRA_AWAIT(viaNetwork, network.send(request));
    QCOMPARE(viaNetwork.value().status, 204);
    LoopbackHttpTransport loopback(5s);
    KELVRA_AWAIT(viaLoopback, loopback.send(request));
    QCOMPARE(viaLoopback.value().status, 204);

    QCOMPARE(peer.seen.size(), 2);
    // Only the reference is stripped. If the loopback transport began to offer encodings, the
    // comparison would fail.
    QCOMPARE(QString::fromUtf8(peer.seen.at(1).bytes), QString::fromUtf8(withoutEncodingOffer(peer.seen.at(0).bytes)));
    // Ties the static serialiser to the bytes really sent, so the two cannot drift apart.
    QCOMPARE(LoopbackHttpTransport::wireBytes(request), peer.seen.at(1).bytes);
}

// Each row is a raw reply, plus whether the peer closes the connection after it. Only the row
// without a length or chunks needs the close, as nothing else marks the end of its body.
void TestLoopbackTransport::readsRepliesAsQtNetworkReadsThem_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("closeAfter");

    QTest::newRow("sized") << sized("HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nContent-Range: 0-1/2\r\n",
                                    R"([{"nome":"Óptica"},{"nome":"Cinemática"}])")
                           << false;
    // Chunk sizes are hexadecimal byte counts: 17 means 23 bytes, made of the leading space, 20
    // bytes of JSON with two two-byte letters, and two newlines. The body is therefore 5 + 23 = 28
    // bytes; the extension after the semicolon and the trailer's text are no part of it.
    QTest::newRow("chunked, with an extension and a trailer")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nTransfer-Encoding: chunked\r\n\r\n"
                      "5\r\ndata:\r\n17;piece=2\r\n {\"texto\":\"fração\"}\n\n\r\n0\r\nX-Checksum: 42\r\n\r\n")
        << false;
    QTest::newRow("to the connection's end") << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: text/plain\r\n\r\nsem tamanho dito")
                                             << true;
    // The 100 is not the answer: the reader must go past its blank line and report the 201.
    QTest::newRow("interim reply first") << QByteArray("HTTP/1.1 100 Continue\r\n\r\n") + sized("HTTP/1.1 201 Created\r\nLocation: /rest/v1/t?id=eq.1\r\n", "[{}]")
                                         << false;
    QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\nPreference-Applied: return=minimal\r\n\r\n") << false;
    // The repeats come apart from each other and, for Vary, in different case, so the way they are
    // merged and ordered has to match QtNetwork's.
    QTest::newRow("repeated fields") << sized("HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nVary: Origin\r\nSet-Cookie: b=2\r\nvary: Accept\r\n", "{}")
                                     << false;
    QTest::newRow("refusal") << sized("HTTP/1.1 409 Conflict\r\nContent-Type: application/json\r\n",
                                      R"({"code":"23505","message":"duplicate key value"})")
                             << false;
    QTest::newRow("empty, sized") << sized("HTTP/1.1 200 OK\r\n", {}) << false;
}

// Reads the same reply three ways: through QtNetwork as the reference, through the loopback
// transport, and by feeding the reader directly in small pieces.
void TestLoopbackTransport::readsRepliesAsQtNetworkReadsThem()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, closeAfter);

    ScriptedPeer peer([&](const ScriptedPeer::Seen &) { return ScriptedPeer::Answer{reply, closeAfter}; });
    HttpRequest request;
    request.url = peer.url(QStringLiteral("/rest/v1/t"));
    NetworkHttpTransport network(5s);
    KELVRA_AWAIT(viaNetwork, network.send(request));
    LoopbackHttpTransport loopback(5s);
    KELVRA_AWAIT(viaLoopback, loopback.send(request));

    const HttpResponse &expected = viaNetwork.value();
    const HttpResponse &got = viaLoopback.value();
    // Holds for the 409 row too: an HTTP error status is a reply that arrived, and a transport
    // failure means that none did.
    QCOMPARE(got.failure, TransportFailure::None);
    QCOMPARE(got.status, expected.status);
    QCOMPARE(got.headers, expected.headers);
    QCOMPARE(got.body, expected.body);
    QCOMPARE(got.url, request.url);

    // The reader gives the same reply however the bytes are cut.
    for (const qsizetype piece : {qsizetype(1), qsizetype(7)}) {
        HttpReplyReader reader;
        // Pieces of 1 part a carriage return from its newline and cut two-byte letters in half;
        // pieces of 7 join the end of one element to the start of the next. The last piece may be
        // shorter, as mid() stops at the end.
        for (qsizetype at = 0; at < reply.size(); at += piece)
            reader.feed(reply.mid(at, piece));
        // The close is reported only after the last byte, because for a reply without a length it
        // is what completes the body.
        if (closeAfter)
            reader.closed();
        QVERIFY2(reader.isDone(), qPrintable(QStringLiteral("in pieces of %1").arg(piece)));
        QCOMPARE(reader.status(), expected.status);
        QCOMPARE(reader.takeBody(), expected.body);
        // Of these rows, only the one sent with Connection: close may not leave its connection for
        // reuse.
        QCOMPARE(reader.keepsConnection(), !closeAfter);
    }
}

// The steps share one transport and one peer, and each relies on the connection left by the step
// before, so the counts below hold only in this order.
void TestLoopbackTransport::keepsConnectionsAndRenewsClosedOnes()
{
    ScriptedPeer peer([](const ScriptedPeer::Seen &request) -> ScriptedPeer::Answer {
        const QByteArray line = request.line();
        // Dropped on whichever connection it arrives, unlike the stale path, which is dropped on
        // the first connection alone and so succeeds when tried again.
        if (line.contains("/never"))
            return {};
        // A kept connection the server let go of: the request dies on it unanswered.
        if (line.contains("/stale") && request.connection == 1)
            return {};
        if (line.contains("/last"))
            return {"HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 2\r\n\r\n{}", true};
        // Answering with the request line lets a caller check that the reply belongs to its own
        // request.
        return ScriptedPeer::echo(line);
    });
    LoopbackHttpTransport transport(5s);
    // Leaves the method at its default, which the echoed lines below show to be GET.
    const auto get = [&](const QString &path) {
        HttpRequest request;
        request.url = peer.url(path);
        return transport.send(request);
    };

    // Awaiting each reply before the next request frees the connection in time, so one connection
    // serves all three.
    for (int i = 0; i < 3; ++i) {
        KELVRA_AWAIT(reply, get(QStringLiteral("/one?i=%1").arg(i)));
        QCOMPARE(reply.value().body, QStringLiteral("GET /one?i=%1 HTTP/1.1").arg(i).toLatin1());
    }
    QCOMPARE(peer.connections, 1);

    // The server closed the kept connection: the request goes once more, on a new one.
    KELVRA_AWAIT(renewed, get(QStringLiteral("/stale")));
    QCOMPARE(renewed.value().status, 200);
    QCOMPARE(peer.connections, 2);
    // Three earlier requests plus two attempts at the stale path: entry 3 went out on connection 1
    // and was dropped, entry 4 on connection 2 was answered.
    QCOMPARE(peer.seen.size(), 5);
    QCOMPARE(peer.seen.at(3).connection, 1);
    QCOMPARE(peer.seen.at(4).connection, 2);

    // A reply that closes its connection: the next request opens another.
    KELVRA_AWAIT(closing, get(QStringLiteral("/last")));
    QCOMPARE(closing.value().status, 200);
    // The closing reply came over connection 2, so this request has to open connection 3.
    KELVRA_AWAIT(after, get(QStringLiteral("/after")));
    QCOMPARE(after.value().status, 200);
    QCOMPARE(peer.connections, 3);
    QCOMPARE(peer.seen.last().connection, 3);

    // Calls at once: each gets its own reply.
    std::vector<test::TaskResult<HttpResponse>> burst;
    // All eight are started before any is awaited, so they overlap. The number of connections they
    // use is left open; only the pairing of replies is checked.
    for (int i = 0; i < 8; ++i)
        burst.push_back(test::startTask(get(QStringLiteral("/burst/%1").arg(i))));
    QTRY_VERIFY(std::all_of(burst.begin(), burst.end(), [](const auto &r) { return r.finished(); }));
    for (int i = 0; i < 8; ++i)
        QCOMPARE(burst[size_t(i)].value().body, QStringLiteral("GET /burst/%1 HTTP/1.1").arg(i).toLatin1());
    // Finished exchanges must leave the thread's count, or ended work would still look as if it
    // were running.
    QCOMPARE(LoopbackHttpTransport::runningForCurrentThread(), 0);

    // A server that drops every attempt: one more try, then the failure, not a loop.
    const qsizetype seenBefore = peer.seen.size();
    KELVRA_AWAIT(dropped, get(QStringLiteral("/never")));
    QCOMPARE(dropped.value().failure, TransportFailure::Network);
    QCOMPARE(dropped.value().status, 0);
    QCOMPARE(peer.seen.size(), seenBefore + 2);
}

void TestLoopbackTransport::resendsOnlyWhatTheServerCannotHaveActedOn_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("sent");

    // The server reads the whole request on a kept connection and drops it unanswered: it
    // may have acted on it. A method that means the same done twice goes once more; a
    // procedure call or an insert does not, or its effect (XP, a row) would count twice.
    // (QtNetwork 6.4 sends the POST and the PATCH a second time here.)
    QTest::newRow("GET") << QByteArray("GET") << 2;
    QTest::newRow("HEAD") << QByteArray("HEAD") << 2;
    QTest::newRow("DELETE") << QByteArray("DELETE") << 2;
    QTest::newRow("PUT") << QByteArray("PUT") << 2;
    QTest::newRow("POST") << QByteArray("POST") << 1;
    QTest::newRow("PATCH") << QByteArray("PATCH") << 1;
}

// Puts the request on a connection that has already served one, has the peer drop it there, and
// counts how often it arrived.
void TestLoopbackTransport::resendsOnlyWhatTheServerCannotHaveActedOn()
{
    QFETCH(QByteArray, method);
    QFETCH(int, sent);

    ScriptedPeer peer([](const ScriptedPeer::Seen &request) -> ScriptedPeer::Answer {
        // Only connection 1 drops the call. A repeat on a new connection would be answered, so a
        // wrongly repeated POST would show as a success and a count of 2.
        if (request.line().contains("/rpc/grant_xp") && request.connection == 1)
            return {};
        return ScriptedPeer::echo(request.line());
    });
    LoopbackHttpTransport transport(5s);
    // The first exchange leaves a kept connection behind. Without it the call would go out on a
    // fresh one, and the rule for reused connections would not be exercised.
    HttpRequest warm;
    warm.url = peer.url(QStringLiteral("/rest/v1/rpc/warm"));
    KELVRA_AWAIT(first, transport.send(warm));
    QCOMPARE(first.value().status, 200);

    HttpRequest request;
    request.method = method;
    request.url = peer.url(QStringLiteral("/rest/v1/rpc/grant_xp"));
    request.body = R"({"p_amount":50})";
    KELVRA_AWAIT(reply, transport.send(request));
    // Counts by path, so that the warming request is left out.
    const auto grants = std::count_if(peer.seen.begin(), peer.seen.end(),
                                      [](const ScriptedPeer::Seen &s) { return s.line().contains("/rpc/grant_xp"); });
    QCOMPARE(int(grants), sent);
    // Proves that the call did travel on the kept connection; otherwise the counts would say
    // nothing about reuse.
    QCOMPARE(peer.seen.at(1).connection, 1);
    if (sent == 2) {
        QCOMPARE(reply.value().status, 200);
        QCOMPARE(peer.seen.last().connection, 2);
    } else {
        // The caller gets the failure instead of a repeat, and status 0 as no reply was read. A
        // single connection confirms that no second attempt was even begun.
        QCOMPARE(reply.value().failure, TransportFailure::Network);
        QCOMPARE(reply.value().status, 0);
        QCOMPARE(peer.connections, 1);
    }
}

void TestLoopbackTransport::endsQuietlyWhenItsWaitIsEnded()
{
    // The peer reads the request and holds it: the exchange is still waiting when the
    // background work is ended, as at the application's exit. Its connection goes with it;
    // left open, the peer's later close would reach a wait that no longer exists.
    ScriptedPeer peer([](const ScriptedPeer::Seen &) { return ScriptedPeer::Answer{{}, false, true}; });
    LoopbackHttpTransport transport(5s);
    HttpRequest request;
    request.method = QByteArrayLiteral("POST");
    request.url = peer.url(QStringLiteral("/rest/v1/rpc/get_user_simulations"));
    auto pending = test::startTask(transport.send(request));
    // Ending the work before the request has arrived would test an exchange that is still
    // connecting, not one waiting for its reply.
    QVERIFY(test::waitUntil([&] { return peer.seen.size() == 1; }));
    // Set up before the work is ended, so background tasks are reopened even when a check below
    // fails and returns early. Left closed, they would affect the tests that run afterwards.
    const auto reopen = qScopeGuard([] { detail::reopenBackgroundTasks(); });
    (void)endBackgroundTasks();
    // Checked without waiting: the task must already be finished when the call that ends
    // background work returns.
    QVERIFY(pending.finished());
    QCOMPARE(LoopbackHttpTransport::runningForCurrentThread(), 0);
    // The peer learns of the close through the event loop, so this check has to wait where the two
    // above do not.
    QVERIFY(test::waitUntil([&] { return peer.open == 0; }));
    // An ended wait is not a dropped connection, so the request must not be sent again.
    QCOMPARE(peer.seen.size(), 1);
}

// The status is the one the caller finally sees: 200 where the redirect was followed, 302 where it
// was handed back.
void TestLoopbackTransport::followsRedirectsAsQtNetworkDoes_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");

    QTest::newRow("within the origin") << QByteArray("GET") << "/authorize" << 200;
    QTest::newRow("see other, after a post") << QByteArray("POST") << "/form" << 200;
    QTest::newRow("temporary, keeping the post") << QByteArray("POST") << "/move" << 200;
    QTest::newRow("to another origin, returned") << QByteArray("GET") << "/away" << 302;
}

// Compares the final reply and also each request on the way to it, which covers the method,
// headers and body that the second request keeps or loses.
void TestLoopbackTransport::followsRedirectsAsQtNetworkDoes()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(int, status);

    ScriptedPeer peer([](const ScriptedPeer::Seen &request) -> ScriptedPeer::Answer {
        const QByteArray line = request.line();
        // The explicit zero length ends the redirect's empty body without a close, so the
        // connection stays usable for the next request.
        const auto redirect = [](const QByteArray &statusLine, const QByteArray &to) {
            return ScriptedPeer::Answer{sized(statusLine + "\r\nLocation: " + to + "\r\n", {})};
        };
        // The spaces around each path make the match exact: "/move" must not catch "/moved", or
        // the 307 would redirect to itself without end.
        if (line.contains(" /authorize "))
            return redirect("HTTP/1.1 302 Found", "/consent?step=2");
        if (line.contains(" /form "))
            return redirect("HTTP/1.1 303 See Other", "/done");
        if (line.contains(" /move "))
            return redirect("HTTP/1.1 307 Temporary Redirect", "/moved");
        // Host and port both differ from the peer's. Neither transport should follow it, so
        // nothing needs to listen there.
        if (line.contains(" /away "))
            return redirect("HTTP/1.1 302 Found", "http://localhost:8977/callback?code=1");
        return ScriptedPeer::echo(line);
    });
    HttpRequest request;
    request.method = method;
    request.url = peer.url(path);
    request.setHeader("apikey", "chave-publica");
    if (method == "POST") {
        request.setHeader("Content-Type", "application/json");
        request.body = R"({"a":1})";
    }

    NetworkHttpTransport network(5s);
    KELVRA_AWAIT(viaNetwork, network.send(request));
    // Copied before the record is cleared, so that the loopback transport's requests start again
    // at entry 0.
    const QList<ScriptedPeer::Seen> byNetwork = peer.seen;
    peer.seen.clear();
    LoopbackHttpTransport loopback(5s);
    KELVRA_AWAIT(viaLoopback, loopback.send(request));

    QCOMPARE(viaNetwork.value().status, status);
    QCOMPARE(viaLoopback.value().status, status);
    QCOMPARE(viaLoopback.value().body, viaNetwork.value().body);
    if (status == 302) // a followed redirect's Location is sometimes left on QtNetwork's reply
        QCOMPARE(viaLoopback.value().header("Location"), viaNetwork.value().header("Location"));
    // QtNetwork (6.4) writes a POST that meets a 307 twice before it follows the redirect;
    // the loopback transport writes it once. Requests in a row that are the same count once.
    QList<QByteArray> expected;
    // Only neighbours are merged: POST /move, POST /move, POST /moved becomes two entries, while
    // an equal request later in the chain would still count.
    for (const ScriptedPeer::Seen &seen : byNetwork) {
        const QByteArray bytes = withoutEncodingOffer(seen.bytes);
        if (expected.isEmpty() || expected.last() != bytes)
            expected.append(bytes);
    }
    // Checked before the loop, which indexes both lists by the expected size.
    QCOMPARE(peer.seen.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(QString::fromUtf8(peer.seen.at(i).bytes), QString::fromUtf8(expected.at(i)));
}

void TestLoopbackTransport::picksTheTransportByOrigin_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("loopback");

    QTest::newRow("local backend") << "http://127.0.0.1:54321/rest/v1/rpc/x" << true;
    QTest::newRow("another loopback address") << "http://127.0.0.2:8080/" << true;
    // QUrl lowercases the host as it parses, so the spelling in the address does not matter.
    QTest::newRow("local host by name") << "http://LOCALHOST:8080/auth/v1/token" << true;
    QTest::newRow("IPv6 loopback") << "http://[::1]:9000/" << true;
    QTest::newRow("TLS to this machine") << "https://127.0.0.1:54321/" << false;
    QTest::newRow("the local network") << "http://192.168.0.5:54321/" << false;
    QTest::newRow("hosted backend") << "https://projeto.kelvra.app/rest/v1/" << false;
}

void TestLoopbackTransport::picksTheTransportByOrigin()
{
    QFETCH(QString, url);
    QFETCH(bool, loopback);
    // Only the decision is tested. It is a static call on the URL, so no row opens a connection.
    QCOMPARE(DefaultHttpTransport::isLoopbackOrigin(QUrl(url)), loopback);
}

#include "moc_tst_loopback_transport.cpp"
