/*
 * Gets the browser's answer to a sign-in back into the program as one awaited address.
 * awaitGoogleLoopbackCallback binds a port, passes the redirect address to the launcher through
 * waitForCallback, and closes the servers whichever way the wait ends. Request handlers, the
 * cancel object and the time limit all report to one shared CallbackOutcome, where the first to
 * settle wins and later ones are ignored. Handlers are installed before the browser is launched,
 * so an early answer is not lost; the cancel and the time limit join in only after the launch has
 * succeeded.
 */
#include "core/auth/google_loopback_callback.h"

#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/backend_client/auth_error.h"
#include "platform/net/loopback_http_server.h"

#include <QTimer>
#include <QUrlQuery>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kelvra {

using backend_client::AuthError;
using net::LoopbackHttpServer;
using net::LoopbackRequest;
using net::LoopbackResponse;

namespace {

// Shared by the port, browser and time-out errors; a cancel has its own code, so a caller can tell
// it from a failure.
constexpr char kLoginCode[] = "kelvra_desktop_login";
constexpr char kCanceledCode[] = "kelvra_desktop_login_canceled";
// How often the time limit is looked at while a test holds the clock still.
constexpr std::chrono::milliseconds kFixedClockPoll{5};

AuthError portError()
{
    return AuthError(QStringLiteral("Não consegui abrir uma porta local para receber a resposta do Google. "
                                    "Feche outros programas e tente de novo."),
                     0, QString::fromLatin1(kLoginCode));
}

AuthError browserError()
{
    return AuthError(QStringLiteral("Não consegui abrir seu navegador para continuar o login. Abra o navegador e tente de novo."),
                     0, QString::fromLatin1(kLoginCode));
}

AuthError timeoutError()
{
    return AuthError(QStringLiteral("O login demorou demais e foi cancelado. Tente de novo."), 0,
                     QString::fromLatin1(kLoginCode));
}

AuthError canceledError()
{
    return AuthError(QStringLiteral("Login cancelado"), 0, QString::fromLatin1(kCanceledCode));
}

// The port that was bound and its servers (IPv4 always, IPv6 when it bound too).
struct Loopback {
    quint16 port = 0;
    std::vector<std::unique_ptr<LoopbackHttpServer>> servers;
};

// The one outcome of a wait: the callback address or a failure, whichever comes first.
struct CallbackOutcome {
    std::optional<QUrl> uri;
    std::exception_ptr error;
    bool done = false;
    // Set later than done, just before finished is emitted: a waiter that finds it true must not
    // wait for the signal, which has already gone out.
    bool announced = false;
    // Also the context object of the cancel and timer connections, so they end with the outcome
    // and their raw pointer is not used after it.
    AsyncNotifier notifier;

    void settle(std::optional<QUrl> value, std::exception_ptr failure)
    {
        if (done)
            return;
        done = true;
        uri = std::move(value);
        error = std::move(failure);
        // Announced from the event loop, so a request handler that settles the wait has
        // written its answer before the servers close.
        QTimer::singleShot(0, &notifier, [this] {
            announced = true;
            Q_EMIT notifier.finished();
        });
    }
};

// nullptr when the port is in use; any other failure is raised.
std::unique_ptr<LoopbackHttpServer> tryBind(const QHostAddress &address, quint16 port)
{
    auto server = std::make_unique<LoopbackHttpServer>();
    switch (server->listen(address, port)) {
    case LoopbackHttpServer::Listen::listening:
        return server;
    case LoopbackHttpServer::Listen::addressInUse:
        return nullptr;
    case LoopbackHttpServer::Listen::failed:
        break;
    }
    // Ends the whole port search, because bindFirstFreePort does not catch it; only a port in use
    // moves on to the next one.
    throw std::runtime_error(QString(QStringLiteral("loopback server: ") + server->errorString()).toStdString());
}

std::optional<GoogleLoopbackPorts> &googlePortsOverride()
{
    static std::optional<GoogleLoopbackPorts> ports;
    return ports;
}

Loopback bindFirstFreePort()
{
    for (const quint16 port : googleLoopbackPorts()) {
        auto v4 = tryBind(QHostAddress(QHostAddress::LocalHost), port);
        if (!v4)
            continue;
        Loopback loopback;
        loopback.port = port;
        loopback.servers.push_back(std::move(v4));
        // A machine without IPv6 loopback signs in over IPv4 alone.
        auto v6 = std::make_unique<LoopbackHttpServer>();
        // Calls listen directly because tryBind would raise on a failure, and a failed IPv6 bind
        // must not undo the IPv4 server already listening.
        if (v6->listen(QHostAddress(QHostAddress::LocalHostIPv6), port) == LoopbackHttpServer::Listen::listening)
            loopback.servers.push_back(std::move(v6));
        return loopback;
    }
    throw portError();
}

LoopbackResponse pageResponse(int status, bool success)
{
    return {status,
            {{"content-type", "text/html; charset=utf-8"}, {"cache-control", "no-store"}},
            googleLoopbackResultPage(success)};
}

LoopbackResponse handleRequest(const LoopbackRequest &request, CallbackOutcome &outcome, const QString &expectedState)
{
    const QUrlQuery query(request.url);
    const bool decided = query.hasQueryItem(QStringLiteral("code")) || query.hasQueryItem(QStringLiteral("error"))
                         || query.hasQueryItem(QStringLiteral("error_description"));
    // Other requests a browser may make, such as one for a page icon, get a 404 and leave the wait
    // running, as does the callback path without a decision in its query.
    if (request.url.path() != QLatin1String(kGoogleCallbackPath) || !decided)
        return {404, {}, {}};
    // A callback with no state at all reads as an empty text and is refused too. Without an
    // expected state the check is skipped.
    if (!expectedState.isEmpty()
        && query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != expectedState)
        return pageResponse(400, false);
    // An address with only an error still settles the wait as an address, not as a failure: the
    // browser sees the failure page, and the caller has to look for the error in the URL it
    // receives.
    const bool success = query.hasQueryItem(QStringLiteral("code"));
    outcome.settle(request.url, nullptr);
    return pageResponse(200, success);
}

void closeAll(Loopback &loopback)
{
    // All handlers are emptied before the first server closes, so no request reaches the finished
    // wait while the others are still closing.
    for (auto &server : loopback.servers)
        server->setHandler({});
    for (auto &server : loopback.servers)
        server->closeNow();
}

QCoro::Task<QUrl> waitForCallback(Loopback &loopback, const std::shared_ptr<GoogleLoginCancel> &cancel,
                                  const GoogleLoopbackLaunch &launch, const QString &expectedState)
{
    auto outcome = std::make_shared<CallbackOutcome>();
    CallbackOutcome *raw = outcome.get();
    // The handlers share the outcome: they may outlive this frame until the servers close.
    for (auto &server : loopback.servers)
        server->setHandler([outcome, expectedState](const LoopbackRequest &r) { return handleRequest(r, *outcome, expectedState); });

    // Carries the port that was really bound: with 8976 taken and 8977 free, the browser is sent
    // back to 8977.
    QUrl redirect(QStringLiteral("http://localhost:%1%2").arg(loopback.port).arg(QLatin1String(kGoogleCallbackPath)));
    if (!expectedState.isEmpty()) {
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("state"), expectedState);
        redirect.setQuery(q);
    }
    bool opened = false;
    // An empty launcher counts as a browser that did not open.
    if (launch)
        opened = co_await launch(redirect);
    if (!opened)
        throw browserError();

    if (cancel) {
        // The signal is emitted once, so a cancel completed before this point, for example during
        // the launch, would never be heard by a connection made now; it is settled by hand
        // instead.
        if (cancel->isCompleted())
            outcome->settle(std::nullopt, std::make_exception_ptr(canceledError()));
        else
            QObject::connect(cancel.get(), &GoogleLoginCancel::completed, &outcome->notifier,
                             [raw] { raw->settle(std::nullopt, std::make_exception_ptr(canceledError())); });
    }

    // Counted from here, after the launch, so the time the browser took to open is not taken from
    // the 180 seconds.
    const qint64 deadline = Clock::nowMs() + std::chrono::milliseconds(kGoogleLoopbackTimeout).count();
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &outcome->notifier, [raw, &limit, deadline] {
        // The timer only wakes the check; the application's clock decides. If it fires with 40 ms
        // left, it is started again for 40 ms, and under a fixed clock it looks again every 5 ms
        // until a test moves the time past the deadline.
        const qint64 left = deadline - Clock::nowMs();
        if (left <= 0) {
            raw->settle(std::nullopt, std::make_exception_ptr(timeoutError()));
            return;
        }
        limit.start(Clock::isFixed() ? kFixedClockPoll : std::chrono::milliseconds(left));
    });
    limit.start(Clock::isFixed() ? kFixedClockPoll : std::chrono::milliseconds(kGoogleLoopbackTimeout));

    // The callback may have been settled and announced while the launcher was still being awaited;
    // waiting for the signal then would never end.
    if (!outcome->announced)
        (void)co_await waitForSignal(&outcome->notifier, &AsyncNotifier::finished);
    limit.stop();
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    // Holds a value here: settle gets either an address or an error, and the error case has just
    // been raised.
    co_return *outcome->uri;
}

} // namespace

GoogleLoopbackPorts googleLoopbackPorts()
{
    return googlePortsOverride().value_or(kGoogleLoopbackPorts);
}

void setGoogleLoopbackPortsForTests(std::optional<GoogleLoopbackPorts> ports)
{
    googlePortsOverride() = ports;
}

QByteArray googleLoopbackResultPage(bool success)
{
    const QString heading = success ? QStringLiteral("Tudo certo!") : QStringLiteral("Login não concluído");
    const QString paragraph = success ? QStringLiteral("Pode fechar esta aba. O Kelvra já está entrando na sua conta.")
                                      : QStringLiteral("Algo deu errado no caminho. Feche esta aba e tente de novo pelo Kelvra.");
    // The "100%;" in the style is left alone by arg, since a place marker needs a digit after the
    // percent sign.
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Kelvra</title>\n"
               "<style>\nhtml,body{height:100%;margin:0}\n"
               "body{display:flex;align-items:center;justify-content:center;background:#0E0E12;color:#F2F2F7;"
               "font-family:system-ui,-apple-system,\"Segoe UI\",Roboto,sans-serif}\n"
               "main{max-width:420px;padding:32px;text-align:center}\n"
               "h1{font-size:22px;font-weight:600;margin:0 0 12px}\n"
               "p{font-size:15px;line-height:1.5;color:#A0A0AE;margin:0}\n</style>\n</head>\n"
               "<body><main><h1>%1</h1><p>%2</p></main></body>\n</html>\n")
        .arg(heading, paragraph)
        .toUtf8();
}

QCoro::Task<QUrl> awaitGoogleLoopbackCallback(std::shared_ptr<GoogleLoginCancel> cancel, GoogleLoopbackLaunch launch,
                                              QString expectedState)
{
    Loopback loopback = bindFirstFreePort();
    std::exception_ptr failure;
    QUrl uri;
    try {
        uri = co_await waitForCallback(loopback, cancel, launch, expectedState);
    } catch (...) {
        // Kept instead of passed straight on, so that success and failure both go through closeAll
        // before the caller learns the result.
        failure = std::current_exception();
    }
    closeAll(loopback);
    if (failure)
        std::rethrow_exception(failure);
    co_return uri;
}

} // namespace kelvra
