#include "local_backend/services/site_pages.h"

namespace kelvra::backend {

namespace {

QByteArray sitePage(const QString &title, const QString &text)
{
    return QStringLiteral("<!doctype html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>%1 · Kelvra</title>"
                          "<style>body{font-family:sans-serif;background:#1A1A1A;color:#E0E0E0;max-width:40em;margin:3em auto;padding:0 1em}"
                          "h1{color:#ECC855}</style></head><body><h1>%1</h1><p>%2</p>"
                          "<p>Esta é uma página provisória do servidor local de desenvolvimento.</p></body></html>")
        .arg(title, text)
        .toUtf8();
}

} // namespace

std::optional<HttpResponse> SitePages::handle(const HttpRequest &request)
{
    if (request.method != "GET" && request.method != "HEAD")
        return std::nullopt;
    if (request.path == QLatin1String("/termos"))
        return HttpResponse::html(200, sitePage(QStringLiteral("Termos de Uso"),
                                                QStringLiteral("Aqui ficarão os termos de uso do Kelvra.")));
    if (request.path == QLatin1String("/privacidade"))
        return HttpResponse::html(200, sitePage(QStringLiteral("Política de Privacidade"),
                                                QStringLiteral("Aqui ficará a política de privacidade do Kelvra.")));
    return std::nullopt;
}

} // namespace kelvra::backend
