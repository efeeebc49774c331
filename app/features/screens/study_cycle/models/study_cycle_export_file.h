#pragma once
// The cycle exchange document (".kvx"): one group's structure (subjects, topics, weights,
// fixed commitments, the mock-exam event) and, when the exporter chose so, the exporter's
// routine. Never progress, invested time or mastery. The writer fills the records from the
// live cycle; the reader (study_cycle_export_reader.cpp) checks, repairs, clamps and caps
// a decoded object and collects the repairs worth telling the student as fragments of one
// sentence («a cor do grupo», «a pausa (7 → 5)»).
//
// Lengths count UTF-16 units (QString); a cut never splits a surrogate pair.

#include "features/screens/study_cycle/models/study_commitment.h"
#include "features/screens/study_cycle/models/study_cycle_group.h"
#include "features/screens/study_cycle/models/study_window.h"
#include "platform/json/json.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>
#include <string>

namespace kelvra {

// A refused cycle file; the message is shown to the student as it stands.
class StudyCycleImportException : public std::exception {
public:
    explicit StudyCycleImportException(QString message);
    [[nodiscard]] const QString &message() const { return m_message; }
    // «StudyCycleImportException(<message>)».
    [[nodiscard]] const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

struct StudyCycleExportCommitment {
    int weekday = 1;                                // 0 = Sunday .. 6
    int minutes = 60;                               // 15..360
    QString intent = QStringLiteral("questoes");    // one of the six block intents
    QString frequency = QStringLiteral("weekly");   // weekly, biweekly, monthly, auto

    // Nothing unless an object with a weekday 0..6 and minutes that read as integers.
    [[nodiscard]] static std::optional<StudyCycleExportCommitment> tryParse(const Json &value,
                                                                            const QString &defaultFrequency = QStringLiteral("weekly"));
    // "frequency" is left out when weekly, unless always is set (the exam event).
    [[nodiscard]] Json toJson(bool alwaysFrequency = false) const;
    friend bool operator==(const StudyCycleExportCommitment &, const StudyCycleExportCommitment &) = default;
};

struct StudyCycleExportTopic {
    QString name;
    int size = 2;     // TopicSize value 1..4
    int priority = 2; // TopicPriority value 1..3
    std::optional<QString> note;
    std::optional<QString> link; // "https://…" only
    bool archived = false;

    [[nodiscard]] static StudyCycleExportTopic fromTopic(const StudyCycleTopic &topic);
    [[nodiscard]] static StudyCycleExportTopic fromJson(const Json &object, int factor);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const StudyCycleExportTopic &, const StudyCycleExportTopic &) = default;
};

struct StudyCycleExportSubject {
    QString name;
    int weight = 6;
    int difficulty = 6;
    std::optional<int> lockedMinutesWeek;
    std::optional<int> sessionsPerRound;
    std::optional<int> blockMinutes;
    std::optional<int> examPhase; // only 2
    QList<StudyCycleExportCommitment> commitments;
    QList<StudyCycleExportTopic> topics;

    [[nodiscard]] static StudyCycleExportSubject fromSubject(const StudyCycleSubject &subject,
                                                             const QList<StudyCommitment> &commitments);
    [[nodiscard]] static StudyCycleExportSubject fromJson(const Json &object, int factor);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const StudyCycleExportSubject &, const StudyCycleExportSubject &) = default;
};

struct StudyCycleExportGroup {
    QString label;
    QString focusKind = QStringLiteral("custom");
    std::optional<QString> focusOlympiadId;
    QString iconName = QStringLiteral("target");
    QString colorHex = QStringLiteral("#8B45A3");
    std::optional<QString> templateSlug;
    std::optional<QDate> targetDate;
    int weight = 5;
    QString mode = QStringLiteral("planejado");
    QString phaseMode = QStringLiteral("auto");
    std::optional<int> examMinutes;
    std::optional<StudyCycleExportCommitment> examEvent;
    QList<StudyCycleExportSubject> subjects;
    QStringList fixes; // icon, then colour

    [[nodiscard]] int topicsCount() const;
    [[nodiscard]] int archivedCount() const;
    [[nodiscard]] int secondPhaseSubjects() const;
    [[nodiscard]] int commitmentsCount() const;

    // The exam event is the first exam commitment of this group; each subject takes the
    // commitments of its own id.
    [[nodiscard]] static StudyCycleExportGroup fromGroup(const StudyCycleGroup &group, const QList<StudyCommitment> &commitments);
    [[nodiscard]] static StudyCycleExportGroup fromJson(const Json &object, int factor);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const StudyCycleExportGroup &, const StudyCycleExportGroup &) = default;
};

struct StudyCycleExportPreferences {
    std::optional<int> blockMinutes;       // 25, 30, 45, 50, 60, 90
    std::optional<int> breakMinutes;       // 5, 10, 15, 20
    std::optional<int> dayStartMinute;     // 0..1439
    std::optional<int> reviewMinutes;      // 10, 15, 20, 30
    std::optional<int> sessionGroupBlocks; // 1..4

    // Appends a warning for each value snapped to an allowed one.
    [[nodiscard]] static StudyCycleExportPreferences fromJson(const Json &object, QStringList &warnings);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const StudyCycleExportPreferences &, const StudyCycleExportPreferences &) = default;
};

struct StudyCycleExportFile {
    static constexpr int kVersion = 3;
    static constexpr int kScale = 10;

    int version = kVersion;
    int scale = kScale;
    QDateTime exportedAt;
    std::optional<QString> exportedBy;
    std::optional<QString> exportedWith;
    StudyCycleExportGroup group;
    std::optional<QList<StudyWindow>> windows;
    std::optional<StudyCycleExportPreferences> preferences;
    std::optional<QList<StudyAvailabilityDay>> dailyMinutes;
    QStringList readFixes;

    // The group's repairs, then the file's.
    [[nodiscard]] QStringList fixes() const { return group.fixes + readFixes; }
    [[nodiscard]] bool hasRoutine() const;

    // Raises StudyCycleImportException for the four refusals; a non-finite number raises
    // std::domain_error.
    [[nodiscard]] static StudyCycleExportFile fromJson(const Json &object, const QStringList &warnings = {});
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const StudyCycleExportFile &, const StudyCycleExportFile &) = default;
};

// «2026-03-04T09:05:00.120», with a final Z only for a UTC time.
[[nodiscard]] QString exchangeTimestamp(const QDateTime &when);

} // namespace kelvra
