#pragma once
// Links a focus-timer session to a topic of the cycle, optionally to a block of it. Kept
// inside saved sessions, the timer's saved state and the timer route's extra, so its JSON
// form is a storage format with camelCase keys, unlike the engine's replies. Two references
// are the same when they name the same topic and block: the block allowance shrinks as
// sessions are saved and does not make a reference another one.

#include "core/models/study_block.h"
#include "core/models/study_cycle_priority.h"
#include "platform/json/json.h"
#include "platform/ui/tokens.h"

#include <QHashFunctions>
#include <QString>
#include <optional>

namespace kelvra {

struct StudyTopicRef {
    QString topicId; // never empty in a reference read by fromJson
    QString topicName;
    QString subjectName;
    QString groupId;
    QString groupLabel;
    QString colorHex = QStringLiteral("#8B45A3");
    // The block link: set and cleared together.
    std::optional<QString> blockId;
    std::optional<QString> intentLabel;       // «Resolver questões»
    std::optional<int> blockCloseSeconds; // session seconds still needed to close the block

    // Linked to the block; its allowance is 60 % of the plan, rounded up to a whole
    // second, minus what the block already has, never below 0.
    [[nodiscard]] static StudyTopicRef fromBlock(const StudyBlock &block);
    [[nodiscard]] static StudyTopicRef fromPriority(const StudyCyclePriority &priority);
    // None for none or a reference without topic; raises StudyCycleParseError for a key of
    // another type.
    [[nodiscard]] static std::optional<StudyTopicRef> fromJson(const Json &object);
    // Six keys, and each block key only when set.
    [[nodiscard]] Json toJson() const;

    // With clearBlock the link goes; otherwise it stays and the allowance is the given one,
    // or the current one when none is given.
    [[nodiscard]] StudyTopicRef copyWith(std::optional<int> newBlockCloseSeconds = std::nullopt,
                                         bool clearBlock = false) const;
    // The reference the timer keeps after a session of that many seconds.
    [[nodiscard]] StudyTopicRef afterSession(int sessionSeconds) const;
    [[nodiscard]] QString path() const;
    [[nodiscard]] ui::Rgba color() const;

    friend bool operator==(const StudyTopicRef &a, const StudyTopicRef &b)
    {
        return a.topicId == b.topicId && a.blockId == b.blockId;
    }
    friend size_t qHash(const StudyTopicRef &ref, size_t seed = 0) noexcept
    {
        return qHashMulti(seed, ref.topicId, ref.blockId.value_or(QString()), ref.blockId.has_value());
    }
};

} // namespace kelvra
