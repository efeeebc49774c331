#pragma once
// What the guardian tests read from a local backend: the newest mail to an address (its
// code and the one query value of its link) and a test control's JSON reply.

#include "support/event_wait.h"
#include "support/local_session.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace kelvra::test {

inline Json backendJson(LocalSession &session, const QString &path, const QByteArray &method = "GET", const Json &body = nullptr)
{
    QNetworkAccessManager net;
    QNetworkRequest request(session.backend().baseUrl().resolved(QUrl(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = net.sendCustomRequest(request, method, body.is_null() ? QByteArray() : toJsonBytes(body));
    (void)waitUntil([reply] { return reply->isFinished(); }, 10000);
    const Json out = parseJson(reply->readAll()).value_or(Json());
    reply->deleteLater();
    return out;
}

struct GuardianMail {
    QString code;
    QString link;
    // The link's one query value ("t" of an invitation, "th" of a sign-in link).
    [[nodiscard]] QString value(const char *key) const
    {
        return QUrlQuery(QUrl(link).query()).queryItemValue(QString::fromLatin1(key));
    }
};

inline GuardianMail newestMail(LocalSession &session, const QString &email)
{
    const Json mails = backendJson(session, QStringLiteral("/__test/outbox?email=") + email)["messages"];
    if (!mails.is_array() || mails.empty())
        return {};
    return {readString(mails.back(), "code"), readString(mails.back(), "link")};
}

} // namespace kelvra::test
