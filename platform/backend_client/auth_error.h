#pragma once
// A refusal of the auth service (or of a sign-in callback): message, status and the
// service's error code ("invalid_credentials", "email_exists", …; empty when the reply
// carried none). Network failures of auth calls are BackendError network errors instead,
// so the caller's message mapping sees them as connection problems.

#include "platform/backend_client/http_transport.h"

#include <QString>
#include <stdexcept>

namespace kelvra::backend_client {

class AuthError : public std::runtime_error {
public:
    AuthError(QString message, int status = 0, QString code = {});

    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] const QString &code() const { return m_code; }

    // The refusal in a reply of the auth service; call only for a response that has a
    // status (transport failures are not auth errors).
    [[nodiscard]] static AuthError fromResponse(const HttpResponse &response);

private:
    QString m_message;
    int m_status = 0;
    QString m_code;
};

} // namespace kelvra::backend_client
