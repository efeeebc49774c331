/*
 * Converts a timer session to the eleven numbered fields of its box record and back. Reading loads
 * the field set once and then takes each value by number; an unknown mode or a malformed tag list
 * throws, while a topic link that fails to parse is dropped. Writing uses the same numbers, so the
 * two methods have to change together.
 */
#include "core/db/timer_session_entry_adapter.h"

#include "core/db/record_fields.h"
#include "platform/storage/box_codec.h"
#include "platform/storage/box_errors.h"

namespace kelvra {

namespace {
// An empty optional becomes a default BoxValue, so its field is still written under its number
// instead of being left out.
template<typename T>
BoxValue boxOrNull(const std::optional<T> &v)
{
    return v ? BoxValue(*v) : BoxValue();
}
} // namespace

TimerSessionEntry TimerSessionEntryAdapter::readRecord(BoxReader &reader) const
{
    const BoxFields f = BoxFields::read(reader);
    TimerSessionEntry e;
    e.id = f.requireString(0);
    e.startedAt = requireIsoTime(f, 1);
    e.durationSeconds = requireInt32(f, 2);
    const QString mode = f.requireString(3);
    const auto parsedMode = timerModeFromName(mode);
    if (!parsedMode)
        throw BoxTypeError("unknown timer mode " + mode.toStdString());
    e.mode = *parsedMode;
    e.activityType = f.requireString(4);
    e.savedAt = requireIsoTime(f, 5);
    // The absence check has to come first, because the next line dereferences what find() returns.
    if (!f.isAbsent(6)) {
        const BoxList *tags = f.find(6)->asList();
        if (!tags)
            throw BoxTypeError("field 6 is not a list");
        for (const BoxValue &t : *tags) {
            if (!t.isString())
                throw BoxTypeError("field 6 holds a value that is not a text");
            e.tags.append(*t.asString());
        }
    }
    e.notes = f.optionalString(7);
    e.pomodoroSessionNumber = optionalInt32(f, 8);
    // A field 9 that is missing or not a map leaves the session without a topic and raises
    // nothing.
    if (const BoxValue *topic = f.find(9); topic && topic->isMap()) {
        // A link this build cannot read costs the link, never the session.
        try {
            e.studyTopic = StudyTopicRef::fromJson(topic->toJson());
        } catch (const std::exception &) {
            e.studyTopic.reset();
        }
    }
    e.source = f.optionalString(10);
    return e;
}

void TimerSessionEntryAdapter::writeRecord(BoxWriter &writer, const TimerSessionEntry &e) const
{
    BoxList tags;
    for (const QString &t : e.tags)
        tags.push_back(t);
    // readRecord() looks values up by these numbers, so giving a number to another value would
    // misread records that are already stored.
    writeBoxFields(writer, {{0, e.id},
                            {1, isoLocalText(e.startedAt)},
                            {2, e.durationSeconds},
                            {3, timerModeName(e.mode)},
                            {4, e.activityType},
                            {5, isoLocalText(e.savedAt)},
                            {6, std::move(tags)},
                            {7, boxOrNull(e.notes)},
                            {8, boxOrNull(e.pomodoroSessionNumber)},
                            {9, e.studyTopic ? BoxValue::fromJson(e.studyTopic->toJson()) : BoxValue()},
                            {10, boxOrNull(e.source)}});
}

} // namespace kelvra
