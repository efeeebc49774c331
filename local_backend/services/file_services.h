#pragma once
// The maker's download service (the update manifest and the installer it names) and
// the public figure files that question content links to.

#include "platform/json/json.h"
#include "local_backend/server/http_message.h"

#include <QUrl>
#include <optional>

namespace kelvra::backend {

class DownloadService {
public:
    void setBaseUrl(const QUrl &serviceBase) { m_base = serviceBase; }
    // Fields that replace those of the seed's Windows entry (a test offering an update).
    void setEntryOverride(std::optional<Json> entry) { m_override = std::move(entry); }

    // How installer files are served, for tests of the download: a status other than 200,
    // no announced length (a chunked body), a body sent in small pieces with a pause
    // before each, or bytes that no longer match the manifest's digest.
    struct FileBehaviour {
        int status = 200;
        bool noLength = false;
        int chunkDelayMs = 0;
        int chunkBytes = 16 * 1024;
        bool corrupt = false;
    };
    void setFileBehaviour(FileBehaviour behaviour) { m_behaviour = behaviour; }
    [[nodiscard]] static FileBehaviour fileBehaviourFrom(const Json &body);

    // subPath: "manifest.json" or "files/<name>".
    [[nodiscard]] HttpResponse handle(const HttpRequest &request, const QString &subPath) const;
    [[nodiscard]] Json manifest() const;

private:
    QUrl m_base;
    std::optional<Json> m_override;
    FileBehaviour m_behaviour;
};

class FigureService {
public:
    // name: the file name after the figures base path.
    [[nodiscard]] static HttpResponse handle(const HttpRequest &request, const QString &name);
};

} // namespace kelvra::backend
