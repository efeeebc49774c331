// The profile's own data: the settings row (read by its owner, written only by
// "save_profile_edits"), the name and username changes, follows, olympic medals and goals,
// and the registration of the showcase, breakdown, comparison and mission procedures.
//
// Keys of a settings object are matched against the column list below; the SQL names come
// from that list, never from the request. Refusals follow the hosted backend's forms: a
// {"success": false, "error"} reply for most, a raised error whose message carries the
// code (or the check constraint's name) for the ones the client looks for there.

#include "local_backend/rpc/minor_rules.h"
#include "local_backend/rpc/profile_procedures.h"
#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/rpc/username_check.h"
#include "local_backend/rpc/username_metadata.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"
#include "platform/identity/bio_rule.h"
#include "platform/async/clock.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <variant>

namespace kelvra::backend {

namespace profile {

// Both sides are lower-cased before they meet, so " Ana " finds the row stored as "ana". SQLite's
// built-in lower() folds ASCII letters only, which would miss names such as "JOÃO"; the stored
// side therefore goes through unicode_lower, to match what Qt does to the key.
std::optional<Json> profileByUsername(Database &db, const QString &username)
{
    const QString key = username.trimmed().toLower();
    if (key.isEmpty())
        return std::nullopt;
    return db.one(QStringLiteral("SELECT * FROM user_profiles WHERE username <> '' AND unicode_lower(username) = ?"), {key});
}

} // namespace profile

namespace {

using namespace profile;

// Both limits are compared with QString::size() after the blanks are tidied, so they count UTF-16
// units: an emoji outside the basic plane takes two of the 50.
constexpr int kProfileNameMin = 2;
constexpr int kProfileNameMax = 50;
constexpr qint64 kProfileNameLockSecs = 24 * 3600;
// The settings' username section counts the same 7 days on the device.
constexpr qint64 kProfileUsernameLockDays = 7;
// Together with the 600 seconds below this makes a sliding window, not a fixed one: what counts is
// how many saves lie in the ten minutes before the current call.
constexpr int kProfileSavesPerWindow = 20;
constexpr qint64 kProfileSaveWindowSecs = 600;
constexpr int kProfileFeaturedMax = 3;

// This one list makes the boolean columns of the table, the switch keys a save accepts and the
// switch keys settingsOf answers. A name added here appears in all three, and it must be a plain
// SQL identifier because it is put into the UPDATE text as it stands.
const QStringList &profileSwitchColumns()
{
    static const QStringList cols{"show_state",        "show_goals",       "show_stats",   "show_streak",
                                  "show_bio",          "show_heatmap",     "show_achievements",
                                  "show_performance",  "show_records",     "show_medals"};
    return cols;
}

// The lookup is exact, letter case included. A value outside the set ends in a raised check
// violation, not in a reply, and the default "nivel" of the table has to stay a member so that a
// client can save it back.
const QSet<QString> &profileFrames()
{
    static const QSet<QString> keys{"nivel", "liga", "aro", "holo", "cometa", "aurora", "brasa", "laurel", "orbita"};
    return keys;
}

const QSet<QString> &profileFrameTones()
{
    static const QSet<QString> keys{"padrao", "ouro", "gelo", "magenta", "esmeralda", "brasa"};
    return keys;
}

// Entries must stay in upper case: the incoming colour is upper-cased before the lookup, so
// "#8b45a3" matches "#8B45A3" and is stored in that form, while a lower-case entry here could
// never match.
const QSet<QString> &profileAccents()
{
    static const QSet<QString> hexes{"#8B45A3", "#ECC855", "#29B6F6", "#4CAF50", "#EF5350", "#FFA726", "#D66BFF", "#FF6B35",
                                     "#F06292", "#26C6DA", "#7C83FF", "#4DD0A1", "#A8D84A", "#C98B5A", "#B0BEC5", "#1E88E5"};
    return hexes;
}

// These are results already reached, so the keys differ from the goal targets below:
// "participacao" and "classificado" here, "participar" and "classificar" there. The two sets can't
// be exchanged.
const QSet<QString> &profileMedalResults()
{
    static const QSet<QString> keys{"participacao", "classificado", "mencao", "bronze", "prata", "ouro"};
    return keys;
}

const QSet<QString> &profileGoalTargets()
{
    static const QSet<QString> keys{"participar", "classificar", "mencao", "bronze", "prata", "ouro"};
    return keys;
}

// Each key here needs an entry in profileGoalPresets. A metric without one would get an empty
// preset list, and then every target sent for it would be refused as invalid_target.
const QSet<QString> &profileGoalMetrics()
{
    static const QSet<QString> keys{"focus_hours", "xp", "questions", "streak", "level"};
    return keys;
}

// The defaults matter twice: a row made by ensureProfileSettingsRow names just the user and the
// time and takes the rest from here, while settingsOf repeats the same values for a student
// without a row. Change both together, or a profile would change its look the first time its row
// is created.
TableSpec profileSettingsTable()
{
    TableSpec t;
    t.name = QStringLiteral("profile_settings");
    t.columns = {col::text(QStringLiteral("user_id")).notNull()};
    for (const QString &c : profileSwitchColumns())
        t.columns.push_back(col::boolean(c).notNull().byDefault(true));
    // Columns without notNull have a meaning for "nothing": no name change yet, no previous name,
    // no accent colour, no equipped title. The two lists use an empty JSON array for that instead,
    // so they are never NULL.
    t.columns.insert(t.columns.end(),
                     {col::timestamp(QStringLiteral("last_name_change")), col::text(QStringLiteral("previous_name")),
                      col::text(QStringLiteral("accent_color")),
                      col::text(QStringLiteral("name_style")).notNull().byDefault("none"),
                      col::text(QStringLiteral("name_speed")).notNull().byDefault("normal"),
                      col::text(QStringLiteral("cover_theme")).notNull().byDefault("malha"),
                      col::text(QStringLiteral("avatar_frame")).notNull().byDefault("nivel"),
                      col::text(QStringLiteral("avatar_frame_tone")).notNull().byDefault("padrao"),
                      col::json(QStringLiteral("showcase_achievements")).notNull().byDefault(Json::array()),
                      col::text(QStringLiteral("equipped_title")),
                      col::json(QStringLiteral("featured_olympiads")).notNull().byDefault(Json::array()),
                      col::timestamp(QStringLiteral("updated_at")).autoFill(AutoValue::Now)});
    t.primaryKey = {QStringLiteral("user_id")};
    t.policy = TablePolicy::ownReadOnly();
    return t;
}

// Builds a table with the closed policy, for rows reached through the procedures. The key may be
// empty, as it is for the log of saves, where one student has many rows and none of them needs an
// identity.
TableSpec profileClosedTable(const char *name, std::vector<ColumnSpec> columns, QStringList key)
{
    TableSpec t;
    t.name = QString::fromLatin1(name);
    t.columns = std::move(columns);
    t.primaryKey = std::move(key);
    t.policy = TablePolicy::closed();
    return t;
}

// The refusal is an ordinary return value, so the caller must return it at once; nothing unwinds
// by itself as it does with RpcError.
Json profileRefusal(const char *code)
{
    return Json{{"success", false}, {"error", code}};
}

// Speaks in the form PostgreSQL uses for a failed check, with its SQLSTATE 23514 for
// check_violation. The table built above declares no such constraint, so the text is made here by
// hand. Being noreturn, it lets the callers go on to read the value without an else branch.
[[noreturn]] void profileCheckViolation(const char *constraint)
{
    throw RpcError(QStringLiteral("new row for relation \"profile_settings\" violates check constraint \"%1\"")
                       .arg(QLatin1String(constraint)),
                   QStringLiteral("23514"));
}

// Has to run before an UPDATE of the settings, because updating a missing row changes nothing and
// raises no error. An existing row is left wholly as it was, its updated_at included, so calling
// this on each save is harmless.
void ensureProfileSettingsRow(Database &db, const QString &uid, const QDateTime &now)
{
    db.exec(QStringLiteral("INSERT INTO profile_settings(user_id, updated_at) VALUES(?, ?) ON CONFLICT(user_id) DO NOTHING"),
            {uid, timestampText(now)});
}

// The unlocked emblems of a student: id → (code, title or empty).
QHash<QString, std::pair<QString, QString>> profileUnlocked(Database &db, const QString &uid)
{
    // Keyed by emblem id because the showcase pins ids. The equipped title is stored as a code
    // instead, so its check has to walk through the values. Rows without unlocked_at are emblems
    // not yet earned and stay out.
    QHash<QString, std::pair<QString, QString>> out;
    const Json rows = db.rows(QStringLiteral("SELECT a.id, a.code, coalesce(a.title, '') AS title FROM user_achievements u "
                                             "JOIN achievements a ON a.id = u.achievement_id "
                                             "WHERE u.user_id = ? AND u.unlocked_at IS NOT NULL"),
                              {uid});
    for (const Json &r : rows)
        out.insert(readString(r, "id"), {readString(r, "code"), readString(r, "title")});
    return out;
}

// None means the value has the wrong shape: it is no array, or one element is not a text. An empty
// array is a valid empty list, so callers must test the optional itself and not whether the list
// is empty.
std::optional<QStringList> profileTextList(const Json &value)
{
    if (!value.is_array())
        return std::nullopt;
    QStringList out;
    for (const Json &v : value) {
        if (!v.is_string())
            return std::nullopt;
        out << v.get<QString>();
    }
    return out;
}

// Checks every whitelisted key of a settings object and answers the column values to
// write (column → bound value), or a reply refusal; raises the refusals the client finds
// in an error's message.
std::variant<std::vector<std::pair<QString, QVariant>>, Json> profileSettingsWrites(Database &db, const QString &uid,
                                                                                    const Json &settings)
{
    // Nothing is written in this function; the pairs are collected so that a refusal at the last
    // key leaves the row as it was. Keys that no branch looks for are passed over without an
    // error.
    std::vector<std::pair<QString, QVariant>> writes;
    for (const QString &c : profileSwitchColumns()) {
        // A switch that is absent keeps its stored value, so a client may send just the ones that
        // changed.
        const auto it = settings.find(c.toStdString());
        if (it == settings.end())
            continue;
        // Only a JSON true or false passes. The number 1 or the text "true" is refused, not
        // converted, and the accepted value is bound as the integer 1 or 0.
        if (!it->is_boolean())
            return profileRefusal("invalid_settings");
        writes.emplace_back(c, QVariant(qint64(it->get<bool>() ? 1 : 0)));
    }
    if (const auto it = settings.find("accent_color"); it != settings.end()) {
        // A null here is a real request, to clear the colour, and so differs from a missing key,
        // which leaves it alone. The empty QVariant is bound as NULL.
        if (it->is_null()) {
            writes.emplace_back(QStringLiteral("accent_color"), QVariant());
        } else if (!it->is_string() || !profileAccents().contains(it->get<QString>().toUpper())) {
            throw RpcError(QStringLiteral("invalid_accent_color"));
        } else {
            writes.emplace_back(QStringLiteral("accent_color"), it->get<QString>().toUpper());
        }
    }
    if (const auto it = settings.find("cover_theme"); it != settings.end()) {
        // Covers are checked by shape and not against a list: lower-case letters, digits and
        // underscores, up to 32 of them. "malha" passes, "Malha" and "" do not.
        static const QRegularExpression coverKey(QStringLiteral("^[a-z0-9_]{1,32}$"));
        if (!it->is_string() || !coverKey.match(it->get<QString>()).hasMatch())
            return profileRefusal("invalid_settings");
        writes.emplace_back(QStringLiteral("cover_theme"), it->get<QString>());
    }
    if (const auto it = settings.find("avatar_frame"); it != settings.end()) {
        // profileCheckViolation does not return, so the line that stores the value is reached just
        // for a text found in the set. The tone below relies on the same thing.
        if (!it->is_string() || !profileFrames().contains(it->get<QString>()))
            profileCheckViolation("profile_settings_avatar_frame_check");
        writes.emplace_back(QStringLiteral("avatar_frame"), it->get<QString>());
    }
    if (const auto it = settings.find("avatar_frame_tone"); it != settings.end()) {
        if (!it->is_string() || !profileFrameTones().contains(it->get<QString>()))
            profileCheckViolation("profile_settings_avatar_frame_tone_check");
        writes.emplace_back(QStringLiteral("avatar_frame_tone"), it->get<QString>());
    }
    // A null inside the settings object is not a text and is refused here, whereas
    // saveProfileEdits skips a null p_name_style or p_name_speed before it gets this far.
    for (const char *key : {"name_style", "name_speed"}) {
        const auto it = settings.find(key);
        if (it == settings.end())
            continue;
        const QStringList allowed = QLatin1String(key) == QLatin1String("name_style")
                                        ? QStringList{"none", "gold", "blueWater"}
                                        : QStringList{"slow", "normal", "fast"};
        if (!it->is_string() || !allowed.contains(it->get<QString>()))
            return profileRefusal("invalid_settings");
        writes.emplace_back(QString::fromLatin1(key), it->get<QString>());
    }
    // Both keys are judged against the student's unlocked emblems, so the query runs once for the
    // two and not at all when neither was sent.
    const auto pinnedIt = settings.find("showcase_achievements");
    const auto titleIt = settings.find("equipped_title");
    if (pinnedIt != settings.end() || titleIt != settings.end()) {
        const auto unlocked = profileUnlocked(db, uid);
        if (pinnedIt != settings.end()) {
            // A null empties the showcase, just as an empty array does.
            const auto ids = pinnedIt->is_null() ? std::optional<QStringList>(QStringList()) : profileTextList(*pinnedIt);
            if (!ids)
                return profileRefusal("invalid_settings");
            // The order of the checks decides what the client sees: four ids answer with the reply
            // showcase_full even when two of them are equal, and the duplicate and not-unlocked
            // errors are raised only for lists that fit the slots.
            if (ids->size() > kShowcaseSlots)
                return profileRefusal("showcase_full");
            // A set drops repeats, so a smaller set gives a duplicate away: two equal ids make a
            // list of 2 and a set of 1.
            if (QSet<QString>(ids->begin(), ids->end()).size() != ids->size())
                throw RpcError(QStringLiteral("showcase_duplicate"));
            for (const QString &id : *ids)
                if (!unlocked.contains(id))
                    throw RpcError(QStringLiteral("showcase_not_unlocked"));
            // The list is built again from the checked texts in the order sent, since that order
            // is what gets stored and read back. The column holds it as JSON text.
            Json list = Json::array();
            for (const QString &id : *ids)
                list.push_back(id);
            writes.emplace_back(QStringLiteral("showcase_achievements"), toJsonText(list));
        }
        if (titleIt != settings.end()) {
            if (titleIt->is_null()) {
                writes.emplace_back(QStringLiteral("equipped_title"), QVariant());
            } else {
                if (!titleIt->is_string())
                    return profileRefusal("invalid_settings");
                const QString code = titleIt->get<QString>();
                // The code "liga" needs no emblem behind it. For any other code the loop looks for
                // an unlocked emblem with that code and a title that is not empty; an emblem
                // without a title gives nothing to equip. The loop stops as soon as one is found.
                bool owned = code == QLatin1String("liga");
                for (auto u = unlocked.cbegin(); !owned && u != unlocked.cend(); ++u)
                    owned = u->first == code && !u->second.isEmpty();
                if (!owned)
                    throw RpcError(QStringLiteral("title_not_owned"));
                writes.emplace_back(QStringLiteral("equipped_title"), code);
            }
        }
    }
    // Too many ids, a repeated id and an unknown or inactive olympiad all raise the same
    // invalid_olympiad. The size is tested before the loop, so at most three lookups are made
    // however long the list was.
    if (const auto it = settings.find("featured_olympiads"); it != settings.end()) {
        const auto ids = it->is_null() ? std::optional<QStringList>(QStringList()) : profileTextList(*it);
        if (!ids)
            return profileRefusal("invalid_settings");
        if (ids->size() > kProfileFeaturedMax || QSet<QString>(ids->begin(), ids->end()).size() != ids->size())
            throw RpcError(QStringLiteral("invalid_olympiad"));
        Json list = Json::array();
        for (const QString &id : *ids) {
            if (!db.one(QStringLiteral("SELECT 1 FROM olympiads WHERE id = ? AND active <> 0"), {id}))
                throw RpcError(QStringLiteral("invalid_olympiad"));
            list.push_back(id);
        }
        writes.emplace_back(QStringLiteral("featured_olympiads"), toJsonText(list));
    }
    return writes;
}

// All checks, of the bio as well as the settings, come before the first write, so a refusal or a
// raised error changes nothing. The student who isn't signed in gets a reply here, where the other
// procedures below go through requireUser.
Json saveProfileEdits(RpcCall &call)
{
    if (!call.caller.isSignedIn())
        return profileRefusal("unauthenticated");
    const QString uid = call.caller.userId;
    // The comparison in SQL is between timestamp texts, so it depends on timestampText giving
    // texts that sort in time order. At 12:10:00 the window starts at 12:00:00, and a save made
    // exactly then no longer counts because the test is a strict "greater than".
    const QString windowStart = timestampText(call.now.addSecs(-kProfileSaveWindowSecs));
    if (call.db.scalar(QStringLiteral("SELECT count(*) FROM profile_edit_saves WHERE user_id = ? AND saved_at > ?"), {uid, windowStart})
            .toLongLong()
        >= kProfileSavesPerWindow)
        return profileRefusal("rate_limited");

    // Two kinds of "no bio" are kept apart: none means the caller sent nothing and the stored bio
    // stays, while an empty text means the bio is to be removed.
    std::optional<QString> bio;
    if (const auto it = call.params.find("p_bio"); it != call.params.end() && !it->is_null()) {
        if (!it->is_string())
            return profileRefusal("invalid_bio");
        // Blanks at the ends go first, so they neither use up the length limit nor get stored.
        bio = it->get<QString>().trimmed();
        if (identity::bioTooLong(*bio))
            return profileRefusal("too_long");
        if (identity::bioHasContactDetails(*bio))
            throw RpcError(QStringLiteral("bio_contact_info"));
    }
    // A copy is taken because the two name parameters are merged into it below. There key + 2
    // skips the "p_", so p_name_style becomes the key "name_style" and wins over the same key
    // inside p_settings. Merging before the check puts both routes through the same rules.
    Json settings = call.params.value("p_settings", Json::object());
    if (settings.is_null())
        settings = Json::object();
    // Has to come before the merge, since setting a text key on a JSON array, text or number would
    // throw instead of giving a tidy refusal.
    if (!settings.is_object())
        return profileRefusal("invalid_settings");
    // The name style travels beside the settings in a whole save.
    for (const char *key : {"p_name_style", "p_name_speed"})
        if (const auto it = call.params.find(key); it != call.params.end() && !it->is_null())
            settings[std::string(key + 2)] = *it;
    // The variant holds either the writes or a finished refusal, which is handed on unchanged.
    // Errors raised inside pass straight through this function.
    auto checked = profileSettingsWrites(call.db, uid, settings);
    if (std::holds_alternative<Json>(checked))
        return std::get<Json>(checked);
    const auto &writes = std::get<std::vector<std::pair<QString, QVariant>>>(checked);

    // Makes sure the updates below have a row to change. It stands after the checks so that a
    // refused save doesn't leave a fresh row behind.
    ensureProfileSettingsRow(call.db, uid, call.now);
    // A column name can't be a bound parameter, so it is put into the text; the value stays bound.
    // Each pair is its own UPDATE, and with no pairs the loop does nothing while the save still
    // succeeds.
    for (const auto &[column, value] : writes)
        call.db.exec(QStringLiteral("UPDATE profile_settings SET %1 = ?, updated_at = ? WHERE user_id = ?").arg(column),
                     {value, timestampText(call.now), uid});
    // A bio of nothing but blanks was trimmed to an empty text above and is stored as NULL, so "no
    // bio" has one form in the table.
    if (bio)
        call.db.exec(QStringLiteral("UPDATE user_profiles SET bio = ?, updated_at = ? WHERE user_id = ?"),
                     {bio->isEmpty() ? QVariant() : QVariant(*bio), timestampText(call.now), uid});
    // Logged at the end, so refused saves don't use up the limit. A save that carried no change at
    // all does count as one of the 20.
    call.db.exec(QStringLiteral("INSERT INTO profile_edit_saves(user_id, saved_at) VALUES(?, ?)"), {uid, timestampText(call.now)});
    return Json{{"success", true}};
}

// The lock is measured from last_name_change in the settings row, so a student without a row, or
// with that column still NULL, can change the name at once.
Json updateProfileName(RpcCall &call)
{
    const QString uid = call.requireUser();
    // simplified() also shrinks runs of blanks inside the name: "  Ana   Maria " becomes "Ana
    // Maria", 9 characters, and that is the length tested and the text stored.
    const QString name = readString(call.params, "p_new_name").trimmed().simplified();
    if (name.size() < kProfileNameMin || name.size() > kProfileNameMax)
        return profileRefusal("invalid_name");
    const auto settings = call.db.one(QStringLiteral("SELECT last_name_change FROM profile_settings WHERE user_id = ?"), {uid});
    if (const auto last = settings ? optString(*settings, "last_name_change") : std::nullopt) {
        // A negative value means the stored time lies ahead of the current one, as after the clock
        // was set back. That is not treated as a lock, or the student could be shut out for longer
        // than the 24 hours.
        const qint64 elapsed = parseTimestamp(*last).secsTo(call.now);
        if (elapsed >= 0 && elapsed < kProfileNameLockSecs) {
            Json refusal = profileRefusal("cooldown");
            // Rounded up so that a running lock never shows 0 hours. After 90 minutes 86400 - 5400
            // = 81000 seconds are left, which is 22.5 hours and is answered as 23.
            refusal["hours_remaining"] = qint64(std::ceil(double(kProfileNameLockSecs - elapsed) / 3600.0));
            return refusal;
        }
    }
    // Has to be read before the UPDATE of user_profiles below, after which the old name would be
    // gone.
    const QString previous = call.db.scalar(QStringLiteral("SELECT name FROM user_profiles WHERE user_id = ?"), {uid}).toString();
    ensureProfileSettingsRow(call.db, uid, call.now);
    call.db.exec(QStringLiteral("UPDATE profile_settings SET previous_name = ?, last_name_change = ?, updated_at = ? WHERE user_id = ?"),
                 {previous.isEmpty() ? QVariant() : QVariant(previous), timestampText(call.now), timestampText(call.now), uid});
    call.db.exec(QStringLiteral("UPDATE user_profiles SET name = ?, updated_at = ? WHERE user_id = ?"), {name, timestampText(call.now), uid});
    return Json{{"success", true}};
}

// Checks run in a fixed order: whether the name may be had, whether it is already the student's
// own, then the cooldown. So a taken name answers username_taken even while the cooldown still
// runs.
Json updateProfileUsername(RpcCall &call)
{
    const QString uid = call.requireUser();
    const QString wanted = normalizedUsername(readString(call.params, "p_new_username"));
    const auto me = call.db.one(
        QStringLiteral("SELECT username, previous_username, last_username_change FROM user_profiles WHERE user_id = ?"), {uid});
    if (!me)
        return profileRefusal("unauthenticated");
    const QString current = readString(*me, "username");
    // Going back to the name just left is immediate, whatever the cooldown says.
    const QString previous = readString(*me, "previous_username");
    // Each change moves the current name into previous_username, so just the last name can be
    // taken back this way, not older ones.
    const bool goingBack = !previous.isEmpty() && wanted == previous;
    // Going back skips the cooldown but not this check: if the old name has become reserved or
    // belongs to someone else by now, it is refused like any other.
    switch (judgeUsername(call.db, wanted, uid)) {
    case UsernameJudgement::invalid:
        return profileRefusal("invalid_username");
    case UsernameJudgement::reserved:
        return profileRefusal("username_reserved");
    case UsernameJudgement::taken:
        return profileRefusal("username_taken");
    case UsernameJudgement::free:
        break;
    }
    // Saving the same name again succeeds without a write, so it neither restarts the 7 days nor
    // puts the current name in place of the previous one.
    if (wanted == current)
        return Json{{"success", true}};
    if (const auto last = optString(*me, "last_username_change"); last && !goingBack) {
        const qint64 elapsed = parseTimestamp(*last).secsTo(call.now);
        const qint64 lock = kProfileUsernameLockDays * 86400;
        if (elapsed >= 0 && elapsed < lock) {
            Json refusal = profileRefusal("cooldown");
            // Days are rounded up as well. The lock is 7 * 86400 = 604800 seconds; 2.5 days after
            // a change 388800 are left, which is 4.5 days and is answered as 5.
            refusal["days_remaining"] = qint64(std::ceil(double(lock - elapsed) / 86400.0));
            return refusal;
        }
    }
    // One statement moves the current name into previous_username and sets the new one, so the two
    // can't drift apart. Going back stamps the time too: a third name then has to wait 7 days from
    // that moment.
    call.db.exec(QStringLiteral("UPDATE user_profiles SET previous_username = ?, username = ?, last_username_change = ?, updated_at = ? "
                                "WHERE user_id = ?"),
                 {current.isEmpty() ? QVariant() : QVariant(current), wanted, timestampText(call.now), timestampText(call.now), uid});
    // Comes after the UPDATE and gets the normalised name, the same text that was just stored, not
    // the one the client typed.
    syncUsernameMetadata(call.db, uid, wanted);
    return Json{{"success", true}};
}

// Follows.

std::optional<QString> profileUserExists(Database &db, const Json &params, const char *key)
{
    // A missing id, an empty one and one without a profile row all come back as none, so the
    // caller needs a single refusal for them.
    const auto id = optString(params, key);
    if (!id || id->isEmpty() || !db.one(QStringLiteral("SELECT 1 FROM user_profiles WHERE user_id = ?"), {*id}))
        return std::nullopt;
    return id;
}

Json followUser(RpcCall &call)
{
    const QString uid = call.requireUser();
    const auto target = profileUserExists(call.db, call.params, "p_target_user_id");
    if (!target)
        return profileRefusal("user_not_found");
    if (*target == uid)
        return profileRefusal("cannot_follow_self");
    // Following twice succeeds and keeps the first row with its created_at. The follow lists sort
    // by that time, so a repeated follow doesn't move anyone to the top.
    call.db.exec(QStringLiteral("INSERT INTO user_follows(follower_id, following_id, created_at) VALUES(?, ?, ?) "
                                "ON CONFLICT(follower_id, following_id) DO NOTHING"),
                 {uid, *target, timestampText(call.now)});
    return Json{{"success", true}};
}

// Succeeds whether or not a row was there, so a repeated tap does no harm. removeFollower differs:
// it looks at the number of deleted rows and answers not_a_follower for none.
Json unfollowUser(RpcCall &call)
{
    const QString uid = call.requireUser();
    const QString target = readString(call.params, "p_target_user_id");
    call.db.exec(QStringLiteral("DELETE FROM user_follows WHERE follower_id = ? AND following_id = ?"), {uid, target});
    return Json{{"success", true}};
}

// Only a follower of the caller goes: the row (follower → caller).
Json removeFollower(RpcCall &call)
{
    const QString uid = call.requireUser();
    const QString follower = readString(call.params, "p_follower_user_id");
    const qint64 removed = call.db.exec(QStringLiteral("DELETE FROM user_follows WHERE follower_id = ? AND following_id = ?"),
                                        {follower, uid});
    return removed > 0 ? Json{{"success", true}} : profileRefusal("not_a_follower");
}

// Three students play a part: the owner of the list, the people in it and the caller. is_following
// tells whether the caller follows a listed person, whoever owns the list.
Json followList(RpcCall &call)
{
    const QString uid = call.requireUser();
    const QString type = readString(call.params, "p_type");
    if (type != QLatin1String("followers") && type != QLatin1String("following"))
        return profileRefusal("invalid_type");
    const auto owner = profileByUsername(call.db, readString(call.params, "p_username"));
    if (!owner)
        return profileRefusal("user_not_found");
    const QString ownerId = readString(*owner, "user_id");
    // followers: rows naming the owner as followed; following: rows the owner wrote.
    const QString join = type == QLatin1String("followers") ? QStringLiteral("f.follower_id = p.user_id AND f.following_id = ?")
                                                            : QStringLiteral("f.following_id = p.user_id AND f.follower_id = ?");
    // The arguments follow the question marks in the finished text: the caller's id for the EXISTS
    // comes first, then the owner's id inside the join. The LEFT JOIN keeps people who have no
    // settings row, and coalesce gives them the default style and speed.
    const Json rows = call.db.rows(
        QStringLiteral("SELECT p.user_id, p.name, p.username, p.level, coalesce(s.name_style, 'none') AS name_style, "
                       "coalesce(s.name_speed, 'normal') AS name_speed, "
                       "EXISTS(SELECT 1 FROM user_follows m WHERE m.follower_id = ? AND m.following_id = p.user_id) AS is_following "
                       "FROM user_follows f JOIN user_profiles p ON %1 LEFT JOIN profile_settings s ON s.user_id = p.user_id "
                       "ORDER BY f.created_at DESC, p.username")
            .arg(join),
        {uid, ownerId});
    Json items = Json::array();
    for (const Json &r : rows) {
        const QString id = readString(r, "user_id");
        // Judged for each listed person, not once for the owner. A name that may not be shown is
        // sent as an empty text while the username stays; the caller's own entry always keeps its
        // name.
        const Exposure exposure = exposureOf(call.db, id, call.now);
        items.push_back(Json{{"user_id", id},
                             {"name", exposure.name || id == uid ? readString(r, "name") : QString()},
                             {"username", readString(r, "username")},
                             {"level", readInt(r, "level", 1)},
                             {"is_following", readInt(r, "is_following") != 0},
                             {"name_style", readString(r, "name_style")},
                             {"name_speed", readString(r, "name_speed")}});
    }
    return Json{{"success", true}, {"items", items}};
}

// Medals and goals, on the caller's own rows only. Years are counted in study-day years
// (Brasília): results from this year back 12, olympiad goals this year and the next 3,
// yearly number goals this year and the next; streak and level goals have no year of
// their own, so theirs is stored as sent. A result is keyed by (student, olympiad, year)
// and saving it again changes its result; a student keeps at most 40 results and 3 goals.

constexpr int kProfileResultMax = 40;
constexpr int kProfileGoalMax = 3;
constexpr int kProfileResultYearsBack = 12;
constexpr int kProfileOlympiadGoalYearsAhead = 3;
constexpr int kProfileMetricGoalYearsAhead = 1;

// The preset targets of the number goals; any other value is refused.
const QHash<QString, QList<qint64>> &profileGoalPresets()
{
    // The keys must cover profileGoalMetrics. Values are compared exactly: 100 focus hours pass,
    // 150 are refused.
    static const QHash<QString, QList<qint64>> presets{{"focus_hours", {50, 100, 200, 500}},
                                                       {"xp", {5000, 20000, 50000, 100000}},
                                                       {"questions", {300, 1000, 2500, 5000}},
                                                       {"streak", {7, 30, 100, 365}},
                                                       {"level", {10, 20, 35, 50}}};
    return presets;
}

// Answers true for any text but "streak" and "level", so it says something useful only once the
// metric has been found in profileGoalMetrics, as saveProfileGoal does first.
bool profileYearlyMetric(const QString &metric)
{
    return metric != QLatin1String("streak") && metric != QLatin1String("level");
}

// Inactive olympiads count as unknown for new results and goals. Rows saved while one was active
// are not touched.
bool profileActiveOlympiad(Database &db, const QString &id)
{
    return bool(db.one(QStringLiteral("SELECT 1 FROM olympiads WHERE id = ? AND active <> 0"), {id}));
}

Json saveOlympicResult(RpcCall &call)
{
    const QString uid = call.requireUser();
    const QString olympiad = readString(call.params, "p_olympiad_id");
    const QString result = readString(call.params, "p_result");
    // A missing year becomes JSON null, which is no integer and so ends in invalid_year with no
    // separate test. A number such as 2024.0 is refused as well.
    const Json &year = call.params.value("p_year", Json());
    // The year turns in Brasília, not in UTC: at 01:00 UTC on 1 January the old year still holds.
    // With 2024 as the current year, 2012 to 2024 are accepted.
    const int thisYear = brasiliaDate(call.now).year();
    if (!year.is_number_integer() || year.get<qint64>() < thisYear - kProfileResultYearsBack || year.get<qint64>() > thisYear)
        return profileRefusal("invalid_year");
    if (!profileMedalResults().contains(result))
        return profileRefusal("invalid_result");
    if (!profileActiveOlympiad(call.db, olympiad))
        return profileRefusal("invalid_olympiad");
    const QVariant y(year.get<qint64>());
    // A student with 40 results must still be able to correct one of them. The limit therefore
    // applies just when this olympiad and year would add a row.
    const bool known = bool(call.db.one(
        QStringLiteral("SELECT 1 FROM profile_olympic_results WHERE user_id = ? AND olympiad_id = ? AND year = ?"), {uid, olympiad, y}));
    if (!known
        && call.db.scalar(QStringLiteral("SELECT count(*) FROM profile_olympic_results WHERE user_id = ?"), {uid}).toLongLong()
               >= kProfileResultMax)
        return profileRefusal("result_limit");
    // On a conflict just the result changes; the row keeps its id and created_at, so an id the
    // client already holds stays good. The conflict target relies on the unique key set in
    // registerProfileRpc. New ids are 16 random bytes written as 32 hex digits.
    call.db.exec(QStringLiteral("INSERT INTO profile_olympic_results(id, user_id, olympiad_id, year, result, created_at) "
                                "VALUES(lower(hex(randomblob(16))), ?, ?, ?, ?, ?) "
                                "ON CONFLICT(user_id, olympiad_id, year) DO UPDATE SET result = excluded.result"),
                 {uid, olympiad, y, result, timestampText(call.now)});
    return Json{{"success", true}};
}

// The table name goes into the SQL text, so it must be a fixed name from the code; the two callers
// pass literals. With user_id in the condition, another student's row is left alone and answers
// not_found, the same as an id that doesn't exist.
Json deleteOwnRow(RpcCall &call, const char *table)
{
    const QString uid = call.requireUser();
    const qint64 removed = call.db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ? AND user_id = ?").arg(QLatin1String(table)),
                                        {readString(call.params, "p_id"), uid});
    return removed > 0 ? Json{{"success", true}} : profileRefusal("not_found");
}

// One procedure for new goals and edits: with an id in the goal that row is rewritten, without one
// a row is added. The goal is checked in full first, then the ownership of the id, then
// duplicates, and the limit last, for new goals alone.
Json saveProfileGoal(RpcCall &call)
{
    const QString uid = call.requireUser();
    const Json &goal = call.params.value("p_goal", Json());
    if (!goal.is_object())
        return profileRefusal("invalid_goal");
    const QString kind = readString(goal, "kind");
    const Json &yearValue = goal.value("year", Json());
    // Required for streak and level goals too, although their year isn't checked further, because
    // the year column can't be NULL.
    if (!yearValue.is_number_integer())
        return profileRefusal("invalid_year");
    const qint64 year = yearValue.get<qint64>();
    const int thisYear = brasiliaDate(call.now).year();
    const auto id = optString(goal, "id");
    // Those that stay unset are bound as NULL. An edit that turns an olympiad goal into a number
    // goal thereby clears the old olympiad and target in the same UPDATE.
    QVariant olympiad, target, metric, value;
    // The goal this one would repeat: same olympiad, target and year, or the same number
    // goal of the year (any year for streak and level).
    QString sameAs;
    // The order has to match the duplicate query below: the student, the id to leave out, then
    // whatever the chosen kind appends. Leaving out the goal's own id lets an edit be saved
    // unchanged without counting as its own duplicate.
    SqlArgs sameArgs{uid, id.value_or(QString())};
    if (kind == QLatin1String("olympiad")) {
        // In 2024 the years 2024 to 2027 pass; a goal for a past year is refused.
        if (year < thisYear || year > thisYear + kProfileOlympiadGoalYearsAhead)
            return profileRefusal("invalid_year");
        const QString olympiadId = readString(goal, "olympiad_id");
        if (!profileActiveOlympiad(call.db, olympiadId))
            return profileRefusal("invalid_olympiad");
        if (!profileGoalTargets().contains(readString(goal, "target_result")))
            return profileRefusal("invalid_target");
        olympiad = olympiadId;
        target = readString(goal, "target_result");
        // The target is part of the comparison, so gold and bronze at the same olympiad in the
        // same year count as two goals.
        sameAs = QStringLiteral("kind = 'olympiad' AND olympiad_id = ? AND target_result = ? AND year = ?");
        sameArgs.insert(sameArgs.end(), {olympiad, target, QVariant(year)});
    } else if (kind == QLatin1String("metric")) {
        const QString metricKey = readString(goal, "metric");
        if (!profileGoalMetrics().contains(metricKey))
            return profileRefusal("invalid_metric");
        // Streak and level goals skip this test, which is why the metric had to be validated
        // before its year.
        if (profileYearlyMetric(metricKey) && (year < thisYear || year > thisYear + kProfileMetricGoalYearsAhead))
            return profileRefusal("invalid_year");
        const Json &targetValue = goal.value("target_value", Json());
        if (!targetValue.is_number_integer() || !profileGoalPresets().value(metricKey).contains(targetValue.get<qint64>()))
            return profileRefusal("invalid_target");
        metric = metricKey;
        value = QVariant(targetValue.get<qint64>());
        // The target value is left out of the comparison on purpose of the rule: 5000 XP and 20000
        // XP in one year are the same goal. For streak and level the year is left out too, so a
        // student has one of each.
        if (profileYearlyMetric(metricKey)) {
            sameAs = QStringLiteral("kind = 'metric' AND metric = ? AND year = ?");
            sameArgs.insert(sameArgs.end(), {metric, QVariant(year)});
        } else {
            sameAs = QStringLiteral("kind = 'metric' AND metric = ?");
            sameArgs.push_back(metric);
        }
    } else {
        return profileRefusal("invalid_goal");
    }
    // Without this test an unknown id, or one of another student, would reach the UPDATE, change
    // no row and still be answered as a success.
    if (id && !call.db.one(QStringLiteral("SELECT 1 FROM profile_goals WHERE id = ? AND user_id = ?"), {*id, uid}))
        return profileRefusal("not_found");
    // sameAs is one of three fixed texts from the branches above, and the values travel in
    // sameArgs, so nothing from the request enters the SQL text.
    if (call.db.one(QStringLiteral("SELECT 1 FROM profile_goals WHERE user_id = ? AND id <> ? AND ") + sameAs, sameArgs))
        return profileRefusal("goal_duplicate");
    // An edit returns before the limit is tested, since it adds no row; a student with three goals
    // can still change them. created_at is left as it was.
    if (id) {
        call.db.exec(
            QStringLiteral("UPDATE profile_goals SET kind = ?, year = ?, olympiad_id = ?, target_result = ?, metric = ?, target_value = ? "
                           "WHERE id = ? AND user_id = ?"),
            {kind, QVariant(year), olympiad, target, metric, value, *id, uid});
        return Json{{"success", true}};
    }
    if (call.db.scalar(QStringLiteral("SELECT count(*) FROM profile_goals WHERE user_id = ?"), {uid}).toLongLong() >= kProfileGoalMax)
        return profileRefusal("goal_limit");
    call.db.exec(QStringLiteral("INSERT INTO profile_goals(id, user_id, kind, year, olympiad_id, target_result, metric, target_value, "
                                "created_at) VALUES(lower(hex(randomblob(16))), ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {uid, kind, QVariant(year), olympiad, target, metric, value, timestampText(call.now)});
    return Json{{"success", true}};
}

// Seeded students: looks, a bio, medals and goals, and a few hidden sections, so their
// profiles read like real ones. Only students without a settings row get them.
constexpr const char *kProfileSeedBios[] = {
    "Rumo à medalha de ouro na OBMEP!", "Física é a minha praia. Bora estudar junto?",
    "Treinando todo dia para o ENEM.", "Química, café e muita lista de exercícios.",
    "Sonho com a vaga em medicina.", "Programação competitiva nas horas vagas.",
    "Uma questão por vez, todo santo dia.", "Apaixonada por astronomia e olimpíadas.",
};
// seedProfiles picks from these arrays with the lengths written as numbers: % 4 for the covers, %
// 8 for the bios and % 6 for the other four. Shortening an array without changing its divisor
// would read past its end.
constexpr const char *kProfileSeedCovers[] = {"malha", "espiral", "ondas", "aurora"};
// The seed writes to the tables directly and so bypasses the checks of a save. Entries here and in
// the tones, accents and results must be kept within the accepted sets by hand.
constexpr const char *kProfileSeedFrames[] = {"nivel", "liga", "aro", "holo", "cometa", "aurora"};
constexpr const char *kProfileSeedTones[] = {"padrao", "ouro", "gelo", "magenta", "esmeralda", "brasa"};
constexpr const char *kProfileSeedAccents[] = {"#29B6F6", "#ECC855", "#4CAF50", "#D66BFF", "#FF6B35", "#8B45A3"};
constexpr const char *kProfileSeedResults[] = {"participacao", "mencao", "bronze", "prata", "ouro", "classificado"};

// All choices come from the student's position n in the sorted list, so the same students get the
// same looks; just the row ids are random. Inserting the settings row also marks a student as
// done, because the query picks those without one. On a later run n starts at 0 again for the
// newcomers.
void seedProfiles(Database &db, const QDateTime &now)
{
    const Json students = db.rows(QStringLiteral("SELECT p.user_id FROM user_profiles p WHERE p.user_id LIKE '5eed1a9a-%' "
                                                 "AND NOT EXISTS(SELECT 1 FROM profile_settings s WHERE s.user_id = p.user_id) "
                                                 "ORDER BY p.user_id"));
    const Json olympiads = db.rows(QStringLiteral("SELECT id FROM olympiads WHERE active <> 0 ORDER BY id LIMIT 6"));
    const QString stamp = timestampText(now);
    int i = 0;
    for (const Json &row : students) {
        const QString uid = readString(row, "user_id");
        const int n = i++;
        Json featured = Json::array();
        // There may be no active olympiad at all, and the remainder by the list's size would then
        // divide by zero.
        if (!olympiads.empty())
            featured.push_back(readString(olympiads[size_t(n) % olympiads.size()], "id"));
        // The divisors differ so that the traits don't move in step. For n = 4 the goals are
        // hidden (4 % 9 is 4), the accent is "#FF6B35", the style "none", the speed "normal", the
        // cover "malha", the frame "cometa", the tone (4 / 2) % 6 = 2, "gelo", and the title
        // "liga". At n = 25 both style tests hold and gold wins, being asked first.
        db.exec(QStringLiteral("INSERT INTO profile_settings(user_id, show_heatmap, show_medals, show_stats, show_goals, accent_color, "
                               "name_style, name_speed, cover_theme, avatar_frame, avatar_frame_tone, featured_olympiads, "
                               "equipped_title, updated_at) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {uid, QVariant(qint64(n % 7 == 3 ? 0 : 1)), QVariant(qint64(n % 11 == 5 ? 0 : 1)),
                 QVariant(qint64(n % 13 == 2 ? 0 : 1)), QVariant(qint64(n % 9 == 4 ? 0 : 1)),
                 QString::fromLatin1(kProfileSeedAccents[n % 6]),
                 QString::fromLatin1(n % 5 == 0 ? "gold" : (n % 8 == 1 ? "blueWater" : "none")),
                 QString::fromLatin1(n % 3 == 0 ? "fast" : "normal"), QString::fromLatin1(kProfileSeedCovers[n % 4]),
                 QString::fromLatin1(kProfileSeedFrames[n % 6]), QString::fromLatin1(kProfileSeedTones[(n / 2) % 6]),
                 toJsonText(featured), n % 4 == 0 ? QVariant(QStringLiteral("liga")) : QVariant(), stamp});
        // Fills in a bio just where none is stored, so one that is already there survives the
        // seed.
        db.exec(QStringLiteral("UPDATE user_profiles SET bio = ? WHERE user_id = ? AND bio IS NULL"),
                {QString::fromUtf8(kProfileSeedBios[n % 8]), uid});
        // The results and goals below index into the olympiads, so with none of them the student
        // keeps just the look and the bio.
        if (olympiads.empty())
            continue;
        // Gives 0, 1 or 2 results. For n = 5 they are "classificado" last year and "participacao"
        // the year before; each step goes one year further back, so a student's seeded results
        // can't clash on the unique key.
        for (int m = 0; m < n % 3; ++m)
            db.exec(QStringLiteral("INSERT OR IGNORE INTO profile_olympic_results(id, user_id, olympiad_id, year, result, created_at) "
                                   "VALUES(lower(hex(randomblob(16))), ?, ?, ?, ?, ?)"),
                    {uid, readString(olympiads[size_t(n + m) % olympiads.size()], "id"), QVariant(qint64(now.date().year() - 1 - m)),
                     QString::fromLatin1(kProfileSeedResults[(n + m) % 6]), stamp});
        // Students at even positions get an olympiad goal, the others a goal in questions. Among
        // the even ones each second aims for gold: n = 0 and 4 for "ouro", n = 2 and 6 for
        // "bronze".
        if (n % 2 == 0)
            db.exec(QStringLiteral("INSERT INTO profile_goals(id, user_id, kind, year, olympiad_id, target_result, created_at) "
                                   "VALUES(lower(hex(randomblob(16))), ?, 'olympiad', ?, ?, ?, ?)"),
                    {uid, QVariant(qint64(now.date().year())), readString(olympiads[size_t(n) % olympiads.size()], "id"),
                     QString::fromLatin1(n % 4 == 0 ? "ouro" : "bronze"), stamp});
        else
            db.exec(QStringLiteral("INSERT INTO profile_goals(id, user_id, kind, year, metric, target_value, created_at) "
                                   "VALUES(lower(hex(randomblob(16))), ?, 'metric', ?, 'questions', ?, ?)"),
                    {uid, QVariant(qint64(now.date().year())), QVariant(qint64(500 + 100 * (n % 5))), stamp});
    }
}

void registerProfileSeed(ApiCatalogue &catalogue)
{
    // After the league's students (seed steps run in registration order); again on each new
    // day, for students the league seed added since.
    const int dayNumber = int(QDate(2024, 1, 1).daysTo(brasiliaDate(Clock::now())));
    // The second value is the number of days since 1 January 2024, so it grows by one each day: 2
    // January 2024 gives 1, 1 January 2025 gives 366. std::max keeps it at 1 or more on an earlier
    // clock. It is worked out once, at registration, so a process that runs past midnight keeps
    // the old number.
    catalogue.addSeed({QStringLiteral("profile_students"), std::max(1, dayNumber), seedProfiles});
    // Runs the same seed on demand with the time it is given. The count in the answer covers all
    // settings rows, not just those the seed has added.
    catalogue.addTestControl(QStringLiteral("profile_seed"), [](Database &db, const Json &, const QDateTime &now) -> Json {
        seedProfiles(db, now);
        return Json{{"profiles", db.scalar(QStringLiteral("SELECT count(*) FROM profile_settings")).toLongLong()}};
    });
}

} // namespace

namespace profile {

// Reads without creating a row, so looking at a profile leaves no trace. A student without a row
// gets the same answer as one whose row holds nothing but defaults.
Json settingsOf(Database &db, const QString &uid)
{
    const auto row = db.one(QStringLiteral("SELECT * FROM profile_settings WHERE user_id = ?"), {uid});
    Json out = Json::object();
    // With no row the left side is already true, so *row is not touched and each switch reads as
    // on.
    for (const QString &c : profileSwitchColumns())
        out[c.toStdString()] = !row || readInt(*row, c.toStdString(), 1) != 0;
    // Missing row and NULL column are treated alike. A nullptr fallback means the key is still
    // present in the answer, as JSON null, so the client can tell "no colour" without testing for
    // the key.
    const auto text = [&](const char *key, const char *fallback) {
        const auto v = row ? optString(*row, key) : std::nullopt;
        return v ? Json(*v) : (fallback ? Json(fallback) : Json(nullptr));
    };
    out["accent_color"] = text("accent_color", nullptr);
    out["name_style"] = text("name_style", "none");
    out["name_speed"] = text("name_speed", "normal");
    out["cover_theme"] = text("cover_theme", "malha");
    out["avatar_frame"] = text("avatar_frame", "nivel");
    out["avatar_frame_tone"] = text("avatar_frame_tone", "padrao");
    out["equipped_title"] = text("equipped_title", nullptr);
    // The lists are stored as JSON text and parsed here. A text that can't be parsed or isn't an
    // array reads as an empty list, so one bad value doesn't spoil the whole profile.
    for (const char *key : {"showcase_achievements", "featured_olympiads"}) {
        const auto list = row ? parseJson(readString(*row, key)) : std::nullopt;
        out[key] = list && list->is_array() ? *list : Json::array();
    }
    return out;
}

// Combines the age bracket with the guardian's choice. At 15 with a guardian who allows details,
// state and heatmap are shown but not name or bio; at 17 with a guardian who does not, just the
// name is.
Exposure exposureOf(Database &db, const QString &uid, const QDateTime &now)
{
    const int rank = bracketRank(bracketOf(db, uid, now));
    // This is the default for a student without a guardian link: details are open from 16 and
    // closed below.
    bool details = rank >= 2;
    if (hasGuardianLink(db, uid)) {
        // With a link the guardian's choice replaces the default in both directions, opening
        // details for a younger student or closing them for an older one. json_extract gives 1 for
        // a JSON true, and a missing key becomes 0 through coalesce, so silence means not allowed.
        const QVariant allowed = db.scalar(
            QStringLiteral("SELECT coalesce(CAST(json_extract(controls, '$.profile_details') AS INTEGER), 0) FROM guardian_links WHERE user_id = ?"), {uid});
        details = allowed.toLongLong() != 0;
    }
    Exposure e;
    e.name = rank >= 2;
    e.bio = rank >= 2 && details;
    e.state = rank >= 1 && details;
    e.heatmap = details;
    return e;
}

} // namespace profile

void registerProfileRpc(ApiCatalogue &catalogue)
{
    catalogue.addTable(profileSettingsTable());
    catalogue.addTable(profileClosedTable("profile_edit_saves",
                                          {col::text(QStringLiteral("user_id")).notNull(),
                                           col::timestamp(QStringLiteral("saved_at")).notNull()},
                                          {}));
    TableSpec medals = profileClosedTable(
        "profile_olympic_results",
        {col::text(QStringLiteral("id")).notNull(), col::text(QStringLiteral("user_id")).notNull(),
         col::text(QStringLiteral("olympiad_id")).notNull(), col::integer(QStringLiteral("year")).notNull(),
         col::text(QStringLiteral("result")).notNull(), col::timestamp(QStringLiteral("created_at")).notNull()},
        {QStringLiteral("id")});
    // saveOlympicResult names these three columns in its ON CONFLICT clause, and SQLite rejects
    // such a clause when no unique index fits it. The primary key on id alone would not do.
    medals.uniqueKeys = {{QStringLiteral("user_id"), QStringLiteral("olympiad_id"), QStringLiteral("year")}};
    catalogue.addTable(medals);
    // The four nullable columns belong to one kind each: olympiad_id and target_result to olympiad
    // goals, metric and target_value to number goals. The other pair stays NULL.
    catalogue.addTable(profileClosedTable(
        "profile_goals",
        {col::text(QStringLiteral("id")).notNull(), col::text(QStringLiteral("user_id")).notNull(),
         col::text(QStringLiteral("kind")).notNull(), col::integer(QStringLiteral("year")).notNull(),
         col::text(QStringLiteral("olympiad_id")), col::text(QStringLiteral("target_result")), col::text(QStringLiteral("metric")),
         col::integer(QStringLiteral("target_value")), col::timestamp(QStringLiteral("created_at")).notNull()},
        {QStringLiteral("id")}));
    // The key is the pair of student and scope, so a student has one best for each scope.
    catalogue.addTable(profileClosedTable(
        "profile_rank_bests",
        {col::text(QStringLiteral("user_id")).notNull(), col::text(QStringLiteral("scope")).notNull(),
         col::integer(QStringLiteral("best")).notNull(), col::integer(QStringLiteral("best_of")).notNull(),
         col::timestamp(QStringLiteral("best_at")).notNull()},
        {QStringLiteral("user_id"), QStringLiteral("scope")}));

    catalogue.addProcedure(QStringLiteral("get_profile_showcase"), {{QStringLiteral("p_username")}}, profile::showcaseReply);
    catalogue.addProcedure(QStringLiteral("get_profile_performance_breakdown"), {{QStringLiteral("p_username")}}, profile::breakdownReply);
    catalogue.addProcedure(QStringLiteral("get_xp_comparison"), {{QStringLiteral("p_target_user_id")}}, profile::xpComparisonReply);
    catalogue.addProcedure(QStringLiteral("get_follow_list"), {{QStringLiteral("p_username")}, {QStringLiteral("p_type")}}, followList);
    catalogue.addProcedure(QStringLiteral("follow_user"), {{QStringLiteral("p_target_user_id")}}, followUser);
    catalogue.addProcedure(QStringLiteral("unfollow_user"), {{QStringLiteral("p_target_user_id")}}, unfollowUser);
    catalogue.addProcedure(QStringLiteral("remove_follower"), {{QStringLiteral("p_follower_user_id")}}, removeFollower);
    catalogue.addProcedure(QStringLiteral("update_profile_name"), {{QStringLiteral("p_new_name")}}, updateProfileName);
    catalogue.addProcedure(QStringLiteral("update_profile_username"), {{QStringLiteral("p_new_username")}}, updateProfileUsername);
    // All four parameters are passed with false and the handler copes with each being absent, so a
    // save may carry just a bio or just some settings.
    catalogue.addProcedure(QStringLiteral("save_profile_edits"),
                           {{QStringLiteral("p_bio"), false},
                            {QStringLiteral("p_name_style"), false},
                            {QStringLiteral("p_name_speed"), false},
                            {QStringLiteral("p_settings"), false}},
                           saveProfileEdits);
    catalogue.addProcedure(QStringLiteral("save_olympic_result"),
                           {{QStringLiteral("p_olympiad_id")}, {QStringLiteral("p_year")}, {QStringLiteral("p_result")}},
                           saveOlympicResult);
    // The wrapper fixes the table name in code, so the client chooses the row id but never the
    // table.
    catalogue.addProcedure(QStringLiteral("delete_olympic_result"), {{QStringLiteral("p_id")}},
                           [](RpcCall &call) { return deleteOwnRow(call, "profile_olympic_results"); });
    catalogue.addProcedure(QStringLiteral("save_profile_goal"), {{QStringLiteral("p_goal")}}, saveProfileGoal);
    catalogue.addProcedure(QStringLiteral("delete_profile_goal"), {{QStringLiteral("p_id")}},
                           [](RpcCall &call) { return deleteOwnRow(call, "profile_goals"); });
    profile::registerProfileMissions(catalogue);
    // Adds a seed step, and those run in the order of registration, so moving this call changes
    // when the seeded profiles are made in relation to the other steps.
    registerProfileSeed(catalogue);
    registerUsernameMetadataBackfill(catalogue);
}

} // namespace kelvra::backend
