/*
 * Stateless checks that turn what was typed into a message, or into none when it passes, and a
 * birth month into an age and an age bracket. For the name and the @ the pattern alone decides,
 * and the length tests after it only choose the wording. The caller is expected to sort out empty
 * texts beforehand, because an empty one gets the message for too short.
 */
#include "features/user/onboarding/steps/identity_rules.h"

#include "platform/identity/username_rule.h"

namespace kelvra {

const QRegularExpression &IdentityRules::namePattern()
{
    // Runs of letters (the Latin-1 range included) and digits, joined by single blanks,
    // apostrophes, dots or hyphens; 3 to 40 characters with at least one letter.
    static const QRegularExpression pattern(
        QStringLiteral("^(?=.{3,40}$)(?=.*[A-Za-zÀ-ÿ])[A-Za-zÀ-ÿ0-9]+([ '\\.-][A-Za-zÀ-ÿ0-9]+)*$"));
    return pattern;
}

const QRegularExpression &IdentityRules::usernamePattern()
{
    return identity::usernamePattern();
}

std::optional<QString> IdentityRules::nameMessage(const QString &trimmed)
{
    if (namePattern().match(trimmed).hasMatch())
        return std::nullopt;
    // "Jo" fails the pattern and is told about the minimum. "Ana  Lima" with two blanks has a
    // fitting length and falls through to the message about characters.
    if (trimmed.size() < 3)
        return QStringLiteral("Mínimo de 3 caracteres");
    if (trimmed.size() > 40)
        return QStringLiteral("Máximo de 40 caracteres");
    return QStringLiteral("Use letras e números, com espaço, ponto, ' ou -");
}

std::optional<QString> IdentityRules::usernameMessage(const QString &trimmed)
{
    if (usernamePattern().match(trimmed).hasMatch())
        return std::nullopt;
    if (trimmed.size() < identity::kUsernameMinLength)
        return QStringLiteral("Mínimo de 3 caracteres");
    if (trimmed.size() > identity::kUsernameMaxLength)
        return QStringLiteral("Máximo de 20 caracteres");
    return QStringLiteral("Comece com letra. Use letras, números, . e _ sem repetir");
}

QString IdentityRules::reasonMessage(const std::optional<QString> &reason)
{
    // An absent reason equals none of these strings and ends at the general message, as does an
    // unknown one.
    if (reason == QStringLiteral("reserved"))
        return QStringLiteral("Esse nome de usuário é reservado");
    if (reason == QStringLiteral("taken"))
        return QStringLiteral("Nome de usuário já em uso");
    if (reason == QStringLiteral("invalid_format"))
        return QStringLiteral("Letras, números, . e _ (sem repetição)");
    if (reason == QStringLiteral("not_authenticated"))
        return QStringLiteral("Sessão expirada. Entre novamente");
    return QStringLiteral("Erro ao verificar disponibilidade");
}

std::optional<QString> IdentityRules::bioMessage(const QString &untrimmed)
{
    // Only the first broken rule is reported, in the order length, line breaks, contact details.
    if (untrimmed.size() > kBioMaxChars)
        return QStringLiteral("Máximo de 200 caracteres");
    if (untrimmed.count(QLatin1Char('\n')) > kBioMaxBreaks)
        return QStringLiteral("Máximo de 5 quebras de linha");
    if (identity::bioHasContactDetails(untrimmed))
        return QStringLiteral("Sem telefone, rede social ou link na bio");
    return std::nullopt;
}

std::optional<int> IdentityRules::agePreview(std::optional<int> month, std::optional<int> year, const QDate &today)
{
    if (!month || !year || *month < 1 || *month > 12)
        return std::nullopt;
    // Stepping to the next month and one day back gives the last day for any month length,
    // December included. For March 2012 it is the 31st: on 30 March 2024 the age is 12 less one,
    // so 11, and on the 31st it is 12.
    const QDate lastDay = QDate(*year, *month, 1).addMonths(1).addDays(-1);
    int age = today.year() - *year;
    if (today.month() < *month || (today.month() == *month && today.day() < lastDay.day()))
        --age;
    return age;
}

std::optional<AgeBracket> IdentityRules::bracketOf(std::optional<int> age)
{
    if (!age)
        return std::nullopt;
    // The tests rely on their order: 17 stops at the second, 13 at the third, and only 14 and 15
    // reach the end.
    if (*age >= 18)
        return AgeBracket::adult;
    if (*age >= 16)
        return AgeBracket::age16to17;
    if (*age < 14)
        return AgeBracket::under14;
    return AgeBracket::age14to15;
}

} // namespace kelvra
