// The writer of the cycle exchange document: the records built from the live cycle and
// every record's JSON form, keys in the document's order.

#include "features/screens/study_cycle/models/study_cycle_export_file.h"

#include <algorithm>

namespace kelvra {

namespace {

// Writes an explicit null, so the key is present even without a text.
Json exportTextOrNull(const std::optional<QString> &text) { return text ? Json(*text) : Json(nullptr); }

} // namespace

// m_what is built from m_message because the parameter has already been moved from. Members
// initialise in declaration order, so m_message has to be declared before m_what.
StudyCycleImportException::StudyCycleImportException(QString message)
    : m_message(std::move(message)),
      m_what(QString(QStringLiteral("StudyCycleImportException(") + m_message + QLatin1Char(')')).toStdString())
{
}

// The zone mark is added by hand since the format has none: a UTC time ends like "08:05:00.000Z",
// and a time in another zone ends at the milliseconds, without an offset.
QString exchangeTimestamp(const QDateTime &when)
{
    QString text = when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (when.timeSpec() == Qt::UTC)
        text += QLatin1Char('Z');
    return text;
}

// ---- commitments ----

Json StudyCycleExportCommitment::toJson(bool alwaysFrequency) const
{
    Json out = Json::object();
    out["weekday"] = weekday;
    out["minutes"] = minutes;
    out["intent"] = intent;
    // Weekly is the implied frequency and is left out, unless the caller asks for it always, as
    // the group does for its exam event.
    if (alwaysFrequency || frequency != QLatin1String("weekly"))
        out["frequency"] = frequency;
    return out;
}

namespace {

// Drops the ids and names: in the document a commitment belongs to the subject or group it is
// nested in.
StudyCycleExportCommitment exportCommitmentOf(const StudyCommitment &c)
{
    return {c.weekday, c.minutes, c.intent, commitmentFrequencyWire(c.frequency)};
}

} // namespace

// ---- topics ----

StudyCycleExportTopic StudyCycleExportTopic::fromTopic(const StudyCycleTopic &topic)
{
    // Filled by position. Size and priority become their wire values, so a topic of size g with
    // high priority carries 3 and 3.
    return {topic.name, topicSizeValue(topic.size), topicPriorityValue(topic.priority), topic.note, topic.linkUrl, topic.isArchived};
}

Json StudyCycleExportTopic::toJson() const
{
    Json out = Json::object();
    out["name"] = name;
    out["size"] = size;
    out["priority"] = priority;
    if (note)
        out["note"] = *note;
    if (link)
        out["link"] = *link;
    // Written only when true; a topic without the key is not archived.
    if (archived)
        out["archived"] = true;
    return out;
}

// ---- subjects ----

StudyCycleExportSubject StudyCycleExportSubject::fromSubject(const StudyCycleSubject &subject, const QList<StudyCommitment> &commitments)
{
    StudyCycleExportSubject out;
    out.name = subject.name;
    out.weight = subject.weight;
    out.difficulty = subject.difficulty;
    out.lockedMinutesWeek = subject.lockedMinutesWeek;
    out.sessionsPerRound = subject.sessionsPerRound;
    out.blockMinutes = subject.blockMinutes;
    out.examPhase = subject.examPhase;
    for (const StudyCommitment &c : commitments)
        out.commitments << exportCommitmentOf(c);
    // Visible, then archived; implicit topics stand for the subject itself and never travel.
    QList<StudyCycleTopic> topics = subject.visibleTopics() + subject.archivedTopics();
    // Merges the two lists by display order. The sort is stable, so on a tie the visible topic
    // stays first: visible A(2) and B(1) with archived C(1) come out as B, C, A.
    std::stable_sort(topics.begin(), topics.end(),
                     [](const StudyCycleTopic &a, const StudyCycleTopic &b) { return a.displayOrder < b.displayOrder; });
    for (const StudyCycleTopic &t : topics)
        out.topics << StudyCycleExportTopic::fromTopic(t);
    return out;
}

Json StudyCycleExportSubject::toJson() const
{
    Json out = Json::object();
    out["name"] = name;
    out["weight"] = weight;
    out["difficulty"] = difficulty;
    if (lockedMinutesWeek)
        out["lockedMinutesWeek"] = *lockedMinutesWeek;
    if (sessionsPerRound)
        out["sessionsPerRound"] = *sessionsPerRound;
    if (blockMinutes)
        out["blockMinutes"] = *blockMinutes;
    if (examPhase)
        out["examPhase"] = *examPhase;
    // An empty commitment list leaves its key out, whereas "topics" below is written even when
    // empty.
    if (!commitments.isEmpty()) {
        Json list = Json::array();
        for (const StudyCycleExportCommitment &c : commitments)
            list.push_back(c.toJson());
        out["commitments"] = std::move(list);
    }
    Json list = Json::array();
    for (const StudyCycleExportTopic &t : topics)
        list.push_back(t.toJson());
    out["topics"] = std::move(list);
    return out;
}

// ---- group ----

int StudyCycleExportGroup::topicsCount() const
{
    // Archived topics are included; archivedCount gives their share.
    int n = 0;
    for (const StudyCycleExportSubject &s : subjects)
        n += int(s.topics.size());
    return n;
}

int StudyCycleExportGroup::archivedCount() const
{
    int n = 0;
    for (const StudyCycleExportSubject &s : subjects)
        n += int(std::count_if(s.topics.cbegin(), s.topics.cend(), [](const StudyCycleExportTopic &t) { return t.archived; }));
    return n;
}

int StudyCycleExportGroup::secondPhaseSubjects() const
{
    // examPhase is optional, and an unset one compares unequal to 2, so such subjects are not
    // counted.
    return int(std::count_if(subjects.cbegin(), subjects.cend(), [](const StudyCycleExportSubject &s) { return s.examPhase == 2; }));
}

int StudyCycleExportGroup::commitmentsCount() const
{
    // The exam event counts as one commitment: an event plus subjects with two and one blocks
    // gives 4.
    int n = examEvent ? 1 : 0;
    for (const StudyCycleExportSubject &s : subjects)
        n += int(s.commitments.size());
    return n;
}

// Takes the full commitment list and sorts out what belongs to this group: one exam event by group
// id, the other blocks by subject id. Those that match neither are not carried over.
StudyCycleExportGroup StudyCycleExportGroup::fromGroup(const StudyCycleGroup &group, const QList<StudyCommitment> &commitments)
{
    StudyCycleExportGroup out;
    out.label = group.label;
    out.focusKind = group.focusKind;
    out.focusOlympiadId = group.focusOlympiadId;
    out.iconName = group.iconName;
    out.colorHex = group.colorHex;
    out.templateSlug = group.templateSlug;
    // Only the calendar day travels; the time of day is dropped.
    if (group.targetDate)
        out.targetDate = group.targetDate->date();
    out.weight = group.weight;
    out.mode = studyGroupModeWire(group.mode);
    out.phaseMode = group.phaseMode;
    out.examMinutes = group.examMinutes;
    // The first exam of the group in list order is taken, and further ones are ignored.
    const auto exam = std::find_if(commitments.cbegin(), commitments.cend(),
                                   [&](const StudyCommitment &c) { return c.isExam && c.groupId == group.id; });
    if (exam != commitments.cend())
        out.examEvent = exportCommitmentOf(*exam);
    for (const StudyCycleSubject &s : group.subjects()) {
        QList<StudyCommitment> own;
        // Exam commitments are kept out even when they name a subject, so the event is not written
        // twice. The others keep their order from the list.
        for (const StudyCommitment &c : commitments)
            if (!c.isExam && c.subjectId == s.id)
                own << c;
        out.subjects << StudyCycleExportSubject::fromSubject(s, own);
    }
    return out;
}

Json StudyCycleExportGroup::toJson() const
{
    Json out = Json::object();
    out["label"] = label;
    out["focusKind"] = focusKind;
    out["focusOlympiadId"] = exportTextOrNull(focusOlympiadId);
    out["iconName"] = iconName;
    out["colorHex"] = colorHex;
    if (templateSlug)
        out["templateSlug"] = *templateSlug;
    // The ISO form is cut to its ten characters of year, month and day.
    if (targetDate)
        out["targetDate"] = targetDate->toString(Qt::ISODate).left(10);
    out["weight"] = weight;
    out["mode"] = mode;
    // Only "off" is written; with another phase mode the key is absent.
    if (phaseMode == QLatin1String("off"))
        out["phaseMode"] = phaseMode;
    if (examMinutes)
        out["examMinutes"] = *examMinutes;
    if (examEvent)
        out["examEvent"] = examEvent->toJson(true);
    Json list = Json::array();
    for (const StudyCycleExportSubject &s : subjects)
        list.push_back(s.toJson());
    out["subjects"] = std::move(list);
    return out;
}

// ---- preferences and the file ----

Json StudyCycleExportPreferences::toJson() const
{
    // Unset preferences are left out one by one, so a record with none set gives an empty object.
    Json out = Json::object();
    if (blockMinutes)
        out["blockMinutes"] = *blockMinutes;
    if (breakMinutes)
        out["breakMinutes"] = *breakMinutes;
    if (dayStartMinute)
        out["dayStartMinute"] = *dayStartMinute;
    if (reviewMinutes)
        out["reviewMinutes"] = *reviewMinutes;
    if (sessionGroupBlocks)
        out["sessionGroupBlocks"] = *sessionGroupBlocks;
    return out;
}

// Tells whether the file holds something about the student's week. Empty window or minute lists do
// not count, but a preferences record counts by being present, even with no field set, and so does
// a single commitment or exam event.
bool StudyCycleExportFile::hasRoutine() const
{
    return (windows && !windows->isEmpty()) || (dailyMinutes && !dailyMinutes->isEmpty()) || preferences
        || group.commitmentsCount() >= 1;
}

Json StudyCycleExportFile::toJson() const
{
    Json out = Json::object();
    out["format"] = "kvx";
    out["version"] = version;
    out["scale"] = scale;
    out["exportedAt"] = exchangeTimestamp(exportedAt);
    if (exportedBy)
        out["exportedBy"] = *exportedBy;
    if (exportedWith)
        out["exportedWith"] = *exportedWith;
    out["group"] = group.toJson();
    // Tests presence, not content, so a set but empty list still produces the routine object.
    // Commitments alone do not, because they are already written inside the group.
    if (windows || preferences || dailyMinutes) {
        Json routine = Json::object();
        // Written as false whatever the routine holds.
        routine["applyByDefault"] = false;
        if (windows) {
            Json list = Json::array();
            for (const StudyWindow &w : *windows)
                list.push_back(w.toJson());
            routine["windows"] = std::move(list);
        }
        if (dailyMinutes) {
            Json list = Json::array();
            // Builds the two keys here instead of calling the day's own toJson, so a field added
            // to StudyAvailabilityDay does not enter the exchange document by itself.
            for (const StudyAvailabilityDay &d : *dailyMinutes)
                list.push_back(Json{{"weekday", d.weekday}, {"minutes", d.minutes}});
            routine["dailyMinutes"] = std::move(list);
        }
        if (preferences)
            routine["preferences"] = preferences->toJson();
        out["routine"] = std::move(routine);
    }
    return out;
}

} // namespace kelvra
