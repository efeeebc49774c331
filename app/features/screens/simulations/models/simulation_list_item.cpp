/*
 * Reads one row of the simulation list and derives from it what a list shows and where a tap
 * leads. The row mixes rooms and other simulations, so the state tests combine isRoom with the
 * status text, and the labels and routes build on those tests. Whether a started room is still
 * counting down depends on SimulationClock, so the answers can change with time while the row
 * stays the same.
 */
#include "features/screens/simulations/models/simulation_list_item.h"

#include "core/models/sim_json.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "core/models/simulation_parse_error.h"

#include <QUrl>

namespace kelvra {

namespace {

// A date-time read from its text form; unparsable reads as none, never a failure.
std::optional<QDateTime> listItemTime(const Json &json, const char *key)
{
    const auto it = json.find(key);
    return it == json.end() ? std::nullopt : sim_json::parseIso(*it);
}

// Strict, unlike the date reader above: absent or null gives none, whole and fractional numbers
// both pass, but a number sent as text, such as "7.5", throws.
std::optional<double> listItemReal(const Json &json, const char *key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return std::nullopt;
    if (!it->is_number())
        throw SimulationParseError(QStringLiteral("\"%1\" must be a number or null").arg(QLatin1String(key)));
    return it->get<double>();
}

} // namespace

SimulationListItem SimulationListItem::fromJson(const Json &json)
{
    using namespace sim_json;
    requireObject(json, "a simulation row");
    SimulationListItem item;
    item.id = requiredText(json, "id");
    item.kind = text(json, "kind", item.kind);
    item.title = optionalText(json, "title");
    item.status = text(json, "status", item.status);
    item.roomId = optionalText(json, "room_id");
    item.totalQuestions = integer(json, "total_questions", 0);
    item.totalCorrect = integer(json, "total_correct", 0);
    // A row without a score reads as 0.0, so a missing score cannot be told from a real zero
    // afterwards.
    item.finalScore = listItemReal(json, "final_score").value_or(0.0);
    // One hour stands in when the row names no duration.
    item.durationSeconds = integer(json, "duration_seconds", 3600);
    item.startedAt = listItemTime(json, "started_at");
    item.myAnswered = optionalInt(json, "my_answered");
    item.completedAt = listItemTime(json, "completed_at");
    item.createdAt = listItemTime(json, "created_at");
    item.olympiadShortName = optionalText(json, "olympiad_short_name");
    item.simulationType = text(json, "simulation_type", item.simulationType);
    item.discipline = optionalText(json, "discipline");
    item.roomCode = optionalText(json, "room_code");
    item.roomMaxMembers = optionalInt(json, "room_max_members");
    item.roomMembersCount = optionalInt(json, "room_members_count");
    item.isHost = optionalBool(json, "is_host").value_or(false);
    // A row that names no mode goes through the same parser as "classic".
    item.mode = SimulationModeExt::parse(text(json, "mode", QStringLiteral("classic")));
    item.color = optionalText(json, "color");
    item.icon = optionalText(json, "icon");
    item.medal = optionalText(json, "medal");
    // Sent with the row and not kept, but a wrong type still fails it.
    checkText(json, "type");
    checkNumber(json, "time_spent_seconds");
    checkText(json, "olympiad_id");
    checkText(json, "olympiad_name");
    checkText(json, "olympiad_slug");
    checkText(json, "room_status");
    return item;
}

bool SimulationListItem::isWaitingRoom() const
{
    return isRoom() && status == QLatin1String("waiting");
}

// Covers the countdown: the status is already "started" but the start lies ahead. The comparison
// uses the corrected clock, so a wrong device time does not shift it. Without a start time the
// room counts as started.
bool SimulationListItem::isStartingRoom() const
{
    return isRoom() && status == QLatin1String("started") && startedAt && *startedAt > SimulationClock::now();
}

// Defined as the rest of the "started" rooms, so each of them is either starting or started, never
// both.
bool SimulationListItem::isStartedRoom() const
{
    return isRoom() && status == QLatin1String("started") && !isStartingRoom();
}

bool SimulationListItem::isWaitingResults() const
{
    return isRoom() && status == QLatin1String("submitted_waiting");
}

// The status "created" counts whatever the kind of row; the waiting, starting, started and results
// tests hold for rooms only.
bool SimulationListItem::isOngoing() const
{
    return isWaitingRoom() || isStartingRoom() || isStartedRoom() || isWaitingResults() || isInProgress()
        || status == QLatin1String("created");
}

// For a room row the row's own id is the room's id; other rows point to their room through roomId,
// which may be none.
std::optional<QString> SimulationListItem::navigableRoomId() const
{
    if (isRoom())
        return id;
    return roomId;
}

// Encodes the separators too, so an id cannot add a path step: "a/b" becomes "a%2Fb". The encoded
// form is plain ASCII, so reading it as Latin-1 loses nothing.
QString simRouteSegment(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Rows without a room lead to the overview. The waiting and starting states, like those not named
// here, fall through to the room page; once the start time passes, the same row leads to the exam.
QString SimulationListItem::targetRoute() const
{
    const auto room = navigableRoomId();
    if (!room)
        return QStringLiteral("/simulations");
    if (isWaitingResults())
        return QStringLiteral("/simulations/waiting-results/") + simRouteSegment(*room);
    if (isStartedRoom())
        return QStringLiteral("/simulations/exam/") + simRouteSegment(*room);
    return QStringLiteral("/simulations/room/") + simRouteSegment(*room);
}

std::optional<QString> SimulationListItem::historyRoute() const
{
    if (!isEnded())
        return std::nullopt;
    const auto room = navigableRoomId();
    // An ended simulation without a room still gets a route, to the general history page.
    return room ? QStringLiteral("/simulations/history/") + simRouteSegment(*room) : QStringLiteral("/simulations/history");
}

bool SimulationListItem::isDeletable() const
{
    return kind == QLatin1String("simulation") && isEnded();
}

// The tests run from the room states to the general ones, and the first match decides. A status
// that none of them knows is shown as it came.
QString SimulationListItem::statusLabel() const
{
    if (isWaitingResults())
        return QStringLiteral("Aguardando resultados");
    if (isStartingRoom())
        return QStringLiteral("Iniciando em 30s...");
    if (isStartedRoom()) {
        // Progress needs both figures: 12 answered of 30 shows "12 de 30", while a missing count
        // or a total of 0 leaves the plain text.
        if (myAnswered && totalQuestions > 0)
            return QStringLiteral("Prova em andamento · %1 de %2 marcadas").arg(*myAnswered).arg(totalQuestions);
        return QStringLiteral("Prova em andamento");
    }
    if (isWaitingRoom() || status == QLatin1String("created"))
        return QStringLiteral("Aguardando início");
    if (isInProgress())
        return QStringLiteral("Em andamento");
    if (isCompleted())
        return QStringLiteral("Concluído");
    if (isExpired())
        return QStringLiteral("Tempo esgotado");
    if (isAbandoned())
        return QStringLiteral("Abandonado");
    return status;
}

QString SimulationListItem::displayTitle() const
{
    const QString trimmed = title.value_or(QString()).trimmed();
    // Only the first letter is raised and the rest stays as typed: "prova de física" becomes
    // "Prova de física". A title of blanks counts as missing and falls back to the olympiad's
    // short name.
    if (!trimmed.isEmpty())
        return trimmed.left(1).toUpper() + trimmed.mid(1);
    return olympiadShortName.value_or(QStringLiteral("Simulado"));
}

QString SimulationListItem::scoreLabel() const
{
    // With no questions there is nothing to score, so a dash stands in place of "0/0".
    if (totalQuestions == 0)
        return QStringLiteral("-");
    return QStringLiteral("%1/%2").arg(totalCorrect).arg(totalQuestions);
}

} // namespace kelvra
