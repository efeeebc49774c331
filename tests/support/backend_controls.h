#pragma once
// The local backend's test controls (/__test/...) called from a test body: one
// request, waited for with the event loop turning, its status and JSON body returned.

#include "platform/json/json.h"
#include "support/try_wait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTest>
#include <QUrl>

namespace kelvra::test {

struct ControlReply {
    int status = 0;
    Json json;
};

inline ControlReply callControl(const QUrl &base, const QByteArray &method, const QString &pathAndQuery, const Json &body = Json())
{
    static QNetworkAccessManager *nam = new QNetworkAccessManager();
    QNetworkRequest request(QUrl(base.toString() + pathAndQuery));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const QByteArray payload = body.is_null() ? QByteArray() : toJsonBytes(body);
    QPointer<QNetworkReply> reply = nam->sendCustomRequest(request, method, payload);
    (void)kelvra::test::waitUntil([&] { return !reply || reply->isFinished(); }, 10000);
    ControlReply out;
    if (!reply)
        return out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.json = parseJson(reply->readAll()).value_or(Json());
    reply->deleteLater();
    return out;
}

// The requests the backend received under a path ("/edge/*" for a prefix), oldest first.
inline Json receivedRequests(const QUrl &base, const QString &pathPattern)
{
    return readArray(callControl(base, "GET", QStringLiteral("/__test/requests?path=") + QString::fromLatin1(QUrl::toPercentEncoding(pathPattern))).json,
                     "requests");
}

inline bool clearReceivedRequests(const QUrl &base)
{
    return callControl(base, "DELETE", QStringLiteral("/__test/requests")).status == 204;
}

} // namespace kelvra::test
