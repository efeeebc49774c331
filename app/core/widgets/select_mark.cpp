/*
 * Draws the mark from two animated values: one drives the gold fill and the outline's colour, the
 * other the size of the check. setSelected changes the stored state at once and sends both values
 * to 0 or 1 at different speeds, 200 ms and 160 ms; paintEvent only reads where they stand.
 */
#include "core/widgets/select_mark.h"

#include "core/widgets/onboarding_palette.h"
#include "platform/ui/icon_glyph.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kSelectMarkCheckGlyph = 0xE06C;
constexpr qreal kStroke = 1.6;
constexpr qreal kSquareRadius = 0.3; // of the size
constexpr qreal kSelectMarkCheckSize = 0.62;   // of the size
constexpr auto kBoxChange = ui::duration::Ms200;
constexpr auto kCheckChange = ui::duration::Ms160;
} // namespace

SelectMark::SelectMark(bool selected, bool square, qreal size, QWidget *parent)
    : QWidget(parent), m_selected(selected), m_square(square), m_size(size), m_fill(selected ? 1 : 0), m_check(selected ? 1 : 0)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SelectMark::setSelected(bool selected)
{
    // A repeated call with the same state starts no new animation.
    if (selected == m_selected)
        return;
    m_selected = selected;
    const auto repaint = [this] { update(); };
    m_fill.animateTo(repaint, selected ? 1 : 0, kBoxChange);
    m_check.animateTo(repaint, selected ? 1 : 0, kCheckChange);
}

QSize SelectMark::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void SelectMark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = m_fill.value();
    // The pen straddles the path, so the box is drawn in by half the stroke to keep the outline
    // inside the widget: at size 22 it runs from 0.8 to 21.2.
    const QRectF box = QRectF(0, 0, m_size, m_size).adjusted(kStroke / 2, kStroke / 2, -kStroke / 2, -kStroke / 2);
    QColor fill = onboarding_palette::Gold;
    fill.setAlphaF(float(t));
    p.setBrush(fill);
    p.setPen(QPen(ui::blend(onboarding_palette::Mark, onboarding_palette::Gold, t), kStroke));
    if (m_square)
        p.drawRoundedRect(box, kSquareRadius * m_size, kSquareRadius * m_size);
    else
        p.drawEllipse(box);
    const double scale = m_check.value();
    if (scale > 0) {
        // At size 22 the full check is 13.64 px; at scale 0.5 it is 6.82 px, still around the
        // centre.
        const qreal side = kSelectMarkCheckSize * m_size * scale;
        const QRectF check(QPointF(m_size / 2 - side / 2, m_size / 2 - side / 2), QSizeF(side, side));
        ui::IconGlyph{kSelectMarkCheckGlyph, side, onboarding_palette::Ink}.paint(p, check);
    }
}

} // namespace kelvra

#include "moc_select_mark.cpp"
