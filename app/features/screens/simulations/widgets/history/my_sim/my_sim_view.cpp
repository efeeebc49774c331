/*
 * Joins the room statistics and the optional insights by question number into one row per
 * question, then computes counts, texts and chart records from them. buildQuestions runs once, in
 * the constructor, and copies what it needs, so later reads do no lookup. Score, rank and the
 * number of hits come from myResult, while answered questions and the average pace are counted
 * over the rows; the two sources can disagree, which is why blank() and wrong() clamp. The
 * filtered skill lists and the weakest and strongest picks all read skills(), so its order and cap
 * decide what they can return.
 */
#include "features/screens/simulations/widgets/history/my_sim/my_sim_view.h"

#include "core/utils/tag_label.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

// The later entry of a number wins.
template <typename T, typename Key>
QHash<qint64, const T *> mySimIndex(const QList<T> &list, Key key)
{
    // The values are pointers into the caller's list, so the index may be used only while that
    // list exists and is left unchanged.
    QHash<qint64, const T *> out;
    out.reserve(list.size());
    for (const T &item : list)
        out.insert(key(item), &item);
    return out;
}

QString mySimQuoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// Above an hour the seconds are dropped rather than rounded: 3725 gives h = 1, m = 2, rest = 5 and
// reads "1h 2min". The two-digit padding applies to the minute form alone.
QString formatDuration(qint64 seconds)
{
    const qint64 s = std::max<qint64>(seconds, 0);
    const qint64 h = s / 3600;
    const qint64 m = (s % 3600) / 60;
    const qint64 rest = s % 60;
    if (h > 0)
        return QStringLiteral("%1h %2min").arg(h).arg(m);
    if (m > 0)
        return QStringLiteral("%1m %2s").arg(m).arg(rest, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1s").arg(rest);
}

int expectedFromDifficulty(std::optional<int> difficulty)
{
    if (!difficulty)
        return 50;
    // The clamp matters for a difficulty outside 0 to 10: 3 gives 70, while 12 would give -20 and
    // becomes 0.
    return std::clamp(100 - 10 * *difficulty, 0, 100);
}

// The rows are built from the members, since the parameters have been moved from by then. Members
// initialise in declaration order, so m_questions must stay declared after m_stats and m_insights.
MySimView::MySimView(RoomStats stats, std::optional<SoloInsights> insights)
    : m_stats(std::move(stats)), m_insights(std::move(insights)), m_questions(buildQuestions(m_stats, m_insights))
{
}

QList<MySimQuestion> MySimView::buildQuestions(const RoomStats &stats, const std::optional<SoloInsights> &insights)
{
    const auto answers = mySimIndex(stats.myAnswers, [](const MyAnswer &a) { return a.questionOrder; });
    const auto roomStats = mySimIndex(stats.questionStats, [](const QuestionStat &s) { return s.questionOrder; });
    const auto key = mySimIndex(stats.gabarito, [](const GabaritoQuestion &g) { return g.questionOrder; });
    QHash<qint64, const SoloQuestionInsight *> facts;
    if (insights)
        facts = mySimIndex(insights->questions, [](const SoloQuestionInsight &q) { return q.order; });

    // A question that has no answer but is within the count, or appears in the room figures or the
    // key, still gets a row and shows as blank.
    qint64 n = stats.myResult ? stats.myResult->totalQuestions : 0;
    for (const QuestionStat &s : stats.questionStats)
        n = std::max(n, s.questionOrder);
    for (const GabaritoQuestion &g : stats.gabarito)
        n = std::max(n, g.questionOrder);

    QList<MySimQuestion> out;
    // A negative count must not reach reserve; the loop below then adds no row.
    out.reserve(int(std::max<qint64>(n, 0)));
    for (qint64 number = 1; number <= n; ++number) {
        MySimQuestion q;
        q.number = int(number);
        // value() gives a null pointer for a number that is not in the index, so each source is
        // tested before it is read.
        const MyAnswer *answer = answers.value(number);
        const QuestionStat *stat = roomStats.value(number);
        const GabaritoQuestion *row = key.value(number);
        const SoloQuestionInsight *fact = facts.value(number);
        q.answered = answer != nullptr;
        q.correct = answer && answer->isCorrect;
        // The insight's time stands in only when there is no answer at all; an answer with 0
        // seconds keeps 0. A blank question can therefore carry time and count towards the
        // average.
        q.seconds = answer ? int(answer->timeSpentSeconds) : fact ? int(fact->timeSpent) : 0;
        if (answer)
            q.selectedLabel = answer->selectedLabel;
        // The label from the room figures is preferred, and the answer key fills in when that one
        // is absent.
        if (stat && stat->correctLabel)
            q.correctLabel = stat->correctLabel;
        else if (row)
            q.correctLabel = row->correctLabel;
        if (stat) {
            // With nobody having answered, roomPct stays unset instead of reading as 0 %, which
            // would make the question look like one that everybody missed.
            if (stat->totalAnswers != 0)
                q.roomPct = int(stat->accuracyPct);
            q.roomSeconds = int(stat->avgTimeSeconds);
        }
        if (fact) {
            q.group = fact->group;
            if (fact->difficulty)
                q.difficulty = int(*fact->difficulty);
            if (fact->globalPct)
                q.globalPct = int(*fact->globalPct);
            q.communityRated = fact->isCommunityRated();
        }
        out.append(std::move(q));
    }
    return out;
}

int MySimView::total() const { return m_stats.myResult ? int(m_stats.myResult->totalQuestions) : 0; }
int MySimView::correct() const { return m_stats.myResult ? int(m_stats.myResult->totalCorrect) : 0; }
int MySimView::scorePct() const { return m_stats.myResult ? int(m_stats.myResult->scorePct) : 0; }
int MySimView::rank() const { return m_stats.myResult ? int(m_stats.myResult->rank) : 0; }

int MySimView::roomAvgPct() const
{
    return int(stats::roundHalfAway(m_stats.avgScore()));
}

int MySimView::answered() const
{
    return int(std::count_if(m_questions.begin(), m_questions.end(), [](const MySimQuestion &q) { return q.answered; }));
}

int MySimView::blank() const
{
    // With 20 questions and 17 answered this is 3; more answers than questions gives 0. The inner
    // max keeps the upper bound from falling below the lower one, which std::clamp requires.
    return std::clamp(total() - answered(), 0, std::max(total(), 0));
}

int MySimView::wrong() const
{
    // Subtracts the result's hits from the rows' answered count, so the clamp covers the case
    // where the result reports more hits than there are answered rows.
    return std::clamp(answered() - correct(), 0, std::max(total(), 0));
}

// Positive means above the room. A leaderboard with fewer than two entries has nobody to compare
// with and gives no value. The average is rounded before the subtraction, so the difference
// matches the two whole figures.
std::optional<int> MySimView::deltaVsRoom() const
{
    if (m_stats.leaderboard.size() < 2)
        return std::nullopt;
    return scorePct() - roomAvgPct();
}

bool MySimView::isWinner() const
{
    // First place alone on the leaderboard is not a win, hence the multiplayer test.
    return isMultiplayer() && rank() == 1;
}

std::optional<QColor> MySimView::heroAccent() const
{
    if (isWinner())
        return stats::Gold.color();
    return std::nullopt;
}

QList<MySimQuestion> MySimView::timedQuestions() const
{
    QList<MySimQuestion> out;
    for (const MySimQuestion &q : m_questions)
        if (q.seconds > 0)
            out.append(q);
    return out;
}

bool MySimView::hasTiming() const
{
    return std::any_of(m_questions.begin(), m_questions.end(), [](const MySimQuestion &q) { return q.seconds > 0; });
}

// Averages over the questions that took time, blank ones included, and truncates: 30, 45, 0 and 50
// seconds give 125 / 3 = 41. Without any timed question the answer is 0, which paceDelta() and
// heroFacts() treat as no pace.
int MySimView::avgSeconds() const
{
    qint64 sum = 0;
    int count = 0;
    for (const MySimQuestion &q : m_questions)
        if (q.seconds > 0) {
            sum += q.seconds;
            ++count;
        }
    return count == 0 ? 0 : int(sum / count);
}

qint64 MySimView::totalSeconds() const
{
    // The time recorded in the result, not the sum of the rows' seconds, so it need not equal
    // avgSeconds() times the number of questions.
    return m_stats.myResult ? m_stats.myResult->timeSpent.value_or(0) : 0;
}

// Negative means faster than the user's history: an average of 48 against 55 gives -7. A missing
// or non-positive figure on either side gives no value.
std::optional<int> MySimView::paceDelta() const
{
    if (!m_insights || !m_insights->pace.historySecondsPerQuestion || *m_insights->pace.historySecondsPerQuestion <= 0)
        return std::nullopt;
    const int avg = avgSeconds();
    if (avg <= 0)
        return std::nullopt;
    return avg - int(*m_insights->pace.historySecondsPerQuestion);
}

std::optional<int> MySimView::sparePct() const
{
    const qint64 limit = m_stats.room.durationSeconds;
    const std::optional<qint64> spent = m_stats.myResult ? m_stats.myResult->timeSpent : std::nullopt;
    if (limit <= 0 || !spent || *spent <= 0)
        return std::nullopt;
    // Share of the time limit left over: 2700 of 3600 seconds leaves 25. Spending more than the
    // limit would turn negative and is held at 0.
    const double spare = std::clamp((1.0 - double(*spent) / double(limit)) * 100.0, 0.0, 100.0);
    return int(stats::roundHalfAway(spare));
}

bool MySimView::isNewRecord() const
{
    // A first attempt has nothing to beat, so it does not count as a record here even when the
    // insights flag it as one.
    return m_insights && m_insights->personal.newRecord && !m_insights->personal.firstAttempt;
}

std::optional<QString> MySimView::headlineOverride() const
{
    // Winning the room is tested before the personal record, in the same order as subtitle(), so
    // that headline and subtitle speak of the same event.
    if (isWinner())
        return QStringLiteral("Você venceu a sala");
    if (isNewRecord())
        return QStringLiteral("Recorde pessoal batido");
    return std::nullopt;
}

QString MySimView::subtitle() const
{
    const qsizetype entries = m_stats.leaderboard.size();
    const QString &title = m_stats.room.title;
    // The title is put in by the last arg() call; earlier, a "%1" or "%2" inside it would be taken
    // for a placeholder by the calls that follow.
    if (isWinner())
        return QStringLiteral("1º lugar entre %1 participantes de %2.").arg(entries).arg(mySimQuoted(title));
    if (isNewRecord()) {
        const std::optional<qint64> &best = m_insights->personal.previousBest;
        if (!best)
            return QStringLiteral("Sua melhor nota em simulados até agora.");
        return QStringLiteral("Sua melhor nota até agora, o recorde anterior era %1%.").arg(*best);
    }
    if (m_insights && m_insights->personal.firstAttempt)
        return QStringLiteral("Primeiro simulado registrado. A partir daqui dá para comparar.");
    if (entries < 2)
        return QStringLiteral("Simulado de %1 · %2.").arg(m_stats.room.olympiadName, title);
    return QStringLiteral("%1º lugar entre %2 em %3.").arg(rank()).arg(entries).arg(mySimQuoted(title));
}

QList<StatsHeroFact> MySimView::heroFacts() const
{
    QList<StatsHeroFact> out;
    if (isMultiplayer()) {
        const int r = rank();
        out.append({kRankGlyph, QStringLiteral("%1º de %2").arg(r).arg(m_stats.leaderboard.size()),
                    (r <= 3 ? stats::Gold : stats::TextTertiary).color()});
    }
    if (m_stats.myResult && m_stats.myResult->timeSpent.value_or(0) > 0)
        out.append({kTimeGlyph, formatDuration(totalSeconds()), stats::Neutral.color()});
    const int avg = avgSeconds();
    if (avg > 0)
        out.append({kPaceGlyph, QStringLiteral("Ritmo de leitura: %1s").arg(avg), stats::Neutral.color()});
    if (m_stats.myResult && m_stats.myResult->timedOut)
        out.append({kTimeoutGlyph, QStringLiteral("Tempo esgotado"), stats::Attention.color()});
    const int b = blank();
    if (b > 0)
        out.append({kBlankGlyph, b == 1 ? QStringLiteral("1 em branco") : QStringLiteral("%1 em branco").arg(b),
                    stats::Attention.color()});
    return out;
}

QList<MySimSkill> MySimView::skills() const
{
    QList<MySimSkill> out;
    if (!m_insights)
        return out;
    for (const SoloGroupInsight &g : m_insights->byGroup) {
        MySimSkill s;
        s.name = g.name;
        s.correct = int(g.correct);
        s.total = int(g.total);
        s.pct = int(g.pct);
        if (g.historyPct)
            s.historyPct = int(*g.historyPct);
        out.append(std::move(s));
    }
    // Largest groups first, and among equal sizes the weaker one first: groups of 5 at 80 %, 5 at
    // 40 % and 2 at 0 % come out as 40, 80, 0. Stability keeps the insights' order for full ties.
    std::stable_sort(out.begin(), out.end(), [](const MySimSkill &a, const MySimSkill &b) {
        if (a.total != b.total)
            return a.total > b.total;
        return a.pct < b.pct;
    });
    // Cutting after the sort drops the groups with the fewest questions. Since the other skill
    // getters filter this list, a dropped group is missing from them too.
    if (out.size() > kSkillCap)
        out.resize(kSkillCap);
    return out;
}

bool MySimView::hasSkills() const
{
    return m_insights && !m_insights->byGroup.isEmpty();
}

QList<MySimSkill> MySimView::skillsMeasured() const
{
    QList<MySimSkill> out;
    // Complements skillsSingleTouch(); a group with a total of 0 falls into neither list.
    for (const MySimSkill &s : skills())
        if (s.total >= 2)
            out.append(s);
    return out;
}

QList<MySimSkill> MySimView::skillsSingleTouch() const
{
    QList<MySimSkill> out;
    for (const MySimSkill &s : skills())
        if (s.total == 1)
            out.append(s);
    return out;
}

std::optional<MySimSkill> MySimView::weakestSkill() const
{
    std::optional<MySimSkill> best;
    // Fewer than four questions are too small a sample, and a group at 100 % is not a weakness.
    // The strict comparison keeps the earlier group on a tie, which is the one with at least as
    // many questions.
    for (const MySimSkill &s : skills())
        if (s.total >= 4 && s.pct <= 99 && (!best || s.pct < best->pct))
            best = s;
    return best;
}

std::optional<MySimSkill> MySimView::strongestSkill() const
{
    std::optional<MySimSkill> best;
    for (const MySimSkill &s : skills())
        if (s.total >= 4 && (!best || s.pct > best->pct))
            best = s;
    // The best group must also reach 60 %. With a single eligible group at 75 %, this and
    // weakestSkill() both return it, so a caller showing the two should compare names.
    if (best && best->pct >= 60)
        return best;
    return std::nullopt;
}

QString MySimView::skillAxisLabel() const
{
    return !m_insights || m_insights->groupsAreTags() ? QStringLiteral("assunto") : QStringLiteral("disciplina");
}

int MySimView::expectedPct(const MySimQuestion &q)
{
    // A measured global rate takes priority over the estimate from the difficulty; with neither,
    // the estimate falls back to 50.
    return q.globalPct ? *q.globalPct : expectedFromDifficulty(q.difficulty);
}

QList<MySimQuestion> MySimView::reviewList() const
{
    QList<MySimQuestion> out;
    for (const MySimQuestion &q : m_questions)
        if (q.answered && !q.correct)
            out.append(q);
    // Misses on the questions most people get right come first. The question number settles ties,
    // so the order is fully determined without a stable sort: question 7 at 80, 3 at 80 and 1 at
    // 45 give 3, 7, 1.
    std::sort(out.begin(), out.end(), [](const MySimQuestion &a, const MySimQuestion &b) {
        const int ea = expectedPct(a), eb = expectedPct(b);
        if (ea != eb)
            return ea > eb;
        return a.number < b.number;
    });
    if (out.size() > kReviewCap)
        out.resize(kReviewCap);
    return out;
}

QList<MySimQuestion> MySimView::clutchQuestions() const
{
    QList<MySimQuestion> out;
    // One hard figure is enough, global below 40 or room below 50. A missing figure does not
    // qualify, and no estimate from the difficulty is used.
    for (const MySimQuestion &q : m_questions)
        if (q.answered && q.correct && ((q.globalPct && *q.globalPct < 40) || (q.roomPct && *q.roomPct < 50)))
            out.append(q);
    return out;
}

QList<DifficultyBucket> MySimView::difficultyBuckets() const
{
    struct Sum {
        int total = 0;
        int correct = 0;
        qint64 expected = 0;
    };
    // QMap iterates by ascending key, so the buckets come out from easiest to hardest without a
    // sort.
    QMap<int, Sum> groups;
    for (const MySimQuestion &q : m_questions) {
        if (!q.difficulty)
            continue;
        // A new key starts from zeros and is counted at once, so no group has a total of 0 when
        // the averages below divide by it. Blank questions count in the total and lower the
        // accuracy.
        Sum &s = groups[*q.difficulty];
        ++s.total;
        if (q.answered && q.correct)
            ++s.correct;
        s.expected += q.globalPct ? *q.globalPct : expectedFromDifficulty(*q.difficulty);
    }
    QList<DifficultyBucket> out;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        DifficultyBucket b;
        b.difficulty = it.key();
        b.total = it->total;
        b.correct = it->correct;
        // Three questions of difficulty 6, two of them right, with global rates 35, 50 and none:
        // pct is 66.7, so 67, and expected is (35 + 50 + 40) / 3 = 41.7, so 42.
        b.pct = int(stats::roundHalfAway(double(it->correct) * 100.0 / double(it->total)));
        b.expected = int(stats::roundHalfAway(double(it->expected) / double(it->total)));
        out.append(b);
    }
    return out;
}

std::optional<double> MySimView::avgDifficulty() const
{
    double sum = 0;
    int count = 0;
    for (const MySimQuestion &q : m_questions)
        if (q.difficulty) {
            sum += *q.difficulty;
            ++count;
        }
    if (count == 0)
        return std::nullopt;
    return sum / count;
}

bool MySimView::hasExpectation() const
{
    return m_insights && m_insights->difficulty.expectedPct && m_insights->difficulty.ratedQuestions > 0;
}

QList<QuestionPoint> MySimView::timePoints() const
{
    QList<QuestionPoint> out;
    out.reserve(m_questions.size());
    // Questions without time stay in with the value 0, so the points run parallel to the question
    // numbers.
    for (const MySimQuestion &q : m_questions) {
        QuestionPoint p;
        p.number = q.number;
        p.value = double(q.seconds);
        p.correct = q.correct;
        p.blank = !q.answered;
        if (q.roomSeconds && *q.roomSeconds >= 1)
            p.shadow = double(*q.roomSeconds);
        p.lines << (!q.answered ? QStringLiteral("não respondida")
                                : q.correct ? QStringLiteral("você acertou") : QStringLiteral("você errou"));
        if (q.roomSeconds && *q.roomSeconds > 0)
            p.lines << QStringLiteral("sala: %1s").arg(*q.roomSeconds);
        if (q.group)
            p.lines << tagLabel(*q.group);
        out.append(std::move(p));
    }
    return out;
}

QList<QuestionCell> MySimView::questionCells() const
{
    QList<QuestionCell> out;
    out.reserve(m_questions.size());
    for (const MySimQuestion &q : m_questions) {
        QuestionCell c;
        c.number = q.number;
        c.correct = q.correct;
        c.blank = !q.answered;
        c.tooltip = cellTooltip(q);
        // Marks a miss that at least 70 % get right. Without a global rate the value counts as 0
        // and the mark stays off; the difficulty estimate used by reviewList() plays no part.
        c.gold = q.answered && !q.correct && q.globalPct.value_or(0) >= 70;
        out.append(std::move(c));
    }
    return out;
}

// Parts without data are left out, so the text varies in length: "Questão 7 · você errou · 42s ·
// 62% da sala acertou" is a question with no group and no difficulty.
QString MySimView::cellTooltip(const MySimQuestion &q)
{
    QStringList parts;
    parts << QStringLiteral("Questão %1").arg(q.number);
    parts << (!q.answered ? QStringLiteral("em branco") : q.correct ? QStringLiteral("você acertou") : QStringLiteral("você errou"));
    if (q.seconds > 0)
        parts << QStringLiteral("%1s").arg(q.seconds);
    if (q.group)
        parts << tagLabel(*q.group);
    if (q.difficulty)
        parts << QStringLiteral("%1 (%2/10)").arg(stats::difficultyWord(stats::difficultyBand(*q.difficulty))).arg(*q.difficulty);
    if (q.roomPct)
        parts << QStringLiteral("%1% da sala acertou").arg(*q.roomPct);
    return parts.join(QStringLiteral(" · "));
}

bool MySimView::hasTrend() const
{
    return m_insights && m_insights->trend.size() >= 2;
}

QList<TrendPoint> MySimView::trendPoints() const
{
    QList<TrendPoint> out;
    if (!m_insights)
        return out;
    int position = 0;
    for (const SoloTrendPoint &t : m_insights->trend) {
        // The current attempt uses up a position although its label is a word: three points with
        // the current one last read "1", "2", "agora".
        ++position;
        TrendPoint p;
        p.value = double(t.scorePct);
        p.label = t.current ? QStringLiteral("agora") : QString::number(position);
        p.highlighted = t.current;
        p.lines << (t.current ? QStringLiteral("este simulado") : t.title.value_or(QStringLiteral("simulado")));
        out.append(std::move(p));
    }
    return out;
}

std::optional<QString> MySimView::recordLine() const
{
    if (!m_insights || !m_insights->personal.previousBest)
        return std::nullopt;
    const qint64 best = *m_insights->personal.previousBest;
    if (m_insights->personal.newRecord)
        return QStringLiteral("Seu recorde anterior era %1%.").arg(best);
    return QStringLiteral("Seu recorde é %1%.").arg(best);
}

QString MySimView::previousAvgLabel() const
{
    if (!m_insights || !m_insights->personal.previousAvg)
        return QString();
    // The leading space lets a caller append the result straight to a text, and the empty string
    // lets it do so without testing for an average.
    return QStringLiteral(" (%1%)").arg(*m_insights->personal.previousAvg);
}

} // namespace kelvra
