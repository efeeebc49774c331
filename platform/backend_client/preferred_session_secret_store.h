#pragma once
// A secret store that uses the preferred one (the OS credential store) while it works and
// the fallback one (the owner-only file) from the first time it turns out unavailable.
// While the preferred store works, the fallback holds nothing: a secret found there is
// moved over and the file is removed.

#include "platform/backend_client/session_secret_store.h"

#include <QString>
#include <memory>

namespace kelvra::backend_client {

class PreferredSessionSecretStore : public SessionSecretStore {
public:
    // With noticeMarkerFile, the notice that the fallback is in use is printed only while
    // that file does not exist, and the file is created with it: once per installation,
    // not at every start of a machine that has no credential store at all.
    PreferredSessionSecretStore(std::unique_ptr<SessionSecretStore> preferred,
                                std::unique_ptr<SessionSecretStore> fallback, QString noticeMarkerFile = {});

    QCoro::Task<std::optional<QByteArray>> load() override;
    QCoro::Task<> save(QByteArray secret) override;
    QCoro::Task<> clear() override;

    // True once the preferred store proved unavailable in this run.
    [[nodiscard]] bool usesFallback() const { return m_useFallback; }

    // The store for this machine: the credential store under service/key, falling back to
    // fallbackFile; the notice's marker sits beside that file.
    [[nodiscard]] static std::unique_ptr<PreferredSessionSecretStore>
    forThisMachine(const QString &service, const QString &key, const QString &fallbackFile);

private:
    void switchToFallback(const std::exception &why);

    std::unique_ptr<SessionSecretStore> m_preferred;
    std::unique_ptr<SessionSecretStore> m_fallback;
    QString m_noticeMarker;
    bool m_useFallback = false;
};

} // namespace kelvra::backend_client
