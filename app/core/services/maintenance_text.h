#pragma once
// The Portuguese wording of maintenance times, durations and scopes. Every wall-clock
// value is on the Brasília clock (UTC minus 3 h, no daylight saving), whatever the
// machine's own zone; every function is pure and takes the instants it needs.

#include "core/services/maintenance_feature.h"
#include "core/services/maintenance_status.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>

namespace kelvra {

class MaintenanceText {
public:
    static constexpr int kBrasiliaOffsetSeconds = -3 * 3600;

    // The instant on the Brasília wall clock (an offset of −3 h).
    [[nodiscard]] static QDateTime toBrasilia(const QDateTime &instant);
    // "09:05".
    [[nodiscard]] static QString clock(const QDateTime &instant);
    // "9h", "14h", "14h05".
    [[nodiscard]] static QString spokenClock(const QDateTime &instant);
    // "hoje", "amanhã", "ontem", else "07/03", by Brasília calendar days from now.
    [[nodiscard]] static QString dayLabel(const QDateTime &instant, const QDateTime &now);
    // "amanhã às 14h".
    [[nodiscard]] static QString absolute(const QDateTime &instant, const QDateTime &now);
    // "agora", "em instantes", "daqui a 5 minutos", "daqui a 1 hora", "daqui a 2 dias".
    [[nodiscard]] static QString relative(std::chrono::milliseconds duration);
    // "hoje, 14:00 → 16:00".
    [[nodiscard]] static QString range(const MaintenanceWindow &window, const QDateTime &now);
    // "01:02:03", "00:59"; negative gives "00:00".
    [[nodiscard]] static QString countdown(std::chrono::milliseconds duration);
    // "cerca de 30 minutos", "cerca de 2 horas" (quarters below 45 min, hours up to 24).
    [[nodiscard]] static QString approximateLength(std::chrono::milliseconds duration);
    // "o Kelvra" for none or all; one label; else "a, b e c".
    [[nodiscard]] static QString featureList(const QList<MaintenanceFeature> &features);
    [[nodiscard]] static QString defaultTitle(const QList<MaintenanceFeature> &features);
    [[nodiscard]] static QString defaultSummary(const std::optional<QDateTime> &returnsAt, bool wholeApp);
};

} // namespace kelvra
