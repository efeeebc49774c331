#pragma once
// The structured pieces an assistant reply carries besides its text, in the AI host's
// camel-case forms: process steps, insight cards, suggested routes, a permission
// request and the state of a simulation proposal. fromJson raises AiRecordError for a
// value of the wrong JSON type.

#include "core/models/ai_record_json.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

struct AiProcessStep {
    QString key;
    QString label;

    [[nodiscard]] static AiProcessStep fromJson(const Json &json);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const AiProcessStep &, const AiProcessStep &) = default;
};

[[nodiscard]] inline size_t qHash(const AiProcessStep &step, size_t seed = 0)
{
    return qHashMulti(seed, step.key, step.label);
}

struct AiInsightCard {
    QString id;
    QString title;
    QString value;
    std::optional<QString> subtitle;
    QString accent = QStringLiteral("purple");

    [[nodiscard]] static AiInsightCard fromJson(const Json &json);
    [[nodiscard]] Json toJson() const; // "subtitle" null when absent
};

struct AiSuggestedRoute {
    QString label;
    QString route;
    std::optional<QString> reason;

    [[nodiscard]] static AiSuggestedRoute fromJson(const Json &json);
    [[nodiscard]] Json toJson() const; // "reason" null when absent
};

struct AiPermissionRequest {
    QString key;
    QString title;
    QString impact;
    bool reversible = true;
    bool requiresConfirmation = true;

    [[nodiscard]] static AiPermissionRequest fromJson(const Json &json);
    [[nodiscard]] Json toJson() const;
};

struct SimulationState {
    bool isSim = true;
    bool readyToCreate = false;
    QStringList missingContext;
    qint64 questionCount = 0;
    QString mode = QStringLiteral("individual");

    [[nodiscard]] static SimulationState fromJson(const Json &json);
    [[nodiscard]] Json toJson() const;
};

struct SimulationDraft {
    QString mode = QStringLiteral("individual");
    QString title;
    QString summary;
    qint64 questionCount = 0;
    QString sourceLabel = QStringLiteral("Banco de questões");
    std::optional<QString> subject;
    std::optional<QString> topic;
    std::optional<QString> olympiad;
    std::optional<QString> difficulty;
    bool personalized = true;
    QStringList participants;
    QStringList questionIds;
    QStringList questionCandidates;
    QStringList missingContext;
    bool ready = false;
    std::optional<QString> buttonLabel;

    // The four text lists are normalised: not an array gives an empty list; elements
    // become their text form trimmed; nulls and empty ones are dropped.
    [[nodiscard]] static SimulationDraft fromJson(const Json &json);
    // The host's key order; the optional texts only when present.
    [[nodiscard]] Json toJson() const;
    // The normalisation of one list value.
    [[nodiscard]] static QStringList normalisedTexts(const Json &value);
};

} // namespace kelvra
