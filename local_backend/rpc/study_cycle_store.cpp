/*
 * Turns one student's stored rows into an in-memory Cycle and holds the checks that come before a
 * write. A load takes the clock and preferences first, then groups, subjects and topics in that
 * order, because a subject or topic is hung under a parent already loaded and dropped when there
 * is none. Parents hold vector positions and three hashes map ids to the same positions, so these
 * vectors must not be reordered afterwards. The agenda load follows the same path with fewer
 * topics and no credits. The ownership and parameter readers refuse bad input by throwing
 * RpcError.
 */
#include "local_backend/rpc/study_cycle_store.h"

#include "local_backend/server/server_clock.h"

#include <QUrl>
#include <QTimeZone>
#include <QUuid>
#include <cmath>

namespace kelvra::backend::cycle {

namespace {

// Added to a UTC time to get local time, subtracted to get back; mixing up the sign moves each day
// boundary by six hours.
constexpr qint64 kBrasiliaOffsetSecs = -3 * 3600;

// Keeps "not set" apart from a stored 0, which a plain readInt with a default would blur.
std::optional<int> optionalInt(const Json &row, const char *key)
{
    const auto v = optInt(row, key);
    return v ? std::optional<int>(int(*v)) : std::nullopt;
}

bool flagOf(const Json &row, const char *key) { return readInt(row, key) != 0; }

// The same two readers for rows visited in place by eachRow, so both kinds of loader treat unset
// values and flags alike.
std::optional<int> optionalInt(const SqlRow &row, const char *key)
{
    const auto v = row.optInteger(key);
    return v ? std::optional<int>(int(*v)) : std::nullopt;
}

bool flagOf(const SqlRow &row, const char *key) { return row.integer(key) != 0; }

} // namespace

// Example: Monday 01:30 UTC is Sunday 22:30 in Brasília, so weekday is 0, nowMinute is 22 * 60 +
// 30 = 1350, dayStart is Sunday 03:00 UTC and weekStart is the Monday six days earlier, 03:00 UTC.
StudyClock StudyClock::at(const QDateTime &now)
{
    StudyClock c;
    c.now = now.toUTC();
    // Still labelled UTC although shifted, so only its date and time fields mean anything; it must
    // not be stored or compared as an instant.
    const QDateTime local = c.now.addSecs(kBrasiliaOffsetSecs);
    c.today = local.date();
    // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0 and leaves the
    // other days as they are.
    c.weekday = c.today.dayOfWeek() % 7;
    c.nowMinute = local.time().hour() * 60 + local.time().minute();
    c.dayStart = QDateTime(c.today, QTime(0, 0), Qt::UTC).addSecs(-kBrasiliaOffsetSecs);
    // Uses Qt's 1 to 7 and not c.weekday: with Sunday as 0 the subtraction would step one day
    // forward instead of six back.
    c.weekStart = c.dayStart.addDays(-(c.today.dayOfWeek() - 1));
    return c;
}

// Example: size 3 with a factor of 1.5 gives 3 * 3600 * 1.5 = 16200 seconds.
qint64 Topic::sizeSeconds() const
{
    static constexpr int kHours[] = {1, 2, 3, 5}; // P, M, G, GG
    // The clamp keeps the index inside the array: a stored size of 0 counts as 1, and one of 9 as
    // 4.
    const int hours = kHours[std::clamp(size, 1, 4) - 1];
    return qint64(std::llround(hours * 3600.0 * sizeFactor));
}

// Null for an unknown id. The pointer leads into the vector's own storage, so it must not be kept
// across anything that adds groups; the same holds for subject() and topic().
const Group *Cycle::group(const QString &id) const
{
    const auto i = groupIndex.constFind(id);
    return i == groupIndex.cend() ? nullptr : &groups[size_t(*i)];
}

const Subject *Cycle::subject(const QString &id) const
{
    const auto i = subjectIndex.constFind(id);
    return i == subjectIndex.cend() ? nullptr : &subjects[size_t(*i)];
}

const Topic *Cycle::topic(const QString &id) const
{
    const auto i = topicIndex.constFind(id);
    return i == topicIndex.cend() ? nullptr : &topics[size_t(*i)];
}

// The weekday must be 0 to 6, as it indexes the array unchecked. Today's override in
// prefs.todayMinutes is not applied here; a caller that wants it has to do so itself.
int Cycle::dayMinutes(int weekday) const
{
    if (prefs.flexible)
        return availability[weekday];
    // Windows of 480–600 and 840–900 on one day give 120 + 60 = 180 minutes. Each window counts in
    // full, so overlapping ones would count their shared time twice.
    int sum = 0;
    for (const Window &w : windows)
        if (w.weekday == weekday)
            sum += w.end - w.start;
    return sum;
}

int Cycle::poolMinutesWeek() const
{
    int sum = 0;
    for (int d = 0; d < 7; ++d)
        sum += dayMinutes(d);
    return sum;
}

// Without a row the struct's own defaults are returned and nothing is written. They equal the
// column defaults, so a student with no row and one with a fresh row read the same; change both
// together.
Prefs loadPrefs(Database &db, const QString &uid)
{
    Prefs p;
    const auto row = db.one(QStringLiteral("SELECT * FROM study_cycle_preferences WHERE user_id = ?"), {uid});
    if (!row)
        return p;
    p.reminderEnabled = flagOf(*row, "reminder_enabled");
    p.reminderHour = int(readInt(*row, "reminder_hour", 19));
    p.reminderMode = readString(*row, "reminder_mode", p.reminderMode);
    p.syncTimerGoal = flagOf(*row, "sync_timer_goal");
    p.blockMinutes = int(readInt(*row, "block_minutes", 50));
    p.breakMinutes = int(readInt(*row, "break_minutes", 10));
    p.dayStartMinute = int(readInt(*row, "day_start_minute", 480));
    p.reviewMinutes = int(readInt(*row, "review_minutes", 15));
    p.sessionGroupBlocks = int(readInt(*row, "session_group_blocks", 2));
    p.flexible = flagOf(*row, "flexible_schedule");
    p.blocksDirty = flagOf(*row, "blocks_dirty");
    p.version = readInt(*row, "version");
    p.lastActivityAt = readString(*row, "last_activity_at");
    p.todayMinutes = optionalInt(*row, "today_minutes"); // loadCycle keeps it only on its own day
    return p;
}

// Relies on user_id being the primary key: a second insert hits the existing row and is ignored,
// leaving its settings untouched.
void ensurePrefs(Database &db, const QString &uid)
{
    db.exec(QStringLiteral("INSERT OR IGNORE INTO study_cycle_preferences(user_id) VALUES (?)"), {uid});
}

// The row has to exist first, since an UPDATE that matches nothing would lose the change silently.
// A student without a row goes from the default 0 to 1.
void bumpVersion(Database &db, const QString &uid)
{
    ensurePrefs(db, uid);
    // Added up inside SQL, not read and written back, so no stale value can overwrite a newer
    // count.
    db.exec(QStringLiteral("UPDATE study_cycle_preferences SET version = version + 1 WHERE user_id = ?"), {uid});
}

// Sets only the flag and leaves the version alone; a write that must also change the version calls
// bumpVersion as well. Repeating the call changes nothing more.
void markBlocksDirty(Database &db, const QString &uid)
{
    ensurePrefs(db, uid);
    db.exec(QStringLiteral("UPDATE study_cycle_preferences SET blocks_dirty = 1 WHERE user_id = ?"), {uid});
}

namespace {

// The clock, and the preferences with today's override kept only on its own day.
Cycle cycleHead(Database &db, const QString &uid, const QDateTime &now)
{
    Cycle c;
    c.uid = uid;
    c.clock = StudyClock::at(now);
    c.prefs = loadPrefs(db, uid);
    // The date is fetched apart because Prefs does not carry it. An override from another day is
    // dropped from this Cycle only; the stored row stays as it is.
    if (c.prefs.todayMinutes) {
        const QString day = db.scalar(QStringLiteral("SELECT today_date FROM study_cycle_preferences WHERE user_id = ?"), {uid}).toString();
        if (day != c.clock.today.toString(Qt::ISODate))
            c.prefs.todayMinutes.reset();
    }
    return c;
}

// The loaders read in place: a large cycle has thousands of topic rows, and a JSON object
// per row cost more than the query itself.
void loadGroups(Database &db, Cycle &c)
{
    // Inactive groups are loaded too, so readers have to test active or isEngine(). The creation
    // time and id settle equal display orders, which keeps the order stable between loads.
    db.eachRow(QStringLiteral("SELECT * FROM study_groups WHERE user_id = ? ORDER BY display_order, created_at, id"), {c.uid},
               [&c](const SqlRow &r) {
        Group g;
        g.id = r.text("id");
        g.label = r.text("label");
        g.focusKind = r.text("focus_kind", QStringLiteral("custom"));
        g.focusOlympiadId = r.text("focus_olympiad_id");
        g.icon = r.text("icon_name", QStringLiteral("target"));
        g.color = r.text("color_hex", QString::fromLatin1(kDefaultColor));
        g.mode = r.text("mode", QStringLiteral("planejado"));
        g.targetDate = r.text("target_date");
        g.phaseMode = r.text("phase_mode", QStringLiteral("auto"));
        g.templateSlug = r.text("template_slug");
        g.stageAnsweredDate = r.text("stage_answered_date");
        g.weight = int(r.integer("weight", 6));
        g.order = int(r.integer("display_order"));
        g.examStage = int(r.integer("exam_stage", 1));
        g.examStageSet = optionalInt(r, "exam_stage_set");
        g.examMinutes = optionalInt(r, "exam_minutes");
        g.active = flagOf(r, "is_active");
        // The size before push_back is the position the group is about to take. The id must be
        // read here, before the move empties g.
        c.groupIndex.insert(g.id, int(c.groups.size()));
        c.groups.push_back(std::move(g));
    });
}

// Needs groupIndex filled by loadGroups. Sorting on is_exam first puts a group's ordinary subjects
// ahead of its exam ones.
void loadSubjects(Database &db, Cycle &c)
{
    db.eachRow(QStringLiteral("SELECT * FROM study_subjects WHERE user_id = ? ORDER BY is_exam, display_order, rowid"), {c.uid},
               [&c](const SqlRow &r) {
        Subject s;
        s.id = r.text("id");
        s.groupId = r.text("group_id");
        s.name = r.text("name");
        s.weight = int(r.integer("weight", 6));
        s.difficulty = int(r.integer("difficulty", 6));
        s.order = int(r.integer("display_order"));
        s.lockMinutes = optionalInt(r, "locked_minutes_week");
        s.sessions = optionalInt(r, "sessions_per_round");
        s.blockMinutes = optionalInt(r, "block_minutes");
        s.examPhase = optionalInt(r, "exam_phase");
        s.isExam = flagOf(r, "is_exam");
        s.hintDismissed = flagOf(r, "hint_dismissed");
        const auto g = c.groupIndex.constFind(s.groupId);
        // Ends this row only. Nothing has been stored yet, so a subject of an unknown group leaves
        // no half-made entry in the lists or the index.
        if (g == c.groupIndex.cend())
            return;
        c.groups[size_t(*g)].subjects.push_back(int(c.subjects.size()));
        c.subjectIndex.insert(s.id, int(c.subjects.size()));
        c.subjects.push_back(std::move(s));
    });
}

// A topic under its subject, in the order given; one of a subject not loaded is left out.
void addTopic(Cycle &c, Topic t)
{
    const auto s = c.subjectIndex.constFind(t.subjectId);
    if (s == c.subjectIndex.cend())
        return;
    // With 40 topics loaded, the new one is noted as 40 under its subject and in topicIndex, then
    // pushed into place 40; pushing first would make both entries one too high.
    c.subjects[size_t(*s)].topics.push_back(int(c.topics.size()));
    c.topicIndex.insert(t.id, int(c.topics.size()));
    c.topics.push_back(std::move(t));
}

// Sorted over the whole student, so subjects may interleave, yet each subject's own list still
// comes out in trail order. Archived topics are included and carry their flag.
void loadTopics(Database &db, Cycle &c)
{
    db.eachRow(QStringLiteral("SELECT * FROM study_topics WHERE user_id = ? ORDER BY display_order, rowid"), {c.uid},
               [&c](const SqlRow &r) {
        Topic t;
        t.id = r.text("id");
        t.subjectId = r.text("subject_id");
        t.name = r.text("name");
        t.size = int(r.integer("size", 2));
        t.priority = int(r.integer("priority", 2));
        t.order = int(r.integer("display_order"));
        t.mastery = r.text("mastery_state", QStringLiteral("novo"));
        t.nextReviewDue = r.text("next_review_due");
        t.passSeconds = r.integer("pass_seconds");
        t.passes = int(r.integer("passes_completed"));
        t.relearn = flagOf(r, "relearn");
        t.forceScope = flagOf(r, "force_scope");
        t.note = r.text("note");
        t.link = r.text("link_url");
        t.doneAt = r.text("done_at");
        t.implicit = flagOf(r, "is_implicit");
        t.archived = flagOf(r, "is_archived");
        t.sizeFactor = r.real("size_factor", 1.0);
        t.deferred = flagOf(r, "mastery_deferred");
        t.lastStudiedAt = r.text("last_studied_at");
        addTopic(c, std::move(t));
    });
}

// Both the windows and the flexible minutes are loaded whatever the preference says; dayMinutes
// picks between them.
void loadSchedule(Database &db, Cycle &c)
{
    for (const Json &r : db.rows(QStringLiteral("SELECT weekday, start_minute, end_minute, label FROM user_study_windows "
                                                "WHERE user_id = ? ORDER BY weekday, start_minute"), {c.uid}))
        c.windows.push_back({int(readInt(r, "weekday")), int(readInt(r, "start_minute")), int(readInt(r, "end_minute")),
                             readString(r, "label")});
    for (const Json &r : db.rows(QStringLiteral("SELECT weekday, minutes FROM study_availability WHERE user_id = ?"), {c.uid})) {
        const qint64 d = readInt(r, "weekday");
        // A weekday outside 0 to 6 would write past the seven-element array, so such a row is
        // skipped. Days without a row keep 0.
        if (d >= 0 && d < 7)
            c.availability[d] = int(readInt(r, "minutes"));
    }
}

void loadOpenRound(Database &db, Cycle &c)
{
    // Should several rounds be open, the one with the highest number is taken. With none, round
    // stays empty and no blocks are read.
    if (const auto r = db.one(QStringLiteral("SELECT * FROM study_rounds WHERE user_id = ? AND closed_at IS NULL "
                                             "ORDER BY number DESC LIMIT 1"), {c.uid})) {
        c.round = Round{readString(*r, "id"), int(readInt(*r, "number", 1)), readString(*r, "started_at"),
                        readDouble(*r, "scale", 1.0)};
        // The non-const reference lets each row be moved into its Block instead of copied.
        for (Json &b : db.rows(QStringLiteral("SELECT * FROM study_blocks WHERE round_id = ? ORDER BY display_order, rowid"),
                               {c.round->id}))
            c.blocks.push_back({std::move(b)});
    }
}

} // namespace

// The order matters: topics look up subjects, subjects look up groups, and the credit totals at
// the end are written into topics already in place.
Cycle loadCycle(Database &db, const QString &uid, const QDateTime &now)
{
    Cycle c = cycleHead(db, uid, now);
    loadGroups(db, c);
    loadSubjects(db, c);
    loadTopics(db, c);
    for (const Json &r : db.rows(QStringLiteral("SELECT * FROM study_commitments WHERE user_id = ? ORDER BY is_exam, weekday, rowid"), {uid})) {
        // Unlike subjects and topics, a commitment is kept even when its subject or group was not
        // loaded, so look-ups from it must allow for null.
        Commitment m;
        m.id = readString(r, "id");
        m.subjectId = readString(r, "subject_id");
        m.groupId = readString(r, "group_id");
        m.intent = readString(r, "intent", QStringLiteral("questoes"));
        m.frequency = readString(r, "frequency", QStringLiteral("weekly"));
        m.weekday = int(readInt(r, "weekday", 1));
        m.minutes = int(readInt(r, "minutes", 60));
        m.isExam = flagOf(r, "is_exam");
        c.commitments.push_back(std::move(m));
    }
    loadSchedule(db, c);

    // Closed rounds with a negative xp_paid are left out; one closed with the default 0 counts.
    c.roundsCompleted = int(db.scalar(QStringLiteral("SELECT count(*) FROM study_rounds WHERE user_id = ? AND closed_at IS NOT NULL "
                                                     "AND xp_paid >= 0"), {uid}).toLongLong());
    loadOpenRound(db, c);

    // This week's credits, the last four weeks' (the real pace) and every topic's total.
    const QString weekStart = stamp(c.clock.weekStart);
    // Times are compared as text, so both bounds must go through stamp(). Example: credits of 600
    // seconds this week, 1200 two weeks ago and 3000 two months ago give total 4800, week 600,
    // sessions 1 and recent 1800, with first_recent at the 1200 one.
    for (const Json &r : db.rows(QStringLiteral(
             "SELECT topic_id, sum(seconds) AS total, max(studied_at) AS last, "
             "sum(CASE WHEN studied_at >= ?1 THEN seconds ELSE 0 END) AS week, "
             "sum(CASE WHEN studied_at >= ?1 AND is_manual = 1 THEN seconds ELSE 0 END) AS manual, "
             "sum(CASE WHEN studied_at >= ?1 THEN 1 ELSE 0 END) AS sessions, "
             "sum(CASE WHEN studied_at >= ?3 THEN seconds ELSE 0 END) AS recent, "
             "min(CASE WHEN studied_at >= ?3 THEN studied_at END) AS first_recent "
             "FROM study_credits WHERE user_id = ?2 GROUP BY topic_id"),
             {weekStart, uid, stamp(c.clock.weekStart.addDays(-21))})) {
        // Credits may outlive their topic; those have nowhere to go and are skipped. A topic
        // without credits keeps its zeros.
        const auto t = c.topicIndex.constFind(readString(r, "topic_id"));
        if (t == c.topicIndex.cend())
            continue;
        Topic &topic = c.topics[size_t(*t)];
        topic.investedTotal = readInt(r, "total");
        topic.investedWeek = readInt(r, "week");
        topic.manualWeek = readInt(r, "manual");
        topic.sessionsWeek = int(readInt(r, "sessions"));
        topic.investedRecent = readInt(r, "recent");
        topic.firstRecentAt = readString(r, "first_recent");
        // The time stored on the topic wins; the newest credit only fills a gap.
        if (topic.lastStudiedAt.isEmpty())
            topic.lastStudiedAt = readString(r, "last");
    }
    return c;
}

// Commitments stay empty and roundsCompleted stays 0 here, which says nothing about what the
// student has.
Cycle loadAgendaCycle(Database &db, const QString &uid, const QDateTime &now)
{
    Cycle c = cycleHead(db, uid, now);
    loadGroups(db, c);
    loadSubjects(db, c);
    loadSchedule(db, c);
    loadOpenRound(db, c);
    // The topics the agenda names: those of the round's blocks, of the blocks done today
    // (a round closed today included) and of the check-ins still waiting.
    const QString roundId = c.round ? c.round->id : QString();
    // The IN subquery yields one row per topic however many blocks name it, so none is added
    // twice.
    db.eachRow(QStringLiteral("SELECT id, subject_id, name, is_implicit FROM study_topics WHERE user_id = ?1 AND id IN "
                              "(SELECT topic_id FROM study_blocks WHERE user_id = ?1 AND (round_id = ?2 OR checkin_pending = 1 "
                              "OR (status = 'done' AND completed_at >= ?3))) ORDER BY display_order, rowid"),
               {uid, roundId, stamp(c.clock.dayStart)}, [&c](const SqlRow &r) {
        // Fields not selected keep the struct's defaults: sizeSeconds() would give two hours and
        // mastered() false for each of these topics, whatever is stored.
        Topic t;
        t.id = r.text("id");
        t.subjectId = r.text("subject_id");
        t.name = r.text("name");
        t.implicit = flagOf(r, "is_implicit");
        addTopic(c, std::move(t));
    });
    return c;
}

QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString stamp(const QDateTime &t) { return timestampText(t); }

namespace {
// A malformed id, a missing row and another student's row all raise the same code, so a caller
// cannot tell them apart.
Json ownedRow(Database &db, const char *table, const QString &uid, const Json &id, const char *notFound)
{
    // Checked before get<std::string>(), which would otherwise throw the JSON library's own type
    // error instead of the RPC code.
    if (!id.is_string())
        throw RpcError(QLatin1String(notFound));
    const QString key = QString::fromStdString(id.get<std::string>());
    // A table name cannot be bound as a parameter, so it is quoted into the text; it comes from
    // the fixed names below, while the caller's id is bound.
    const auto row = db.one(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(quoteIdent(QLatin1String(table))), {key});
    if (!row)
        throw RpcError(QLatin1String(notFound));
    // Another student's row is refused as missing: its existence is not the caller's business.
    if (readString(*row, "user_id") != uid)
        throw RpcError(QLatin1String(notFound));
    return *row;
}
} // namespace

Json ownedGroup(Database &db, const QString &uid, const Json &id) { return ownedRow(db, "study_groups", uid, id, "group_not_found"); }
Json ownedSubject(Database &db, const QString &uid, const Json &id) { return ownedRow(db, "study_subjects", uid, id, "subject_not_found"); }
Json ownedTopic(Database &db, const QString &uid, const Json &id) { return ownedRow(db, "study_topics", uid, id, "topic_not_found"); }
Json ownedBlock(Database &db, const QString &uid, const Json &id) { return ownedRow(db, "study_blocks", uid, id, "block_not_found"); }

// Ownership is settled first through the block, and a closed round or wrong status then gives the
// same code as a missing block. A done block passes with anyStatus, but only while its round is
// open.
Json openRoundBlock(Database &db, const QString &uid, const Json &id, bool anyStatus)
{
    const Json b = ownedBlock(db, uid, id);
    const bool open = db.scalar(QStringLiteral("SELECT closed_at IS NULL FROM study_rounds WHERE id = ?"), {readString(b, "round_id")}).toBool();
    if (!open || (!anyStatus && readString(b, "status") != QLatin1String("pending")))
        throw RpcError(QStringLiteral("block_not_found"));
    return b;
}

// An empty string is a value, not none, so a caller can tell a field being cleared from one left
// out.
std::optional<QString> textParam(const Json &params, const char *key)
{
    const auto it = params.find(key);
    if (it == params.end() || it->is_null())
        return std::nullopt;
    // The code is the key without its first two characters: "p_note" gives "invalid_note". Keys
    // therefore need a two-character prefix.
    if (!it->is_string())
        throw RpcError(QStringLiteral("invalid_%1").arg(QLatin1String(key).mid(2)));
    return QString::fromStdString(it->get<std::string>());
}

// Only the type is checked, so 0 and -5 pass; the caller sets the range.
std::optional<qint64> intParam(const Json &params, const char *key, const char *code)
{
    const auto it = params.find(key);
    if (it == params.end() || it->is_null())
        return std::nullopt;
    if (it->is_number_integer())
        return it->get<qint64>();
    // Accepts whole numbers sent as decimals: 50.0 becomes 50, while 50.5 falls through to the
    // refusal.
    if (it->is_number_float()) {
        const double v = it->get<double>();
        if (std::isfinite(v) && v == std::floor(v))
            return qint64(v);
    }
    throw RpcError(QLatin1String(code));
}

// Never refuses: a missing key, null, the number 1 and the string "true" all read as false.
bool boolParam(const Json &params, const char *key)
{
    const auto it = params.find(key);
    return it != params.end() && it->is_boolean() && it->get<bool>();
}

// Required, unlike textParam: a missing or null name is refused too.
QString nameParam(const Json &params, const char *key, const char *code)
{
    const auto it = params.find(key);
    if (it == params.end() || !it->is_string())
        throw RpcError(QLatin1String(code));
    // Also folds inner runs of whitespace, so "  Plane   geometry " becomes "Plane geometry". The
    // length is measured after this, and padding does not count towards it.
    const QString name = QString::fromStdString(it->get<std::string>()).simplified();
    if (name.isEmpty() || name.size() > 120)
        throw RpcError(QLatin1String(code));
    return name;
}

std::optional<QString> linkValue(const QString &text)
{
    const QString link = text.trimmed();
    if (link.isEmpty())
        return std::nullopt;
    const QUrl url(link, QUrl::StrictMode);
    // The prefix test is case-sensitive, so an upper-case scheme is refused. The trimmed text
    // itself is returned, not QUrl's rewritten form.
    if (!link.startsWith(QLatin1String("https://")) || !url.isValid() || url.host().isEmpty() || link.size() > 2000)
        throw RpcError(QStringLiteral("invalid_link"));
    return link;
}

// An exact, case-sensitive match. The column defaults "teoria" and "questoes" must stay in this
// list.
bool validIntent(const QString &intent)
{
    static const QStringList kIntents = {QStringLiteral("teoria"), QStringLiteral("questoes"), QStringLiteral("revisao"),
                                         QStringLiteral("correcao"), QStringLiteral("resumo"), QStringLiteral("simulado")};
    return kIntents.contains(intent);
}

// A fixed set, not a range: 50, the default, passes and 40 does not. Taking qint64 lets intParam's
// result be tested before it is narrowed to int.
bool validBlockMinutes(qint64 minutes)
{
    return minutes == 25 || minutes == 30 || minutes == 45 || minutes == 50 || minutes == 60 || minutes == 90;
}

} // namespace kelvra::backend::cycle
