/*
 * Runs a LocalBackend on a thread of its own and hands its results to the caller. run() opens the
 * backend, stores its addresses or its error under m_mutex, then waits until start() allows the
 * event loop or the destructor stops it. The getters take no lock, so they are to be read after
 * start() has returned.
 */
#include "local_backend/threaded_local_backend.h"

#include <QEventLoop>
#include <QMetaObject>

namespace kelvra::backend {

ThreadedLocalBackend::ThreadedLocalBackend(LocalBackendOptions options) : m_options(std::move(options)) {}

ThreadedLocalBackend::~ThreadedLocalBackend()
{
    if (!m_thread)
        return;
    {
        // Set under the mutex, so the change cannot slip in between the waiting thread's check and
        // its sleep and leave it asleep.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    // The backend is deleted on its thread once its loop ends (or without a loop, when
    // start() never came).
    m_thread->quit();
    m_thread->wait();
}

void ThreadedLocalBackend::begin()
{
    if (m_thread)
        return;
    m_thread.reset(QThread::create([this] { run(); }));
    m_thread->setObjectName(QStringLiteral("kelvra-local-backend"));
    m_thread->start();
}

void ThreadedLocalBackend::run()
{
    // Created here and not in begin(), so that QObjects it makes belong to this thread.
    const auto backend = std::make_unique<LocalBackend>(m_options);
    const bool ok = backend->startListening();
    {
        const std::lock_guard lock(m_mutex);
        if (ok) {
            m_baseUrl = backend->baseUrl();
            m_key = backend->publishableKey();
            m_edgeUrl = backend->edgeUrl();
            m_downloadsUrl = backend->downloadsUrl();
            m_aiUrl = backend->aiUrl();
        } else {
            m_error = backend->errorString();
            m_dataFileDamaged = backend->dataFileDamaged();
        }
        m_phase = ok ? Phase::listening : Phase::failed;
    }
    m_changed.notify_all();
    if (!ok)
        return;
    {
        // An event loop needs the application object: start() says it exists.
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_loopAllowed || m_stopping; });
        if (m_stopping)
            return;
    }
    QEventLoop loop;
    {
        // Publishing the loop and checking m_seedAsked under one lock means a request for the seed
        // data is posted once: here if it came earlier, by finishStartSoon() if it comes later.
        const std::lock_guard lock(m_mutex);
        m_backend = backend.get();
        m_loopContext = &loop;
        // The caller goes on while the seed data goes in.
        if (m_seedAsked)
            postFinishStart();
    }
    (void)loop.exec();
    // Cleared before the loop and the backend are destroyed, so finishStartSoon() cannot post to a
    // dead object.
    const std::lock_guard lock(m_mutex);
    m_loopContext = nullptr;
    m_backend = nullptr;
}

void ThreadedLocalBackend::postFinishStart()
{
    QMetaObject::invokeMethod(m_loopContext, [this] {
        if (m_backend && !m_backend->finishStart() && m_onLateFailure)
            m_onLateFailure(m_backend->errorString());
    }, Qt::QueuedConnection);
}

void ThreadedLocalBackend::finishStartSoon()
{
    const std::lock_guard lock(m_mutex);
    if (m_seedAsked)
        return;
    m_seedAsked = true;
    if (m_loopContext)
        postFinishStart();
}

bool ThreadedLocalBackend::start(SeedData seed)
{
    begin();
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_phase != Phase::opening; });
    if (m_phase == Phase::failed)
        return false;
    m_loopAllowed = true;
    if (seed == SeedData::atOnce)
        m_seedAsked = true;
    lock.unlock();
    m_changed.notify_all();
    return true;
}

} // namespace kelvra::backend
