// The performance dashboard's two procedures, worked out from what the simulation
// procedures already store: the caller's handed-in exams (personal records), their
// questions and the answers saved for them.
//
// get_my_simulation_analytics sums up the questions of the exams completed within the
// window (p_days, none: all) and of one source (p_source, none: both). A question counts
// as answered when it has a choice; blanks count apart, and every breakdown and accuracy
// is over the answered ones. A question's year, difficulty, area or subject and tags come
// from the bank (read there rather than from each stored question's text, which would be
// parsed once per answer).
//
// get_my_simulation_rivals lists the other users who handed in a finished room with the
// caller, most rooms together first, each with the averages of both and the meetings,
// newest first. A meeting is won by the higher score, then by the shorter time.
//
// Both read only the caller's own records; a deleted simulation has no record and so
// counts nowhere.

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/rpc/simulation_rpc_support.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace kelvra::backend {

namespace {

// A tag answered fewer times tells nothing on its own: no strength, no weakness.
constexpr qint64 kAnalyticsMinSample = 5;
// Upper bound for each of the two lists, strengths and weaknesses.
constexpr int kAnalyticsHighlights = 3;
constexpr int kAnalyticsSlowest = 5;
// The trend shows the newest exams up to this number; the summary still counts all of them.
constexpr int kAnalyticsTrendPoints = 20;
constexpr qint64 kAnalyticsMaxDays = 3650;
// Larger values of p_limit are lowered to this one rather than refused.
constexpr qint64 kRivalsMaxLimit = 50;
// Limits only the meetings written out per rival; wins, losses and averages cover all of them.
constexpr int kRivalsListedMeetings = 5;

// The window's lower bound, none for the whole history; "invalid_days" for anything but
// null or a whole number of days from 1 to ten years.
std::optional<QDateTime> analyticsSince(RpcCall &call)
{
    // A missing p_days and an explicit null both mean the whole history.
    if (call.params.value("p_days", Json()).is_null())
        return std::nullopt;
    const auto n = optInt(call.params, "p_days");
    if (!n || *n < 1 || *n > kAnalyticsMaxDays)
        throw SimRefusal("invalid_days");
    // The time of day is kept: 7 days asked for at 15:00 reach back to 15:00 a week earlier, not
    // to midnight.
    return call.now.addDays(-*n);
}

// The rounded mean; 0 without values.
qint64 analyticsMean(qint64 sum, qint64 count)
{
    // llround rounds halves away from zero, so 7 seconds over 2 questions give 4.
    return count < 1 ? 0 : qint64(std::llround(double(sum) / double(count)));
}

// Running sums for one group of answered questions. The same type serves the overall figures, each
// tag, difficulty, axis and year, and the timed answers, so all accuracies are worked out alike.
// The set of sources tells whether a group mixes both banks.
struct AnalyticsTally {
    qint64 total = 0;
    qint64 correct = 0;
    qint64 seconds = 0;
    qint64 difficultySum = 0;
    QSet<QString> sources;

    void add(bool right, qint64 secs, qint64 difficulty, const QString &source)
    {
        ++total;
        correct += right ? 1 : 0;
        seconds += secs;
        difficultySum += difficulty;
        sources.insert(source);
    }
    [[nodiscard]] qint64 pct() const { return simPercent(correct, total); }
};

// One question of a handed-in exam, as the dashboard counts it.
struct AnalyticsQuestion {
    size_t exam = 0; // in the exams' list
    QString source;
    QString questionId;
    bool answered = false;
    // Implies answered: the query marks a question right only when a choice was saved.
    bool right = false;
    qint64 seconds = 0;
    // Stands in when the bank has no difficulty; the query's coalesce and the readInt fallback use
    // the same 5.
    qint64 difficulty = 5;
    std::optional<qint64> year;
    QString discipline;
    QString olympiad;
    QStringList tags;
};

// Filled by position in analyticsMyAnalytics, so the order of the fields matters. The answered and
// seconds fields start at 0 there and grow as the exam's questions are read.
struct AnalyticsExam {
    QString id;
    QString title;
    QString source;
    QString completedAt;
    qint64 scorePct = 0;
    qint64 total = 0;
    qint64 answered = 0;
    qint64 seconds = 0;
    bool timedOut = false;
    bool multiplayer = false;
};

// A name as a slug: lower case, without accents, words joined by "-".
QString analyticsAreaSlug(const QString &name)
{
    QString out;
    // Form D splits an accented letter into its base letter and a combining mark, and the mark is
    // then dropped: "Ciências da Natureza" becomes "ciencias-da-natureza".
    for (const QChar c : name.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // A run of other characters yields a single hyphen, and none is written at the start:
        // "Física / Óptica" gives "fisica-optica".
        if (c.isLetterOrNumber())
            out += c.toLower();
        else if (!out.isEmpty() && !out.endsWith(QLatin1Char('-')))
            out += QLatin1Char('-');
    }
    while (out.endsWith(QLatin1Char('-')))
        out.chop(1);
    return out;
}

// The tags of every bank question the caller met, per source and question id.
QHash<QString, QStringList> analyticsTags(Database &db, const QString &uid)
{
    // The key joins source and id because the two banks number their questions separately and an
    // id may occur in both. All the caller's records are covered, whatever the window; tags of
    // questions outside it are simply not looked up.
    QHash<QString, QStringList> out;
    for (const Json &r : db.rows(QStringLiteral("SELECT t.question_id, t.name FROM question_tags t WHERE t.question_id IN "
                                                "(SELECT q.question_id FROM simulation_records rec JOIN simulation_room_questions q "
                                                "ON q.room_id = rec.room_id WHERE rec.user_id = ? AND q.source = 'olympiad') "
                                                "ORDER BY t.question_id, t.position"),
                                 {uid}))
        out[QStringLiteral("olympiad/") + readString(r, "question_id")] << readString(r, "name");
    // ENEM tags are a JSON array inside the question row, so json_each turns them into one row per
    // tag, in array order, and elements that are not text are dropped. The room stores question
    // ids as text, hence the cast; the integer is made text again for the key, as in "enem/12".
    for (const Json &r : db.rows(QStringLiteral("SELECT e.id, j.value AS tag FROM enem_questions e, json_each(e.tags) j WHERE e.id IN "
                                                "(SELECT CAST(q.question_id AS INTEGER) FROM simulation_records rec JOIN "
                                                "simulation_room_questions q ON q.room_id = rec.room_id WHERE rec.user_id = ? AND "
                                                "q.source = 'enem') AND j.type = 'text' ORDER BY e.id, j.key"),
                                 {uid}))
        out[QStringLiteral("enem/") + QString::number(readInt(r, "id"))] << readString(r, "tag");
    return out;
}

// The three fields common to the breakdowns; callers add their own or merge these in with
// update().
Json analyticsTallyRow(const AnalyticsTally &t)
{
    return Json{{"total", t.total}, {"correct", t.correct}, {"accuracy_pct", t.pct()}};
}

// Checks the parameters, loads the exams and then their questions, sorts each answered question
// into tallies in one pass, and turns the tallies into the sections of the reply. The caller's
// overall accuracy is fixed before the tag section, since the tag deltas and highlights are
// measured against it.
Json analyticsMyAnalytics(RpcCall &call)
{
    const QString uid = call.requireUser();
    const std::optional<QDateTime> since = analyticsSince(call);
    std::optional<QString> source;
    if (!call.params.value("p_source", Json()).is_null()) {
        source = optString(call.params, "p_source");
        if (!source || (*source != QLatin1String("olympiad") && *source != QLatin1String("enem")))
            throw SimRefusal("invalid_source");
    }

    // The exams first, then one row per question of them: few columns, as this is the
    // call's bulk (thousands of rows for a long history).
    // A room's exams count once its results are out: its answers marked right would tell
    // the key to those still answering.
    QString where = QStringLiteral(" WHERE rec.user_id = ? AND EXISTS (SELECT 1 FROM simulation_rooms fr WHERE fr.id = rec.room_id "
                                   "AND fr.status = 'finished')");
    // The condition and these values serve both queries below, so both must use the aliases rec
    // and q. Values are pushed in the order of the placeholders: user, lower bound, source.
    SqlArgs args{uid};
    if (since) {
        where += QStringLiteral(" AND rec.completed_at >= ?");
        args.push_back(timestampText(*since));
    }
    // In the exam query q is the room's first question, so an exam counts as being of that
    // question's source. In the question query the same condition tests each question.
    if (source) {
        where += QStringLiteral(" AND q.source = ?");
        args.push_back(*source);
    }
    std::vector<AnalyticsExam> exams;
    // Maps a record id to its index in exams. An index stays valid while the vector grows, where a
    // pointer would not. The query runs oldest first, so a higher index means a later exam; the
    // trend and the order of the slowest answers rely on that.
    QHash<QString, size_t> examAt;
    for (const Json &r : call.db.rows(QStringLiteral("SELECT rec.id, rec.completed_at, rec.score_pct, rec.total, rec.timed_out, rm.title, "
                                                     "rm.max_members, q.source FROM simulation_records rec JOIN simulation_rooms rm ON "
                                                     "rm.id = rec.room_id JOIN simulation_room_questions q ON q.room_id = rec.room_id "
                                                     "AND q.question_order = 1")
                                          + where + QStringLiteral(" ORDER BY rec.completed_at, rec.id"),
                                      args)) {
        // Must come before the push_back: the size at this point is the index the new exam will
        // get.
        examAt.insert(readString(r, "id"), exams.size());
        // The two zeros are answered and seconds, filled from the question rows. An exam is
        // multiplayer when its room admitted more than one member, even if nobody else handed in.
        exams.push_back({readString(r, "id"), readString(r, "title"), readString(r, "source"), readString(r, "completed_at"),
                         readInt(r, "score_pct"), readInt(r, "total"), 0, 0, readInt(r, "timed_out") != 0, readInt(r, "max_members") > 1});
    }
    // The outer joins keep questions that have no saved answer or no bank row; a missing answer
    // reads as not answered, not right, 0 seconds. Each bank join tests q.source, so a question
    // takes its details from its own bank even when the other has the same id.
    const QString sql = QStringLiteral(
        "SELECT rec.id AS r, q.source AS s, q.question_id AS id, coalesce(bq.year, e.year) AS y, "
        "coalesce(bq.difficulty, e.difficulty, 5) AS d, coalesce(sb.name, e.discipline) AS area, o.short_name AS o, "
        "a.choice IS NOT NULL AS answered, (a.choice IS NOT NULL AND a.choice = q.correct_id) AS ok, coalesce(a.seconds, 0) AS secs "
        "FROM simulation_records rec JOIN simulation_room_questions q ON q.room_id = rec.room_id "
        "LEFT JOIN simulation_answers a ON a.room_id = q.room_id AND a.question_order = q.question_order AND a.user_id = rec.user_id "
        "LEFT JOIN questions bq ON q.source = 'olympiad' AND bq.id = q.question_id "
        "LEFT JOIN enem_questions e ON q.source = 'enem' AND e.id = CAST(q.question_id AS INTEGER) "
        "LEFT JOIN subjects sb ON sb.id = bq.subject_id LEFT JOIN olympiads o ON o.id = bq.olympiad_id")
        + where;

    const QHash<QString, QStringList> tagsOf = analyticsTags(call.db, uid);
    std::vector<AnalyticsQuestion> questions;
    const Json rows = call.db.rows(sql, args);
    questions.reserve(rows.size());
    for (const Json &r : rows) {
        const auto exam = examAt.constFind(readString(r, "r"));
        // A question whose record the exam query left out, for example because the room's first
        // question is of the other source, is dropped here, so that the breakdowns and the exam
        // list cover the same records.
        if (exam == examAt.constEnd())
            continue;
        AnalyticsQuestion q;
        q.exam = *exam;
        q.source = readString(r, "s");
        q.questionId = readString(r, "id");
        q.answered = readInt(r, "answered") == 1;
        q.right = readInt(r, "ok") == 1;
        q.seconds = readInt(r, "secs");
        q.difficulty = readInt(r, "d", 5);
        // Stays empty when the bank gives no year, which keeps such questions out of by_year
        // instead of gathering them under year 0.
        q.year = optInt(r, "y");
        // Areas go by slug ("ciencias-natureza"), which the dashboard colours and labels; an
        // olympiad subject's name is made one ("Matemática" → "matematica"), so the same
        // area of both sources is one entry.
        q.discipline = analyticsAreaSlug(readString(r, "area"));
        // Empty for ENEM questions, as the olympiad is reached only through the olympiad bank's
        // row; they then add nothing to that axis.
        q.olympiad = readString(r, "o");
        q.tags = tagsOf.value(q.source + QLatin1Char('/') + q.questionId);
        exams[q.exam].answered += q.answered ? 1 : 0;
        // Time spent on a blank question counts for the exam as well.
        exams[q.exam].seconds += q.seconds;
        questions.push_back(std::move(q));
    }

    AnalyticsTally all;
    qint64 blank = 0;
    qint64 totalSeconds = 0;
    // Ordered maps, so that groups come out sorted by key. The stable sorts further down lean on
    // this to settle ties by name.
    std::map<QString, AnalyticsTally> byTag;
    std::map<qint64, AnalyticsTally> byDifficulty;
    std::map<std::pair<QString, QString>, AnalyticsTally> byAxis;
    std::map<qint64, AnalyticsTally> byYear;
    // Only answers with a recorded time go into these two; a 0 would pull the averages down.
    AnalyticsTally trackedRight;
    AnalyticsTally trackedWrong;
    // Points into questions, which must not grow or be reordered from here on.
    std::vector<const AnalyticsQuestion *> slowWrong;
    for (const AnalyticsQuestion &q : questions) {
        // Added before the blank test, so total_seconds includes time spent on questions left
        // without a choice, unlike the seconds in the tallies.
        totalSeconds += q.seconds;
        if (!q.answered) {
            ++blank;
            continue;
        }
        all.add(q.right, q.seconds, q.difficulty, q.source);
        // A question counts once under each of its tags, so the tag totals can add up to more than
        // the questions answered.
        for (const QString &tag : q.tags)
            byTag[tag].add(q.right, q.seconds, q.difficulty, q.source);
        byDifficulty[q.difficulty].add(q.right, q.seconds, q.difficulty, q.source);
        if (!q.discipline.isEmpty())
            byAxis[{QStringLiteral("discipline"), q.discipline}].add(q.right, q.seconds, q.difficulty, q.source);
        if (!q.olympiad.isEmpty())
            byAxis[{QStringLiteral("olympiad"), q.olympiad}].add(q.right, q.seconds, q.difficulty, q.source);
        if (q.year)
            byYear[*q.year].add(q.right, q.seconds, q.difficulty, q.source);
        if (q.seconds > 0) {
            (q.right ? trackedRight : trackedWrong).add(q.right, q.seconds, q.difficulty, q.source);
            if (!q.right)
                slowWrong.push_back(&q);
        }
    }
    const qint64 myPct = all.pct();

    // Points at a tally inside byTag. Map entries do not move, and byTag is not changed after the
    // pass above.
    struct TagRow {
        QString tag;
        const AnalyticsTally *tally;
    };
    std::vector<TagRow> tagRows;
    bool tagsOverlap = false;
    // The binding has to be a reference: its address is kept in tagRows, and that of a loop copy
    // would dangle.
    for (const auto &[tag, tally] : byTag) {
        tagRows.push_back({tag, &tally});
        // Becomes true once a single tag holds answers from both banks, and is reported as
        // tags_overlap.
        tagsOverlap = tagsOverlap || tally.sources.size() > 1;
    }
    // Most answered first; equal counts keep the map's order by tag.
    std::stable_sort(tagRows.begin(), tagRows.end(), [](const TagRow &a, const TagRow &b) { return a.tally->total > b.tally->total; });
    Json tagsJson = Json::array();
    for (const TagRow &row : tagRows) {
        const AnalyticsTally &t = *row.tally;
        Json entry = analyticsTallyRow(t);
        entry["tag"] = row.tag;
        // One decimal: difficulties adding up to 17 over 3 answers give 5.67, reported as 5.7. The
        // total is at least 1, since a tally exists only after an answer was added.
        entry["avg_difficulty"] = std::round(10.0 * double(t.difficultySum) / double(t.total)) / 10.0;
        // Percentage points, not a ratio: 80 on the tag against 65 overall gives 15.
        entry["delta_vs_me"] = t.pct() - myPct;
        // Tags with few answers stay in the list and are only flagged; highlights leaves them out.
        entry["enough_sample"] = t.total >= kAnalyticsMinSample;
        entry["source"] = t.sources.size() == 1 ? *t.sources.begin() : QStringLiteral("all");
        entry["avg_seconds"] = analyticsMean(t.seconds, t.total);
        tagsJson.push_back(std::move(entry));
    }
    // Strengths and weaknesses: the tags answered often enough that sit above or below
    // the student's own accuracy, the farthest first (then the most answered, then by name).
    auto highlights = [&](bool strong) {
        std::vector<TagRow> picked;
        for (const TagRow &row : tagRows) {
            // A tag level with the overall accuracy has delta 0 and lands in neither list.
            const qint64 delta = row.tally->pct() - myPct;
            if (row.tally->total >= kAnalyticsMinSample && (strong ? delta > 0 : delta < 0))
                picked.push_back(row);
        }
        // Sorting by accuracy equals sorting by distance, because the picked tags all lie on the
        // same side of myPct: with 60 overall, tags at 90 and 70 are 30 and 10 away. Ties keep the
        // order of tagRows.
        std::stable_sort(picked.begin(), picked.end(), [strong](const TagRow &a, const TagRow &b) {
            return strong ? a.tally->pct() > b.tally->pct() : a.tally->pct() < b.tally->pct();
        });
        Json out = Json::array();
        for (size_t i = 0; i < picked.size() && i < size_t(kAnalyticsHighlights); ++i) {
            Json entry{{"tag", picked[i].tag}};
            entry.update(analyticsTallyRow(*picked[i].tally));
            out.push_back(std::move(entry));
        }
        return out;
    };

    Json difficultyJson = Json::array();
    for (const auto &[difficulty, t] : byDifficulty) {
        // Expected accuracy falls ten points per difficulty step: 3 gives 70, 5 gives 50, and
        // anything from 10 up is held at 0.
        const qint64 expected = std::clamp<qint64>(100 - 10 * difficulty, 0, 100);
        // Bands: up to 3 "facil", 4 to 6 "media", from 7 "dificil".
        Json entry{{"difficulty", difficulty}, {"band", difficulty <= 3 ? "facil" : difficulty <= 6 ? "media" : "dificil"}};
        entry.update(analyticsTallyRow(t));
        entry["expected_pct"] = expected;
        // Positive when the student did better than expected: 62 at difficulty 5 gives 12.
        entry["delta"] = t.pct() - expected;
        entry["avg_seconds"] = analyticsMean(t.seconds, t.total);
        difficultyJson.push_back(std::move(entry));
    }

    struct AxisRow {
        QString axis;
        QString name;
        const AnalyticsTally *tally;
    };
    std::vector<AxisRow> axisRows;
    for (const auto &[key, tally] : byAxis)
        axisRows.push_back({key.first, key.second, &tally});
    // Disciplines come before olympiads, and within each axis the most answered first. The first
    // test can decide any pair of different axes because only these two are ever put into byAxis;
    // a third would need a rule of its own.
    std::stable_sort(axisRows.begin(), axisRows.end(), [](const AxisRow &a, const AxisRow &b) {
        if (a.axis != b.axis)
            return a.axis == QLatin1String("discipline");
        return a.tally->total > b.tally->total;
    });
    Json axisJson = Json::array();
    for (const AxisRow &row : axisRows) {
        Json entry{{"axis", row.axis}, {"name", row.name}};
        entry.update(analyticsTallyRow(*row.tally));
        entry["avg_seconds"] = analyticsMean(row.tally->seconds, row.tally->total);
        axisJson.push_back(std::move(entry));
    }

    Json yearJson = Json::array();
    // Walked backwards to list the newest year first.
    for (auto it = byYear.rbegin(); it != byYear.rend(); ++it) {
        Json entry{{"year", it->first}};
        entry.update(analyticsTallyRow(it->second));
        yearJson.push_back(std::move(entry));
    }

    // Remains null when no answered question has a recorded time.
    Json time = nullptr;
    if (trackedRight.total + trackedWrong.total > 0) {
        // Longest first; for equal times the later exam comes first, as its index is higher.
        std::stable_sort(slowWrong.begin(), slowWrong.end(), [](const AnalyticsQuestion *a, const AnalyticsQuestion *b) {
            return a->seconds != b->seconds ? a->seconds > b->seconds : a->exam > b->exam;
        });
        Json slowest = Json::array();
        for (size_t i = 0; i < slowWrong.size() && i < size_t(kAnalyticsSlowest); ++i) {
            const AnalyticsQuestion &q = *slowWrong[i];
            Json tags = Json::array();
            for (const QString &tag : q.tags)
                tags.push_back(tag);
            slowest.push_back(Json{{"source", q.source},
                                   {"seconds", q.seconds},
                                   {"difficulty", q.difficulty},
                                   {"tags", tags},
                                   {"question_id", q.questionId},
                                   {"completed_at", isoUtc(parseTimestamp(exams[q.exam].completedAt))}});
        }
        const qint64 avgRight = analyticsMean(trackedRight.seconds, trackedRight.total);
        const qint64 avgWrong = analyticsMean(trackedWrong.seconds, trackedWrong.total);
        // The ratio is taken from the two rounded means and kept to two decimals: 90 over 70 gives
        // 1.29. It is null unless both right and wrong answers have recorded times.
        time = Json{{"avg_seconds_correct", avgRight},
                    {"avg_seconds_wrong", avgWrong},
                    {"tracked_questions", trackedRight.total + trackedWrong.total},
                    {"ratio_wrong_over_correct",
                     trackedRight.total > 0 && trackedWrong.total > 0 && avgRight > 0
                         ? Json(std::round(100.0 * double(avgWrong) / double(avgRight)) / 100.0)
                         : Json()},
                    {"slowest_wrong", slowest}};
    }

    Json trend = Json::array();
    // With 26 exams the trend starts at index 6 and shows 6 to 25. Comparing first matters because
    // the subtraction is unsigned and would wrap around with fewer than 20.
    const size_t firstPoint = exams.size() > size_t(kAnalyticsTrendPoints) ? exams.size() - size_t(kAnalyticsTrendPoints) : 0;
    qint64 timedOut = 0;
    for (size_t i = 0; i < exams.size(); ++i) {
        const AnalyticsExam &e = exams[i];
        // Counted before the skip, so timed_out_count covers every exam and not just those in the
        // trend.
        timedOut += e.timedOut ? 1 : 0;
        if (i < firstPoint)
            continue;
        trend.push_back(Json{{"simulation_id", e.id},
                             {"title", e.title},
                             {"source", e.source},
                             {"completed_at", isoUtc(parseTimestamp(e.completedAt))},
                             {"score_pct", e.scorePct},
                             {"total_questions", e.total},
                             {"answered", e.answered},
                             {"seconds_per_question", analyticsMean(e.seconds, e.total)},
                             {"timed_out", e.timedOut},
                             {"is_multiplayer", e.multiplayer}});
    }

    // Answered plus blank, the divisor that matches totalSeconds, which also includes both.
    const qint64 met = all.total + blank;
    // The period section repeats the filters that were applied, with null for an open window and
    // "all" for both sources.
    return simOk(Json{
        {"period",
         Json{{"source", source.value_or(QStringLiteral("all"))},
              {"tags_overlap", tagsOverlap},
              {"days", call.params.value("p_days", Json())},
              {"from", since ? Json(isoUtc(*since)) : Json()},
              {"min_sample", kAnalyticsMinSample}}},
        {"summary",
         Json{{"simulations", qint64(exams.size())},
              {"questions_answered", all.total},
              {"correct", all.correct},
              {"wrong", all.total - all.correct},
              {"accuracy_pct", myPct},
              {"blank", blank},
              {"avg_seconds_per_question", analyticsMean(totalSeconds, met)},
              {"total_seconds", totalSeconds},
              {"timed_out_count", timedOut},
              {"distinct_tags", qint64(byTag.size())}}},
        {"by_tag", tagsJson},
        {"weaknesses", highlights(false)},
        {"strengths", highlights(true)},
        {"by_difficulty", difficultyJson},
        {"by_axis", axisJson},
        {"by_year", yearJson},
        {"time", time},
        {"trend", trend}});
}

// ---- rivals -------------------------------------------------------------------------

struct RivalMeeting {
    QString roomId;
    QString title;
    QString finishedAt;
    qint64 myScore = 0;
    qint64 theirScore = 0;
    qint64 mySeconds = 0;
    qint64 theirSeconds = 0;

    // Seen from the caller: 1 for a win, -1 for a loss, 0 for a tie. At 80 points each, 300
    // seconds against 350 returns 1; only equal scores and equal times tie.
    [[nodiscard]] int outcome() const
    {
        if (myScore != theirScore)
            return myScore > theirScore ? 1 : -1;
        if (mySeconds != theirSeconds)
            return mySeconds < theirSeconds ? 1 : -1;
        return 0;
    }
};

// Groups the shared rooms by rival, ranks the rivals, cuts the list to the limit, and only then
// computes figures and reads profiles, so the profile queries run just for the rivals returned.
Json analyticsMyRivals(RpcCall &call)
{
    const QString uid = call.requireUser();
    const std::optional<QDateTime> since = analyticsSince(call);
    // Out-of-range limits are brought into range, unlike p_days: 0 becomes 1 and 500 becomes 50.
    const qint64 limit = std::clamp<qint64>(readInt(call.params, "p_limit", 10), 1, kRivalsMaxLimit);
    // Joins the records to themselves, giving one row per room and other participant: a room where
    // the caller and three others handed in yields three rows.
    QString sql = QStringLiteral("SELECT mine.room_id, rm.title, rm.finished_at, mine.score_pct AS my_score, mine.time_spent AS my_secs, "
                                 "other.user_id AS rival, other.score_pct AS their_score, other.time_spent AS their_secs "
                                 "FROM simulation_records mine JOIN simulation_rooms rm ON rm.id = mine.room_id "
                                 "JOIN simulation_records other ON other.room_id = mine.room_id AND other.user_id <> mine.user_id "
                                 "WHERE mine.user_id = ? AND rm.status = 'finished' AND rm.max_members > 1");
    SqlArgs args{uid};
    if (since) {
        // The window goes by when the room finished, whereas the analytics go by when the caller's
        // own record was completed.
        sql += QStringLiteral(" AND rm.finished_at >= ?");
        args.push_back(timestampText(*since));
    }
    // Newest first. The order of first sight, the listed meetings and last_meeting all depend on
    // this.
    sql += QStringLiteral(" ORDER BY rm.finished_at DESC, mine.room_id");
    QHash<QString, std::vector<RivalMeeting>> byRival;
    // Rivals in the order first met, which the hash would not preserve.
    QStringList order;
    for (const Json &r : call.db.rows(sql, args)) {
        const QString rival = readString(r, "rival");
        // Has to be asked before byRival[rival] below, which creates the entry.
        if (!byRival.contains(rival))
            order << rival;
        byRival[rival].push_back({readString(r, "room_id"), readString(r, "title"), readString(r, "finished_at"), readInt(r, "my_score"),
                                  readInt(r, "their_score"), readInt(r, "my_secs"), readInt(r, "their_secs")});
    }
    // Most rooms together first; then the most recent meeting (the order met above).
    std::stable_sort(order.begin(), order.end(),
                     [&](const QString &a, const QString &b) { return byRival[a].size() > byRival[b].size(); });
    Json rivals = Json::array();
    for (qsizetype i = 0; i < order.size() && i < limit; ++i) {
        const QString &rival = order[i];
        const std::vector<RivalMeeting> &meetings = byRival[rival];
        qint64 wins = 0, losses = 0, ties = 0, my = 0, their = 0, mySecs = 0, theirSecs = 0;
        Json listed = Json::array();
        for (const RivalMeeting &m : meetings) {
            const int outcome = m.outcome();
            wins += outcome > 0 ? 1 : 0;
            losses += outcome < 0 ? 1 : 0;
            ties += outcome == 0 ? 1 : 0;
            my += m.myScore;
            their += m.theirScore;
            mySecs += m.mySeconds;
            theirSecs += m.theirSeconds;
            // The newest meetings are written out; the sums above continue over the rest.
            if (listed.size() < size_t(kRivalsListedMeetings))
                listed.push_back(Json{{"room_id", m.roomId},
                                      {"title", m.title},
                                      {"completed_at", isoUtc(parseTimestamp(m.finishedAt))},
                                      {"my_score", m.myScore},
                                      {"their_score", m.theirScore},
                                      {"my_seconds", m.mySeconds},
                                      {"their_seconds", m.theirSeconds},
                                      {"outcome", outcome > 0 ? "win" : outcome < 0 ? "loss" : "tie"}});
        }
        // At least 1, since a rival enters the map along with a meeting; front() below relies on
        // that too.
        const qint64 n = qint64(meetings.size());
        const auto profile = call.db.one(QStringLiteral("SELECT name, username, avatar_url, avatar_config FROM user_profiles WHERE user_id = ?"),
                                         {rival});
        // Without a profile row an empty object is used, so username and avatar_url become null
        // and avatar_config an empty object.
        const Json p = profile.value_or(Json::object());
        rivals.push_back(Json{{"user_id", rival},
                              {"name", simDisplayName(call.db, rival)},
                              {"username", readString(p, "username").isEmpty() ? Json() : Json(readString(p, "username"))},
                              {"avatar_config", parseJson(readString(p, "avatar_config")).value_or(Json::object())},
                              {"avatar_url", p.value("avatar_url", Json())},
                              {"rooms_together", n},
                              {"my_avg_score", analyticsMean(my, n)},
                              {"their_avg_score", analyticsMean(their, n)},
                              {"my_avg_seconds", analyticsMean(mySecs, n)},
                              {"their_avg_seconds", analyticsMean(theirSecs, n)},
                              {"wins", wins},
                              {"losses", losses},
                              {"ties", ties},
                              {"head_to_head", listed},
                              {"h2h_total", n},
                              {"last_meeting", isoUtc(parseTimestamp(meetings.front().finishedAt))}});
    }
    return simOk(Json{{"rivals", rivals}});
}

} // namespace

// The handlers supply the defaults for arguments left out: p_limit 10, p_days the whole history,
// p_source both banks.
void registerSimulationAnalyticsRpc(ApiCatalogue &catalogue)
{
    catalogue.addProcedure(QStringLiteral("get_my_simulation_analytics"),
                           {{QStringLiteral("p_days"), false}, {QStringLiteral("p_source"), false}, {QStringLiteral("p_sections"), false}},
                           simProcedure(analyticsMyAnalytics));
    catalogue.addProcedure(QStringLiteral("get_my_simulation_rivals"), {{QStringLiteral("p_limit"), false}, {QStringLiteral("p_days"), false}},
                           simProcedure(analyticsMyRivals));
}

} // namespace kelvra::backend
