#pragma once
// The study cycle's own failure: a refusal of the cycle engine, carried by its code (the
// engine's error text, trimmed), or "not_authenticated" when nobody is signed in. The
// screens show `message()`, the Portuguese text of the code; an unknown code gets the
// generic one.

#include <QString>
#include <stdexcept>

namespace kelvra {

class StudyCycleException : public std::runtime_error {
public:
    static inline const QString kNotAuthenticated = QStringLiteral("not_authenticated");

    explicit StudyCycleException(QString code);

    [[nodiscard]] const QString &code() const { return m_code; }
    [[nodiscard]] QString message() const { return messageFor(m_code); }
    // «StudyCycleException(<code>)».
    [[nodiscard]] QString toString() const;

    [[nodiscard]] static QString messageFor(const QString &code);

private:
    QString m_code;
};

} // namespace kelvra
