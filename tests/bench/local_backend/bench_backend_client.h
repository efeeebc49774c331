#pragma once
// A local backend on loopback for the procedure benchmarks: started with test controls and
// cheap password hashing, a signed-up student's token, and calls waited for on the event
// loop. With a status asked for, a reply is only read, not parsed: timed calls measure the
// backend, not a JSON parse on the client side.

#include "local_backend/local_backend.h"
#include "platform/json/json.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <memory>

namespace kelvra::bench {

struct BenchBackendClient {
    // Starts the backend and signs a student up; false when either fails.
    bool start(const QString &email)
    {
        backend::LocalBackendOptions options;
        options.passwordIterations = 2;
        options.testControls = true;
        server = std::make_unique<backend::LocalBackend>(options);
        if (!server->start())
            return false;
        const Json session = send(QStringLiteral("/auth/v1/signup"), Json{{"email", email.toStdString()}, {"password", "senha-forte-42"}});
        token = readString(session, "access_token").toLatin1();
        userId = readString(readObject(session, "user"), "id");
        return !token.isEmpty();
    }

    Json send(const QString &path, const Json &body, const QByteArray &method = "POST", int *status = nullptr)
    {
        QNetworkRequest request(QUrl(server->baseUrl().toString() + path));
        request.setRawHeader("apikey", server->publishableKey().toLatin1());
        request.setRawHeader("Authorization", "Bearer " + (token.isEmpty() ? server->publishableKey().toLatin1() : token));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply = nam.sendCustomRequest(request, method, toJsonBytes(body));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray bytes = reply->readAll();
        if (status)
            *status = code;
        const Json out = code < 300 && !status ? parseJson(bytes).value_or(Json()) : Json();
        reply->deleteLater();
        return out;
    }
    Json rpc(const char *name, const Json &params = Json::object(), int *status = nullptr)
    {
        return send(QStringLiteral("/rest/v1/rpc/") + QLatin1String(name), params, "POST", status);
    }

    QNetworkAccessManager nam;
    std::unique_ptr<backend::LocalBackend> server;
    QByteArray token;
    QString userId;
};

} // namespace kelvra::bench
