/*
 * Words the daily limit and the sentence around it in Portuguese, with neutral wording when the
 * guardian's name or the limit is absent.
 */
#include "features/screens/time_up/time_up_texts.h"

namespace kelvra {

QString timeUpLimitText(std::optional<int> limitMinutes)
{
    if (!limitMinutes)
        return QStringLiteral("um limite");
    // 90 splits into 1 and 30 and reads «1 h 30 min»; 60 reads «1 hora»; 0 takes the branch
    // without hours and reads «0 minutos».
    const int hours = *limitMinutes / 60;
    const int rest = *limitMinutes % 60;
    if (hours == 0)
        return QString::number(rest) + QStringLiteral(" minutos");
    if (rest != 0)
        return QStringLiteral("%1 h %2 min").arg(hours).arg(rest);
    if (hours == 1)
        return QStringLiteral("1 hora");
    return QString::number(hours) + QStringLiteral(" horas");
}

QString timeUpSentence(const std::optional<QString> &guardianName, std::optional<int> limitMinutes)
{
    return guardianName.value_or(QStringLiteral("Seu responsável")) + QStringLiteral(" definiu ")
           + timeUpLimitText(limitMinutes)
           + QStringLiteral(" de Kelvra por dia. O app volta amanhã, e o que você estudou hoje já está salvo.");
}

} // namespace kelvra
