#pragma once
// The AI host's grading of written answers in miniature: POST /ai/questions/analyze takes
// a discursive question's id with the student's text, photos or both, and answers a
// deterministic grade against the official solution (how many of its terms the text
// uses, how much was written, photos counted), a Markdown analysis with one formula and
// fixed feedback lists. XP goes to the first grading of a question only; repeats say
// "alreadyAwarded".

#include "local_backend/server/access_keys.h"
#include "local_backend/server/database.h"
#include "local_backend/server/http_message.h"
#include "local_backend/server/server_clock.h"

namespace kelvra::backend {

class QuestionAnalysisHost {
public:
    static constexpr int kRequiredLevel = 5;
    static constexpr int kMaxScore = 50;
    static constexpr int kXpForQuestion = 10;
    static constexpr int kMaxImages = 4;
    static constexpr qint64 kMaxImageBytes = 1024 * 1024; // decoded, per picture

    QuestionAnalysisHost(Database &db, const ServerClock &clock, const AccessKeys &keys);

    [[nodiscard]] HttpResponse analyze(const HttpRequest &request);

    // The grade of a text and a number of photos against a solution (0 to kMaxScore).
    [[nodiscard]] static int gradeOf(const QString &answer, int images, const QString &solution);

private:
    Database &m_db;
    const ServerClock &m_clock;
    const AccessKeys &m_keys;
};

} // namespace kelvra::backend
