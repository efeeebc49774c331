#pragma once
// The weekly time of the cycle: minutes available per weekday, and fixed weekly blocks of a
// subject (with isExam, a group's mock-exam event). Weekdays are 0 = Sunday .. 6 = Saturday.

#include "features/screens/study_cycle/models/study_cycle_enums.h"
#include "core/models/cycle_json_fwd.h"
#include "platform/json/json.h"

#include <QString>

namespace kelvra {

struct StudyAvailabilityDay {
    int weekday = 0;
    int minutes = 0;

    // «Domingo» .. «Sábado», the weekday clamped to 0..6.
    [[nodiscard]] static QString longLabel(int weekday);
    [[nodiscard]] QString longLabel() const { return longLabel(weekday); }

    [[nodiscard]] static StudyAvailabilityDay fromJson(const Json &object);
    [[nodiscard]] Json toJson() const;
    void writeFields(cycle_json::FieldWriter &out) const;
    friend bool operator==(const StudyAvailabilityDay &, const StudyAvailabilityDay &) = default;
};

struct StudyCommitment {
    QString id;
    QString subjectId;
    QString subjectName;
    QString groupId;
    int weekday = 1;
    int minutes = 60;
    QString intent = QStringLiteral("questoes"); // a block intent's wire name
    CommitmentFrequency frequency = CommitmentFrequency::weekly;
    bool isExam = false;

    [[nodiscard]] QString weekdayLabel() const { return StudyAvailabilityDay::longLabel(weekday); }

    [[nodiscard]] static StudyCommitment fromJson(const Json &object);
    [[nodiscard]] Json toJson() const;
    void writeFields(cycle_json::FieldWriter &out) const;
    friend bool operator==(const StudyCommitment &, const StudyCommitment &) = default;
};

} // namespace kelvra
