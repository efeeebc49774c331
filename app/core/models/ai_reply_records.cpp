/*
 * Maps the structured parts of an AI reply to and from JSON: process steps, insight cards,
 * suggested routes, permission requests and the state and draft of a simulation. The fromJson
 * methods rest on the airecord readers, so a missing key takes a default and a scalar of the wrong
 * type throws. The draft's lists are the exception: they pass through normalisedTexts, which
 * cleans up what it gets instead of throwing.
 */
#include "core/models/ai_reply_records.h"

namespace kelvra {

using namespace airecord;

AiProcessStep AiProcessStep::fromJson(const Json &json)
{
    // Members are filled by position, and both are texts, so swapping the two calls would compile
    // and exchange key and label.
    return {text(json, "key", {}), text(json, "label", {})};
}

Json AiProcessStep::toJson() const
{
    return Json{{"key", key}, {"label", label}};
}

AiInsightCard AiInsightCard::fromJson(const Json &json)
{
    AiInsightCard c;
    c.id = text(json, "id", {});
    c.title = text(json, "title", {});
    c.value = text(json, "value", {});
    // Read without a fallback, so a missing subtitle stays distinct from an empty one, and toJson
    // writes it as null.
    c.subtitle = text(json, "subtitle");
    c.accent = text(json, "accent", QStringLiteral("purple"));
    return c;
}

Json AiInsightCard::toJson() const
{
    return Json{{"id", id}, {"title", title}, {"value", value}, {"subtitle", optionalText(subtitle)}, {"accent", accent}};
}

AiSuggestedRoute AiSuggestedRoute::fromJson(const Json &json)
{
    return {text(json, "label", {}), text(json, "route", {}), text(json, "reason")};
}

Json AiSuggestedRoute::toJson() const
{
    return Json{{"label", label}, {"route", route}, {"reason", optionalText(reason)}};
}

AiPermissionRequest AiPermissionRequest::fromJson(const Json &json)
{
    AiPermissionRequest p;
    p.key = text(json, "key", {});
    p.title = text(json, "title", {});
    p.impact = text(json, "impact", {});
    p.reversible = flag(json, "reversible", true);
    // A request that does not say otherwise needs confirmation, so a missing key cannot skip that
    // step.
    p.requiresConfirmation = flag(json, "requiresConfirmation", true);
    return p;
}

Json AiPermissionRequest::toJson() const
{
    return Json{{"key", key}, {"title", title}, {"impact", impact}, {"reversible", reversible},
                {"requiresConfirmation", requiresConfirmation}};
}

SimulationState SimulationState::fromJson(const Json &json)
{
    SimulationState s;
    // A record without the key counts as a simulation, yet the next flag does not let it count as
    // ready unless that is stated.
    s.isSim = flag(json, "isSim", true);
    s.readyToCreate = flag(json, "readyToCreate", false);
    // Strict, unlike the key of the same name in SimulationDraft: a number in this list throws.
    s.missingContext = texts(json, "missingContext");
    s.questionCount = number(json, "questionCount").value_or(0);
    s.mode = text(json, "mode", QStringLiteral("individual"));
    return s;
}

Json SimulationState::toJson() const
{
    return Json{{"isSim", isSim}, {"readyToCreate", readyToCreate}, {"missingContext", toArray(missingContext)},
                {"questionCount", questionCount}, {"mode", mode}};
}

// Reduces loose JSON to usable texts, in order and with duplicates kept. [" Ana ", null, 12, ""]
// gives "Ana" and "12", and a value that is not an array gives an empty list.
QStringList SimulationDraft::normalisedTexts(const Json &value)
{
    QStringList out;
    if (!value.is_array())
        return out;
    for (const Json &element : value) {
        if (element.is_null())
            continue;
        // A text is taken directly because dump would wrap it in quotes; dump serves numbers,
        // flags and nested values.
        const QString t = element.is_string() ? QString::fromStdString(element.get_ref<const std::string &>()).trimmed()
                                              : QString::fromStdString(element.dump()).trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

SimulationDraft SimulationDraft::fromJson(const Json &json)
{
    // A missing key and a value that is not an array both end as an empty list, so a malformed
    // list does not cost the whole draft.
    const auto list = [&json](std::string_view key) {
        const Json *value = present(json, key);
        return value ? normalisedTexts(*value) : QStringList();
    };
    SimulationDraft d;
    d.mode = text(json, "mode", QStringLiteral("individual"));
    d.title = text(json, "title", {});
    d.summary = text(json, "summary", {});
    // Fractions are dropped by number, so 10.7 gives 10; the count is not compared with the length
    // of questionIds.
    d.questionCount = number(json, "questionCount").value_or(0);
    d.sourceLabel = text(json, "sourceLabel", QStringLiteral("Banco de questões"));
    d.subject = text(json, "subject");
    d.topic = text(json, "topic");
    d.olympiad = text(json, "olympiad");
    d.difficulty = text(json, "difficulty");
    d.personalized = flag(json, "personalized", true);
    d.participants = list("participants");
    d.questionIds = list("questionIds");
    d.questionCandidates = list("questionCandidates");
    d.missingContext = list("missingContext");
    d.ready = flag(json, "ready", false);
    d.buttonLabel = text(json, "buttonLabel");
    return d;
}

Json SimulationDraft::toJson() const
{
    Json out = Json::object();
    out["mode"] = mode;
    out["title"] = title;
    out["summary"] = summary;
    out["questionCount"] = questionCount;
    out["sourceLabel"] = sourceLabel;
    // Optional texts are left out when they have no value, not written as null as in the records
    // above. fromJson reads both forms as none.
    if (subject)
        out["subject"] = *subject;
    if (topic)
        out["topic"] = *topic;
    if (olympiad)
        out["olympiad"] = *olympiad;
    if (difficulty)
        out["difficulty"] = *difficulty;
    out["personalized"] = personalized;
    // Lists are written even when empty, so their keys are present in each stored draft.
    out["participants"] = toArray(participants);
    out["questionIds"] = toArray(questionIds);
    out["questionCandidates"] = toArray(questionCandidates);
    out["missingContext"] = toArray(missingContext);
    out["ready"] = ready;
    if (buttonLabel)
        out["buttonLabel"] = *buttonLabel;
    return out;
}

} // namespace kelvra
