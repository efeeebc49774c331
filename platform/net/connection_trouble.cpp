/*
 * Sorts Qt's network errors with one switch, so that callers can report a lost connection apart
 * from other failures.
 */
#include "platform/net/connection_trouble.h"

namespace kelvra::net {

bool isConnectionTrouble(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        return true;
    // Time-outs, cancelled operations, TLS failures and HTTP status errors end up here.
    default:
        return false;
    }
}

} // namespace kelvra::net
