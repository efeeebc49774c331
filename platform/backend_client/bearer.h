#pragma once

#include <QByteArray>
#include <QString>

namespace kelvra::backend_client {

// The Authorization value of a call: the session's token, else the project's publishable key.
// A plain function rather than an expression at the call site: GCC 12 mis-destroys class
// temporaries of a conditional expression inside a coroutine.
inline QByteArray bearerFor(const QString &token, const QString &fallbackKey)
{
    return "Bearer " + (token.isEmpty() ? fallbackKey : token).toUtf8();
}

} // namespace kelvra::backend_client
