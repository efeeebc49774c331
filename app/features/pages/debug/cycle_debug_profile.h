#pragma once
// The study profiles a generated cycle dashboard can imitate, from a student who barely
// studies to one who studies only at weekends. The order matters: a profile's position
// goes into every seed of its generated data.

#include <QString>
#include <array>
#include <optional>

namespace kelvra {

enum class CycleDebugProfile { pouco, muito, alto, diario, semanal };

inline constexpr std::array<CycleDebugProfile, 5> kCycleDebugProfiles{
    CycleDebugProfile::pouco, CycleDebugProfile::muito, CycleDebugProfile::alto, CycleDebugProfile::diario,
    CycleDebugProfile::semanal};

struct CycleDebugProfileSpec {
    int position = 0;
    QString label;
    QString description;
    double chance = 0;       // of studying on an allowed day
    int minMinutes = 0;
    int maxMinutes = 0;
    int weeklyTargetHours = 0;
    int groups = 0;
    int topicsPerSubject = 0;
    bool weekendsOnly = false;
};

[[nodiscard]] CycleDebugProfileSpec cycleDebugProfileSpec(CycleDebugProfile profile);

} // namespace kelvra
