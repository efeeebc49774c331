/*
 * Wraps a content widget in a card, hands the card to a modal dialog route and awaits the route's
 * result. The widget's rectangle is the card plus shadowRoom() on each side, so sizing, window
 * insets, hit testing and painting all start from that one set of margins and have to agree on it.
 * boxWidth() speaks of the card's width while heightForWidth() takes the widget's; sizeHint()
 * converts between the two. On each resize the scroll area is laid inside cardRect(), below a
 * fixed gap.
 */
#include "core/widgets/celebration_dialog_card.h"

#include "platform/ui/dialog_route.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QScrollArea>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kCardTopInset = 65;
constexpr int kCardBottomInset = 10;
constexpr int kCardContentGap = 15;
constexpr qreal kCardRadius = ui::radius::Px10;
constexpr qreal kCardBorderWidth = 1.5;
constexpr double kCardBorderOpacity = 0.45;
constexpr double kCardBarrierOpacity = 0.54;
constexpr double kCardScaleFrom = 0.7;
constexpr auto kCardEntrance = ui::duration::DialogCard;
// Half of the lowest elevation step: a hairline of shadow under the card.
constexpr ui::ShadowSpec kCardElevation{ui::color::Shadow.withAlpha(0.30), 0, 0.5, 1.5, 0};

QEasingCurve cardEase()
{
    // The standard "ease" curve: a gentle start, a long settle.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1), QPointF(1, 1));
    return curve;
}
} // namespace

// The threshold is inclusive: a window of 600 gives 430, while one of 599 gives 599.
int CelebrationDialogCard::boxWidth(int windowWidth)
{
    return windowWidth >= kWideWindow ? kWideBox : windowWidth;
}

// Each side is rounded up to a whole pixel; rounded down, the widget's edge could cut off the last
// of the shadow.
QMargins CelebrationDialogCard::shadowRoom()
{
    const QMarginsF m = ui::shadowMargins(kCardElevation);
    return {int(std::ceil(m.left())), int(std::ceil(m.top())), int(std::ceil(m.right())), int(std::ceil(m.bottom()))};
}

QCoro::Task<> CelebrationDialogCard::show(QWidget *context, QWidget *content)
{
    auto *card = new CelebrationDialogCard(content);
    ui::DialogOptions options;
    options.barrierColor = ui::color::Shadow.withAlpha(kCardBarrierOpacity);
    const QMargins room = shadowRoom();
    // The insets are meant for the visible card, so the shadow room comes off each of them: the
    // widget may reach that much closer to the window's edge while the card keeps its own
    // distance.
    options.insets = QMargins(kSideInset - room.left(), kCardTopInset - room.top(), kSideInset - room.right(),
                              kCardBottomInset - room.bottom());
    // The opacity has its own linear curve, so it does not follow the ease that drives the scale.
    options.transition = ui::EntranceSpec{.duration = kCardEntrance,
                                          .curve = cardEase(),
                                          .fadeCurve = QEasingCurve(QEasingCurve::Linear),
                                          .fadeFrom = 0,
                                          .scaleFrom = kCardScaleFrom};
    ui::DialogRoute *route = ui::DialogRoute::show(context, card, options);
    // Taken before the first suspension: the route deletes itself once it has closed.
    QCoro::Task<QVariant> result = route->result();
    (void)co_await std::move(result);
}

CelebrationDialogCard::CelebrationDialogCard(QWidget *content, QWidget *parent) : QWidget(parent), m_content(content)
{
    setAttribute(Qt::WA_NoSystemBackground);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content is kept at the viewport's width, which is what makes a height measured for that
    // width hold.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    content->setAttribute(Qt::WA_NoSystemBackground);
    // The content becomes a child of the scroll area and is destroyed with it, so the caller must
    // not delete it after handing it over.
    m_scroll->setWidget(content);
}

QRect CelebrationDialogCard::cardRect() const
{
    return rect().marginsRemoved(shadowRoom());
}

// The width includes the shadow room. It is taken off before the content is measured, with at
// least 1 left over, and the room above and below is added back together with the gap over the
// content.
int CelebrationDialogCard::heightForWidth(int width) const
{
    const QMargins room = shadowRoom();
    const int inner = std::max(1, width - room.left() - room.right());
    const int h = m_content->hasHeightForWidth() ? m_content->heightForWidth(inner) : m_content->sizeHint().height();
    return kCardContentGap + h + room.top() + room.bottom();
}

QSize CelebrationDialogCard::sizeHint() const
{
    const QMargins room = shadowRoom();
    // Until the card sits in a window, window() is the card itself and its width says nothing. The
    // fallback of 430 is below the threshold of 600, so boxWidth() returns it unchanged.
    const int w = boxWidth(window() && window() != this ? window()->width() : kWideBox) + room.left() + room.right();
    return {w, heightForWidth(w)};
}

void CelebrationDialogCard::mousePressEvent(QMouseEvent *event)
{
    // The shadow room belongs to the barrier.
    if (!cardRect().contains(event->position().toPoint())) {
        if (auto *route = ui::ModalRoute::of(this); route && route->dismissible())
            route->close();
        // Without the base call the event stays accepted, so the press does not travel on to the
        // parent, even when the route may not be dismissed.
        return;
    }
    QWidget::mousePressEvent(event);
}

void CelebrationDialogCard::resizeEvent(QResizeEvent *)
{
    const QRect area = cardRect().adjusted(0, kCardContentGap, 0, 0);
    // The bar only when the content does not fit at the full width: a bar shown while the
    // card grew in would otherwise narrow the content, lengthen it and so keep itself.
    const int needed = m_content->hasHeightForWidth() ? m_content->heightForWidth(area.width()) : m_content->sizeHint().height();
    m_scroll->setVerticalScrollBarPolicy(needed <= area.height() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    m_scroll->setGeometry(area);
}

void CelebrationDialogCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paintShadow(p, QRectF(cardRect()), kCardRadius, kCardElevation);
    // A stroke is centred on its path: moving in by half of 1.5, so 0.75, keeps its outer edge on
    // the card's edge.
    const QRectF card = QRectF(cardRect()).adjusted(kCardBorderWidth / 2, kCardBorderWidth / 2, -kCardBorderWidth / 2,
                                                    -kCardBorderWidth / 2);
    p.setPen(QPen(ui::color::Accent.withAlpha(kCardBorderOpacity).color(), kCardBorderWidth));
    p.setBrush(ui::color::Surface.color());
    p.drawRoundedRect(card, kCardRadius, kCardRadius);
}

} // namespace kelvra

#include "moc_celebration_dialog_card.cpp"
