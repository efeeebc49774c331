/*
 * Decides whether a focus timer session may be stored and pays its XP on the first write.
 * checkAndCreditSession runs before the insert: it checks the row itself, then its place in time,
 * then the student's other sessions, and the first broken rule throws. Crediting comes last, so a
 * refused session earns nothing. A row in timer_session_credits marks a session as settled, while
 * timer_credit_days holds the day's running sum that sets how much more can be earned. Both tables
 * are declared by registerTimerSessionCredits and must exist before a session is written.
 */
#include "local_backend/rpc/timer_session_rules.h"

#include "local_backend/rpc/focus_sessions.h"
#include "local_backend/rpc/study_cycle_credits.h"
#include "local_backend/rpc/xp_ledger.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

#include <algorithm>

namespace kelvra::backend::focus {

namespace {

// Measured from the session's start, not its end.
constexpr qint64 kMaxAgeSeconds = 30LL * 86'400;
constexpr qint64 kClockSlackSeconds = 60; // a device clock a little ahead of the server's
constexpr qint64 kMaxBreakSeconds = 1'800;
constexpr qint64 kMinBreakSeconds = 60;
constexpr qint64 kMaxFocusSeconds = 7'200;
constexpr qint64 kMinFocusSeconds = 300;
constexpr int kMaxTags = 5;
constexpr int kMaxTagLength = 30;
constexpr int kMaxNotesLength = 500;
// Sessions of two days before a start are the only ones a new session can overlap.
constexpr qint64 kOverlapLookBackSeconds = 2 * 86'400;

// Messages: each holds its own key word of the app's table and none tested before it.
const QString kOverlapRefusal = QStringLiteral("Conflito: já existe uma sessão neste horário");
const QString kTooOldRefusal = QStringLiteral("Sessão de mais de 30 dias");
const QString kFutureRefusal = QStringLiteral("A sessão ainda não terminou");
const QString kDayLimitRefusal = QStringLiteral("Limite de 16 horas por dia");
const QString kLongBreakRefusal = QStringLiteral("Pausas não podem passar de meia hora");
const QString kLongFocusRefusal = QStringLiteral("Sessão acima de 2 horas");
const QString kShortFocusRefusal = QStringLiteral("Sessão com menos de 5 minutos");
const QString kShortBreakRefusal = QStringLiteral("Pausa com menos de 1 minuto");
const QString kActivityRefusal = QStringLiteral("Essa atividade não existe");
const QString kTagRefusal = QStringLiteral("tag inválida");
const QString kNotesRefusal = QStringLiteral("notas longas demais");

// Accepted without a row in user_activities. timer_activities_rpc.cpp keeps its own list of the
// same four keys, so a change here belongs there too.
const QStringList kBuiltinKeys{QStringLiteral("estudo"), QStringLiteral("treino"), QStringLiteral("descanso"),
                               QStringLiteral("pausa")};

// Counts characters beyond the 16-bit range, such as many emoji, as one, where QString::size would
// count two.
qsizetype codePoints(const QString &text)
{
    return text.toUcs4().size();
}

// Missing or null tags and notes pass. An empty tag is refused, as is a list that is too long or
// holds anything but strings.
void checkTexts(const Json &row)
{
    const auto tags = row.find("tags");
    if (tags != row.end() && !tags->is_null()) {
        if (!tags->is_array() || tags->size() > size_t(kMaxTags))
            throw RpcError(kTagRefusal);
        for (const Json &tag : *tags) {
            if (!tag.is_string())
                throw RpcError(kTagRefusal);
            const qsizetype n = codePoints(QString::fromStdString(tag.get<std::string>()));
            if (n < 1 || n > kMaxTagLength)
                throw RpcError(kTagRefusal);
        }
    }
    if (const auto notes = optString(row, "notes"); notes && codePoints(*notes) > kMaxNotesLength)
        throw RpcError(kNotesRefusal);
}

// A key that is not built in must be among this student's own activities at the time of writing,
// so a session that names a deleted one is refused.
void checkActivity(Database &db, const QString &uid, const QString &activity)
{
    if (kBuiltinKeys.contains(activity))
        return;
    if (!db.one(QStringLiteral("SELECT 1 FROM user_activities WHERE user_id = ? AND key = ?"), {uid, activity}))
        throw RpcError(kActivityRefusal);
}

// The limits themselves are allowed: a focus session of exactly 300 s or 7200 s passes, and so
// does a break of 60 s or 1800 s.
void checkLength(bool isBreak, qint64 seconds)
{
    if (isBreak && seconds > kMaxBreakSeconds)
        throw RpcError(kLongBreakRefusal);
    if (!isBreak && seconds > kMaxFocusSeconds)
        throw RpcError(kLongFocusRefusal);
    if (!isBreak && seconds < kMinFocusSeconds)
        throw RpcError(kShortFocusRefusal);
    if (isBreak && seconds < kMinBreakSeconds)
        throw RpcError(kShortBreakRefusal);
}

// Gives query bounds the same text form as the stored starts; the comparisons in SQL are between
// texts and depend on it.
QString timestampAt(qint64 utcSecs)
{
    return timestampText(QDateTime::fromSecsSinceEpoch(utcSecs, Qt::UTC));
}

// The student's other sessions that touch [start, end), and the focus of the day. Both are
// answered inside SQLite over the (user_id, started_at) index: stored starts are all in
// the one fixed-width UTC form, so their texts order as their instants do.
void checkAgainstOthers(Database &db, const QString &uid, const QString &id, qint64 start, qint64 seconds, bool isBreak)
{
    const qint64 end = start + seconds;
    // Breaks and focus block each other alike. Ranges are half open, so a session may begin at the
    // very second another ends: with one from 10:00 lasting 1800 s, a start at 10:30 passes and
    // 10:29:59 does not. Leaving out the row's own id lets a session be written again without
    // clashing with itself.
    if (db.one(QStringLiteral("SELECT 1 FROM timer_sessions WHERE user_id = ? AND id <> ? AND started_at >= ? AND started_at < ? "
                              "AND CAST(strftime('%s', started_at) AS INTEGER) + duration_seconds > ? LIMIT 1"),
               {uid, id, timestampAt(start - kOverlapLookBackSeconds), timestampAt(end), start}))
        throw RpcError(kOverlapRefusal);
    // Breaks must not overlap other sessions, but they neither count towards the daily limit nor
    // are held to it.
    if (isBreak)
        return;
    // The whole session counts on the day it starts, even when it runs past midnight.
    const qint64 dayStart = dayStartSecs(studyDayOf(start));
    const qint64 othersFocus =
        db.scalar(QStringLiteral("SELECT coalesce(sum(duration_seconds), 0) FROM timer_sessions WHERE user_id = ? AND id <> ? "
                                 "AND started_at >= ? AND started_at < ? AND activity_type NOT IN ('pausa', 'descanso')"),
                  {uid, id, timestampAt(dayStart), timestampAt(dayStart + 86'400)})
            .toLongLong();
    // Reaching the limit exactly is allowed. This sum comes from the sessions now stored, while
    // crediting uses timer_credit_days, which deletions do not lower; a day can therefore have
    // room for a session but none left for XP.
    if (seconds + othersFocus > kDayCreditCapSeconds)
        throw RpcError(kDayLimitRefusal);
}

// The cycle credit of a linked session: its block when that is still open, else the topic
// alone; a topic that is no longer the student's takes nothing, and the session stays.
void creditCycle(Database &db, const QString &uid, const QString &topicId, const QString &blockId, qint64 seconds,
                 const QDateTime &now)
{
    // Refusals raised as RpcError end here so that they do not stop the session from being stored.
    // Other exceptions pass through to the caller.
    try {
        (void)cycle::creditLinkedStudy(db, uid, topicId, blockId, seconds, now);
        return;
    } catch (const RpcError &e) {
        // Only a missing block leads to a second try, and only if a block was named; after any
        // other refusal the credit is dropped.
        if (blockId.isEmpty() || e.message() != QLatin1String("block_not_found"))
            return;
    }
    try {
        (void)cycle::creditLinkedStudy(db, uid, topicId, QString(), seconds, now);
    } catch (const RpcError &) {
    }
}

// Settles a session once, by its id. Editing the duration later changes neither the XP nor the
// day's sum.
void creditFirstWrite(Database &db, const QString &uid, const QString &id, const Json &row, qint64 start, qint64 seconds,
                      bool isBreak, const QDateTime &now)
{
    if (db.one(QStringLiteral("SELECT 1 FROM timer_session_credits WHERE session_id = ?"), {id}))
        return;
    const QString day = isoDay(studyDayOf(start));
    qint64 credited = 0, xp = 0;
    if (!isBreak) {
        // The aggregate returns a row even when the day has none yet, so the first session of a
        // day starts from 0.
        const qint64 before =
            db.scalar(QStringLiteral("SELECT coalesce(max(credited_seconds), 0) FROM timer_credit_days WHERE user_id = ? AND day = ?"),
                      {uid, day})
                .toLongLong();
        // Cuts the session to what is left of the day's cap: with 600 s left, a session of 1800 s
        // is credited 600. focusXpFor makes the same cut from the same earlier sum, so the two
        // must change together.
        credited = std::clamp(seconds, qint64(0), std::max(qint64(0), kDayCreditCapSeconds - before));
        xp = focusXpFor(seconds, before);
        creditXp(db, uid, xp, QStringLiteral("focus_session"), now);
        // The study cycle receives the full duration, not the part left under the daily cap.
        const QString topic = readString(row, "study_group_topic_id");
        if (!topic.isEmpty())
            creditCycle(db, uid, topic, readString(row, "study_cycle_block_id"), seconds, now);
    }
    // Written for breaks and for sessions that earned nothing as well. A session first stored as a
    // break therefore stays settled and earns no XP if it is later changed to focus.
    db.exec(QStringLiteral("INSERT INTO timer_session_credits(session_id, user_id, day, credited_seconds, xp, credited_at) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {id, uid, day, credited, xp, timestampText(now)});
    // The day's sum rises only after the XP was worked out from its earlier value; the other way
    // round, the session would use up its own allowance.
    if (credited > 0)
        db.exec(QStringLiteral("INSERT INTO timer_credit_days(user_id, day, credited_seconds) VALUES (?, ?, ?) "
                               "ON CONFLICT(user_id, day) DO UPDATE SET credited_seconds = credited_seconds + excluded.credited_seconds"),
                {uid, day, credited});
}

} // namespace

// Pays one point a minute while the day is within the full rate, one per two minutes after that,
// and nothing beyond the cap. With 600 s left at the full rate and ample room under the cap, 1800
// s earn 600 / 60 + 1200 / 120 = 20.
qint64 focusXpFor(qint64 seconds, qint64 creditedToday)
{
    if (seconds < 1)
        return 0;
    // The clamps turn a day already past a limit into no room rather than a negative amount.
    const qint64 room = std::clamp(kDayCreditCapSeconds - creditedToday, qint64(0), kDayCreditCapSeconds);
    const qint64 credited = std::clamp(seconds, qint64(0), room);
    const qint64 fullRoom = std::clamp(kFullRateSeconds - creditedToday, qint64(0), kFullRateSeconds);
    const qint64 full = std::clamp(credited, qint64(0), fullRoom);
    // Each part drops its own remainder: 659 s at the full rate and 119 s at the half rate give 10
    // + 0.
    return full / 60 + (credited - full) / 120;
}

// The order of the checks decides which message the student sees when several rules are broken: a
// session both too long and not yet over is refused for its length.
void checkAndCreditSession(Database &db, const Caller &caller, const Json &row, const QDateTime &now)
{
    // The rules and the credit apply to the caller; the row's own user_id is not read here.
    const QString uid = caller.userId;
    const QString id = readString(row, "id");
    // Uses the same default as the table's column, so a row without an activity is judged as the
    // one it would be stored under.
    const QString activity = readString(row, "activity_type", QStringLiteral("estudo"));
    const bool isBreak = isBreakActivity(activity);
    const qint64 seconds = readInt(row, "duration_seconds");
    const QDateTime startTime = parseTimestamp(readString(row, "started_at"));
    if (!startTime.isValid())
        throw RpcError(QStringLiteral("started_at is not a time"), QStringLiteral("22007"));
    const qint64 start = startTime.toSecsSinceEpoch();
    const qint64 nowSecs = now.toSecsSinceEpoch();

    checkActivity(db, uid, activity);
    checkTexts(row);
    checkLength(isBreak, seconds);
    // Tests the end of the session: one that ends 45 s after the server's time passes, one that
    // ends 61 s after it does not.
    if (start + seconds > nowSecs + kClockSlackSeconds)
        throw RpcError(kFutureRefusal);
    if (start < nowSecs - kMaxAgeSeconds)
        throw RpcError(kTooOldRefusal);
    checkAgainstOthers(db, uid, id, start, seconds, isBreak);
    // Must stay last, since it writes credits and XP that the checks above have to clear first.
    creditFirstWrite(db, uid, id, row, start, seconds, isBreak, now);
}

void registerTimerSessionCredits(ApiCatalogue &catalogue)
{
    TableSpec t;
    t.name = QStringLiteral("timer_session_credits");
    t.columns = {
        col::text(QStringLiteral("session_id")).notNull(),
        col::text(QStringLiteral("user_id")).notNull(),
        col::text(QStringLiteral("day")).notNull(), // the Brasília day of the session's start
        col::integer(QStringLiteral("credited_seconds")).notNull(),
        col::integer(QStringLiteral("xp")).notNull(),
        col::timestamp(QStringLiteral("credited_at")).notNull(),
    };
    // One credit row per session, which is what makes the payment a single one.
    t.primaryKey = {QStringLiteral("session_id")};
    t.policy = TablePolicy::closed();
    catalogue.addTable(t);

    // The day's sum of those credits, kept beside them so a new session reads one row
    // rather than every credit of its day (deleted sessions keep theirs).
    TableSpec days;
    days.name = QStringLiteral("timer_credit_days");
    days.columns = {
        col::text(QStringLiteral("user_id")).notNull(),
        col::text(QStringLiteral("day")).notNull(),
        col::integer(QStringLiteral("credited_seconds")).notNull(),
    };
    // The upsert in creditFirstWrite names these two columns as its conflict target and needs them
    // to be the key.
    days.primaryKey = {QStringLiteral("user_id"), QStringLiteral("day")};
    days.policy = TablePolicy::closed();
    catalogue.addTable(days);
    // A file written before the sums were kept gets them from its credits, once.
    catalogue.addSeed({QStringLiteral("timer_credit_days"), 1, [](Database &db, const QDateTime &) {
                           // Replaces a day's sum instead of adding to it, so a row already there
                           // ends up equal to the total of its credits.
                           db.exec(QStringLiteral("INSERT OR REPLACE INTO timer_credit_days(user_id, day, credited_seconds) "
                                                  "SELECT user_id, day, sum(credited_seconds) FROM timer_session_credits "
                                                  "GROUP BY user_id, day"));
                       }});
}

} // namespace kelvra::backend::focus
