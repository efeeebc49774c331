/*
 * Puts two secret stores behind one interface and picks between them by how the preferred one
 * fails. Each operation tries the preferred store first; an error that says it is unavailable sets
 * a flag shared by all operations, and from then on load and save go straight to the fallback.
 * Other errors of the preferred store go to the caller.
 */
#include "platform/backend_client/preferred_session_secret_store.h"

#include "platform/async/log_categories.h"
#include "platform/backend_client/file_session_secret_store.h"
#include "platform/backend_client/keychain_session_secret_store.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelvra::backend_client {

PreferredSessionSecretStore::PreferredSessionSecretStore(std::unique_ptr<SessionSecretStore> preferred,
                                                         std::unique_ptr<SessionSecretStore> fallback,
                                                         QString noticeMarkerFile)
    : m_preferred(std::move(preferred))
    , m_fallback(std::move(fallback))
    , m_noticeMarker(std::move(noticeMarkerFile))
{
}

std::unique_ptr<PreferredSessionSecretStore>
PreferredSessionSecretStore::forThisMachine(const QString &service, const QString &key, const QString &fallbackFile)
{
    // The marker sits in the fallback file's directory: /a/session.secret gives
    // /a/credential_store_notice.
    const QString marker = QFileInfo(fallbackFile).dir().filePath(QStringLiteral("credential_store_notice"));
    return std::make_unique<PreferredSessionSecretStore>(std::make_unique<KeychainSessionSecretStore>(service, key),
                                                         std::make_unique<FileSessionSecretStore>(fallbackFile), marker);
}

// The switch is one-way for the life of this object. An existing marker silences only the notice,
// so the flag is set before the marker is looked at.
void PreferredSessionSecretStore::switchToFallback(const std::exception &why)
{
    m_useFallback = true;
    if (!m_noticeMarker.isEmpty()) {
        if (QFile::exists(m_noticeMarker))
            return;
        // Written before the notice: a marker that cannot be written means the notice
        // comes again next time, which is all it costs.
        QFile marker(m_noticeMarker);
        if (marker.open(QIODevice::WriteOnly))
            marker.write("The session secret is kept in session.secret (no credential store).\n");
    }
    qCWarning(lcAuthClient).noquote() << "⚠️ No usable credential store; the session secret goes to an owner-only file:"
                       << why.what();
}

QCoro::Task<std::optional<QByteArray>> PreferredSessionSecretStore::load()
{
    if (!m_useFallback) {
        try {
            auto stored = co_await m_preferred->load();
            if (stored)
                co_return stored;
            // A secret written while the credential store was missing moves over to it.
            auto leftover = co_await m_fallback->load();
            // Save comes before clear, so a failed save leaves the only copy where it was. If that
            // failure means unavailable, the load at the end reads the same secret again.
            if (leftover) {
                co_await m_preferred->save(*leftover);
                co_await m_fallback->clear();
            }
            co_return leftover;
        } catch (const SecretStoreError &e) {
            if (!e.isUnavailable())
                throw;
            // A catch block cannot contain co_await, so the handler only sets the mode and the
            // fallback is read after it.
            switchToFallback(e);
        }
    }
    co_return co_await m_fallback->load();
}

QCoro::Task<> PreferredSessionSecretStore::save(QByteArray secret)
{
    if (!m_useFallback) {
        try {
            co_await m_preferred->save(secret);
            // An older secret in the fallback must not outlive the one just saved.
            co_await m_fallback->clear();
            co_return;
        } catch (const SecretStoreError &e) {
            if (!e.isUnavailable())
                throw;
            switchToFallback(e);
        }
    }
    co_await m_fallback->save(secret);
}

QCoro::Task<> PreferredSessionSecretStore::clear()
{
    // Both, whatever the mode: no secret may survive a sign-out anywhere.
    std::exception_ptr failure;
    if (!m_useFallback) {
        try {
            co_await m_preferred->clear();
        } catch (const SecretStoreError &e) {
            // Any other failure is held back until the fallback has been cleared too, and only
            // then reaches the caller.
            if (e.isUnavailable())
                switchToFallback(e);
            else
                failure = std::current_exception();
        }
    }
    co_await m_fallback->clear();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace kelvra::backend_client
