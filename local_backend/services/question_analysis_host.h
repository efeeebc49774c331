#pragma once
// The AI host's grading of written answers in miniature: POST /ai/questions/analyze takes
// a discursive question's id with the student's text, photos or both, and answers a
// deterministic grade against the official solution (how many of its terms the text
// uses, how much was written, photos counted), a Markdown analysis with one formula and
// fixed feedback lists. XP goes to the first grading of a question only; repeats say
// "alreadyAwarded".
// With a model, the grade is the model's (ai_model_prompt.h: the statement, the official
// solution and the text under a rubric out of 50), answered when the model has replied:
// a reply that does not read as a grade is refused with 502 and credits nothing, as does
// an endpoint that refuses, goes silent or stops (504 for the silence). The model reads
// text only, so a grading of photos alone is refused (422) while one is in use.

#include "local_backend/server/access_keys.h"
#include "local_backend/server/database.h"
#include "local_backend/server/http_message.h"
#include "local_backend/server/server_clock.h"
#include "local_backend/services/ai_model_endpoint.h"
#include "platform/async/timer_source.h"

#include <QObject>
#include <QSet>
#include <optional>

namespace kelvra::backend {

class QuestionAnalysisHost : public QObject {
    Q_OBJECT
public:
    static constexpr int kRequiredLevel = 5;
    static constexpr int kMaxScore = 50;
    static constexpr int kXpForQuestion = 10;
    static constexpr int kMaxImages = 4;
    static constexpr qint64 kMaxImageBytes = 1024 * 1024; // decoded, per picture

    QuestionAnalysisHost(Database &db, const ServerClock &clock, const AccessKeys &keys);

    // The model a grading asks, and the students whose model request is running (one
    // at a time each, shared with the chat).
    struct ModelRun {
        AiModelEndpoint endpoint;
        AiModelLimits limits;
        TimerSource *timers = nullptr;
        QSet<QString> *activeUsers = nullptr;
    };

    [[nodiscard]] HttpResponse analyze(const HttpRequest &request, std::optional<ModelRun> model = std::nullopt);

    // The grade of a text and a number of photos against a solution (0 to kMaxScore).
    [[nodiscard]] static int gradeOf(const QString &answer, int images, const QString &solution);

private:
    // The graded reply, XP credited once per student and question.
    [[nodiscard]] HttpResponse gradedReply(const QString &uid, const QString &questionId, int score, const QString &analysis,
                                           const Json &feedback);
    [[nodiscard]] HttpResponse gradeWithModel(const QString &uid, const QString &questionId, const QString &statement,
                                              const QString &solution, const QString &answer, const ModelRun &model);

    Database &m_db;
    const ServerClock &m_clock;
    const AccessKeys &m_keys;
};

} // namespace kelvra::backend
