#pragma once
// The failure of a call to the maker's edge data service: a Portuguese message fit for
// the user, the HTTP status when an answer arrived, and the request's path.

#include <QString>
#include <exception>
#include <optional>
#include <string>

namespace kelvra {

class CloudflareException : public std::exception {
public:
    CloudflareException(QString message, std::optional<int> statusCode, QString path);

    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] std::optional<int> statusCode() const { return m_statusCode; }
    [[nodiscard]] const QString &path() const { return m_path; }

    // "CloudflareException(<status or null>): <message> [<path>]"
    [[nodiscard]] QString toString() const;
    [[nodiscard]] const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::optional<int> m_statusCode;
    QString m_path;
    std::string m_what;
};

} // namespace kelvra
