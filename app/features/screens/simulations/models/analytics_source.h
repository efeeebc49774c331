#pragma once
// Which simulations the performance dashboard counts: the wire value it sends as p_source
// and the label of its filter chip.

#include <QString>
#include <optional>

namespace kelvra {

enum class AnalyticsSource { all, olympiad, enem };

struct AnalyticsSourceExt {
    static constexpr AnalyticsSource members[] = {AnalyticsSource::all, AnalyticsSource::olympiad, AnalyticsSource::enem};
    // "olympiad" or "enem"; none for every source.
    [[nodiscard]] static std::optional<QString> wireValue(AnalyticsSource source);
    [[nodiscard]] static QString label(AnalyticsSource source);
};

} // namespace kelvra
