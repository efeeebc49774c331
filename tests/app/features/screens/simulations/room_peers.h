#pragma once
// Other students of a room, acting through plain requests with their own tokens while
// the application's client is signed in as the student under test.

#include "support/local_session.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>

namespace kelvra::test {

struct RoomPeer {
    QString id;
    QString token;
};

// One request to the backend (a POST with a body, else a GET), waited for; the reply's
// JSON, null when none came.
inline Json roomPeerPost(const LocalSession &session, const QString &path, const Json &body, const QString &token = {})
{
    static QNetworkAccessManager *nam = new QNetworkAccessManager();
    QNetworkRequest request(QUrl(session.backend().baseUrl().toString() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("apikey", session.backend().publishableKey().toUtf8());
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    QPointer<QNetworkReply> reply = body.is_null() ? nam->get(request) : nam->post(request, toJsonBytes(body));
    (void)kelvra::test::waitUntil([&] { return !reply || reply->isFinished(); }, 10000);
    if (!reply)
        return Json();
    const Json out = parseJson(reply->readAll()).value_or(Json());
    reply->deleteLater();
    return out;
}

// A new account with a display name on its profile; empty ids when the sign-up failed.
inline RoomPeer signUpRoomPeer(LocalSession &session, const char *name, const QString &displayName)
{
    const Json reply = roomPeerPost(session, QStringLiteral("/auth/v1/signup"),
                                    Json{{"email", LocalSession::email(name)}, {"password", LocalSession::kPassword}});
    RoomPeer peer{readString(readObject(reply, "user"), "id"), readString(reply, "access_token")};
    if (!peer.id.isEmpty()) {
        session.remember(peer.id);
        (void)session.control(QStringLiteral("user_profile"), Json{{"user_id", peer.id}, {"name", displayName}});
    }
    return peer;
}

// A procedure called as the peer; its reply.
inline Json roomPeerRpc(const LocalSession &session, const RoomPeer &peer, const char *name, const Json &params)
{
    return roomPeerPost(session, QStringLiteral("/rest/v1/rpc/") + QLatin1String(name), params, peer.token);
}

// The join code of a room the peer may read.
inline QString roomPeerCode(const LocalSession &session, const RoomPeer &peer, const QString &roomId)
{
    const Json rows = roomPeerPost(session, QStringLiteral("/rest/v1/simulation_rooms?select=code&id=eq.") + roomId, Json(), peer.token);
    return rows.is_array() && !rows.empty() ? readString(rows.at(0), "code") : QString();
}

} // namespace kelvra::test
