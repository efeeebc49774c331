#pragma once
// The one way into the question PDF. The bank's PDF menu prints its loaded olympiad or
// ENEM list through fromOlympiads and fromEnem, which ask how many questions to print;
// the simulation flow prints its own configs through generate, with the student's
// names from loadProfile: fromSimulation prints a running exam's questions, fromAnswerKey a
// finished one's key with the correct and the chosen letter. Nothing here throws: a failure ends as an error toast while
// the screen is still there, and in silence once it is gone.

#include "core/services/pdf/models/questions_pdf_config.h"

#include "platform/json/json.h"

#include <QCoroTask>
#include <QString>
#include <optional>

class QWidget;

namespace kelvra {

struct QuestionModel;
struct EnemQuestionModel;
struct SimulationQuestion;
struct SimulationAnswerKeyModel;

class QuestionsPdfController {
public:
    struct ProfileData {
        QString name;
        QString username;
    };

    // Every question the bank has loaded so far, in list order (a copy: the list may
    // change while the count sheet is open).
    static QCoro::Task<> fromOlympiadList(QWidget *context, QList<QuestionModel> loaded);
    static QCoro::Task<> fromEnemList(QWidget *context, QList<EnemQuestionModel> loaded);
    // Every question of the exam, in exam order, titled as the exam; no count sheet. A
    // copy of the running exam's questions: it may end while the profile loads.
    static QCoro::Task<> fromSimulation(QWidget *context, QList<SimulationQuestion> questions, QString title);
    // Every question of the key with the letters the server attached to its alternatives.
    static QCoro::Task<> fromAnswerKey(QWidget *context, SimulationAnswerKeyModel answerKey);
    // The "letter" of the first object in alternatives whose "id" (as text) is id; none
    // without an id, without a match, or when the match has no letter. Elements that are
    // not objects are passed over.
    [[nodiscard]] static std::optional<QString> letterOf(const Json &alternatives, const std::optional<QString> &id);
    // The key question's alternatives that print: objects whose "text" is not empty.
    [[nodiscard]] static QList<PdfAlternative> answerKeyAlternatives(const Json &alternatives);
    // What fromAnswerKey prints of each question, in the key's order.
    [[nodiscard]] static QList<PdfQuestion> answerKeyQuestions(const SimulationAnswerKeyModel &answerKey);
    // Announces the export, builds and hands the document over.
    static QCoro::Task<> generate(QWidget *context, QuestionsPdfConfig config);
    // The signed-in profile's name and username, "Aluno" and "kelvra" when missing.
    static QCoro::Task<ProfileData> loadProfile();
};

} // namespace kelvra
