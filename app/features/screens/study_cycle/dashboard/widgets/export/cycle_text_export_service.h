#pragma once
// The cycle dashboard on screen as a plain-text report or a JSON document. Both read the
// dashboard, its range and the student's name only and return one text; the report's
// footer names the build's web site, the JSON its generation time (local, no zone). A
// section whose list is empty is left out with its heading in the report; the JSON keeps
// every key (an empty array, or null for a value that is absent).

#include "core/db/dashboard_range.h"
#include "core/db/study_cycle_dashboard.h"

#include <QString>
#include <optional>

namespace kelvra {

class CycleTextExportService {
public:
    static constexpr char kSchema[] = "kelvra.study_cycle.dashboard/1";

    // The web address of the footer: the build's web site unless given.
    CycleTextExportService();
    explicit CycleTextExportService(QString webAddress);

    [[nodiscard]] QString buildText(const StudyCycleDashboard &dashboard, DashboardRange range,
                                    const std::optional<QString> &name) const;
    [[nodiscard]] QString buildJson(const StudyCycleDashboard &dashboard, DashboardRange range,
                                    const std::optional<QString> &name) const;

    // «1.3»: one decimal, halves up, a decimal point.
    [[nodiscard]] static QString oneDecimal(double value);
    // Topics never opened per week left (all of them when no week is left).
    [[nodiscard]] static double topicsPerWeekNeeded(const DashPace &pace);

private:
    QString m_webAddress;
};

} // namespace kelvra
