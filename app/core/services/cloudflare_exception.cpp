/*
 * Builds the whole failure text at construction, so the pointer what() returns stays valid as long
 * as the exception lives.
 */
#include "core/services/cloudflare_exception.h"

namespace kelvra {

// m_what must stay declared last, since toString() reads the other three members.
CloudflareException::CloudflareException(QString message, std::optional<int> statusCode, QString path)
    : m_message(std::move(message)), m_statusCode(statusCode), m_path(std::move(path)), m_what(toString().toStdString())
{
}

QString CloudflareException::toString() const
{
    const QString status = m_statusCode ? QString::number(*m_statusCode) : QStringLiteral("null");
    return QStringLiteral("CloudflareException(") + status + QStringLiteral("): ") + m_message + QStringLiteral(" [") + m_path
        + QStringLiteral("]");
}

} // namespace kelvra
