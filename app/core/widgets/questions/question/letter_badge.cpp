/*
 * Paints one letter in a circle from the `Look` it was given, which is fixed at construction. The
 * badge lets mouse events through to whatever lies beneath it.
 */
#include "core/widgets/questions/question/letter_badge.h"

#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kBadgeOutline = 1.5;
} // namespace

LetterBadge::LetterBadge(Look look, QWidget *parent) : QWidget(parent), m_look(std::move(look))
{
    setFixedSize(kDiameter, kDiameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize LetterBadge::sizeHint() const
{
    return {kDiameter, kDiameter};
}

void LetterBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on the widget's edge, half of the outline would be clipped. The inset turns the 30 px
    // square into a 27 px circle, and the pen, centred on it, stays 0.75 px clear of the edge.
    const QRectF circle = QRectF(rect()).adjusted(kBadgeOutline, kBadgeOutline, -kBadgeOutline, -kBadgeOutline);
    if (m_look.active) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_look.accent);
    } else {
        p.setPen(QPen(m_look.outline, kBadgeOutline));
        p.setBrush(m_look.background);
    }
    p.drawEllipse(circle);
    p.setFont(ui::font(ui::TextStyle{m_look.fontSize, ui::FontWeight::Bold}));
    p.setPen(m_look.active ? QColor(ui::color::TextPrimary) : m_look.accent);
    p.drawText(rect(), Qt::AlignCenter, m_look.letter);
}

} // namespace kelvra

#include "moc_letter_badge.cpp"
