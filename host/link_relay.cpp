/*
 * Queues links before signalling, so a slot that calls takeLinks at once receives them and leaves
 * the queue empty.
 */
#include "host/link_relay.h"

namespace kelvra::host {

void LinkRelay::add(const QStringList &links)
{
    if (links.isEmpty())
        return;
    m_links += links;
    Q_EMIT linksArrived();
}

QStringList LinkRelay::takeLinks()
{
    return std::exchange(m_links, {});
}

} // namespace kelvra::host

#include "moc_link_relay.cpp"
