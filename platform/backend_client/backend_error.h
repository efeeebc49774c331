#pragma once
// A refused or failed data call (tables, remote procedures), in the database's own terms:
// code ("P0001" for business refusals, "PGRST116" for a single-row miss …), message,
// details, hint and the HTTP status. A call that never got an answer has status 0 and one
// of the two network codes, so callers can tell "offline" from "the server said no".

#include "platform/backend_client/http_transport.h"

#include <QString>
#include <stdexcept>

namespace kelvra::backend_client {

class BackendError : public std::runtime_error {
public:
    static inline const QString kNetworkErrorCode = QStringLiteral("network_error");
    static inline const QString kTimeoutCode = QStringLiteral("timeout");

    BackendError(QString code, QString message, QString details = {}, QString hint = {}, int status = 0);

    [[nodiscard]] const QString &code() const { return m_code; }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const QString &details() const { return m_details; }
    [[nodiscard]] const QString &hint() const { return m_hint; }
    [[nodiscard]] int status() const { return m_status; }

    // No answer from the server: unreachable, dropped, or past its deadline.
    [[nodiscard]] bool isNetworkError() const { return m_status == 0; }
    [[nodiscard]] bool isTimeout() const { return m_status == 0 && m_code == kTimeoutCode; }

    // The error a response stands for: its transport failure, else the reply body read
    // in any of the shapes the backend uses ({code, message, details, hint}, and the
    // auth service's {msg, error_code} / {error, error_description}).
    [[nodiscard]] static BackendError fromResponse(const HttpResponse &response);
    [[nodiscard]] static BackendError network(const HttpResponse &response);

private:
    QString m_code;
    QString m_message;
    QString m_details;
    QString m_hint;
    int m_status = 0;
};

} // namespace kelvra::backend_client
