#pragma once
// Small engine states for the distribution panel: subjects written as JSON with their
// weight, difficulty, weekly target and topics (visible, mastered, implicit, archived),
// groups of a mode and colour, and a state with the pool, block length and flags.

#include "features/screens/study_cycle/models/study_cycle_state.h"
#include "platform/json/json.h"

#include <QString>

namespace kelvra::test {

struct DistTopics {
    int visible = 1;
    int mastered = 0; // of the visible ones, from the first
    int implicit = 0;
    int archived = 0;
};

inline Json distSubject(const QString &id, const QString &name, int targetSeconds, DistTopics topics = {}, Json extra = Json::object())
{
    Json list = Json::array();
    int n = 0;
    auto add = [&](Json topic) {
        topic["id"] = QString(id + QStringLiteral("-t") + QString::number(n));
        topic["name"] = QString(QStringLiteral("Conteúdo ") + QString::number(++n));
        list.push_back(std::move(topic));
    };
    for (int i = 0; i < topics.visible; ++i)
        add(i < topics.mastered ? Json{{"mastery_state", "dominado"}} : Json::object());
    for (int i = 0; i < topics.implicit; ++i)
        add(Json{{"is_implicit", true}});
    for (int i = 0; i < topics.archived; ++i)
        add(Json{{"is_archived", true}});
    Json s{{"id", id}, {"name", name}, {"target_seconds_week", targetSeconds}, {"topics", list}};
    for (const auto &[key, value] : extra.items())
        s[key] = value;
    return s;
}

inline Json distGroup(const QString &id, const QString &label, const QString &mode, Json subjects, Json extra = Json::object())
{
    Json g{{"id", id}, {"label", label}, {"mode", mode}, {"color_hex", "#3F7FBF"}, {"is_active", true}, {"subjects", std::move(subjects)}};
    for (const auto &[key, value] : extra.items())
        g[key] = value;
    return g;
}

inline StudyCycleState distState(Json groups, Json extra = Json::object())
{
    Json s{{"groups", std::move(groups)}, {"pool_minutes_week", 600}, {"block_minutes", 50}, {"has_windows", true},
           {"week_start", "2026-06-01T00:00:00"}};
    for (const auto &[key, value] : extra.items())
        s[key] = value;
    return StudyCycleState::fromJson(s);
}

} // namespace kelvra::test
