/*
 * Suspends the caller until the reply's finished signal, passing cancellation on after disposing
 * of the reply.
 */
#include "platform/net/reply_wait.h"

#include "platform/async/async.h"

#include <QNetworkReply>

namespace kelvra::net {

QCoro::Task<> replyFinished(QPointer<QNetworkReply> reply)
{
    // A finished reply does not emit the signal again.
    if (!reply || reply->isFinished())
        co_return;
    try {
        (void)co_await waitForSignal(reply.data(), &QNetworkReply::finished);
    } catch (const TaskCancelled &) {
        if (reply) {
            reply->abort();
            reply->deleteLater();
        }
        throw;
    }
}

} // namespace kelvra::net
