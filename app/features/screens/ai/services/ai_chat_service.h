#pragma once
// The client of the AI host: the student's AI settings ("/ai/settings"), granting and
// revoking permissions, a chat turn read as server-sent events ("/ai/chat/stream") and
// creating a simulation from a reply's draft ("/ai/questions/create").
//
// Every request carries the bearer token read at the start of the call, only in the
// "Authorization" header; neither the token nor any message text reaches a log line.
// The token goes only to an https address or to the embedded backend on loopback.
//
// One chat stream per instance: a new one stops the previous, and cancelStream stops it
// without any further event. The configuration last received from the host is kept
// process-wide (cachedUserConfig) until sign-out.

#include "core/services/picked_compressed_image.h"
#include "features/screens/ai/models/ai_chat_events.h"
#include "core/models/ai_settings.h"
#include "core/services/ai_model_choice.h"
#include "platform/net/http_client.h"

#include <QCoroAsyncGenerator>
#include <QCoroTask>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>

namespace kelvra {

namespace net {
class HttpStream;
}

struct AiChatTurnInput {
    AiUserConfig config;
    QString message;
    QList<ChatMessage> history;
    std::optional<QString> flLog;
    std::optional<QString> sessionSummary;
    Json appContext = Json::object();
    QList<PickedCompressedImage> images;
    QList<AiQuestionAttachment> questionAttachments;
    QString quality;
};

// Whether a model endpoint answered the host's check, and what to tell the student.
struct AiModelCheck {
    bool ok = false;
    QString message;
};

class AiChatService {
public:
    static constexpr int kFlLogLimit = 1024;

    struct Options {
        QUrl baseUrl; // the build's AI host when empty
        std::function<QString()> token; // the backend session's when unset
        std::chrono::milliseconds connectTimeout{30'000};
        std::chrono::milliseconds receiveTimeout{90'000};
        std::chrono::milliseconds headTimeout{30'000};
        std::chrono::milliseconds idleTimeout{60'000};
    };

    AiChatService();
    explicit AiChatService(Options options);
    ~AiChatService();
    AiChatService(const AiChatService &) = delete;
    AiChatService &operator=(const AiChatService &) = delete;

    // Process-wide: the last configuration any instance received; none after sign-out.
    [[nodiscard]] static std::optional<AiUserConfig> &cachedUserConfig();

    QCoro::Task<std::optional<AiSettings>> fetchSettings();
    QCoro::Task<AiConfigSaveResult> saveSettings(AiUserConfig config);
    QCoro::Task<std::optional<AiUserConfig>> grantPermission(QString key, bool revoke = false);
    // Ends after its last event; dropping the generator stops reading at once.
    QCoro::AsyncGenerator<AiChatStreamEvent> streamMessage(AiChatTurnInput input);
    void cancelStream();
    QCoro::Task<SimulationCreateResult> createSimulation(SimulationDraft draft);
    // Asks the AI host whether the endpoint answers a tiny request (nothing of the
    // student's goes); never fails.
    QCoro::Task<AiModelCheck> checkModel(AiModelEndpointChoice choice, QByteArray key);

    [[nodiscard]] static Json buildPayload(const AiChatTurnInput &input);
    // One block of the stream; none when it gives no event. Raises (AiRecordError,
    // StudyCycleParseError, or std::runtime_error for data that is not JSON) when the turn
    // must fail.
    [[nodiscard]] static std::optional<AiChatStreamEvent> parseStreamEvent(const std::optional<QString> &name,
                                                                           const QString &data);
    // The message of an answer of 400 or more that is neither suspension nor level.
    [[nodiscard]] static QString errorMessageOf(const QByteArray &body);
    // https, or plain http to a loopback host (the embedded backend).
    [[nodiscard]] static bool acceptableBase(const QUrl &base);

    static constexpr char kTimedOut[] = "O Kelvra AI demorou demais para responder. Tente novamente.";
    static constexpr char kCouldNotTalk[] = "Não foi possível conversar com o Kelvra AI.";
    static constexpr char kNotSignedIn[] = "Usuário não autenticado";

private:
    struct StreamState;
    [[nodiscard]] QUrl endpoint(const char *path) const;
    [[nodiscard]] QString accessToken() const;
    // The answer's object (an empty body is {}), or none for a failure of any kind.
    QCoro::Task<std::optional<Json>> sendJson(QByteArray verb, const char *path, QString token, QByteArray body,
                                              int *status = nullptr, QList<net::Header> extraHeaders = {});

    Options m_options;
    std::unique_ptr<net::HttpClient> m_client;
    std::shared_ptr<StreamState> m_stream;
};

} // namespace kelvra
