#pragma once
// A proposal of the AI tutor to change the study cycle, as it travels inside a chat reply
// ("studyCyclePlan") and a stored chat message ("study_cycle_plan"): camelCase JSON read
// defensively. Texts are trimmed and cut to their limit (UTF-16 units, never half a
// surrogate pair), scales clamped, unknown names mapped to defaults, list items that are not
// objects or lack their required text dropped. A value of the wrong JSON type where a typed
// value is read raises StudyCycleParseError: the chat catches it per message, so one
// malformed reply costs that message's plan and nothing else. toJson writes what fromJson
// reads back equal.

#include "core/models/study_cycle_parse_error.h"
#include "platform/json/json.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

enum class StudyCyclePlanKind {
    createGroup,
    addTopics,
    adjustWeights,
    reorderTrail,
    adjustAvailability,
    adjustPreferences,
    setTargetDate,
    archiveGroup,
    unknown,
};

// The wire names ("create_group", …); none or any other name is unknown.
[[nodiscard]] StudyCyclePlanKind studyCyclePlanKindFromWire(const std::optional<QString> &wire);
[[nodiscard]] QString studyCyclePlanKindWire(StudyCyclePlanKind kind);
// "StudyCyclePlanKind." followed by the member's name, for diagnostics.
[[nodiscard]] QString studyCyclePlanKindText(StudyCyclePlanKind kind);

// A proposed topic's size on the 1..4 scale of the cycle's topic sizes: "size" when it is
// a number, else mapped from "difficulty" on the 1..10 scale (6 when missing).
[[nodiscard]] int topicSizeFrom(const Json &topic);
// A proposed topic's priority on the 1..3 scale: "priority" when it is a number, else
// mapped from "weight" on the 1..10 scale (6 when missing).
[[nodiscard]] int topicPriorityFrom(const Json &topic);

struct StudyCyclePlanTopic {
    QString name;                // 1..80
    int size = 2;                // 1..4
    int priority = 2;            // 1..3
    std::optional<QString> why;  // 1..160

    [[nodiscard]] static std::optional<StudyCyclePlanTopic> fromJson(const Json &object);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const StudyCyclePlanTopic &, const StudyCyclePlanTopic &) = default;
};

struct StudyCyclePlanSubject {
    QString name; // 1..60
    int weight = 6;
    int difficulty = 6;
    QList<StudyCyclePlanTopic> topics;

    [[nodiscard]] static std::optional<StudyCyclePlanSubject> fromJson(const Json &object);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const StudyCyclePlanSubject &, const StudyCyclePlanSubject &) = default;
};

struct StudyCyclePlanGroup {
    QString label;                                 // 1..40
    QString focusKind = QStringLiteral("custom"); // "olympiad", "enem" or "custom"
    std::optional<QString> focusOlympiadId;        // 1..64
    int weight = 6;
    std::optional<QDate> targetDate;
    QList<StudyCyclePlanSubject> subjects;

    [[nodiscard]] int topicCount() const;

    [[nodiscard]] static std::optional<StudyCyclePlanGroup> fromJson(const Json &object);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const StudyCyclePlanGroup &, const StudyCyclePlanGroup &) = default;
};

struct StudyCyclePlanChange {
    QString target; // "group", "subject" or "topic"
    QString field;
    std::optional<QString> groupLabel;  // 1..40
    std::optional<QString> subjectName; // 1..60
    std::optional<QString> topicName;   // 1..80
    std::optional<QString> from;        // the current value as the AI saw it
    QString to;
    std::optional<QString> why; // 1..160

    // A field the applier knows, with the names its target needs.
    [[nodiscard]] bool isApplicable() const;
    [[nodiscard]] QString fieldLabel() const;
    // The present names among group, subject and topic, joined by " › ".
    [[nodiscard]] QString path() const;

    [[nodiscard]] static std::optional<StudyCyclePlanChange> fromJson(const Json &object);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const StudyCyclePlanChange &, const StudyCyclePlanChange &) = default;
};

struct StudyCyclePlanPreviewItem {
    QString path; // 1..200
    int fromMinutes = 0;
    int toMinutes = 0;

    [[nodiscard]] static std::optional<StudyCyclePlanPreviewItem> fromJson(const Json &object);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const StudyCyclePlanPreviewItem &, const StudyCyclePlanPreviewItem &) = default;
};

struct StudyCyclePlan {
    StudyCyclePlanKind kind = StudyCyclePlanKind::unknown;
    QString rationale; // 1..600
    QString confidence = QStringLiteral("medium");
    bool heuristic = false;
    bool ready = false;
    QString buttonLabel = QStringLiteral("Aplicar"); // 1..40
    QStringList missingContext;
    std::optional<StudyCyclePlanGroup> group;
    QList<StudyCyclePlanChange> changes;
    QList<StudyCyclePlanPreviewItem> preview;

    [[nodiscard]] QList<StudyCyclePlanChange> applicableChanges() const;
    // A group with subjects, or an applicable change.
    [[nodiscard]] bool hasContent() const;
    // Ready, of a kind the applier carries out, and with content.
    [[nodiscard]] bool canApply() const;

    // None without a rationale; raises StudyCycleParseError for a value of the wrong type.
    [[nodiscard]] static std::optional<StudyCyclePlan> fromJson(const Json &object);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const StudyCyclePlan &, const StudyCyclePlan &) = default;
};

} // namespace kelvra
