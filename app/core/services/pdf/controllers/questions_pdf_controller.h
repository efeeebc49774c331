#pragma once
// The one way into the question PDF. The bank's PDF menu prints its loaded olympiad or
// ENEM list through fromOlympiads and fromEnem, which ask how many questions to print;
// the simulation flow prints its own configs through generate, with the student's
// names from loadProfile. Nothing here throws: a failure ends as an error toast while
// the screen is still there, and in silence once it is gone.

#include "core/services/pdf/models/questions_pdf_config.h"

#include <QCoroTask>
#include <QString>

class QWidget;

namespace kelvra {

class QuestionsController;
class EnemController;
struct QuestionModel;
struct EnemQuestionModel;

class QuestionsPdfController {
public:
    struct ProfileData {
        QString name;
        QString username;
    };

    // Every question the controller has loaded so far, in list order.
    static QCoro::Task<> fromOlympiads(QWidget *context, const QuestionsController &controller);
    static QCoro::Task<> fromEnem(QWidget *context, const EnemController &controller);
    // The same over a loaded list.
    static QCoro::Task<> fromOlympiadList(QWidget *context, QList<QuestionModel> loaded);
    static QCoro::Task<> fromEnemList(QWidget *context, QList<EnemQuestionModel> loaded);
    // Announces the export, builds and hands the document over.
    static QCoro::Task<> generate(QWidget *context, QuestionsPdfConfig config);
    // The signed-in profile's name and username, "Aluno" and "kelvra" when missing.
    static QCoro::Task<ProfileData> loadProfile();
};

} // namespace kelvra
