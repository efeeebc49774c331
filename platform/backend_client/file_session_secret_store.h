#pragma once
// The fallback secret store: one file readable and writable by its owner only (0600),
// replaced whole on every save so a crash leaves the old or the new secret, never half.

#include "platform/backend_client/session_secret_store.h"

#include <QString>

namespace kelvra::backend_client {

class FileSessionSecretStore : public SessionSecretStore {
public:
    explicit FileSessionSecretStore(QString filePath);

    QCoro::Task<std::optional<QByteArray>> load() override;
    QCoro::Task<> save(QByteArray secret) override;
    QCoro::Task<> clear() override;

    [[nodiscard]] const QString &filePath() const { return m_filePath; }

    // The synchronous work behind the tasks.
    [[nodiscard]] std::optional<QByteArray> loadNow() const;
    void saveNow(const QByteArray &secret) const;
    void clearNow() const;

private:
    QString m_filePath;
};

} // namespace kelvra::backend_client
