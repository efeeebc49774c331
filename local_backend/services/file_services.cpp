/*
 * Answers GET and HEAD for the update manifest, the downloads it points to and the figure images,
 * with the bytes read from the seed files. The manifest is built anew for each request: digest and
 * size are computed from the file found, and the URLs lead back to the "files/" branch of the same
 * handler, so the base URL has to be set first. The stored FileBehaviour can turn a download into
 * an error, a damaged copy or a body written in timed pieces to a ResponseStream; it touches
 * neither the manifest nor the figures.
 */
#include "local_backend/services/file_services.h"

#include "local_backend/services/seed_files.h"

#include "local_backend/server/response_stream.h"

#include <QCryptographicHash>
#include <QTimer>
#include <algorithm>

namespace kelvra::backend {

namespace {
const QString kDownloads = QStringLiteral("downloads");
const QString kFigures = QStringLiteral("figures");

QByteArray contentTypeOf(const QString &name)
{
    // Lower-cased first, so "FIG.PNG" still counts as a PNG; the suffix alone decides.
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

// Writes the body piece by piece, each after the pause, then ends the reply; stops when
// the client went away.
void writeDownloadPieces(const std::shared_ptr<ResponseStream> &stream, QByteArray rest, int pieceBytes, int delayMs)
{
    if (!stream->isOpen())
        return;
    if (rest.isEmpty()) {
        stream->end();
        return;
    }
    // The last piece may be shorter: 40000 bytes in pieces of 16384 go out as 16384, 16384 and
    // 7232.
    const int take = int(std::min<qsizetype>(pieceBytes, rest.size()));
    stream->write(rest.left(take));
    rest.remove(0, take);
    // handle asks for no pause only when one piece holds the whole body, so this direct call goes
    // one level deep and ends the reply.
    if (delayMs <= 0) {
        writeDownloadPieces(stream, std::move(rest), pieceBytes, delayMs);
        return;
    }
    // The captured pointer keeps the stream alive until the next piece; the lambda is mutable
    // because it moves the rest out of its capture.
    QTimer::singleShot(delayMs, stream.get(), [stream, rest = std::move(rest), pieceBytes, delayMs]() mutable {
        writeDownloadPieces(stream, std::move(rest), pieceBytes, delayMs);
    });
}
} // namespace

DownloadService::FileBehaviour DownloadService::fileBehaviourFrom(const Json &body)
{
    FileBehaviour b;
    b.status = int(readInt(body, "status", 200));
    b.noLength = readBool(body, "no_length");
    b.chunkDelayMs = std::max(0, int(readInt(body, "chunk_ms", 0)));
    // At least one byte a piece: with 0 the rest would never shrink and the reply would never end.
    b.chunkBytes = std::max(1, int(readInt(body, "chunk_bytes", b.chunkBytes)));
    b.corrupt = readBool(body, "corrupt");
    return b;
}

Json DownloadService::manifest() const
{
    const Json seedManifest = seed::json(QStringLiteral("manifest.json"));
    const Json seedPlatforms = seedManifest.value("platforms", Json::object());
    Json platforms = Json::object();
    for (auto it = seedPlatforms.begin(); it != seedPlatforms.end(); ++it) {
        Json entry = it.value();
        const QString fileName = readString(entry, "file");
        entry.erase("file");
        // An entry whose file is not found stays in the manifest, but gets no computed url, sha256
        // or size.
        if (const auto bytes = seed::file(kDownloads, fileName)) {
            entry["url"] = QString(m_base.toString() + QStringLiteral("/files/") + fileName);
            entry["sha256"] = QString::fromLatin1(QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex());
            entry["size"] = qint64(bytes->size());
        }
        // Applied last, so an override's "size" or "sha256" wins over the computed one.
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
        if (auto bytes = seed::file(kDownloads, subPath.mid(6))) {
            // Looked at only once the file is found: an unknown name stays 404 even while failures
            // are simulated.
            if (m_behaviour.status != 200)
                return serviceError(m_behaviour.status, QStringLiteral("Falha simulada no download."));
            // XOR with a nonzero value is sure to change the first byte but not the length, so the
            // size still matches and only the digest fails.
            if (m_behaviour.corrupt && !bytes->isEmpty())
                (*bytes)[0] = char((*bytes)[0] ^ 0x5a);
            HttpResponse r = HttpResponse::bytes(200, *bytes, "application/octet-stream");
            if (!request.isHead() && (m_behaviour.noLength || m_behaviour.chunkDelayMs > 0)) {
                // A chunked body: no Content-Length, each piece its own chunk.
                r.body.clear();
                r.stream = std::make_shared<ResponseStream>();
                const int pieceBytes = m_behaviour.noLength && m_behaviour.chunkDelayMs == 0 ? int(bytes->size())
                                                                                              : m_behaviour.chunkBytes;
                auto stream = r.stream;
                const int delayMs = m_behaviour.chunkDelayMs;
                QByteArray all = *bytes;
                // Even with a delay of 0 the timer fires from the event loop, so the reply is
                // returned before the first piece is written.
                QTimer::singleShot(delayMs, stream.get(), [stream, all, pieceBytes, delayMs] {
                    writeDownloadPieces(stream, all, std::max(1, pieceBytes), delayMs);
                });
            }
            return r;
        }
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
