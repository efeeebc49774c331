/*
 * Checks and stores the parts of a study plan: groups, subjects, topics, weekly windows and daily
 * minutes. Each create function checks one draft and inserts it under a parent id given by the
 * caller, so the work goes from group to subject to topic. The two save functions replace a
 * routine, add up its week for the timer goal and shorten the block length when no day's stretch
 * can hold it. None of these rebuilds the round; installGroup and applyRoutine do so once, after
 * all rows are written, inside a single transaction. Input is either refused with an RpcError or
 * brought into range.
 */
#include "local_backend/rpc/study_cycle_build.h"

#include "local_backend/rpc/focus_goal.h"
#include "local_backend/rpc/study_cycle_plan.h"

#include <QRegularExpression>
#include <algorithm>

namespace kelvra::backend::cycle {

namespace {

// The caller picks the error code, so a group reports "invalid_label" and a subject or topic
// "invalid_name". simplified() also joins inner runs of blanks, and the length is measured after
// that, so a name of blanks alone counts as empty.
QString checkedName(const QString &text, const char *code)
{
    const QString name = text.simplified();
    if (name.isEmpty() || name.size() > 120)
        throw RpcError(QLatin1String(code));
    return name;
}

// Table and column names cannot be bound as SQL parameters, so they are pasted into the text and
// must be fixed names from the code, never user input. The parent's id is bound. The first child
// gets 0; a subject's hidden topic sits at -1, so its first real topic gets 0 as well.
int nextOrderIn(Database &db, const char *table, const char *parent, const QString &parentId)
{
    return int(db.scalar(QStringLiteral("SELECT coalesce(max(display_order), -1) + 1 FROM %1 WHERE %2 = ?")
                             .arg(QLatin1String(table), QLatin1String(parent)), {parentId}).toLongLong());
}

// An absent number becomes an empty QVariant, which is stored as NULL and not as 0.
QVariant optionalValue(const std::optional<int> &v) { return v ? QVariant(*v) : QVariant(); }

// Must stay in falling order, because fitBlock takes the first length that fits.
constexpr int kBlockFits[] = {90, 60, 50, 45, 30, 25};

BlockFit fitBlock(Database &db, const QString &uid, int longest)
{
    BlockFit fit;
    fit.blockMinutes = loadPrefs(db, uid).blockMinutes;
    // With no study time at all there is nothing to fit, and a stretch that holds the preferred
    // block needs no change.
    if (longest <= 0 || longest >= fit.blockMinutes)
        return fit;
    // With a preference of 50 and a longest stretch of 40, the values 90 to 45 are passed over and
    // 30 is stored, with adjustedFrom set to 50. The stretch is shorter than the preference here,
    // so the length can only go down. Below 25 minutes nothing fits and the preference stays.
    for (int m : kBlockFits)
        if (m <= longest) {
            fit.adjustedFrom = fit.blockMinutes;
            fit.blockMinutes = m;
            db.exec(QStringLiteral("UPDATE study_cycle_preferences SET block_minutes = ? WHERE user_id = ?"), {m, uid});
            break;
        }
    return fit;
}

// With the sync on, the focus timer's weekly goal follows the week's pool of minutes.
void syncGoal(Database &db, const QString &uid, int weekMinutes, bool sync)
{
    // The choice is saved either way. With the sync off, the timer's weekly goal is left at its
    // present value.
    db.exec(QStringLiteral("UPDATE study_cycle_preferences SET sync_timer_goal = ? WHERE user_id = ?"), {sync ? 1 : 0, uid});
    if (sync)
        focus::setWeeklyGoal(db, uid, weekMinutes);
}

} // namespace

QString checkedDate(const QString &text)
{
    if (text.isEmpty())
        return {};
    // Only the first ten characters are read, so a full timestamp is accepted and loses its time.
    // Years 2000 and 2100 are both allowed.
    const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    if (!d.isValid() || d.year() < 2000 || d.year() > 2100)
        throw RpcError(QStringLiteral("invalid_date"));
    return d.toString(Qt::ISODate);
}

// A bad colour falls back to the default and does not raise an error. Letters are stored in upper
// case, so "#1a2b3c" becomes "#1A2B3C".
QString checkedColor(const QString &text)
{
    static const QRegularExpression kHex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    return kHex.match(text).hasMatch() ? text.toUpper() : QString::fromLatin1(kDefaultColor);
}

// An unknown or empty mode becomes "planejado" without an error.
QString checkedMode(const QString &text)
{
    return text == QLatin1String("lista") || text == QLatin1String("rodizio") ? text : QStringLiteral("planejado");
}

QString createGroup(Database &db, const QString &uid, const GroupDraft &d)
{
    const QString id = newId();
    // The arguments are evaluated before exec runs, so a bad label or date throws before anything
    // is inserted. The weight is brought into 1 to 10, so 15 is stored as 10, and long texts are
    // cut.
    db.exec(QStringLiteral("INSERT INTO study_groups(id, user_id, label, focus_kind, focus_olympiad_id, icon_name, color_hex, weight, "
                           "mode, display_order, template_slug, target_date) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
            {id, uid, checkedName(d.label, "invalid_label"), d.focusKind.trimmed().isEmpty() ? QStringLiteral("custom") : d.focusKind.trimmed().left(40),
             d.focusOlympiadId.isEmpty() ? QVariant() : QVariant(d.focusOlympiadId.left(80)),
             d.icon.trimmed().isEmpty() ? QStringLiteral("target") : d.icon.trimmed().left(40), checkedColor(d.color),
             std::clamp(d.weight, 1, 10), checkedMode(d.mode), nextOrderIn(db, "study_groups", "user_id", uid),
             d.templateSlug.isEmpty() ? QVariant() : QVariant(d.templateSlug.left(80)),
             checkedDate(d.targetDate).isEmpty() ? QVariant() : QVariant(checkedDate(d.targetDate))});
    return id;
}

QString createSubject(Database &db, const QString &uid, const QString &groupId, const SubjectDraft &d)
{
    const QString name = checkedName(d.name, "invalid_name");
    // Exam subjects do not count towards the limit.
    const qint64 count = db.scalar(QStringLiteral("SELECT count(*) FROM study_subjects WHERE group_id = ? AND is_exam = 0"), {groupId}).toLongLong();
    if (count >= kMaxSubjectsPerGroup)
        throw RpcError(QStringLiteral("subject_limit_reached"));
    if (d.blockMinutes && !validBlockMinutes(*d.blockMinutes))
        throw RpcError(QStringLiteral("invalid_block_minutes"));
    const QString id = newId();
    // Sessions and block length stay NULL when not given, so they can be told from a chosen value.
    // Of the exam phases only 2 is stored; any other value becomes NULL.
    db.exec(QStringLiteral("INSERT INTO study_subjects(id, user_id, group_id, name, weight, difficulty, display_order, sessions_per_round, "
                           "block_minutes, exam_phase) VALUES (?,?,?,?,?,?,?,?,?,?)"),
            {id, uid, groupId, name, std::clamp(d.weight, 1, 10), std::clamp(d.difficulty, 1, 10),
             nextOrderIn(db, "study_subjects", "group_id", groupId),
             d.sessions ? QVariant(std::clamp(*d.sessions, 1, 10)) : QVariant(), optionalValue(d.blockMinutes),
             d.examPhase == 2 ? QVariant(2) : QVariant()});
    // The hidden topic that carries the subject's time while it has no topic of its own.
    db.exec(QStringLiteral("INSERT INTO study_topics(id, user_id, subject_id, name, is_implicit, display_order) VALUES (?,?,?,?,1,-1)"),
            {newId(), uid, id, name});
    return id;
}

QString createTopic(Database &db, const QString &uid, const QString &subjectId, const TopicDraft &d)
{
    const QString name = checkedName(d.name, "invalid_name");
    const auto link = linkValue(d.link);
    // The hidden topic is left out of the count, so it does not use up one of the allowed places.
    const qint64 count = db.scalar(QStringLiteral("SELECT count(*) FROM study_topics WHERE subject_id = ? AND is_implicit = 0"), {subjectId}).toLongLong();
    if (count >= kMaxTopicsPerSubject)
        throw RpcError(QStringLiteral("topic_limit_reached"));
    const QString id = newId();
    const QString note = d.note.trimmed().left(1000);
    // Size is held to 1 to 4 and priority to 1 to 3. The link was checked above, before any write.
    db.exec(QStringLiteral("INSERT INTO study_topics(id, user_id, subject_id, name, size, priority, display_order, note, link_url) "
                           "VALUES (?,?,?,?,?,?,?,?,?)"),
            {id, uid, subjectId, name, std::clamp(d.size, 1, 4), std::clamp(d.priority, 1, 3),
             nextOrderIn(db, "study_topics", "subject_id", subjectId), note.isEmpty() ? QVariant() : QVariant(note),
             link ? QVariant(*link) : QVariant()});
    return id;
}

QString installGroup(Database &db, const QString &uid, const GroupDraft &group, const std::vector<SubjectTree> &subjects,
                     const QDateTime &now)
{
    QString groupId;
    // One transaction covers the whole tree, so a limit reached at a late topic does not leave
    // half a group behind. ensurePrefs comes first, as the preferences row must be there for the
    // round.
    db.transaction([&] {
        ensurePrefs(db, uid);
        groupId = createGroup(db, uid, group);
        for (const SubjectTree &s : subjects) {
            const QString subjectId = createSubject(db, uid, groupId, s.subject);
            for (const TopicDraft &t : s.topics)
                createTopic(db, uid, subjectId, t);
        }
        // Runs after the last topic, so the round is built from the complete group and only once.
        rebuildRound(db, uid, now);
        bumpVersion(db, uid);
    });
    return groupId;
}

std::vector<Window> checkedWindows(std::vector<Window> windows)
{
    // Sorting by day and start lets the overlap test below compare each window with the one before
    // it and no other.
    std::sort(windows.begin(), windows.end(), [](const Window &a, const Window &b) {
        return a.weekday != b.weekday ? a.weekday < b.weekday : a.start < b.start;
    });
    int perDay[7] = {0, 0, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < windows.size(); ++i) {
        const Window &w = windows[i];
        // The weekday has to be checked before it is used as an index into perDay.
        if (w.weekday < 0 || w.weekday > 6 || w.start < 0 || w.end > 1440 || w.start >= w.end)
            throw RpcError(QStringLiteral("invalid_window"));
        if (++perDay[w.weekday] > kMaxWindowsPerDay)
            throw RpcError(QStringLiteral("too_many_windows"));
        // Windows may touch: 600 to 660 followed by 660 to 720 passes, while 600 to 700 followed
        // by 660 to 720 is refused.
        if (i > 0 && windows[i - 1].weekday == w.weekday && windows[i - 1].end > w.start)
            throw RpcError(QStringLiteral("overlapping_windows"));
    }
    return windows;
}

BlockFit saveWindows(Database &db, const QString &uid, const std::vector<Window> &given, bool syncTimerGoal)
{
    // The new list is checked before the delete, so a refused one leaves the stored windows in
    // place.
    const std::vector<Window> windows = checkedWindows(given);
    ensurePrefs(db, uid);
    db.exec(QStringLiteral("DELETE FROM user_study_windows WHERE user_id = ?"), {uid});
    // An empty list keeps both at 0: the windows are removed, the block length stays, and a synced
    // goal becomes 0.
    int longest = 0, week = 0;
    for (const Window &w : windows) {
        db.exec(QStringLiteral("INSERT INTO user_study_windows(id, user_id, weekday, start_minute, end_minute, label) VALUES (?,?,?,?,?,?)"),
                {newId(), uid, w.weekday, w.start, w.end, w.label.trimmed().isEmpty() ? QVariant() : QVariant(w.label.trimmed().left(60))});
        longest = std::max(longest, w.end - w.start);
        week += w.end - w.start;
    }
    syncGoal(db, uid, week, syncTimerGoal);
    return fitBlock(db, uid, longest);
}

BlockFit saveAvailability(Database &db, const QString &uid, const int (&minutes)[7], bool syncTimerGoal)
{
    ensurePrefs(db, uid);
    int longest = 0, week = 0;
    for (int d = 0; d < 7; ++d) {
        if (minutes[d] < 0 || minutes[d] > 1440)
            throw RpcError(QStringLiteral("invalid_minutes"));
        // There is one row per weekday, updated when it exists, so saving again does not pile up
        // rows. A day with 0 minutes is written too.
        db.exec(QStringLiteral("INSERT INTO study_availability(user_id, weekday, minutes) VALUES (?,?,?) "
                               "ON CONFLICT(user_id, weekday) DO UPDATE SET minutes = excluded.minutes"), {uid, d, minutes[d]});
        longest = std::max(longest, minutes[d]);
        week += minutes[d];
    }
    syncGoal(db, uid, week, syncTimerGoal);
    return fitBlock(db, uid, longest);
}

void applyRoutine(Database &db, const QString &uid, const std::vector<Window> &windows, const int *availability,
                  const QDateTime &now)
{
    db.transaction([&] {
        (void)saveWindows(db, uid, windows, loadPrefs(db, uid).syncTimerGoal);
        // A null pointer means that no daily minutes were given; otherwise it must point to seven
        // values. They are copied because saveAvailability takes a reference to an array of seven,
        // which a pointer cannot become. As this save runs second, its weekly sum is the one a
        // synced goal ends with.
        if (availability) {
            int minutes[7];
            std::copy(availability, availability + 7, minutes);
            (void)saveAvailability(db, uid, minutes, loadPrefs(db, uid).syncTimerGoal);
        }
        rebuildRound(db, uid, now);
        bumpVersion(db, uid);
    });
}

} // namespace kelvra::backend::cycle
