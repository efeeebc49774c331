#pragma once
// A LocalBackend on a thread of its own: its work (slow password hashing, storage)
// never holds up the caller's event loop, which is what the host needs for the window.

#include "local_backend/local_backend.h"

#include <QThread>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace kelvra::backend {

class ThreadedLocalBackend {
public:
    explicit ThreadedLocalBackend(LocalBackendOptions options = {});
    ~ThreadedLocalBackend(); // stops the backend and joins its thread
    ThreadedLocalBackend(const ThreadedLocalBackend &) = delete;
    ThreadedLocalBackend &operator=(const ThreadedLocalBackend &) = delete;

    // Starts the thread, which opens the data file and listens at once; returns at once.
    // It may be called before the application object exists (the host does, so that the
    // file is opened while the application connects to the display): the backend's event
    // loop waits for start().
    void begin();
    // begin() when not yet called; then returns once the backend listens or has failed, and
    // lets its event loop run (the application object must exist by now). The seed data
    // goes in on the backend's thread after that (requests wait for it): at once, or with
    // SeedData::whenAsked once finishStartSoon() is called or the first request comes,
    // whichever is first. Should that fail, onLateFailure is called on the backend's thread
    // with the reason.
    enum class SeedData { atOnce, whenAsked };
    bool start(SeedData seed = SeedData::atOnce);
    // The seed data goes in now, unless it is in or going in already. Any thread.
    void finishStartSoon();
    void setLateFailureHandler(std::function<void(const QString &)> onLateFailure) { m_onLateFailure = std::move(onLateFailure); }

    [[nodiscard]] QUrl baseUrl() const { return m_baseUrl; }
    [[nodiscard]] QString publishableKey() const { return m_key; }
    [[nodiscard]] QUrl edgeUrl() const { return m_edgeUrl; }
    [[nodiscard]] QUrl downloadsUrl() const { return m_downloadsUrl; }
    [[nodiscard]] QUrl aiUrl() const { return m_aiUrl; }
    [[nodiscard]] QString errorString() const { return m_error; }
    // start() failed on a damaged data file (LocalBackend::dataFileDamaged).
    [[nodiscard]] bool dataFileDamaged() const { return m_dataFileDamaged; }
    [[nodiscard]] const LocalBackendOptions &options() const { return m_options; }

private:
    // The thread's whole life: open and listen, wait for start(), run the event loop.
    void run();
    // Queues the seed data on the running loop; m_mutex held.
    void postFinishStart();

    LocalBackendOptions m_options;
    std::unique_ptr<QThread> m_thread;
    LocalBackend *m_backend = nullptr; // run()'s own, while its event loop runs
    QUrl m_baseUrl;
    QUrl m_edgeUrl;
    QUrl m_downloadsUrl;
    QUrl m_aiUrl;
    QString m_key;
    QString m_error;
    bool m_dataFileDamaged = false;
    std::function<void(const QString &)> m_onLateFailure;

    // Between the caller and the thread until the event loop runs.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    enum class Phase { opening, listening, failed } m_phase = Phase::opening;
    bool m_loopAllowed = false;
    bool m_seedAsked = false;
    QObject *m_loopContext = nullptr; // lives on m_thread while its loop runs
    bool m_stopping = false;
};

} // namespace kelvra::backend
