#pragma once
// The texts the cycle's time sheets (study windows, weekly commitments, the mock-exam
// event) show for a weekday, a commitment's frequency and intent and a commitment's
// length. Weekdays are 0 = Sunday .. 6 = Saturday; a weekday outside that range reads as
// the nearest end of it.

#include "core/models/study_block.h"
#include "features/screens/study_cycle/models/study_cycle_enums.h"

#include <QString>

namespace kelvra {

[[nodiscard]] QString cycleWeekdayShort(int weekday);     // «Dom» .. «Sáb»
[[nodiscard]] QString cycleWeekdayLong(int weekday);      // «Domingo» .. «Sábado»
[[nodiscard]] QString cycleWeekdayLongLower(int weekday); // «domingo» .. «sábado»

// «Toda semana», «A cada 2 semanas», «1 vez por mês», «No ritmo da prova».
[[nodiscard]] QString commitmentFrequencyLabel(CommitmentFrequency frequency);
// The short names of a commitment's intent: «Teoria», «Questões», «Revisão», «Correção»,
// «Resumo», «Simulado» (the block cards say more: blockIntentLabel).
[[nodiscard]] QString commitmentIntentLabel(BlockIntent intent);
// A commitment's length as its chip reads it: whole hours as «2h», anything else in
// minutes («90min», «45min»).
[[nodiscard]] QString commitmentDurationLabel(int minutes);

} // namespace kelvra
