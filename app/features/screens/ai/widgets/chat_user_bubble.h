#pragma once
// The student's message on the right of the chat, every piece right-aligned and at most
// 82 % of the window wide:
//
//                          [img 90] [img 90]        pictures, 6 px apart (6 below when
//                          [question chip]          something follows); question chips,
//                  ╭───────────────────────╮╮       6 px apart (6 below before text);
//                  │ the text as typed     │        the text on a purple gradient, its
//                  ╰───────────────────────╯        top-right corner less rounded
//
// The text is shown as typed, never as Markdown. A picture tapped takes the keyboard
// focus away and, 50 ms later and only while the thumbnail still lives, opens full screen
// with a short scale and fade from the thumbnail's tag.

#include "core/models/chat_message.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block.h"

#include <QPixmap>
#include <QPointer>
#include <memory>

namespace kelvra {

class QuestionAttachmentChip;
class ScheduledCall;
class TimerSource;

// The hero tag of a message picture: "msg_img_" and the identity of the bytes held.
[[nodiscard]] QString aiMessageImageTag(const QByteArray &bytes);

class AiMessageImageThumb : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr int kSide = 90;
    static constexpr auto kOpenDelay = std::chrono::milliseconds(50);

    AiMessageImageThumb(QByteArray bytes, TimerSource &timers, QWidget *parent = nullptr);
    ~AiMessageImageThumb() override;

    [[nodiscard]] const QString &heroTag() const { return m_tag; }
    [[nodiscard]] QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openFullScreen();

    QByteArray m_bytes;
    QString m_tag;
    QPixmap m_picture;
    TimerSource &m_timers;
    std::unique_ptr<ScheduledCall> m_pending;
};

class AiUserTextBubble : public QWidget {
    Q_OBJECT
public:
    explicit AiUserTextBubble(const QString &text, QWidget *parent = nullptr);
    [[nodiscard]] const QString &text() const { return m_block.text(); }
    // The bubble's width when it may take at most maxWidth.
    [[nodiscard]] int widthFor(int maxWidth) const;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    mutable ui::TextBlock m_block;
};

class AiUserBubble : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMaxWidthShare = 0.82;
    static constexpr int kGap = 6;

    AiUserBubble(const ChatMessage &message, TimerSource &timers, QWidget *parent = nullptr);

    [[nodiscard]] QList<AiMessageImageThumb *> thumbs() const { return m_thumbs; }
    [[nodiscard]] QList<QuestionAttachmentChip *> chips() const { return m_chips; }
    [[nodiscard]] AiUserTextBubble *textBubble() const { return m_text; }
    // The widest the pieces may be inside width.
    [[nodiscard]] int maxContentWidth(int width) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Places the pieces for width (when apply) and returns the height they take.
    int place(int width, bool apply) const;

    QList<AiMessageImageThumb *> m_thumbs;
    QList<QuestionAttachmentChip *> m_chips;
    AiUserTextBubble *m_text = nullptr;
};

} // namespace kelvra
