/*
 * Draws a button from one Look value and lets that value decide whether input reaches the base
 * class. setLook() is the single place where the look changes: it stores it, then derives the
 * accessible name, cursor, focus policy and height from it and asks for a repaint. The widget is
 * not disabled in Qt's sense, so the mouse and key handlers test the look's enabled flag
 * themselves before handing events to the pressable base.
 */
#include "features/screens/simulations/widgets/exam/exam_action_button.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kActionGlyphPx = 18;
constexpr double kActionDisabledOpacity = 0.45;
constexpr double kActionShadowAlpha = 0.40;
constexpr double kActionPressedShade = 0.12;
constexpr double kActionHoverFill = 0.08;
constexpr double kActionFocusRing = 0.70;
constexpr int kActionShadowDrop = 4;
constexpr qreal kActionShadowBlur = 12;
constexpr ui::TextStyle kActionLabel{15, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kActionLabelStrong{16, ui::FontWeight::Bold};
} // namespace

ExamActionButton::ExamActionButton(Look look, QWidget *parent) : ui::Pressable(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setLook(std::move(look));
}

void ExamActionButton::setLook(Look look)
{
    m_look = std::move(look);
    setAccessibleName(m_look.label);
    setCursor(m_look.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Reached by Tab while it acts, so the hand-in needs no mouse; a click leaves the focus.
    setFocusPolicy(m_look.enabled ? Qt::TabFocus : Qt::NoFocus);
    // Changing the focus policy does not take away focus the button already has, so it is dropped
    // here; otherwise a disabled button would keep its focus ring.
    if (!m_look.enabled && hasFocus())
        clearFocus();
    // An emphasised button is taller than its painted box, to leave room for the shadow's drop: a
    // look of height 44 makes a widget of 48. Setting the maximum to the same value fixes the
    // height.
    setMinimumHeight(m_look.height + (m_look.emphasised ? kActionShadowDrop : 0));
    setMaximumHeight(minimumHeight());
    updateGeometry();
    update();
}

QSize ExamActionButton::sizeHint() const
{
    const QFontMetrics fm(ui::font(m_look.emphasised ? kActionLabelStrong : kActionLabel));
    const int glyph = m_look.glyph ? int(kActionGlyphPx) + ui::space::GapSmall : 0;
    return {glyph + fm.horizontalAdvance(m_look.label) + 2 * ui::space::PaddingPanel, minimumHeight()};
}

QSize ExamActionButton::minimumSizeHint() const
{
    return sizeHint();
}

void ExamActionButton::mousePressEvent(QMouseEvent *event)
{
    // A dropped press stays accepted, so it does not travel on to the parent widget as a click
    // there. Keys differ: keyPressEvent() ignores them explicitly, which lets a parent handle
    // them.
    if (m_look.enabled)
        ui::Pressable::mousePressEvent(event);
}

void ExamActionButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_look.enabled)
        ui::Pressable::mouseReleaseEvent(event);
}

void ExamActionButton::keyPressEvent(QKeyEvent *event)
{
    if (m_look.enabled)
        ui::Pressable::keyPressEvent(event);
    else
        event->ignore();
}

void ExamActionButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_look.enabled)
        p.setOpacity(kActionDisabledOpacity);
    // The box uses the look's height, not the widget's, so the extra strip of an emphasised button
    // stays below it for the shadow.
    const QRectF box(0, 0, width(), m_look.height);
    const bool filled = m_look.fill.isValid();
    if (filled) {
        if (m_look.emphasised)
            ui::paintShadow(p, box, ui::radius::Card,
                            ui::ShadowSpec{ui::Rgba(ui::withAlpha(m_look.fill, kActionShadowAlpha).rgba()), 0, kActionShadowDrop, kActionShadowBlur});
        QColor fill = m_look.fill;
        // The pressed shade goes on after the shadow is painted, so the shadow keeps the colour of
        // the unpressed fill.
        if (isPressed())
            fill = ui::blend(fill, Qt::black, kActionPressedShade);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
    } else if (isHovered() && m_look.enabled) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(m_look.text, kActionHoverFill));
        p.drawRoundedRect(box, ui::radius::Control, ui::radius::Control);
    }
    const QFont f = ui::font(m_look.emphasised ? kActionLabelStrong : kActionLabel);
    const QFontMetrics fm(f);
    const qreal glyph = m_look.glyph ? kActionGlyphPx + ui::space::GapSmall : 0;
    const qreal content = glyph + fm.horizontalAdvance(m_look.label);
    // Glyph, gap and label are centred as one block: with a width of 200 and a content of 120 the
    // block starts at 40, and the label then moves right by the glyph's share.
    qreal x = (width() - content) / 2;
    if (m_look.glyph) {
        ui::IconGlyph{m_look.glyph, kActionGlyphPx, m_look.text}.paint(
            p, QRectF(x, (m_look.height - kActionGlyphPx) / 2, kActionGlyphPx, kActionGlyphPx));
        x += glyph;
    }
    p.setFont(f);
    p.setPen(m_look.text);
    p.drawText(QRectF(x, 0, content - glyph + 1, m_look.height), Qt::AlignVCenter | Qt::AlignLeft, m_look.label);
    if (hasFocus()) {
        // The keyboard's place: a ring in the label's colour just inside the edge.
        const qreal inset = ui::space::Hairline * 2;
        // Reducing the radius by the inset keeps the ring's corners parallel to those of the box.
        const qreal radius = (filled ? ui::radius::Card : ui::radius::Control) - inset;
        p.setPen(QPen(ui::withAlpha(m_look.text, kActionFocusRing), ui::space::Hairline));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius, radius);
    }
}

} // namespace kelvra

#include "moc_exam_action_button.cpp"
