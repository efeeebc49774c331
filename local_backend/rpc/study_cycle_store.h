#pragma once
// The study cycle engine's rows as the engine reads them: one student's whole cycle loaded
// at once (groups, subjects, topics, commitments, windows, preferences, the open round
// with its blocks and this week's credits), the calendar the engine counts on (Brasília,
// fixed UTC−3) and the checks every write shares. Defined in study_cycle_store.cpp.

#include "local_backend/server/api_catalogue.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace kelvra::backend::cycle {

inline constexpr int kMaxRoundBlocks = 120;
inline constexpr int kMaxSubjectsPerGroup = 30;
inline constexpr int kMaxTopicsPerSubject = 200;
inline constexpr int kMaxArchivedGroups = 20;
inline constexpr int kMaxCommitments = 14;
inline constexpr int kMaxWindowsPerDay = 3;
inline constexpr int kMaxReorderIds = 500;
inline constexpr qint64 kUndoSecs = 5 * 60;
inline constexpr qint64 kManualWeekSecs = 25 * 3600;
inline constexpr int kManualMaxDaysBack = 7;
inline constexpr int kSkipsPerRound = 2;   // postponements; one more leaves the round
inline constexpr int kRoundXpPerTimerBlock = 5;
inline constexpr int kMasteryXp = 40;
inline constexpr int kReviewAfterPassDays = 7;
inline constexpr int kReviewAfterMasteryDays = 14;
inline constexpr int kReviewAfterPartialDays = 3;
inline constexpr double kTimerShare = 0.6; // of the planned time, for a block to count as timed
inline constexpr char kDefaultColor[] = "#8B45A3";

// The engine's calendar: the study day and week in Brasília (UTC−3, no summer time).
struct StudyClock {
    QDateTime now;      // UTC
    QDate today;        // the Brasília date
    int weekday = 0;    // 0 = Sunday
    int nowMinute = 0;  // minutes since Brasília midnight
    QDateTime weekStart; // Monday 00:00 Brasília, as a UTC instant
    QDateTime dayStart;  // today 00:00 Brasília, as a UTC instant

    [[nodiscard]] static StudyClock at(const QDateTime &now);
};

struct Prefs {
    bool reminderEnabled = true;
    int reminderHour = 19;
    QString reminderMode = QStringLiteral("before_window");
    bool syncTimerGoal = true;
    int blockMinutes = 50;
    int breakMinutes = 10;
    int dayStartMinute = 480;
    int reviewMinutes = 15;
    int sessionGroupBlocks = 2;
    bool flexible = false;
    std::optional<int> todayMinutes; // only while todayDate is the study day
    bool blocksDirty = false;
    qint64 version = 0;
    QString lastActivityAt;
};

struct Window {
    int weekday = 0;
    int start = 0;
    int end = 0;
    QString label;
};

struct Topic {
    QString id, subjectId, name, note, link, mastery, nextReviewDue, doneAt, lastStudiedAt;
    int size = 2, priority = 2, order = 0, passes = 0;
    qint64 passSeconds = 0;
    bool relearn = false, forceScope = false, implicit = false, archived = false, deferred = false;
    double sizeFactor = 1.0;
    // Derived for this week and round.
    qint64 targetWeek = 0, investedWeek = 0, manualWeek = 0, investedTotal = 0;
    qint64 investedRecent = 0; // this week and the three before
    QString firstRecentAt;
    int sessionsWeek = 0, roundBlocks = 0, roundBlocksDone = 0;
    bool inScope = true;

    [[nodiscard]] qint64 sizeSeconds() const;
    [[nodiscard]] bool mastered() const { return mastery == QLatin1String("dominado"); }
};

struct Subject {
    QString id, groupId, name;
    int weight = 6, difficulty = 6, order = 0;
    std::optional<int> lockMinutes, sessions, blockMinutes, examPhase;
    bool isExam = false, hintDismissed = false;
    std::vector<int> topics; // indexes into Cycle::topics, in trail order
    qint64 targetWeek = 0, investedWeek = 0;
    int planRoundBlocks = 0;
    double planExpected = 0.0;
};

struct Group {
    QString id, label, focusKind, focusOlympiadId, icon, color, mode, targetDate, phaseMode, templateSlug,
        stageAnsweredDate;
    int weight = 6, order = 0, examStage = 1;
    std::optional<int> examStageSet, examMinutes;
    bool active = true;
    std::vector<int> subjects; // indexes into Cycle::subjects
    qint64 targetWeek = 0, investedWeek = 0;

    [[nodiscard]] bool isEngine() const { return active && mode != QLatin1String("lista"); }
};

struct Commitment {
    QString id, subjectId, groupId, intent, frequency;
    int weekday = 1, minutes = 60;
    bool isExam = false;
};

struct Block {
    Json row; // the stored columns
    [[nodiscard]] QString id() const { return readString(row, "id"); }
    [[nodiscard]] QString status() const { return readString(row, "status"); }
    [[nodiscard]] bool pending() const { return status() == QLatin1String("pending"); }
};

struct Round {
    QString id;
    int number = 1;
    QString startedAt;
    double scale = 1.0;
};

// One student's whole cycle, loaded for one call.
struct Cycle {
    QString uid;
    StudyClock clock;
    Prefs prefs;
    std::vector<Group> groups;
    std::vector<Subject> subjects;
    std::vector<Topic> topics;
    std::vector<Commitment> commitments;
    std::vector<Window> windows;
    int availability[7] = {0, 0, 0, 0, 0, 0, 0};
    std::optional<Round> round;
    std::vector<Block> blocks; // the open round's, in display order
    int roundsCompleted = 0;
    QHash<QString, int> groupIndex, subjectIndex, topicIndex;

    [[nodiscard]] const Group *group(const QString &id) const;
    [[nodiscard]] const Subject *subject(const QString &id) const;
    [[nodiscard]] const Topic *topic(const QString &id) const;
    // The weekday's minutes: the windows' sum, or the flexible availability.
    [[nodiscard]] int dayMinutes(int weekday) const;
    [[nodiscard]] int poolMinutesWeek() const;
};

// Loads everything; the derived figures are filled by computeTargets (study_cycle_plan).
[[nodiscard]] Cycle loadCycle(Database &db, const QString &uid, const QDateTime &now);
// Only what today's agenda reads, for a large cycle's sake: the preferences, windows and
// availability, the groups and subjects, the open round with its blocks, and of the
// topics only those a block of the round, of today or with a check-in waiting names
// (their name and whether implicit). No commitments, credits or derived figures.
[[nodiscard]] Cycle loadAgendaCycle(Database &db, const QString &uid, const QDateTime &now);
[[nodiscard]] Prefs loadPrefs(Database &db, const QString &uid);
// The preferences row exists afterwards (inserted with the defaults).
void ensurePrefs(Database &db, const QString &uid);
// Every write counts a new version: the state's fingerprint changes with it.
void bumpVersion(Database &db, const QString &uid);
void markBlocksDirty(Database &db, const QString &uid);

[[nodiscard]] QString newId();
[[nodiscard]] QString stamp(const QDateTime &t); // the stored timestamp form

// Ownership checks: the row of id when the caller owns it, else the refusal.
Json ownedGroup(Database &db, const QString &uid, const Json &id);
Json ownedSubject(Database &db, const QString &uid, const Json &id);
Json ownedTopic(Database &db, const QString &uid, const Json &id);
Json ownedBlock(Database &db, const QString &uid, const Json &id);
// A block of the open round (pending unless anyStatus); else "block_not_found".
Json openRoundBlock(Database &db, const QString &uid, const Json &id, bool anyStatus = false);

// Parameter readers: a missing or null value is none; another type is a refusal with code.
[[nodiscard]] std::optional<QString> textParam(const Json &params, const char *key);
[[nodiscard]] std::optional<qint64> intParam(const Json &params, const char *key, const char *code = "invalid_minutes");
[[nodiscard]] bool boolParam(const Json &params, const char *key);
// A trimmed, non-blank name of at most 120 characters, else the code.
[[nodiscard]] QString nameParam(const Json &params, const char *key, const char *code);
// Only "https://" links with a host; blank means none.
[[nodiscard]] std::optional<QString> linkValue(const QString &text);
[[nodiscard]] bool validIntent(const QString &intent);
[[nodiscard]] bool validBlockMinutes(qint64 minutes);

} // namespace kelvra::backend::cycle
