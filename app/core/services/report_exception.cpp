/*
 * Carries the code of a failed report call and looks up the Portuguese text for it in a fixed
 * table.
 */
#include "core/services/report_exception.h"

#include <array>
#include <utility>

namespace kelvra {

// The base is initialized before m_code, so the code is copied for what() before it is moved from.
ReportException::ReportException(QString code) : std::runtime_error(code.toStdString()), m_code(std::move(code)) {}

QString ReportException::toString() const
{
    return QStringLiteral("ReportException(%1)").arg(m_code);
}

QString ReportException::messageFor(const QString &code)
{
    // A code without a row here gets the general text at the end. The array size must grow with
    // each added row.
    static const std::array<std::pair<const char *, const char *>, 7> kMessages{{
        {"already_reported", "Você já denunciou isso e a equipe ainda está analisando."},
        {"rate_limit_exceeded", "Você enviou muitas denúncias em pouco tempo. Tente de novo mais tarde."},
        {"target_not_found", "Não achamos mais o que você quis denunciar."},
        {"cannot_report_self", "Você não pode denunciar o seu próprio perfil."},
        {"description_required", "Conte o que aconteceu, com pelo menos 10 letras."},
        {"description_too_long", "A descrição passou de 1000 letras."},
        {kNetworkError, "Sem conexão. Confira a internet e tente de novo."},
    }};
    for (const auto &[known, message] : kMessages) {
        // The texts hold accented letters in UTF-8, which a Latin-1 conversion would garble.
        if (code == QLatin1String(known))
            return QString::fromUtf8(message);
    }
    return QStringLiteral("Não deu para enviar agora. Tente de novo em instantes.");
}

} // namespace kelvra
