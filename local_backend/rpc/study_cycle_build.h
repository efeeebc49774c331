#pragma once
// The validated steps every way into a cycle shares (study_cycle_build.cpp): a group, a
// subject with its hidden implicit topic, a topic, a whole group with subjects and topics,
// and a routine of windows and availability. The write procedures, the demo cycle, the
// test fixtures and the library's install and import all build through these, so each
// limit and each check holds on every path.

#include "local_backend/rpc/study_cycle_store.h"

#include <QStringList>

namespace kelvra::backend::cycle {

struct GroupDraft {
    QString label;
    QString focusKind = QStringLiteral("custom");
    QString focusOlympiadId;
    QString icon = QStringLiteral("target");
    QString color = QString::fromLatin1(kDefaultColor);
    int weight = 6;
    QString targetDate; // "yyyy-MM-dd" or empty
    QString mode = QStringLiteral("planejado");
    QString templateSlug;
};

struct SubjectDraft {
    QString name;
    int weight = 6;
    int difficulty = 6;
    std::optional<int> sessions;
    std::optional<int> blockMinutes;
    std::optional<int> examPhase;
};

struct TopicDraft {
    QString name;
    int size = 2;
    int priority = 2;
    QString note;
    QString link;
};

struct SubjectTree {
    SubjectDraft subject;
    std::vector<TopicDraft> topics;
};

// Each refuses as the procedures do ("invalid_label", "subject_limit_reached",
// "topic_limit_reached", "invalid_link", "invalid_block_minutes", ...). Returns the new id.
QString createGroup(Database &db, const QString &uid, const GroupDraft &draft);
QString createSubject(Database &db, const QString &uid, const QString &groupId, const SubjectDraft &draft);
QString createTopic(Database &db, const QString &uid, const QString &subjectId, const TopicDraft &draft);
// A group with its subjects and topics, in order; the round follows it.
QString installGroup(Database &db, const QString &uid, const GroupDraft &group, const std::vector<SubjectTree> &subjects,
                     const QDateTime &now);

// Sorted windows, checked: weekdays 0..6, 0 <= start < end <= 1440, at most three a day,
// none overlapping ("invalid_window", "too_many_windows", "overlapping_windows").
[[nodiscard]] std::vector<Window> checkedWindows(std::vector<Window> windows);
struct BlockFit {
    std::optional<int> adjustedFrom;
    int blockMinutes = 50;
};
// Replaces the student's windows; the block length shrinks to fit the longest window.
BlockFit saveWindows(Database &db, const QString &uid, const std::vector<Window> &windows, bool syncTimerGoal);
// Replaces the per-weekday minutes the flexible schedule uses.
BlockFit saveAvailability(Database &db, const QString &uid, const int (&minutes)[7], bool syncTimerGoal);
// A routine: windows, and the flexible minutes when given; the round follows it.
void applyRoutine(Database &db, const QString &uid, const std::vector<Window> &windows, const int *availability,
                  const QDateTime &now);

// A text checked as a "yyyy-MM-dd" date ("invalid_date"); empty stays empty.
[[nodiscard]] QString checkedDate(const QString &text);
// "#RRGGBB", else the default colour.
[[nodiscard]] QString checkedColor(const QString &text);
[[nodiscard]] QString checkedMode(const QString &text);

} // namespace kelvra::backend::cycle
