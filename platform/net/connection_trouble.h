#pragma once
// Which of Qt's network errors mean the connection itself failed (refused, unreachable,
// reset), as opposed to a protocol, TLS or content failure.

#include <QNetworkReply>

namespace kelvra::net {

[[nodiscard]] bool isConnectionTrouble(QNetworkReply::NetworkError error);

} // namespace kelvra::net
