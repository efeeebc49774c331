/*
 * Reads today's reply and derives what is shown from it: an item's time range, the current item,
 * those after it and the minutes done. Current and upcoming split the agenda by position alone, so
 * the server's order decides them, not isNow or the start minutes. These types are only read and
 * have no write form.
 */
#include "features/screens/study_cycle/models/study_cycle_today.h"

#include "core/models/cycle_json.h"
#include "platform/async/clock.h"

namespace kelvra {

// The test is whether a start is set, not its value, so minute 0, midnight, still gives a range.
// Minutes 480 and 530 give «08:00 – 08:50».
QString StudyAgendaItem::rangeLabel() const
{
    if (!startMinute)
        return scheduled ? QStringLiteral("Hoje") : QStringLiteral("Sem horário");
    return startLabel() + QStringLiteral(" – ") + endLabel();
}

StudyAgendaItem StudyAgendaItem::fromJson(const Json &o)
{
    using namespace cycle_json;
    StudyAgendaItem item;
    // The block's fields lie flat beside those of the slot, so the same object is passed on whole.
    item.block = StudyBlock::fromJson(o);
    item.scheduled = flag(o, "scheduled");
    item.startMinute = nullableInt(o, "start_minute", 0);
    item.endMinute = nullableInt(o, "end_minute", 0);
    item.isNow = flag(o, "is_now");
    return item;
}

StudyExamNotice StudyExamNotice::fromJson(const Json &o)
{
    using namespace cycle_json;
    StudyExamNotice n;
    n.groupLabel = text(o, "group_label");
    n.groupColor = text(o, "group_color", QStringLiteral("#8B45A3"));
    // Any other kind, or none, leaves the notice meaning tomorrow.
    n.isDay = text(o, "kind") == QLatin1String("day");
    // The id isn't kept, but a value that isn't text must still fail the parse, as it does for the
    // fields that are kept.
    checkText(o, "group_id");
    return n;
}

StudyPendingCheckin StudyPendingCheckin::fromJson(const Json &o)
{
    using namespace cycle_json;
    StudyPendingCheckin c;
    c.blockId = text(o, "block_id");
    c.topicName = text(o, "topic_name");
    c.isReview = text(o, "kind") == QLatin1String("review");
    // These keys are checked for their type only and then dropped.
    for (const char *key : {"subject_name", "group_color", "reason"})
        checkText(o, key);
    return c;
}

// The guard is required, as first() may not be called on an empty list.
std::optional<StudyAgendaItem> StudyCycleToday::current() const
{
    if (agenda.isEmpty())
        return std::nullopt;
    return agenda.first();
}

// Everything after the item that current() returns: of three items the last two, and nothing for
// one or none.
QList<StudyAgendaItem> StudyCycleToday::upcoming() const
{
    return agenda.size() < 2 ? QList<StudyAgendaItem>() : agenda.mid(1);
}

int StudyCycleToday::doneMinutesToday() const
{
    return roundedMinutes(doneSecondsToday);
}

StudyCycleToday StudyCycleToday::fromJson(const Json &o)
{
    using namespace cycle_json;
    StudyCycleToday t;
    t.today = date(o, "today").value_or(Clock::now().toLocalTime());
    t.weekday = integer(o, "weekday", 0);
    t.isRestDay = flag(o, "is_rest_day");
    t.availableMinutes = integer(o, "available_minutes", 0);
    t.remainingMinutesToday = integer(o, "remaining_minutes_today", 0);
    t.windowsOver = flag(o, "windows_over");
    t.flexible = flag(o, "flexible");
    t.todayOverride = nullableInt(o, "today_override", 0);
    t.windows = records<StudyWindow>(o, "windows");
    t.agenda = records<StudyAgendaItem>(o, "agenda");
    t.doneToday = records<StudyBlock>(o, "done_today");
    t.doneSecondsToday = integer(o, "done_seconds_today", 0);
    t.examNotices = records<StudyExamNotice>(o, "exam_notices");
    t.checkins = records<StudyPendingCheckin>(o, "checkins");
    return t;
}

} // namespace kelvra
