#pragma once
// The assistant's reply on the left of the chat: the avatar, 10 px, and a column that
// stacks, in this order and each only under its condition,
//
//   1 AiProcessTimeline      steps not empty (10 px below it when text follows)
//   2 AiMarkdownContent      the trimmed text not empty
//   3 AiArtifacts            hasArtifacts                         12 px above
//   4 AiSimulationDraftCard  showSimulationDraft and a draft      14 px above
//   5 AiPermissionCard       a permission request                 its own 10 px
//   6 AiStudyCyclePlanCard   hasCyclePlan                         14 px above
//   7 AiHoverActions         canCopy on the wide layout           its own 6 px
//
// A plan behind a permission request shows only once the request was granted. While the
// reply is processing only its steps and text change, so such a change updates the
// timeline and the text in place and lays out this bubble alone.

#include "core/models/chat_message.h"
#include "features/screens/ai/widgets/ai_layout.h"
#include "platform/ui/animation.h"

#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace kelvra {

class AiArtifacts;
class AiHoverActions;
class AiMarkdownContent;
class AiPermissionCard;
class AiProcessTimeline;
class AiSimulationDraftCard;
class AiStudyCyclePlanCard;
class TimerSource;

// What the chat screen passes with every message.
struct ChatBubbleInputs {
    bool showArtifacts = false;
    bool showSimulationDraft = false;
    bool isCreatingSimulation = false;
    std::function<void()> onCreateSimulation{};
    bool showCyclePlan = false;
    std::function<void()> onReviewCyclePlan{};
    std::function<void()> onReport{};                             // none: no report action
    std::function<void(const QString &choice)> onPermission{};    // "once", "deny" or "always"
    TimerSource *timers = nullptr;                                // the system's when unset
};

class AiAvatar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 30;
    static constexpr int kTopOffset = 2;

    explicit AiAvatar(bool processing, QWidget *parent = nullptr);
    void setProcessing(bool processing);
    [[nodiscard]] bool isProcessing() const { return m_processing; }
    [[nodiscard]] QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_processing = false;
    ui::ValueAnimation m_spin{0};
};

class AiAssistantBubble : public QWidget {
    Q_OBJECT
public:
    AiAssistantBubble(ChatMessage message, ChatBubbleInputs inputs, AiLayout layout, QWidget *parent = nullptr);

    // The getters of the column's conditions.
    [[nodiscard]] static bool canCopy(const ChatMessage &message);
    [[nodiscard]] static bool hasArtifacts(const ChatMessage &message, const ChatBubbleInputs &inputs);
    [[nodiscard]] static bool permissionCleared(const ChatMessage &message);
    [[nodiscard]] static bool hasCyclePlan(const ChatMessage &message, const ChatBubbleInputs &inputs);

    // Takes a new state of the message: in place when both states are processing with the
    // same pieces (false otherwise, and nothing changes; the caller builds a new bubble).
    bool updateInPlace(const ChatMessage &message);

    [[nodiscard]] const ChatMessage &message() const { return m_message; }
    [[nodiscard]] AiAvatar *avatar() const { return m_avatar; }
    [[nodiscard]] AiProcessTimeline *timeline() const { return m_timeline; }
    [[nodiscard]] AiMarkdownContent *content() const { return m_content; }
    [[nodiscard]] AiArtifacts *artifacts() const { return m_artifacts; }
    [[nodiscard]] AiSimulationDraftCard *draftCard() const { return m_draft; }
    [[nodiscard]] AiPermissionCard *permissionCard() const { return m_permission; }
    [[nodiscard]] AiStudyCyclePlanCard *planCard() const { return m_plan; }
    [[nodiscard]] AiHoverActions *hoverActions() const { return m_actions; }
    // The column's pieces, top to bottom.
    [[nodiscard]] QList<QWidget *> pieces() const;

private:
    [[nodiscard]] int pieceMask(const ChatMessage &message) const;
    void build();

    ChatMessage m_message;
    ChatBubbleInputs m_inputs;
    AiLayout m_layout;
    QVBoxLayout *m_column = nullptr;
    AiAvatar *m_avatar = nullptr;
    AiProcessTimeline *m_timeline = nullptr;
    QWidget *m_timelineGap = nullptr;
    AiMarkdownContent *m_content = nullptr;
    AiArtifacts *m_artifacts = nullptr;
    AiSimulationDraftCard *m_draft = nullptr;
    AiPermissionCard *m_permission = nullptr;
    AiStudyCyclePlanCard *m_plan = nullptr;
    AiHoverActions *m_actions = nullptr;
};

} // namespace kelvra
