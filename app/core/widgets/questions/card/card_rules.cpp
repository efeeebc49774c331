/*
 * Lays out and draws the frame of question cards in the simple and branded styles. CardChrome
 * holds only a style flag and sizes: applyMargins() and replaceBody() reserve the room that
 * frame() and paint() later fill, so they must be used with the same values. The branded paint()
 * works from back to front: shadows, box with border, accent bar.
 */
#include "core/widgets/questions/card/card_rules.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/card/box_shadow_paint.h"
#include "platform/ui/tokens.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kAccentFadeTo = 0.15;

void fadingLine(QWidget *w, const QColor &color, qreal endAlpha)
{
    QPainter p(w);
    QLinearGradient g(0, 0, w->width(), 0);
    g.setColorAt(0, color);
    g.setColorAt(1, ui::withAlpha(color, endAlpha));
    p.fillRect(w->rect(), g);
}
} // namespace

void paintCardAccentBar(QPainter &painter, const QRectF &frame, qreal radius, const QColor &accent)
{
    painter.save();
    QPainterPath card;
    card.addRoundedRect(frame, radius, radius);
    // The bar is a plain rectangle; the rounded clip cuts its ends to the card's corners, and
    // restore() drops the clip again.
    painter.setClipPath(card);
    QLinearGradient g(frame.left(), 0, frame.right(), 0);
    g.setColorAt(0, accent);
    g.setColorAt(1, ui::withAlpha(accent, kAccentFadeTo));
    painter.fillRect(QRectF(frame.left(), frame.top(), frame.width(), kCardAccentBarHeight), g);
    painter.restore();
}

void CardChrome::applyMargins(QVBoxLayout *outer) const
{
    if (simple)
        outer->setContentsMargins(0, 0, 0, ui::space::Hairline);
    else
        outer->setContentsMargins(brandedMarginH, brandedMarginV, brandedMarginH, brandedMarginV);
}

QWidget *CardChrome::replaceBody(QWidget *card, QWidget *oldHolder, const std::function<void(QWidget *)> &build) const
{
    // Deleting the holder deletes its children at once, so the caller must first move out any
    // widget it wants to keep. A null holder is fine.
    delete oldHolder;
    auto *holder = new QWidget(card);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!simple)
        column->addSpacing(kCardAccentBarHeight);
    auto *body = new QWidget(holder);
    build(body);
    column->addWidget(body);
    // The cast needs the card to have a QVBoxLayout set already.
    static_cast<QVBoxLayout *>(card->layout())->addWidget(holder);
    return holder;
}

QRectF CardChrome::frame(const QRect &cardRect) const
{
    if (simple)
        return QRectF(cardRect);
    // A 400 by 200 card with margins 12 and 6 gets a frame of 376 by 188 at (12, 6).
    return QRectF(cardRect).adjusted(brandedMarginH, brandedMarginV, -brandedMarginH, -brandedMarginV);
}

void CardChrome::paint(QPainter &p, const QRect &cardRect, const QuestionsDisplayNotifier &n, const QColor &accent) const
{
    const QRectF box = frame(cardRect);
    if (simple) {
        p.fillRect(box, n.cardBackground());
        p.fillRect(QRectF(0, cardRect.height() - ui::space::Hairline, cardRect.width(), ui::space::Hairline), n.borderSubtle());
        return;
    }
    paintBoxShadows(p, box, radius, n.cardShadow());
    p.setPen(QPen(n.borderDefault(), ui::space::Hairline));
    p.setBrush(n.cardBackground());
    // The pen is centred on its path, so half a unit of inset keeps a one-unit border inside the
    // box.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    paintCardAccentBar(p, box, radius, accent);
}

CardSectionDivider::CardSectionDivider(QWidget *parent) : QuestionsThemedView(parent)
{
    setFixedHeight(ui::space::Hairline);
}

void CardSectionDivider::paintEvent(QPaintEvent *)
{
    fadingLine(this, notifier().borderSubtle(), 0);
}

} // namespace kelvra

#include "moc_card_rules.cpp"
