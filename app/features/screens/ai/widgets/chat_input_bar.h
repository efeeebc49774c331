#pragma once
// The AI chat's composer: the strip of pending attachments (8 px above the box, only while
// anything is attached) and one box of radius 32 holding the plus button, the growing
// text field, the quality selector (wide layout only, given by the screen) and the
// send/stop button, the buttons on the box's bottom line.
//
// The bar owns only its text, its focus and the flags derived from them; the pending
// pictures and questions come from the chat controller through the screen, and every
// action goes back through ChatInputBarActions. Text is required to send: attachments
// alone never are.

#include "core/models/ai_question_attachment.h"
#include "features/screens/ai/widgets/ai_layout.h"
#include "platform/ui/animation.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class ChatAttachmentStrip;
class ChatInputField;
class ChatPlusButton;
class ChatSendStopButton;

struct ChatInputBarActions {
    std::function<void(const QString &)> onSend{};
    std::function<void()> onStop{};
    std::function<void()> onPickImages{};
    std::function<void(int)> onRemoveImage{};
    std::function<void()> onAttachQuestions{};
    std::function<void(int)> onRemoveQuestion{};
};

class ChatInputBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxQuestions = 3;

    ChatInputBar(ChatInputBarActions actions, int maxImages, std::optional<QString> initialText = std::nullopt,
                 QWidget *qualitySelector = nullptr, QWidget *parent = nullptr);
    ~ChatInputBar() override;

    // What the screen passes on each controller change; the strip is rebuilt only when
    // the lists or the loading flag differ from what it shows.
    void setLoading(bool isLoading);
    void setPending(const QList<QByteArray> &imagePreviews, const QList<AiQuestionAttachment> &questions);

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool hasText() const { return m_hasText; }
    [[nodiscard]] bool imagesFull() const { return m_images.size() >= m_maxImages; }
    [[nodiscard]] bool questionsFull() const { return m_questions.size() >= kMaxQuestions; }
    [[nodiscard]] bool hasAttachments() const { return !m_images.isEmpty() || !m_questions.isEmpty(); }
    [[nodiscard]] QString hintText() const;

    [[nodiscard]] ChatInputField *field() const { return m_field; }
    [[nodiscard]] ChatPlusButton *plusButton() const { return m_plus; }
    [[nodiscard]] ChatSendStopButton *sendStopButton() const { return m_send; }
    [[nodiscard]] ChatAttachmentStrip *strip() const { return m_strip; }
    [[nodiscard]] QWidget *box() const { return m_box; }

    // Opens the attachment menu above the whole bar; completes when it has closed.
    QCoro::Task<> openAttachMenu();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void submit();
    void handleTextChanged();
    void applyLayout(AiLayout layout);
    void rebuildStrip();
    void refreshControls();

    ChatInputBarActions m_actions;
    int m_maxImages;
    QWidget *m_qualitySelector;
    ChatAttachmentStrip *m_strip;
    QWidget *m_box;
    ChatPlusButton *m_plus;
    ChatInputField *m_field;
    ChatSendStopButton *m_send;
    AiLayout m_layout = AiLayout::compact;
    bool m_layoutKnown = false;
    bool m_loading = false;
    bool m_hasText = false;
    QList<QByteArray> m_images;
    QList<AiQuestionAttachment> m_questions;
};

} // namespace kelvra
