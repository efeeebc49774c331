#pragma once
// The entries of the ENEM question catalogue's three lists. Absent keys read as their
// defaults; a key holding a value of the wrong kind throws SimulationParseError.

#include "platform/json/json.h"

#include <QString>

namespace kelvra {

// How many questions one area has in one year.
struct EnemCombo {
    QString discipline;
    qint64 year = 0;
    qint64 count = 0;

    [[nodiscard]] static EnemCombo fromJson(const Json &json);
};

// A year that has questions ("count" is checked, not kept).
struct EnemYearInfo {
    qint64 year = 0;

    [[nodiscard]] static EnemYearInfo fromJson(const Json &json);
};

// An area of the catalogue: its "discipline" and "count" are checked, not kept; only the
// number of entries is used.
struct EnemDisciplineInfo {
    [[nodiscard]] static EnemDisciplineInfo fromJson(const Json &json);
};

} // namespace kelvra
