/*
 * Turns a student's study settings into the blocks of a round, stored as study_blocks rows.
 * computeTargets divides the weekly pool of time from groups to subjects to topics;
 * plannedAdditions then reads those targets and the surviving blocks to decide what the round
 * still lacks, so the targets must be computed first. fillRound joins the two: it deletes
 * replaceable pending rows, reloads, computes, inserts and renumbers. The blocks_dirty preference
 * links edits to rebuilds: ensureRound rebuilds an open round when it is set, and fillRound clears
 * it. Rounds are opened with rising numbers, and the number decides which less frequent
 * commitments fall in a round.
 */
#include "local_backend/rpc/study_cycle_plan.h"

#include "local_backend/rpc/daily_streak.h"

#include <algorithm>
#include <cmath>
#include <QSet>

namespace kelvra::backend::cycle {

namespace {

// The defaults describe an ordinary engine block, so the subject loop in plannedAdditions leaves
// kind and origin alone. Origin matters later: the quota counts rows by it, and fillRound picks
// the rows it may delete by it.
struct NewBlock {
    QString kind = QStringLiteral("study");
    QString intent = QStringLiteral("teoria");
    qint64 plannedSeconds = 3000;
    QString topicId, subjectId, groupId, origin = QStringLiteral("engine"), commitmentId;
    bool isCommitment = false;
    std::optional<int> weekday;
};

// An unset phase counts as 0 and is in scope. Only phase 2 subjects are held back, until the
// group's stage reaches 2.
bool inExamScope(const Group &g, const Subject &s) { return s.examPhase.value_or(0) != 2 || g.examStage >= 2; }

// The average share of a week, matching how often frequencyHits says yes: one round in two is 0.5,
// one in four is 0.25. Other values count as every round.
double frequencyShare(const QString &frequency)
{
    if (frequency == QLatin1String("biweekly") || frequency == QLatin1String("auto"))
        return 0.5;
    if (frequency == QLatin1String("monthly"))
        return 0.25;
    return 1.0;
}

// Round numbers start at 1, so the first round hits for every frequency: biweekly then falls on 1,
// 3, 5 and monthly on 1, 5, 9.
bool frequencyHits(const QString &frequency, int roundNumber)
{
    if (frequency == QLatin1String("biweekly") || frequency == QLatin1String("auto"))
        return roundNumber % 2 == 1;
    if (frequency == QLatin1String("monthly"))
        return (roundNumber - 1) % 4 == 0;
    return true;
}

// Splits total over weights, the last share taking what rounding left.
std::vector<qint64> splitByWeight(qint64 total, const std::vector<double> &weights)
{
    std::vector<qint64> out(weights.size(), 0);
    double sum = 0;
    for (double w : weights)
        sum += w;
    if (sum <= 0 || total <= 0)
        return out;
    qint64 given = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        // Flooring all but the last share keeps the sum exactly equal to total: 100 over three
        // equal weights gives 33, 33 and 34.
        out[i] = i + 1 == weights.size() ? total - given : qint64(std::floor(double(total) * weights[i] / sum));
        given += out[i];
    }
    return out;
}

// The pointer goes into c.topics, so it holds only while that vector is not resized or reloaded.
// Null means the subject has no implicit topic.
const Topic *implicitTopicOf(const Cycle &c, const Subject &s)
{
    for (int i : s.topics)
        if (c.topics[size_t(i)].implicit)
            return &c.topics[size_t(i)];
    return nullptr;
}

// An empty commitment id and an unset weekday are bound as NULL. Status is not in the column list,
// so a new row takes the table's default.
void insertBlock(Database &db, const QString &uid, const QString &roundId, int order, const NewBlock &b)
{
    db.exec(QStringLiteral("INSERT INTO study_blocks(id, user_id, round_id, display_order, kind, intent, planned_seconds, "
                           "topic_id, subject_id, group_id, origin, is_commitment, commitment_id, scheduled_weekday) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {newId(), uid, roundId, order, b.kind, b.intent, b.plannedSeconds, b.topicId, b.subjectId, b.groupId, b.origin,
             b.isCommitment ? 1 : 0, b.commitmentId.isEmpty() ? QVariant() : QVariant(b.commitmentId),
             b.weekday ? QVariant(*b.weekday) : QVariant()});
}

// How many engine blocks the subject gets in a round of this scale.
int quotaOf(const Cycle &c, const Group &g, const Subject &s, double scale)
{
    const qint64 b = blockSecondsOf(c, s);
    int n = 0;
    // An explicit session count wins over the group mode, and only the last case uses the weekly
    // target, which computeTargets must have set. There 9000 seconds in blocks of 3000 give 3.
    if (s.sessions)
        n = *s.sessions;
    else if (g.mode == QLatin1String("rodizio"))
        n = 2;
    else
        n = std::max<int>(1, int(std::llround(double(s.targetWeek) / double(b))));
    // Rounds up so that shrinking never removes a subject: 3 blocks at scale 0.5 become 2, and at
    // 0.25 become 1. The small subtraction keeps a product that lands a hair above a whole number
    // from gaining a block.
    return std::max(1, int(std::ceil(n * scale - 1e-9)));
}

// The blocks the rebuild adds: per engine subject what its quota still lacks, along its
// topic trail; due reviews; the round's commitments and mock exams.
std::vector<NewBlock> plannedAdditions(const Cycle &c)
{
    const double scale = c.round ? c.round->scale : 1.0;
    const int roundNumber = c.round ? c.round->number : 1;
    QHash<QString, int> keptPerSubject;
    QHash<QString, qint64> pendingPerTopic;
    QSet<QString> reviewTopics, commitmentsInRound;
    // These are the blocks that survived fillRound's deletion. What they already cover is recorded
    // here so that a rebuild adds only the difference.
    for (const Block &b : c.blocks) {
        const QString origin = readString(b.row, "origin");
        // Engine blocks count whatever their status, so finished ones use up the quota too and a
        // rebuild does not hand them out again.
        if (origin == QLatin1String("engine"))
            keptPerSubject[readString(b.row, "subject_id")] += 1;
        if (b.pending())
            pendingPerTopic[readString(b.row, "topic_id")] += readInt(b.row, "planned_seconds");
        // A review of any status blocks another for the same topic, so a topic gets at most one
        // due review per round from here.
        if (readString(b.row, "kind") == QLatin1String("review"))
            reviewTopics.insert(readString(b.row, "topic_id"));
        if (const QString m = readString(b.row, "commitment_id"); !m.isEmpty())
            commitmentsInRound.insert(m);
    }

    std::vector<std::vector<NewBlock>> streams;
    std::vector<NewBlock> reviews;
    const QString today = c.clock.today.toString(Qt::ISODate);
    for (const Group &g : c.groups) {
        if (!g.isEngine())
            continue;
        for (int si : g.subjects) {
            const Subject &s = c.subjects[size_t(si)];
            // A single topic with forceScope lets a subject outside the exam scope through. Exam
            // subjects get no engine blocks even so; their time comes from the commitments below.
            const bool forced = std::any_of(s.topics.begin(), s.topics.end(), [&](int ti) { return c.topics[size_t(ti)].forceScope; });
            if (s.isExam || (!inExamScope(g, s) && !forced))
                continue;
            const qint64 b = blockSecondsOf(c, s);
            // This can be negative when more blocks survived than the quota asks for; the loop
            // below then adds nothing, while due reviews are still gathered.
            const int missing = quotaOf(c, g, s, scale) - keptPerSubject.value(s.id);
            std::vector<NewBlock> stream;
            std::vector<const Topic *> trail;
            for (int ti : s.topics)
                if (onTrail(c.topics[size_t(ti)]))
                    trail.push_back(&c.topics[size_t(ti)]);
            const Topic *implicit = implicitTopicOf(c, s);
            std::vector<qint64> left;
            // Time still uncovered per topic: a size of 9000 with 3000 studied and 3000 pending
            // leaves 3000. Pending time can push it below zero, which the cursor treats as
            // covered.
            for (const Topic *t : trail)
                left.push_back(std::max<qint64>(0, t->sizeSeconds() - t->passSeconds) - pendingPerTopic.value(t->id));
            size_t cursor = 0, wrap = 0;
            for (int i = 0; i < missing; ++i) {
                const Topic *topic = implicit;
                if (!trail.empty()) {
                    // The cursor stays on a topic until its time is used up, so 4000 seconds left
                    // with blocks of 3000 takes two blocks before the next topic starts.
                    while (cursor < trail.size() && left[cursor] <= 0)
                        ++cursor;
                    // Past the end of the trail the round starts it again, from the first topic.
                    const size_t pick = cursor < trail.size() ? cursor : (wrap++ % trail.size());
                    topic = trail[pick];
                    left[pick] -= b;
                }
                // Leaving the loop is enough, because with an empty trail and no implicit topic no
                // later turn could find one either.
                if (!topic)
                    break;
                NewBlock nb;
                // A first pass, or a topic to relearn, is theory; once a pass is complete the
                // blocks turn to questions.
                nb.intent = topic->passes > 0 && !topic->relearn ? QStringLiteral("questoes") : QStringLiteral("teoria");
                nb.plannedSeconds = b;
                nb.topicId = topic->id;
                nb.subjectId = s.id;
                nb.groupId = g.id;
                stream.push_back(nb);
            }
            // Reviews ignore the quota and the trail, so mastered or finished topics still come
            // back. Due dates are compared with today as text, which relies on ISO dates, where
            // text order is date order.
            for (int ti : s.topics) {
                const Topic &t = c.topics[size_t(ti)];
                if (t.archived || t.implicit || t.mastery == QLatin1String("novo") || t.nextReviewDue.isEmpty()
                    || t.nextReviewDue > today || reviewTopics.contains(t.id))
                    continue;
                NewBlock r;
                r.kind = QStringLiteral("review");
                r.intent = QStringLiteral("revisao");
                r.plannedSeconds = qint64(c.prefs.reviewMinutes) * 60;
                r.topicId = t.id;
                r.subjectId = s.id;
                r.groupId = g.id;
                r.origin = QStringLiteral("review_due");
                reviews.push_back(r);
            }
            if (!stream.empty())
                streams.push_back(std::move(stream));
        }
    }

    // Interleave: each subject in turn gives up to session_group_blocks blocks.
    std::vector<NewBlock> out = reviews;
    // At least 1, or no stream would advance and the loop would not end. With a run of 2, streams
    // of three A and two B blocks come out as A A B B A.
    const size_t run = size_t(std::max(1, c.prefs.sessionGroupBlocks));
    std::vector<size_t> at(streams.size(), 0);
    for (bool more = true; more;) {
        more = false;
        for (size_t i = 0; i < streams.size(); ++i) {
            for (size_t k = 0; k < run && at[i] < streams[i].size(); ++k)
                out.push_back(streams[i][at[i]++]);
            more = more || at[i] < streams[i].size();
        }
    }

    // Commitments go last, after reviews and engine blocks, so they are the first to be cut when
    // fillRound runs out of room. One already in the round is skipped, which keeps rebuilds from
    // duplicating it.
    for (const Commitment &m : c.commitments) {
        const Subject *s = c.subject(m.subjectId);
        const Group *g = s ? c.group(s->groupId) : nullptr;
        if (!s || !g || !g->isEngine() || commitmentsInRound.contains(m.id) || !frequencyHits(m.frequency, roundNumber))
            continue;
        const Topic *topic = implicitTopicOf(c, *s);
        // The first topic on the trail takes precedence; the implicit topic serves only when the
        // trail is empty.
        for (int ti : s->topics)
            if (onTrail(c.topics[size_t(ti)])) {
                topic = &c.topics[size_t(ti)];
                break;
            }
        if (!topic)
            continue;
        NewBlock nb;
        nb.intent = m.isExam ? QStringLiteral("simulado") : m.intent;
        // For an exam the group's own length takes precedence over the commitment's minutes.
        nb.plannedSeconds = qint64(m.isExam ? g->examMinutes.value_or(m.minutes) : m.minutes) * 60;
        nb.topicId = topic->id;
        nb.subjectId = s->id;
        nb.groupId = g->id;
        nb.origin = m.isExam ? QStringLiteral("exam") : QStringLiteral("commitment");
        // Set for exams as well, although isCommitment is false for them: the duplicate check goes
        // by this id, not by the flag.
        nb.commitmentId = m.id;
        nb.isCommitment = !m.isExam;
        nb.weekday = m.weekday;
        out.push_back(nb);
    }
    return out;
}

// Numbers run on over closed rounds too, which the every-second and every-fourth-round rule
// depends on. Callers make sure no earlier round is still open.
QString openNewRound(Database &db, const QString &uid, const QDateTime &now, double scale)
{
    const int number = int(db.scalar(QStringLiteral("SELECT coalesce(max(number), 0) FROM study_rounds WHERE user_id = ?"), {uid})
                               .toLongLong()) + 1;
    const QString id = newId();
    db.exec(QStringLiteral("INSERT INTO study_rounds(id, user_id, number, started_at, scale) VALUES (?,?,?,?,?)"),
            {id, uid, number, stamp(now), scale});
    return id;
}

void fillRound(Database &db, const QString &uid, const QDateTime &now, bool dropTouched)
{
    Cycle c = loadCycle(db, uid, now);
    if (!c.round)
        return;
    // An ordinary rebuild spares pending blocks that were edited or skipped. With dropTouched
    // those go too, and only blocks of origin 'added' stay. Blocks that are no longer pending
    // survive both ways.
    db.exec(QStringLiteral("DELETE FROM study_blocks WHERE round_id = ? AND status = 'pending' AND (%1)")
                .arg(dropTouched ? QStringLiteral("origin <> 'added'")
                                 : QStringLiteral("edited = 0 AND skip_count = 0 AND origin IN ('engine', 'review_due', 'commitment', 'exam')")),
            {c.round->id});
    // The reload is needed because the first copy still holds the deleted rows, which would
    // otherwise count against the quotas and the room.
    c = loadCycle(db, uid, now);
    computeTargets(c);
    std::vector<NewBlock> additions = plannedAdditions(c);
    // Surviving blocks count toward the cap, and a round already at or over it gets nothing new.
    // Cutting from the end keeps reviews first.
    const int room = std::max(0, kMaxRoundBlocks - int(c.blocks.size()));
    if (int(additions.size()) > room)
        additions.resize(size_t(room));

    // Settled blocks keep their places; the new ones follow them, then the pending blocks
    // the student touched, in the order they had.
    int order = 0;
    // Starts after the highest settled position, not the count, so gaps do no harm: settled blocks
    // at 0 and 3 put the first new one at 4.
    for (const Block &b : c.blocks)
        if (!b.pending())
            order = std::max(order, int(readInt(b.row, "display_order")) + 1);
    for (const NewBlock &b : additions)
        insertBlock(db, uid, c.round->id, order++, b);
    // This list was loaded before the inserts, so it holds only the surviving blocks and the new
    // rows keep the numbers just given.
    for (const Block &b : c.blocks)
        if (b.pending())
            db.exec(QStringLiteral("UPDATE study_blocks SET display_order = ? WHERE id = ?"), {order++, b.id()});
    // Cleared as the last step, so until the new plan is written ensureRound still sees the
    // rebuild as owed.
    db.exec(QStringLiteral("UPDATE study_cycle_preferences SET blocks_dirty = 0 WHERE user_id = ?"), {uid});
}

} // namespace

// A subject's own block length overrides the preference. The result is used as a divisor, so the
// minutes must be above zero.
qint64 blockSecondsOf(const Cycle &c, const Subject &s) { return qint64(s.blockMinutes.value_or(c.prefs.blockMinutes)) * 60; }

// Depends on inScope, which computeTargets sets, so the answer is meaningful only after that has
// run.
bool onTrail(const Topic &t) { return !t.archived && !t.implicit && t.inScope && !t.mastered() && t.doneAt.isEmpty(); }

// Changes the cycle in place, from the pool down to topics, then sums invested time back up. The
// round block counters are added to, not reset, so it should run once per loaded cycle.
PlanFlags computeTargets(Cycle &c)
{
    PlanFlags flags;
    const qint64 pool = qint64(c.poolMinutesWeek()) * 60;
    std::vector<double> groupWeights;
    std::vector<Group *> engine;
    for (Group &g : c.groups)
        if (g.isEngine()) {
            engine.push_back(&g);
            // A weight below 1 counts as 1, so every engine group shares in the pool.
            groupWeights.push_back(std::max(1, g.weight));
        }
    const std::vector<qint64> groupTargets = splitByWeight(pool, groupWeights);

    // Scope has to be settled before the topic step below, since onTrail reads it. A topic whose
    // subject or group cannot be found stays in scope.
    for (Topic &t : c.topics) {
        const Subject *s = c.subject(t.subjectId);
        const Group *g = s ? c.group(s->groupId) : nullptr;
        t.inScope = t.forceScope || !g || !s || inExamScope(*g, *s);
    }

    for (size_t gi = 0; gi < engine.size(); ++gi) {
        Group &g = *engine[gi];
        g.targetWeek = groupTargets[gi];
        qint64 rest = g.targetWeek;
        Subject *exam = nullptr;
        for (int si : g.subjects)
            if (c.subjects[size_t(si)].isExam)
                exam = &c.subjects[size_t(si)];
        // The mock exam takes its weekly average off the top, capped at half the group's target.
        // With 240 minutes monthly that is 14400 seconds times 0.25, or 3600, and the other
        // subjects share what remains.
        if (exam && g.examMinutes) {
            for (const Commitment &m : c.commitments)
                if (m.isExam && m.groupId == g.id)
                    exam->targetWeek = std::min<qint64>(rest / 2, qint64(std::llround(*g.examMinutes * 60.0 * frequencyShare(m.frequency))));
            rest -= exam->targetWeek;
        }
        qint64 locks = 0;
        for (int si : g.subjects)
            if (const Subject &s = c.subjects[size_t(si)]; !s.isExam && s.lockMinutes)
                locks += qint64(*s.lockMinutes) * 60;
        // Reports the minutes as asked for, before any scaling down, summed over the engine
        // groups.
        flags.lockedMinutesTotal += int(locks / 60);
        // Locks that exceed the remaining time shrink in proportion: with 7200 seconds left, locks
        // of 60 and 120 minutes get 2400 and 4800.
        const double lockScale = locks > rest && locks > 0 ? double(rest) / double(locks) : 1.0;
        if (locks > rest)
            flags.locksOverSubscribed = true;
        std::vector<double> weights;
        std::vector<Subject *> free;
        qint64 floors = 0;
        for (int si : g.subjects) {
            Subject &s = c.subjects[size_t(si)];
            if (s.isExam)
                continue;
            // Every subject the round would schedule needs at least one block (or the
            // sessions it asked for); a group whose share cannot give them all that has
            // its floors over the pool.
            if (!s.topics.empty() && inExamScope(g, s))
                floors += qint64(s.sessions.value_or(g.mode == QLatin1String("rodizio") ? 2 : 1)) * blockSecondsOf(c, s);
            // A locked subject takes its fixed time out of the rest, while the others wait: their
            // shares can be worked out only once all locks are subtracted.
            if (s.lockMinutes) {
                s.targetWeek = qint64(std::floor(*s.lockMinutes * 60.0 * lockScale));
                rest -= s.targetWeek;
            } else {
                free.push_back(&s);
                // Weight and difficulty multiply, each at least 1, so weight 2 with difficulty 3
                // earns six times the share of a subject with 1 and 1.
                weights.push_back(double(std::max(1, s.weight)) * double(std::max(1, s.difficulty)));
            }
        }
        // Three subjects needing one block of 3000 each make a floor of 9000, so a target of 8000
        // raises the flag. A group with no time does not raise it.
        if (floors > g.targetWeek && g.targetWeek > 0)
            flags.floorsOverSubscribed = true;
        const std::vector<qint64> shares = splitByWeight(std::max<qint64>(0, rest), weights);
        for (size_t i = 0; i < free.size(); ++i)
            free[i]->targetWeek = shares[i];
    }

    // Topics: the subject's target over its trail by size, else to the implicit topic.
    for (Subject &s : c.subjects) {
        std::vector<Topic *> trail;
        std::vector<double> sizes;
        Topic *implicit = nullptr;
        for (int ti : s.topics) {
            Topic &t = c.topics[size_t(ti)];
            if (t.implicit)
                implicit = &t;
            if (onTrail(t)) {
                trail.push_back(&t);
                sizes.push_back(double(t.sizeSeconds()));
            }
        }
        // The implicit topic is never on the trail itself, so it takes the whole target only when
        // nothing else can.
        if (trail.empty() && implicit) {
            trail.push_back(implicit);
            sizes.push_back(1.0);
        }
        const std::vector<qint64> shares = splitByWeight(s.targetWeek, sizes);
        for (size_t i = 0; i < trail.size(); ++i)
            trail[i]->targetWeek = shares[i];
        s.investedWeek = 0;
        for (int ti : s.topics)
            s.investedWeek += c.topics[size_t(ti)].investedWeek;
        // Kept as a fraction of blocks: 7500 seconds at 3000 per block is 2.5.
        s.planExpected = double(s.targetWeek) / double(blockSecondsOf(c, s));
    }
    // Runs after the subject loop, because it adds up the invested time computed there.
    for (Group &g : c.groups) {
        g.investedWeek = 0;
        for (int si : g.subjects)
            g.investedWeek += c.subjects[size_t(si)].investedWeek;
    }

    // Blocks of every status count toward the round totals. One whose topic or subject is not in
    // the cycle is passed over for that count.
    for (const Block &b : c.blocks) {
        const auto t = c.topicIndex.constFind(readString(b.row, "topic_id"));
        if (t != c.topicIndex.cend()) {
            c.topics[size_t(*t)].roundBlocks += 1;
            c.topics[size_t(*t)].roundBlocksDone += b.status() == QLatin1String("done") ? 1 : 0;
        }
        const auto s = c.subjectIndex.constFind(readString(b.row, "subject_id"));
        if (s != c.subjectIndex.cend())
            c.subjects[size_t(*s)].planRoundBlocks += 1;
    }
    return flags;
}

// Makes sure an open round exists and any owed rebuild is paid. Preferences come first because the
// dirty flag lives in that row. A newly opened round is filled at once, without looking at the
// flag or the deferral counter.
void ensureRound(Database &db, const QString &uid, const QDateTime &now)
{
    ensurePrefs(db, uid);
    const bool open = db.scalar(QStringLiteral("SELECT count(*) FROM study_rounds WHERE user_id = ? AND closed_at IS NULL"), {uid})
                          .toLongLong() > 0;
    if (!open) {
        openNewRound(db, uid, now, 1.0);
        fillRound(db, uid, now, false);
        return;
    }
    if (!loadPrefs(db, uid).blocksDirty)
        return;
    // Tests can have a few reads report the owed rebuild instead of paying it, the way a
    // busy server answers before its rebuild ran.
    const QString deferKey = QStringLiteral("study_cycle_deferred_rebuilds:") + uid;
    // A counter of 2 makes two calls return with the flag still set, and the third rebuilds. A
    // missing or non-numeric setting reads as 0, so nothing is deferred.
    if (const int deferred = db.setting(deferKey).value_or(QString()).toInt(); deferred > 0) {
        db.setSetting(deferKey, QString::number(deferred - 1));
        return;
    }
    fillRound(db, uid, now, false);
}

// Goes through the flag, so a deferral counter above zero applies here too and the old blocks may
// still be in place on return.
void rebuildRound(Database &db, const QString &uid, const QDateTime &now)
{
    markBlocksDirty(db, uid);
    ensureRound(db, uid, now);
}

// Loads after ensureRound so that the result includes a rebuild just made. The flags pointer may
// be null when the caller does not need them.
Cycle readyCycle(Database &db, const QString &uid, const QDateTime &now, PlanFlags *flags)
{
    ensureRound(db, uid, now);
    Cycle c = loadCycle(db, uid, now);
    const PlanFlags f = computeTargets(c);
    if (flags)
        *flags = f;
    return c;
}

int roundBlockCount(Database &db, const QString &roundId)
{
    return int(db.scalar(QStringLiteral("SELECT count(*) FROM study_blocks WHERE round_id = ?"), {roundId}).toLongLong());
}

void addProfileXp(Database &db, const QString &uid, qint64 xp, const QDateTime &now)
{
    if (xp == 0)
        return;
    // Negative xp is accepted, but the total stops at 0; the level is derived again from the new
    // total so the two agree.
    const qint64 total = std::max<qint64>(0, db.scalar(QStringLiteral("SELECT xp FROM user_profiles WHERE user_id = ?"), {uid}).toLongLong() + xp);
    db.exec(QStringLiteral("UPDATE user_profiles SET xp = ?, level = ?, updated_at = ? WHERE user_id = ?"),
            {total, levelForXp(total), stamp(now), uid});
}

RoundClose closeRoundIfDone(Database &db, const QString &uid, const QDateTime &now)
{
    RoundClose out;
    const auto round = db.one(QStringLiteral("SELECT id FROM study_rounds WHERE user_id = ? AND closed_at IS NULL ORDER BY number DESC LIMIT 1"), {uid});
    if (!round)
        return out;
    const QString roundId = readString(*round, "id");
    // Each comparison yields 1 or 0, so the sums count rows. A done block is timed when its timer
    // reached the kTimerShare part of its planned seconds.
    const Json counts = db.one(QStringLiteral("SELECT count(*) AS total, sum(status = 'pending') AS pending, "
                                              "sum(status = 'done' AND timer_seconds >= ? * planned_seconds) AS timed "
                                              "FROM study_blocks WHERE round_id = ?"), {kTimerShare, roundId}).value_or(Json::object());
    // A round without blocks never closes here. Otherwise it closes once nothing is pending,
    // whether or not every block was done.
    if (readInt(counts, "total") == 0 || readInt(counts, "pending") > 0)
        return out;
    out.closed = true;
    // Only timed blocks earn xp; a done block with too little timer time helps close the round but
    // pays nothing.
    out.xp = int(readInt(counts, "timed")) * kRoundXpPerTimerBlock;
    // The old round is closed before the next one opens, so that the fill works on the new one.
    // The next round starts at full scale even if this one was shrunk.
    db.exec(QStringLiteral("UPDATE study_rounds SET closed_at = ?, xp_paid = ? WHERE id = ?"), {stamp(now), out.xp, roundId});
    addProfileXp(db, uid, out.xp, now);
    openNewRound(db, uid, now, 1.0);
    fillRound(db, uid, now, false);
    return out;
}

// ensureRound runs first so that each mode has an open round to work on. This also means an
// unknown mode throws only after that step.
void resetRound(Database &db, const QString &uid, const QDateTime &now, const QString &mode)
{
    ensureRound(db, uid, now);
    if (mode == QLatin1String("new")) {
        // Closed without pay; xp_paid −1 keeps it out of the rounds completed.
        db.exec(QStringLiteral("UPDATE study_rounds SET closed_at = ?, xp_paid = -1 WHERE user_id = ? AND closed_at IS NULL"),
                {stamp(now), uid});
        openNewRound(db, uid, now, 1.0);
        fillRound(db, uid, now, false);
    } else if (mode == QLatin1String("shrink")) {
        // Halves the scale down to a floor: 1 becomes 0.5, then 0.25, and stays there. The fill
        // drops touched pending blocks as well, since keeping them would hold the round near its
        // old size.
        db.exec(QStringLiteral("UPDATE study_rounds SET scale = max(0.25, scale / 2) WHERE user_id = ? AND closed_at IS NULL"), {uid});
        fillRound(db, uid, now, true);
    } else if (mode == QLatin1String("continue")) {
        // Calls fillRound directly, so the pending part is rebuilt even when the dirty flag is
        // clear, while edited and skipped blocks stay.
        fillRound(db, uid, now, false);
    } else {
        throw RpcError(QStringLiteral("invalid_mode"));
    }
}

} // namespace kelvra::backend::cycle
