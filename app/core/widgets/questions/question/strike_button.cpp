/*
 * Paints a square button of fixed size whose glyph, colour and tooltip depend on whether the
 * alternative is struck. That flag is set at construction and does not change here, so showing the
 * other state takes a new button.
 */
#include "core/widgets/questions/question/strike_button.h"

#include "core/widgets/questions/question/alternative_look.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kStrikeIconSize = 16;
} // namespace

StrikeButton::StrikeButton(bool struck, QColor idleColor, QWidget *parent)
    : ui::Pressable(parent), m_struck(struck), m_idle(std::move(idleColor))
{
    // The text names what a press will do, not the present state.
    const QString tip = struck ? QStringLiteral("Desfazer risco") : QStringLiteral("Riscar alternativa");
    setToolTip(tip);
    setAccessibleName(tip);
    ui::setAccessibleRole(this, QAccessible::Button);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, but a click does not move the keyboard focus to it.
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(kSide, kSide);
}

QSize StrikeButton::sizeHint() const
{
    return {kSide, kSide};
}

void StrikeButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::IconGlyph glyph{m_struck ? alternative_glyph::Undo : alternative_glyph::Strike, kStrikeIconSize,
                              m_struck ? QColor(ui::color::Warning) : m_idle};
    glyph.paint(p, rect());
}

} // namespace kelvra

#include "moc_strike_button.cpp"
