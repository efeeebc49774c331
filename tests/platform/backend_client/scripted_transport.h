#pragma once
// A transport double for the client's own logic: records every request and answers from a
// handler, so a test sees exactly what would go on the wire.

#include "platform/async/async.h"
#include "platform/backend_client/http_transport.h"
#include "platform/json/json.h"

#include <QList>
#include <QTimer>
#include <functional>

namespace kelvra::test {

class ScriptedTransport : public backend_client::HttpTransport {
public:
    using Handler = std::function<backend_client::HttpResponse(const backend_client::HttpRequest &)>;

    explicit ScriptedTransport(Handler handler = {})
        : m_handler(std::move(handler))
    {
    }

    void setHandler(Handler handler) { m_handler = std::move(handler); }

    QCoro::Task<backend_client::HttpResponse> send(backend_client::HttpRequest request) override
    {
        requests.append(request);
        if (delayMs > 0) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(delayMs);
            (void)co_await waitForSignal(&timer, &QTimer::timeout);
        }
        co_return answer(request);
    }

    backend_client::HttpResponse answer(const backend_client::HttpRequest &request) const
    {
        backend_client::HttpResponse response = m_handler ? m_handler(request) : reply(200, Json::array());
        response.url = request.url;
        return response;
    }

    static backend_client::HttpResponse reply(int status, const Json &body, QList<backend_client::HttpHeader> headers = {})
    {
        backend_client::HttpResponse r;
        r.status = status;
        r.body = body.is_null() ? QByteArray() : toJsonBytes(body);
        r.headers = std::move(headers);
        return r;
    }

    QList<backend_client::HttpRequest> requests;
    int delayMs = 0; // > 0: answers after this long, as a network would

private:
    Handler m_handler;
};

} // namespace kelvra::test
