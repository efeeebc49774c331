#pragma once
// An expected failure of the guardian side: the error code and the Portuguese sentence
// shown to the user as it stands. Always thrown, never returned. A reply of the wrong
// shape is a GuardianDecodeError instead, never one of these.

#include <QString>
#include <stdexcept>

namespace kelvra {

class GuardianPanelException : public std::runtime_error {
public:
    GuardianPanelException(QString code, QString message)
        : std::runtime_error(code.toStdString()), m_code(std::move(code)), m_message(std::move(message))
    {
    }
    [[nodiscard]] const QString &code() const { return m_code; }
    [[nodiscard]] const QString &message() const { return m_message; }

private:
    QString m_code;
    QString m_message;
};

// A guardian reply without a required key or with a value of another type.
class GuardianDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kelvra
