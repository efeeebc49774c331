#pragma once
// A local backend whose download service the application's update code reaches (its
// address published the way the host publishes it), the settings store in a temporary
// folder, and the system's temporary folder moved into that folder too, so a test can
// see every folder an update leaves behind.

#include "core/app/backend_config.h"
#include "core/app/service_addresses.h"
#include "core/db/app_storage.h"
#include "local_backend/local_backend.h"
#include "support/backend_controls.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QVariant>

namespace kelvra::test {

class UpdateFixture {
public:
    bool start(const QString &tempName = QStringLiteral("tmp"))
    {
        backend::LocalBackendOptions options;
        options.testControls = true;
        m_backend = std::make_unique<backend::LocalBackend>(options);
        if (!m_backend->start())
            return false;
        m_dir = std::make_unique<QTemporaryDir>();
        AppStorage::configure(m_dir->filePath(QStringLiteral("data")));
        m_previousTemp = qgetenv("TMPDIR");
        m_temp = m_dir->filePath(tempName);
        QDir().mkpath(m_temp);
        qputenv("TMPDIR", QFile::encodeName(m_temp));
        qApp->setProperty(kLocalDownloadsUrlProperty, m_backend->downloadsUrl().toString());
        qApp->setProperty(kLocalBackendUrlProperty, m_backend->baseUrl().toString());
        return true;
    }

    void stop()
    {
        qApp->setProperty(kLocalDownloadsUrlProperty, QVariant());
        qApp->setProperty(kLocalBackendUrlProperty, QVariant());
        qputenv("TMPDIR", m_previousTemp);
        AppStorage::shutdown();
        m_backend.reset();
        m_dir.reset();
    }

    [[nodiscard]] QUrl base() const { return m_backend->baseUrl(); }

    // Fields replacing the seed's Windows entry; the seed's url, sha256 and size stay
    // unless given.
    bool offer(const Json &fields) const
    {
        return callControl(base(), "PUT", QStringLiteral("/__test/downloads/manifest"), fields).status == 204;
    }
    bool serveFiles(const Json &behaviour) const
    {
        return callControl(base(), "PUT", QStringLiteral("/__test/downloads/file"), behaviour).status == 200;
    }
    // The next manifest request answered with this status and body instead.
    bool answerManifestOnce(int status, const Json &body = Json(), const QString &raw = {}) const
    {
        Json failure{{"path", "/downloads/manifest.json"}, {"count", 1}, {"status", status}};
        if (!body.is_null())
            failure["body"] = body;
        if (!raw.isEmpty())
            failure["raw"] = raw;
        return callControl(base(), "POST", QStringLiteral("/__test/failures"), failure).status < 300;
    }
    [[nodiscard]] qsizetype manifestRequests() const
    {
        return qsizetype(receivedRequests(base(), QStringLiteral("/downloads/manifest.json")).size());
    }
    [[nodiscard]] Json seedEntry() const
    {
        return callControl(m_backend->downloadsUrl(), "GET", QStringLiteral("/manifest.json")).json["platforms"]["windows"];
    }
    // Folders left in the temporary folder.
    [[nodiscard]] QStringList tempEntries() const
    {
        return QDir(m_temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    [[nodiscard]] const QString &tempPath() const { return m_temp; }

private:
    std::unique_ptr<backend::LocalBackend> m_backend;
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_previousTemp;
    QString m_temp;
};

} // namespace kelvra::test
