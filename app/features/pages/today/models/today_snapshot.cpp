/*
 * Turns the Today page's two snapshots into JSON for the cache and back. Each toJson and its
 * fromJson share key names that must change together, since a renamed key reads back as missing.
 * Panel states are stored as a plain "was ready" flag, so a copy comes back as ready or loading
 * and never as failed. The fromCache flag isn't written; reading sets it. The small helpers above
 * the snapshots decide what a missing or mistyped field becomes.
 */
#include "features/pages/today/models/today_snapshot.h"

namespace kelvra {

namespace {

Json snapOptText(const std::optional<QString> &v)
{
    return v ? Json(*v) : Json(nullptr);
}

Json snapOptInt(const std::optional<qint64> &v)
{
    return v ? Json(*v) : Json(nullptr);
}

// Missing, null and non-numeric values all read as none, which keeps "unknown" apart from a real
// 0. A fractional number is cut toward zero, so 3.7 gives 3.
std::optional<qint64> snapReadOptInt(const Json &o, const char *key)
{
    const auto it = o.find(key);
    if (it == o.end() || !it->is_number())
        return std::nullopt;
    return it->get<qint64>();
}

// Only a JSON true counts: a missing key, a null or the number 1 reads as false.
bool snapReadFlag(const Json &o, const char *key)
{
    const auto it = o.find(key);
    return it != o.end() && it->is_boolean() && it->get<bool>();
}

// Returns a reference into o, or to one shared empty array, so callers can loop without checking
// the key. The reference is valid only while o lives, so don't pass a temporary.
const Json &snapListAt(const Json &o, const char *key)
{
    static const Json empty = Json::array();
    const auto it = o.find(key);
    return it != o.end() && it->is_array() ? *it : empty;
}

// A panel that had no data when saved starts as loading, whether it was still loading or had
// failed, so an old failure isn't shown before the new load answers.
TodayPanelState snapReadyIf(bool had)
{
    return had ? TodayPanelState::ready : TodayPanelState::loading;
}

Json snapNextActionJson(const NextAction &a)
{
    return Json{{"kind", int(a.kind)},
                {"title", a.title},
                {"subtitle", a.subtitle},
                {"route", a.route},
                {"topic", a.studyTopic ? a.studyTopic->toJson() : Json(nullptr)}};
}

// Reverses snapNextActionJson; a null topic leaves studyTopic unset.
NextAction snapNextActionOf(const Json &o)
{
    NextAction a;
    // The kind is stored as its number, so reordering the enumerators changes what old copies
    // mean. Clamping before the cast keeps a bad value within 0 and review: -1 becomes 0, and a
    // kind numbered above review would read back as review.
    a.kind = NextAction::Kind(std::clamp<qint64>(readInt(o, "kind"), 0, int(NextAction::Kind::review)));
    a.title = readString(o, "title");
    a.subtitle = readString(o, "subtitle");
    a.route = readString(o, "route");
    if (const auto it = o.find("topic"); it != o.end() && it->is_object())
        a.studyTopic = StudyTopicRef::fromJson(*it);
    return a;
}

} // namespace

// Absent optionals are written as null rather than 0 or "", so reading can restore them as none.
// The offline flag is left out and comes back as false.
Json DashboardSnapshot::toJson() const
{
    Json out = Json::object();
    out["header"] = Json{{"name", header.name},
                         {"streak", header.streak},
                         {"counted", header.streakCountedToday},
                         {"level", header.level},
                         {"xp", header.xp},
                         {"xp_today", snapOptInt(header.xpToday)}};
    // The key is omitted when there is no question of the day at all. A day whose bank had nothing
    // is still written, with a null question, so the two cases stay apart.
    if (qod) {
        Json q{{"day", qod->day}, {"question", qod->question ? qod->question->toJson() : Json(nullptr)}, {"answer", nullptr}};
        if (qod->answer)
            q["answer"] = Json{{"alternative_id", qod->answer->alternativeId},
                               {"correct", qod->answer->correct},
                               {"correct_alternative_id", qod->answer->correctAlternativeId},
                               {"xp", qod->answer->xpEarned},
                               {"solution", qod->answer->solution}};
        out["qod"] = q;
    }
    // Icon and accent are widened to qint64: an opaque accent such as 0xFF000000 is 4278190080,
    // beyond a signed 32-bit int.
    Json insightList = Json::array();
    for (const TodayInsight &i : insights)
        insightList.push_back(Json{{"icon", qint64(i.icon)}, {"accent", qint64(i.accent)}, {"value", i.value}, {"label", i.label}});
    out["insights"] = insightList;
    Json boardList = Json::array();
    for (const TodayBoard &b : boards) {
        // In these rows "xp" holds the label text, not a number as in the header, and is read back
        // as text.
        Json rows = Json::array();
        for (const TodayBoardRow &r : b.rows)
            rows.push_back(Json{{"position", r.position}, {"name", r.name}, {"xp", r.xpLabel}, {"me", r.isMe}});
        boardList.push_back(Json{{"scope", b.scope},
                                 {"state", b.state ? Json(*b.state) : Json(nullptr)},
                                 {"title", b.title},
                                 {"position", snapOptInt(b.position ? std::optional<qint64>(*b.position) : std::nullopt)},
                                 {"delta", snapOptInt(b.delta ? std::optional<qint64>(*b.delta) : std::nullopt)},
                                 {"to_next", snapOptInt(b.xpToNext)},
                                 {"viewer_xp", snapOptInt(b.viewerXp)},
                                 {"rows", rows}});
    }
    out["boards"] = boardList;
    Json eventList = Json::array();
    for (const TodayEvent &e : events)
        eventList.push_back(Json{{"title", e.title},
                                 {"olympiad", e.olympiadLabel},
                                 {"when", e.whenLabel},
                                 {"urgent", e.urgent},
                                 {"slug", snapOptText(e.olympiadSlug)}});
    out["events"] = eventList;
    Json noticeList = Json::array();
    for (const TodayNotice &n : notices)
        noticeList.push_back(Json{{"id", n.id},
                                  {"title", n.title},
                                  {"preview", n.preview},
                                  {"date", n.dateLabel},
                                  {"route", snapOptText(n.route)},
                                  {"link", snapOptText(n.link)}});
    out["notices"] = noticeList;
    // Kept apart from the lists because an empty list can be a valid ready answer, for instance no
    // announcements, and must not come back as loading.
    out["panels"] = Json{{"qod", qodState == TodayPanelState::ready},
                         {"insights", insightsState == TodayPanelState::ready},
                         {"league", leagueState == TodayPanelState::ready},
                         {"events", eventsState == TodayPanelState::ready},
                         {"notices", noticesState == TodayPanelState::ready}};
    return out;
}

DashboardSnapshot DashboardSnapshot::fromJson(const Json &json)
{
    DashboardSnapshot s;
    s.fromCache = true;
    const Json header = json.value("header", Json::object());
    s.header.name = readString(header, "name");
    s.header.streak = int(readInt(header, "streak"));
    s.header.streakCountedToday = snapReadFlag(header, "counted");
    // A missing level falls back to 1, the same start as TodayHeader, not 0.
    s.header.level = int(readInt(header, "level", 1));
    s.header.xp = readInt(header, "xp");
    s.header.xpToday = snapReadOptInt(header, "xp_today");
    const Json panels = json.value("panels", Json::object());
    if (const auto it = json.find("qod"); it != json.end() && it->is_object()) {
        TodayQuestion q;
        q.day = readString(*it, "day");
        // A null question leaves the optional empty while the day is kept, which restores the
        // "nothing to offer" case.
        if (const auto qi = it->find("question"); qi != it->end() && qi->is_object())
            q.question = QuestionModel::fromJson(*qi);
        if (const auto ai = it->find("answer"); ai != it->end() && ai->is_object())
            q.answer = TodayQodAnswer{readString(*ai, "alternative_id"), snapReadFlag(*ai, "correct"),
                                      readString(*ai, "correct_alternative_id"), int(readInt(*ai, "xp")), readString(*ai, "solution")};
        s.qod = q;
    }
    // Needs both the flag and the object: a copy flagged ready without a question of the day would
    // leave the panel with nothing to draw, so it reads as loading.
    s.qodState = snapReadyIf(s.qod && snapReadFlag(panels, "qod"));
    for (const Json &i : snapListAt(json, "insights"))
        s.insights << TodayInsight{char32_t(readInt(i, "icon")), QRgb(readInt(i, "accent")), readString(i, "value"), readString(i, "label")};
    s.insightsState = snapReadyIf(snapReadFlag(panels, "insights"));
    for (const Json &b : snapListAt(json, "boards")) {
        TodayBoard board;
        board.scope = readString(b, "scope");
        // Empty text becomes none, so a board without a state doesn't come back with an empty one.
        if (const QString state = readString(b, "state"); !state.isEmpty())
            board.state = state;
        board.title = readString(b, "title");
        // Tested for presence rather than value, so a delta of 0 (no movement) is kept and a
        // missing one stays none.
        if (const auto p = snapReadOptInt(b, "position"))
            board.position = int(*p);
        if (const auto d = snapReadOptInt(b, "delta"))
            board.delta = int(*d);
        board.xpToNext = snapReadOptInt(b, "to_next");
        board.viewerXp = snapReadOptInt(b, "viewer_xp");
        for (const Json &r : snapListAt(b, "rows"))
            board.rows << TodayBoardRow{int(readInt(r, "position")), readString(r, "name"), readString(r, "xp"), snapReadFlag(r, "me")};
        s.boards << board;
    }
    s.leagueState = snapReadyIf(snapReadFlag(panels, "league"));
    for (const Json &e : snapListAt(json, "events"))
        s.events << TodayEvent{readString(e, "title"), readString(e, "olympiad"), readString(e, "when"), snapReadFlag(e, "urgent"),
                               optString(e, "slug")};
    s.eventsState = snapReadyIf(snapReadFlag(panels, "events"));
    // Filled by position, so these reads must follow the field order of TodayNotice. Swapping two
    // QString members there would still compile and put, say, the preview in the title.
    for (const Json &n : snapListAt(json, "notices"))
        s.notices << TodayNotice{readString(n, "id"),   readString(n, "title"), readString(n, "preview"),
                                 readString(n, "date"), optString(n, "route"),  optString(n, "link")};
    s.noticesState = snapReadyIf(snapReadFlag(panels, "notices"));
    return s;
}

Json TodayPlanSnapshot::toJson() const
{
    // The trailing underscore keeps this list apart from the member items, which the loop reads.
    Json items_ = Json::array();
    for (const TodayPlanItem &i : items)
        items_.push_back(Json{{"block", i.blockId},
                              {"title", i.title},
                              {"subtitle", i.subtitle},
                              {"time", i.timeLabel},
                              {"color", i.color},
                              {"minutes", i.minutes},
                              {"now", i.isNow}});
    // The next action is stored with the plan, so both can be painted before the services answer.
    // Null stands for no action.
    return Json{{"next", nextAction ? snapNextActionJson(*nextAction) : Json(nullptr)},
                {"has_cycle", hasCycle},
                {"flexible", flexible},
                {"rest_day", restDay},
                {"done", doneMinutes},
                {"available", availableMinutes},
                {"items", items_},
                {"ready", planState == TodayPanelState::ready}};
}

TodayPlanSnapshot TodayPlanSnapshot::fromJson(const Json &json)
{
    TodayPlanSnapshot s;
    s.fromCache = true;
    // Null or a missing key leaves the action unset, matching what toJson writes for none.
    if (const auto it = json.find("next"); it != json.end() && it->is_object())
        s.nextAction = snapNextActionOf(*it);
    s.hasCycle = snapReadFlag(json, "has_cycle");
    s.flexible = snapReadFlag(json, "flexible");
    s.restDay = snapReadFlag(json, "rest_day");
    s.doneMinutes = int(readInt(json, "done"));
    s.availableMinutes = int(readInt(json, "available"));
    // Also filled by position, in the field order of TodayPlanItem. A flexible day's empty time
    // label passes through as it is.
    for (const Json &i : snapListAt(json, "items"))
        s.items << TodayPlanItem{readString(i, "block"), readString(i, "title"), readString(i, "subtitle"),
                                 readString(i, "time"),  readString(i, "color"), int(readInt(i, "minutes")),
                                 snapReadFlag(i, "now")};
    // A copy saved as ready starts ready, and TodayController::rebuild relies on that to keep it
    // on show when the load fails.
    s.planState = snapReadyIf(snapReadFlag(json, "ready"));
    return s;
}

} // namespace kelvra
