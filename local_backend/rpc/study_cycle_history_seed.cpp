/*
 * Gives a user a made-up past of closed weekly rounds, with blocks and the study credits behind
 * them. The topics of the active groups are read once in display order, then handed out in turn
 * through one running index, shared by the timer blocks, the weekend sessions and the days of the
 * current week. Nothing is random: counts, intents and lengths follow from the week and block
 * numbers. A user without such topics gets nothing, and another call would add the same weeks
 * again.
 */
#include "local_backend/rpc/study_cycle_history_seed.h"

#include "local_backend/rpc/study_cycle_credits.h"
#include "local_backend/rpc/study_cycle_store.h"

#include <algorithm>

namespace kelvra::backend::cycle {

namespace {

// Indexed with (b + w) % 8 in seedDemoHistory, so the length and that 8 must change together.
constexpr const char *kHistoryIntents[] = {"teoria", "questoes", "revisao", "questoes", "resumo", "correcao", "teoria", "simulado"};

// An instant from a Brasília date and wall-clock minutes (UTC−3, no summer time).
QDateTime brasiliaAt(const QDate &day, int minutes)
{
    // The 180 minutes turn local time into UTC. 08:00 becomes 11:00, and 21:00 becomes 00:00 of
    // the next day, since addSecs carries over.
    return QDateTime(day, QTime(0, 0), Qt::UTC).addSecs(qint64(minutes + 180) * 60);
}

struct HistoryTopic {
    QString id, subjectId, groupId;
};

} // namespace

void seedDemoHistory(Database &db, const QString &uid, const QDateTime &now)
{
    std::vector<HistoryTopic> topics;
    for (const Json &t : db.rows(QStringLiteral("SELECT t.id, t.subject_id, s.group_id FROM study_topics t JOIN study_subjects s ON s.id = t.subject_id "
                                                "JOIN study_groups g ON g.id = s.group_id WHERE t.user_id = ? AND t.is_implicit = 0 "
                                                "AND g.is_active = 1 ORDER BY g.display_order, s.display_order, t.display_order"),
                                 {uid}))
        topics.push_back({readString(t, "id"), readString(t, "subject_id"), readString(t, "group_id")});
    if (topics.empty())
        return;
    const StudyClock k = StudyClock::at(now);
    // Qt counts Monday as 1 and Sunday as 7, so a Wednesday goes back two days and a Sunday six.
    const QDate thisMonday = k.today.addDays(-(k.today.dayOfWeek() - 1));
    // The past rounds come first in the numbering.
    db.exec(QStringLiteral("UPDATE study_rounds SET number = number + ? WHERE user_id = ?"), {kDemoHistoryWeeks, uid});
    // Grows without a reset and is reduced modulo the topic count on use, which the early return
    // keeps above zero.
    size_t next = 0;
    for (int w = kDemoHistoryWeeks; w >= 1; --w) {
        const QDate monday = thisMonday.addDays(-7 * w);
        const QString roundId = newId();
        // Week 12 back gets number 1 and last week number 12, the numbers freed by the shift
        // above.
        db.exec(QStringLiteral("INSERT INTO study_rounds(id, user_id, number, started_at, closed_at, scale, xp_paid) VALUES (?,?,?,?,?,1.0,?)"),
                {roundId, uid, kDemoHistoryWeeks - w + 1, stamp(brasiliaAt(monday, 8 * 60)), stamp(brasiliaAt(monday.addDays(6), 21 * 60)),
                 5 * (6 + w % 3)});
        // A plan of 8 to 10 blocks; a steadier student in the recent weeks.
        const int planned = 8 + w % 3;
        // Done blocks come first, then open ones, then skipped. For w = 12, 8 planned with 2
        // skipped and 2 open leave 4 done; for w = 1, 9 planned with 1 open leave 8.
        const int skipped = w % 4 == 0 ? 2 : (w % 3 == 0 ? 1 : 0);
        const int open = w > 8 ? 2 : (w % 2);
        for (int b = 0; b < planned; ++b) {
            const HistoryTopic &t = topics[next++ % topics.size()];
            const QString blockId = newId();
            const QString intent = QString::fromLatin1(kHistoryIntents[(b + w) % 8]);
            const bool isSkipped = b >= planned - skipped;
            const bool isOpen = !isSkipped && b >= planned - skipped - open;
            db.exec(QStringLiteral("INSERT INTO study_blocks(id, user_id, round_id, display_order, kind, intent, status, planned_seconds, "
                                   "topic_id, subject_id, group_id, origin) VALUES (?,?,?,?, 'study', ?, ?, 3000, ?, ?, ?, 'engine')"),
                    {blockId, uid, roundId, b, intent, isSkipped ? QStringLiteral("skipped") : QStringLiteral("pending"), t.id, t.subjectId,
                     t.groupId});
            if (isSkipped || isOpen)
                continue;
            // Studied on weekdays from Monday, in the evening; now and then an hour more.
            const QDate day = monday.addDays((b * 6) / planned);
            const QDateTime at = brasiliaAt(day, 19 * 60 + 10 * b);
            // Runs from 2400 to 3600 seconds in steps of 300, around the 3000 planned.
            const qint64 seconds = 2400 + 300 * ((b + w) % 5);
            (void)creditLinkedStudy(db, uid, t.id, QString(), seconds, at);
            // Finds the credit as the user's newest row, so no other credit may be written between
            // the call above and this update.
            db.exec(QStringLiteral("UPDATE study_credits SET block_id = ? WHERE rowid = (SELECT max(rowid) FROM study_credits WHERE user_id = ?)"),
                    {blockId, uid});
            db.exec(QStringLiteral("UPDATE study_blocks SET status = 'done', actual_seconds = ?, timer_seconds = ?, completed_at = ?, "
                                   "completed_via = 'timer' WHERE id = ?"),
                    {seconds, seconds, stamp(at), blockId});
        }
        // Time registered by hand on the weekend of most weeks.
        if (w % 3 != 1) {
            const HistoryTopic &t = topics[next++ % topics.size()];
            (void)creditManualStudy(db, uid, t.id, 1800 + 600 * (w % 2), brasiliaAt(monday.addDays(5), 10 * 60),
                                    brasiliaAt(monday.addDays(5), 10 * 60));
        }
    }
    // This week's days before today, and on a Monday the Sunday before it: a little every
    // day keeps the streak going into today.
    for (QDate day = std::min(thisMonday, k.today.addDays(-1)); day < k.today; day = day.addDays(1)) {
        // On a Wednesday this covers Monday and Tuesday, 25 minutes each at 20:00.
        const HistoryTopic &t = topics[next++ % topics.size()];
        (void)creditManualStudy(db, uid, t.id, 1500, brasiliaAt(day, 20 * 60), brasiliaAt(day, 20 * 60));
    }
}

} // namespace kelvra::backend::cycle
