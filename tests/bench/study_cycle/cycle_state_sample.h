/*
 * Builds two JSON trees, a cycle state and a round, from fixed values and loop indices, so equal
 * arguments give equal content and timings stay comparable between runs. stateJson nests groups,
 * subjects and topics, takes its leaves from topicJson and moves each finished list into its
 * parent. roundJson makes a flat list of blocks whose ids follow the same patterns, so they point
 * at topics, subjects and groups of the default state. The calls share nothing but the size
 * constants, and can come in either order.
 */
#pragma once
// A large study-cycle state and round as the engine sends them (5 groups, 150 subjects,
// 3,000 topics; 120 blocks), for the benchmarks of the cycle records and of JSON parsing.

#include "platform/json/json.h"

#include <QString>

namespace kelvra::bench::cycle_sample {

// Also bounds the group index in roundJson: a state asked for with fewer groups than this lacks
// the targets of some blocks.
constexpr int kGroups = 5;
constexpr int kSubjectsPerGroup = 30;
constexpr int kTopicsPerSubject = 20;
// stateJson gives this as the total beside a fixed 80 pending and 40 done, and roundJson marks the
// first 40 blocks done, so a new value here needs new figures there.
constexpr int kRoundBlocks = 120;

// Only t varies the figures, so each subject carries the same mix. Of its 20 topics, 0, 7 and 14
// are dominado, 5, 10 and 15 aprendido and the other 14 novo; topic 0 passes both tests and the
// first one wins. Nullable texts wrap both arms of the choice in Json: a bare literal and nullptr
// would meet as a char pointer, and the empty case would be a null pointer, not a JSON null.
inline Json topicJson(int g, int s, int t)
{
    // roundJson spells out the same pattern for topic_id, so the two must change together.
    const QString id = QStringLiteral("t-%1-%2-%3").arg(g).arg(s).arg(t);
    return Json{{"id", id},
                {"name", QStringLiteral("Tópico %1 da matéria %2").arg(t).arg(s)},
                {"size", 1 + t % 4},
                {"priority", 1 + t % 3},
                {"display_order", t},
                {"target_seconds_week", 1800},
                {"invested_seconds_week", (t * 137) % 1800},
                {"manual_seconds_week", 0},
                {"sessions_count_week", t % 3},
                {"invested_seconds_total", t * 900},
                {"last_studied_at", t % 2 ? Json("2026-03-10T18:20:05.123Z") : Json(nullptr)},
                {"mastery_state", t % 7 == 0 ? "dominado" : (t % 5 == 0 ? "aprendido" : "novo")},
                {"in_scope_current", t % 11 != 0},
                {"next_review_due", t % 7 == 0 ? Json("2026-03-20") : Json(nullptr)},
                {"pass_seconds", (t * 311) % 7200},
                {"size_seconds", 7200},
                {"passes_completed", t % 4 == 0 ? 1 : 0},
                {"relearn", false},
                {"round_blocks", t % 6 == 0 ? 2 : 0},
                {"round_blocks_done", t % 12 == 0 ? 1 : 0},
                {"note", t % 9 == 0 ? Json("  revisar a lista de exercícios  ") : Json(nullptr)},
                {"link_url", nullptr},
                {"done_at", nullptr},
                {"force_scope", false},
                {"is_implicit", false},
                {"is_archived", t == kTopicsPerSubject - 1},
                {"in_progress", nullptr},
                {"weak", t % 13 == 0},
                {"size_factor", 1.0}};
}

// groups: kGroups gives the 1.87 MB state; more give a larger one of the same make.
inline Json stateJson(int groupCount = kGroups)
{
    // Starts as an array and not as a default Json, which is null, so a groupCount of 0 still
    // gives an empty list.
    Json groups = Json::array();
    for (int g = 0; g < groupCount; ++g) {
        // Declared inside the loop, as topics is below, so each pass fills a new list and never
        // one that has been moved from.
        Json subjects = Json::array();
        for (int s = 0; s < kSubjectsPerGroup; ++s) {
            Json topics = Json::array();
            for (int t = 0; t < kTopicsPerSubject; ++t)
                topics.push_back(topicJson(g, s, t));
            // Optional fields are filled for some subjects only: exam_phase for every fifth (6 of
            // 30), struggling for every eighth (0, 8, 16 and 24). The seconds are set at each
            // level and not added up from the topics.
            subjects.push_back(Json{{"id", QStringLiteral("s-%1-%2").arg(g).arg(s)},
                                    {"name", QStringLiteral("Matéria %1").arg(s)},
                                    {"weight", 6},
                                    {"difficulty", 5 + s % 4},
                                    {"display_order", s},
                                    {"target_seconds_week", 18000},
                                    {"invested_seconds_week", 3600},
                                    {"locked_minutes_week", nullptr},
                                    {"sessions_per_round", 2},
                                    {"block_minutes", nullptr},
                                    {"plan_round_blocks", 2},
                                    {"plan_expected_blocks", 1.5},
                                    {"exam_phase", s % 5 == 0 ? Json(2) : Json(nullptr)},
                                    {"struggling", s % 8 == 0},
                                    {"is_exam", false},
                                    {"topics", std::move(topics)}});
        }
        // The last group is the inactive one, which is why active_groups below is groupCount - 1:
        // 4 of the default 5. Group 1 alone has the mode lista.
        groups.push_back(Json{{"id", QStringLiteral("g-%1").arg(g)},
                              {"label", QStringLiteral("Grupo %1").arg(g)},
                              {"focus_kind", "olympiad"},
                              {"icon_name", "atom"},
                              {"color_hex", "#29B6F6"},
                              {"is_active", g != groupCount - 1},
                              {"mode", g == 1 ? "lista" : "planejado"},
                              {"display_order", g},
                              {"target_seconds_week", 36000},
                              {"invested_seconds_week", 7200},
                              {"subjects", std::move(subjects)},
                              {"target_date", "2026-08-22"},
                              {"effective_target_date", "2026-08-22T03:00:00Z"},
                              {"days_until_target", 164},
                              {"coverage", Json{{"total_seconds", 14400}, {"covered_seconds", 5400}, {"plan_ratio", 0.6}}},
                              {"phase", "consolidacao"},
                              {"exam_stage", 1}});
    }
    return Json{{"fp", "bench"},
                {"week_start", "2026-03-09T03:00:00.000Z"},
                {"active_groups", groupCount - 1},
                {"pool_minutes_week", 900},
                {"availability", Json::array({Json{{"weekday", 1}, {"minutes", 120}}})},
                {"blocks", Json{{"total", kRoundBlocks}, {"pending", 80}, {"done", 40}}},
                {"top_priority", Json{{"topic_id", "t-0-0-0"}, {"group_label", "Grupo 0"}}},
                {"groups", std::move(groups)},
                {"round", Json{{"id", "r-5"}, {"number", 5}, {"started_at", "2026-03-09T11:00:00Z"}}},
                {"last_activity_at", "2026-03-10T18:20:05.123Z"}};
}

// Inline, like the other functions here, so that several sources of one program can include the
// header without duplicate definitions.
inline Json roundJson()
{
    Json blocks = Json::array();
    for (int i = 0; i < kRoundBlocks; ++i) {
        // The three indices wrap separately and repeat together after 60 blocks, so 120 blocks
        // name 60 different topics, each twice. Block 37 gives group 2, subject 7, topic 17:
        // t-2-7-17.
        const int g = i % kGroups;
        const int s = i % kSubjectsPerGroup;
        const int t = i % kTopicsPerSubject;
        // One test, i < 40, sets status, actual_seconds, timer_seconds and completed_at, which
        // keeps a done block consistent: 3000 and 2400 seconds and a time, against zeros and null
        // for a pending one.
        blocks.push_back(Json{{"id", QStringLiteral("b-%1").arg(i)},
                              {"display_order", i},
                              {"kind", i % 10 == 0 ? "review" : "study"},
                              {"intent", i % 3 == 0 ? "questoes" : "teoria"},
                              {"note", nullptr},
                              {"status", i < 40 ? "done" : "pending"},
                              {"planned_seconds", 3000},
                              {"actual_seconds", i < 40 ? 3000 : 0},
                              {"skip_count", 0},
                              {"completed_at", i < 40 ? Json("2026-03-10T18:20:05Z") : Json(nullptr)},
                              {"timer_seconds", i < 40 ? 2400 : 0},
                              {"origin", "engine"},
                              {"group_icon", "atom"},
                              {"topic_id", QStringLiteral("t-%1-%2-%3").arg(g).arg(s).arg(t)},
                              {"topic_name", QStringLiteral("Tópico %1").arg(t)},
                              {"subject_id", QStringLiteral("s-%1-%2").arg(g).arg(s)},
                              {"subject_name", QStringLiteral("Matéria %1").arg(s)},
                              {"group_id", QStringLiteral("g-%1").arg(g)},
                              {"group_label", QStringLiteral("Grupo %1").arg(g)},
                              {"group_color", "#29B6F6"}});
    }
    return Json{{"blocks", std::move(blocks)}, {"round", Json{{"number", 5}}}, {"blocks_dirty", false}};
}

} // namespace kelvra::bench::cycle_sample
