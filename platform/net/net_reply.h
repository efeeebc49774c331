#pragma once
// What a request to a web service came back with: the server's answer, or the kind of
// failure that kept it from arriving. Callers map the kinds to their own messages.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <utility>

namespace kelvra::net {

using Header = std::pair<QByteArray, QByteArray>;

enum class NetErrorKind {
    None,
    ConnectTimeout, // no connection within the connect time-out
    ReceiveTimeout, // connected, but the answer stalled longer than the receive time-out
    NoConnection,   // refused, unreachable, host not found, reset
    BadStatus,      // the server answered with a status outside 200–299 (status and body kept)
    Cancelled,      // cancelled by the caller
    Other,          // TLS, protocol, a body above the cap, anything else
};

struct NetReply {
    NetErrorKind error = NetErrorKind::None;
    int status = 0; // 0 when no answer arrived
    QList<Header> headers;
    QByteArray body;
    QUrl url;
    QString errorText; // diagnostics only, never shown to users
    bool tooLarge = false; // Other because the body passed the client's cap

    [[nodiscard]] bool ok() const { return error == NetErrorKind::None; }
    [[nodiscard]] bool isTimeout() const { return error == NetErrorKind::ConnectTimeout || error == NetErrorKind::ReceiveTimeout; }
    // Header names compare case-insensitively.
    [[nodiscard]] QByteArray header(const QByteArray &name) const;
};

} // namespace kelvra::net
