// Figures for the profile records: reading a full owner reply (a 365-day heatmap, 60
// achievements, 20 medals and goals, 6 missions), from bytes and from the decoded object,
// and every getter the profile boards read of it, together.
// Run pinned to one core:   taskset -c 7 bench_profile_records

#include "features/user/profile/models/profile_next_step.h"
#include "features/user/profile/models/profile_showcase.h"
#include "platform/async/clock.h"

#include <QDate>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {
// The heatmap ends on this day and main fixes the clock to it. The literal dates in ownerReply are
// set around it: the last activity is the day before, and the mission week of 9 to 15 March
// contains it. Move them together, or the streak and the remaining days are computed for another
// situation.
const QDate kBenchToday{2026, 3, 11};

// The index makes ids, codes and names distinct and runs the tier through 1 to 5: i = 4 gives 5,
// and i = 5 gives 1 again.
Json achievementRow(int i, const char *category)
{
    return Json{{"id", "a" + std::to_string(i)},
                {"code", "code_" + std::to_string(i)},
                {"name", "Emblema número " + std::to_string(i)},
                {"category", category},
                {"description", "Responda questões para subir de tier."},
                {"icon", "trophy"},
                {"icon_color_hex", "#ECC855"},
                {"xp_reward", 50},
                {"requirement_value", 100},
                {"tier", 1 + i % 5},
                {"rarity", 12.5},
                {"unlocked_at", "2026-02-01T10:00:00Z"},
                {"progress", 80}};
}

// Fills every section that the benchmarks read, with values computed from loop indexes and no
// random source, so runs can be compared.
Json ownerReply()
{
    Json heatmap = Json::array();
    // Goes from 364 days ago down to today, so the rows are in date order, oldest first. The
    // amounts stay within 0 to 249: 364 days ago gives 13468 % 250 = 218, yesterday 37 and today
    // 0.
    for (int d = 364; d >= 0; --d)
        heatmap.push_back(Json::array({kBenchToday.addDays(-d).toString(Qt::ISODate).toStdString(), (d * 37) % 250}));
    Json showcase = Json::array(), recent = Json::array(), near = Json::array();
    for (int i = 0; i < 60; ++i) {
        // The first 3 rows go to the showcase, the next 20 to recent and the last 37 to near. 3 +
        // 20 makes the 23 that the reply states as unlocked, and 60 its total, so a change to the
        // bounds needs those two numbers changed as well. The conditional picks the array itself
        // and not a copy, so the row lands in the list that is sent.
        Json row = achievementRow(i, i % 2 ? "questions" : "streak");
        (i < 3 ? showcase : i < 23 ? recent : near).push_back(std::move(row));
    }
    Json medals = Json::array(), goals = Json::array();
    for (int i = 0; i < 10; ++i) {
        // Medal and goal of one round share this olympiad. The letter runs from A to J for the ten
        // rounds, which gives OBA to OBJ.
        const Json olympiad{{"id", "o" + std::to_string(i)}, {"short_name", "OB" + std::string(1, char('A' + i))},
                            {"name", "Olimpíada " + std::to_string(i)}, {"slug", "ob" + std::to_string(i)}};
        medals.push_back(Json{{"id", "m" + std::to_string(i)}, {"olympiad", olympiad}, {"year", 2020 + i % 6},
                              {"result", i % 2 ? "bronze" : "prata"}});
        // Odd rounds make olympiad goals with a coming exam and even rounds make metric goals with
        // progress, five of each, so the goal getters meet both kinds.
        if (i % 2)
            goals.push_back(Json{{"id", "g" + std::to_string(i)}, {"kind", "olympiad"}, {"year", 2026}, {"olympiad", olympiad},
                                 {"target_result", "ouro"}, {"next_exam", Json{{"date", "2026-05-20"}}}});
        else
            goals.push_back(Json{{"id", "g" + std::to_string(i)}, {"kind", "metric"}, {"year", 2026}, {"metric", "xp"},
                                 {"target_value", 20000}, {"progress", 12345}});
    }
    Json missions = Json::array();
    // No mission is complete: the odd ones stand at half, 5400 of 10800, and the even ones one
    // short, 29 of 30.
    for (int i = 0; i < 6; ++i)
        missions.push_back(Json{{"code", "m" + std::to_string(i)}, {"title", "Missão " + std::to_string(i)},
                                {"icon", "quiz"}, {"icon_color_hex", "#29B6F6"},
                                {"trigger_type", i % 2 ? "focus_seconds" : "questions_answered"},
                                {"target_value", i % 2 ? 10800 : 30}, {"progress", i % 2 ? 5400 : 29}, {"xp_reward", 40}});
    // BM_EveryBoardGetter dereferences the streak, rank, missions, heatmap and goals without
    // testing them. Dropping one of those sections here could leave it reading an empty optional.
    return Json{
        {"found", true},
        {"is_owner", true},
        {"identity", Json{{"user_id", "u1"}, {"username", "ana"}, {"name", "Ana Souza"}, {"bio", "Rumo ao ouro."},
                          {"state", "São Paulo"}, {"state_code", "SP"}, {"avatar_config", Json{{"seed", "ana"}}},
                          {"level", 12}, {"xp", 3100}, {"created_at", "2024-03-05T10:00:00Z"}, {"followers", 8},
                          {"following", 5}, {"cover_theme", "espiral"}, {"accent_color", "#29B6F6"},
                          {"frame", "cometa"}, {"frame_tone", "gelo"},
                          {"title", Json{{"code", "liga"}, {"label", "Liga"}, {"tier", 4}}}}},
        {"visibility", Json::object()},
        {"heatmap", heatmap},
        {"streak", Json{{"current", 6}, {"last_activity", "2026-03-10"}}},
        {"rank", Json{{"national", Json{{"pos", 40}, {"of", 1000}}}, {"state", Json{{"code", "SP"}, {"pos", 3}, {"of", 120}}}}},
        {"focus", Json{{"week_pos", 4}, {"week_of", 58}, {"records", Json{{"podiums", 3}, {"total_seconds", 86400}}}}},
        {"records", Json{{"best_day_xp", Json{{"xp", 410}, {"day", "2026-02-20"}}}, {"longest_streak", 14}}},
        {"week", Json{{"xp", 300}, {"active_days", 3}, {"prev_xp", 500}, {"best_xp", 500}}},
        {"stats", Json{{"questions", 420}, {"correct", 300}, {"focus_seconds", 86400}}},
        {"achievements", Json{{"unlocked", 23}, {"total", 60}, {"by_tier", Json{{"1", 7}, {"2", 3}}}, {"showcase", showcase},
                              {"recent", recent}, {"near", near},
                              {"titles", Json::array({Json{{"code", "liga"}, {"label", "Liga"}}})}}},
        {"olympics", Json{{"featured", Json::array()}, {"medals", medals}, {"goals", goals}}},
        {"missions", Json{{"week_start", "2026-03-09"}, {"week_end", "2026-03-15"}, {"missions", missions}}}};
}

// The reply is built before the loop, so the time covers the reading of a decoded object and not
// its construction.
void BM_ReadOwnerReplyFromObject(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    const Json reply = ownerReply();
    for (auto _ : state)
        benchmark::DoNotOptimize(ProfileShowcase::fromJson(reply));
}

// Parsing is inside the loop here, so the gap between this figure and the one read from an object
// is roughly the cost of decoding the JSON.
void BM_ReadOwnerReplyFromBytes(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    const QByteArray bytes = toJsonBytes(ownerReply());
    state.counters["bytes"] = double(bytes.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(ProfileShowcase::fromJson(*parseJson(bytes)));
}

// Everything the hero and the boards read of one showcase, as a page build does.
void BM_EveryBoardGetter(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    // The showcase is read once, outside the timing. The loop then measures the getters and the
    // small models derived from it.
    const ProfileShowcase s = *ProfileShowcase::fromJson(ownerReply());
    for (auto _ : state) {
        // Results are added into one number so that the compiler cannot drop a call as unused. The
        // sum itself has no meaning.
        qint64 sink = 0;
        const ShowcaseIdentity &id = s.identity;
        sink += id.displayName().size() + id.memberSince().size() + int(id.league()) + id.titleLabel()->size();
        sink += s.streak->isAlive() + s.streak->display() + s.streak->studiedToday();
        sink += s.rank->headline()->position;
        const ProfilePulse pulse = *s.pulse();
        // Fractions are multiplied by 100 before the conversion to an integer, which would
        // otherwise cut anything below 1 to 0.
        sink += pulse.headline().size() + pulse.support().size() + pulse.daysLine().size() + qint64(pulse.weekProgress() * 100);
        sink += s.olympics.isEmpty() + qint64(s.olympics.medalCount().size());
        for (const ProfileGoal &g : *s.olympics.goals)
            sink += qint64(g.fraction() * 100) + g.headline().size() + g.progressLine().size() + g.expired() + g.color().red();
        sink += s.missions->completedCount() + s.missions->daysRemaining();
        for (const WeeklyMission &m : s.missions->missions)
            sink += m.progressLabel().size() + m.remainingLabel().size() + qint64(m.progressPercent() * 100) +
                    m.iconData().codePoint;
        // The comparison is built from the whole heatmap in every round, so its construction
        // counts towards the figure.
        const XpComparisonData chart = XpComparisonData::solo(*s.heatmap);
        sink += chart.windowDays().value_or(0) + chart.headline().size() + chart.support().size() +
                chart.bestDay()->xp + chart.averageOnActiveDays();
        sink += ProfileNextStep::decide(std::nullopt, s).title.size();
        benchmark::DoNotOptimize(sink);
    }
}
} // namespace

// Registration happens during static initialisation, so the three are known before main starts.
// Times print in microseconds while budget_ms stays in milliseconds: a budget of 16 stands for
// 16000 in the table.
BENCHMARK(BM_ReadOwnerReplyFromObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadOwnerReplyFromBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EveryBoardGetter)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // Stays in scope until main returns, so all benchmarks see the same moment, 15:00 UTC on the
    // bench day. With the real clock, values such as the streak's state and the days remaining
    // would change with the date of the run.
    ScopedFixedClock clock(QDateTime(kBenchToday, QTime(15, 0), Qt::UTC));
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
