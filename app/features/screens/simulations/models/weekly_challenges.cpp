/*
 * Reads the week's challenges and the full ranking of one challenge from JSON. WeeklyChallenges
 * builds each WeeklyChallenge, which in turn reads the user's own entry and the top rows;
 * WeeklyRanking reads its rows through the same weeklyRows helper. List elements that are not
 * objects are dropped, while a mistyped key inside an object fails the whole read.
 */
#include "features/screens/simulations/models/weekly_challenges.h"

#include "core/models/sim_json.h"

namespace kelvra {

namespace {

// Text form of a value that must be text or a number when present.
QString weeklyTextForm(const Json &json, const char *key, const QString &fallback)
{
    // Missing and null both give the fallback. A number is accepted as well as text, so a user_id
    // of 42 becomes "42".
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return fallback;
    // Called for the error it raises: a boolean, array or object is neither text nor a number.
    if (!it->is_string() && !it->is_number())
        sim_json::checkText(json, key);
    return sim_json::textForm(*it);
}

QList<WeeklyRankRow> weeklyRows(const Json &json, const char *key)
{
    QList<WeeklyRankRow> rows;
    for (const Json &item : sim_json::list(json, key)) {
        // Filtered here because WeeklyRankRow::fromJson requires an object and would throw on
        // anything else.
        if (item.is_object())
            rows.append(WeeklyRankRow::fromJson(item));
    }
    return rows;
}

} // namespace

WeeklyRankRow WeeklyRankRow::fromJson(const Json &json)
{
    sim_json::requireObject(json, "a ranking row");
    WeeklyRankRow r;
    r.rank = sim_json::integer(json, "rank", 0);
    r.userId = weeklyTextForm(json, "user_id", QString());
    // Both keys are read before one is chosen, so a mistyped username fails even when name is
    // present. With name null and username "ana" the row shows "ana"; with neither it keeps the
    // default "Alguém".
    const auto name = sim_json::optionalText(json, "name");
    const auto username = sim_json::optionalText(json, "username");
    r.name = name.value_or(username.value_or(r.name));
    r.avatarConfig = sim_json::map(json, "avatar_config");
    r.scorePct = sim_json::integer(json, "score_pct", 0);
    r.timeSpent = sim_json::integer(json, "time_spent", 0);
    r.isMe = sim_json::exactlyTrue(json, "is_me");
    sim_json::checkText(json, "avatar_url");
    return r;
}

WeeklyMyEntry WeeklyMyEntry::fromJson(const Json &json)
{
    sim_json::requireObject(json, "the own entry");
    WeeklyMyEntry e;
    // Without a status the entry stays "waiting", for which done and inProgress are both false.
    // The room keys further down are read only to check their types.
    e.status = weeklyTextForm(json, "status", e.status);
    e.scorePct = sim_json::optionalInt(json, "score_pct");
    e.rank = sim_json::optionalInt(json, "rank");
    (void)weeklyTextForm(json, "room_id", QString());
    (void)weeklyTextForm(json, "room_status", QString());
    sim_json::checkNumber(json, "time_spent");
    return e;
}

WeeklyChallenge WeeklyChallenge::fromJson(const Json &json)
{
    sim_json::requireObject(json, "a weekly challenge");
    WeeklyChallenge c;
    c.track = weeklyTextForm(json, "track", c.track);
    c.title = weeklyTextForm(json, "title", c.title);
    c.olympiadName = sim_json::optionalText(json, "olympiad_name");
    c.questionCount = sim_json::integer(json, "question_count", 0);
    c.durationSeconds = sim_json::integer(json, "duration_seconds", 0);
    c.participants = sim_json::integer(json, "participants", 0);
    // Without a "my" object the optional stays empty, which tells no entry apart from an entry
    // still waiting.
    if (const auto my = json.find("my"); my != json.end() && my->is_object())
        c.my = WeeklyMyEntry::fromJson(*my);
    c.top = weeklyRows(json, "top");
    return c;
}

QString WeeklyChallenge::trackLabel() const
{
    // The track decides first, so an olympiad name sent with an ENEM challenge is not shown.
    if (isEnem())
        return QStringLiteral("ENEM");
    return olympiadName.value_or(QStringLiteral("Olimpíada"));
}

WeeklyChallenges WeeklyChallenges::fromJson(const Json &json)
{
    sim_json::requireObject(json, "the weekly challenges");
    WeeklyChallenges w;
    w.endsAt = sim_json::timestamp(json, "ends_at");
    for (const Json &item : sim_json::list(json, "challenges")) {
        // The same filter as in weeklyRows: a null in the list is skipped and the other challenges
        // are still read.
        if (item.is_object())
            w.challenges.append(WeeklyChallenge::fromJson(item));
    }
    return w;
}

WeeklyRanking WeeklyRanking::fromJson(const Json &json)
{
    sim_json::requireObject(json, "the weekly ranking");
    WeeklyRanking r;
    r.participants = sim_json::integer(json, "participants", 0);
    r.rows = weeklyRows(json, "rows");
    // Built by hand instead of through WeeklyRankRow::fromJson: the name is fixed to "Você" and
    // isMe is set without reading either key. userId and avatarConfig keep their defaults, so this
    // row can differ under operator== from the same student's line in rows.
    if (const auto me = json.find("me"); me != json.end() && me->is_object()) {
        WeeklyRankRow own;
        own.rank = sim_json::integer(*me, "rank", 0);
        own.scorePct = sim_json::integer(*me, "score_pct", 0);
        own.timeSpent = sim_json::integer(*me, "time_spent", 0);
        own.name = QStringLiteral("Você");
        own.isMe = true;
        r.me = own;
    }
    sim_json::checkText(json, "title");
    return r;
}

} // namespace kelvra
