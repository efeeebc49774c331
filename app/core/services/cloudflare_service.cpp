/*
 * Turns a path and a query into one GET against the configured base address and returns its JSON,
 * checked for shape. getOne and getList both go through fetch, which fills in the build's
 * addresses on first use, sends the request and sorts the outcome. Failed replies become a
 * CloudflareException through mapError, and a body that is not JSON raises EdgeReplyTypeError. A
 * blank body or JSON null gives a Body without json, which getOne treats as a failure and getList
 * as an empty list.
 */
#include "core/services/cloudflare_service.h"

#include "core/app/service_addresses.h"

namespace kelvra {

namespace {
// Joins with exactly one slash: base path "/api/" gives "/api/list" for both "list" and "/list".
// With an empty query, any query the base address carries is kept.
QUrl joined(const QUrl &base, const QString &path, const CloudflareService::Query &query)
{
    QUrl url = base;
    QString basePath = url.path();
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path));
    if (!query.isEmpty()) {
        // Encoded here, so that "&", "=" and "+" inside a value stay part of it.
        QByteArray q;
        for (const auto &[name, value] : query) {
            if (!q.isEmpty())
                q += '&';
            q += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        }
        // The text is already percent-encoded and so plain ASCII; fromLatin1 loses nothing and
        // StrictMode takes it as encoded.
        url.setQuery(QString::fromLatin1(q), QUrl::StrictMode);
    }
    return url;
}
} // namespace

CloudflareService &CloudflareService::instance()
{
    static CloudflareService service;
    return service;
}

CloudflareService::CloudflareService() = default;

// Replaces the client's options as a whole. Setting m_configured keeps ensureConfigured from
// putting the build's addresses over the ones given here.
void CloudflareService::configure(Options options)
{
    m_options = std::move(options);
    net::HttpClientOptions client;
    client.defaultHeaders = {{"Accept", "application/json"}};
    if (!m_options.webOrigin.isEmpty())
        client.defaultHeaders.append({"Origin", m_options.webOrigin.toUtf8()});
    client.connectTimeout = m_options.connectTimeout;
    client.receiveTimeout = m_options.receiveTimeout;
    m_client.setOptions(std::move(client));
    m_configured = true;
}

CloudflareService::Options CloudflareService::options() const
{
    return m_options;
}

void CloudflareService::ensureConfigured()
{
    if (m_configured)
        return;
    const ServiceAddresses addresses = ServiceAddresses::fromBuild();
    Options options;
    options.baseUrl = addresses.edgeUrl;
    options.webOrigin = addresses.webOrigin;
    configure(std::move(options));
}

CloudflareException CloudflareService::mapError(const net::NetReply &reply, const QString &path)
{
    using K = net::NetErrorKind;
    switch (reply.error) {
    case K::ConnectTimeout:
    case K::ReceiveTimeout:
        return {QStringLiteral("Tempo limite de conexão esgotado."), std::nullopt, path};
    // The service's own text wins when the body is an object with a string "error". A 404 with
    // {"error":"x"} gives "x"; a 404 with an HTML page gives "Erro do servidor (404).". Both keep
    // the status.
    case K::BadStatus: {
        const auto body = parseJson(reply.body);
        if (body && body->is_object() && body->contains("error") && (*body)["error"].is_string())
            return {QString::fromStdString((*body)["error"].get<std::string>()), reply.status, path};
        return {QStringLiteral("Erro do servidor (%1).").arg(reply.status), reply.status, path};
    }
    case K::NoConnection:
        return {QStringLiteral("Sem conexão com a internet."), std::nullopt, path};
    case K::Cancelled:
    case K::Other:
    case K::None:
        break;
    }
    // The transport's own texts are English diagnostics, not fit for the user.
    return {QStringLiteral("Erro desconhecido."), std::nullopt, path};
}

QCoro::Task<CloudflareService::Body> CloudflareService::fetch(QString path, Headers headers, Query query)
{
    ensureConfigured();
    // Without a base address no request is sent, and the caller sees the same text as when
    // offline.
    if (m_options.baseUrl.isEmpty())
        throw CloudflareException(QStringLiteral("Sem conexão com a internet."), std::nullopt, path);
    net::GetRequest request;
    request.url = joined(m_options.baseUrl, path, query);
    request.headers = std::move(headers);
    const net::NetReply reply = co_await m_client.get(std::move(request));
    if (!reply.ok())
        throw mapError(reply, path);
    Body out{reply.status, std::nullopt};
    if (reply.body.trimmed().isEmpty())
        co_return out;
    auto body = parseJson(reply.body);
    if (!body)
        throw EdgeReplyTypeError("the edge service answered with a body that is not JSON");
    // JSON null leaves json unset, so callers handle it like a reply without a body.
    if (!body->is_null())
        out.json = std::move(*body);
    co_return out;
}

QCoro::Task<Json> CloudflareService::getOne(QString path, Headers headers, Query queryParameters)
{
    // path is copied, not moved, because the exception below still needs it.
    const Body reply = co_await fetch(path, std::move(headers), std::move(queryParameters));
    if (!reply.json)
        throw CloudflareException(QStringLiteral("Resposta vazia do servidor"), reply.status, path);
    if (!reply.json->is_object())
        throw EdgeReplyTypeError("the edge service answered with JSON that is not an object");
    Json object = *reply.json;
    co_return object;
}

QCoro::Task<QList<Json>> CloudflareService::getList(QString path, Query queryParameters)
{
    Headers none;
    const Body reply = co_await fetch(path, std::move(none), std::move(queryParameters));
    QList<Json> list;
    if (!reply.json)
        co_return list;
    if (!reply.json->is_array())
        throw EdgeReplyTypeError("the edge service answered with JSON that is not a list");
    // One element of the wrong type fails the whole call; a partial list is not returned.
    for (const Json &element : *reply.json) {
        if (!element.is_object())
            throw EdgeReplyTypeError("an element of the edge service's list is not an object");
        list.append(element);
    }
    co_return list;
}

} // namespace kelvra
