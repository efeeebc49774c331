#pragma once
// Today's agenda (the today procedure's reply): the day, its windows, the remaining items
// (the first is the current one), the blocks done today, exam notices and the mastery
// check-ins waiting for an answer.

#include "core/models/study_block.h"
#include "features/screens/study_cycle/models/study_window.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

// One agenda item: a whole block plus its place in the day.
struct StudyAgendaItem {
    StudyBlock block;
    bool scheduled = false; // the item has a time slot
    std::optional<int> startMinute;
    std::optional<int> endMinute;
    bool isNow = false; // the slot is under way

    [[nodiscard]] QString startLabel() const { return hhmm(startMinute); }
    [[nodiscard]] QString endLabel() const { return hhmm(endMinute); }
    // «08:00 – 08:50»; without a start, «Hoje» when scheduled, else «Sem horário».
    [[nodiscard]] QString rangeLabel() const;

    [[nodiscard]] static StudyAgendaItem fromJson(const Json &object);
    friend bool operator==(const StudyAgendaItem &, const StudyAgendaItem &) = default;
};

struct StudyExamNotice {
    QString groupLabel;
    QString groupColor = QStringLiteral("#8B45A3");
    bool isDay = false; // the exam is today; otherwise it is tomorrow

    [[nodiscard]] static StudyExamNotice fromJson(const Json &object);
    friend bool operator==(const StudyExamNotice &, const StudyExamNotice &) = default;
};

struct StudyPendingCheckin {
    QString blockId;
    QString topicName;
    bool isReview = false;

    [[nodiscard]] static StudyPendingCheckin fromJson(const Json &object);
    friend bool operator==(const StudyPendingCheckin &, const StudyPendingCheckin &) = default;
};

struct StudyCycleToday {
    QDateTime today; // the parse's local now when the reply has none
    int weekday = 0;
    bool isRestDay = false;
    int availableMinutes = 0;
    int remainingMinutesToday = 0;
    bool windowsOver = false;
    bool flexible = false;
    std::optional<int> todayOverride;
    QList<StudyWindow> windows;
    QList<StudyAgendaItem> agenda;
    QList<StudyBlock> doneToday;
    int doneSecondsToday = 0;
    QList<StudyExamNotice> examNotices;
    QList<StudyPendingCheckin> checkins;

    [[nodiscard]] std::optional<StudyAgendaItem> current() const;
    [[nodiscard]] QList<StudyAgendaItem> upcoming() const;
    [[nodiscard]] int doneMinutesToday() const;

    [[nodiscard]] static StudyCycleToday fromJson(const Json &object);
    friend bool operator==(const StudyCycleToday &, const StudyCycleToday &) = default;
};

} // namespace kelvra
