#include "local_backend/threaded_local_backend.h"

#include <QMetaObject>

namespace kelvra::backend {

ThreadedLocalBackend::ThreadedLocalBackend(LocalBackendOptions options) : m_options(std::move(options))
{
    m_thread.setObjectName(QStringLiteral("kelvra-local-backend"));
}

ThreadedLocalBackend::~ThreadedLocalBackend()
{
    if (!m_thread.isRunning())
        return;
    QMetaObject::invokeMethod(m_context, [this] {
        delete m_backend;
        m_backend = nullptr;
        delete m_context;
    }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

bool ThreadedLocalBackend::start()
{
    if (m_thread.isRunning())
        return m_backend != nullptr;
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.start();
    bool ok = false;
    QMetaObject::invokeMethod(m_context, [this, &ok] {
        auto *backend = new LocalBackend(m_options);
        ok = backend->startListening();
        if (ok) {
            m_backend = backend;
            m_baseUrl = backend->baseUrl();
            m_key = backend->publishableKey();
            m_edgeUrl = backend->edgeUrl();
            m_downloadsUrl = backend->downloadsUrl();
            m_aiUrl = backend->aiUrl();
            // Queued behind this call: the caller goes on while the seed data goes in.
            QMetaObject::invokeMethod(m_context, [this] {
                if (m_backend && !m_backend->finishStart() && m_onLateFailure)
                    m_onLateFailure(m_backend->errorString());
            }, Qt::QueuedConnection);
        } else {
            m_error = backend->errorString();
            delete backend;
        }
    }, Qt::BlockingQueuedConnection);
    return ok;
}

} // namespace kelvra::backend
