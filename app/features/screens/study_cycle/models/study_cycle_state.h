#pragma once
// The student's study cycle as the cycle engine sends it ("get_study_cycle_state"). This
// form keeps what the study reminders read; the screens' fields come with the cycle.

#include "platform/json/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct StudyAvailabilityDay {
    int weekday = 0; // 0 Sunday … 6 Saturday
    int minutes = 0;
};

struct StudyCycleGroupRef {
    QString id;
    bool isActive = true;
    bool isList = false; // "lista" groups are checklists outside the block engine
};

struct StudyCycleState {
    QString fingerprint;
    bool reminderEnabled = true;
    int reminderHour = 19; // 1–23; anything else reads as 19
    QString reminderMode = QStringLiteral("before_window");
    int activeGroups = 0;
    int poolMinutesWeek = 0;
    QList<StudyAvailabilityDay> availability;
    std::optional<QString> topPriorityGroupLabel;
    QDateTime lastActivityAt; // invalid: none
    QList<StudyCycleGroupRef> groups;

    // Active groups the block engine schedules (not "lista").
    [[nodiscard]] int engineGroupCount() const;

    [[nodiscard]] static StudyCycleState fromJson(const Json &object);
};

} // namespace kelvra
