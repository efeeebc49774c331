/*
 * Parses a week of missions from JSON and turns their raw counts into colours, icons, fractions
 * and Portuguese labels. WeeklyMissionsData::fromJson settles the week's dates, then hands each
 * array item to WeeklyMission::fromJson, and an exception from one item abandons the whole week.
 * The label methods work from progress, targetValue and triggerType at call time and store
 * nothing. Both copy methods leave the original as it was and return a changed value.
 */
#include "features/user/profile/models/weekly_missions_data.h"

#include "core/utils/study_day.h"
#include "features/user/profile/models/profile_json.h"
#include "platform/async/clock.h"

#include <algorithm>
#include <array>

namespace kelvra {

namespace {
constexpr QRgb kMissionDefaultColor = 0xFF8B45A3;
// The same glyph as the "target" entry below, so an unknown icon key looks like a missing one,
// which the parser reads as "target".
constexpr char32_t kMissionDefaultGlyph = 0xE180;

struct MissionUnit {
    const char *trigger;
    const char *one;  // UTF-8
    const char *many; // UTF-8
};
// The focus trigger has no row because remainingLabel words it as time before it reaches this
// table. A trigger without a row gets a label with no unit.
constexpr std::array<MissionUnit, 5> kMissionUnits{{{"questions_answered", "questão", "questões"},
                                                    {"correct_answers", "acerto", "acertos"},
                                                    {"active_days", "dia", "dias"},
                                                    {"pomodoro_cycles", "ciclo", "ciclos"},
                                                    {"simulations_completed", "simulado", "simulados"}}};

struct MissionIcon {
    const char *key;
    char32_t glyph;
};
constexpr std::array<MissionIcon, 8> kMissionIcons{{{"quiz", 0xE082},
                                                    {"target", 0xE180},
                                                    {"timer", 0xE1E0},
                                                    {"flame", 0xE0D2},
                                                    {"bolt", 0xE1B4},
                                                    {"repeat", 0xE146},
                                                    {"calendar", 0xE2B7},
                                                    {"clipboard", 0xE086}}};

bool isFocusTrigger(const QString &trigger)
{
    return trigger == QLatin1String("focus_seconds");
}

// «1h30min», «45min», «2h».
QString missionHours(qint64 seconds)
{
    // Both divisions truncate, so leftover seconds are dropped: 5400 gives h = 1 and m = 30, and
    // 7259 gives "2h".
    const qint64 h = seconds / 3600;
    const qint64 m = (seconds % 3600) / 60;
    if (h == 0)
        return QStringLiteral("%1min").arg(m);
    if (m == 0)
        return QStringLiteral("%1h").arg(h);
    return QStringLiteral("%1h%2min").arg(h).arg(m);
}
} // namespace

WeeklyMission WeeklyMission::fromJson(const Json &object)
{
    using namespace profile_json;
    // The week's loop passes array items on unchecked, so this is where an item such as a string
    // or a number is turned away.
    if (!object.is_object())
        throw ProfileParseError("a mission is not an object");
    WeeklyMission m;
    m.code = textOr(object, "code", {});
    m.title = textOr(object, "title", {});
    m.description = textOr(object, "description", {});
    m.icon = textOr(object, "icon", QStringLiteral("target"));
    m.iconColor = colorFromHex(text(object, "icon_color_hex"));
    m.triggerType = textOr(object, "trigger_type", {});
    // A missing target counts as 1, but a 0 or negative one that was sent is kept as it is, which
    // is why progressPercent guards its division.
    m.targetValue = strictInteger(object, "target_value").value_or(1);
    m.progress = strictInteger(object, "progress").value_or(0);
    m.xpReward = strictInteger(object, "xp_reward").value_or(0);
    m.isCompleted = flagOr(object, "is_completed", false);
    m.isClaimed = flagOr(object, "is_claimed", false);
    m.completedAt = strictDate(object, "completed_at");
    return m;
}

WeeklyMission WeeklyMission::copyWith(bool claimed) const
{
    // Only the claimed flag changes; progress, completion and the completion time carry over.
    WeeklyMission copy = *this;
    copy.isClaimed = claimed;
    return copy;
}

QColor WeeklyMission::colorFromHex(const std::optional<QString> &hex)
{
    if (!hex || hex->isEmpty())
        return QColor::fromRgba(kMissionDefaultColor);
    QString digits = *hex;
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    bool ok = false;
    const quint64 value = digits.toULongLong(&ok, 16);
    // Anything wider than 32 bits is rejected here because the QRgb cast below would silently drop
    // the high bits and give an unrelated colour.
    if (!ok || value > 0xFFFFFFFFull)
        return QColor::fromRgba(kMissionDefaultColor);
    // Six digits carry no alpha, and QRgb would read that as fully transparent, so the top byte is
    // filled in: "8B45A3" becomes 0xFF8B45A3.
    if (digits.size() == 6)
        return QColor::fromRgba(0xFF000000u | QRgb(value));
    // Here the alpha comes from the text itself: "808B45A3" is the same purple at alpha 0x80.
    return QColor::fromRgba(QRgb(value));
}

double WeeklyMission::progressPercent() const
{
    if (targetValue < 1)
        return 0;
    // Progress may run past the target or be negative, and the clamp keeps the result usable as a
    // bar's share: 7 of 5 gives 1.0, 3 of 5 gives 0.6.
    return std::clamp(double(progress) / double(targetValue), 0.0, 1.0);
}

QString WeeklyMission::progressLabel() const
{
    if (isFocusTrigger(triggerType))
        return missionHours(progress) + QStringLiteral(" / ") + missionHours(targetValue);
    return QStringLiteral("%1 / %2").arg(progress).arg(targetValue);
}

QString WeeklyMission::remainingLabel() const
{
    // Completion is judged here from the counts alone, not from isCompleted, so the label can
    // differ from that flag.
    const qint64 left = targetValue - progress;
    if (left < 1)
        return QStringLiteral("Concluída");
    if (isFocusTrigger(triggerType)) {
        const qint64 h = left / 3600;
        const qint64 m = (left % 3600) / 60;
        if (h < 1)
            return QStringLiteral("Faltam %1min").arg(m);
        return m >= 1 ? QStringLiteral("Faltam %1h %2min").arg(h).arg(m) : QStringLiteral("Faltam %1h").arg(h);
    }
    // Stays empty when no row matches, and the label then ends at the number, as in "Faltam 4".
    QString unit;
    for (const MissionUnit &u : kMissionUnits)
        if (triggerType == QLatin1String(u.trigger))
            unit = QString::fromUtf8(left == 1 ? u.one : u.many);
    // The verb agrees with the count just as the unit does: 1 left gives "Falta 1 acerto", 2 left
    // give "Faltam 2 acertos".
    QString out = (left == 1 ? QStringLiteral("Falta ") : QStringLiteral("Faltam ")) + QString::number(left);
    if (!unit.isEmpty())
        out += QLatin1Char(' ') + unit;
    return out;
}

ui::IconRef WeeklyMission::iconData() const
{
    for (const MissionIcon &i : kMissionIcons)
        if (icon == QLatin1String(i.key))
            return {i.glyph};
    return {kMissionDefaultGlyph};
}

WeeklyMissionsData WeeklyMissionsData::fromJson(const Json &object)
{
    using namespace profile_json;
    WeeklyMissionsData d;
    const std::optional<QDateTime> start = date(object, "week_start");
    d.weekStart = start ? *start : Clock::now().toLocalTime();
    const std::optional<QDateTime> end = date(object, "week_end");
    // Six days after the start makes a seven-day week with both ends included. It builds on
    // weekStart, so the start must be settled first, even when that is itself the current time.
    d.weekEnd = end ? *end : d.weekStart.addDays(6);
    // With no "missions" member the list stays empty and the week is still valid; a member of
    // another type is an error.
    if (const Json *list = member(object, "missions")) {
        if (!list->is_array())
            fail("missions");
        for (const Json &item : *list)
            d.missions.append(WeeklyMission::fromJson(item));
    }
    return d;
}

WeeklyMissionsData WeeklyMissionsData::copyWithMission(const WeeklyMission &mission) const
{
    // The code is the key: a mission whose code matches none leaves the copy equal to the
    // original, and nothing is appended.
    WeeklyMissionsData copy = *this;
    for (WeeklyMission &m : copy.missions)
        if (m.code == mission.code)
            m = mission;
    return copy;
}

int WeeklyMissionsData::completedCount() const
{
    return int(std::count_if(missions.cbegin(), missions.cend(), [](const WeeklyMission &m) { return m.isCompleted; }));
}

qint64 WeeklyMissionsData::daysRemaining() const
{
    // From today's midnight, whole days of wall-clock time are whole calendar days, and
    // calendar days do not lose an hour across a daylight-saving change.
    return std::max<qint64>(0, StudyDay::today().daysTo(StudyDay::dayOf(weekEnd)));
}

} // namespace kelvra
