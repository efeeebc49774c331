// The shared-cycle library: published cycles (library_items) with their stored cycle
// file, and who installed what (library_installs), both closed to REST. Every procedure
// acts for the caller's token: a pending item is seen only by its author or a maker;
// only a maker publishes at once (verified, as "Kelvra") and sets any status; an author
// may only take their own item off. Search values are bound (LIKE wildcards escaped), the
// order comes from a fixed list and the page is clamped. A submitted file is checked as an
// import is, after its exam date and signature were dropped.

#include "local_backend/rpc/study_cycle_exchange.h"
#include "local_backend/rpc/study_cycle_procedures.h"
#include "local_backend/services/seed_files.h"

#include <QSet>
#include <algorithm>

namespace kelvra::backend::cycle {

namespace {

// The same size as the import's cap, but tested on the raw file so that the author gets
// "file_too_large" instead of "invalid_file".
constexpr qint64 kLibraryFileMaxBytes = 1'048'576;
constexpr int kLibraryPendingLimit = 3;
constexpr int kLibraryTitleMax = 60;
constexpr int kLibraryDescriptionMax = 600;
constexpr int kLibraryTagMax = 30;
constexpr int kLibraryTagCount = 6;
constexpr int kLibraryLimitMax = 50;
// The two settings have opposite defaults: uploads are open while theirs is unset, and the
// publishing one grants nothing until it is "1".
const char kUploadsSetting[] = "study_cycle_library_uploads_enabled";
const char kPublishSetting[] = "study_cycle_library_can_publish";

// Serves both as the list a submission is checked against and as the set of counters that a search
// starts at zero.
const QStringList &libraryCategories()
{
    static const QStringList k{QStringLiteral("enem"),     QStringLiteral("vestibular"), QStringLiteral("olimpiada"),
                               QStringLiteral("concurso"), QStringLiteral("escola"),     QStringLiteral("outros")};
    return k;
}

// Also used by visibleItem for an item the caller may not see, so that answer is the same as for
// an id that does not exist.
[[noreturn]] void notFound() { throw RpcError(QStringLiteral("library_item_not_found")); }

// The maker role: a seeded e-mail, or every account while the test control's
// "can_publish" setting is on.
bool isMaker(Database &db, const Caller &caller)
{
    if (db.setting(QLatin1String(kPublishSetting)).value_or(QString()) == QLatin1String("1"))
        return true;
    // The stored addresses are lowercased on insert and the caller's is lowercased here, so letter
    // case does not matter. A caller without an e-mail is no maker and is not looked up.
    return !caller.email.isEmpty()
        && db.one(QStringLiteral("SELECT 1 FROM library_makers WHERE email = lower(?)"), {caller.email}).has_value();
}

bool uploadsOpen(Database &db)
{
    // An unset value counts as open; a value other than "1" closes uploads for makers too.
    return db.setting(QLatin1String(kUploadsSetting)).value_or(QStringLiteral("1")) == QLatin1String("1");
}

// LIKE wildcards of a typed text made literal (escape character "\").
QString likePattern(const QString &text)
{
    // Lowercased by Qt as searchText is, because SQLite's LIKE folds ASCII letters alone and would
    // miss accented capitals.
    QString escaped = text.toLower();
    // The backslash must go first, or the ones added for % and _ would be doubled in turn. The
    // text 50%_a ends up as %50\%\_a%.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString searchText(const QString &title, const QString &description, const QStringList &tags)
{
    // Stored with the item, so whatever writes a title, description or tags has to build it again.
    // The line breaks keep a search from matching across the end of one part and the start of the
    // next, unless it holds a line break itself.
    return (title + QLatin1Char('\n') + description + QLatin1Char('\n') + tags.join(QLatin1Char('\n'))).toLower();
}

Json tagsOf(const Json &row)
{
    // Tags that do not parse, or are no array, give an empty list, so one bad row does not fail a
    // whole search page.
    const auto parsed = parseJson(readString(row, "tags").toUtf8());
    Json out = Json::array();
    if (parsed && parsed->is_array())
        for (const Json &t : *parsed)
            if (t.is_string())
                out.push_back(t);
    return out;
}

Json itemJson(const Json &row, bool installed)
{
    // This is what clients see of a row. The file, the author's id and e-mail and the review note
    // are left out, so a new column stays private until it is added here. The 0/1 columns become
    // booleans.
    return Json{{"id", readString(row, "id")},
                {"slug", readString(row, "slug")},
                {"title", readString(row, "title")},
                {"description", readString(row, "description")},
                {"category", readString(row, "category")},
                {"tags", tagsOf(row)},
                {"author_kind", readString(row, "author_kind")},
                {"author_name", readString(row, "author_name")},
                {"is_verified", readInt(row, "is_verified") != 0},
                {"mode", readString(row, "mode")},
                {"icon_name", readString(row, "icon_name")},
                {"color_hex", readString(row, "color_hex")},
                {"subjects_count", readInt(row, "subjects_count")},
                {"topics_count", readInt(row, "topics_count")},
                {"has_routine", readInt(row, "has_routine") != 0},
                {"downloads_count", readInt(row, "downloads_count")},
                {"status", readString(row, "status")},
                {"installed", installed}};
}

Json storedFile(const Json &row)
{
    // Only the JSON syntax is tested here; callers pass the result to readCycleDocument for the
    // rest.
    const auto file = parseJson(readString(row, "file").toUtf8());
    if (!file)
        throw RpcError(QStringLiteral("invalid_file"));
    return *file;
}

// The item as the caller may see it: published, or pending for its author and the makers.
Json visibleItem(RpcCall &call, const QString &uid)
{
    const std::optional<QString> id = textParam(call.params, "p_id");
    if (!id)
        notFound();
    const auto row = call.db.one(QStringLiteral("SELECT * FROM library_items WHERE id = ?"), {*id});
    if (!row)
        notFound();
    const QString status = readString(*row, "status");
    if (status == QLatin1String("published"))
        return *row;
    // Removed and rejected items fall through to notFound for everyone, their author and the
    // makers included.
    if (status == QLatin1String("pending") && (readString(*row, "author_id") == uid || isMaker(call.db, call.caller)))
        return *row;
    notFound();
}

bool installedBy(Database &db, const QString &itemId, const QString &uid)
{
    // A user can have several rows for one item, one for each group made from it; a single one is
    // enough.
    return db.one(QStringLiteral("SELECT 1 FROM library_installs WHERE item_id = ? AND user_id = ?"), {itemId, uid}).has_value();
}

// Works with two filters. The text, tag and verified conditions form the common one, used for the
// category counts; the chosen category is added for the items and the total. Picking a category
// therefore leaves the counts beside the others unchanged.
Json searchProc(RpcCall &call, const QString &uid)
{
    const Json &p = call.params;
    // The conditions are fixed texts and typed values go into args. Each placeholder must be added
    // in the same order as its value.
    QStringList where{QStringLiteral("status = 'published'")};
    SqlArgs args;
    if (const auto q = textParam(p, "p_query"); q && !q->trimmed().isEmpty()) {
        where << QStringLiteral("search_text LIKE ? ESCAPE '\\'");
        args.push_back(likePattern(q->trimmed()));
    }
    if (const auto tag = textParam(p, "p_tag"); tag && !tag->isEmpty()) {
        where << QStringLiteral("EXISTS (SELECT 1 FROM json_each(library_items.tags) WHERE json_each.value = ?)");
        // Compared with whole elements of the stored tag array, so "mat" does not find
        // "matematica", and the case must match too.
        args.push_back(*tag);
    }
    if (boolParam(p, "p_verified_only"))
        where << QStringLiteral("is_verified = 1");
    const QString common = where.join(QStringLiteral(" AND "));

    // GROUP BY returns no row for an empty category, so the known ones start at 0 and the client
    // gets a number for each.
    Json categories = Json::object();
    for (const QString &c : libraryCategories())
        categories[c.toStdString()] = 0;
    for (const Json &r : call.db.rows(QStringLiteral("SELECT category, count(*) AS n FROM library_items WHERE %1 GROUP BY category").arg(common), args))
        categories[readString(r, "category").toStdString()] = readInt(r, "n");

    QString filtered = common;
    SqlArgs filteredArgs = args;
    // A category that does not exist is no error; it simply matches nothing.
    if (const auto category = textParam(p, "p_category"); category && !category->isEmpty()) {
        filtered += QStringLiteral(" AND category = ?");
        filteredArgs.push_back(*category);
    }
    // Any other sort value falls back to the most downloaded. Ending both orders with the id keeps
    // rows that tie in a fixed order, so paging by offset neither repeats nor skips them.
    const QString order = textParam(p, "p_sort") == QStringLiteral("recent") ? QStringLiteral("created_at DESC, id")
                                                                              : QStringLiteral("downloads_count DESC, created_at DESC, id");
    // Values out of range are pulled in, not refused: a limit of 0 becomes 1 and 500 becomes 50, a
    // missing one is 20, and a negative offset becomes 0.
    const qint64 limit = std::clamp<qint64>(intParam(p, "p_limit", "invalid_limit").value_or(20), 1, kLibraryLimitMax);
    const qint64 offset = std::max<qint64>(intParam(p, "p_offset", "invalid_offset").value_or(0), 0);
    const qint64 total = call.db.scalar(QStringLiteral("SELECT count(*) FROM library_items WHERE %1").arg(filtered), filteredArgs).toLongLong();
    SqlArgs pageArgs = filteredArgs;
    // The limit goes before the offset, as the placeholders at the end of the query do.
    pageArgs.push_back(limit);
    pageArgs.push_back(offset);
    Json items = Json::array();
    for (const Json &r : call.db.rows(QStringLiteral("SELECT * FROM library_items WHERE %1 ORDER BY %2 LIMIT ? OFFSET ?").arg(filtered, order), pageArgs))
        items.push_back(itemJson(r, installedBy(call.db, readString(r, "id"), uid)));
    // With 45 matches, offset 20 and 20 items the test is 45 > 40, so there is more; offset 40
    // with the last 5 gives 45 > 45 and ends the list.
    const bool hasMore = total > offset + qint64(items.size());
    return Json{{"items", items}, {"has_more", hasMore}, {"categories", categories}};
}

// The subjects and topics of a stored file, in the order the install's indexes use.
Json outlineJson(const ImportDocument &doc)
{
    // A topic's place in these arrays is what the client sends back as "s" and "t" in p_known.
    // Sorting or filtering here would make installProc mark the wrong topics.
    Json subjects = Json::array();
    for (const ImportSubject &s : doc.subjects) {
        Json topics = Json::array();
        for (const ImportTopic &t : s.topics)
            topics.push_back(Json{{"name", t.draft.name}, {"size", t.draft.size}, {"priority", t.draft.priority}});
        subjects.push_back(Json{{"name", s.draft.name},
                                {"difficulty", s.draft.difficulty},
                                {"weight", s.draft.weight},
                                {"is_exam_phase_2", s.draft.examPhase.value_or(0) == 2},
                                {"topics", topics}});
    }
    return subjects;
}

Json itemProc(RpcCall &call, const QString &uid)
{
    const Json row = visibleItem(call, uid);
    // The stored file is read through the full check again, so a file that no longer meets the
    // rules fails here with the import's error codes.
    const ImportDocument doc = readCycleDocument(storedFile(row));
    Json out = itemJson(row, installedBy(call.db, readString(row, "id"), uid));
    out["subjects"] = outlineJson(doc);
    if (doc.examMinutes)
        out["exam_minutes"] = *doc.examMinutes;
    // True for the same people statusProc lets act: the author, who may remove the item, and the
    // makers.
    out["can_manage"] = readString(row, "author_id") == uid || isMaker(call.db, call.caller);
    return out;
}

Json accessProc(RpcCall &call, const QString &)
{
    const bool uploads = uploadsOpen(call.db);
    // A maker cannot publish while uploads are closed either, in line with submitProc, which tests
    // the setting before it looks at the role.
    return Json{{"uploads_enabled", uploads}, {"can_publish", uploads && isMaker(call.db, call.caller)}};
}

Json statusProc(RpcCall &call, const QString &uid)
{
    const std::optional<QString> id = textParam(call.params, "p_id");
    // A call without an id gives no row and ends in notFound, like an unknown id.
    const auto row = id ? call.db.one(QStringLiteral("SELECT id, author_id, status FROM library_items WHERE id = ?"), {*id}) : std::nullopt;
    if (!row)
        notFound();
    const QString status = textParam(call.params, "p_status").value_or(QString());
    const bool maker = isMaker(call.db, call.caller);
    const bool author = readString(*row, "author_id") == uid;
    static const QStringList kMakerStatuses{QStringLiteral("published"), QStringLiteral("removed"), QStringLiteral("rejected")};
    // The maker rule comes first and applies to a maker's own items as well. Neither side can set
    // "pending", so an item does not return to the queue through this call. The present status is
    // not looked at.
    const bool allowed = maker ? kMakerStatuses.contains(status) : (author && status == QLatin1String("removed"));
    if (!allowed)
        throw RpcError(QStringLiteral("forbidden"));
    // The note is written every time: a change without p_note clears an earlier one, and a longer
    // note is cut to 280.
    call.db.exec(QStringLiteral("UPDATE library_items SET status = ?, review_note = ? WHERE id = ?"),
                 {status, textParam(call.params, "p_note").value_or(QString()).left(280), *id});
    return nullptr;
}

QStringList submittedTags(const Json &value)
{
    // Bad entries are dropped without an error, since tags are optional. The list [" Enem",
    // "enem", "x", 5] becomes ["enem"]: trimmed and lowercased, the repeat skipped, one letter too
    // short, the number ignored.
    QStringList out;
    if (!value.is_array())
        return out;
    for (const Json &t : value) {
        if (!t.is_string())
            continue;
        // Cut before the duplicate test, so two long tags that share their first 30 characters
        // count as one.
        const QString tag = QString::fromStdString(t.get<std::string>()).trimmed().toLower().left(kLibraryTagMax);
        if (tag.size() >= 2 && !out.contains(tag))
            out << tag;
        if (out.size() == kLibraryTagCount)
            break;
    }
    return out;
}

bool documentHasRoutine(const ImportDocument &doc)
{
    // An empty window list does not count as a routine, while daily minutes or a preferences
    // object do, even if empty. An exam event alone does not count either.
    if ((doc.windows && !doc.windows->empty()) || doc.dailyMinutes || doc.preferences.is_object())
        return true;
    return std::any_of(doc.subjects.begin(), doc.subjects.end(), [](const ImportSubject &s) { return !s.commitments.empty(); });
}

QString authorNameOf(Database &db, const Caller &caller)
{
    // Takes the profile's username, then the part of the e-mail before the @, then a generic word,
    // so the item never has an empty author. The name is copied into the item and does not follow
    // later changes of the profile.
    if (db.tableExists(QStringLiteral("user_profiles")))
        if (const auto r = db.one(QStringLiteral("SELECT username FROM user_profiles WHERE user_id = ?"), {caller.userId}))
            if (const QString name = readString(*r, "username"); !name.isEmpty())
                return name;
    const QString local = caller.email.section(QLatin1Char('@'), 0, 0);
    return local.isEmpty() ? QStringLiteral("estudante") : local;
}

// A cycle file without what never travels to the library: the exam date, the signature
// and, unless the routine goes along, every part of the routine.
Json cleanedFile(Json file, bool includeRoutine)
{
    // Works on its own copy, before the file is checked, so a part that is taken out cannot make
    // the submission fail. Erasing a missing key does nothing.
    if (!file.is_object())
        throw RpcError(QStringLiteral("invalid_file"));
    file.erase("exportedBy");
    // The type tests are needed because erase throws on a value that is no object. A group of the
    // wrong type is left as it is, for readCycleDocument to refuse.
    if (file.contains("group") && file["group"].is_object()) {
        Json &g = file["group"];
        g.erase("targetDate");
        if (!includeRoutine) {
            g.erase("examEvent");
            if (g.contains("subjects") && g["subjects"].is_array())
                for (Json &s : g["subjects"])
                    if (s.is_object())
                        s.erase("commitments");
        }
    }
    if (!includeRoutine)
        for (const char *key : {"routine", "windows", "dailyMinutes", "preferences"})
            file.erase(key);
    return file;
}

// The short fields and the ownership tests come first, the file after them and the limit on
// pending items last, so the client gets the first error in that order. Nothing is written until
// all have passed.
Json submitProc(RpcCall &call, const QString &uid)
{
    Database &db = call.db;
    const Json &p = call.params;
    if (!uploadsOpen(db))
        throw RpcError(QStringLiteral("library_uploads_disabled"));
    const QString title = textParam(p, "p_title").value_or(QString()).trimmed();
    if (title.size() < 3 || title.size() > kLibraryTitleMax)
        throw RpcError(QStringLiteral("library_invalid_title"));
    const QString category = textParam(p, "p_category").value_or(QString());
    if (!libraryCategories().contains(category))
        throw RpcError(QStringLiteral("library_invalid_category"));
    const QString description = textParam(p, "p_description").value_or(QString()).trimmed().left(kLibraryDescriptionMax);
    const std::optional<QString> sourceGroup = textParam(p, "p_source_group_id");
    // The group has to be the caller's own. It is stored as the item's source; the content comes
    // from p_file, not from the group.
    if (!sourceGroup || !db.one(QStringLiteral("SELECT 1 FROM study_groups WHERE id = ? AND user_id = ?"), {*sourceGroup, uid}))
        throw RpcError(QStringLiteral("forbidden"));
    const std::optional<QString> replaced = textParam(p, "p_item_id");
    // Replacing is for the author alone; being a maker does not help with somebody else's item.
    if (replaced && !db.one(QStringLiteral("SELECT 1 FROM library_items WHERE id = ? AND author_id = ?"), {*replaced, uid}))
        throw RpcError(QStringLiteral("forbidden"));

    const Json &raw = p.value("p_file", Json());
    // Measured before cleaning. The steps after this only take parts out, so the file cannot grow
    // past the cap again. A missing file arrives as null, passes here and is refused by
    // cleanedFile.
    if (qint64(toJsonBytes(raw).size()) > kLibraryFileMaxBytes)
        throw RpcError(QStringLiteral("file_too_large"));
    const bool includeRoutine = boolParam(p, "p_include_routine");
    const Json file = cleanedFile(raw, includeRoutine);
    const Json &subjects = file.value("group", Json::object()).value("subjects", Json());
    // Asked here because readCycleDocument would call an empty list "invalid_file". A missing list
    // still gets that code.
    if (subjects.is_array() && subjects.empty())
        throw RpcError(QStringLiteral("library_empty_cycle"));
    const ImportDocument doc = readCycleDocument(file); // invalid_file, the caps

    const bool maker = isMaker(db, call.caller);
    if (!maker) {
        // Items already published, rejected or removed do not count. With three waiting, the next
        // submission is refused.
        const qint64 pending = db.scalar(QStringLiteral("SELECT count(*) FROM library_items WHERE author_id = ? AND status = 'pending'"), {uid}).toLongLong();
        if (pending >= kLibraryPendingLimit)
            throw RpcError(QStringLiteral("library_pending_limit"));
    }
    const QStringList tags = submittedTags(p.value("p_tags", Json()));
    int topics = 0;
    for (const ImportSubject &s : doc.subjects)
        topics += int(s.topics.size());
    // A maker's item skips the queue and, in the insert below, is also marked verified and carries
    // the project's name instead of the account's.
    const QString status = maker ? QStringLiteral("published") : QStringLiteral("pending");
    const QString id = newId();
    db.transaction([&] {
        // A replacement is a new item: it has a new id and 0 downloads and, from an author who is
        // no maker, waits as pending again even if the old one was published. One transaction
        // keeps the old item from vanishing without its successor.
        if (replaced)
            db.exec(QStringLiteral("DELETE FROM library_items WHERE id = ?"), {*replaced});
        // The stored file is the cleaned one, not what the client sent. The mode, icon, colour and
        // counts are copied from the checked document, so listings need not parse the file.
        db.exec(QStringLiteral("INSERT INTO library_items(id, slug, author_id, author_kind, author_name, title, description, category, tags, "
                               "is_verified, mode, icon_name, color_hex, file, has_routine, subjects_count, topics_count, downloads_count, "
                               "status, search_text, source_group_id, created_at) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,?,?,?,?)"),
                {id, id.left(8), uid, maker ? QStringLiteral("kelvra") : QStringLiteral("user"),
                 maker ? QStringLiteral("Kelvra") : authorNameOf(db, call.caller), title, description, category,
                 QString::fromUtf8(toJsonBytes(Json(tags))), maker ? 1 : 0, doc.group.mode, doc.group.icon, doc.group.color,
                 QString::fromUtf8(toJsonBytes(file)), includeRoutine && documentHasRoutine(doc) ? 1 : 0, int(doc.subjects.size()), topics,
                 status, searchText(title, description, tags), *sourceGroup, stamp(call.now)});
    });
    return Json{{"id", id}, {"status", status}};
}

// Changes the document in memory with the caller's label and difficulties, has createFromDocument
// build the group from it, and marks the known topics from within that transaction. All parameters
// are checked before the first write.
Json installProc(RpcCall &call, const QString &uid)
{
    const Json row = visibleItem(call, uid);
    const Json &p = call.params;
    ImportDocument doc = readCycleDocument(storedFile(row));
    const QString title = readString(row, "title");
    const QString label = textParam(p, "p_label").value_or(QString()).trimmed();
    // A blank label falls back to the item's title. It is trimmed again after the cut, because the
    // 40th character may be a space.
    doc.group.label = (label.isEmpty() ? title : label).left(40).trimmed();

    if (const Json &difficulties = p.value("p_difficulties", Json()); !difficulties.is_null()) {
        // Entries go to the subjects by position. A shorter list is fine and leaves the later
        // subjects with the file's difficulty; a longer one has no subject to go to and is
        // refused.
        if (!difficulties.is_array() || difficulties.size() > doc.subjects.size())
            throw RpcError(QStringLiteral("invalid_difficulty"));
        for (std::size_t i = 0; i < difficulties.size(); ++i) {
            const Json &d = difficulties[i];
            // A number too large for qint64 comes out negative and fails the lower bound. A null
            // inside the list is refused too, so a subject in the middle cannot be skipped.
            if (!d.is_number_integer() || d.get<qint64>() < 1 || d.get<qint64>() > 10)
                throw RpcError(QStringLiteral("invalid_difficulty"));
            doc.subjects[i].draft.difficulty = int(d.get<qint64>());
        }
    }
    std::vector<std::pair<std::size_t, std::size_t>> known;
    if (const Json &marks = p.value("p_known", Json()); !marks.is_null()) {
        if (!marks.is_array())
            throw RpcError(QStringLiteral("invalid_known"));
        for (const Json &m : marks) {
            // An entry that is no object gives two nulls and fails the integer test below, instead
            // of throwing inside value().
            const Json s = m.is_object() ? m.value("s", Json()) : Json();
            const Json t = m.is_object() ? m.value("t", Json()) : Json();
            // The order of the tests matters: s must be known to be in range before it is used to
            // reach that subject's topics.
            if (!s.is_number_integer() || !t.is_number_integer() || s.get<qint64>() < 0 || t.get<qint64>() < 0
                || std::size_t(s.get<qint64>()) >= doc.subjects.size()
                || std::size_t(t.get<qint64>()) >= doc.subjects[std::size_t(s.get<qint64>())].topics.size())
                throw RpcError(QStringLiteral("invalid_known"));
            known.emplace_back(std::size_t(s.get<qint64>()), std::size_t(t.get<qint64>()));
        }
    }
    // The caller has to ask for it and the item has to be marked as bringing a routine; otherwise
    // the student's windows and preferences stay as they are.
    const bool withRoutine = boolParam(p, "p_apply_routine") && readInt(row, "has_routine") != 0;
    // Read before doc is moved into createFromDocument; after the move its mode can no longer be
    // relied on.
    const bool list = doc.group.mode == QLatin1String("lista");
    const QString itemId = readString(row, "id");
    const QString now = stamp(call.now);
    const QString review = StudyClock::at(call.now).today.addDays(kReviewAfterMasteryDays).toString(Qt::ISODate);
    const CreatedGroup made = createFromDocument(call, uid, std::move(doc), withRoutine, [&](Database &db, const CreatedGroup &g) {
        for (const auto &[s, t] : known) {
            // In range because the marks were tested against the same document that topicIds was
            // filled from, one entry per subject and topic.
            const QString topicId = g.topicIds[s][t];
            // A cycle in list mode records a topic as done. The other modes record it as mastered
            // and set the day of its next review, so a known topic still comes back.
            if (list)
                db.exec(QStringLiteral("UPDATE study_topics SET done_at = ? WHERE id = ?"), {now, topicId});
            else
                db.exec(QStringLiteral("UPDATE study_topics SET mastery_state = 'dominado', mastery_deferred = 0, next_review_due = ? WHERE id = ?"),
                        {review, topicId});
        }
        // Counts installs, not people: the same user installing twice adds two. The counter and
        // the install row share the group's transaction, so they stay in step with the groups
        // created.
        db.exec(QStringLiteral("UPDATE library_items SET downloads_count = downloads_count + 1 WHERE id = ?"), {itemId});
        db.exec(QStringLiteral("INSERT INTO library_installs(item_id, user_id, group_id, created_at) VALUES (?,?,?,?)"),
                {itemId, uid, g.groupId, now});
    });
    return Json{{"group_id", made.groupId}};
}

// The seeded cycle as a stored file: the structure, and weekday evening windows when the
// cycle brings a routine.
Json seededFile(const Json &item)
{
    // Translates the short seed format into the one readCycleDocument reads, so seeded items are
    // stored and installed like submitted ones.
    Json subjects = Json::array();
    for (const Json &s : readArray(item, "subjects")) {
        Json topics = Json::array();
        int order = 0;
        for (const Json &t : readArray(s, "topics")) {
            QString name = QString::fromStdString(t.get<std::string>());
            // A leading "!" marks a topic as frequent: it is stripped from the name and raises the
            // priority from 2 to 3. Sizes are not in the seed but go 1, 2, 3, 1 by position, so
            // "!A", "B" become A with size 1 and priority 3, B with size 2 and priority 2.
            const bool frequent = name.startsWith(QLatin1Char('!'));
            topics.push_back(Json{{"name", frequent ? name.mid(1) : name}, {"size", 1 + (order++ % 3)}, {"priority", frequent ? 3 : 2}});
        }
        subjects.push_back(Json{{"name", readString(s, "name")}, {"weight", readInt(s, "weight", 6)},
                                {"difficulty", readInt(s, "difficulty", 5)}, {"topics", topics}});
    }
    // The label is cut to the 40 characters that readCycleDocument accepts, as a longer title
    // would make the seed fail.
    Json group{{"label", readString(item, "title").left(40).trimmed()},
               {"focusKind", readString(item, "category") == QLatin1String("enem") ? "enem" : "custom"},
               {"iconName", readString(item, "icon_name")},
               {"colorHex", readString(item, "color_hex")},
               {"mode", readString(item, "mode")},
               {"subjects", subjects}};
    if (const auto exam = optInt(item, "exam_minutes"))
        group["examMinutes"] = *exam;
    Json file{{"format", "kvx"}, {"version", 3}, {"scale", 10}, {"group", group}};
    if (readBool(item, "has_routine")) {
        Json windows = Json::array();
        for (int d = 1; d <= 5; ++d)
            windows.push_back(Json{{"weekday", d}, {"start_minute", 18 * 60}, {"end_minute", 20 * 60}});
        file["routine"] = Json{{"windows", windows}, {"preferences", Json{{"blockMinutes", 50}, {"breakMinutes", 10}}}};
    }
    return file;
}

// Fills the makers and the items. Both use INSERT OR IGNORE, so running it again keeps the rows
// that are there, with their downloads and status.
void seedLibrary(Database &db, const QDateTime &now)
{
    const Json seedData = seed::json(QStringLiteral("study_cycle_library.json"));
    for (const Json &email : readArray(seedData, "makers"))
        db.exec(QStringLiteral("INSERT OR IGNORE INTO library_makers(email) VALUES (lower(?))"), {QString::fromStdString(email.get<std::string>())});
    const Json &emails = readObject(seedData, "author_emails");
    auto insert = [&](const Json &item, const QString &status, int index) {
        const Json file = seededFile(item);
        // Seeds go through the same check as users' files, so a mistake in the seed data shows
        // when it is loaded and not at somebody's install.
        const ImportDocument doc = readCycleDocument(file);
        int topics = 0;
        for (const ImportSubject &s : doc.subjects)
            topics += int(s.topics.size());
        QStringList tags;
        for (const Json &t : readArray(item, "tags"))
            tags << QString::fromStdString(t.get<std::string>());
        const QString author = readString(item, "author_name");
        // Looked up by the author's name and stored in lower case, because the trigger and the
        // update below compare it with a lowercased address. An author without one gets NULL and
        // is not tied to an account.
        const QString email = readString(emails, author.toUtf8().constData());
        // The id comes from the position, as in ciclo-01, so reordering the seed would give
        // existing ids to other cycles.
        const QString id = QStringLiteral("ciclo-%1").arg(index, 2, 10, QLatin1Char('0'));
        db.exec(QStringLiteral("INSERT OR IGNORE INTO library_items(id, slug, author_id, author_email, author_kind, author_name, title, description, "
                               "category, tags, is_verified, mode, icon_name, color_hex, file, has_routine, subjects_count, topics_count, "
                               "downloads_count, status, search_text, created_at) VALUES (?,?,NULL,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {id, id, email.isEmpty() ? QVariant() : QVariant(email.toLower()), readString(item, "author_kind"), author,
                 readString(item, "title"), readString(item, "description"), readString(item, "category"),
                 QString::fromUtf8(toJsonBytes(Json(tags))), readBool(item, "is_verified") ? 1 : 0, doc.group.mode, doc.group.icon,
                 doc.group.color, QString::fromUtf8(toJsonBytes(file)), readBool(item, "has_routine") ? 1 : 0, int(doc.subjects.size()),
                 topics, 0 /* downloads: only the installs this backend has seen */, status,
                 searchText(readString(item, "title"), readString(item, "description"), tags),
                 stamp(now.addDays(-readInt(item, "days_ago")))});
    };
    // Runs on through both lists: after 12 published items the first pending one is ciclo-13.
    // Starting again at 1 would repeat ids, and the pending items would be ignored.
    int index = 1;
    for (const Json &item : readArray(seedData, "items"))
        insert(item, QStringLiteral("published"), index++);
    for (const Json &item : readArray(seedData, "pending"))
        insert(item, QStringLiteral("pending"), index++);
    // A seeded author's account is made at its first sign-in; its items become its own then.
    db.execScript(QStringLiteral(R"SQL(
CREATE TRIGGER IF NOT EXISTS library_author_on_signup AFTER INSERT ON auth_users
BEGIN
  UPDATE library_items SET author_id = NEW.id WHERE author_id IS NULL AND author_email = lower(NEW.email);
END;
UPDATE library_items SET author_id = (SELECT id FROM auth_users WHERE lower(auth_users.email) = library_items.author_email)
  WHERE author_id IS NULL AND author_email IS NOT NULL;
)SQL"));
}

// Test control: copies of the seeded cycles, published, varied in title, category and
// downloads, for the search's benchmark ({"count"} copies).
Json bulkLibrary(Database &db, const Json &body, const QDateTime &now)
{
    // Kept within 1..20000, with 1000 when the body names no count.
    const qint64 count = std::clamp<qint64>(readInt(body, "count", 1000), 1, 20000);
    const Json seeds = db.rows(QStringLiteral("SELECT * FROM library_items WHERE status = 'published' ORDER BY id"));
    if (seeds.empty())
        return Json{{"inserted", 0}};
    db.transaction([&] {
        for (qint64 i = 0; i < count; ++i) {
            // Goes round the published items in turn, so the copies spread evenly over their
            // categories. With three seeds, copies 0, 3 and 6 come from the first.
            const Json &src = seeds[std::size_t(i) % seeds.size()];
            const QString title = readString(src, "title") + QStringLiteral(" %1").arg(i);
            // readStringList wants an object and a key, hence the wrapper around the array.
            const QStringList tags = readStringList(Json{{"t", tagsOf(src)}}, "t");
            // The copies take no author id or e-mail, so they belong to no account. The download
            // numbers jump about instead of rising with i (0, 7919, 15838, and 5433 for i = 7),
            // and each copy is a minute older than the one before, so the two sort orders differ.
            db.exec(QStringLiteral("INSERT INTO library_items(id, slug, author_kind, author_name, title, description, category, tags, is_verified, "
                                   "mode, icon_name, color_hex, file, has_routine, subjects_count, topics_count, downloads_count, status, "
                                   "search_text, created_at) SELECT ?, ?, author_kind, author_name, ?, description, category, tags, is_verified, "
                                   "mode, icon_name, color_hex, file, has_routine, subjects_count, topics_count, ?, 'published', ?, ? "
                                   "FROM library_items WHERE id = ?"),
                    {QStringLiteral("bulk-%1").arg(i), QStringLiteral("bulk-%1").arg(i), title, (i * 7919) % 50000,
                     searchText(title, readString(src, "description"), tags), stamp(now.addSecs(-i * 60)), readString(src, "id")});
        }
    });
    return Json{{"inserted", count}};
}

// Gives the library's tables the closed policy in one place; clients reach the rows through the
// procedures below.
TableSpec closedLibraryTable(const char *name, std::vector<ColumnSpec> columns, QStringList key)
{
    TableSpec t;
    t.name = QLatin1String(name);
    t.columns = std::move(columns);
    t.primaryKey = std::move(key);
    t.policy = TablePolicy::closed();
    return t;
}

ColumnSpec libText(const char *name) { return col::text(QLatin1String(name)); }
// Not null with a default, so inserts may leave such a column out. libText columns may be NULL,
// which the seeded author_id relies on.
ColumnSpec libInt(const char *name, qint64 value) { return col::integer(QLatin1String(name)).notNull().byDefault(value); }

} // namespace

void registerCycleLibrary(ApiCatalogue &catalogue)
{
    // An insert that names no status or verified flag gets "pending" and 0, so publishing has to
    // be spelled out.
    catalogue.addTable(closedLibraryTable("library_items", {
        col::text(QStringLiteral("id")).notNull(), libText("slug"), libText("author_id"), libText("author_email"),
        col::text(QStringLiteral("author_kind")).notNull().byDefault("user"), libText("author_name"),
        col::text(QStringLiteral("title")).notNull(), libText("description"), col::text(QStringLiteral("category")).notNull(),
        col::text(QStringLiteral("tags")).notNull().byDefault("[]"), libInt("is_verified", 0),
        col::text(QStringLiteral("mode")).notNull().byDefault("planejado"), libText("icon_name"), libText("color_hex"),
        col::text(QStringLiteral("file")).notNull(), libInt("has_routine", 0), libInt("subjects_count", 0), libInt("topics_count", 0),
        libInt("downloads_count", 0), col::text(QStringLiteral("status")).notNull().byDefault("pending"), libText("review_note"),
        libText("search_text"), libText("source_group_id"), col::text(QStringLiteral("created_at")).notNull()},
        {QStringLiteral("id")}));
    // The group is part of the key so that one user can install an item again into another group.
    catalogue.addTable(closedLibraryTable("library_installs", {
        col::text(QStringLiteral("item_id")).notNull(), col::text(QStringLiteral("user_id")).notNull(),
        col::text(QStringLiteral("group_id")).notNull(), col::text(QStringLiteral("created_at")).notNull()},
        {QStringLiteral("item_id"), QStringLiteral("user_id"), QStringLiteral("group_id")}));
    catalogue.addTable(closedLibraryTable("library_makers", {col::text(QStringLiteral("email")).notNull()}, {QStringLiteral("email")}));
    catalogue.addSeed({QStringLiteral("study_cycle_library"), 1, seedLibrary});
    catalogue.addTestControl(QStringLiteral("study_cycle_library_bulk"), bulkLibrary);
    // The first index follows the default order of a search within one status. The second serves
    // installedBy, which runs once for each row of a result page. IF NOT EXISTS lets the step run
    // at every start.
    catalogue.addStartStep([](Database &db, const QUrl &) {
        db.execScript(QStringLiteral("CREATE INDEX IF NOT EXISTS library_items_listing ON library_items(status, downloads_count DESC, created_at DESC);"
                                     "CREATE INDEX IF NOT EXISTS library_installs_user ON library_installs(user_id, item_id);"));
    });

    catalogue.addProcedure(QStringLiteral("search_study_cycle_library"),
                           {{QStringLiteral("p_query"), false}, {QStringLiteral("p_category"), false}, {QStringLiteral("p_tag"), false},
                            {QStringLiteral("p_verified_only"), false}, {QStringLiteral("p_sort"), false},
                            {QStringLiteral("p_offset"), false}, {QStringLiteral("p_limit"), false}},
                           cycleRead(searchProc));
    catalogue.addProcedure(QStringLiteral("get_study_cycle_library_item"), {{QStringLiteral("p_id")}}, cycleRead(itemProc));
    catalogue.addProcedure(QStringLiteral("get_study_cycle_library_access"), {}, cycleRead(accessProc));
    catalogue.addProcedure(QStringLiteral("set_study_cycle_library_status"),
                           {{QStringLiteral("p_id")}, {QStringLiteral("p_status")}, {QStringLiteral("p_note"), false}}, cycleRead(statusProc));
    catalogue.addProcedure(QStringLiteral("submit_study_cycle_library_item"),
                           {{QStringLiteral("p_file")}, {QStringLiteral("p_title")}, {QStringLiteral("p_description"), false},
                            {QStringLiteral("p_category")}, {QStringLiteral("p_tags"), false}, {QStringLiteral("p_include_routine"), false},
                            {QStringLiteral("p_item_id"), false}, {QStringLiteral("p_source_group_id")}},
                           cycleRead(submitProc));
    // Uses cycleWrite, unlike the status change and the submission above: those write library
    // items alone, while an install creates a group and rebuilds the caller's round.
    catalogue.addProcedure(QStringLiteral("install_study_cycle_library_item"),
                           {{QStringLiteral("p_id")}, {QStringLiteral("p_label"), false}, {QStringLiteral("p_difficulties"), false},
                            {QStringLiteral("p_known"), false}, {QStringLiteral("p_apply_routine"), false}},
                           cycleWrite(installProc));
}

} // namespace kelvra::backend::cycle
