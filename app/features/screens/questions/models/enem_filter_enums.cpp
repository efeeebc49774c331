/*
 * Translates the filter's enumerators into wire values and Portuguese labels through fixed
 * mappings without state. Disciplines can also be read back from their slug.
 */
#include "features/screens/questions/models/enem_filter_enums.h"

namespace kelvra {

QString EnemDisciplineExt::wireValue(EnemDiscipline discipline)
{
    switch (discipline) {
    case EnemDiscipline::cienciasHumanas:
        return QStringLiteral("ciencias-humanas");
    case EnemDiscipline::cienciasNatureza:
        return QStringLiteral("ciencias-natureza");
    case EnemDiscipline::linguagens:
        return QStringLiteral("linguagens");
    case EnemDiscipline::matematica:
        return QStringLiteral("matematica");
    }
    // Reached only for a value outside the enumerators, which yields a null string.
    return {};
}

std::optional<EnemDiscipline> EnemDisciplineExt::fromWire(const QString &slug)
{
    // Searching through wireValue() keeps both directions on one mapping. A new area must also
    // join the all array, or its slug is not found. The match is exact, so "Matematica" gives
    // nullopt.
    for (EnemDiscipline d : all) {
        if (wireValue(d) == slug)
            return d;
    }
    return std::nullopt;
}

QString EnemLanguageExt::wireValue(EnemLanguage language)
{
    // Whatever is not ingles becomes espanhol, so a third language would need its own branch here
    // and in label().
    return language == EnemLanguage::ingles ? QStringLiteral("ingles") : QStringLiteral("espanhol");
}

QString EnemLanguageExt::label(EnemLanguage language)
{
    return language == EnemLanguage::ingles ? QStringLiteral("Inglês") : QStringLiteral("Espanhol");
}

QString EnemQuestionStatusExt::wireValue(EnemQuestionStatus status)
{
    switch (status) {
    case EnemQuestionStatus::unanswered:
        return QStringLiteral("unanswered");
    case EnemQuestionStatus::correct:
        return QStringLiteral("correct");
    case EnemQuestionStatus::incorrect:
        return QStringLiteral("incorrect");
    }
    return {};
}

QString EnemQuestionStatusExt::label(EnemQuestionStatus status)
{
    switch (status) {
    case EnemQuestionStatus::unanswered:
        return QStringLiteral("Não respondidas");
    case EnemQuestionStatus::correct:
        return QStringLiteral("Respondidas (acerto)");
    case EnemQuestionStatus::incorrect:
        return QStringLiteral("Respondidas (erro)");
    }
    return {};
}

} // namespace kelvra
