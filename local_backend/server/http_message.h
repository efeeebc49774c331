#pragma once
// One HTTP exchange as the handlers see it: the parsed request and the reply they build.

#include "platform/json/json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>
#include <memory>

namespace kelvra::backend {

class DeferredResponse;
class ResponseStream;

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method;      // as sent, upper case by convention
    QByteArray target;      // the raw request target (path and query)
    QString path;           // percent-decoded path
    QUrlQuery query;        // keeps order and repeated keys
    HeaderList headers;     // names lower-cased
    QByteArray body;
    quint16 peerPort = 0;
    QString peerAddress;    // the client's address as the socket reports it

    [[nodiscard]] QByteArray header(QByteArrayView name) const; // first value, name in lower case
    [[nodiscard]] QList<QByteArray> headerValues(QByteArrayView name) const;
    [[nodiscard]] bool hasHeader(QByteArrayView name) const;
    [[nodiscard]] QString queryValue(const QString &key) const;
    [[nodiscard]] bool hasQuery(const QString &key) const;
    [[nodiscard]] bool isHead() const { return method == "HEAD"; }
};

struct HttpResponse {
    int status = 200;
    HeaderList headers;
    QByteArray body;
    int delayMs = 0;              // held back this long before it is written
    bool closeConnection = false;
    // A body written while the reply is open (chunked), instead of body.
    std::shared_ptr<ResponseStream> stream;
    // The whole reply, given later (DeferredResponse::resolve); the rest of this one is unused.
    std::shared_ptr<DeferredResponse> deferred;

    void setHeader(const QByteArray &name, const QByteArray &value);
    [[nodiscard]] QByteArray header(QByteArrayView name) const;

    [[nodiscard]] static HttpResponse json(int status, const Json &body, const QByteArray &contentType = {});
    [[nodiscard]] static HttpResponse empty(int status);
    [[nodiscard]] static HttpResponse html(int status, const QByteArray &body);
    [[nodiscard]] static HttpResponse bytes(int status, const QByteArray &body, const QByteArray &contentType);
    [[nodiscard]] static HttpResponse redirect(const QByteArray &location, int status = 302);
};

[[nodiscard]] QByteArray reasonPhrase(int status);

// The error body of the maker's services, {"error": text}.
[[nodiscard]] HttpResponse serviceError(int status, const QString &message);

} // namespace kelvra::backend
