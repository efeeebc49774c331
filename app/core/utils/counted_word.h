#pragma once
// A word set beside a count, agreeing with it as Portuguese writes it: "1 dia", "2 dias",
// "0 dias" (zero takes the plural), and the count in the locale's digits ("1.200 dias").

#include "core/utils/br_numbers.h"

#include <QString>

namespace kelvra {

[[nodiscard]] inline QString countedWord(qint64 count, const QString &one, const QString &many)
{
    return count == 1 || count == -1 ? one : many;
}

// The count and its word: counted(3, "dia", "dias") is "3 dias".
[[nodiscard]] inline QString counted(qint64 count, const QString &one, const QString &many)
{
    return brGrouped(count) + QLatin1Char(' ') + countedWord(count, one, many);
}

} // namespace kelvra
