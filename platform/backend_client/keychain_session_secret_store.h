#pragma once
// The OS credential store (Windows Credential Manager, macOS Keychain, Secret Service or
// KWallet on Linux) through QtKeychain. Headless machines usually have none: every job
// has a short deadline and a missing service is reported as unavailable, so the caller
// can fall back instead of hanging.

#include "platform/backend_client/session_secret_store.h"

#include <QString>
#include <chrono>

namespace kelvra::backend_client {

class KeychainSessionSecretStore : public SessionSecretStore {
public:
    KeychainSessionSecretStore(QString service, QString key,
                               std::chrono::milliseconds deadline = std::chrono::seconds(3));

    QCoro::Task<std::optional<QByteArray>> load() override;
    QCoro::Task<> save(QByteArray secret) override;
    QCoro::Task<> clear() override;

private:
    QString m_service;
    QString m_key;
    std::chrono::milliseconds m_deadline;
};

} // namespace kelvra::backend_client
