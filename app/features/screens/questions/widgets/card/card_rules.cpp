/*
 * Paints the card's two horizontal lines as left-to-right gradients. The accent bar is a free
 * function that draws with the card's painter, while the divider is a widget of its own.
 */
#include "features/screens/questions/widgets/card/card_rules.h"

#include "features/screens/questions/services/questions_display_notifier.h"
#include "platform/ui/tokens.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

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
    // Save and restore keep the clip from cutting off whatever the caller paints next.
    painter.save();
    QPainterPath card;
    card.addRoundedRect(frame, radius, radius);
    // With a radius of 16, the curve still takes about 6.7 px off each end at the bar's lower
    // edge, 3 px down.
    painter.setClipPath(card);
    QLinearGradient g(frame.left(), 0, frame.right(), 0);
    g.setColorAt(0, accent);
    g.setColorAt(1, ui::withAlpha(accent, kAccentFadeTo));
    painter.fillRect(QRectF(frame.left(), frame.top(), frame.width(), kCardAccentBarHeight), g);
    painter.restore();
}

CardSectionDivider::CardSectionDivider(QWidget *parent) : QuestionsThemedView(parent)
{
    setFixedHeight(ui::space::Hairline);
}

void CardSectionDivider::paintEvent(QPaintEvent *)
{
    // The colour is read at each paint, so a repaint picks up a changed theme.
    fadingLine(this, notifier().borderSubtle(), 0);
}

} // namespace kelvra

#include "moc_card_rules.cpp"
