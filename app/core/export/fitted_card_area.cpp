/*
 * Shows a reduced live picture of a capture boundary. FittedCardArea works out the scale and the
 * centred box, puts the preview or its wrapper there and paints the glow behind it; CardPreview
 * renders the boundary scaled to its own width. Both hold the boundary through guarded pointers:
 * once it is gone the preview paints nothing, and the area reports scale 1 and an empty box.
 */
#include "core/export/fitted_card_area.h"

#include "core/export/capture_boundary.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kFrameRadius = ui::radius::Dialog;
constexpr ui::ShadowSpec kGlow{ui::color::Accent.withAlpha(0.35), 0, 10, 28};
} // namespace

CardPreview::CardPreview(CaptureBoundary *boundary, bool framed, QWidget *parent)
    : QWidget(parent), m_boundary(boundary), m_framed(framed)
{
    // Lets mouse events pass through to the widget the preview sits in, such as a wrapper.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_boundary)
        connect(m_boundary, &CaptureBoundary::contentChanged, this, [this] { update(); });
}

void CardPreview::paintEvent(QPaintEvent *)
{
    if (!m_boundary)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF logical = m_boundary->logicalSize();
    // Width alone decides the scale, because the area's box keeps the card's proportions: a card
    // 1080 wide shown at 360 gives 1/3. A zero logical width is kept out of the division.
    const qreal s = logical.width() > 0 ? width() / logical.width() : 1;
    if (m_framed) {
        QPainterPath clip;
        // The clip is set before the painter is scaled, so its radius has to be scaled here: 16 at
        // a scale of 1/3 is about 5.3.
        clip.addRoundedRect(QRectF(rect()), kFrameRadius * s, kFrameRadius * s);
        p.setClipPath(clip);
    }
    p.scale(s, s);
    // The boundary's own current picture: the preview and the capture share one layout.
    m_boundary->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
}

FittedCardArea::FittedCardArea(CaptureBoundary *boundary, bool framed, const CardWrapper &wrapper, QWidget *parent)
    : QWidget(parent), m_boundary(boundary), m_framed(framed)
{
    m_preview = new CardPreview(boundary, framed);
    m_shown = wrapper ? wrapper(m_preview) : m_preview;
    // A wrapper that returns null falls back to the bare preview. Only the shown widget is
    // parented here, so a wrapper has to take the preview in as its own descendant.
    if (!m_shown)
        m_shown = m_preview;
    m_shown->setParent(this);
    setAccessibleName(QStringLiteral("Prévia da imagem"));
}

qreal FittedCardArea::scale() const
{
    if (!m_boundary)
        return 1;
    const QSizeF card = m_boundary->logicalSize();
    if (card.isEmpty())
        return 1;
    // The tighter side wins and the cap of 1 prevents enlarging. A 1080 x 1920 card in a 400 x 600
    // area gets min(0.370, 0.3125, 1) = 0.3125, so cardRect() is 337.5 x 600, starting at x =
    // 31.25.
    return std::min({width() / card.width(), height() / card.height(), 1.0});
}

QRectF FittedCardArea::cardRect() const
{
    if (!m_boundary)
        return {};
    const QSizeF shown = m_boundary->logicalSize() * scale();
    return {(width() - shown.width()) / 2, (height() - shown.height()) / 2, shown.width(), shown.height()};
}

void FittedCardArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRectF box = cardRect();
    m_shown->setGeometry(QRect(QPoint(int(std::round(box.left())), int(std::round(box.top()))),
                               QSize(int(std::round(box.width())), int(std::round(box.height())))));
}

void FittedCardArea::paintEvent(QPaintEvent *)
{
    if (!m_framed)
        return;
    QPainter p(this);
    const qreal s = scale();
    // Painted by the area itself, hence beneath its child and outside the preview's clip. It
    // follows the shown widget's rounded geometry, not the fractional cardRect().
    ui::paintShadow(p, QRectF(m_shown->geometry()), kFrameRadius * s, kGlow);
}

} // namespace kelvra

#include "moc_fitted_card_area.cpp"
