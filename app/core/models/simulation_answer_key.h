#pragma once
// The answer key of a handed-in simulation: every question with the chosen and the
// correct alternative, the student's flags and struck alternatives, and the room's hit rate.

#include "platform/json/json.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

struct SimulationAnswerKeyQuestion {
    qint64 questionNumber = 0;
    QString questionId;
    std::optional<QString> discipline;
    std::optional<qint64> year;
    std::optional<QString> context;
    std::optional<QString> solution; // the worked solution, for the commented key
    QStringList files;               // the statement's figures (addresses), in order
    // As sent; the answer-key screen reads it as a list of objects. Null when absent.
    Json alternatives;
    std::optional<QString> selectedAnswer;
    std::optional<QString> correctAnswer;
    bool isCorrect = false;
    bool flagged = false;
    QSet<QString> eliminated;
    qint64 mySeconds = 0;
    std::optional<qint64> roomCorrectPct;

    [[nodiscard]] static SimulationAnswerKeyQuestion fromJson(const Json &json);
};

struct SimulationAnswerKeyModel {
    QString roomTitle = QStringLiteral("Simulado");
    QString simulationType = QStringLiteral("olympiad");
    qint64 correct = 0;
    qint64 total = 0;
    qint64 scorePct = 0;
    QList<SimulationAnswerKeyQuestion> questions;
    bool isMultiplayer = false;

    // Throws SimulationParseError for a mistyped key.
    [[nodiscard]] static SimulationAnswerKeyModel fromJson(const Json &json);
    [[nodiscard]] bool isEnem() const { return simulationType == QLatin1String("enem"); }
};

} // namespace kelvra
