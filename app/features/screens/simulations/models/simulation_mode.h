#pragma once
// The kind of a simulation. The member order is an index: per-mode tables (colours,
// icons) are looked up by it, so members are only ever added at the end.

#include "platform/json/json.h"

#include <QString>

namespace kelvra {

enum class SimulationMode { classic, lightning, duel, official, weekly, practice };

struct SimulationModeExt {
    static constexpr SimulationMode all[] = {SimulationMode::classic,  SimulationMode::lightning,
                                             SimulationMode::duel,     SimulationMode::official,
                                             SimulationMode::weekly,   SimulationMode::practice};
    [[nodiscard]] static constexpr int index(SimulationMode mode) { return int(mode); }
    // The name on the wire (create_room, room settings, the "mode" query of links).
    [[nodiscard]] static QString name(SimulationMode mode);
    [[nodiscard]] static QString label(SimulationMode mode);
    // "SimulationMode.duel", for logs.
    [[nodiscard]] static QString debugText(SimulationMode mode);
    // A wire name in exactly this case gives its member; anything else, none included,
    // gives classic. A non-text value is read by its text form.
    [[nodiscard]] static SimulationMode parse(const QString &text);
    [[nodiscard]] static SimulationMode parse(const Json &raw);
};

} // namespace kelvra
