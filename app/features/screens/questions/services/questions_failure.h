#pragma once
// The failure of a question list (olympiad and ENEM), with the message the student reads.

#include <QString>
#include <exception>
#include <stdexcept>

namespace kelvra {

enum class QuestionsFailureKind { offline, rateLimited, unauthorized, unknown };

class QuestionsFailure : public std::runtime_error {
public:
    explicit QuestionsFailure(QuestionsFailureKind kind);

    [[nodiscard]] QuestionsFailureKind kind() const { return m_kind; }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] QString toString() const;

    [[nodiscard]] static QString messageFor(QuestionsFailureKind kind);
    [[nodiscard]] static QString kindName(QuestionsFailureKind kind);
    // A failure passes unchanged; a refusal of the data interface is read by its text
    // and code; an auth error means the session is gone; anything else (no connection,
    // a time-out, a reply that is not JSON) is taken for being offline.
    [[nodiscard]] static QuestionsFailure from(const std::exception_ptr &error);

private:
    QuestionsFailureKind m_kind;
    QString m_message;
};

} // namespace kelvra
