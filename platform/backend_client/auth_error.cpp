/*
 * Turns a reply of the auth service into an exception that can be thrown, trying the field names
 * of its reply forms in turn and falling back to a text built from the HTTP status.
 */
#include "platform/backend_client/auth_error.h"

#include "platform/json/json.h"

namespace kelvra::backend_client {

// The base class is initialised first, so it copies the text before message is moved into the
// member.
AuthError::AuthError(QString message, int status, QString code)
    : std::runtime_error(message.toStdString())
    , m_message(std::move(message))
    , m_status(status)
    , m_code(std::move(code))
{
}

AuthError AuthError::fromResponse(const HttpResponse &response)
{
    const Json body = parseJson(response.body).value_or(Json());
    QString message;
    QString code;
    if (body.is_object()) {
        // Current form {code: <status>, error_code, msg}; older form {error, error_description}.
        message = readString(body, "msg");
        if (message.isEmpty())
            message = readString(body, "message");
        if (message.isEmpty())
            message = readString(body, "error_description");
        code = readString(body, "error_code");
        if (code.isEmpty())
            code = readString(body, "code"); // a text code; the numeric one is the status
        if (code.isEmpty())
            code = readString(body, "error");
        // "error" may serve as both: {"error":"invalid_grant"} alone gives that word as code and
        // as message.
        if (message.isEmpty())
            message = readString(body, "error");
    }
    if (message.isEmpty())
        message = QStringLiteral("Auth request failed (HTTP %1)").arg(response.status);
    return AuthError(std::move(message), response.status, std::move(code));
}

} // namespace kelvra::backend_client
