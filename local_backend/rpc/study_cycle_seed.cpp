// The demo cycle (seed/study_cycle_demo.json) for the first Google test account, built
// when the account is made, and the test controls: a whole cycle for a student in a small
// or a large preset, and the library's flags.

#include "local_backend/rpc/study_cycle_seed.h"

#include "local_backend/rpc/study_cycle_build.h"
#include "local_backend/rpc/study_cycle_history_seed.h"
#include "local_backend/rpc/study_cycle_plan.h"
#include "local_backend/rpc/study_cycle_procedures.h"
#include "local_backend/services/seed_files.h"

namespace kelvra::backend::cycle {

namespace {

// A made account whose address is a demo account waits for its cycle; the engine builds it
// on the student's first cycle call, through the same validated steps as every write.
constexpr char kDemoTrigger[] = R"SQL(
CREATE TRIGGER IF NOT EXISTS study_cycle_demo_on_signup AFTER INSERT ON auth_users
WHEN lower(NEW.email) IN (SELECT email FROM study_cycle_demo_accounts)
BEGIN
  INSERT OR IGNORE INTO study_cycle_demo_pending(user_id) VALUES (NEW.id);
END;
)SQL";

TopicDraft topicNamed(const QString &name, int size)
{
    TopicDraft t;
    t.name = name;
    t.size = size;
    return t;
}

// Moves ahead by whole months and then forward to the first Sunday. A shifted date that falls on a
// Friday gains two days, and one already on a Sunday stays.
QDate demoDate(const QDate &today, int monthsAhead)
{
    QDate d = today.addMonths(monthsAhead);
    while (d.dayOfWeek() != Qt::Sunday)
        d = d.addDays(1);
    return d;
}

// Builds in dependency order: each group with its subjects, then that group's commitment, then the
// week's windows, and the history last, when the rest is in place. Deadlines are counted from
// today, so the demo does not age with its seed file.
void buildDemo(Database &db, const QString &uid, const QDateTime &now)
{
    const Json demo = seed::json(QStringLiteral("study_cycle_demo.json"));
    const QDate today = StudyClock::at(now).today;
    for (const Json &g : readArray(demo, "groups")) {
        GroupDraft group;
        group.label = readString(g, "label");
        // The draft's own value is passed as the fallback, so a key missing from the seed keeps
        // the default set in GroupDraft.
        group.focusKind = readString(g, "focus_kind", group.focusKind);
        group.icon = readString(g, "icon_name", group.icon);
        group.color = readString(g, "color_hex", group.color);
        group.weight = int(readInt(g, "weight", 6));
        group.mode = readString(g, "mode", group.mode);
        if (const auto months = optInt(g, "months_ahead"))
            group.targetDate = demoDate(today, int(*months)).toString(Qt::ISODate);
        std::vector<SubjectTree> subjects;
        for (const Json &s : readArray(g, "subjects")) {
            SubjectTree tree;
            tree.subject.name = readString(s, "name");
            tree.subject.weight = int(readInt(s, "weight", 6));
            tree.subject.difficulty = int(readInt(s, "difficulty", 6));
            for (const QString &name : readStringList(s, "topics"))
                tree.topics.push_back(topicNamed(name, 2));
            subjects.push_back(std::move(tree));
        }
        const QString groupId = installGroup(db, uid, group, subjects, now);
        const Json commitment = readObject(g, "commitment");
        if (commitment.empty())
            continue;
        // installGroup hands back only the group's id, so the subject is found again by name. The
        // name in the commitment must match a subject of the same group exactly.
        const QString subjectId = db.scalar(QStringLiteral("SELECT id FROM study_subjects WHERE group_id = ? AND name = ?"),
                                            {groupId, readString(commitment, "subject")}).toString();
        // This writes the row directly and does not pass through setCommitment, so its ranges are
        // not applied here. The seed file has to keep to them itself: weekday 0 to 6 and 15 to 240
        // minutes.
        db.exec(QStringLiteral("INSERT INTO study_commitments(id, user_id, group_id, subject_id, weekday, minutes, intent, frequency) "
                               "VALUES (?,?,?,?,?,?,?,?)"),
                {newId(), uid, groupId, subjectId, readInt(commitment, "weekday"), readInt(commitment, "minutes", 60),
                 readString(commitment, "intent", QStringLiteral("questoes")), readString(commitment, "frequency", QStringLiteral("weekly"))});
    }
    std::vector<Window> windows;
    for (const Json &w : readArray(demo, "windows"))
        windows.push_back({int(readInt(w, "weekday")), int(readInt(w, "start_minute")), int(readInt(w, "end_minute")), readString(w, "label")});
    applyRoutine(db, uid, windows, nullptr, now);
    seedDemoHistory(db, uid, now);
}

// Small: one group of three subjects with four topics each. Large (for benches): five
// groups of thirty subjects with twenty topics each, a round at the 120-block cap.
Json buildFixture(Database &db, const Json &body, const QDateTime &now)
{
    const QString uid = requiredUserId(body);
    const bool large = readString(body, "preset") == QLatin1String("large");
    // Any preset other than "large" gives the small one. In total that is 1 x 3 x 4 = 12 topics
    // for small and 5 x 30 x 20 = 3000 for large.
    const int groups = large ? 5 : 1, subjects = large ? 30 : 3, topics = large ? 20 : 4;
    Json ids = Json::array();
    // Groups and routine are written in a single transaction, so the student is not left with half
    // a fixture. The ids are declared outside it because the reply needs them afterwards.
    db.transaction([&] {
        for (int g = 0; g < groups; ++g) {
            GroupDraft group;
            group.label = QStringLiteral("Grupo %1").arg(g + 1);
            group.focusKind = g == 0 ? QStringLiteral("enem") : QStringLiteral("custom");
            // Deadlines are spread 30 days apart, at 120, 150, 180, 210 and 240 days from today in
            // the large preset; the small one has only the first.
            group.targetDate = StudyClock::at(now).today.addDays(120 + 30 * g).toString(Qt::ISODate);
            std::vector<SubjectTree> trees;
            for (int s = 0; s < subjects; ++s) {
                SubjectTree tree;
                tree.subject.name = QStringLiteral("Matéria %1.%2").arg(g + 1).arg(s + 1);
                // Weights run through 4 to 8 and repeat. Topic sizes below run through 1 to 4, so
                // each subject of the small preset has one topic of each size.
                tree.subject.weight = 4 + (s % 5);
                for (int t = 0; t < topics; ++t)
                    tree.topics.push_back(topicNamed(QStringLiteral("Conteúdo %1.%2.%3").arg(g + 1).arg(s + 1).arg(t + 1), 1 + (t % 4)));
                trees.push_back(std::move(tree));
            }
            ids.push_back(installGroup(db, uid, group, trees, now));
        }
        std::vector<Window> windows;
        // The large preset gets 360 + 300 + 270 = 930 minutes on all seven days, 6510 a week. The
        // small one gets 120 minutes on days 1 to 5, 600 a week.
        for (int d = 0; d < 7; ++d) {
            if (large) {
                windows.push_back({d, 360, 720, {}});
                windows.push_back({d, 780, 1080, {}});
                windows.push_back({d, 1110, 1380, {}});
            } else if (d >= 1 && d <= 5) {
                windows.push_back({d, 1140, 1260, {}});
            }
        }
        applyRoutine(db, uid, windows, nullptr, now);
    });
    return Json{{"group_ids", ids}};
}

// Both settings are written at each call, as the text 1 or 0. Their keys carry no user id, so they
// hold for the whole database and not for one student.
Json setLibraryFlags(Database &db, const Json &body, const QDateTime &)
{
    db.setSetting(QStringLiteral("study_cycle_library_uploads_enabled"), readBool(body, "uploads_enabled") ? QStringLiteral("1") : QStringLiteral("0"));
    db.setSetting(QStringLiteral("study_cycle_library_can_publish"), readBool(body, "can_publish") ? QStringLiteral("1") : QStringLiteral("0"));
    return nullptr;
}

// Marks the student's round as owing a rebuild and has the next "reads" reads report it
// unpaid.
Json deferRebuilds(Database &db, const Json &body, const QDateTime &)
{
    const QString uid = readString(body, "user_id");
    markBlocksDirty(db, uid);
    // The student's id is part of the key, so each student has a separate count and a test on one
    // does not affect another.
    db.setSetting(QStringLiteral("study_cycle_deferred_rebuilds:") + uid, QString::number(readInt(body, "reads")));
    return nullptr;
}

} // namespace

// The delete is both the test and the claim: it reports a row only the first time, so later calls
// do not build the demo again. It runs before every wrapped read and write, and for a student with
// nothing pending it costs one delete that matches no row.
void consumePendingDemo(Database &db, const QString &uid, const QDateTime &now)
{
    if (db.exec(QStringLiteral("DELETE FROM study_cycle_demo_pending WHERE user_id = ?"), {uid}) > 0)
        buildDemo(db, uid, now);
}

void declareDemoSeed(ApiCatalogue &catalogue)
{
    catalogue.addSeed({QStringLiteral("study_cycle_demo_accounts"), 1, [](Database &db, const QDateTime &) {
        const Json accounts = seed::json(QStringLiteral("google_accounts.json")).value("accounts", Json::array());
        // The check guards front(), which is undefined on an empty array. Without accounts the
        // trigger is still created but matches nobody.
        if (accounts.is_array() && !accounts.empty())
            db.exec(QStringLiteral("INSERT OR IGNORE INTO study_cycle_demo_accounts(email) VALUES (lower(?))"),
                    {readString(accounts.front(), "email")});
        db.execScript(QString::fromLatin1(kDemoTrigger));
    }});
}

void registerCycleFixtures(ApiCatalogue &catalogue)
{
    declareDemoSeed(catalogue);
    catalogue.addTestControl(QStringLiteral("study_cycle_fixture"), buildFixture);
    catalogue.addTestControl(QStringLiteral("study_cycle_library"), setLibraryFlags);
    catalogue.addTestControl(QStringLiteral("study_cycle_deferred_rebuilds"), deferRebuilds);
}

} // namespace kelvra::backend::cycle
