/*
 * Builds the reference a timer session carries, from a block, from a priority or from stored JSON,
 * and keeps its block allowance up to date. Only fromBlock computes an allowance; afterSession
 * then spends it session by session through copyWith, until the block link is dropped and the
 * plain topic remains. Each change returns a new reference and leaves the current one as it was.
 */
#include "core/models/study_topic_ref.h"

#include "core/models/cycle_json.h"
#include "core/models/parse_hex_color.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvra {

namespace {

// A number truncated toward zero, none for null; raises for another type.
std::optional<int> storedSeconds(const Json &object, const char *key)
{
    const Json &v = cycle_json::valueAt(object, key);
    if (v.is_null())
        return std::nullopt;
    // Null has already returned, so an allowance that is not set stays distinct from a stored 0,
    // and only a value of the wrong type raises.
    if (!v.is_number())
        throw StudyCycleParseError(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key)));
    return cycle_json::integerValue(v, 0);
}

// 60 % of the plan rounded up to a whole second, minus what is credited, at least 0.
int closeAllowance(const StudyBlock &block)
{
    // Six times a large int can leave the int range, hence the 64-bit product.
    const qint64 sixTenths = qint64(block.plannedSeconds) * 6;
    // Adding 9 before the division rounds up: a plan of 1501 gives 9006, then 9015 / 10 = 901.
    // Integer division drops the fraction toward zero, which already rounds a negative value up,
    // so that branch adds nothing: -42 gives -4.
    const qint64 needed = sixTenths >= 0 ? (sixTenths + 9) / 10 : -((-sixTenths) / 10);
    const qint64 left = needed - qint64(block.actualSeconds);
    // A plan of 1500 with 600 credited needs 900 and leaves 300; a block credited beyond its share
    // gives 0. The upper bound matters when a negative credit pushes the difference past int.
    return int(std::clamp<qint64>(left, 0, std::numeric_limits<int>::max()));
}

} // namespace

StudyTopicRef StudyTopicRef::fromBlock(const StudyBlock &block)
{
    StudyTopicRef r;
    r.topicId = block.topicId;
    r.topicName = block.topicName;
    r.subjectName = block.subjectName;
    r.groupId = block.groupId;
    r.groupLabel = block.groupLabel;
    r.colorHex = block.groupColor;
    r.blockId = block.id;
    r.intentLabel = blockIntentLabel(block.intent);
    // A block that has already reached its share gets 0 here, not an unset value, so the link is
    // still complete and the next afterSession drops it.
    r.blockCloseSeconds = closeAllowance(block);
    return r;
}

StudyTopicRef StudyTopicRef::fromPriority(const StudyCyclePriority &priority)
{
    // Only the topic is taken over. The three block fields stay unset even when the priority has a
    // next block, so afterSession returns such a reference unchanged.
    StudyTopicRef r;
    r.topicId = priority.topicId;
    r.topicName = priority.topicName;
    r.subjectName = priority.subjectName;
    r.groupId = priority.groupId;
    r.groupLabel = priority.groupLabel;
    r.colorHex = priority.groupColor;
    return r;
}

std::optional<StudyTopicRef> StudyTopicRef::fromJson(const Json &o)
{
    using namespace cycle_json;
    if (!o.is_object())
        return std::nullopt;
    // A reference without topic is no reference, whatever else it holds.
    const QString topicId = optionalText(o, "topicId").value_or(QString());
    if (topicId.isEmpty())
        return std::nullopt;
    StudyTopicRef r;
    r.topicId = topicId;
    r.topicName = text(o, "topicName");
    r.subjectName = text(o, "subjectName");
    r.groupId = text(o, "groupId");
    r.groupLabel = text(o, "groupLabel");
    r.colorHex = text(o, "colorHex", QStringLiteral("#8B45A3"));
    // The three block keys are read independently, so stored data may give a blockId without an
    // allowance; afterSession handles that case by dropping the link.
    r.blockId = optionalText(o, "blockId");
    r.intentLabel = optionalText(o, "intentLabel");
    r.blockCloseSeconds = storedSeconds(o, "blockCloseSeconds");
    return r;
}

Json StudyTopicRef::toJson() const
{
    Json j{{"topicId", topicId},     {"topicName", topicName},   {"subjectName", subjectName},
           {"groupId", groupId},     {"groupLabel", groupLabel}, {"colorHex", colorHex}};
    if (blockId)
        j["blockId"] = *blockId;
    if (intentLabel)
        j["intentLabel"] = *intentLabel;
    // Tests for presence, not for the value: an allowance of 0 is written too.
    if (blockCloseSeconds)
        j["blockCloseSeconds"] = *blockCloseSeconds;
    return j;
}

StudyTopicRef StudyTopicRef::copyWith(std::optional<int> newBlockCloseSeconds, bool clearBlock) const
{
    StudyTopicRef r = *this;
    // Clearing wins over an allowance passed in the same call, and takes all three fields so that
    // no half link is left.
    if (clearBlock) {
        r.blockId.reset();
        r.intentLabel.reset();
        r.blockCloseSeconds.reset();
    } else if (newBlockCloseSeconds) {
        r.blockCloseSeconds = newBlockCloseSeconds;
    }
    return r;
}

StudyTopicRef StudyTopicRef::afterSession(int sessionSeconds) const
{
    if (!blockId)
        return *this;
    if (blockCloseSeconds) {
        // With 900 seconds left, a 600 second session keeps the link with 300; a further 300
        // leaves 0 and falls through to the clearing below. A negative session length would raise
        // the allowance, which is why the result is capped at the int maximum.
        const qint64 left = qint64(*blockCloseSeconds) - qint64(sessionSeconds);
        if (left > 0)
            return copyWith(int(std::min<qint64>(left, std::numeric_limits<int>::max())));
    }
    // Reached when the allowance is used up, and also when the link never had one.
    return copyWith(std::nullopt, true);
}

QString StudyTopicRef::path() const
{
    // The topic name decides first: without it the generic label is shown even if the subject is
    // known.
    if (topicName.isEmpty())
        return QStringLiteral("Conteúdo do ciclo");
    if (subjectName.isEmpty())
        return topicName;
    return subjectName + QStringLiteral(" › ") + topicName;
}

ui::Rgba StudyTopicRef::color() const
{
    return parseHexColor(colorHex);
}

} // namespace kelvra
