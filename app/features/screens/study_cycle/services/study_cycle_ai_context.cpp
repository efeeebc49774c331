/*
 * Turns a cycle state into two summaries for the AI chat: a JSON map and a line of "key=value"
 * pairs. The wrappers without arguments take the state from the service and pass it to the From
 * versions, which work on the pointer alone. Both give nothing for a null state and a short "no
 * cycle" answer for a state without groups, so the two cases stay distinct. The map is filled
 * first and trimmed last, because the trimming measures the finished text.
 */
#include "features/screens/study_cycle/services/study_cycle_ai_context.h"

#include "features/screens/study_cycle/services/study_cycle_service.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

QString aiContextSetupName(StudyCycleSetupStep step)
{
    switch (step) {
    case StudyCycleSetupStep::noGroup:
        return QStringLiteral("noGroup");
    case StudyCycleSetupStep::noSubject:
        return QStringLiteral("noSubject");
    case StudyCycleSetupStep::noTopic:
        return QStringLiteral("noTopic");
    case StudyCycleSetupStep::noAvailability:
        return QStringLiteral("noAvailability");
    case StudyCycleSetupStep::ready:
        break;
    }
    // The ready case breaks out to here, and a value outside the listed cases would also read as
    // "ready".
    return QStringLiteral("ready");
}

int aiContextMinutes(qint64 seconds)
{
    // Rounds to the nearest minute with halves going up for positive values: 89 s gives 1, 90 s
    // gives 2.
    return int(std::round(double(seconds) / 60.0));
}

std::optional<double> aiContextAdherence(const StudyCycleState &state)
{
    // Without a weekly target there is no ratio, so the callers leave the entry out instead of
    // dividing by zero. The ratio is not capped: 5400 s invested against 3600 s gives 1.5.
    if (state.totals.targetSecondsWeek <= 0)
        return std::nullopt;
    return StudyCycleAiContext::twoDecimals(double(state.totals.investedSecondsWeek) / double(state.totals.targetSecondsWeek));
}

Json aiContextGroup(const StudyCycleGroup &g)
{
    Json out{{"label", g.label}};
    // The planejado mode is left out to save characters, so a missing "mode" stands for it.
    if (g.mode != StudyGroupMode::planejado)
        out["mode"] = studyGroupModeWire(g.mode);
    out["weight"] = g.weight;
    double progress = 0.0;
    // A group without a target keeps progress 0.0, and one past its target is capped at 1.0,
    // unlike the overall adherence.
    if (g.targetSecondsWeek >= 1)
        progress = std::clamp(double(g.investedSecondsWeek) / double(g.targetSecondsWeek), 0.0, 1.0);
    out["progress"] = StudyCycleAiContext::twoDecimals(progress);
    if (g.daysUntilTarget)
        out["daysUntilTarget"] = *g.daysUntilTarget;
    const bool latePhase = g.phase == StudyPhase::consolidacao || g.phase == StudyPhase::retaFinal || g.phase == StudyPhase::vespera;
    if (g.phaseMode != QLatin1String("off") && latePhase)
        out["phase"] = studyPhaseWire(g.phase);
    return out;
}

// Drops listed groups from the end while the text is over the budget and more than one is
// left; "groupsOmitted" (how many were dropped) goes last.
void aiContextFit(Json &map)
{
    int omitted = 0;
    // Looked up on every turn: adding "groupsOmitted" may move the map's entries.
    while (map["groups"].size() > 1 && toJsonText(map).size() > StudyCycleAiContext::kBudget) {
        Json &groups = map["groups"];
        groups.erase(groups.size() - 1);
        ++omitted;
        map["groupsOmitted"] = omitted;
    }
}

} // namespace

double StudyCycleAiContext::twoDecimals(double value)
{
    return QString::number(value, 'f', 2).toDouble();
}

QString StudyCycleAiContext::decimalText(double value)
{
    QString text = QString::number(twoDecimals(value), 'f', 2);
    // Stops at one decimal so the text still reads as a ratio: "0.50" becomes "0.5" and "1.00"
    // becomes "1.0".
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QLatin1String(".0")))
        text.chop(1);
    return text;
}

std::optional<Json> StudyCycleAiContext::build()
{
    return buildFrom(StudyCycleService::instance().state().get());
}

std::optional<QString> StudyCycleAiContext::flLog()
{
    return flLogFrom(StudyCycleService::instance().state().get());
}

std::optional<Json> StudyCycleAiContext::buildFrom(const StudyCycleState *state)
{
    if (!state)
        return std::nullopt;
    if (!state->hasAnyGroup())
        return Json{{"hasCycle", false}};
    Json map{{"hasCycle", true},
             {"setupStep", aiContextSetupName(state->setupStep())},
             {"weekStart", state->weekStart.date().toString(Qt::ISODate)},
             {"poolMinutesWeek", state->poolMinutesWeek},
             {"activeGroups", state->activeGroups},
             {"targetMinutesWeek", aiContextMinutes(state->totals.targetSecondsWeek)},
             {"investedMinutesWeek", aiContextMinutes(state->totals.investedSecondsWeek)}};
    if (const std::optional<double> adherence = aiContextAdherence(*state))
        map["adherence"] = *adherence;
    map["topicsBehind"] = state->totals.topicsBehind;
    map["topicsDone"] = state->totals.topicsDone;
    if (state->round)
        map["round"] = state->round->number;
    if (state->blocks.total > 0) {
        map["blocksDone"] = state->blocks.done;
        map["blocksTotal"] = state->blocks.total;
    }
    if (state->blocksDirty)
        map["blocksDirty"] = true;
    if (state->locksOverSubscribed)
        map["locksOverSubscribed"] = true;

    QList<StudyCycleGroup> groups = state->activeGroupList();
    // Heaviest first, because both the cap below and aiContextFit cut from the end. The stable
    // sort keeps equal weights in the state's order.
    std::stable_sort(groups.begin(), groups.end(), [](const StudyCycleGroup &a, const StudyCycleGroup &b) { return a.weight > b.weight; });
    Json listed = Json::array();
    // Groups cut by this cap are not counted in "groupsOmitted", which starts at zero in
    // aiContextFit.
    for (qsizetype i = 0; i < groups.size() && i < kMaxGroups; ++i)
        listed.push_back(aiContextGroup(groups.at(i)));
    map["groups"] = std::move(listed);
    if (const auto &top = state->topPriority)
        map["topPriority"] = Json{{"group", top->groupLabel},
                                  {"subject", top->subjectName},
                                  {"topic", top->topicName},
                                  {"remainingMinutes", top->remainingMinutes()}};
    // Has to follow the last entry added, or the budget would be checked against a shorter text
    // than the one returned.
    aiContextFit(map);
    return map;
}

std::optional<QString> StudyCycleAiContext::flLogFrom(const StudyCycleState *state)
{
    if (!state)
        return std::nullopt;
    if (!state->hasAnyGroup())
        return QStringLiteral("cycle=none");
    QString line = QStringLiteral("cycle_groups=%1; cycle_pool=%2").arg(state->activeGroups).arg(state->poolMinutesWeek);
    if (const std::optional<double> adherence = aiContextAdherence(*state))
        line += QStringLiteral("; cycle_adherence=") + decimalText(*adherence);
    line += QStringLiteral("; cycle_behind=%1").arg(state->totals.topicsBehind);
    line += QStringLiteral("; cycle_setup=") + aiContextSetupName(state->setupStep());
    // The names are appended with + and not put in through arg(), so a percent sign in a label or
    // topic is not taken for a placeholder.
    if (const auto &top = state->topPriority)
        line += QStringLiteral("; cycle_top=") + top->groupLabel + QLatin1Char('/') + top->topicName;
    return line;
}

} // namespace kelvra
