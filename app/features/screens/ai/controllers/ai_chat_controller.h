#pragma once
// The state of one open AI tutor chat: the conversation on screen, the turn in flight,
// the attachments waiting for the next message, the quality choice, and the signed-in
// student's stored conversations for the history panel.
//
// sendMessage appends the student's message and a processing placeholder, opens the
// turn's stream and turns every event into a change of the last assistant message; the
// turn ends (loading off) on a complete, error or level event, a broken stream, the end
// of the stream or cancelRequest, and the conversation is then stored (its last 30
// messages; past 40 stored conversations the least recently updated go, never the one on
// screen). changed() tells every change the screen must show, also every change of the
// signed-in profile (the level gate follows it). After dispose() nothing is told; work
// under way ends quietly.

#include "core/services/picked_compressed_image.h"
#include "core/models/ai_conversation.h"
#include "core/models/ai_settings.h"
#include "features/screens/ai/services/ai_chat_service.h"
#include "features/screens/ai/services/ai_conversation_service.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <memory>
#include <optional>

namespace kelvra {

struct UserProfile;

class AiChatController : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxImages = 4;
    static constexpr int kMaxQuestions = 3;
    static constexpr int kStoredMessages = 30;
    static constexpr int kStoredConversations = 40;
    static constexpr int kRequiredLevel = 5;

    static constexpr char kLevelError[] = "Você precisa estar no Nível 5 para usar o Kelvra AI.";
    static constexpr char kStreamBroke[] = "Não foi possível conversar com o Kelvra AI.";
    static constexpr char kCreateFailed[] = "Não foi possível criar o simulado. Tente novamente.";
    static constexpr char kPlaceholderKey[] = "inicio";
    static constexpr char kPlaceholderLabel[] = "Iniciando análise";

    explicit AiChatController(QObject *parent = nullptr);
    // Tests and the settings screen point the service elsewhere.
    explicit AiChatController(AiChatService::Options serviceOptions, QObject *parent = nullptr);
    ~AiChatController() override;

    [[nodiscard]] const QList<ChatMessage> &messages() const { return m_messages; }
    [[nodiscard]] bool isEmpty() const { return m_messages.isEmpty() && !m_isLoading; }
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] const std::optional<QString> &sessionSummary() const { return m_sessionSummary; }
    [[nodiscard]] const AiUserConfig &userConfig() const { return m_userConfig; }
    [[nodiscard]] const QList<AiQualityLevel> &qualityLevels() const { return m_qualityLevels; }
    [[nodiscard]] const QString &defaultQualityId() const { return m_defaultQualityId; }
    [[nodiscard]] const std::optional<QString> &selectedQualityId() const { return m_selectedQualityId; }
    [[nodiscard]] const std::optional<QDateTime> &thinkingStartedAt() const { return m_thinkingStartedAt; }
    [[nodiscard]] bool isCreatingSimulation() const { return m_isCreatingSimulation; }
    [[nodiscard]] const std::optional<SimulationCreateResult> &lastCreatedSimulation() const { return m_lastCreatedSimulation; }
    [[nodiscard]] const QList<PickedCompressedImage> &pendingImages() const { return m_pendingImages; }
    [[nodiscard]] QList<QByteArray> pendingImagePreviews() const;
    [[nodiscard]] const QList<AiQuestionAttachment> &pendingQuestions() const { return m_pendingQuestions; }
    [[nodiscard]] static constexpr int maxImages() { return kMaxImages; }
    [[nodiscard]] static constexpr int maxQuestions() { return kMaxQuestions; }
    [[nodiscard]] const std::optional<QString> &conversationId() const { return m_conversationId; }
    [[nodiscard]] const std::optional<QString> &conversationTitle() const { return m_conversationTitle; }
    [[nodiscard]] const std::optional<QDateTime> &conversationCreatedAt() const { return m_conversationCreatedAt; }
    [[nodiscard]] const QList<AiConversation> &conversations() const { return m_conversations; }

    // The level offered under the choice, else the default, else the first; the built-in
    // "auto" when none is offered.
    [[nodiscard]] AiQualityLevel activeQuality() const;
    // The signed-in student's name as the profile service holds it; none without a profile.
    [[nodiscard]] std::optional<QString> profileName() const;
    // The higher of the profile's level and its XP's; false without a profile.
    [[nodiscard]] bool hasRequiredLevel() const;
    // The XP still to earn before the required level (0 once it is reached; none without a profile).
    [[nodiscard]] std::optional<qint64> xpToRequiredLevel() const;
    [[nodiscard]] std::optional<SimulationDraft> currentSimulationDraft() const;
    [[nodiscard]] std::optional<StudyCyclePlan> currentStudyCyclePlan() const;

    QCoro::Task<> loadSettings();
    QCoro::Task<> setQuality(QString levelId);
    QCoro::Task<> startFreshSession();
    QCoro::Task<> startNewConversation();
    QCoro::Task<> loadConversation(QString conversationId);
    // Completes once the turn's stream is open, not when the reply ends.
    QCoro::Task<> sendMessage(QString text);
    QCoro::Task<> cancelRequest();
    // choice: "once", "always" or "deny".
    QCoro::Task<> resolvePermission(int messageIndex, QString choice);
    QCoro::Task<> createSimulation();
    void clearLastCreatedSimulation() { m_lastCreatedSimulation.reset(); }
    void addPendingImages(const QList<PickedCompressedImage> &images);
    void removePendingImage(int index);
    void addPendingQuestions(const QList<AiQuestionAttachment> &questions);
    void removePendingQuestion(int index);
    QCoro::Task<> renameConversation(QString conversationId, QString title);
    QCoro::Task<> deleteConversation(QString conversationId);
    QCoro::Task<> deleteAllConversations();
    void dispose();
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    // One event of the running turn into the last assistant message (the listener of the
    // turn calls it; the benchmark feeds it directly); qualityId: the level the turn was
    // sent with. True for a terminal event, after which the turn's listener saves the
    // conversation and ends loading.
    bool applyStreamEvent(const AiChatStreamEvent &event, const QString &qualityId);

    // The application context of a turn and its one-line log, from the given profile
    // and study-cycle summaries (the controller passes what the services hold).
    [[nodiscard]] static Json buildAppContext(const UserProfile *profile, bool withProfile,
                                              const std::optional<Json> &studyCycle, const QDateTime &utcNow);
    [[nodiscard]] static QString buildFlLog(const UserProfile *profile, const std::optional<QString> &cycleLine);
    // The label of the level with that id among levels and then the built-in ones.
    [[nodiscard]] static std::optional<QString> qualityLabel(const QList<AiQualityLevel> &levels,
                                                             const std::optional<QString> &quality);

Q_SIGNALS:
    void changed();

private:
    struct Subscription;
    struct TurnOutcome;

    void notify();
    [[nodiscard]] static QString signedInUid();
    [[nodiscard]] std::optional<ChatMessage> lastAssistantMessage() const;
    [[nodiscard]] static ChatMessage freshAssistantMessage(bool processing);
    void upsertAssistantMessage(const ChatMessage &message);
    [[nodiscard]] std::optional<qint64> elapsedThinkingMs() const;
    // Marks the last assistant message done, or removes it when it is blank.
    void finaliseLastAssistant();

    QCoro::Task<> listen(std::shared_ptr<Subscription> subscription, AiChatTurnInput input, QString qualityId);
    void appendStep(const AiProcessStep &step);
    void complete(const AiChatResponse &response, const QString &qualityId);
    QCoro::Task<> endTurnAfterSave(std::shared_ptr<Subscription> subscription);
    // Stops listening to the running turn and waits until its listener has let go.
    QCoro::Task<> dropSubscription();

    QCoro::Task<> persistActiveConversation();
    QCoro::Task<> pruneOldConversations();
    void refreshConversationList();
    void adoptSavedConversation(const QString &uid, const AiConversation &saved);
    // Back to an empty chat; saveFirst: the conversation on screen is stored before.
    QCoro::Task<> resetChat(bool saveFirst);

    std::unique_ptr<AiChatService> m_service;
    AiConversationService m_store;

    QList<ChatMessage> m_messages;
    bool m_isLoading = false;
    std::optional<QString> m_error;
    std::shared_ptr<Subscription> m_subscription;
    std::optional<QString> m_sessionSummary;
    AiUserConfig m_userConfig;
    QList<AiQualityLevel> m_qualityLevels = AiQualityLevel::builtIn();
    QString m_defaultQualityId = QStringLiteral("auto");
    std::optional<QString> m_selectedQualityId;
    std::optional<QDateTime> m_thinkingStartedAt;
    bool m_isCreatingSimulation = false;
    std::optional<SimulationCreateResult> m_lastCreatedSimulation;
    QList<PickedCompressedImage> m_pendingImages;
    QList<AiQuestionAttachment> m_pendingQuestions;
    std::optional<QString> m_conversationId;
    std::optional<QString> m_conversationTitle;
    std::optional<QDateTime> m_conversationCreatedAt;
    QList<AiConversation> m_conversations;
    QString m_listUserId; // whose list m_conversations holds in full; empty: not read yet
    bool m_disposed = false;
};

} // namespace kelvra
