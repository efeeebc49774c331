/*
 * Builds the cockpit value from a JSON answer and does the small arithmetic on it: goal progress,
 * the gap to a rival, a moved race place and session XP. FocusCockpit::fromJson hands one member
 * of the answer to the reader of each block, and the blocks read their fields through the lenient
 * helpers, so a missing block ends up as defaults or none. The rivals' texts are the exception:
 * their FocusShapeError passes up through the race reader and abandons the whole answer. The
 * computations are const and return new values, leaving the parsed data as it was.
 */
#include "features/screens/timer/models/focus_cockpit.h"

#include "core/utils/study_day.h"
#include "features/screens/timer/models/focus_json.h"
#include "platform/async/clock.h"

#include <QRegularExpression>
#include <algorithm>

namespace kelvra {

namespace {
constexpr int kXpDayCreditCap = 57'600; // 16 h
constexpr int kXpFullRateSeconds = 10'800; // 3 h

// A text, or none for absent and null; any other type makes the answer unreadable.
std::optional<QString> strictRivalText(const Json &object, const char *key)
{
    const Json &value = focusAt(object, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        throw FocusShapeError(std::string("rival field is not text: ") + key);
    return value.get<QString>();
}
} // namespace

FocusToday FocusToday::fromJson(const Json &value)
{
    const Json block = focusMap(value);
    FocusToday t;
    // A missing or unreadable day falls back to the current study day, so the figures carry a date
    // either way.
    t.day = focusDate(focusAt(block, "day")).value_or(StudyDay::today());
    t.focusSeconds = focusInt(focusAt(block, "focus_seconds"));
    t.sessions = focusInt(focusAt(block, "sessions"));
    t.breakSeconds = focusInt(focusAt(block, "break_seconds"));
    t.xpCreditedSeconds = focusInt(focusAt(block, "xp_credited_seconds"));
    for (const Json &item : focusList(focusAt(block, "items")))
        t.items.push_back(FocusTodayItem::fromJson(item));
    return t;
}

// With a goal of 300 minutes, 8,400 saved seconds and 600 running ones give 9000 / 18000 = 0.5.
// The early return also keeps a zero goal from being a divisor.
double FocusWeek::progress(int extraSeconds) const
{
    if (goalMinutes <= 0)
        return 0.0;
    const double p = double(focusSeconds + extraSeconds) / (double(goalMinutes) * 60.0);
    return std::clamp(p, 0.0, 1.0);
}

FocusWeek FocusWeek::fromJson(const Json &value)
{
    const Json block = focusMap(value);
    FocusWeek w;
    w.weekStart = focusDate(focusAt(block, "week_start")).value_or(QDate(2000, 1, 1));
    w.goalMinutes = focusInt(focusAt(block, "goal_minutes"));
    w.focusSeconds = focusInt(focusAt(block, "focus_seconds"));
    // The member starts with seven zeros; without this clear the received values would land behind
    // them.
    w.days.clear();
    const Json &days = focusAt(block, "days");
    if (days.is_array())
        for (const Json &d : days)
            w.days.push_back(focusInt(d));
    // A short list is padded at its end, so three values gain four zeros; a longer one is kept
    // whole.
    while (w.days.size() < 7)
        w.days.push_back(0);
    w.bonusPaid = focusTrue(focusAt(block, "bonus_paid"));
    w.bonusXp = focusInt(focusAt(block, "bonus_xp"));
    w.bonusMinGoalMinutes = focusInt(focusAt(block, "bonus_min_goal_minutes"));
    return w;
}

QString FocusRival::handle() const
{
    if (username && !username->isEmpty())
        return QStringLiteral("@") + *username;
    const QString display = name.value_or(QString()).trimmed();
    if (!display.isEmpty()) {
        const qsizetype blank = display.indexOf(QRegularExpression(QStringLiteral("\\s")));
        return blank < 0 ? display : display.left(blank);
    }
    return QStringLiteral("alguém");
}

std::optional<FocusRival> FocusRival::fromJson(const Json &value)
{
    const Json block = focusMap(value);
    // Null and non-object values arrive here as an empty object too, so they also mean no rival.
    if (block.empty())
        return std::nullopt;
    FocusRival r;
    r.position = focusInt(focusAt(block, "position"));
    r.name = strictRivalText(block, "name");
    // The avatar_url read that follows is made just for its type check; its value is dropped.
    r.username = strictRivalText(block, "username");
    (void)strictRivalText(block, "avatar_url");
    r.seconds = focusInt(focusAt(block, "seconds"));
    r.isMe = focusTrue(focusAt(block, "is_me"));
    return r;
}

std::optional<int> FocusRace::gapToAhead(int extraSeconds) const
{
    if (!ahead)
        return std::nullopt;
    // The extra second is there because a tie does not pass the rival: 5000 against 4800 saved and
    // 100 running leaves 101.
    return std::max(0, ahead->seconds - seconds - extraSeconds + 1);
}

FocusRace FocusRace::atPlace(int place, int total) const
{
    if (position == place)
        return *this;
    // The copy keeps the student's seconds and the podium; total is used just on this path, not
    // when the place is unchanged.
    FocusRace moved = *this;
    moved.position = place;
    moved.participants = total;
    moved.ahead.reset();
    moved.behind.reset();
    return moved;
}

FocusRace FocusRace::fromJson(const Json &value)
{
    const Json block = focusMap(value);
    FocusRace r;
    r.participants = focusInt(focusAt(block, "participants"));
    r.position = focusOptInt(block, "position");
    r.seconds = focusInt(focusAt(block, "seconds"));
    r.ahead = FocusRival::fromJson(focusAt(block, "ahead"));
    r.behind = FocusRival::fromJson(focusAt(block, "behind"));
    for (const Json &entry : focusList(focusAt(block, "podium")))
        if (auto rival = FocusRival::fromJson(entry))
            r.podium.push_back(*rival);
    return r;
}

std::optional<FocusLastWeek> FocusLastWeek::fromJson(const Json &value)
{
    const Json block = focusMap(value);
    if (block.empty())
        return std::nullopt;
    return FocusLastWeek{focusInt(focusAt(block, "seconds")), focusOptInt(block, "position"),
                         focusOptInt(block, "participants")};
}

FocusCockpit FocusCockpit::fromJson(const Json &value)
{
    const Json answer = focusMap(value);
    FocusCockpit c;
    c.today = FocusToday::fromJson(focusAt(answer, "today"));
    c.week = FocusWeek::fromJson(focusAt(answer, "week"));
    c.records = FocusRecords::fromJson(focusAt(answer, "records"));
    c.race = FocusRace::fromJson(focusAt(answer, "race"));
    c.lastWeek = FocusLastWeek::fromJson(focusAt(answer, "last_week"));
    return c;
}

// Splits the credited seconds at the full-rate limit. With 7200 seconds and 7200 already credited,
// 3600 still fit the full rate (60 XP) and the other 3600 earn half (30 XP), so 90. Each part is
// divided on its own, and its leftover seconds earn nothing.
int focusXpFor(int seconds, int creditedToday)
{
    if (seconds < 1)
        return 0;
    // The clamp turns a day already past the cap into zero room instead of a negative one.
    const int room = std::clamp(kXpDayCreditCap - creditedToday, 0, kXpDayCreditCap);
    const int credited = std::clamp(seconds, 0, room);
    const int fullRoom = std::clamp(kXpFullRateSeconds - creditedToday, 0, kXpFullRateSeconds);
    const int full = std::clamp(credited, 0, fullRoom);
    return full / 60 + (credited - full) / 120;
}

} // namespace kelvra
