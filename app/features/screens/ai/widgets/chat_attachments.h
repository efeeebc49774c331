#pragma once
// The pending attachments of the chat's composer and the pieces they are made of:
//   AttachmentRemoveDot     a 36 × 36 hit area around a dark 20 px circle with an ×;
//   QuestionAttachmentChip  a 208 × 56 card of an attached bank question (label, preview);
//   ChatImageThumbnail      a 56 × 56 picture cropped to cover, corners of radius 10;
//   ChatAttachmentStrip     thumbnails first, then chips, each list in its own order.
// With a remove action, a thumbnail or chip grows by 6 px up and right and the remove
// dot's hit area sits on its top-right corner, reaching 6 px beyond the card's edges.

#include "core/models/ai_question_attachment.h"
#include "features/screens/ai/widgets/ai_layout.h"
#include "platform/ui/pressable.h"

#include <QByteArray>
#include <QList>
#include <QPixmap>
#include <functional>

namespace kelvra {

class AttachmentRemoveDot : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr int kHitSize = 36;
    static constexpr int kOverhang = 6;

    explicit AttachmentRemoveDot(std::function<void()> onTap, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {kHitSize, kHitSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

class QuestionAttachmentChip : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kCardSize{208, 56};

    explicit QuestionAttachmentChip(AiQuestionAttachment attachment, std::function<void()> onRemove = {},
                                    QWidget *parent = nullptr);

    [[nodiscard]] const AiQuestionAttachment &attachment() const { return m_attachment; }
    [[nodiscard]] AttachmentRemoveDot *removeDot() const { return m_remove; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QRectF card() const;

    AiQuestionAttachment m_attachment;
    AttachmentRemoveDot *m_remove = nullptr;
};

class ChatImageThumbnail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 56;

    explicit ChatImageThumbnail(const QByteArray &bytes, std::function<void()> onRemove = {}, QWidget *parent = nullptr);

    [[nodiscard]] AttachmentRemoveDot *removeDot() const { return m_remove; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QRectF card() const;

    QPixmap m_picture;
    AttachmentRemoveDot *m_remove = nullptr;
};

class ChatAttachmentStrip : public QWidget {
    Q_OBJECT
public:
    explicit ChatAttachmentStrip(QWidget *parent = nullptr);

    // Rebuilds the items; the remove actions are left out when they are empty.
    void setAttachments(AiLayout layout, const QList<QByteArray> &images, const QList<AiQuestionAttachment> &questions,
                        std::function<void(int)> onRemoveImage, std::function<void(int)> onRemoveQuestion);

    [[nodiscard]] QList<ChatImageThumbnail *> thumbnails() const;
    [[nodiscard]] QList<QuestionAttachmentChip *> chips() const;
    [[nodiscard]] bool scrolls() const { return m_scrolls; }

private:
    void clear();

    QWidget *m_body = nullptr;
    bool m_scrolls = false;
    int m_rowHeight = 0;
};

} // namespace kelvra
