#include "features/pages/today/models/today_snapshot.h"

namespace kelvra {

namespace {

Json optText(const std::optional<QString> &v)
{
    return v ? Json(*v) : Json(nullptr);
}

Json optInt(const std::optional<qint64> &v)
{
    return v ? Json(*v) : Json(nullptr);
}

std::optional<qint64> readOptInt(const Json &o, const char *key)
{
    const auto it = o.find(key);
    if (it == o.end() || !it->is_number())
        return std::nullopt;
    return it->get<qint64>();
}

bool readFlag(const Json &o, const char *key)
{
    const auto it = o.find(key);
    return it != o.end() && it->is_boolean() && it->get<bool>();
}

const Json &listAt(const Json &o, const char *key)
{
    static const Json empty = Json::array();
    const auto it = o.find(key);
    return it != o.end() && it->is_array() ? *it : empty;
}

TodayPanelState readyIf(bool had)
{
    return had ? TodayPanelState::ready : TodayPanelState::loading;
}

Json nextActionJson(const NextAction &a)
{
    return Json{{"kind", int(a.kind)},
                {"title", a.title},
                {"subtitle", a.subtitle},
                {"route", a.route},
                {"topic", a.studyTopic ? a.studyTopic->toJson() : Json(nullptr)}};
}

NextAction nextActionOf(const Json &o)
{
    NextAction a;
    a.kind = NextAction::Kind(std::clamp<qint64>(readInt(o, "kind"), 0, int(NextAction::Kind::review)));
    a.title = readString(o, "title");
    a.subtitle = readString(o, "subtitle");
    a.route = readString(o, "route");
    if (const auto it = o.find("topic"); it != o.end() && it->is_object())
        a.studyTopic = StudyTopicRef::fromJson(*it);
    return a;
}

} // namespace

Json DashboardSnapshot::toJson() const
{
    Json out = Json::object();
    out["header"] = Json{{"name", header.name},
                         {"streak", header.streak},
                         {"counted", header.streakCountedToday},
                         {"level", header.level},
                         {"xp", header.xp},
                         {"xp_today", optInt(header.xpToday)}};
    if (qod) {
        Json q{{"day", qod->day}, {"question", qod->question ? qod->question->toJson() : Json(nullptr)}, {"answer", nullptr}};
        if (qod->answer)
            q["answer"] = Json{{"alternative_id", qod->answer->alternativeId},
                               {"correct", qod->answer->correct},
                               {"correct_alternative_id", qod->answer->correctAlternativeId},
                               {"xp", qod->answer->xpEarned}};
        out["qod"] = q;
    }
    Json insightList = Json::array();
    for (const TodayInsight &i : insights)
        insightList.push_back(Json{{"icon", qint64(i.icon)}, {"accent", qint64(i.accent)}, {"value", i.value}, {"label", i.label}});
    out["insights"] = insightList;
    Json boardList = Json::array();
    for (const TodayBoard &b : boards) {
        Json rows = Json::array();
        for (const TodayBoardRow &r : b.rows)
            rows.push_back(Json{{"position", r.position}, {"name", r.name}, {"xp", r.xpLabel}, {"me", r.isMe}});
        boardList.push_back(Json{{"scope", b.scope},
                                 {"title", b.title},
                                 {"position", optInt(b.position ? std::optional<qint64>(*b.position) : std::nullopt)},
                                 {"delta", optInt(b.delta ? std::optional<qint64>(*b.delta) : std::nullopt)},
                                 {"to_next", optInt(b.xpToNext)},
                                 {"rows", rows}});
    }
    out["boards"] = boardList;
    Json eventList = Json::array();
    for (const TodayEvent &e : events)
        eventList.push_back(Json{{"title", e.title},
                                 {"olympiad", e.olympiadLabel},
                                 {"when", e.whenLabel},
                                 {"urgent", e.urgent},
                                 {"slug", optText(e.olympiadSlug)}});
    out["events"] = eventList;
    Json noticeList = Json::array();
    for (const TodayNotice &n : notices)
        noticeList.push_back(Json{{"id", n.id},
                                  {"title", n.title},
                                  {"preview", n.preview},
                                  {"date", n.dateLabel},
                                  {"route", optText(n.route)},
                                  {"link", optText(n.link)}});
    out["notices"] = noticeList;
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
    s.header.streakCountedToday = readFlag(header, "counted");
    s.header.level = int(readInt(header, "level", 1));
    s.header.xp = readInt(header, "xp");
    s.header.xpToday = readOptInt(header, "xp_today");
    const Json panels = json.value("panels", Json::object());
    if (const auto it = json.find("qod"); it != json.end() && it->is_object()) {
        TodayQuestion q;
        q.day = readString(*it, "day");
        if (const auto qi = it->find("question"); qi != it->end() && qi->is_object())
            q.question = QuestionModel::fromJson(*qi);
        if (const auto ai = it->find("answer"); ai != it->end() && ai->is_object())
            q.answer = TodayQodAnswer{readString(*ai, "alternative_id"), readFlag(*ai, "correct"),
                                      readString(*ai, "correct_alternative_id"), int(readInt(*ai, "xp"))};
        s.qod = q;
    }
    s.qodState = readyIf(s.qod && readFlag(panels, "qod"));
    for (const Json &i : listAt(json, "insights"))
        s.insights << TodayInsight{char32_t(readInt(i, "icon")), QRgb(readInt(i, "accent")), readString(i, "value"), readString(i, "label")};
    s.insightsState = readyIf(readFlag(panels, "insights"));
    for (const Json &b : listAt(json, "boards")) {
        TodayBoard board;
        board.scope = readString(b, "scope");
        board.title = readString(b, "title");
        if (const auto p = readOptInt(b, "position"))
            board.position = int(*p);
        if (const auto d = readOptInt(b, "delta"))
            board.delta = int(*d);
        board.xpToNext = readOptInt(b, "to_next");
        for (const Json &r : listAt(b, "rows"))
            board.rows << TodayBoardRow{int(readInt(r, "position")), readString(r, "name"), readString(r, "xp"), readFlag(r, "me")};
        s.boards << board;
    }
    s.leagueState = readyIf(readFlag(panels, "league"));
    for (const Json &e : listAt(json, "events"))
        s.events << TodayEvent{readString(e, "title"), readString(e, "olympiad"), readString(e, "when"), readFlag(e, "urgent"),
                               optString(e, "slug")};
    s.eventsState = readyIf(readFlag(panels, "events"));
    for (const Json &n : listAt(json, "notices"))
        s.notices << TodayNotice{readString(n, "id"),   readString(n, "title"), readString(n, "preview"),
                                 readString(n, "date"), optString(n, "route"),  optString(n, "link")};
    s.noticesState = readyIf(readFlag(panels, "notices"));
    return s;
}

Json TodayPlanSnapshot::toJson() const
{
    Json items_ = Json::array();
    for (const TodayPlanItem &i : items)
        items_.push_back(Json{{"block", i.blockId},
                              {"title", i.title},
                              {"subtitle", i.subtitle},
                              {"time", i.timeLabel},
                              {"color", i.color},
                              {"minutes", i.minutes},
                              {"now", i.isNow}});
    return Json{{"next", nextAction ? nextActionJson(*nextAction) : Json(nullptr)},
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
    if (const auto it = json.find("next"); it != json.end() && it->is_object())
        s.nextAction = nextActionOf(*it);
    s.hasCycle = readFlag(json, "has_cycle");
    s.flexible = readFlag(json, "flexible");
    s.restDay = readFlag(json, "rest_day");
    s.doneMinutes = int(readInt(json, "done"));
    s.availableMinutes = int(readInt(json, "available"));
    for (const Json &i : listAt(json, "items"))
        s.items << TodayPlanItem{readString(i, "block"), readString(i, "title"), readString(i, "subtitle"),
                                 readString(i, "time"),  readString(i, "color"), int(readInt(i, "minutes")),
                                 readFlag(i, "now")};
    s.planState = readyIf(readFlag(json, "ready"));
    return s;
}

} // namespace kelvra
