/*
 * Turns the reply about one room into plain value records. RoomStats::fromJson drives the work: it
 * checks the outer object, hands the nested objects and lists to the fromJson of the matching
 * records, then brings the answer key onto the same question numbering as the other lists. A
 * record starts from its header defaults, and readers that take a fallback are given the field's
 * own default. No state is shared, and totalAnswers and avgScore compute from lists that have
 * already been read.
 */
#include "features/screens/simulations/models/room_stats.h"

#include "core/models/sim_json.h"

#include <algorithm>

namespace kelvra {

namespace {

// A type-checked boolean: false when absent.
bool roomStatsFlag(const Json &json, const char *key)
{
    return sim_json::optionalBool(json, key).value_or(false);
}

// The text without surrounding blanks, when some is left.
std::optional<QString> roomStatsTrimmed(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    // A text of blanks only trims to empty and counts as none, so the caller's value_or moves on
    // to its next choice.
    const QString t = text->trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

} // namespace

RoomInfo RoomInfo::fromJson(const Json &json)
{
    RoomInfo r;
    r.id = sim_json::requiredText(json, "id");
    // The field's own default is passed as the fallback, so the wording stays in the header alone.
    r.title = sim_json::text(json, "title", r.title);
    r.olympiadName = sim_json::text(json, "olympiad_name", r.olympiadName);
    r.totalQuestions = sim_json::lenientInt(json, "total_questions");
    r.durationSeconds = sim_json::lenientInt(json, "duration_seconds");
    r.startedAt = sim_json::timestamp(json, "started_at");
    r.membersCount = sim_json::lenientInt(json, "members_count");
    // The value is not kept; the call is here so that a wrong type still fails the read.
    sim_json::checkText(json, "simulation_type");
    return r;
}

MyRoomResult MyRoomResult::fromJson(const Json &json)
{
    MyRoomResult r;
    r.scorePct = sim_json::lenientInt(json, "score_pct");
    r.totalCorrect = sim_json::lenientInt(json, "total_correct");
    r.totalQuestions = sim_json::lenientInt(json, "total_questions");
    // Kept optional so that a missing time stays distinct from a time of 0.
    r.timeSpent = sim_json::optionalLenientInt(json, "time_spent");
    r.rank = sim_json::lenientInt(json, "rank");
    r.timedOut = roomStatsFlag(json, "timed_out");
    return r;
}

LeaderboardEntry LeaderboardEntry::fromJson(const Json &json)
{
    LeaderboardEntry e;
    e.userId = sim_json::requiredText(json, "user_id");
    // Held in a local, because e.name must still carry its default when the fallback chain below
    // reads it.
    const auto name = sim_json::optionalText(json, "name");
    e.username = sim_json::optionalText(json, "username");
    // The right side is worked out before the assignment, so the last fallback is the default. A
    // blank name with username " ana " gives "ana"; with neither usable, "Usuário" stays. The
    // username field itself keeps its text as read, blanks included.
    e.name = roomStatsTrimmed(name).value_or(roomStatsTrimmed(e.username).value_or(e.name));
    e.avatarConfig = sim_json::map(json, "avatar_config");
    e.scorePct = sim_json::lenientInt(json, "score_pct");
    e.totalCorrect = sim_json::lenientInt(json, "total_correct");
    e.totalQuestions = sim_json::lenientInt(json, "total_questions");
    e.timeSpent = sim_json::optionalLenientInt(json, "time_spent");
    e.isMe = roomStatsFlag(json, "is_me");
    // Checked for its type only; the entry draws on avatarConfig and holds no URL.
    sim_json::checkText(json, "avatar_url");
    return e;
}

QuestionStat QuestionStat::fromJson(const Json &json)
{
    QuestionStat s;
    s.questionOrder = sim_json::lenientInt(json, "question_order");
    s.totalAnswers = sim_json::lenientInt(json, "total_answers");
    s.correctCount = sim_json::lenientInt(json, "correct_count");
    s.accuracyPct = sim_json::lenientInt(json, "accuracy_pct");
    s.avgTimeSeconds = sim_json::lenientInt(json, "avg_time_seconds");
    // None means that no label came, which an empty text could not tell apart.
    s.correctLabel = sim_json::optionalText(json, "correct_label");
    return s;
}

MyAnswer MyAnswer::fromJson(const Json &json)
{
    MyAnswer a;
    a.questionOrder = sim_json::lenientInt(json, "question_order");
    a.isCorrect = roomStatsFlag(json, "is_correct");
    a.timeSpentSeconds = sim_json::lenientInt(json, "time_spent_seconds");
    a.selectedLabel = sim_json::optionalText(json, "selected_label");
    return a;
}

GabaritoAlternative GabaritoAlternative::fromJson(const Json &json)
{
    GabaritoAlternative a;
    a.label = sim_json::text(json, "label", a.label);
    a.count = sim_json::lenientInt(json, "count");
    a.isCorrect = roomStatsFlag(json, "is_correct");
    return a;
}

GabaritoQuestion GabaritoQuestion::fromJson(const Json &json)
{
    GabaritoQuestion q;
    q.questionOrder = sim_json::lenientInt(json, "question_order");
    q.correctLabel = sim_json::optionalText(json, "correct_label");
    q.distribution = sim_json::recordList<GabaritoAlternative>(json, "distribution");
    return q;
}

// Adds up the counts of the listed alternatives: 3, 5 and 2 give 10, and an empty distribution
// gives 0. It is summed on each call, so it follows any change to the list.
qint64 GabaritoQuestion::totalAnswers() const
{
    qint64 sum = 0;
    for (const GabaritoAlternative &a : distribution)
        sum += a.count;
    return sum;
}

RoomStats RoomStats::fromJson(const Json &json)
{
    // Comes before the lookups by key, which need an object.
    sim_json::requireObject(json, "the room statistics");
    RoomStats s;
    // RoomInfo insists on an id, so a reply without one fails as a whole here.
    s.room = RoomInfo::fromJson(sim_json::map(json, "room"));
    // A reply without the user's result is valid and leaves myResult empty. One that is present
    // must be an object, since reading it as none would hide a malformed reply.
    if (sim_json::present(json, "my_result")) {
        const Json &mine = json.at("my_result");
        sim_json::requireObject(mine, "my_result");
        s.myResult = MyRoomResult::fromJson(mine);
    }
    s.leaderboard = sim_json::recordList<LeaderboardEntry>(json, "leaderboard");
    s.questionStats = sim_json::recordList<QuestionStat>(json, "question_stats");
    s.myAnswers = sim_json::recordList<MyAnswer>(json, "my_answers");
    s.gabarito = sim_json::recordList<GabaritoQuestion>(json, "gabarito");
    // Every list is read by question number counted from 1. An answer key that counts
    // from 0 (it holds an order 0) is moved up by one here, once, so that its rows meet
    // the answers and figures of the same question.
    const bool keyFromZero = std::any_of(s.gabarito.cbegin(), s.gabarito.cend(),
                                         [](const GabaritoQuestion &q) { return q.questionOrder == 0; });
    // A single row with order 0 moves the whole key: 0, 1, 2 becomes 1, 2, 3, while 1, 2, 3 stays
    // as it is. This has to follow the reading of the full list, because one row alone does not
    // show how the key counts.
    if (keyFromZero)
        for (GabaritoQuestion &q : s.gabarito)
            ++q.questionOrder;
    return s;
}

double RoomStats::avgScore() const
{
    // Without this, the division would be 0 by 0, which is not a number in floating point.
    if (leaderboard.isEmpty())
        return 0;
    double sum = 0;
    for (const LeaderboardEntry &e : leaderboard)
        sum += double(e.scorePct);
    // Divides as doubles to keep the fraction: scores 70 and 75 give 72.5, where whole numbers
    // would give 72.
    return sum / double(leaderboard.size());
}

} // namespace kelvra
