#pragma once
// A titled row of choice chips for the cycle's time sheets: each chip carries its value in
// the "choice" property and is announced as "<section>: <label>"; a press hands the value
// to onPick. The caller keeps the chips to paint their selection.

#include "core/widgets/planning/planning_chip.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

class QWidget;

namespace kelvra {

struct CycleChipSection {
    QWidget *box = nullptr;
    QList<PlanningChip *> chips;
};

[[nodiscard]] CycleChipSection cycleChipSection(const QString &section, const QString &title,
                                                const QList<std::pair<QString, int>> &choices, std::function<void(int)> onPick);

} // namespace kelvra
