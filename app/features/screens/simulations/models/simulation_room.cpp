/*
 * Parses a room row and answers questions about its settings and its progress. The row's columns
 * are checked strictly while parsing, but the settings map is kept as it came and interpreted at
 * each getter call, with defaults applied there. The start getters combine the stored status with
 * the server-corrected clock, so their answers can change while the room object stays the same.
 */
#include "features/screens/simulations/models/simulation_room.h"

#include "features/screens/simulations/models/room_json_equality.h"
#include "core/models/sim_json.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/models/simulation_duration_label.h"
#include "platform/async/clock.h"

namespace kelvra {

namespace {

// The settings map is read leniently: a value of another type reads as absent.
std::optional<qint64> roomSettingInt(const Json &config, const char *key)
{
    const auto it = config.find(key);
    return it == config.end() ? std::nullopt : sim_json::numberValue(*it);
}

std::optional<QString> roomSettingText(const Json &config, const char *key)
{
    const auto it = config.find(key);
    // The type check comes before the conversion, so a number stored under a text key gives no
    // value instead of an error.
    if (it == config.end() || !it->is_string())
        return std::nullopt;
    return it->get<QString>();
}

// Unlike roomSettingText, this does not drop a value for being something other than a string; it
// hands it to asText. The fallback serves only when the key does not count as present.
QString roomSettingAsText(const Json &config, const char *key, const QString &fallback)
{
    return sim_json::present(config, key) ? sim_json::asText(config, key) : fallback;
}

} // namespace

SimulationRoom SimulationRoom::fromJson(const Json &json)
{
    sim_json::requireObject(json, "a room");
    SimulationRoom r;
    r.id = sim_json::requiredText(json, "id");
    r.hostId = sim_json::requiredText(json, "host_id");
    r.code = sim_json::requiredText(json, "code");
    r.title = sim_json::text(json, "title", QStringLiteral("Simulado"));
    r.status = sim_json::text(json, "status", QStringLiteral("waiting"));
    r.maxMembers = sim_json::integer(json, "max_members", 10);
    r.currentMembersCount = sim_json::integer(json, "current_members_count", 0);
    r.expiresAt = sim_json::timestamp(json, "expires_at");
    r.startedAt = sim_json::timestamp(json, "started_at");
    r.finishedAt = sim_json::timestamp(json, "finished_at");
    // Two reads of a row without a creation time get different values here, which does not make
    // the rooms unequal because the comparison leaves this field out.
    r.createdAt = sim_json::timestamp(json, "created_at").value_or(Clock::now().toLocalTime());
    r.simulationConfig = sim_json::map(json, "simulation_config");
    return r;
}

QString SimulationRoom::simulationType() const
{
    return roomSettingAsText(simulationConfig, "simulation_type", QStringLiteral("olympiad"));
}

QString SimulationRoom::olympiadId() const
{
    return roomSettingAsText(simulationConfig, "olympiad_id", QString());
}

qint64 SimulationRoom::questionCount() const
{
    return roomSettingInt(simulationConfig, "question_count").value_or(10);
}

qint64 SimulationRoom::durationSecs() const
{
    return roomSettingInt(simulationConfig, "duration_seconds").value_or(3600);
}

QString SimulationRoom::order() const
{
    return roomSettingAsText(simulationConfig, "order", QStringLiteral("random"));
}

SimulationMode SimulationRoom::mode() const
{
    const auto it = simulationConfig.find("mode");
    // Passes the raw JSON value on, so an unknown mode name reads as classic, just like a missing
    // key.
    return it == simulationConfig.end() ? SimulationMode::classic : SimulationModeExt::parse(*it);
}

bool SimulationRoom::shuffleAlternatives() const
{
    return sim_json::trueUnlessFalse(simulationConfig, "shuffle_alternatives");
}

bool SimulationRoom::showProgress() const
{
    return sim_json::trueUnlessFalse(simulationConfig, "show_progress");
}

bool SimulationRoom::officialTime() const
{
    return sim_json::exactlyTrue(simulationConfig, "official_time");
}

std::optional<qint64> SimulationRoom::yearConfig() const
{
    return roomSettingInt(simulationConfig, "year");
}

qint64 SimulationRoom::stageConfig() const
{
    return roomSettingInt(simulationConfig, "stage").value_or(0);
}

qint64 SimulationRoom::levelConfig() const
{
    return roomSettingInt(simulationConfig, "level").value_or(0);
}

std::optional<QString> SimulationRoom::color() const
{
    return roomSettingText(simulationConfig, "color");
}

std::optional<QString> SimulationRoom::icon() const
{
    return roomSettingText(simulationConfig, "icon");
}

std::optional<QString> SimulationRoom::message() const
{
    return roomSettingText(simulationConfig, "message");
}

int SimulationRoom::secondsUntilStart() const
{
    if (status != QLatin1String("started") || !startedAt)
        return 0;
    const qint64 left = SimulationClock::now().msecsTo(*startedAt);
    if (left <= 0)
        return 0;
    // Adding 999 before the division rounds up: 1 ms left gives 1, 2000 ms gives 2 and 2001 ms
    // gives 3, so the countdown reaches 0 only when the start has come. A start 300 seconds away
    // shows 120. The cap is applied in 64 bits, before the narrowing to int.
    return int(std::min<qint64>((left + 999) / 1000, 120));
}

bool SimulationRoom::isStarting() const
{
    return status == QLatin1String("started") && secondsUntilStart() > 0;
}

// Together with isStarting() this splits the "started" status in two. A started room without a
// start time has nothing to count down to and lands here at once. No field changes when the
// countdown ends, so a screen has to ask again as time passes.
bool SimulationRoom::isStarted() const
{
    return status == QLatin1String("started") && secondsUntilStart() == 0;
}

bool SimulationRoom::isFinished() const
{
    return status == QLatin1String("finished") || status == QLatin1String("abandoned");
}

int SimulationRoom::stage() const
{
    if (status == QLatin1String("waiting"))
        return 0;
    if (status == QLatin1String("started"))
        return 1;
    // Any other status, an unknown one included, counts as over.
    return 2;
}

QString SimulationRoom::durationLabel() const
{
    return simulationDurationLabel(durationSecs());
}

// Every field that qHash mixes in is compared here, as equal rooms must have equal hashes; a field
// added to the hash has to be added here too. The settings are not hashed, so rooms that differ
// only in them share a hash and are told apart by this comparison.
bool operator==(const SimulationRoom &a, const SimulationRoom &b)
{
    return a.id == b.id && a.code == b.code && a.status == b.status && a.startedAt == b.startedAt
        && a.expiresAt == b.expiresAt && a.title == b.title && a.maxMembers == b.maxMembers
        && a.currentMembersCount == b.currentMembersCount
        && room_json::sameEntries(a.simulationConfig, b.simulationConfig);
}


} // namespace kelvra
