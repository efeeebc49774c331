#pragma once
// What both layouts of the cycle dashboard share: the card frames with their titles,
// subtitles and accents, and the actions the views reach (the screen carries them out).

#include "core/db/study_cycle_dashboard.h"

#include <QColor>
#include <QString>
#include <functional>

class QWidget;
#include <optional>

namespace kelvra {

class DashCard;


struct CycleDashActions {
    // A tap on a group: that group, or all groups when it is the chosen one.
    std::function<void(const QString &groupId)> toggleGroup;
    std::function<void()> openCycle; // «/ciclo-de-estudos»
};

// «semana de 05/03».
[[nodiscard]] QString cycleDashWeekSubtitle(const DashWeek &week);

// A card of the dashboard; body null: the kit's empty block of the given height.
[[nodiscard]] DashCard *cycleDashCard(char32_t icon, const QString &title, const QColor &accent, QWidget *body,
                                      const QString &subtitle, bool wide, int emptyHeight = 140);

} // namespace kelvra
