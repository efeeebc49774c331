#include "platform/net/reply_wait.h"

#include "platform/async/async.h"

#include <QNetworkReply>

namespace kelvra::net {

QCoro::Task<> replyFinished(QPointer<QNetworkReply> reply)
{
    if (!reply || reply->isFinished())
        co_return;
    // At the end of the background work the wait raises and the reply stays with its
    // manager: aborting it would hand Qt's network thread a clean-up that the exit cuts off.
    (void)co_await waitForSignal(reply.data(), &QNetworkReply::finished);
}

} // namespace kelvra::net
