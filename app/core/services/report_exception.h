#pragma once
// A refused or failed report call: the backend's refusal code (the business error's
// message) or "network_error", and the Portuguese text the report form shows for it.

#include <QString>
#include <stdexcept>

namespace kelvra {

class ReportException : public std::runtime_error {
public:
    static constexpr char kNetworkError[] = "network_error";

    explicit ReportException(QString code);
    [[nodiscard]] const QString &code() const { return m_code; }
    [[nodiscard]] QString message() const { return messageFor(m_code); }
    // "ReportException(<code>)".
    [[nodiscard]] QString toString() const;

    [[nodiscard]] static QString messageFor(const QString &code);

private:
    QString m_code;
};

} // namespace kelvra
