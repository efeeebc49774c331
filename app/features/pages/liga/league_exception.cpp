#include "features/pages/liga/league_exception.h"

namespace kelvra {

LeagueException::LeagueException(QString code)
    : std::runtime_error(QStringLiteral("LeagueException(%1)").arg(code).toStdString())
    , m_code(std::move(code))
{
}

QString LeagueException::toString() const
{
    return QStringLiteral("LeagueException(") + m_code + QLatin1Char(')');
}

QString LeagueException::message() const
{
    static const std::pair<const char *, const char *> kMessages[] = {
        {"invalid_name", "Esse nome não vale. Use de 3 a 30 caracteres, sem telefone, link ou @."},
        {"invalid_code", "Código não encontrado. Confere com quem criou a liga."},
        {"already_member", "Você já está nessa liga."},
        {"league_full", "Essa liga está cheia."},
        {"rankings_off", "Você está fora dos rankings. Ative em Configurações para usar ligas."},
        {"rate_limited", "Muitas tentativas seguidas. Espere um pouco e tente de novo."},
        {"not_owner", "Você não pode fazer isso nessa liga."},
        {"not_member", "Você não pode fazer isso nessa liga."},
        {"not_allowed", "Sua conta não pode usar ligas agora."},
    };
    for (const auto &[code, text] : kMessages)
        if (m_code == QLatin1String(code))
            return QString::fromUtf8(text);
    return QStringLiteral("Não deu certo agora. Tenta de novo daqui a pouco.");
}

} // namespace kelvra
