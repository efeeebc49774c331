/*
 * Copies a room's settings into editable fields, derives their limits and reduces the edits to a
 * JSON patch. The room itself stays unchanged in m_room, the baseline for both the mode rules and
 * the comparisons in patch(). The least duration depends on the edited count, so count changes
 * belong in setCount(), which adjusts both.
 */
#include "features/screens/simulations/widgets/lobby/room_edit_values.h"

#include <algorithm>

namespace kelvra {

namespace {
// Durations in seconds. Each list must stay ascending and non-empty, because setCount() takes the
// first match and falls back to last().
const QList<qint64> kLightningPresets{600, 900};
const QList<qint64> kEnemPresets{600, 900, 1200, 1800, 2700, 3600, 5400, 7200, 10800, 14400, 16200, 18000, 19800};
const QList<qint64> kOlympiadPresets{600, 900, 1200, 1800, 2700, 3600, 5400, 7200, 10800, 14400};
constexpr qint64 kLeastDuration = 300;
constexpr qint64 kSecondsPerQuestion = 60;
const QString kProgressive = QStringLiteral("progressive");
} // namespace

RoomEditValues::RoomEditValues(SimulationRoom room, qint64 listedMembers, qint64 memberCap) : m_room(std::move(room))
{
    title = m_room.title;
    count = m_room.questionCount();
    duration = m_room.durationSecs();
    members = m_room.maxMembers;
    showProgress = m_room.showProgress();
    shuffle = m_room.shuffleAlternatives();
    progressive = m_room.order() == kProgressive;
    color = m_room.color();
    icon = m_room.icon();
    // A missing note and an empty one both become an empty string; patch() converts the same way,
    // so an untouched note is no change.
    message = m_room.message().value_or(QString());
    // The limit cannot drop below the members already listed: 4 listed gives 4, while 0 or 1 gives
    // 2.
    m_minMembers = std::max<qint64>(2, listedMembers);
    // Keeps the range from inverting: with 12 listed and a cap of 10, both bounds are 12.
    m_maxMembers = std::max(memberCap, m_minMembers);
}

RoomEditFields RoomEditValues::fields() const
{
    const SimulationMode mode = m_room.mode();
    const bool official = mode == SimulationMode::official;
    const bool duel = mode == SimulationMode::duel;
    const bool lightning = mode == SimulationMode::lightning;
    // A group lightning room, for instance, offers everything except order; an official room with
    // a limit of 1 offers nothing.
    return {.count = !official && !duel,
            .time = !official,
            .order = !official && !lightning,
            .group = isGroup(),
            .members = isGroup() && !duel,
            .shuffle = isGroup() && !official};
}

qint64 RoomEditValues::minCount() const
{
    return m_room.mode() == SimulationMode::lightning ? 5 : 1;
}

qint64 RoomEditValues::maxCount() const
{
    if (m_room.mode() == SimulationMode::lightning)
        return 10;
    return m_room.isEnem() ? 90 : 50;
}

QList<qint64> RoomEditValues::presets() const
{
    if (m_room.mode() == SimulationMode::lightning)
        return kLightningPresets;
    return m_room.isEnem() ? kEnemPresets : kOlympiadPresets;
}

qint64 RoomEditValues::minDuration() const
{
    // 3 questions need 180 seconds but get the floor of 300; 10 questions give 600.
    return std::max(kLeastDuration, kSecondsPerQuestion * count);
}

qint64 RoomEditValues::maxDuration() const
{
    // These equal the last entries of the Enem and Olympiad presets, so change them together.
    return m_room.isEnem() ? 19800 : 14400;
}

bool RoomEditValues::customDuration() const
{
    return m_room.mode() != SimulationMode::lightning;
}

void RoomEditValues::setCount(qint64 value)
{
    count = std::clamp(value, minCount(), maxCount());
    // Read after count is assigned, since minDuration() uses it.
    const qint64 least = minDuration();
    if (duration >= least)
        return;
    const QList<qint64> list = presets();
    const auto it = std::find_if(list.cbegin(), list.cend(), [least](qint64 p) { return p >= least; });
    // For an Enem room at 1800 seconds, raising the count to 40 makes the least 2400, and the
    // duration becomes 2700.
    duration = it != list.cend() ? *it : list.last();
}

Json RoomEditValues::patch() const
{
    const SimulationMode mode = m_room.mode();
    const bool official = mode == SimulationMode::official;
    const bool lightning = mode == SimulationMode::lightning;
    const bool group = isGroup();
    // A cleared value is sent as an explicit null, which keeps it distinct from an unchanged one,
    // whose key is left out.
    const auto optionalText = [](const std::optional<QString> &v) { return v ? Json(*v) : Json(nullptr); };
    Json out = Json::object();
    if (const QString t = title.trimmed(); t != m_room.title)
        out["title"] = t;
    if (count != m_room.questionCount())
        out["question_count"] = count;
    if (duration != m_room.durationSecs())
        out["duration_seconds"] = duration;
    if (group && members != m_room.maxMembers)
        out["max_members"] = members;
    if (group && showProgress != m_room.showProgress())
        out["show_progress"] = showProgress;
    if (group && !official && shuffle != m_room.shuffleAlternatives())
        out["shuffle_alternatives"] = shuffle;
    // Compares as a yes or no, so a room whose order is some other string is not patched unless
    // the switch was turned on.
    if (!official && !lightning && progressive != (m_room.order() == kProgressive))
        out["order"] = progressive ? "progressive" : "random";
    if (group && color != m_room.color())
        out["color"] = optionalText(color);
    if (group && icon != m_room.icon())
        out["icon"] = optionalText(icon);
    // A cleared note goes out as an empty string, not as null like the colour and icon.
    if (const QString note = message.trimmed(); group && note != m_room.message().value_or(QString()))
        out["message"] = note;
    return out;
}

} // namespace kelvra
