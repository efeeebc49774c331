/*
 * Turns whatever a question list call threw into one of four kinds, each with the Portuguese
 * sentence shown to the student. Callers hand the caught exception to from(), which picks the kind
 * by exception type and, for backend refusals, by code and text. The constructor then derives the
 * message from the kind, so the two cannot disagree.
 */
#include "features/screens/questions/services/questions_failure.h"

#include "platform/backend_client/auth_error.h"
#include "platform/backend_client/backend_error.h"

namespace kelvra {

using backend_client::AuthError;
using backend_client::BackendError;

// The text is kept twice: as UTF-8 for what() and as a QString that message() can return by
// reference.
QuestionsFailure::QuestionsFailure(QuestionsFailureKind kind)
    : std::runtime_error(messageFor(kind).toStdString()), m_kind(kind), m_message(messageFor(kind))
{
}

QString QuestionsFailure::messageFor(QuestionsFailureKind kind)
{
    switch (kind) {
    case QuestionsFailureKind::offline:
        return QStringLiteral("Sem conexão. Verifique a internet e tente de novo.");
    case QuestionsFailureKind::rateLimited:
        return QStringLiteral("Calma, muitas buscas seguidas. Espere um minuto e tente de novo.");
    case QuestionsFailureKind::unauthorized:
        return QStringLiteral("Sua sessão expirou. Entre de novo para continuar.");
    case QuestionsFailureKind::unknown:
        return QStringLiteral("Não foi possível carregar as questões.");
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn about an unhandled new kind.
    return {};
}

QString QuestionsFailure::kindName(QuestionsFailureKind kind)
{
    switch (kind) {
    case QuestionsFailureKind::offline:
        return QStringLiteral("offline");
    case QuestionsFailureKind::rateLimited:
        return QStringLiteral("rateLimited");
    case QuestionsFailureKind::unauthorized:
        return QStringLiteral("unauthorized");
    case QuestionsFailureKind::unknown:
        return QStringLiteral("unknown");
    }
    return {};
}

QString QuestionsFailure::toString() const
{
    // Both places are filled in one arg() call, so a percent sign in the message would not be
    // taken for a placeholder.
    return QStringLiteral("QuestionsFailure(%1: %2)").arg(kindName(m_kind), m_message);
}

QuestionsFailure QuestionsFailure::from(const std::exception_ptr &error)
{
    // Rethrowing lets the catch clauses sort the error by type. A null pointer throws nothing and
    // falls through to the offline result at the end.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const QuestionsFailure &f) {
        return f;
    } catch (const BackendError &e) {
        // No answer, or an answer that is not the data interface's (not JSON): the
        // connection is what failed.
        if (e.isNetworkError() || e.code() == QLatin1String("invalid_response"))
            return QuestionsFailure(QuestionsFailureKind::offline);
        // Lower-casing makes "Rate limit" and "RATE LIMIT" match alike. The rate limit test comes
        // first, so a reply with code 42501 whose text mentions a rate limit still counts as
        // rateLimited.
        const QString text = (e.message() + QLatin1Char(' ') + e.details()).toLower();
        if (text.contains(QLatin1String("rate limit")))
            return QuestionsFailure(QuestionsFailureKind::rateLimited);
        if (e.code() == QLatin1String("42501") || text.contains(QLatin1String("permission denied")))
            return QuestionsFailure(QuestionsFailureKind::unauthorized);
        return QuestionsFailure(QuestionsFailureKind::unknown);
    } catch (const AuthError &) {
        return QuestionsFailure(QuestionsFailureKind::unauthorized);
    } catch (...) {
    }
    return QuestionsFailure(QuestionsFailureKind::offline);
}

} // namespace kelvra
