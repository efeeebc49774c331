#pragma once
// What the room edit sheet edits: the values taken once from the room as it was when the
// sheet opened, the bounds and presets that the room's mode and type give, which fields
// the sheet offers, and the patch of what changed, in the backend's key order. Plain
// values: no I/O, no widgets.

#include "features/screens/simulations/models/simulation_room.h"
#include "platform/json/json.h"

#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct RoomEditFields {
    bool count = false;
    bool time = false;
    bool order = false;     // the easy-to-hard switch
    bool group = false;     // the block of group rooms: show progress and style
    bool members = false;
    bool shuffle = false;
    friend bool operator==(const RoomEditFields &, const RoomEditFields &) = default;
};

class RoomEditValues {
public:
    static constexpr qint64 kDefaultMemberCap = 10;

    // memberCap: the largest member limit the host may set (10 when none is known).
    RoomEditValues(SimulationRoom room, qint64 listedMembers, qint64 memberCap = kDefaultMemberCap);

    QString title;
    qint64 count = 10;
    qint64 duration = 3600;
    qint64 members = 10;
    bool showProgress = true;
    bool shuffle = true;
    bool progressive = false;
    std::optional<QString> color;
    std::optional<QString> icon;
    QString message;

    [[nodiscard]] const SimulationRoom &room() const { return m_room; }
    [[nodiscard]] RoomEditFields fields() const;
    [[nodiscard]] qint64 minCount() const;
    [[nodiscard]] qint64 maxCount() const;
    [[nodiscard]] QList<qint64> presets() const;
    [[nodiscard]] qint64 minDuration() const;
    [[nodiscard]] qint64 maxDuration() const;
    [[nodiscard]] bool customDuration() const;
    [[nodiscard]] qint64 minMembers() const { return m_minMembers; }
    [[nodiscard]] qint64 maxMembers() const { return m_maxMembers; }

    // The count clamped to its bounds; a duration below the new minimum rises to the
    // first preset at or above it (the last preset when none is). Never lowers it.
    void setCount(qint64 value);

    // Only what differs from the room at opening, trimmed texts trimmed, null for a
    // cleared colour or icon, nothing for a field the mode hides.
    [[nodiscard]] Json patch() const;

private:
    [[nodiscard]] bool isGroup() const { return m_room.maxMembers != 1; }

    SimulationRoom m_room;
    qint64 m_minMembers = 2;
    qint64 m_maxMembers = 10;
};

} // namespace kelvra
