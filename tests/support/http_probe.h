#pragma once
// Plain HTTP requests from a test, as a browser would make them: no redirect followed,
// the status, the headers the tests read and the body; the event loop keeps turning
// while one waits, so servers in the same thread can answer.

#include "support/try_wait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>
#include <memory>

namespace kelvra::test {

struct HttpProbeReply {
    int status = 0;            // 0: no answer (refused, dropped)
    QByteArray contentType;
    QByteArray cacheControl;
    QByteArray location;
    QByteArray body;
};

inline HttpProbeReply probeGet(const QUrl &url, int timeoutMs = 5000)
{
    QNetworkAccessManager net;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(net.get(request));
    (void)kelvra::test::waitUntil([&] { return reply->isFinished(); }, timeoutMs);
    HttpProbeReply r;
    if (!reply->isFinished())
        return r;
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.contentType = reply->rawHeader("content-type");
    r.cacheControl = reply->rawHeader("cache-control");
    r.location = reply->rawHeader("location");
    r.body = reply->readAll();
    return r;
}

} // namespace kelvra::test
