// The import of a cycle file ("import_study_group"): the document a client sends is
// outside input (any client can send any JSON), so it is checked here on its own terms,
// whatever the app's reader repaired: size, format, version, types, caps, lengths and
// https-only links, else "invalid_file". The group is created for the caller through the
// engine's builders, in one transaction; the routine replaces the caller's own only when
// asked.

#include "local_backend/rpc/study_cycle_exchange.h"
#include "local_backend/rpc/study_cycle_plan.h"
#include "local_backend/rpc/study_cycle_procedures.h"
#include "local_backend/services/seed_files.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace kelvra::backend::cycle {

namespace {

// Measured on the document as toJsonBytes writes it out again, not on the bytes the client sent.
constexpr qint64 kImportMaxBytes = 1'048'576;
constexpr int kImportMaxTopics = 150;
// Shared by the whole document, on top of kImportMaxTopics for one subject. Five subjects of 150
// topics use 750 of it, so a sixth may bring at most 50.
constexpr int kImportTopicBudget = 800;
constexpr int kImportMaxSubjectCommitments = 7;
constexpr int kImportMaxWindows = 21;

// Being noreturn lets fileChoice end on this call without a return value after it.
[[noreturn]] void invalidFile() { throw RpcError(QStringLiteral("invalid_file")); }

// A missing key and an explicit null look the same to the callers, which is how optional values
// are told from wrong ones. The result points into the object or at the shared null, so the object
// must outlive it.
const Json &field(const Json &object, const char *key)
{
    static const Json kNull;
    const auto it = object.find(key);
    return it == object.end() ? kNull : *it;
}

// Takes JSON integers alone: 2.0, "2", true and null are all refused. A null refusal is also what
// makes a field required, since a missing key arrives here as null.
int fileInt(const Json &v, int lo, int hi)
{
    if (!v.is_number_integer())
        invalidFile();
    // Unsigned values are compared as unsigned: one above the qint64 maximum would turn negative
    // when read as qint64 and pass the test against hi.
    if (v.is_number_unsigned() ? v.get<std::uint64_t>() > std::uint64_t(hi) : (v.get<qint64>() < lo || v.get<qint64>() > hi))
        invalidFile();
    return int(v.get<qint64>());
}

// The fallback is for an absent or null key. A value of the wrong type still fails the whole file
// instead of being replaced by the caller's default.
std::optional<int> optionalFileInt(const Json &object, const char *key, int lo, int hi)
{
    const Json &v = field(object, key);
    return v.is_null() ? std::nullopt : std::optional<int>(fileInt(v, lo, hi));
}

// A text of 1..max UTF-16 units after trimming.
QString fileText(const Json &v, int max)
{
    if (!v.is_string())
        invalidFile();
    const QString t = QString::fromStdString(v.get<std::string>()).trimmed();
    // The length is taken after trimming, so padding does not count against max, and a text of
    // spaces fails like an empty one.
    if (t.isEmpty() || t.size() > max)
        invalidFile();
    return t;
}

// A blank string that is present is refused by fileText and does not become nullopt; callers'
// value_or defaults therefore stand for an absent or null key.
std::optional<QString> optionalFileText(const Json &object, const char *key, int max)
{
    const Json &v = field(object, key);
    return v.is_null() ? std::nullopt : std::optional<QString>(fileText(v, max));
}

// The match is exact, so "Weekly" fails where "weekly" passes. The fallback is returned without
// being looked up in allowed, so a caller must pass one that the later steps know.
QString fileChoice(const Json &object, const char *key, std::initializer_list<const char *> allowed, const char *fallback)
{
    const Json &v = field(object, key);
    if (v.is_null())
        return QString::fromLatin1(fallback);
    const QString t = fileText(v, 40);
    for (const char *a : allowed)
        if (t == QLatin1String(a))
            return t;
    invalidFile();
}

// Weekday and minutes are required, intent and frequency have defaults. The default frequency
// differs by caller: "weekly" for a subject's commitments, "auto" for the exam event.
ImportCommitment fileCommitment(const Json &c, const char *defaultFrequency)
{
    if (!c.is_object())
        invalidFile();
    ImportCommitment out;
    out.weekday = fileInt(field(c, "weekday"), 0, 6);
    out.minutes = fileInt(field(c, "minutes"), 15, 360);
    out.intent = fileChoice(c, "intent", {"teoria", "questoes", "revisao", "correcao", "resumo", "simulado"}, "questoes");
    out.frequency = fileChoice(c, "frequency", {"weekly", "biweekly", "monthly", "auto"}, defaultFrequency);
    return out;
}

ImportTopic fileTopic(const Json &t)
{
    if (!t.is_object())
        invalidFile();
    ImportTopic out;
    out.draft.name = fileText(field(t, "name"), 80);
    out.draft.size = optionalFileInt(t, "size", 1, 4).value_or(2);
    out.draft.priority = optionalFileInt(t, "priority", 1, 3).value_or(2);
    out.draft.note = optionalFileText(t, "note", 280).value_or(QString());
    if (const auto link = optionalFileText(t, "link", 300)) {
        static const QRegularExpression kHttps(QStringLiteral("^https://\\S+$"));
        // linkValue serves as a second test here; what is stored is the trimmed text of the file,
        // not linkValue's result. The pattern is case-sensitive and allows no inner whitespace.
        if (!kHttps.match(*link).hasMatch() || !linkValue(*link))
            invalidFile();
        out.draft.link = *link;
    }
    // A value such as 1 or "true" fails the file, so that a topic meant as archived does not
    // quietly come in as active.
    const Json &archived = field(t, "archived");
    if (!archived.is_null() && !archived.is_boolean())
        invalidFile();
    out.archived = archived.is_boolean() && archived.get<bool>();
    return out;
}

// budget is the number of topics the document may still bring. It is passed by reference and
// lowered here, so the subjects must be read one after another with the same variable.
ImportSubject fileSubject(const Json &s, int &budget)
{
    if (!s.is_object())
        invalidFile();
    ImportSubject out;
    out.draft.name = fileText(field(s, "name"), 60);
    // Weights and difficulties are on 1..10 whatever "scale" the document declares: the
    // app's reader converted older files already, and converting again would double them.
    out.draft.weight = optionalFileInt(s, "weight", 1, 10).value_or(6);
    out.draft.difficulty = optionalFileInt(s, "difficulty", 1, 10).value_or(6);
    out.lockedMinutesWeek = optionalFileInt(s, "lockedMinutesWeek", 15, 3000);
    out.draft.sessions = optionalFileInt(s, "sessionsPerRound", 1, 20);
    out.draft.blockMinutes = optionalFileInt(s, "blockMinutes", 25, 90);
    if (out.draft.blockMinutes && !validBlockMinutes(*out.draft.blockMinutes))
        invalidFile();
    out.draft.examPhase = optionalFileInt(s, "examPhase", 2, 2);
    const Json &commitments = field(s, "commitments");
    if (!commitments.is_null()) {
        // Too many commitments make the file invalid, while too many topics below have an error
        // code of their own.
        if (!commitments.is_array() || commitments.size() > kImportMaxSubjectCommitments)
            invalidFile();
        for (const Json &c : commitments)
            out.commitments.push_back(fileCommitment(c, "weekly"));
    }
    const Json &topics = field(s, "topics");
    if (!topics.is_null() && !topics.is_array())
        invalidFile();
    if (topics.is_array()) {
        // Both caps are tested before any topic is read, so an oversized list is refused without
        // parsing it. With 50 left in the budget, a list of 51 fails even though it is under the
        // cap for one subject.
        if (int(topics.size()) > kImportMaxTopics || int(topics.size()) > budget)
            throw RpcError(QStringLiteral("topic_limit_reached"));
        budget -= int(topics.size());
        for (const Json &t : topics)
            out.topics.push_back(fileTopic(t));
    }
    return out;
}

// Checks shape and ranges, not how a window's start and end or two windows relate: checkedWindows
// looks at the list in createFromDocument, when the routine is applied. Minute 1440 is the
// midnight that ends the day.
std::vector<Window> fileWindows(const Json &list)
{
    if (!list.is_array() || list.size() > kImportMaxWindows)
        invalidFile();
    std::vector<Window> out;
    for (const Json &w : list) {
        if (!w.is_object())
            invalidFile();
        out.push_back({fileInt(field(w, "weekday"), 0, 6), fileInt(field(w, "start_minute"), 0, 1440),
                       fileInt(field(w, "end_minute"), 0, 1440), optionalFileText(w, "label", 60).value_or(QString())});
    }
    return out;
}

// Builds a new object from the five known keys, so anything else the client put in is dropped. An
// empty object is a valid result and still counts as present for documentHasRoutine.
Json filePreferences(const Json &p)
{
    if (!p.is_object())
        invalidFile();
    Json out = Json::object();
    auto pick = [&](const char *key, std::initializer_list<int> allowed) {
        // The range 0..1439 is the one dayStartMinute needs, up to 23:59. The other keys are
        // narrowed by their lists; an empty list means that the range alone decides.
        const auto v = optionalFileInt(p, key, 0, 1439);
        if (!v)
            return;
        if (allowed.size() && std::find(allowed.begin(), allowed.end(), *v) == allowed.end())
            invalidFile();
        out[key] = *v;
    };
    pick("blockMinutes", {25, 30, 45, 50, 60, 90});
    pick("breakMinutes", {5, 10, 15, 20});
    pick("dayStartMinute", {});
    pick("reviewMinutes", {10, 15, 20, 30});
    pick("sessionGroupBlocks", {1, 2, 3, 4});
    return out;
}

} // namespace

// Works without the database, so the library can use it to show a stored file or to check a seeded
// one as well as to import. It stops at the first problem and returns no partial document.
ImportDocument readCycleDocument(const Json &file)
{
    if (!file.is_object() || qint64(toJsonBytes(file).size()) > kImportMaxBytes)
        invalidFile();
    // One comparison covers a missing key, a wrong type and a wrong name, since a null or a number
    // never equals the string.
    if (field(file, "format") != Json("kvx"))
        invalidFile();
    (void)fileInt(field(file, "version"), 1, 3);
    const Json &g = field(file, "group");
    if (!g.is_object())
        invalidFile();
    ImportDocument doc;
    doc.group.label = fileText(field(g, "label"), 40);
    doc.group.focusKind = fileChoice(g, "focusKind", {"olympiad", "enem", "custom"}, "custom");
    // For the other kinds the id is not even read, so a leftover value there, malformed or not,
    // has no effect.
    if (doc.group.focusKind == QLatin1String("olympiad"))
        doc.group.focusOlympiadId = optionalFileText(g, "focusOlympiadId", 80).value_or(QString());
    doc.group.icon = optionalFileText(g, "iconName", 40).value_or(QStringLiteral("target"));
    static const QRegularExpression kHex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    doc.group.color = optionalFileText(g, "colorHex", 7).value_or(QString::fromLatin1(kDefaultColor));
    // The default colour passes through this test too, so kDefaultColor must keep the form # and
    // six hex digits, or files without a colour would be refused.
    if (!kHex.match(doc.group.color).hasMatch())
        invalidFile();
    doc.group.templateSlug = optionalFileText(g, "templateSlug", 80).value_or(QString());
    if (const auto date = optionalFileText(g, "targetDate", 10)) {
        try {
            // checkedDate throws an RpcError of its own; it is turned into the code that the rest
            // of the file's checks use.
            doc.group.targetDate = checkedDate(*date);
        } catch (const RpcError &) {
            invalidFile();
        }
    }
    doc.group.weight = optionalFileInt(g, "weight", 1, 10).value_or(5);
    doc.group.mode = fileChoice(g, "mode", {"planejado", "rodizio", "lista"}, "planejado");
    doc.phaseMode = fileChoice(g, "phaseMode", {"auto", "off"}, "auto");
    doc.examMinutes = optionalFileInt(g, "examMinutes", 15, 360);
    if (const Json &exam = field(g, "examEvent"); !exam.is_null())
        doc.examEvent = fileCommitment(exam, "auto");

    const Json &subjects = field(g, "subjects");
    // A cycle needs at least one subject. submitProc looks for the empty list before calling this,
    // to answer with its own code.
    if (!subjects.is_array() || subjects.empty())
        invalidFile();
    if (subjects.size() > std::size_t(kMaxSubjectsPerGroup))
        throw RpcError(QStringLiteral("subject_limit_reached"));
    int budget = kImportTopicBudget;
    for (const Json &s : subjects) {
        doc.subjects.push_back(fileSubject(s, budget));
        // The exam event is left out of this sum, which matches the is_exam = 0 count it is added
        // to in createFromDocument.
        doc.commitments += int(doc.subjects.back().commitments.size());
    }

    const Json &routineValue = field(file, "routine");
    if (!routineValue.is_null() && !routineValue.is_object())
        invalidFile();
    // The routine's keys may sit under "routine" or at the top level. Once "routine" is an object,
    // the top-level ones are ignored; the two places are not merged.
    const Json &routine = routineValue.is_object() ? routineValue : file;
    if (const Json &w = field(routine, "windows"); !w.is_null())
        doc.windows = fileWindows(w);
    if (const Json &days = field(routine, "dailyMinutes"); !days.is_null()) {
        if (!days.is_array() || days.size() > 7)
            invalidFile();
        // Days the list leaves out become 0 minutes and a repeated weekday keeps its last value.
        // Weekday 1 with 120 and weekday 3 with 60 give {0, 120, 0, 60, 0, 0, 0}; an empty list
        // gives seven zeros and still replaces the availability.
        std::array<int, 7> minutes{};
        for (const Json &d : days) {
            if (!d.is_object())
                invalidFile();
            minutes[std::size_t(fileInt(field(d, "weekday"), 0, 6))] = fileInt(field(d, "minutes"), 0, 960);
        }
        doc.dailyMinutes = minutes;
    }
    if (const Json &p = field(routine, "preferences"); !p.is_null())
        doc.preferences = filePreferences(p);
    return doc;
}

namespace {

// The next exam of an olympiad in the seeded calendar, on or after today.
QString nextOlympiadExam(Database &db, const QString &olympiadId, const QDate &today)
{
    // The calendar names olympiads by slug while the group holds the id, hence this lookup. An
    // unknown id gives an empty string, the same answer as when no exam lies ahead.
    const auto row = db.one(QStringLiteral("SELECT slug FROM olympiads WHERE id = ?"), {olympiadId});
    if (!row)
        return {};
    const QString slug = readString(*row, "slug");
    // Stays invalid until the first match, which is then taken without comparing. Later matches
    // win only if they are earlier, so neither the years nor the events need to be in order.
    QDate best;
    const Json &years = readObject(seed::calendar(), "years");
    for (const auto &[year, events] : years.items()) {
        if (!events.is_array())
            continue;
        for (const Json &e : events) {
            if (readString(e, "olympiad") != slug || readString(e, "type") != QLatin1String("prova"))
                continue;
            const QDate d = QDate::fromString(readString(e, "start_date").left(10), Qt::ISODate);
            if (d.isValid() && d >= today && (!best.isValid() || d < best))
                best = d;
        }
    }
    return best.isValid() ? best.toString(Qt::ISODate) : QString();
}

// For the exam the intent is always stored as "simulado", whatever intent the file gave and
// fileCommitment accepted.
void insertCommitment(Database &db, const QString &uid, const QString &groupId, const QString &subjectId, const ImportCommitment &c,
                      bool exam)
{
    db.exec(QStringLiteral("INSERT INTO study_commitments(id, user_id, group_id, subject_id, weekday, minutes, intent, frequency, is_exam) "
                           "VALUES (?,?,?,?,?,?,?,?,?)"),
            {newId(), uid, groupId, subjectId, c.weekday, c.minutes, exam ? QStringLiteral("simulado") : c.intent, c.frequency,
             exam ? 1 : 0});
}

void applyImportedPreferences(Database &db, const QString &uid, const Json &prefs)
{
    // The column names are pasted into the SQL below, so they come from this fixed table and not
    // from the file; the values are bound.
    static const std::pair<const char *, const char *> kColumns[] = {
        {"blockMinutes", "block_minutes"}, {"breakMinutes", "break_minutes"}, {"dayStartMinute", "day_start_minute"},
        {"reviewMinutes", "review_minutes"}, {"sessionGroupBlocks", "session_group_blocks"}};
    // Keys the file lacks keep the student's value. UPDATE adds no row, so this relies on the
    // user's preferences row being there already.
    for (const auto &[key, column] : kColumns)
        if (prefs.contains(key))
            db.exec(QStringLiteral("UPDATE study_cycle_preferences SET %1 = ? WHERE user_id = ?").arg(QLatin1String(column)),
                    {prefs[key].get<int>(), uid});
}

} // namespace

// doc is taken by value because the olympiad and the target date are settled here. The limit,
// window and olympiad checks come before the transaction, and all writes are inside it.
CreatedGroup createFromDocument(RpcCall &call, const QString &uid, ImportDocument doc, bool withRoutine,
                                const std::function<void(Database &, const CreatedGroup &)> &inside)
{
    Database &db = call.db;

    const int existing = int(db.scalar(QStringLiteral("SELECT count(*) FROM study_commitments WHERE user_id = ? AND is_exam = 0"), {uid})
                                 .toLongLong());
    if (existing + doc.commitments > kMaxCommitments)
        throw RpcError(QStringLiteral("commitment_limit_reached"));
    std::vector<Window> windows;
    // Checked only when the routine is to be applied, so overlapping windows do not block an
    // import that leaves the routine out.
    if (withRoutine && doc.windows)
        windows = checkedWindows(*doc.windows); // too_many_windows, overlapping_windows

    CreatedGroup out;
    if (!doc.group.focusOlympiadId.isEmpty()) {
        // An unknown olympiad is no error: the group is made without it and olympiadMissing tells
        // the client. The table test comes first because the query would fail on a missing table.
        const bool known = db.tableExists(QStringLiteral("olympiads"))
            && db.one(QStringLiteral("SELECT id FROM olympiads WHERE id = ?"), {doc.group.focusOlympiadId}).has_value();
        if (!known) {
            doc.group.focusOlympiadId.clear();
            out.olympiadMissing = true;
        } else if (doc.group.targetDate.isEmpty()) {
            // A date in the file wins. Library files have theirs removed before they are stored,
            // so installs of those get the next exam here.
            doc.group.targetDate = nextOlympiadExam(db, doc.group.focusOlympiadId, StudyClock::at(call.now).today);
        }
    }

    db.transaction([&] {
        const QString groupId = createGroup(db, uid, doc.group);
        out.groupId = groupId;
        // Without examMinutes the column is set to NULL, which the coalesce for the exam event
        // below depends on.
        db.exec(QStringLiteral("UPDATE study_groups SET phase_mode = ?, exam_minutes = ? WHERE id = ?"),
                {doc.phaseMode, doc.examMinutes ? QVariant(*doc.examMinutes) : QVariant(), groupId});
        for (const ImportSubject &s : doc.subjects) {
            const QString subjectId = createSubject(db, uid, groupId, s.draft);
            ++out.subjects;
            // Added even for a subject without topics, so that topicIds keeps the same indexes as
            // doc.subjects; installProc looks topics up by those indexes.
            out.topicIds.emplace_back();
            if (s.lockedMinutesWeek)
                db.exec(QStringLiteral("UPDATE study_subjects SET locked_minutes_week = ? WHERE id = ?"), {*s.lockedMinutesWeek, subjectId});
            for (const ImportTopic &t : s.topics) {
                const QString topicId = createTopic(db, uid, subjectId, t.draft);
                out.topicIds.back().push_back(topicId);
                ++out.topics;
                if (t.archived)
                    db.exec(QStringLiteral("UPDATE study_topics SET is_archived = 1 WHERE id = ?"), {topicId});
            }
            for (const ImportCommitment &c : s.commitments)
                insertCommitment(db, uid, groupId, subjectId, c, false);
        }
        if (doc.examEvent) {
            const QString examSubject = newId();
            // The exam hangs on a subject and an implicit topic of its own. They are inserted
            // directly and left out of the counts and topicIds, so those still describe the file's
            // own subjects. Order 999 places the subject after the ordinary ones.
            db.exec(QStringLiteral("INSERT INTO study_subjects(id, user_id, group_id, name, is_exam, display_order) VALUES (?,?,?,?,1,999)"),
                    {examSubject, uid, groupId, QStringLiteral("Simulado")});
            db.exec(QStringLiteral("INSERT INTO study_topics(id, user_id, subject_id, name, is_implicit, display_order) VALUES (?,?,?,?,1,-1)"),
                    {newId(), uid, examSubject, QStringLiteral("Simulado")});
            insertCommitment(db, uid, groupId, examSubject, *doc.examEvent, true);
            // Fills a gap and overrides nothing: a file with examMinutes 240 and an event of 180
            // keeps 240, and without examMinutes the group gets 180.
            db.exec(QStringLiteral("UPDATE study_groups SET exam_minutes = coalesce(exam_minutes, ?) WHERE id = ?"),
                    {doc.examEvent->minutes, groupId});
        }
        if (withRoutine) {
            // Only the parts the file carries replace the student's own.
            if (doc.preferences.is_object())
                applyImportedPreferences(db, uid, doc.preferences);
            if (doc.windows)
                (void)saveWindows(db, uid, windows, loadPrefs(db, uid).syncTimerGoal);
            if (doc.dailyMinutes) {
                int minutes[7];
                std::copy(doc.dailyMinutes->begin(), doc.dailyMinutes->end(), minutes);
                (void)saveAvailability(db, uid, minutes, loadPrefs(db, uid).syncTimerGoal);
            }
        }
        // By now all topic ids are known, and the round is not yet rebuilt. Marks that the
        // callback sets on topics are therefore in place when rebuildRound runs.
        if (inside)
            inside(db, out);
        rebuildRound(db, uid, call.now);
    });
    return out;
}

namespace {

Json importStudyGroup(RpcCall &call, const QString &uid)
{
    ImportDocument doc = readCycleDocument(call.params["p_file"]);
    // Compared with a JSON true, so 1 or "true" leaves the routine alone; replacing the student's
    // own takes an explicit yes.
    const bool withRoutine = call.params.value("p_apply_routine", Json(false)) == Json(true);
    const CreatedGroup made = createFromDocument(call, uid, std::move(doc), withRoutine);
    return Json{{"group_id", made.groupId}, {"subjects", made.subjects}, {"topics", made.topics},
                {"olympiad_missing", made.olympiadMissing}};
}

} // namespace

void registerCycleExchange(ApiCatalogue &catalogue)
{
    catalogue.addProcedure(QStringLiteral("import_study_group"),
                           {{QStringLiteral("p_file")}, {QStringLiteral("p_apply_routine"), false}}, cycleWrite(importStudyGroup));
}

} // namespace kelvra::backend::cycle
