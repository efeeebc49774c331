#pragma once
// A word set beside a count, agreeing with it: "1 dia", "2 dias", "0 dias".

#include <QString>

namespace kelvra {

[[nodiscard]] inline QString countedWord(qint64 count, const QString &one, const QString &many)
{
    return count == 1 ? one : many;
}

} // namespace kelvra
