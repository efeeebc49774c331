/*
 * Looks up and replaces headers by name without regard to case, and builds the response for an
 * exchange that got no HTTP status.
 */
#include "platform/backend_client/http_transport.h"

namespace kelvra::backend_client {

namespace {
// Returns the first match. A missing header and an empty value look the same to the caller.
QByteArray findHeader(const QList<HttpHeader> &headers, const QByteArray &name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}
} // namespace

void HttpRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    headers.removeIf([&name](const HttpHeader &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append({name, value});
}

QByteArray HttpRequest::header(const QByteArray &name) const
{
    return findHeader(headers, name);
}

QByteArray HttpResponse::header(const QByteArray &name) const
{
    return findHeader(headers, name);
}

// The status keeps its default of 0.
HttpResponse HttpResponse::transportFailure(TransportFailure failure, QString text, QUrl url)
{
    HttpResponse response;
    response.failure = failure;
    response.failureText = std::move(text);
    response.url = std::move(url);
    return response;
}

} // namespace kelvra::backend_client
