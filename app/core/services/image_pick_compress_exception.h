#pragma once
// A picked image that cannot be used, with a Portuguese message for the user.

#include <QString>
#include <exception>
#include <string>

namespace kelvra {

class ImagePickCompressException : public std::exception {
public:
    explicit ImagePickCompressException(QString message) : m_message(std::move(message)), m_what(toString().toStdString()) {}
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] QString toString() const { return QStringLiteral("ImagePickCompressException: ") + m_message; }
    [[nodiscard]] const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

} // namespace kelvra
