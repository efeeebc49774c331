/*
 * Looks up values in a parsed request and builds the replies that handlers return. Request header
 * names are compared byte for byte, because the connection's parser has lower-cased them, while
 * response headers are compared without regard to case, since handlers write them as they like.
 * The factories fill in the status, the body and the headers that describe them; Content-Length
 * and Connection are left to the connection that writes the reply.
 */
#include "local_backend/server/http_message.h"

#include "local_backend/server/json_writer.h"

namespace kelvra::backend {

// A name passed with capitals finds nothing. An absent header and one with an empty value both
// give an empty array; hasHeader() tells them apart.
QByteArray HttpRequest::header(QByteArrayView name) const
{
    for (const auto &h : headers) {
        if (h.first == name)
            return h.second;
    }
    return {};
}

// Keeps repeated headers apart and in the order sent, which lets the connection compare several
// Content-Length values.
QList<QByteArray> HttpRequest::headerValues(QByteArrayView name) const
{
    QList<QByteArray> out;
    for (const auto &h : headers) {
        if (h.first == name)
            out << h.second;
    }
    return out;
}

bool HttpRequest::hasHeader(QByteArrayView name) const
{
    for (const auto &h : headers) {
        if (h.first == name)
            return true;
    }
    return false;
}

QString HttpRequest::queryValue(const QString &key) const
{
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

bool HttpRequest::hasQuery(const QString &key) const
{
    return query.hasQueryItem(key);
}

void HttpResponse::setHeader(const QByteArray &name, const QByteArray &value)
{
    for (auto &h : headers) {
        // The first match is overwritten and keeps its spelling: setting "content-type" over
        // "Content-Type" changes only the value, so no second header of that name is sent.
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return;
        }
    }
    headers.append({name, value});
}

QByteArray HttpResponse::header(QByteArrayView name) const
{
    for (const auto &h : headers) {
        if (QByteArrayView(h.first).compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

HttpResponse HttpResponse::json(int status, const Json &body, const QByteArray &contentType)
{
    HttpResponse r;
    r.status = status;
    r.body = writeJsonBytes(body);
    // JSON is UTF-8 by definition and its media type has no charset parameter; a short
    // head also saves the client library a read per byte.
    r.setHeader("Content-Type", contentType.isEmpty() ? QByteArray("application/json") : contentType);
    return r;
}

HttpResponse HttpResponse::empty(int status)
{
    HttpResponse r;
    r.status = status;
    return r;
}

HttpResponse HttpResponse::html(int status, const QByteArray &body)
{
    return bytes(status, body, "text/html; charset=utf-8");
}

HttpResponse HttpResponse::bytes(int status, const QByteArray &body, const QByteArray &contentType)
{
    HttpResponse r;
    r.status = status;
    r.body = body;
    r.setHeader("Content-Type", contentType);
    return r;
}

HttpResponse HttpResponse::redirect(const QByteArray &location, int status)
{
    HttpResponse r;
    r.status = status;
    r.setHeader("Location", location);
    // Keeps caches from storing the redirect, so the next request asks the server again.
    r.setHeader("Cache-Control", "no-store");
    return r;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 416: return "Range Not Satisfiable";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    // Codes not listed still get a phrase, by range: 299 gives "OK", 418 gives "Error".
    default: return status < 400 ? "OK" : "Error";
    }
}

HttpResponse serviceError(int status, const QString &message)
{
    return HttpResponse::json(status, Json{{"error", message}});
}

} // namespace kelvra::backend
