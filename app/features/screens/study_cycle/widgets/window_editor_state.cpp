/*
 * Holds the week being edited as two separate halves, fixed windows per weekday and flexible
 * minutes per weekday, plus the presets that can fill the fixed half. open() builds both halves
 * from copies, and declare() may later seed whichever half is still blank. Edits go through add(),
 * edit(), remove() and applyPreset(), which leave each day sorted by start. Times are minutes from
 * midnight and weekdays run 0 to 6, with Monday to Friday as 1 to 5. For saving, allWindows() and
 * availabilityDays() flatten the halves, whichever mode is on.
 */
#include "features/screens/study_cycle/widgets/window_editor_state.h"

#include "features/screens/study_cycle/models/study_cycle_state.h"
#include "features/screens/study_cycle/utils/cycle_minutes_text.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_glyphs.h"

#include <algorithm>

namespace kelvra {

namespace {
constexpr int kWindowDayMinutes = 1440;

bool validWeekday(int weekday)
{
    return weekday >= 0 && weekday < WindowEditorState::kDays;
}

WindowPreset fixedPreset(const char *label, char32_t icon, std::function<QList<StudyWindow>(int)> windows)
{
    return WindowPreset{QString::fromUtf8(label), icon, std::move(windows)};
}
} // namespace

// Gives an empty list on weekend days 0 and 6, so a preset asked about all seven days fills Monday
// to Friday only.
QList<StudyWindow> WindowPreset::weekdayOnly(int weekday, int start, int end)
{
    if (weekday < 1 || weekday > 5)
        return {};
    return {StudyWindow{weekday, start, end, std::nullopt}};
}

const QList<WindowPreset> &WindowPreset::all()
{
    namespace glyph = cyclehome::glyph;
    // Built once, on first use. The numbers are minutes from midnight: 450 to 570 is 07:30 to
    // 09:30. "Limpar" returns no windows for every day, so applying it empties the week.
    static const QList<WindowPreset> presets{
        fixedPreset("Manhã (2h)", glyph::Sun, [](int d) { return weekdayOnly(d, 450, 570); }),
        fixedPreset("Tarde (2h)", glyph::Clock, [](int d) { return weekdayOnly(d, 840, 960); }),
        fixedPreset("Noite (3h)", glyph::Timer, [](int d) { return weekdayOnly(d, 1140, 1320); }),
        fixedPreset("Manhã + noite", glyph::Layers,
                    [](int d) { return weekdayOnly(d, 450, 570) + weekdayOnly(d, 1140, 1260); }),
        fixedPreset("Só fim de semana", glyph::Target,
                    [](int d) {
                        return d == 0 || d == 6 ? QList<StudyWindow>{StudyWindow{d, 540, 780, std::nullopt}} : QList<StudyWindow>{};
                    }),
        fixedPreset("Limpar", glyph::Repeat, [](int) { return QList<StudyWindow>{}; }),
    };
    return presets;
}

WindowPreset WindowPreset::declared(int minutes)
{
    const int start = WindowEditorState::kDeclaredStart;
    // Cut at midnight so that a long declared time cannot run into the next day; the window is
    // then shorter than the minutes in the label.
    const int end = std::min(start + minutes, kWindowDayMinutes);
    // The lambda captures start and end by value because the preset outlives this call.
    return WindowPreset{QStringLiteral("Meu tempo (%1, seg a sex)").arg(formatCycleMinutes(minutes)), cyclehome::glyph::Pin,
                        [start, end](int d) { return weekdayOnly(d, start, end); }};
}

// Two hours later, wrapped at midnight: 1140 (19:00) gives 1260 (21:00), but 1350 (22:30) gives 30
// (00:30), which lies before the start. A caller must still check that the end comes after it.
int WindowEditorState::suggestedEnd(int start)
{
    return ((start / 60 + 2) % 24) * 60 + start % 60;
}

const QList<int> &WindowEditorState::flexibleChoices()
{
    static const QList<int> choices{0, 30, 60, 90, 120, 180, 240};
    return choices;
}

// Either pointer may be null: without a state, the timer goal is on and the mode is fixed. Entries
// with a weekday outside 0 to 6 are dropped.
WindowEditorState WindowEditorState::open(const StudyCycleState *state, const QList<StudyWindow> *windows)
{
    WindowEditorState s;
    s.syncTimerGoal = state ? state->syncTimerGoal : true;
    s.flexibleMode = state ? state->flexibleSchedule : false;
    if (state) {
        for (const StudyAvailabilityDay &d : state->availability)
            if (validWeekday(d.weekday))
                s.m_flexible.at(std::size_t(d.weekday)) = d.minutes;
    }
    const bool anyWindows = windows && !windows->isEmpty();
    // Taken before the fixed half is filled; once true, it keeps seedFromDeclared() from touching
    // the week.
    s.hadDeclaration = anyWindows || std::any_of(s.m_flexible.begin(), s.m_flexible.end(), [](int m) { return m > 0; });
    if (anyWindows) {
        for (const StudyWindow &w : *windows)
            if (validWeekday(w.weekday))
                s.m_byDay.at(std::size_t(w.weekday)).append(w);
    } else if (state && !state->hasWindows) {
        // With no windows stored, each day's minutes become one window from the common day start:
        // start 1140 with 90 minutes gives 1140 to 1230, and an end past 1440 is cut to 1440.
        const int start = state->dayStartMinute;
        for (const StudyAvailabilityDay &d : state->availability) {
            if (!validWeekday(d.weekday) || d.minutes <= 0)
                continue;
            const int end = std::clamp(start + d.minutes, 1, kWindowDayMinutes);
            s.m_byDay.at(std::size_t(d.weekday)).append(StudyWindow{d.weekday, start, end, std::nullopt});
        }
    }
    for (int d = 0; d < kDays; ++d)
        s.sortDay(d);
    return s;
}

// No answer leaves an earlier one in place. Zero is stored but seeds nothing, since
// declaredPreset() gives no preset for it.
void WindowEditorState::declare(std::optional<int> dailyMinutes)
{
    if (!dailyMinutes)
        return;
    declaredMinutes = dailyMinutes;
    seedFromDeclared();
}

void WindowEditorState::seedFromDeclared()
{
    const std::optional<WindowPreset> preset = declaredPreset();
    if (hadDeclaration || !declaredMinutes || !preset)
        return;
    // The two halves are tested separately, so one already filled in stays as it is while the
    // other is seeded.
    if (std::none_of(m_flexible.begin(), m_flexible.end(), [](int m) { return m > 0; })) {
        // Only an amount among the offered choices is used as it is: 90 stays 90, while 45 becomes
        // kFallbackFlexible.
        const int amount = flexibleChoices().contains(*declaredMinutes) ? *declaredMinutes : kFallbackFlexible;
        for (int d = 1; d <= 5; ++d)
            m_flexible.at(std::size_t(d)) = amount;
    }
    if (std::all_of(m_byDay.begin(), m_byDay.end(), [](const QList<StudyWindow> &day) { return day.isEmpty(); }))
        applyPreset(*preset);
}

std::optional<WindowPreset> WindowEditorState::declaredPreset() const
{
    if (!declaredMinutes || *declaredMinutes <= 0)
        return std::nullopt;
    return WindowPreset::declared(*declaredMinutes);
}

QList<WindowPreset> WindowEditorState::presets() const
{
    QList<WindowPreset> out;
    if (const std::optional<WindowPreset> declared = declaredPreset())
        out << *declared;
    out << WindowPreset::all();
    return out;
}

// Replaces all seven days rather than adding to them; a preset without a function clears the week.
// The flexible minutes are untouched.
void WindowEditorState::applyPreset(const WindowPreset &preset)
{
    for (int d = 0; d < kDays; ++d) {
        m_byDay.at(std::size_t(d)) = preset.windows ? preset.windows(d) : QList<StudyWindow>{};
        sortDay(d);
    }
}

// Edit::taken here means there is room. The weekday is checked first because day() returns an
// empty list for a bad one, which would look like a free day.
WindowEditorState::Edit WindowEditorState::canAdd(int weekday) const
{
    if (!validWeekday(weekday))
        return Edit::missing;
    return day(weekday).size() >= kMaxPerDay ? Edit::dayFull : Edit::taken;
}

bool WindowEditorState::overlapsDay(int weekday, int start, int end, std::optional<int> skipStart) const
{
    for (const StudyWindow &w : day(weekday)) {
        if (skipStart && w.startMinute == *skipStart)
            continue;
        // Windows that only touch do not overlap: 450 to 570 and 570 to 600 can share a day.
        if (start < w.endMinute && w.startMinute < end)
            return true;
    }
    return false;
}

// Does not check that the end is after the start; the caller must ensure it.
WindowEditorState::Edit WindowEditorState::add(int weekday, int start, int end)
{
    if (const Edit can = canAdd(weekday); can != Edit::taken)
        return can;
    if (overlapsDay(weekday, start, end, std::nullopt))
        return Edit::overlaps;
    m_byDay.at(std::size_t(weekday)).append(StudyWindow{weekday, start, end, std::nullopt});
    sortDay(weekday);
    return Edit::taken;
}

WindowEditorState::Edit WindowEditorState::edit(int weekday, int oldStart, int start, int end)
{
    if (!validWeekday(weekday))
        return Edit::missing;
    QList<StudyWindow> &list = m_byDay.at(std::size_t(weekday));
    const auto it = std::find_if(list.begin(), list.end(), [oldStart](const StudyWindow &w) { return w.startMinute == oldStart; });
    if (it == list.end())
        return Edit::missing;
    // The old start is skipped so the window does not collide with itself, as when 450 to 570
    // becomes 480 to 600. A refusal leaves the day unchanged.
    if (overlapsDay(weekday, start, end, oldStart))
        return Edit::overlaps;
    *it = StudyWindow{weekday, start, end, std::nullopt};
    sortDay(weekday);
    return Edit::taken;
}

// The start identifies the window within its day; an unknown one changes nothing.
void WindowEditorState::remove(int weekday, int start)
{
    if (!validWeekday(weekday))
        return;
    QList<StudyWindow> &list = m_byDay.at(std::size_t(weekday));
    list.removeIf([start](const StudyWindow &w) { return w.startMinute == start; });
}

void WindowEditorState::setFlexible(int weekday, int minutes)
{
    if (validWeekday(weekday))
        m_flexible.at(std::size_t(weekday)) = minutes;
}

int WindowEditorState::flexible(int weekday) const
{
    return validWeekday(weekday) ? m_flexible.at(std::size_t(weekday)) : 0;
}

const QList<StudyWindow> &WindowEditorState::day(int weekday) const
{
    // Static so that the returned reference stays valid for a bad weekday too.
    static const QList<StudyWindow> none;
    return validWeekday(weekday) ? m_byDay.at(std::size_t(weekday)) : none;
}

// Counts only the half that the current mode uses, so switching mode changes the total without
// losing either half.
int WindowEditorState::totalMinutes() const
{
    int total = 0;
    if (flexibleMode) {
        for (int m : m_flexible)
            total += m;
        return total;
    }
    for (const QList<StudyWindow> &list : m_byDay)
        for (const StudyWindow &w : list)
            total += w.minutes();
    return total;
}

QList<StudyWindow> WindowEditorState::allWindows() const
{
    QList<StudyWindow> out;
    for (const QList<StudyWindow> &list : m_byDay)
        out << list;
    return out;
}

// Returns all seven days, including those with zero minutes.
QList<StudyAvailabilityDay> WindowEditorState::availabilityDays() const
{
    QList<StudyAvailabilityDay> out;
    for (int d = 0; d < kDays; ++d)
        out << StudyAvailabilityDay{d, m_flexible.at(std::size_t(d))};
    return out;
}

// Callers check the weekday first, since at() throws on one out of range.
void WindowEditorState::sortDay(int weekday)
{
    QList<StudyWindow> &list = m_byDay.at(std::size_t(weekday));
    std::stable_sort(list.begin(), list.end(), [](const StudyWindow &a, const StudyWindow &b) { return a.startMinute < b.startMinute; });
}

} // namespace kelvra
