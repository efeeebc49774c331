#pragma once
// The one-line verdict of a result, shared by the hero and the share card so both tell
// the same story: the first matching row of the table decides title, subtitle, colour
// and icon (winner, lost duel, podium, rank, medal, then four score bands).

#include "features/screens/simulations/models/simulation_result_model.h"

#include <QColor>
#include <QString>
#include <optional>

namespace kelvra {

struct ResultHeadline {
    QString title;
    std::optional<QString> subtitle;
    QColor colour;
    char32_t icon = 0;

    [[nodiscard]] static ResultHeadline of(const SimulationResultModel &result);
    // "O esperado nesta prova era …" or "…% numa prova em que se espera …%."; none
    // without a reference.
    [[nodiscard]] static std::optional<QString> expectedLine(qint64 score, std::optional<qint64> expectedPct);
};

} // namespace kelvra
