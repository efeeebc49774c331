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

    // subPath: "manifest.json" or "files/<name>".
    [[nodiscard]] HttpResponse handle(const HttpRequest &request, const QString &subPath) const;
    [[nodiscard]] Json manifest() const;

private:
    QUrl m_base;
    std::optional<Json> m_override;
};

class FigureService {
public:
    // name: the file name after the figures base path.
    [[nodiscard]] static HttpResponse handle(const HttpRequest &request, const QString &name);
};

} // namespace kelvra::backend
