#pragma once
// One question as a question PDF prints it, made from an olympiad, ENEM or simulation
// question. Plain data: it is copied to the worker that builds the document.

#include "core/services/pdf/models/pdf_alternative.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

struct QuestionModel;
struct EnemQuestionModel;
struct SimulationQuestion;

struct PdfQuestion {
    int number = 1;  // printed after "Q" and in the answer key, from 1
    QString statement;
    QStringList imageUrls;  // figures printed after the statement
    QList<PdfAlternative> alternatives;
    std::optional<QString> sourceLabel;
    std::optional<QString> correctLetter;  // answer-key documents only
    std::optional<QString> chosenLetter;   // likewise

    // Alternatives with a text or a figure (printed after the text as an image link),
    // lettered by their order index; the label is the olympiad's short name, else its name, else
    // "Olimpíada", then " · " and the year.
    [[nodiscard]] static PdfQuestion fromQuestionModel(const QuestionModel &question, int number);
    // The context and the introduction (each trimmed, when not blank) a blank line apart,
    // the files as figures, alternatives with a text; labelled "ENEM · ", the year, " · "
    // and the area's short name.
    [[nodiscard]] static PdfQuestion fromEnemQuestion(const EnemQuestionModel &question, int number);
    // The statement as it is, the assets' addresses then the files as figures, the
    // alternatives with a text or a figure lettered as the exam letters them; labelled "ENEM · " or
    // "Questão · " and the year.
    [[nodiscard]] static PdfQuestion fromSimulationQuestion(const SimulationQuestion &question, int number);

    friend bool operator==(const PdfQuestion &, const PdfQuestion &) = default;
};

} // namespace kelvra
