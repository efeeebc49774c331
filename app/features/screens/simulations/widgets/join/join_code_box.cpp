/*
 * Draws one character box whose look is blended from the hover and selection progress of its base
 * class. setState stores the new state, hands its active flag to the base as the selection and
 * asks for a repaint. paintEvent then reads the selection's progress instead of the flag, so
 * border and glow ease in, while fill and character switch at once.
 */
#include "features/screens/simulations/widgets/join/join_code_box.h"

#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr auto kCodeBoxBoxLook = std::chrono::milliseconds(180);
constexpr double kCodeBoxFilledTint = 0.14;
constexpr double kCodeBoxHoverBorder = 0.45;
constexpr double kCodeBoxGlowAlpha = 0.35;
constexpr qreal kCodeBoxGlowBlur = 12;
constexpr qreal kCodeBoxActiveBorder = 2;
constexpr qreal kCodeBoxGlowRoom = 6;
constexpr double kCodeBoxCharShare = 0.45; // of the box's height
} // namespace

JoinCodeBox::JoinCodeBox(QWidget *parent) : ConfigTappable(kCodeBoxBoxLook, parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::IBeamCursor);
    setFixedSize(m_size);
}

void JoinCodeBox::setState(const JoinCodeBoxState &state)
{
    // The input pushes a state to each box after every edit, so boxes that did not change stop
    // here without a repaint.
    if (state == m_state)
        return;
    m_state = state;
    setSelected(state.active);
    setAccessibleName(state.character);
    update();
}

void JoinCodeBox::setBoxSize(QSize size)
{
    if (size == m_size)
        return;
    m_size = size;
    setFixedSize(size);
    updateGeometry();
}

//   ┌────┐  filled: faint purple fill; active: gold 2 px border and glow;
//   │ A  │  hovered: faint purple border; else grey border
//   └────┘
void JoinCodeBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double active = selectProgress();
    // Painting is clipped to the widget, so 3 px are left on each side for the glow: a 52 × 64
    // widget holds a 46 × 58 box.
    const QRectF box = QRectF(rect()).adjusted(kCodeBoxGlowRoom / 2, kCodeBoxGlowRoom / 2, -kCodeBoxGlowRoom / 2, -kCodeBoxGlowRoom / 2);
    if (active > 0)
        ui::paintShadow(p, box, ui::radius::Card, {ui::color::Gold.withAlpha(kCodeBoxGlowAlpha * active), 0, 0, kCodeBoxGlowBlur});
    // The hover tint is weighted by what the gold leaves over, so a fully active box shows no
    // hover colour.
    QColor border = ui::blend(ui::color::Outline.color(), ui::color::Accent.withAlpha(kCodeBoxHoverBorder).color(), hoverProgress() * (1 - active));
    border = ui::blend(border, ui::color::Gold.color(), active);
    const qreal width = ui::space::Hairline + (kCodeBoxActiveBorder - ui::space::Hairline) * active;
    p.setPen(QPen(border, width));
    p.setBrush(m_state.filled ? ui::color::Accent.withAlpha(kCodeBoxFilledTint).color() : ui::color::PageBackground.color());
    // A pen is centred on its path, so insetting by half its width keeps the whole stroke inside
    // the box, 1 px at the full width of 2.
    p.drawRoundedRect(box.adjusted(width / 2, width / 2, -width / 2, -width / 2), ui::radius::Card, ui::radius::Card);
    if (m_state.character.isEmpty())
        return;
    p.setFont(ui::monoFont({box.height() * kCodeBoxCharShare, ui::FontWeight::ExtraBold}));
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(box, Qt::AlignCenter, m_state.character);
}

} // namespace kelvra

#include "moc_join_code_box.cpp"
