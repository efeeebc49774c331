#pragma once
// The enumerations of the cycle state: members in declaration order, each with the wire
// name (or value) the engine and the write form carry and the labels the screens show.
// Parsing compares exactly (case counts) and takes the enumeration's fall-back otherwise.

#include <QString>

namespace kelvra {

// planejado and rodizio groups are scheduled by the server's block engine; lista groups
// are checklists outside it (their topics are ticked off).
enum class StudyGroupMode { lista, rodizio, planejado };
enum class StudyPhase { semData, base, consolidacao, retaFinal, vespera };
enum class CommitmentFrequency { weekly, biweekly, monthly, automatic };
enum class TopicSize { p, m, g, gg };
enum class TopicPriority { low, normal, high };
enum class TopicStatusKind { inRound, inProgress, waiting, outOfScope, learned, mastered, archived };
enum class StudyCycleSetupStep { ready, noGroup, noSubject, noTopic, noAvailability };

[[nodiscard]] StudyGroupMode studyGroupModeFromWire(const QString &wire); // else planejado
[[nodiscard]] QString studyGroupModeWire(StudyGroupMode mode);
[[nodiscard]] QString studyGroupModeLabel(StudyGroupMode mode);

[[nodiscard]] StudyPhase studyPhaseFromWire(const QString &wire); // else semData
[[nodiscard]] QString studyPhaseWire(StudyPhase phase);

[[nodiscard]] CommitmentFrequency commitmentFrequencyFromWire(const QString &wire); // else weekly
[[nodiscard]] QString commitmentFrequencyWire(CommitmentFrequency frequency);

// Sizes travel as their value 1..4; anything else is m.
[[nodiscard]] TopicSize topicSizeFromValue(int value);
[[nodiscard]] int topicSizeValue(TopicSize size);
[[nodiscard]] QString topicSizeShortLabel(TopicSize size); // «P»
[[nodiscard]] QString topicSizeName(TopicSize size);       // «Pequeno»
[[nodiscard]] QString topicSizeTimeHint(TopicSize size);   // «~1h»

// Priorities travel as their value 1..3; anything else is normal.
[[nodiscard]] TopicPriority topicPriorityFromValue(int value);
[[nodiscard]] int topicPriorityValue(TopicPriority priority);
[[nodiscard]] QString topicPriorityLabel(TopicPriority priority);

} // namespace kelvra
