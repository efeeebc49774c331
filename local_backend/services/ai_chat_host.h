#pragma once
// The maker's AI host in miniature: POST /ai/chat/stream answers a chat turn as a stream
// of server-sent events from a fixed script (ai_chat_script.h). It enforces the rules
// the application only shows: a signed-in caller, no suspension, level 5 or more, age
// 14 or more, a guardian who allows the AI, and one turn at a time per student.
// With a model endpoint (set by the operator, or on the embedded backend named by the
// student's own request headers, kModelUrlHeader and the two beside it) the chat turn
// and the grading are the model's (ai_model_turn.h, question_analysis_host.h); without
// one the script answers. POST /ai/model/check says whether an endpoint answers.
// POST /ai/questions/analyze grades written answers (question_analysis_host.h).
// GET and PUT /ai/settings keep each student's AI settings (table ai_user_settings);
// POST /ai/questions/create makes a simulation room from a reply's draft through the
// backend's own create_room, run as the caller (ai_host_routes.cpp).

#include "local_backend/server/access_keys.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/http_message.h"
#include "local_backend/server/server_clock.h"
#include "local_backend/services/ai_chat_turn.h"
#include "local_backend/services/ai_model_endpoint.h"
#include "local_backend/services/question_analysis_host.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <variant>

namespace kelvra::backend {

class AiChatHost : public QObject {
    Q_OBJECT
public:
    static constexpr int kRequiredLevel = 5;
    static constexpr int kMaxImages = 4;
    static constexpr qint64 kMaxImageBytes = 2 * 1024 * 1024; // decoded, per picture
    // Room for the pictures as Base64 data URLs beside the text.
    static constexpr qint64 kMaxBodyBytes = 16 * 1024 * 1024;
    static constexpr int kMaxDraftQuestions = 30;

    AiChatHost(Database &db, const ServerClock &clock, const AccessKeys &keys, const ApiCatalogue &catalogue,
               QObject *parent = nullptr);

    // subPath: the part after the host's base path, without the leading "/".
    [[nodiscard]] HttpResponse handle(const HttpRequest &request, const QString &subPath);

    // The student's own endpoint, sent with each request by the application of the
    // embedded backend (read only when allowed by setModel).
    static constexpr char kModelUrlHeader[] = "x-kelvra-model-url";
    static constexpr char kModelNameHeader[] = "x-kelvra-model";
    static constexpr char kModelKeyHeader[] = "x-kelvra-model-key";

    // endpoint: the operator's (unset: the script); fromClient: a request's headers may
    // name the student's own; timers: the time-outs' source (the system's when null).
    void setModel(AiModelEndpoint endpoint, bool fromClient, AiModelLimits limits, TimerSource *timers = nullptr);
    void setTimings(AiChatTimings timings) { m_timings = timings; }
    // The server's address, which attached questions' figures are served under.
    void setBaseUrl(const QUrl &base) { m_baseUrl = base; }
    [[nodiscard]] const AiChatTimings &timings() const { return m_timings; }
    [[nodiscard]] int activeTurns() const { return int(m_activeUsers.size()); }

    // The permissions a student may grant for good.
    [[nodiscard]] static const QStringList &knownPermissions();

private:
    HttpResponse chatStream(const HttpRequest &request);
    HttpResponse settingsRoute(const HttpRequest &request);
    HttpResponse createSimulation(const HttpRequest &request);
    // The student's settings document, the row made with the defaults on first read.
    [[nodiscard]] Json settingsOf(const QString &userId);
    [[nodiscard]] Json userConfigOf(const QString &userId);
    // The chosen questions of a draft, or the Portuguese refusal.
    [[nodiscard]] std::variant<QStringList, HttpResponse> draftQuestions(const Json &draft, qint64 count);
    // A procedure run as the caller; its reply, or none when it is missing or raised
    // (then *error holds the reason).
    [[nodiscard]] std::optional<Json> callWith(const Caller &caller, const QString &procedure, const Json &params,
                                               QString *error = nullptr);
    // The reason a turn may not stream, as an in-body error's code and text; empty: none.
    [[nodiscard]] std::pair<QString, QString> inBodyRefusal(const Caller &caller);
    [[nodiscard]] Json callAs(const Caller &caller, const QString &procedure);
    HttpResponse startTurn(const QString &userId, QList<AiTurnStep> steps);
    HttpResponse startModelTurn(const QString &userId, const AiModelEndpoint &endpoint, AiTurnInput input);
    HttpResponse checkModel(const HttpRequest &request);
    // The endpoint a request is answered from: the student's own when allowed and named,
    // else the operator's; none: the script. A malformed one of the student's gives
    // *problem in Portuguese.
    [[nodiscard]] std::optional<AiModelEndpoint> modelFor(const HttpRequest &request, QString *problem);

    Database &m_db;
    const ServerClock &m_clock;
    const AccessKeys &m_keys;
    const ApiCatalogue &m_catalogue;
    AiChatTimings m_timings;
    QUrl m_baseUrl;
    QSet<QString> m_activeUsers; // one turn or grading of a model at a time per student
    AiModelEndpoint m_model;
    bool m_modelFromClient = false;
    AiModelLimits m_limits;
    TimerSource *m_modelTimers = nullptr;
    QuestionAnalysisHost m_analysis;
};

} // namespace kelvra::backend
