#pragma once
// The figures of one exported period: totals, minutes per activity and the leading tags,
// all in whole minutes.

#include <QList>
#include <QPair>
#include <QString>

namespace kelvra {

struct HistoryStats {
    int totalMinutes = 0;
    int totalSessions = 0;
    int averageMinutes = 0;
    // Activity key → minutes, in the order the source listed them.
    QList<QPair<QString, int>> byActivity;
    // At most five (tag, minutes), most first.
    QList<QPair<QString, int>> topTags;
    int longestSessionMinutes = 0;
    int uniqueDays = 0;

    [[nodiscard]] static HistoryStats empty() { return {}; }
    // «59min», «1h», «1h 15min».
    [[nodiscard]] QString totalTimeFormatted() const { return formatMinutes(totalMinutes); }
    [[nodiscard]] static QString formatMinutes(int minutes);

    friend bool operator==(const HistoryStats &, const HistoryStats &) = default;
};

} // namespace kelvra
