#pragma once
// A reply whose head is known only later (a model's grade decides its status): the
// handler returns at once with it, and the connection answers when it is resolved.
// Requests pipelined behind it wait, as behind a held-back reply. Whoever resolves it
// stops when the client goes away.

#include "local_backend/server/http_message.h"

#include <QObject>
#include <functional>
#include <optional>

namespace kelvra::backend {

class DeferredResponse : public QObject {
    Q_OBJECT
public:
    // Sent once the connection waits for it, else kept until it does; later calls do nothing.
    void resolve(HttpResponse response);
    [[nodiscard]] bool isOpen() const { return !m_resolved && !m_gone; }

    // For the connection.
    void attach(std::function<void(const HttpResponse &)> sink);
    void clientWentAway();

Q_SIGNALS:
    void clientGone();

private:
    std::function<void(const HttpResponse &)> m_sink;
    std::optional<HttpResponse> m_pending;
    bool m_resolved = false;
    bool m_gone = false;
};

} // namespace kelvra::backend
