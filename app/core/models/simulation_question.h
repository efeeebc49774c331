#pragma once
// One question of a simulation, the same for every member of a room. Built from the
// room-questions reply and from the room question cache, which stores toJson.

#include "core/models/simulation_alternative.h"
#include "core/models/simulation_asset.h"
#include "platform/json/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

struct SimulationQuestion {
    QString id;
    qint64 order = 0;
    QString statement;
    qint64 year = 0;
    qint64 level = 0;
    qint64 stage = 0;
    QString questionType = QStringLiteral("objetiva");
    qint64 difficulty = 5;
    QString olympiadId;
    QString source = QStringLiteral("olympiad");
    std::optional<QString> discipline;
    std::optional<QString> language;
    QStringList files;
    QList<SimulationAlternative> alternatives;
    QList<SimulationAsset> assets;

    // Throws SimulationParseError when a key, or one of its alternatives or assets,
    // holds a value of the wrong kind. The source is read from simulation_type, and
    // from question_source only when that is absent.
    [[nodiscard]] static SimulationQuestion fromJson(const Json &json);
    // The cache form; the source always goes under question_source.
    [[nodiscard]] Json toJson() const;

    [[nodiscard]] bool isEnem() const { return source == QLatin1String("enem"); }
    // Every web address of a figure the question shows (statement images, files, image
    // assets, alternatives' images and their text images), each once, in order of first
    // appearance: what the exam prefetches.
    [[nodiscard]] QStringList imageUrls() const;

    // The same question, whatever else the copies carry.
    friend bool operator==(const SimulationQuestion &a, const SimulationQuestion &b) { return a.id == b.id; }
};

[[nodiscard]] inline size_t qHash(const SimulationQuestion &question, size_t seed = 0)
{
    return qHash(question.id, seed);
}

} // namespace kelvra
