#pragma once
// One message of the conversation: the student's as AiUserBubble, the assistant's as
// AiAssistantBubble with every input passed through. A finished reply with text on the
// compact layout opens its menu on a long press (the selection haptic, then the chat's
// dropdown below the bubble, 200 wide: "Copiar resposta" and, with a report action,
// "Denunciar resposta"); on the wide layout the hover row under the reply does the same.
//
// The bubble follows the layout of the chat's scope. setMessage takes the next state of
// its message: a reply still streaming changes only its text and steps in place, so only
// this bubble lays out again; any other change builds the bubble anew.

#include "features/screens/ai/widgets/chat_assistant_bubble.h"

#include <QCoroTask>
#include <QPointer>
#include <memory>

class QVBoxLayout;

namespace kelvra {

class AiUserBubble;
class ChatBubbleLongPress;

class ChatBubble : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kLongPress = std::chrono::milliseconds(500);
    static constexpr int kMenuWidth = 200;

    ChatBubble(ChatMessage message, ChatBubbleInputs inputs = {}, QWidget *parent = nullptr);
    ~ChatBubble() override;

    void setMessage(ChatMessage message, ChatBubbleInputs inputs = {});
    [[nodiscard]] const ChatMessage &message() const { return m_message; }
    [[nodiscard]] AiLayout layout() const { return m_layout; }

    [[nodiscard]] AiUserBubble *userBubble() const { return m_user; }
    [[nodiscard]] AiAssistantBubble *assistantBubble() const { return m_assistant; }
    // Whether a long press opens the menu.
    [[nodiscard]] bool hasLongPressMenu() const { return m_longPress != nullptr; }
    // How often the bubble was built (tests see that a streaming change stays in place).
    [[nodiscard]] int builds() const { return m_builds; }

    // The long press's menu; completes when it closes.
    QCoro::Task<> openBubbleMenu();

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;

private:
    void build();
    void clear();
    void followLayout();
    [[nodiscard]] TimerSource &timers() const;

    ChatMessage m_message;
    ChatBubbleInputs m_inputs;
    AiLayout m_layout;
    QVBoxLayout *m_box;
    AiUserBubble *m_user = nullptr;
    AiAssistantBubble *m_assistant = nullptr;
    std::unique_ptr<ChatBubbleLongPress> m_longPress;
    QPointer<QObject> m_followedScope;
    int m_builds = 0;
};

} // namespace kelvra
