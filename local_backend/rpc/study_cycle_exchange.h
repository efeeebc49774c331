#pragma once
// The cycle file as the engine reads it (study_cycle_exchange_rpc.cpp): checked on its own
// terms ("invalid_file", "subject_limit_reached", "topic_limit_reached") and built into a
// new group of the caller through the engine's builders. The import and the library's
// submit and install share both steps.

#include "local_backend/rpc/study_cycle_build.h"

#include <array>
#include <functional>

namespace kelvra::backend::cycle {

struct ImportCommitment {
    int weekday = 1;
    int minutes = 60;
    QString intent;
    QString frequency;
};

struct ImportTopic {
    TopicDraft draft;
    bool archived = false;
};

struct ImportSubject {
    SubjectDraft draft;
    std::optional<int> lockedMinutesWeek;
    std::vector<ImportTopic> topics;
    std::vector<ImportCommitment> commitments;
};

struct ImportDocument {
    GroupDraft group;
    QString phaseMode = QStringLiteral("auto");
    std::optional<int> examMinutes;
    std::optional<ImportCommitment> examEvent;
    std::vector<ImportSubject> subjects;
    std::optional<std::vector<Window>> windows;
    std::optional<std::array<int, 7>> dailyMinutes;
    Json preferences; // null, or the checked object
    int commitments = 0;
};

// The group made from a document: its id, the counts, and the topic ids by subject and
// topic index of the document.
struct CreatedGroup {
    QString groupId;
    int subjects = 0;
    int topics = 0;
    bool olympiadMissing = false;
    std::vector<std::vector<QString>> topicIds;
};

[[nodiscard]] ImportDocument readCycleDocument(const Json &file);
// Creates the group in one transaction; inside runs in it before the round is rebuilt.
CreatedGroup createFromDocument(RpcCall &call, const QString &uid, ImportDocument doc, bool withRoutine,
                                const std::function<void(Database &, const CreatedGroup &)> &inside = {});

} // namespace kelvra::backend::cycle
