/*
 * Converts a chat message between its in-memory value and its JSON forms, and makes changed copies
 * of it. What toStorageJson writes, fromHistoryJson reads back under the same keys, so a key
 * renamed in one must be renamed in the other. The processing flag and the pictures are in
 * neither, and a message read back has their defaults. toHistoryJson is a one-way, reduced form.
 */
#include "core/models/chat_message.h"

#include "core/utils/iso_date_time.h"
#include "platform/async/clock.h"

namespace kelvra {

using namespace airecord;

QString ChatMessage::timestampText(const QDateTime &time)
{
    // QDateTime holds milliseconds only, so the microsecond digits (written only when
    // they are not zero) never appear.
    return isoLocalText(time);
}

Json ChatMessage::toStorageJson() const
{
    // The summary, insight cards and suggested routes are written for every message, whereas the
    // other optional parts and lists get a key only when they hold something.
    Json out = Json::object();
    out["role"] = role == ChatRole::user ? "user" : "assistant";
    out["content"] = content;
    out["timestamp"] = timestampText(timestamp);
    if (!steps.isEmpty())
        out["steps"] = toArray(steps);
    if (thinkingMs)
        out["thinking_ms"] = *thinkingMs;
    if (autoLevelLabel)
        out["auto_level_label"] = *autoLevelLabel;
    if (!questionAttachments.isEmpty())
        out["question_attachments"] = toArray(questionAttachments);
    out["session_summary"] = optionalText(sessionSummary);
    out["insight_cards"] = toArray(insightCards);
    out["suggested_routes"] = toArray(suggestedRoutes);
    if (simulationDraft)
        out["simulation_draft"] = simulationDraft->toJson();
    if (simulationState)
        out["simulation_state"] = simulationState->toJson();
    if (studyCyclePlan)
        out["study_cycle_plan"] = studyCyclePlan->toJson();
    if (permission)
        out["permission"] = permission->toJson();
    if (permissionOutcome)
        out["permission_outcome"] = *permissionOutcome;
    return out;
}

ChatMessage ChatMessage::fromHistoryJson(const Json &json)
{
    ChatMessage m;
    const Json *role = present(json, "role");
    // Only the exact text "user" gives the user role; a missing, non-text or unknown role reads as
    // assistant.
    m.role = role && role->is_string() && role->get_ref<const std::string &>() == "user" ? ChatRole::user : ChatRole::assistant;
    m.content = text(json, "content", {});
    QDateTime time;
    if (const auto stamp = text(json, "timestamp"))
        time = parseIsoLocal(*stamp);
    // A missing or unreadable time becomes the moment of reading, so the message still has a valid
    // local time, but reading the same record again can give a different one.
    m.timestamp = time.isValid() ? time : Clock::now().toLocalTime();
    m.steps = records<AiProcessStep>(json, "steps");
    m.questionAttachments = records<AiQuestionAttachment>(json, "question_attachments");
    m.insightCards = records<AiInsightCard>(json, "insight_cards");
    m.suggestedRoutes = records<AiSuggestedRoute>(json, "suggested_routes");
    m.thinkingMs = number(json, "thinking_ms");
    m.autoLevelLabel = text(json, "auto_level_label");
    m.sessionSummary = text(json, "session_summary");
    m.permissionOutcome = text(json, "permission_outcome");
    // Nested records are parsed only when the helper finds an object under the key; otherwise the
    // member stays empty.
    if (const Json *draft = object(json, "simulation_draft"))
        m.simulationDraft = SimulationDraft::fromJson(*draft);
    if (const Json *state = object(json, "simulation_state"))
        m.simulationState = SimulationState::fromJson(*state);
    if (const Json *plan = object(json, "study_cycle_plan"))
        m.studyCyclePlan = StudyCyclePlan::fromJson(*plan);
    if (const Json *permission = object(json, "permission"))
        m.permission = AiPermissionRequest::fromJson(*permission);
    return m;
}

Json ChatMessage::toHistoryJson() const
{
    // The pictures themselves are not sent here; a note with their count goes before the text. Two
    // pictures and "Oi" give "[2 imagem(ns) anexada(s) nesta mensagem, visíveis só naquele turno]
    // Oi".
    QString text = content;
    if (!images.isEmpty())
        text = QLatin1Char('[') + QString::number(images.size()) + QString::fromUtf8(kPictureNote) + content;
    return Json{{"role", role == ChatRole::user ? "user" : "assistant"}, {"content", text}};
}

ChatMessage ChatMessage::copyWith(const Changes &c) const
{
    // Starts from a full copy, so a new member is carried over without a line here. An optional
    // member can be replaced but not set back to none, since an empty change means "keep"; a list
    // or the content can still be replaced by an empty one.
    ChatMessage m = *this;
    if (c.autoLevelLabel)
        m.autoLevelLabel = c.autoLevelLabel;
    if (c.content)
        m.content = *c.content;
    if (c.insightCards)
        m.insightCards = *c.insightCards;
    if (c.isProcessing)
        m.isProcessing = *c.isProcessing;
    if (c.permission)
        m.permission = c.permission;
    if (c.permissionOutcome)
        m.permissionOutcome = c.permissionOutcome;
    if (c.sessionSummary)
        m.sessionSummary = c.sessionSummary;
    if (c.simulationDraft)
        m.simulationDraft = c.simulationDraft;
    if (c.simulationState)
        m.simulationState = c.simulationState;
    if (c.steps)
        m.steps = *c.steps;
    if (c.studyCyclePlan)
        m.studyCyclePlan = c.studyCyclePlan;
    if (c.suggestedRoutes)
        m.suggestedRoutes = *c.suggestedRoutes;
    if (c.thinkingMs)
        m.thinkingMs = c.thinkingMs;
    return m;
}

} // namespace kelvra
