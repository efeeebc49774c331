#pragma once
// Waiting for a network reply to finish. QCoro's own wait stays suspended for good when
// the reply is destroyed unfinished or the application ends first; this one ends when the
// reply finishes or is gone, and at the end of the background work it aborts the reply
// and raises TaskCancelled.

#include <QCoroTask>
#include <QPointer>

class QNetworkReply;

namespace kelvra::net {

QCoro::Task<> replyFinished(QPointer<QNetworkReply> reply);

} // namespace kelvra::net
