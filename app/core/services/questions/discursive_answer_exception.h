/*
 * Defines exceptions that carry a kind and a text for display. The base class stores both and also
 * gives the text to std::runtime_error, so what() returns it as UTF-8. Each subclass fixes its
 * kind, and those other than the generic one fix their text too. Handlers can either catch the
 * base and read kind(), or catch one subclass.
 */
#pragma once
// Why a written answer was not graded, with the Portuguese text the answer panel shows.

#include <QString>
#include <stdexcept>

namespace kelvra {

class DiscursiveAnswerException : public std::runtime_error {
public:
    enum class Kind { Generic, LevelRequired, MissingInput, QuestionNotFound, NoSolution };

    [[nodiscard]] Kind kind() const { return m_kind; }
    // The reference is valid only while the exception object lives, so copy the text to keep it
    // after the handler ends.
    [[nodiscard]] const QString &message() const { return m_message; }
    // Throws this exception as its own kind (a copy).
    [[noreturn]] virtual void raise() const { throw *this; }

protected:
    // Bases are initialised before members, so toStdString reads the message before it is moved
    // into m_message.
    DiscursiveAnswerException(Kind kind, QString message)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(std::move(message))
    {
    }

private:
    Kind m_kind;
    QString m_message;
};

class DiscursiveAnswerGenericException : public DiscursiveAnswerException {
public:
    explicit DiscursiveAnswerGenericException(QString message) : DiscursiveAnswerException(Kind::Generic, std::move(message)) {}
    // A throw of *this copies by the static type, so the inherited version would throw a plain
    // DiscursiveAnswerException and a handler for this subclass would miss it. Each subclass needs
    // its own override for that reason.
    [[noreturn]] void raise() const override { throw *this; }
};

class DiscursiveAnswerLevelRequiredException : public DiscursiveAnswerException {
public:
    DiscursiveAnswerLevelRequiredException()
        : DiscursiveAnswerException(Kind::LevelRequired, QStringLiteral("A correção por IA libera no Nível 5. Continue praticando!"))
    {
    }
    [[noreturn]] void raise() const override { throw *this; }
};

class DiscursiveAnswerMissingInputException : public DiscursiveAnswerException {
public:
    DiscursiveAnswerMissingInputException()
        : DiscursiveAnswerException(Kind::MissingInput,
                                    QStringLiteral("Escreva sua resolução ou anexe uma imagem antes de enviar."))
    {
    }
    [[noreturn]] void raise() const override { throw *this; }
};

class DiscursiveAnswerQuestionNotFoundException : public DiscursiveAnswerException {
public:
    DiscursiveAnswerQuestionNotFoundException()
        : DiscursiveAnswerException(Kind::QuestionNotFound, QStringLiteral("Questão não encontrada."))
    {
    }
    [[noreturn]] void raise() const override { throw *this; }
};

class DiscursiveAnswerNoSolutionException : public DiscursiveAnswerException {
public:
    DiscursiveAnswerNoSolutionException()
        : DiscursiveAnswerException(Kind::NoSolution,
                                    QStringLiteral("Esta questão ainda não possui gabarito oficial disponível."))
    {
    }
    [[noreturn]] void raise() const override { throw *this; }
};

} // namespace kelvra
