/*
 * Draws chat attachments, as question chips and image thumbnails, and arranges them in a strip. An
 * item is a fixed-size card that gains a band at the top and right when it carries a remove dot;
 * m_remove decides this for both its size and its painting. setAttachments throws the old items
 * away and builds new ones, in one scrolling row when the layout is not wide and in wrapping lines
 * when it is. Remove callbacks report the item's index in the list that was passed in.
 */
#include "features/screens/ai/widgets/chat_attachments.h"

#include "features/screens/ai/widgets/ai_chat_icons.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/horizontal_scroll_row.h"
#include "platform/ui/tokens.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr qreal kDotCircle = 20;
constexpr qreal kDotGlyph = 11;
constexpr qreal kAttachRadius = ui::radius::Px10;
constexpr qreal kChipIconBox = 26;
constexpr qreal kChipIconPx = 14;
constexpr qreal kChipTextGap = 9;
constexpr qreal kChipLabelPx = 12;
constexpr qreal kChipPreviewPx = 10;
constexpr int kChatStripGap = ui::space::Px8;
constexpr int kChatStripEndRoom = ui::space::Px8;
constexpr int kDotBand = AttachmentRemoveDot::kOverhang;

// The card's place inside an item that may carry a remove dot on its corner.
QRectF cardIn(const QWidget *item, QSize card, bool withDot)
{
    Q_UNUSED(item);
    return QRectF(QPointF(0, withDot ? kDotBand : 0), card);
}

AttachmentRemoveDot *placeDot(QWidget *item, QSize card, std::function<void()> onRemove)
{
    // No callback means no dot. The null result is what sizeHint() and card() test, so an item
    // that cannot be removed takes no extra room.
    if (!onRemove)
        return nullptr;
    auto *dot = new AttachmentRemoveDot(std::move(onRemove), item);
    // The dot's right edge lands on card width + kDotBand, which is the item's right edge, and its
    // top on the item's top. It thus reaches over the card's corner without being clipped by the
    // item.
    dot->setGeometry(card.width() + kDotBand - AttachmentRemoveDot::kHitSize, 0, AttachmentRemoveDot::kHitSize,
                     AttachmentRemoveDot::kHitSize);
    return dot;
}
} // namespace

AttachmentRemoveDot::AttachmentRemoveDot(std::function<void()> onTap, QWidget *parent) : ui::Pressable(parent)
{
    setFixedSize(kHitSize, kHitSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(QStringLiteral("Remover anexo"));
    onPressed = [tap = std::move(onTap)] {
        if (tap)
            tap();
    };
}

void AttachmentRemoveDot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(QPointF(width() / 2.0 - kDotCircle / 2, height() / 2.0 - kDotCircle / 2), QSizeF(kDotCircle, kDotCircle));
    p.setPen(QPen(QColor(ui::color::TextMuted.withAlpha(0.6)), ui::space::Hairline));
    p.setBrush(QColor(isPressed() ? ui::color::Hairline : ui::color::PageBackground));
    p.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    ui::IconGlyph::of(ai_icon::Close, kDotGlyph, ui::color::TextPrimary).paint(p, circle);
}

QuestionAttachmentChip::QuestionAttachmentChip(AiQuestionAttachment attachment, std::function<void()> onRemove, QWidget *parent)
    : QWidget(parent), m_attachment(std::move(attachment))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::StaticText);
    setAccessibleName(m_attachment.label);
    setAccessibleDescription(m_attachment.preview);
    // The dot comes before the size, because sizeHint() reads m_remove.
    m_remove = placeDot(this, kCardSize, std::move(onRemove));
    setFixedSize(sizeHint());
}

QSize QuestionAttachmentChip::sizeHint() const
{
    return m_remove ? kCardSize + QSize(kDotBand, kDotBand) : kCardSize;
}

QRectF QuestionAttachmentChip::card() const
{
    return cardIn(this, kCardSize, m_remove != nullptr);
}

void QuestionAttachmentChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = card();
    p.setPen(QPen(QColor(ui::color::Accent.withAlpha(0.45)), ui::space::Hairline));
    p.setBrush(QColor(ui::color::Surface));
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kAttachRadius, kAttachRadius);

    const qreal pad = ui::space::Px10;
    const QRectF icon(box.left() + pad, box.center().y() - kChipIconBox / 2, kChipIconBox, kChipIconBox);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(ui::color::Accent.withAlpha(0.16)));
    p.drawRoundedRect(icon, ui::radius::Px8, ui::radius::Px8);
    ui::IconGlyph::of(ai_icon::Question, kChipIconPx, ui::color::AccentLight).paint(p, icon);

    const qreal x = icon.right() + kChipTextGap;
    const qreal textWidth = box.right() - pad - x;
    const QFont labelFont = ui::font(ui::TextStyle{kChipLabelPx, ui::FontWeight::Bold});
    const QFont previewFont = ui::font(ui::TextStyle{kChipPreviewPx, ui::FontWeight::Regular});
    const QFontMetricsF lm(labelFont);
    const QFontMetricsF pm(previewFont);
    const bool hasPreview = !m_attachment.preview.isEmpty();
    // Label and preview are centred as one block. With line heights of 16 and 13 and a gap of 2,
    // the block is 31 high and starts 15.5 above the centre; without a preview the label alone is
    // centred.
    const qreal total = lm.height() + (hasPreview ? ui::space::Px2 + pm.height() : 0);
    qreal y = box.center().y() - total / 2;
    p.setFont(labelFont);
    p.setPen(ui::color::TextPrimary);
    p.drawText(QRectF(x, y, textWidth, lm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               lm.elidedText(m_attachment.label, Qt::ElideRight, textWidth));
    if (hasPreview) {
        y += lm.height() + ui::space::Px2;
        p.setFont(previewFont);
        p.setPen(ui::color::TextMuted);
        // simplified() turns line breaks and runs of spaces into single spaces, so a preview of
        // several lines fits on one. The accessible description keeps the text as it came.
        p.drawText(QRectF(x, y, textWidth, pm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   pm.elidedText(m_attachment.preview.simplified(), Qt::ElideRight, textWidth));
    }
}

ChatImageThumbnail::ChatImageThumbnail(const QByteArray &bytes, std::function<void()> onRemove, QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::Graphic);
    setAccessibleName(QStringLiteral("Imagem anexada"));
    // Decoded and cropped once: a keystroke in the composer never touches the picture.
    const QImage image = QImage::fromData(bytes);
    // Empty or undecodable bytes give a null image. m_picture then stays null and paintEvent fills
    // the card with a flat colour.
    if (!image.isNull()) {
        // The picture is kept at twice the logical size, so it has enough pixels for screens up to
        // a ratio of 2.
        const qreal dpr = 2;
        const QSize target(int(kSide * dpr), int(kSide * dpr));
        // Expanding makes the shorter side match the square, and the copy cuts the rest equally
        // from both ends. For a 100 px target, a 400 × 200 picture becomes 200 × 100 and loses 50
        // px on the left and on the right.
        const QImage cover = image.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        QImage cropped = cover.copy((cover.width() - target.width()) / 2, (cover.height() - target.height()) / 2,
                                    target.width(), target.height());
        m_picture = QPixmap::fromImage(cropped);
        m_picture.setDevicePixelRatio(dpr);
    }
    m_remove = placeDot(this, QSize(kSide, kSide), std::move(onRemove));
    setFixedSize(sizeHint());
}

QSize ChatImageThumbnail::sizeHint() const
{
    return m_remove ? QSize(kSide + kDotBand, kSide + kDotBand) : QSize(kSide, kSide);
}

QRectF ChatImageThumbnail::card() const
{
    return cardIn(this, QSize(kSide, kSide), m_remove != nullptr);
}

void ChatImageThumbnail::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = card();
    QPainterPath clip;
    clip.addRoundedRect(box, kAttachRadius, kAttachRadius);
    p.setClipPath(clip);
    if (m_picture.isNull())
        p.fillRect(box, QColor(ui::color::Hairline));
    else
        p.drawPixmap(box.topLeft(), m_picture);
}

ChatAttachmentStrip::ChatAttachmentStrip(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); // height for width: a fixed policy would cap it at the size hint
    setAccessibleName(QStringLiteral("Anexos"));
}

void ChatAttachmentStrip::clear()
{
    // Deleting the body also deletes its child widgets at once, so thumbnails() and chips() cannot
    // find old ones, and the null pointer makes a second call do nothing.
    if (m_body) {
        layout()->removeWidget(m_body);
        delete m_body;
        m_body = nullptr;
    }
}

void ChatAttachmentStrip::setAttachments(AiLayout aiLayout, const QList<QByteArray> &images,
                                         const QList<AiQuestionAttachment> &questions, std::function<void(int)> onRemoveImage,
                                         std::function<void(int)> onRemoveQuestion)
{
    clear();
    QList<QWidget *> items;
    // Each callback keeps its own copy of i. The indices refer to the lists given here, so after a
    // removal the strip has to be set again for them to match.
    for (int i = 0; i < images.size(); ++i) {
        std::function<void()> remove;
        if (onRemoveImage)
            remove = [onRemoveImage, i] { onRemoveImage(i); };
        items << new ChatImageThumbnail(images[i], std::move(remove));
    }
    for (int i = 0; i < questions.size(); ++i) {
        std::function<void()> remove;
        if (onRemoveQuestion)
            remove = [onRemoveQuestion, i] { onRemoveQuestion(i); };
        items << new QuestionAttachmentChip(questions[i], std::move(remove));
    }
    m_scrolls = !isWide(aiLayout);
    m_rowHeight = 0;
    // The tallest item sets the row: a card with a dot is higher by kDotBand. With no attachments
    // the height is 0.
    for (QWidget *item : items)
        m_rowHeight = std::max(m_rowHeight, item->sizeHint().height());
    if (m_scrolls) {
        auto *row = new ui::HorizontalScrollRow(this);
        // Three items get the normal gap after the first two and kChatStripEndRoom after the last.
        for (int i = 0; i < items.size(); ++i)
            row->addItem(items[i], i + 1 < items.size() ? kChatStripGap : kChatStripEndRoom);
        // The items have fixed sizes: the row is as high as the tallest, whether or not the
        // strip has been shown yet.
        row->setFixedHeight(m_rowHeight);
        m_body = row;
    } else {
        m_body = new QWidget(this);
        auto *flow = new ui::FlowLayout(kChatStripGap, m_body);
        flow->setContentsMargins(0, 0, 0, 0);
        for (QWidget *item : items)
            flow->addWidget(item);
    }
    layout()->addWidget(m_body);
    updateGeometry();
}

QList<ChatImageThumbnail *> ChatAttachmentStrip::thumbnails() const
{
    // The search is recursive, as the items sit below m_body and not directly under the strip.
    return findChildren<ChatImageThumbnail *>();
}

QList<QuestionAttachmentChip *> ChatAttachmentStrip::chips() const
{
    return findChildren<QuestionAttachmentChip *>();
}

} // namespace kelvra

#include "moc_chat_attachments.cpp"
