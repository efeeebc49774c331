#pragma once
// Small engine replies for the home cards beyond the round: groups written as JSON with
// a given number of topics done or mastered, priorities with and without a next block,
// and states in each setup step.

#include "core/models/study_cycle_priority.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"
#include "platform/json/json.h"

#include <QString>

namespace kelvra::test {

// A group of one subject with `topics` topics, the first `done` of them done (Lista) or
// mastered (other modes); extra keys are merged in.
inline Json cardGroup(const QString &id, const QString &label, const QString &mode, int topics, int done, Json extra = Json::object(),
                      int subjects = 1)
{
    Json subjectList = Json::array();
    for (int s = 0; s < subjects; ++s) {
        Json topicList = Json::array();
        for (int t = 0; t < (s == 0 ? topics : 0); ++t) {
            Json topic{{"id", QString(id + QStringLiteral("-t") + QString::number(t))}, {"name", QString(QStringLiteral("Conteúdo ") + QString::number(t + 1))}};
            if (t < done) {
                if (mode == QLatin1String("lista"))
                    topic["done_at"] = "2026-06-01T10:00:00";
                else
                    topic["mastery_state"] = "dominado";
            }
            topicList.push_back(topic);
        }
        subjectList.push_back(Json{{"id", QString(id + QStringLiteral("-s") + QString::number(s))},
                                   {"name", QString(QStringLiteral("Matéria ") + QString::number(s + 1))},
                                   {"topics", topicList}});
    }
    Json g{{"id", id}, {"label", label}, {"mode", mode}, {"color_hex", "#29B6F6"}, {"icon_name", "atom"}, {"subjects", subjectList}};
    for (const auto &[key, value] : extra.items())
        g[key] = value;
    return g;
}

inline StudyCycleGroup cardGroupRecord(const Json &json)
{
    return StudyCycleGroup::fromJson(json);
}

inline StudyCycleState cardState(Json groups, Json extra = Json::object())
{
    Json s{{"groups", std::move(groups)}, {"pool_minutes_week", 600}, {"has_windows", true},
           {"week_start", "2026-06-01T00:00:00"}};
    for (const auto &[key, value] : extra.items())
        s[key] = value;
    return StudyCycleState::fromJson(s);
}

// The groups of the home pictures: a planned ENEM near its exam and behind its plan, a
// list, a rotation nearly mastered, one whose exam passed.
inline Json pictureGroups()
{
    Json groups = Json::array();
    groups.push_back(cardGroup("g1", "ENEM 2026", "planejado", 40, 12,
                               Json{{"color_hex", "#8B45A3"}, {"icon_name", "graduation"}, {"days_until_target", 40},
                                    {"coverage", Json{{"plan_ratio", 0.55}, {"real_ratio", 0.40}}}, {"invested_seconds_week", 7500}}));
    groups.push_back(cardGroup("g2", "Leituras obrigatórias", "lista", 10, 4, Json{{"color_hex", "#4CAF50"}, {"icon_name", "book"}}));
    groups.push_back(cardGroup("g3", "OBMEP", "rodizio", 10, 9,
                               Json{{"color_hex", "#FFA726"}, {"icon_name", "sigma"}, {"days_until_target", 5}, {"invested_seconds_week", 3600}}));
    groups.push_back(cardGroup("g4", "Física", "planejado", 8, 2,
                               Json{{"color_hex", "#29B6F6"}, {"deadline_passed", true}, {"effective_target_date", "2026-09-07"}}));
    groups.push_back(cardGroup("g5", "Vestibular de inverno", "planejado", 0, 0,
                               Json{{"color_hex", "#EF5350"}, {"icon_name", "target"}, {"invested_seconds_week", 4500}}, 3));
    return groups;
}

inline Json priorityBlock(const QString &intent, int planned, int actual, Json extra = Json::object())
{
    Json b{{"id", "nb1"},       {"display_order", 2},          {"status", "pending"},          {"subject_name", "Química"},
           {"topic_name", "Estequiometria"}, {"topic_id", "t9"}, {"group_label", "ENEM 2026"}, {"group_color", "#29B6F6"},
           {"planned_seconds", planned}, {"actual_seconds", actual}, {"intent", intent}};
    for (const auto &[key, value] : extra.items())
        b[key] = value;
    return b;
}

inline StudyCyclePriority cardPriority(Json extra = Json::object())
{
    Json p{{"topic_id", "t9"},         {"topic_name", "Estequiometria"}, {"subject_name", "Química"},
           {"group_id", "g1"},         {"group_label", "ENEM 2026"},     {"group_color", "#8B45A3"},
           {"target_seconds_week", 7200}, {"invested_seconds_week", 1800}};
    for (const auto &[key, value] : extra.items())
        p[key] = value;
    return StudyCyclePriority::fromJson(p);
}

} // namespace kelvra::test
