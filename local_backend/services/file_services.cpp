#include "local_backend/services/file_services.h"

#include "local_backend/services/seed_files.h"

#include <QCryptographicHash>

namespace kelvra::backend {

namespace {
const QString kDownloads = QStringLiteral("downloads");
const QString kFigures = QStringLiteral("figures");

QByteArray contentTypeOf(const QString &name)
{
    const QString n = name.toLower();
    if (n.endsWith(QLatin1String(".png")))
        return "image/png";
    if (n.endsWith(QLatin1String(".jpg")) || n.endsWith(QLatin1String(".jpeg")))
        return "image/jpeg";
    if (n.endsWith(QLatin1String(".gif")))
        return "image/gif";
    if (n.endsWith(QLatin1String(".webp")))
        return "image/webp";
    if (n.endsWith(QLatin1String(".svg")))
        return "image/svg+xml";
    return "application/octet-stream";
}

bool isRead(const HttpRequest &request)
{
    return request.method == "GET" || request.method == "HEAD";
}
} // namespace

Json DownloadService::manifest() const
{
    const Json seedManifest = seed::json(QStringLiteral("manifest.json"));
    const Json seedPlatforms = seedManifest.value("platforms", Json::object());
    Json platforms = Json::object();
    for (auto it = seedPlatforms.begin(); it != seedPlatforms.end(); ++it) {
        Json entry = it.value();
        const QString fileName = readString(entry, "file");
        entry.erase("file");
        if (const auto bytes = seed::file(kDownloads, fileName)) {
            entry["url"] = QString(m_base.toString() + QStringLiteral("/files/") + fileName);
            entry["sha256"] = QString::fromLatin1(QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex());
            entry["size"] = qint64(bytes->size());
        }
        if (it.key() == "windows" && m_override && m_override->is_object()) {
            for (auto o = m_override->begin(); o != m_override->end(); ++o)
                entry[o.key()] = o.value();
        }
        platforms[it.key()] = entry;
    }
    return Json{{"platforms", platforms}};
}

HttpResponse DownloadService::handle(const HttpRequest &request, const QString &subPath) const
{
    if (!isRead(request))
        return serviceError(405, QStringLiteral("Método não permitido."));
    if (subPath == QLatin1String("manifest.json")) {
        HttpResponse r = HttpResponse::json(200, manifest());
        r.setHeader("Cache-Control", "no-cache");
        return r;
    }
    if (subPath.startsWith(QLatin1String("files/"))) {
        if (const auto bytes = seed::file(kDownloads, subPath.mid(6)))
            return HttpResponse::bytes(200, *bytes, "application/octet-stream");
    }
    return serviceError(404, QStringLiteral("Arquivo não encontrado."));
}

HttpResponse FigureService::handle(const HttpRequest &request, const QString &name)
{
    if (!isRead(request))
        return HttpResponse::json(405, Json{{"statusCode", "405"}, {"error", "method_not_allowed"}, {"message", "Method not allowed"}});
    if (const auto bytes = seed::file(kFigures, name)) {
        HttpResponse r = HttpResponse::bytes(200, *bytes, contentTypeOf(name));
        r.setHeader("Cache-Control", "public, max-age=3600");
        return r;
    }
    return HttpResponse::json(404, Json{{"statusCode", "404"}, {"error", "not_found"}, {"message", "Object not found"}});
}

} // namespace kelvra::backend
