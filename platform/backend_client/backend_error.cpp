/*
 * Builds one kind of error from whatever a failed data call left behind. A call without an answer
 * becomes a network or timeout error with status 0, which is how the class tells it from a
 * refusal. For an answered call the JSON body is searched through ordered lists of field names,
 * and a body that gives no message falls back to its plain text or the status.
 */
#include "platform/backend_client/backend_error.h"

#include "platform/json/json.h"

namespace kelvra::backend_client {

namespace {
// A member as text whatever its JSON type: PostgREST sends details as text or object,
// GoTrue sends code as a number in some versions.
QString memberText(const Json &object, std::string_view key)
{
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    // Returned without JSON quoting, which the conversion below would add; numbers and objects go
    // through that conversion.
    if (it->is_string())
        return QString::fromStdString(it->get_ref<const std::string &>());
    return toJsonText(*it);
}

QString firstOf(const Json &object, std::initializer_list<std::string_view> keys)
{
    // Order is priority: an empty or null member is passed over and the next name is tried.
    for (const auto key : keys) {
        QString text = memberText(object, key);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

QString fallbackMessage(const HttpResponse &response)
{
    const QString text = QString::fromUtf8(response.body).trimmed();
    // A short plain text is shown as it came. An HTML page, as a proxy might send, or a text over
    // 300 characters is replaced, for example by "HTTP 502".
    if (!text.isEmpty() && text.size() <= 300 && !text.startsWith(QLatin1Char('<')))
        return text;
    return QStringLiteral("HTTP %1").arg(response.status);
}
} // namespace

// The base class copies message before the member initialiser moves it; base classes are
// initialised first.
BackendError::BackendError(QString code, QString message, QString details, QString hint, int status)
    : std::runtime_error(message.toStdString())
    , m_code(std::move(code))
    , m_message(std::move(message))
    , m_details(std::move(details))
    , m_hint(std::move(hint))
    , m_status(status)
{
}

BackendError BackendError::network(const HttpResponse &response)
{
    // The word "network"/"timeout" stays in the text: message mappings search for it.
    if (response.failure == TransportFailure::Timeout)
        return BackendError(kTimeoutCode, QStringLiteral("timeout: the backend did not answer in time"));
    return BackendError(kNetworkErrorCode,
                        QStringLiteral("network error: %1").arg(response.failureText.isEmpty()
                                                                     ? QStringLiteral("no connection")
                                                                     : response.failureText));
}

BackendError BackendError::fromResponse(const HttpResponse &response)
{
    if (response.isTransportFailure())
        return network(response);
    const Json body = parseJson(response.body).value_or(Json());
    if (!body.is_object())
        return BackendError(QString(), fallbackMessage(response), {}, {}, response.status);
    // "error_code" goes ahead of "code", which may just repeat the status:
    // {"code":400,"error_code":"x"} gives "x". "error" is last in both lists, so if it stands
    // alone it fills code and message.
    QString code = firstOf(body, {"error_code", "code", "error"});
    QString message = firstOf(body, {"message", "msg", "error_description", "error"});
    if (message.isEmpty())
        message = fallbackMessage(response);
    return BackendError(std::move(code), std::move(message), memberText(body, "details"), memberText(body, "hint"),
                        response.status);
}

} // namespace kelvra::backend_client
