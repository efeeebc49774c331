/*
 * Looks up a header by linear scan: the first match wins, no match gives empty.
 */
#include "platform/net/net_reply.h"

namespace kelvra::net {

QByteArray NetReply::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

} // namespace kelvra::net
