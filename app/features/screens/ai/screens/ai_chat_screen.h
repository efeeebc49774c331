#pragma once
// The AI tutor chat page ("/ai-chat"). It owns one AiChatController and lays out the
// history panel, the message list (or the empty chat), the error banner and the composer
// in the compact or wide layout (900 px), and turns the views' actions into controller
// calls, navigation, sheets and dialogs. Below the required level the page is only the
// locked page, until a profile change lifts the student to it.
//
//   wide:    [history 288 ↔ 0][ app bar                         ]
//                              [ messages or empty, ≤ 900 wide   ]
//                              [ error banner · composer         ]
//   compact: [ app bar (quality selector as title)                ]
//            [ messages or empty · banner · composer              ]
//            drawer over all of it, pulled from the left edge
//
// The panel's open state is kept per user ("ai_history_panel_open_<id>"); before it is
// read the panel is open exactly on wide windows. With the panel open, back closes it and
// the student stays on the chat.

#include "core/services/picked_compressed_image.h"
#include "core/widgets/report/report_target.h"
#include "core/models/ai_question_attachment.h"
#include "features/screens/ai/widgets/ai_layout.h"
#include "core/models/study_cycle_plan.h"
#include "platform/ui/animation.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QGraphicsOpacityEffect;
class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;

namespace kelvra {

class AiAppBar;
class AiBackground;
class AiChatController;
class AiErrorBanner;
class AiHistoryPanel;
class AiKeyboardShortcuts;
class AiLevelLockedScreen;
class AiSearchRequests;
class ChatBubble;
class ChatEmptyState;
class ChatInputBar;
class PopScope;
class StudyCycleController;

// What the page reaches outside itself; tests replace a member and restore the defaults.
struct AiChatScreenHooks {
    std::function<AiChatController *()> makeController;
    std::function<QCoro::Task<QList<PickedCompressedImage>>(int maxImages)> pickImages;
    std::function<QCoro::Task<>(QWidget *context, ReportTarget target)> showReport;
    std::function<QCoro::Task<std::optional<QString>>(QWidget *context, StudyCycleController *cycle, StudyCyclePlan plan)> reviewPlan;

    [[nodiscard]] static AiChatScreenHooks &current();
    static void reset();
};

class AiChatScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRequiredLevel = 5;
    static constexpr int kMaxColumn = 900;
    static constexpr char kPanelPrefKey[] = "ai_history_panel_open";
    static constexpr auto kSwitch = std::chrono::milliseconds(240);
    static constexpr auto kScroll = std::chrono::milliseconds(300);

    explicit AiChatScreen(std::optional<QString> initialMessage = std::nullopt, std::optional<QString> conversationId = std::nullopt,
                          std::optional<AiQuestionAttachment> questionAttachment = std::nullopt, QWidget *parent = nullptr);
    ~AiChatScreen() override;

    [[nodiscard]] AiChatController *controller() const { return m_controller; }
    [[nodiscard]] AiLayout layout() const { return m_layout; }
    // The panel's open state as shown (before the stored choice is read: wide).
    [[nodiscard]] bool historyOpen() const;
    [[nodiscard]] bool historyPrefLoaded() const { return m_historyPrefLoaded; }
    [[nodiscard]] static QString historyPrefKey();

    [[nodiscard]] AiLevelLockedScreen *lockedScreen() const { return m_locked; }
    [[nodiscard]] AiAppBar *appBar() const { return m_appBar; }
    [[nodiscard]] AiHistoryPanel *historyPanel() const { return m_panel; }
    [[nodiscard]] AiErrorBanner *errorBanner() const { return m_banner; }
    [[nodiscard]] ChatInputBar *composer() const { return m_composer; }
    [[nodiscard]] ChatEmptyState *emptyState() const { return m_empty; }
    [[nodiscard]] QScrollArea *messageList() const { return m_list; }
    [[nodiscard]] QList<ChatBubble *> bubbles() const { return m_bubbles; }
    [[nodiscard]] AiKeyboardShortcuts *shortcuts() const { return m_shortcuts; }
    [[nodiscard]] AiSearchRequests *searchRequests() const { return m_searchRequests; }
    // The newest message carrying each kind of card (−1: none).
    [[nodiscard]] int lastRichAssistantIndex() const;
    [[nodiscard]] int lastSimDraftIndex() const;
    [[nodiscard]] int lastCyclePlanIndex() const;

    // The page's actions (the views call them; tests too).
    void setHistoryOpen(bool open);
    void toggleHistoryPanel();
    void requestSearch();
    QCoro::Task<> newConversation();
    QCoro::Task<> selectConversation(QString id);
    QCoro::Task<> renameConversation(QString id, QString currentTitle);
    QCoro::Task<> pickImages();
    QCoro::Task<> attachQuestions();
    QCoro::Task<> reportMessage(int index);
    QCoro::Task<> reviewCyclePlan();
    // The report target of the reply at index (the nearest earlier user text as prompt).
    [[nodiscard]] std::optional<ReportTarget> reportTargetFor(int index) const;

Q_SIGNALS:
    // A room page was pushed for a created simulation.
    void roomOpened(const QString &roomId);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> loadInitialConversation(std::optional<QString> conversationId, std::optional<AiQuestionAttachment> attachment);
    void loadHistoryPanelPreference();
    void onControllerChanged();
    void rebuild();
    void applyLayout();
    void placePanel();
    void syncMessages();
    void showContent(bool messages);
    void scrollToBottom();
    [[nodiscard]] AiLayout layoutNow() const;
    // Back closes the panel instead of leaving: the chat is shown with its panel open.
    [[nodiscard]] bool panelHoldsBack() const;

    AiChatController *m_controller;
    AiSearchRequests *m_searchRequests;
    std::optional<QString> m_initialMessage;
    AiLayout m_layout = AiLayout::compact;
    AiLayoutScope *m_scope;
    bool m_historyOpen = false;
    bool m_historyPrefLoaded = false;
    bool m_built = false;
    bool m_showingMessages = false;
    bool m_contentKnown = false;

    AiLevelLockedScreen *m_locked = nullptr;
    QWidget *m_chatPage;
    QHBoxLayout *m_row;
    AiHistoryPanel *m_panel;
    QWidget *m_chatArea;
    AiBackground *m_background;
    AiAppBar *m_appBar;
    QWidget *m_column;
    QWidget *m_contentHost;
    QScrollArea *m_list;
    QWidget *m_listPage;
    QVBoxLayout *m_listColumn;
    QList<ChatBubble *> m_bubbles;
    QList<QByteArray> m_bubbleKeys; // what each bubble was last given
    ChatEmptyState *m_empty;
    QGraphicsOpacityEffect *m_fade = nullptr;
    ui::ValueAnimation m_fadeIn{1};
    AiErrorBanner *m_banner;
    ChatInputBar *m_composer;
    QWidget *m_composerQuality = nullptr;
    AiKeyboardShortcuts *m_shortcuts;
    PopScope *m_popScope;
    ui::ValueAnimation m_scrollAnimation{0};
    bool m_scrollPending = false;
    // The list shows its end (within kListEndSlack): a new layout keeps it there.
    static constexpr int kListEndSlack = 24;
    bool m_listAtEnd = true;
};

} // namespace kelvra
