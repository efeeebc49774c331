/*
 * Paints a conversation as bubbles stacked from the bottom edge upwards, newest lowest. setBubbles
 * keeps the list and builds a text block for each entry; paintEvent walks both by the same index
 * and sizes each bubble from its block. There is no scrolling: what doesn't fit at the top is cut
 * off.
 */
#include "features/user/presentation/stages/chat_area.h"

#include "features/user/presentation/stages/stage_palette.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace kelvra::stage {

namespace {
constexpr qreal kBubbleMaxWidth = 268;
constexpr qreal kBubbleInsetX = 12;
constexpr qreal kBubbleInsetY = 10;
constexpr qreal kBubbleGap = 10;
constexpr qreal kBubbleRadius = 14;
constexpr qreal kBubbleTail = 5; // the corner that points at the speaker
constexpr qreal kTutorFillAlpha = 0.05;
constexpr ui::TextStyle kBubbleText{11.5, ui::FontWeight::Regular, 0, 1.45};

// A rounded rectangle with one smaller corner at the bottom, right or left.
QPainterPath bubblePath(const QRectF &r, bool tailRight)
{
    const qreal bl = tailRight ? kBubbleRadius : kBubbleTail;
    const qreal br = tailRight ? kBubbleTail : kBubbleRadius;
    const qreal k = kBubbleRadius;
    QPainterPath path;
    path.moveTo(r.left() + k, r.top());
    path.lineTo(r.right() - k, r.top());
    // Qt measures angles anticlockwise from three o'clock, so a sweep of -90 turns clockwise. Each
    // arc starts where the line before it ended, here at the top (90), and ends on the right side
    // (0).
    path.arcTo(QRectF(r.right() - 2 * k, r.top(), 2 * k, 2 * k), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + k);
    path.arcTo(QRectF(r.left(), r.top(), 2 * k, 2 * k), 180, -90);
    path.closeSubpath();
    return path;
}
} // namespace

ChatArea::ChatArea(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ChatArea::sizeHint() const
{
    return {int(kBubbleMaxWidth), kHeight};
}

void ChatArea::setBubbles(const QList<Bolha> &bubbles)
{
    if (bubbles == m_bubbles)
        return;
    m_bubbles = bubbles;
    // Rebuilt together with m_bubbles, as paintEvent relies on both having the same length and
    // order.
    m_blocks.clear();
    QStringList names;
    for (const Bolha &b : m_bubbles) {
        // The typing bar is only drawn; the accessible name gets the plain text.
        m_blocks.emplace_back(b.typing ? b.text + QLatin1Char('|') : b.text, kBubbleText);
        names << b.text;
    }
    setAccessibleName(names.join(QLatin1Char('\n')));
    update();
}

void ChatArea::paintEvent(QPaintEvent *)
{
    using namespace stage_palette;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(rect());
    // At most 268 - 24 = 244; an area 240 wide allows 216.
    const qreal maxText = std::min<qreal>(kBubbleMaxWidth, width()) - 2 * kBubbleInsetX;
    // From the newest bubble upwards, so the conversation is anchored at the bottom.
    qreal bottom = height();
    // Once bottom reaches 0, older bubbles would lie wholly above the area, so they aren't laid
    // out.
    for (int i = int(m_bubbles.size()) - 1; i >= 0 && bottom > 0; --i) {
        ui::TextBlock &block = m_blocks[size_t(i)];
        const qreal textH = block.layout(maxText);
        // Short text gets a narrow bubble: 100 by 17 of text makes a box of 124 by 37.
        // naturalWidth is read after layout has set the lines.
        const QSizeF size(block.naturalWidth() + 2 * kBubbleInsetX, textH + 2 * kBubbleInsetY);
        const bool mine = m_bubbles[i].mine;
        const QRectF box(mine ? width() - size.width() : 0, bottom - size.height(), size.width(), size.height());
        const QPainterPath path = bubblePath(box, mine);
        if (mine) {
            p.fillPath(path, QColor(Brand));
        } else {
            p.fillPath(path, QColor(Tint.withAlpha(kTutorFillAlpha)));
            p.setPen(QPen(QColor(Line), 1));
            p.drawPath(path);
        }
        block.paint(p, box.topLeft() + QPointF(kBubbleInsetX, kBubbleInsetY), mine ? QColor(Primary) : QColor(Secondary));
        // In an area 200 high, a newest bubble of 37 has its top at 163, so the next one ends at
        // 153.
        bottom = box.top() - kBubbleGap;
    }
}

} // namespace kelvra::stage

#include "moc_chat_area.cpp"
