/*
 * Generates a plausible study dashboard as JSON for a given profile, range and day, then parses it
 * into the dashboard type. Seeded draws first produce one row per studied day, and the weeks,
 * weekdays, summary, groups and streak are all summed or scaled from those rows so that the
 * figures agree up to rounding. Group time is divided among subjects and then topics, from which
 * the top and neglected lists are picked. Seeds depend on the day or topic number and the
 * profile's position, so a repeated call with the same arguments gives the same data apart from
 * the generation time.
 */
#include "features/pages/debug/fake_cycle_dashboard.h"

#include "core/utils/local_midnights.h"
#include "core/utils/study_day.h"
#include "platform/async/clock.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

// A small seeded generator (splitmix64): the same seed always gives the same sequence.
class SeedDraws {
public:
    // A negative seed is fine: the conversion to unsigned wraps in a defined way.
    explicit SeedDraws(qint64 seed) : m_state(quint64(seed)) {}
    quint64 next()
    {
        // The state moves on by a fixed step and the lines below only scramble a copy of it. The
        // arithmetic relies on unsigned wrap-around, so these types must stay unsigned.
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform integer in [0, bound).
    qint64 below(qint64 bound) { return bound <= 0 ? 0 : qint64(next() % quint64(bound)); }
    // Uniform real in [0, 1).
    double real() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }

private:
    quint64 m_state;
};

// Text for one generated group. The subject count of three is also assumed by the weights and the
// loop in fakeCycleDashboardJson.
struct GroupTemplate {
    const char *label;
    const char *color;
    const char *icon;
    std::array<const char *, 3> subjects;
};

// Indexed by group number without a bounds check, so a profile's group count must not exceed the
// four entries here.
const std::array<GroupTemplate, 4> &groupTemplates()
{
    static const std::array<GroupTemplate, 4> templates{{
        {"ENEM", "#8B45A3", "target", {"Matemática", "Linguagens", "Natureza"}},
        {"OBMEP", "#29B6F6", "trophy", {"Álgebra", "Geometria", "Combinatória"}},
        {"Olimp. de Física", "#F59E0B", "zap", {"Mecânica", "Ondas", "Eletro"}},
        {"História", "#4CAF50", "book", {"Brasil", "Geral", "Contemporânea"}},
    }};
    return templates;
}

// The shares add up to 1. For 3600 seconds they give 1440, 900, 540, 432 and 288; each is rounded
// alone, so other totals can be off by a second or so.
const std::array<std::pair<const char *, double>, 5> kIntentShares{
    {{"teoria", 0.40}, {"questoes", 0.25}, {"revisao", 0.15}, {"correcao", 0.12}, {"resumo", 0.08}}};

// Rounds to the nearest integer with halves going away from zero: 2.5 becomes 3 and -2.5 becomes
// -3.
qint64 roundAway(double v)
{
    return qint64(std::llround(v));
}

// The sum 1 + 2 + ... + k, used as the divisor of the group weights; for 4 it is 10.
qint64 triangle(qint64 k)
{
    return k * (k + 1) / 2;
}

// The day's seed uses the day number of its local midnight, the draws staying those of
// a generator keyed by the calendar day.
qint64 dayNumber(const QDate &day, LocalMidnights &midnights)
{
    return midnights.msOf(day) / 86400000;
}

QString iso(const QDate &d)
{
    return StudyDay::iso(d);
}

// Writes the time without a zone or offset, for example 2024-05-03T00:00:00.000, so the reader has
// to take it as local time.
QString localIso(const QDateTime &dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// Produces one day's figures, or nothing for a day without study. The seed ignores the requested
// range, so a given day looks the same in every range. The order of the draws is part of the
// result: adding or moving one changes every value drawn after it.
std::optional<Json> dayRow(const CycleDebugProfileSpec &p, CycleDebugProfile profile, const QDate &d, const QDate &today,
                           LocalMidnights &midnights)
{
    if (d > today)
        return std::nullopt;
    // Qt numbers the days from Monday as 1, so 6 and 7 are Saturday and Sunday.
    if (p.weekendsOnly && d.dayOfWeek() != 6 && d.dayOfWeek() != 7)
        return std::nullopt;
    // The factor 31 leaves room for profile positions 0 to 30 before one day's seed could meet the
    // next day's.
    SeedDraws g(dayNumber(d, midnights) * 31 + p.position);
    // A chance of 0.8 keeps about 80% of the days; a chance of 1 keeps all of them, because the
    // draw stays below 1.
    if (g.real() > p.chance)
        return std::nullopt;
    // The + 1 makes the maximum reachable: for 30 to 90 minutes the draw is 0 to 60.
    const qint64 m = p.minMinutes + g.below(p.maxMinutes - p.minMinutes + 1);
    const qint64 e = g.below(3);
    const double f = g.real();
    const double h = g.real();
    const qint64 invested = 60 * m;
    // About 12% of the days count 30% of their time as manual, so a 60 minute day has 3600 seconds
    // with 1080 of them manual.
    const qint64 manual = f < 0.12 ? roundAway(0.3 * double(invested)) : 0;
    // Usually one block per session: a draw of 2 means 3 sessions and 3 blocks, or 2 blocks in a
    // fifth of the cases. The lower limit keeps a studied day from having no finished block.
    const qint64 blocksDone = std::max<qint64>(1, e + (h >= 0.2 ? 1 : 0));
    qint64 skipped = 0;
    // This profile never skips blocks and does not take the draw; being the last one, its absence
    // shifts no other value.
    if (profile != CycleDebugProfile::alto)
        skipped = g.real() < 0.15 ? 1 : 0;
    return Json{{"day", iso(d)},          {"invested_seconds", invested}, {"manual_seconds", manual},
                {"sessions_count", e + 1}, {"blocks_done", blocksDone},   {"blocks_skipped", skipped}};
}

// Both ends are included. Days without a row are left out rather than added as zeros, and a range
// whose end precedes its start gives an empty array.
Json daysBetween(const CycleDebugProfileSpec &p, CycleDebugProfile profile, const QDate &first, const QDate &last,
                 const QDate &today, LocalMidnights &midnights)
{
    Json rows = Json::array();
    for (QDate d = first; d <= last; d = d.addDays(1))
        if (auto row = dayRow(p, profile, d, today, midnights))
            rows.push_back(std::move(*row));
    return rows;
}

// A row without the key counts as zero.
qint64 sumOf(const Json &rows, const char *key)
{
    qint64 total = 0;
    for (const Json &r : rows)
        total += r.value(key, qint64(0));
    return total;
}

// Planned blocks are derived as done plus skipped, so the three figures always agree. Completed
// topics use integer division: 7 finished blocks give 3.
Json totals(const Json &rows, qint64 target)
{
    const qint64 done = sumOf(rows, "blocks_done");
    const qint64 skipped = sumOf(rows, "blocks_skipped");
    return Json{{"invested_seconds", sumOf(rows, "invested_seconds")},
                {"target_seconds", target},
                {"manual_seconds", sumOf(rows, "manual_seconds")},
                {"sessions_count", sumOf(rows, "sessions_count")},
                {"blocks_planned", done + skipped},
                {"blocks_done", done},
                {"blocks_skipped", skipped},
                {"topics_completed", done / 2}};
}

} // namespace

Json fakeCycleDashboardJson(CycleDebugProfile profile, DashboardRange range, const QDate &today)
{
    const CycleDebugProfileSpec p = cycleDebugProfileSpec(profile);
    const qint64 W = dashboardRangeWeeks(range);
    const qint64 t = p.topicsPerSubject;
    const qint64 n = p.groups;
    const qint64 H = p.weeklyTargetHours;
    const QDate T = today;
    // The modulo turns Sunday's 7 into 0, so this is the Sunday on or before today. On a Wednesday
    // it goes back 3 days.
    const QDate S = T.addDays(-(T.dayOfWeek() % 7));
    // First Sunday of the window, which includes the current week: 4 weeks start 21 days before
    // the current Sunday.
    const QDate R = S.addDays(-7 * (W - 1));
    // The comparison window has the same number of weeks and ends the day before this one starts.
    const QDate Q = R.addDays(-7 * W);

    // Earlier days first: the midnights are looked up in one pass forwards.
    LocalMidnights midnights;
    const Json prevDays = daysBetween(p, profile, Q, R.addDays(-1), T, midnights);
    const Json days = daysBetween(p, profile, R, T, T, midnights);

    // The rows' dates, read once: the week and weekday sums below visit every row.
    std::vector<QDate> dayDates;
    // dayDates[i] belongs to days[i]; the loops below rely on the shared index.
    dayDates.reserve(days.size());
    for (const Json &r : days)
        dayDates.push_back(QDate::fromString(QString::fromStdString(r["day"].get<std::string>()), Qt::ISODate));

    Json weeks = Json::array();
    qint64 plannedInWeeks = 0;
    // Runs from the oldest week to the current one. A week without rows is still listed, with
    // zeros, so there are always as many entries as weeks requested.
    for (qint64 j = 0; j < W; ++j) {
        const QDate from = R.addDays(7 * j);
        const QDate to = from.addDays(6);
        Json rows = Json::array();
        for (size_t i = 0; i < dayDates.size(); ++i)
            if (dayDates[i] >= from && dayDates[i] <= to)
                rows.push_back(days[i]);
        const qint64 done = sumOf(rows, "blocks_done");
        const qint64 skipped = sumOf(rows, "blocks_skipped");
        // Collected across the weeks to be divided among the groups further down.
        plannedInWeeks += done + skipped;
        weeks.push_back(Json{{"week_start", iso(from)},
                             {"is_current", j == W - 1},
                             {"target_seconds", 3600 * H},
                             {"invested_seconds", sumOf(rows, "invested_seconds")},
                             {"manual_seconds", sumOf(rows, "manual_seconds")},
                             {"sessions_count", sumOf(rows, "sessions_count")},
                             {"blocks_planned", done + skipped},
                             {"blocks_done", done},
                             {"blocks_skipped", skipped},
                             {"topics_total", 3 * t},
                             {"topics_completed", std::min<qint64>(3 * t, done / 2)}});
    }

    // Seven entries starting with Sunday as 0, using the same modulo as the week start; weekdays
    // without study stay at zero.
    Json weekday = Json::array();
    for (int u = 0; u < 7; ++u) {
        qint64 invested = 0;
        qint64 active = 0;
        for (size_t i = 0; i < dayDates.size(); ++i) {
            if (dayDates[i].dayOfWeek() % 7 == u) {
                invested += days[i]["invested_seconds"].get<qint64>();
                ++active;
            }
        }
        weekday.push_back(Json{{"weekday", u}, {"invested_seconds", invested}, {"active_days", active}});
    }

    const qint64 I = sumOf(days, "invested_seconds");
    // Target for the whole window in seconds: 10 hours a week over 4 weeks is 144000.
    const qint64 G = 3600 * H * W;
    const qint64 daysDone = sumOf(days, "blocks_done");

    Json groups = Json::array();
    Json subjects = Json::array();
    std::vector<Json> topics;
    qint64 k = 0;
    for (qint64 j = 0; j < n; ++j) {
        const GroupTemplate &tpl = groupTemplates()[size_t(j)];
        // Weights fall from the first group to the last and add up to 1: four groups get 0.4, 0.3,
        // 0.2 and 0.1 of the time, targets and blocks.
        const double Dj = double(n - j) / double(triangle(n));
        const qint64 Ej = roundAway(double(I) * Dj);
        const qint64 Fj = roundAway(double(G) * Dj);
        groups.push_back(Json{{"group_id", "debug-group-" + std::to_string(j)},
                              {"label", tpl.label},
                              {"color_hex", tpl.color},
                              {"icon_name", tpl.icon},
                              {"is_active", true},
                              {"invested_seconds", Ej},
                              {"target_seconds", Fj},
                              {"blocks_done", roundAway(double(daysDone) * Dj)},
                              {"blocks_planned", roundAway(double(plannedInWeeks) * Dj)}});
        for (int l = 0; l < 3; ++l) {
            // The three subjects take 3/6, 2/6 and 1/6 of their group.
            const double Pl = double(3 - l) / 6.0;
            const qint64 V = roundAway(double(Ej) * Pl);
            const std::string subject = tpl.subjects[size_t(l)];
            // The completed share drops by subject from 0.7 to 0.5 to 0.3, so with 10 topics it is
            // 7, 5 and 3; the clamp keeps it between zero and the total.
            subjects.push_back(Json{{"subject_id", "debug-subject-" + std::to_string(j) + "-" + std::to_string(l)},
                                    {"name", subject},
                                    {"group_label", tpl.label},
                                    {"invested_seconds", V},
                                    {"target_seconds", roundAway(Pl * double(Fj))},
                                    {"topics_total", t},
                                    {"topics_completed", std::clamp<qint64>(roundAway((0.7 - 0.2 * l) * double(t)), 0, t)}});
            const qint64 topicTarget = roundAway(double(V) / double(t));
            for (qint64 m = 0; m < t; ++m) {
                // Counts across all groups and subjects and never restarts, which keeps topic ids
                // unique and gives each topic its own seed.
                ++k;
                SeedDraws g(k * 7919 + p.position);
                // Only topics in the last 30% of a subject can be unstudied, each with even odds:
                // of 10 topics, those at index 7, 8 and 9. The second draw happens only for these,
                // because && stops early for the others.
                const bool never = double(m) >= 0.7 * double(t) && g.below(2) == 0;
                Json topic{{"topic_id", "debug-topic-" + std::to_string(k)},
                           {"name", "Conteúdo " + std::to_string(k) + " de " + subject},
                           {"subject_name", subject},
                           {"group_label", tpl.label},
                           {"group_color_hex", tpl.color},
                           {"target_seconds", topicTarget},
                           {"never_studied", never}};
                if (never) {
                    topic["invested_seconds"] = 0;
                    topic["sessions_count"] = 0;
                    topic["last_studied_at"] = nullptr;
                } else {
                    // Time falls by a tenth of the average per topic: with an average of 600
                    // seconds the first gets 960 and the seventh 600. Past index 16 the factor is
                    // negative, and the clamp turns that into 0.
                    topic["invested_seconds"] =
                        std::clamp<qint64>(roundAway(double(V) / double(t) * (1.6 - 0.1 * double(m))), 0, 1073741824);
                    topic["sessions_count"] = 1 + g.below(8);
                    // Local midnight of a day between today and 39 days ago.
                    topic["last_studied_at"] = localIso(midnights.startOf(T.addDays(-g.below(40))));
                }
                topics.push_back(std::move(topic));
            }
        }
    }

    std::vector<Json> studied;
    std::vector<Json> never;
    for (const Json &topic : topics)
        (topic["never_studied"].get<bool>() ? never : studied).push_back(topic);
    // A stable sort keeps topics with equal time in the order they were generated, so the lists
    // come out the same on every call.
    std::stable_sort(studied.begin(), studied.end(), [](const Json &a, const Json &b) {
        return a["invested_seconds"].get<qint64>() > b["invested_seconds"].get<qint64>();
    });
    Json top = Json::array();
    for (size_t i = 0; i < studied.size() && i < 10; ++i)
        top.push_back(studied[i]);
    // Never studied topics come first, then the least studied fill the remaining places: 4
    // unstudied topics leave room for 6 others. When few topics exist, one can be in both the top
    // and the neglected list.
    std::vector<Json> neglectedPool;
    for (size_t i = 0; i < never.size() && i < 10; ++i)
        neglectedPool.push_back(never[i]);
    // The ten studied topics with the least time, least first.
    for (size_t i = 0; i < studied.size() && i < 10; ++i)
        neglectedPool.push_back(studied[studied.size() - 1 - i]);
    Json neglected = Json::array();
    for (size_t i = 0; i < neglectedPool.size() && i < 10; ++i)
        neglected.push_back(neglectedPool[i]);

    Json intents = Json::array();
    for (const auto &[intent, share] : kIntentShares)
        intents.push_back(Json{{"intent", intent}, {"seconds", roundAway(share * double(I))}});

    Json pace = Json::array();
    const qint64 lastWeekSeconds = weeks.empty() ? 0 : weeks.back()["invested_seconds"].get<qint64>();
    // At most the first two groups get a pace entry, due in 60 and 105 days, which integer
    // division turns into 8 and 15 weeks left.
    for (qint64 i = 0; i < std::min<qint64>(2, n); ++i) {
        const Json &group = groups[size_t(i)];
        const qint64 until = 60 + 45 * i;
        pace.push_back(Json{{"group_id", group["group_id"]},
                            {"label", group["label"]},
                            {"color_hex", group["color_hex"]},
                            {"target_date", iso(T.addDays(until))},
                            {"days_until", until},
                            {"weeks_left", until / 7},
                            {"topics_total", 3 * t},
                            {"topics_never", qint64(never.size()) / std::max<qint64>(1, n)},
                            {"coverage_ratio", profile == CycleDebugProfile::alto ? 0.9 : 0.45},
                            {"current_week_seconds", lastWeekSeconds}});
    }

    const QSet<QDate> studiedDays(dayDates.begin(), dayDates.end());
    qint64 current = 0;
    // Starts from yesterday when today has no row, so a day not yet studied does not reset the
    // streak. The set holds only this window's days, so the count cannot reach back before its
    // start.
    for (QDate d = studiedDays.contains(T) ? T : T.addDays(-1); studiedDays.contains(d); d = d.addDays(-1))
        ++current;
    qint64 longest = 0;
    qint64 run = 0;
    for (QDate d = R; d <= T; d = d.addDays(1)) {
        run = studiedDays.contains(d) ? run + 1 : 0;
        longest = std::max(longest, run);
    }

    Json summary = totals(days, G);
    // Both windows span the same number of weeks, so they share one target.
    summary["prev"] = totals(prevDays, G);
    summary["weeks_count"] = W;
    summary["active_days"] = qint64(days.size());
    summary["xp"] = roundAway(double(I) / 60.0);
    // Null when there is no target, which avoids dividing by zero; more time than planned gives a
    // value above 1.
    summary["adherence"] = G == 0 ? Json(nullptr) : Json(double(I) / double(G));

    return Json{{"weeks_requested", W},
                {"week_start", iso(S)},
                {"range_from", iso(R)},
                {"today", iso(T)},
                {"group_id", nullptr},
                {"generated_at", localIso(Clock::now().toLocalTime())},
                {"summary", summary},
                {"weeks", weeks},
                {"days", days},
                {"weekday", weekday},
                {"groups", groups},
                {"subjects", subjects},
                {"intents", intents},
                {"topics", Json{{"top", top}, {"neglected", neglected}}},
                {"pace", pace},
                {"streak",
                 Json{{"current", current},
                      {"longest", longest},
                      {"last_day", studiedDays.isEmpty() ? Json(nullptr) : Json(iso(T))}}}};
}

// Goes through the dashboard's own JSON parser, so the keys written above must stay in step with
// what fromJson reads.
StudyCycleDashboard buildFakeCycleDashboard(CycleDebugProfile profile, DashboardRange range)
{
    return StudyCycleDashboard::fromJson(fakeCycleDashboardJson(profile, range, StudyDay::today()));
}

} // namespace kelvra
