/*
 * Reads a proposed study-cycle plan from JSON, decides whether it can be applied, and writes it
 * back. StudyCyclePlan::fromJson descends through group, subjects and topics, and through changes
 * and preview items, with each record's fromJson returning none when a required text is missing.
 * The plan helpers at the top set the policy: loose readers turn bad values into none, while
 * strict ones raise StudyCycleParseError, which passes through every level and ends the whole
 * parse. The toJson methods write normalised values under the same keys, so a second read yields
 * an equal plan.
 */
#include "core/models/study_cycle_plan.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace kelvra {

namespace {

// Indexed by StudyCyclePlanKind, so a new kind needs an entry at the same position here and in the
// names table below. "unknown" has its own entry so that an unrecognised kind can still be
// written.
const char *const kPlanKindWires[] = {"create_group",       "add_topics",         "adjust_weights",
                                      "reorder_trail",      "adjust_availability", "adjust_preferences",
                                      "set_target_date",    "archive_group",       "unknown"};
const char *const kPlanKindNames[] = {"createGroup",        "addTopics",         "adjustWeights",
                                      "reorderTrail",       "adjustAvailability", "adjustPreferences",
                                      "setTargetDate",      "archiveGroup",       "unknown"};

// Being noreturn, it lets the strict readers go straight on to get() after their type check.
[[noreturn]] void planWrongType(const char *key, const char *expected)
{
    throw StudyCycleParseError(QStringLiteral("studyCyclePlan: \"%1\" is not %2").arg(QLatin1String(key), QLatin1String(expected)));
}

// The value under key; null when missing (null counts as missing everywhere in a plan).
const Json &planValue(const Json &object, const char *key)
{
    // Static because a reference is returned and must outlive the call. When the key is found, the
    // reference points into object, which must then stay alive.
    static const Json none;
    if (!object.is_object())
        return none;
    const auto it = object.find(key);
    return it == object.end() ? none : *it;
}

// Trimmed and cut to max UTF-16 units; a cut that would leave the first half of a
// surrogate pair drops it, and blanks the cut exposed go too, so that reading the text
// again gives the same text.
QString planCut(const QString &text, int max)
{
    QString out = text.trimmed();
    if (out.size() <= max)
        return out;
    out.truncate(max);
    // With max 80, an emoji on units 80 and 81 is cut in two; dropping its first half leaves 79
    // units.
    if (!out.isEmpty() && out.back().isHighSurrogate())
        out.chop(1);
    return out.trimmed();
}

// A text cut to max; none when missing, empty or not text.
std::optional<QString> planLooseText(const Json &object, const char *key, int max)
{
    // A value of another type counts as missing here and does not raise, so a topic whose name is
    // a number is dropped while the rest of the plan survives.
    const Json &v = planValue(object, key);
    if (!v.is_string())
        return std::nullopt;
    QString out = planCut(v.get<QString>(), max);
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

// A text as it is; none when missing; raises for another type.
std::optional<QString> planStrictText(const Json &object, const char *key)
{
    // Neither trimmed nor cut, and an empty text is still a present value, unlike in
    // planLooseText.
    const Json &v = planValue(object, key);
    if (v.is_null())
        return std::nullopt;
    if (!v.is_string())
        planWrongType(key, "a text");
    return v.get<QString>();
}

bool planFlag(const Json &object, const char *key)
{
    // Missing means false, but 1 or "true" raises.
    const Json &v = planValue(object, key);
    if (v.is_null())
        return false;
    if (!v.is_boolean())
        planWrongType(key, "a flag");
    return v.get<bool>();
}

std::optional<double> planNumber(const Json &object, const char *key)
{
    // Accepts whole and fractional numbers alike; a number written as text, such as "7", raises.
    const Json &v = planValue(object, key);
    if (v.is_null())
        return std::nullopt;
    if (!v.is_number())
        planWrongType(key, "a number");
    return v.get<double>();
}

// Rounded half away from zero and held to lo..hi (before the conversion, so a huge number
// cannot overflow it).
int planRoundClamp(double value, int lo, int hi)
{
    return int(std::clamp(std::round(value), double(lo), double(hi)));
}

int planRound(double value)
{
    // The bounds lie inside the range of int, so 1e12 becomes 1,000,000,000 and the sign is kept.
    return planRoundClamp(value, -1'000'000'000, 1'000'000'000);
}

// The 1..10 scale of weights and difficulties; 6 when missing.
int planScale(const Json &object, const char *key)
{
    const std::optional<double> v = planNumber(object, key);
    // 7.5 becomes 8, 0 becomes 1 and 42 becomes 10.
    return v ? planRoundClamp(*v, 1, 10) : 6;
}

const Json &planList(const Json &object, const char *key)
{
    // Static for the same reason as in planValue: callers loop over the returned reference.
    static const Json empty = Json::array();
    const Json &v = planValue(object, key);
    if (v.is_null())
        return empty;
    if (!v.is_array())
        planWrongType(key, "a list");
    return v;
}

// Collects the readable records in their original order. Items that are not objects, or for which
// fromJson gives none, are skipped; an exception from one item is not caught here and discards the
// whole list. Record needs a static fromJson that returns an optional.
template<typename Record>
QList<Record> planRecords(const Json &object, const char *key)
{
    QList<Record> out;
    for (const Json &item : planList(object, key))
        if (item.is_object())
            if (std::optional<Record> record = Record::fromJson(item))
                out.append(std::move(*record));
    return out;
}

// Any present value as text: a text as it is, other values in their JSON form (4, 7.5, true).
std::optional<QString> planValueText(const Json &object, const char *key)
{
    const Json &v = planValue(object, key);
    if (v.is_null())
        return std::nullopt;
    if (v.is_string())
        return v.get<QString>();
    // Numbers lose their type here: 4 is kept as the text "4", written back as a text, and read
    // again unchanged.
    return QString::fromStdString(v.dump());
}

std::optional<QDate> planDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QDate date = QDate::fromString(t, Qt::ISODate);
    // Second attempt, for text that is not accepted as a date but is a full date-time; its time of
    // day is dropped. Text that fits neither form gives none, without raising.
    if (!date.isValid())
        date = QDateTime::fromString(t, Qt::ISODateWithMs).date();
    if (!date.isValid())
        return std::nullopt;
    return date;
}

void planPutOptional(Json &out, const char *key, const std::optional<QString> &value)
{
    // An absent value leaves its key out instead of writing null.
    if (value)
        out[key] = *value;
}

template<typename Record>
Json planWriteList(const QList<Record> &items)
{
    // Starts as an array so that an empty list is written as [] and not as null.
    Json out = Json::array();
    for (const Record &item : items)
        out.push_back(item.toJson());
    return out;
}

} // namespace

StudyCyclePlanKind studyCyclePlanKindFromWire(const std::optional<QString> &wire)
{
    if (!wire)
        return StudyCyclePlanKind::unknown;
    for (int i = 0; i < int(std::size(kPlanKindWires)); ++i)
        if (*wire == QLatin1String(kPlanKindWires[i]))
            return StudyCyclePlanKind(i);
    return StudyCyclePlanKind::unknown;
}

QString studyCyclePlanKindWire(StudyCyclePlanKind kind)
{
    // Indexed without a bounds check, so kind must be a declared member.
    return QString::fromLatin1(kPlanKindWires[int(kind)]);
}

QString studyCyclePlanKindText(StudyCyclePlanKind kind)
{
    return QStringLiteral("StudyCyclePlanKind.") + QLatin1String(kPlanKindNames[int(kind)]);
}

int topicSizeFrom(const Json &topic)
{
    const Json &size = planValue(topic, "size");
    // A numeric size wins and is clamped: 9 becomes 4. A size of any other type is ignored without
    // raising, and difficulty decides.
    if (size.is_number())
        return planRoundClamp(size.get<double>(), 1, 4);
    // Bands are 1-3, 4-6, 7-8 and 9-10. A missing difficulty counts as 6 and gives size 2, the
    // same as the member's default. Unlike size, a difficulty of the wrong type raises.
    const int difficulty = planScale(topic, "difficulty");
    if (difficulty <= 3)
        return 1;
    if (difficulty <= 6)
        return 2;
    if (difficulty <= 8)
        return 3;
    return 4;
}

int topicPriorityFrom(const Json &topic)
{
    const Json &priority = planValue(topic, "priority");
    // Same rule as for size: a number is clamped to 1..3, anything else falls back to weight.
    if (priority.is_number())
        return planRoundClamp(priority.get<double>(), 1, 3);
    // Bands are 1-4, 5-7 and 8-10, so a missing weight, read as 6, gives priority 2.
    const int weight = planScale(topic, "weight");
    if (weight <= 4)
        return 1;
    if (weight <= 7)
        return 2;
    return 3;
}

// ---- topic ----

std::optional<StudyCyclePlanTopic> StudyCyclePlanTopic::fromJson(const Json &object)
{
    // Read first: a nameless topic is dropped before its other keys are looked at, so a wrong type
    // among them cannot raise.
    std::optional<QString> name = planLooseText(object, "name", 80);
    if (!name)
        return std::nullopt;
    StudyCyclePlanTopic t;
    t.name = std::move(*name);
    t.size = topicSizeFrom(object);
    t.priority = topicPriorityFrom(object);
    t.why = planLooseText(object, "why", 160);
    return t;
}

Json StudyCyclePlanTopic::toJson() const
{
    // Size and priority are always written as numbers, so a second read takes them directly. The
    // difficulty or weight they may have come from is not kept.
    Json out{{"name", name}, {"size", size}, {"priority", priority}};
    planPutOptional(out, "why", why);
    return out;
}

// ---- subject ----

std::optional<StudyCyclePlanSubject> StudyCyclePlanSubject::fromJson(const Json &object)
{
    std::optional<QString> name = planLooseText(object, "name", 60);
    if (!name)
        return std::nullopt;
    StudyCyclePlanSubject s;
    s.name = std::move(*name);
    s.weight = planScale(object, "weight");
    s.difficulty = planScale(object, "difficulty");
    // A subject whose topics are missing or all dropped is still kept, with an empty list.
    s.topics = planRecords<StudyCyclePlanTopic>(object, "topics");
    return s;
}

Json StudyCyclePlanSubject::toJson() const
{
    return Json{{"name", name}, {"weight", weight}, {"difficulty", difficulty}, {"topics", planWriteList(topics)}};
}

// ---- group ----

int StudyCyclePlanGroup::topicCount() const
{
    int n = 0;
    for (const StudyCyclePlanSubject &s : subjects)
        n += int(s.topics.size());
    return n;
}

std::optional<StudyCyclePlanGroup> StudyCyclePlanGroup::fromJson(const Json &object)
{
    std::optional<QString> label = planLooseText(object, "label", 40);
    if (!label)
        return std::nullopt;
    StudyCyclePlanGroup g;
    g.label = std::move(*label);
    // A focusKind that is not a text raises, but an unlisted name just leaves the default
    // "custom". The match is exact, with no trimming.
    const std::optional<QString> focus = planStrictText(object, "focusKind");
    if (focus && (*focus == QLatin1String("olympiad") || *focus == QLatin1String("enem") || *focus == QLatin1String("custom")))
        g.focusKind = *focus;
    g.focusOlympiadId = planLooseText(object, "focusOlympiadId", 64);
    g.weight = planScale(object, "weight");
    // A date that is not a text raises; a text that cannot be read as a date leaves the group
    // without one.
    if (const std::optional<QString> date = planStrictText(object, "targetDate"))
        g.targetDate = planDate(*date);
    g.subjects = planRecords<StudyCyclePlanSubject>(object, "subjects");
    return g;
}

Json StudyCyclePlanGroup::toJson() const
{
    Json out{{"label", label}, {"focusKind", focusKind}};
    planPutOptional(out, "focusOlympiadId", focusOlympiadId);
    out["weight"] = weight;
    // The ISO form is what planDate tries first when the plan is read back.
    if (targetDate)
        out["targetDate"] = targetDate->toString(Qt::ISODate);
    out["subjects"] = planWriteList(subjects);
    return out;
}

// ---- change ----

bool StudyCyclePlanChange::isApplicable() const
{
    // Narrower than the label table in fieldLabel: "active" and "trailOrder" can be displayed but
    // make a change inapplicable.
    static const QStringList kFields{QStringLiteral("weight"),           QStringLiteral("difficulty"),
                                     QStringLiteral("size"),             QStringLiteral("priority"),
                                     QStringLiteral("targetDate"),       QStringLiteral("lockedMinutesWeek"),
                                     QStringLiteral("sessionsPerRound"), QStringLiteral("blockMinutes")};
    if (!kFields.contains(field))
        return false;
    // A topic is identified by its subject and its own name together; groupLabel is not checked
    // for any target.
    if (target == QLatin1String("topic"))
        return subjectName.has_value() && topicName.has_value();
    if (target == QLatin1String("subject"))
        return subjectName.has_value();
    return true;
}

QString StudyCyclePlanChange::fieldLabel() const
{
    static const std::pair<const char *, const char *> kLabels[] = {
        {"weight", "Peso"},
        {"difficulty", "Dificuldade"},
        {"size", "Tamanho"},
        {"priority", "Prioridade"},
        {"targetDate", "Data da prova"},
        {"lockedMinutesWeek", "Horas travadas"},
        {"sessionsPerRound", "Sessões por rodada"},
        {"blockMinutes", "Duração do bloco"},
        {"active", "Ativo"},
        {"trailOrder", "Posição na trilha"},
    };
    // The labels contain accented letters, so they are decoded as UTF-8. A field without a label
    // is shown under its wire name.
    for (const auto &[name, label] : kLabels)
        if (field == QLatin1String(name))
            return QString::fromUtf8(label);
    return field;
}

QString StudyCyclePlanChange::path() const
{
    QStringList parts;
    // Looping over pointers avoids copying the optionals: *name is the optional and **name its
    // text. Absent levels are skipped, so a change without a group reads "Subject › Topic".
    for (const std::optional<QString> *name : {&groupLabel, &subjectName, &topicName})
        if (*name)
            parts << **name;
    return parts.join(QStringLiteral(" › "));
}

std::optional<StudyCyclePlanChange> StudyCyclePlanChange::fromJson(const Json &object)
{
    const std::optional<QString> target = planStrictText(object, "target");
    const std::optional<QString> field = planStrictText(object, "field");
    // Accepts any type, since the new value may be a number, a date or a flag. A null counts as
    // missing and drops the change.
    std::optional<QString> to = planValueText(object, "to");
    if (!target || !field || !to)
        return std::nullopt;
    // An unknown target drops the change, whereas an unknown field is kept: it can still be shown,
    // and isApplicable rejects it.
    if (*target != QLatin1String("group") && *target != QLatin1String("subject") && *target != QLatin1String("topic"))
        return std::nullopt;
    StudyCyclePlanChange c;
    c.target = *target;
    c.field = *field;
    // The limits equal those of the group, subject and topic records, so a long name is cut to the
    // same text in both places.
    c.groupLabel = planLooseText(object, "groupLabel", 40);
    c.subjectName = planLooseText(object, "subjectName", 60);
    c.topicName = planLooseText(object, "topicName", 80);
    c.from = planValueText(object, "from");
    c.to = std::move(*to);
    c.why = planLooseText(object, "why", 160);
    return c;
}

Json StudyCyclePlanChange::toJson() const
{
    Json out{{"target", target}, {"field", field}};
    planPutOptional(out, "groupLabel", groupLabel);
    planPutOptional(out, "subjectName", subjectName);
    planPutOptional(out, "topicName", topicName);
    planPutOptional(out, "from", from);
    out["to"] = to;
    planPutOptional(out, "why", why);
    return out;
}

// ---- preview item ----

std::optional<StudyCyclePlanPreviewItem> StudyCyclePlanPreviewItem::fromJson(const Json &object)
{
    std::optional<QString> path = planLooseText(object, "path", 200);
    if (!path)
        return std::nullopt;
    StudyCyclePlanPreviewItem p;
    p.path = std::move(*path);
    // Missing minutes stay 0, and fractions are rounded: 42.5 becomes 43.
    if (const std::optional<double> from = planNumber(object, "fromMinutes"))
        p.fromMinutes = planRound(*from);
    if (const std::optional<double> to = planNumber(object, "toMinutes"))
        p.toMinutes = planRound(*to);
    return p;
}

Json StudyCyclePlanPreviewItem::toJson() const
{
    return Json{{"path", path}, {"fromMinutes", fromMinutes}, {"toMinutes", toMinutes}};
}

// ---- plan ----

QList<StudyCyclePlanChange> StudyCyclePlan::applicableChanges() const
{
    QList<StudyCyclePlanChange> out;
    for (const StudyCyclePlanChange &c : changes)
        if (c.isApplicable())
            out.append(c);
    return out;
}

bool StudyCyclePlan::hasContent() const
{
    // A group without subjects does not count as content by itself; an applicable change can still
    // make the result true.
    if (group && !group->subjects.isEmpty())
        return true;
    return std::any_of(changes.begin(), changes.end(), [](const StudyCyclePlanChange &c) { return c.isApplicable(); });
}

bool StudyCyclePlan::canApply() const
{
    // Plans of the other kinds can be read and shown but never applied, even when ready and with
    // content.
    const bool applicableKind = kind == StudyCyclePlanKind::createGroup || kind == StudyCyclePlanKind::addTopics
        || kind == StudyCyclePlanKind::adjustWeights || kind == StudyCyclePlanKind::setTargetDate;
    return ready && applicableKind && hasContent();
}

std::optional<StudyCyclePlan> StudyCyclePlan::fromJson(const Json &object)
{
    // Checked before any strict read, so a plan without a rationale gives none even if other keys
    // hold wrong types.
    std::optional<QString> rationale = planLooseText(object, "rationale", 600);
    if (!rationale)
        return std::nullopt;
    StudyCyclePlan p;
    p.rationale = std::move(*rationale);
    // An unrecognised name becomes unknown and parsing goes on; canApply then refuses the plan.
    // Only a kind that is not a text raises.
    p.kind = studyCyclePlanKindFromWire(planStrictText(object, "kind"));
    // Any text is taken unchanged; it is not compared with a list of known levels.
    if (std::optional<QString> confidence = planStrictText(object, "confidence"))
        p.confidence = std::move(*confidence);
    p.heuristic = planFlag(object, "heuristic");
    p.ready = planFlag(object, "ready");
    // An empty, blank or non-text label keeps the default, so the button always has a caption.
    if (std::optional<QString> label = planLooseText(object, "buttonLabel", 40))
        p.buttonLabel = std::move(*label);
    for (const Json &item : planList(object, "missingContext"))
        if (item.is_string())
            p.missingContext << item.get<QString>();
    const Json &group = planValue(object, "group");
    if (!group.is_null()) {
        // Something other than an object raises, but an object without a usable label only leaves
        // the plan without a group.
        if (!group.is_object())
            planWrongType("group", "an object");
        p.group = StudyCyclePlanGroup::fromJson(group);
    }
    // Dropped changes leave no trace in the result; one with a target or field that is not a text
    // raises and costs the whole plan.
    p.changes = planRecords<StudyCyclePlanChange>(object, "changes");
    p.preview = planRecords<StudyCyclePlanPreviewItem>(object, "preview");
    return p;
}

Json StudyCyclePlan::toJson() const
{
    Json out{{"kind", studyCyclePlanKindWire(kind)},
             {"rationale", rationale},
             {"confidence", confidence},
             {"heuristic", heuristic},
             {"ready", ready},
             {"buttonLabel", buttonLabel}};
    // Created as an array so that an empty list is still written as [].
    Json missing = Json::array();
    for (const QString &m : missingContext)
        missing.push_back(m);
    out["missingContext"] = std::move(missing);
    // The group key is left out when there is none, which fromJson reads back as no group.
    if (group)
        out["group"] = group->toJson();
    out["changes"] = planWriteList(changes);
    out["preview"] = planWriteList(preview);
    return out;
}

} // namespace kelvra
