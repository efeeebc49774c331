#pragma once
// The failure of a guardian invitation action: the service's error code and the
// Portuguese sentence the invite card shows for it.

#include <QString>
#include <stdexcept>

namespace kelvra {

class GuardianLinkException : public std::runtime_error {
public:
    GuardianLinkException(QString code, QString message)
        : std::runtime_error(code.toStdString()), m_code(std::move(code)), m_message(std::move(message))
    {
    }
    [[nodiscard]] const QString &code() const { return m_code; }
    [[nodiscard]] const QString &message() const { return m_message; }

private:
    QString m_code;
    QString m_message;
};

} // namespace kelvra
