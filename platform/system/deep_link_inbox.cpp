/*
 * Queues links that pass the scheme and length check and signals each arrival; the receiver then
 * drains the queue with takePending().
 */
#include "platform/system/deep_link_inbox.h"

namespace kelvra::system {

DeepLinkInbox &DeepLinkInbox::instance()
{
    static DeepLinkInbox inbox;
    return inbox;
}

bool DeepLinkInbox::isAppLink(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String(kScheme)
           && url.toString(QUrl::FullyEncoded).size() <= kMaxLinkLength;
}

void DeepLinkInbox::deliver(const QUrl &url)
{
    if (!isAppLink(url))
        return;
    m_pending.append(url);
    Q_EMIT linkArrived();
}

void DeepLinkInbox::collectFrom(QObject *relay)
{
    QStringList links;
    // A relay without an invokable takeLinks() makes invokeMethod answer false, and nothing is
    // delivered. The call is direct because a queued one could not hand back a return value.
    if (!relay || !QMetaObject::invokeMethod(relay, "takeLinks", Qt::DirectConnection, Q_RETURN_ARG(QStringList, links)))
        return;
    for (const QString &link : std::as_const(links))
        deliverText(link);
}

void DeepLinkInbox::collectFromSender()
{
    // Outside a signal's delivery sender() is null, which collectFrom() takes as nothing to do.
    collectFrom(sender());
}

QList<QUrl> DeepLinkInbox::takePending()
{
    return std::exchange(m_pending, {});
}

} // namespace kelvra::system

#include "moc_deep_link_inbox.cpp"
