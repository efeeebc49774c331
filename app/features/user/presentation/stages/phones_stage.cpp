/*
 * Paints two turned phones and two cards into a cached pixmap, with the layout derived from the
 * widget's current size. Both resizeEvent, which sizes the two PhoneFrame children, and the rect
 * methods, which place them, start from geometryFor, so frame and rect stay in step. The children
 * stay hidden and serve paintStage as drawing sources. paintEvent runs paintStage when the pixmap
 * is missing or its size or pixel ratio no longer matches, and otherwise just copies it.
 */
#include "features/user/presentation/stages/phones_stage.h"

#include "core/app/app_paths.h"
#include "features/user/presentation/stages/float_card.h"
#include "features/user/presentation/stages/phone_frame.h"
#include "features/user/presentation/stages/stage_palette.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kPhonesAspect = 0.45;
constexpr qreal kPhonesHeightShare = 0.82;
constexpr qreal kPhonesWidthShare = 0.4;
constexpr qreal kPhonesMinWidth = 88;
constexpr qreal kPhonesMaxWidth = 236;
constexpr qreal kPhonesUnboundedWidth = 360;
constexpr qreal kPhonesUnboundedHeight = 1.5; // × the width
constexpr qreal kPhonesBoxWidth = 2.22;       // × w
constexpr qreal kPhonesBoxHeight = 1.06;      // × G
constexpr qreal kPhonesBackWidth = 0.92;      // × w
constexpr qreal kPhonesBackTop = 0.09;        // × G
constexpr qreal kPhonesBackOpacity = 0.8;
constexpr qreal kPhonesBackTurn = -0.06;      // radians, counter-clockwise
constexpr qreal kPhonesFrontTurn = 0.05;
constexpr qreal kPhonesStreakTop = 0.03;      // × G
constexpr qreal kPhonesScoreBottom = 0.06;    // × G
constexpr qreal kPhonesCardDesign = 200;      // the phone width at which the cards are at scale 1
constexpr qreal kPhonesCardMin = 0.62;
constexpr qreal kPhonesCardMax = 1.15;
constexpr ui::Rgba kPhonesBackGlow = stage_palette::Focus;
constexpr ui::Rgba kPhonesFrontGlow = stage_palette::Brand;
constexpr char32_t kPhonesStreakGlyph = 0xE0D2; // flame
constexpr char32_t kPhonesScoreGlyph = 0xE07C;  // circle-check-big

stage::FloatCard streakCard()
{
    return {kPhonesStreakGlyph, stage_palette::Streak, QStringLiteral("19 dias seguidos"), QStringLiteral("sua maior ofensiva")};
}

stage::FloatCard scoreCard()
{
    return {kPhonesScoreGlyph, stage_palette::Success, QStringLiteral("10/10 questões"), QStringLiteral("simulado OBMEP N2")};
}

// Scales about the card's centre, so topLeft is where the card would sit at scale 1, not its drawn
// corner. At scale 0.8 a card 100 wide is drawn from 10 to 90 within that place.
void paintCard(QPainter &p, const stage::FloatCard &card, QPointF topLeft, qreal scale)
{
    const QSizeF size = card.size();
    const QPointF centre = topLeft + QPointF(size.width(), size.height()) / 2;
    p.save();
    p.translate(centre);
    p.scale(scale, scale);
    p.translate(-size.width() / 2, -size.height() / 2);
    card.paint(p);
    p.restore();
}
} // namespace

// The tighter of the height and width limits sets w. For 500 × 500 they are 0.82 * 0.45 * 500 =
// 184.5 and 0.4 * 500 = 200, so w = 184.5, G = 410, the box is about 409.6 × 434.6 and the cards
// scale by 0.9225.
PhonesStage::Geometry PhonesStage::geometryFor(qreal width, qreal height)
{
    const qreal a = std::isinf(width) ? kPhonesUnboundedWidth : width;
    const qreal b = std::isinf(height) ? kPhonesUnboundedHeight * a : height;
    const qreal w = std::clamp(std::min(kPhonesHeightShare * kPhonesAspect * b, kPhonesWidthShare * a), kPhonesMinWidth,
                               kPhonesMaxWidth);
    const qreal g = w / kPhonesAspect;
    // The offer cuts the box only where w was raised to its minimum: for a width of 100, w is 88
    // and 2.22 * 88 = 195.36 becomes 100.
    const QSizeF box(std::min({a, kPhonesBoxWidth * w, width}), std::min(kPhonesBoxHeight * g, height));
    return {w, g, box, std::clamp(w / kPhonesCardDesign, kPhonesCardMin, kPhonesCardMax)};
}

PhonesStage::PhonesStage(QWidget *parent)
    : QWidget(parent),
      m_back(new PhoneFrame(AppPaths::asset(QStringLiteral("screenshots/timer.png")), kPhonesMinWidth, kPhonesBackGlow,
                            kPhonesBackOpacity, this)),
      m_front(new PhoneFrame(AppPaths::asset(QStringLiteral("screenshots/kelvra-ai.png")), kPhonesMinWidth,
                             kPhonesFrontGlow, 1, this))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("O Kelvra no celular"));
    // The phones are drawn turned, through this widget's painter, never as widgets.
    m_back->hide();
    m_front->hide();
}

QSize PhonesStage::sizeHint() const
{
    const Geometry g = geometryFor(kUnbounded, kUnbounded);
    return g.box.toSize();
}

QRectF PhonesStage::stageBox() const
{
    const QSizeF box = geometry().box;
    return {(width() - box.width()) / 2, (height() - box.height()) / 2, box.width(), box.height()};
}

QRectF PhonesStage::backPhoneRect() const
{
    const Geometry g = geometry();
    const QRectF box = stageBox();
    const qreal w = kPhonesBackWidth * g.phoneWidth;
    return {box.left(), box.top() + kPhonesBackTop * g.phoneHeight, w, w / kPhonesAspect};
}

// Right-aligned in the box, so the phones lie 0.3 w apart before turning at full box width and
// overlap once a narrow offer cuts the box.
QRectF PhonesStage::frontPhoneRect() const
{
    const Geometry g = geometry();
    const QRectF box = stageBox();
    return {box.right() - g.phoneWidth, box.top(), g.phoneWidth, g.phoneHeight};
}

void PhonesStage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const Geometry g = geometry();
    m_back->setPhoneWidth(kPhonesBackWidth * g.phoneWidth);
    m_front->setPhoneWidth(g.phoneWidth);
}

// Matches the centre of the phone's body, not of the larger frame widget, to the target's centre
// and turns around it. The last translate is applied to points first, so the order matters.
// Without DrawWindowBackground, render paints no widget background over what lies beneath.
void PhonesStage::paintPhone(QPainter &p, PhoneFrame *frame, const QRectF &phone, qreal turn) const
{
    const QRectF inFrame = frame->phoneRect();
    p.save();
    p.translate(phone.center());
    p.rotate(qRadiansToDegrees(turn));
    p.translate(-inFrame.center());
    frame->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.restore();
}

void PhonesStage::paintEvent(QPaintEvent *)
{
    const qreal dpr = devicePixelRatioF();
    // The ratio is part of the key because moving to a screen with another scale can leave the
    // logical size unchanged.
    if (m_picture.isNull() || m_picture.deviceIndependentSize() != QSizeF(size()) || m_picture.devicePixelRatio() != dpr) {
        m_picture = QPixmap((QSizeF(size()) * dpr).toSize());
        m_picture.setDevicePixelRatio(dpr);
        m_picture.fill(Qt::transparent);
        QPainter p(&m_picture);
        paintStage(p);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}

void PhonesStage::paintStage(QPainter &p) const
{
    const Geometry g = geometry();
    const QRectF box = stageBox();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Set before the phones turn, so the clip stays upright; the saves and restores below keep it
    // in force for both cards.
    p.setClipRect(box);
    paintPhone(p, m_back, backPhoneRect(), kPhonesBackTurn);
    paintPhone(p, m_front, frontPhoneRect(), kPhonesFrontTurn);
    const stage::FloatCard streak = streakCard();
    paintCard(p, streak, {box.left(), box.top() + kPhonesStreakTop * g.phoneHeight}, g.cardScale);
    const stage::FloatCard score = scoreCard();
    const QSizeF scoreSize = score.size();
    paintCard(p, score,
              {box.right() - scoreSize.width(), box.bottom() - kPhonesScoreBottom * g.phoneHeight - scoreSize.height()},
              g.cardScale);
}

} // namespace kelvra

#include "moc_phones_stage.cpp"
