#pragma once
// A LocalBackend on a thread of its own: its work (slow password hashing, storage)
// never holds up the caller's event loop, which is what the host needs for the window.

#include "local_backend/local_backend.h"

#include <QThread>
#include <functional>

namespace kelvra::backend {

class ThreadedLocalBackend {
public:
    explicit ThreadedLocalBackend(LocalBackendOptions options = {});
    ~ThreadedLocalBackend(); // stops the backend and joins its thread
    ThreadedLocalBackend(const ThreadedLocalBackend &) = delete;
    ThreadedLocalBackend &operator=(const ThreadedLocalBackend &) = delete;

    // Starts the thread and the backend on it; returns once it listens or has failed.
    // The seed data goes in on the backend's thread after that (requests wait for it);
    // should that fail, onLateFailure is called on the backend's thread with the reason.
    bool start();
    void setLateFailureHandler(std::function<void(const QString &)> onLateFailure) { m_onLateFailure = std::move(onLateFailure); }

    [[nodiscard]] QUrl baseUrl() const { return m_baseUrl; }
    [[nodiscard]] QString publishableKey() const { return m_key; }
    [[nodiscard]] QUrl edgeUrl() const { return m_edgeUrl; }
    [[nodiscard]] QUrl downloadsUrl() const { return m_downloadsUrl; }
    [[nodiscard]] QUrl aiUrl() const { return m_aiUrl; }
    [[nodiscard]] QString errorString() const { return m_error; }

private:
    LocalBackendOptions m_options;
    QThread m_thread;
    QObject *m_context = nullptr;   // lives on m_thread
    LocalBackend *m_backend = nullptr; // created, used and deleted on m_thread
    QUrl m_baseUrl;
    QUrl m_edgeUrl;
    QUrl m_downloadsUrl;
    QUrl m_aiUrl;
    QString m_key;
    QString m_error;
    std::function<void(const QString &)> m_onLateFailure;
};

} // namespace kelvra::backend
