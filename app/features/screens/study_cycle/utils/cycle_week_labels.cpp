/*
 * Turns weekday numbers, enum values and lengths into fixed Portuguese labels. The weekday
 * functions read two parallel tables through one clamped index; the commitment functions are
 * independent of them.
 */
#include "features/screens/study_cycle/utils/cycle_week_labels.h"

#include <algorithm>
#include <array>

namespace kelvra {

namespace {
// Both tables start on Sunday and must keep the same order, since the same index reads either.
constexpr std::array<const char *, 7> kWeekShort{"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};
constexpr std::array<const char *, 7> kWeekLong{"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};

// Clamps before the unsigned cast: -1 becomes 0 and 9 becomes 6, so at() cannot throw.
std::size_t weekIndex(int weekday)
{
    return std::size_t(std::clamp(weekday, 0, 6));
}
} // namespace

QString cycleWeekdayShort(int weekday)
{
    return QString::fromUtf8(kWeekShort.at(weekIndex(weekday)));
}

QString cycleWeekdayLong(int weekday)
{
    return QString::fromUtf8(kWeekLong.at(weekIndex(weekday)));
}

QString cycleWeekdayLongLower(int weekday)
{
    return cycleWeekdayLong(weekday).toLower();
}

QString commitmentFrequencyLabel(CommitmentFrequency frequency)
{
    // Without a default, compilers can warn when a new enumerator is not handled; the return after
    // the switch covers values outside the enum.
    switch (frequency) {
    case CommitmentFrequency::weekly:
        return QStringLiteral("Toda semana");
    case CommitmentFrequency::biweekly:
        return QStringLiteral("A cada 2 semanas");
    case CommitmentFrequency::monthly:
        return QStringLiteral("1 vez por mês");
    case CommitmentFrequency::automatic:
        return QStringLiteral("No ritmo da prova");
    }
    return QStringLiteral("Toda semana");
}

QString commitmentIntentLabel(BlockIntent intent)
{
    switch (intent) {
    case BlockIntent::teoria:
        return QStringLiteral("Teoria");
    case BlockIntent::questoes:
        return QStringLiteral("Questões");
    case BlockIntent::revisao:
        return QStringLiteral("Revisão");
    case BlockIntent::correcao:
        return QStringLiteral("Correção");
    case BlockIntent::resumo:
        return QStringLiteral("Resumo");
    case BlockIntent::simulado:
        return QStringLiteral("Simulado");
    }
    return QStringLiteral("Teoria");
}

QString commitmentDurationLabel(int minutes)
{
    // Zero also divides by 60, so the positive test makes it read 0min instead of 0h.
    if (minutes > 0 && minutes % 60 == 0)
        return QStringLiteral("%1h").arg(minutes / 60);
    return QStringLiteral("%1min").arg(minutes);
}

} // namespace kelvra
