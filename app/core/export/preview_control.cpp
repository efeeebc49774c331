/*
 * Draws and handles one tappable control that comes in four kinds, three for copying and one for
 * sharing. A left click emits tapped and changes nothing else; the owner does the work and calls
 * setCopied, both to show the confirmation and to take it back. setCopied moves m_fade between 0
 * and 1, and each step repaints, with the paint methods blending the normal look into the copied
 * one by that value. The mouse handlers share m_pressed to recognise a click.
 */
#include "core/export/preview_control.h"

#include "core/export/export_glyphs.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {
constexpr QRgb kCopiedGreen = 0xFF4CAF50;
constexpr int kButtonHeight = 52;
constexpr int kChipHeight = 30;
constexpr int kTerminalGlyphBox = 28;
constexpr qreal kChipFill = 0.12;
constexpr qreal kChipBorder = 0.4;
constexpr qreal kGradientEnd = 0.75;
constexpr qreal kGlowAlpha = 0.35;
constexpr qreal kGlowDy = 4;
constexpr qreal kGlowBlur = 16;
constexpr qreal kShareBorder = 0.8;
constexpr qreal kChipGlyph = 14;
constexpr qreal kChipText = 12;
constexpr qreal kButtonGlyph = 18;
constexpr qreal kButtonText = 14;
constexpr qreal kTerminalGlyph = 15;
constexpr qreal kMinTextPx = 11;

std::chrono::milliseconds fadeFor(PreviewControl::Kind kind)
{
    return kind == PreviewControl::Kind::Chip ? ui::duration::Ms250 : ui::duration::Ms200;
}
} // namespace

PreviewControl::PreviewControl(Kind kind, QColor accent, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_accent(accent)
{
    setCursor(Qt::PointingHandCursor);
    ui::setAccessibleRole(this, QAccessible::Button);
    // The terminal kind paints just a glyph, so this name is the only wording it offers; setCopied
    // keeps it current.
    setAccessibleName(currentText());
}

QString PreviewControl::currentText() const
{
    switch (m_kind) {
    case Kind::Chip: return m_copied ? QStringLiteral("Copiado!") : QStringLiteral("Copiar");
    case Kind::TerminalCopy: return m_copied ? QStringLiteral("Copiado!") : QStringLiteral("Copiar");
    case Kind::CopyButton: return m_copied ? QStringLiteral("Copiado!") : QStringLiteral("Copiar conteúdo");
    case Kind::ShareButton: return QStringLiteral("Compartilhar");
    }
    return {};
}

void PreviewControl::setCopied(bool copied)
{
    // A repeated value must not start the fade again, and the share button has no copied state to
    // show.
    if (copied == m_copied || m_kind == Kind::ShareButton)
        return;
    m_copied = copied;
    // Comes after m_copied is stored, because currentText reads it.
    setAccessibleName(currentText());
    // Only the chip refuses taps while copied, so only the chip drops the hand cursor.
    if (m_kind == Kind::Chip)
        setCursor(copied ? Qt::ArrowCursor : Qt::PointingHandCursor);
    m_fade.animateTo([this] { update(); }, copied ? 1 : 0, fadeFor(m_kind));
}

QSize PreviewControl::sizeHint() const
{
    switch (m_kind) {
    case Kind::Chip: {
        const QFontMetricsF fm(ui::font(ui::TextStyle{kChipText, ui::FontWeight::SemiBold}));
        // Measures both texts and takes the wider, so the chip keeps its size when the text
        // changes.
        const qreal text = std::max(fm.horizontalAdvance(QStringLiteral("Copiar")),
                                    fm.horizontalAdvance(QStringLiteral("Copiado!")));
        return {int(std::ceil(text + kChipGlyph + ui::space::GapTight + 2 * ui::space::PaddingControl)), kChipHeight};
    }
    // The 28 px box around a 15 px glyph gives the pointer a larger target than the drawing.
    case Kind::TerminalCopy: return {kTerminalGlyphBox, kTerminalGlyphBox};
    case Kind::CopyButton:
    case Kind::ShareButton: return {ui::space::Px48 * 4, kButtonHeight};
    }
    return {};
}

void PreviewControl::paintGlyphAndText(QPainter &p, const QRectF &box, char32_t glyph, const QString &text,
                                       const QColor &color, qreal glyphSize, qreal textPx) const
{
    // A narrow window gives the buttons little room: the text shrinks (down to a floor)
    // before it would be cut.
    const qreal room = box.width() - 2 * ui::space::GapSmall - glyphSize - ui::space::GapSmall;
    QFont f = ui::font(ui::TextStyle{textPx, ui::FontWeight::SemiBold});
    qreal textWidth = QFontMetricsF(f).horizontalAdvance(text);
    // Shrinks in half pixel steps and measures again each time: a 14 px text has six steps before
    // the 11 px floor, a 12 px text two. Text that is still too wide at the floor is drawn in
    // full, not elided.
    for (qreal px = textPx; textWidth > room && px > kMinTextPx;) {
        px -= 0.5;
        f = ui::font(ui::TextStyle{px, ui::FontWeight::SemiBold});
        textWidth = QFontMetricsF(f).horizontalAdvance(text);
    }
    const qreal total = glyphSize + ui::space::GapSmall + textWidth;
    // Glyph, gap and text are centred as one group: a total of 120 in a box centred at 96 starts
    // at 36. If the group is wider than the box it sticks out equally on both sides.
    const qreal left = box.center().x() - total / 2;
    ui::IconGlyph{glyph, glyphSize, color}.paint(p, QRectF(left, box.center().y() - glyphSize / 2, glyphSize, glyphSize));
    p.setFont(f);
    p.setPen(color);
    // The extra pixel keeps rounding of the measured width from clipping the last letter.
    p.drawText(QRectF(left + glyphSize + ui::space::GapSmall, box.top(), textWidth + 1, box.height()),
               Qt::AlignVCenter | Qt::AlignLeft, text);
}

void PreviewControl::paintChip(QPainter &p, qreal t) const
{
    const QColor green = QColor::fromRgba(kCopiedGreen);
    // Frame and fill share one tint that moves from the accent to green, while the two labels
    // below keep their own colours and cross-fade.
    const QColor tint = ui::blend(m_accent, green, t);
    // Half a pixel inwards, because a pen is centred on its path: on a 100 px wide chip the line
    // runs from 0.5 to 99.5 and is not cut at the edge.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(ui::withAlpha(tint, kChipFill));
    p.setPen(QPen(ui::withAlpha(tint, kChipBorder), ui::space::Hairline));
    p.drawRoundedRect(frame, ui::radius::Pill, ui::radius::Pill);
    // Set after the frame is drawn, so that the frame stays at full strength. The opacities add up
    // to 1: at t = 0.25 the copy label has 0.75 and the check label 0.25.
    p.setOpacity(1 - t);
    paintGlyphAndText(p, frame, glyph::Copy, QStringLiteral("Copiar"), m_accent, kChipGlyph, kChipText);
    p.setOpacity(t);
    paintGlyphAndText(p, frame, glyph::Check, QStringLiteral("Copiado!"), green, kChipGlyph, kChipText);
    p.setOpacity(1);
}

void PreviewControl::paintTerminalCopy(QPainter &p, qreal t) const
{
    const QRectF box(rect());
    p.setOpacity(1 - t);
    // Uses the muted text colour, so the accent has no effect on this kind.
    ui::IconGlyph{glyph::Copy, kTerminalGlyph, ui::color::TextMuted}.paint(p, box);
    p.setOpacity(t);
    ui::IconGlyph{glyph::Check, kTerminalGlyph, QColor::fromRgba(kCopiedGreen)}.paint(p, box);
    p.setOpacity(1);
}

void PreviewControl::paintCopyButton(QPainter &p, qreal t) const
{
    // Shadow and fill both derive from this colour and so turn green together. The shadow is
    // painted first to lie beneath the fill.
    const QColor base = ui::blend(m_accent, QColor::fromRgba(kCopiedGreen), t);
    const QRectF frame(rect());
    ui::paintShadow(p, frame, ui::radius::Card, ui::ShadowSpec{ui::Rgba{ui::withAlpha(base, kGlowAlpha).rgba()}, 0, kGlowDy, kGlowBlur});
    QLinearGradient fill(frame.topLeft(), frame.topRight());
    fill.setColorAt(0, base);
    fill.setColorAt(1, ui::withAlpha(base, kGradientEnd));
    QPainterPath shape;
    shape.addRoundedRect(frame, ui::radius::Card, ui::radius::Card);
    p.fillPath(shape, fill);
    p.setOpacity(1 - t);
    // Both labels use the same text colour, as the ground already carries the change.
    paintGlyphAndText(p, frame, glyph::Copy, QStringLiteral("Copiar conteúdo"), ui::color::TextPrimary, kButtonGlyph,
                      kButtonText);
    p.setOpacity(t);
    paintGlyphAndText(p, frame, glyph::Check, QStringLiteral("Copiado!"), ui::color::TextPrimary, kButtonGlyph,
                      kButtonText);
    p.setOpacity(1);
}

// Takes no fade value, since setCopied ignores this kind.
void PreviewControl::paintShareButton(QPainter &p) const
{
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ui::withAlpha(m_accent, kShareBorder), ui::space::Hairline));
    p.drawRoundedRect(frame, ui::radius::Card, ui::radius::Card);
    paintGlyphAndText(p, frame, glyph::Share, QStringLiteral("Compartilhar"), m_accent, kButtonGlyph, kButtonText);
}

void PreviewControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Read once per paint, so all layers of a frame use the same value.
    const qreal t = m_fade.value();
    switch (m_kind) {
    case Kind::Chip: paintChip(p, t); break;
    case Kind::TerminalCopy: paintTerminalCopy(p, t); break;
    case Kind::CopyButton: paintCopyButton(p, t); break;
    case Kind::ShareButton: paintShareButton(p); break;
    }
}

void PreviewControl::mousePressEvent(QMouseEvent *event)
{
    // Assigned for each press, so pressing another button while the left one is held cancels the
    // click.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PreviewControl::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that got the press even when the pointer has left it, so
    // the position is checked: dragging off before letting go cancels the click.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (!tap)
        return;
    // A chip showing its confirmation swallows the click; the other copy kinds still report it and
    // can be used again at once.
    if (m_kind == Kind::Chip && m_copied)
        return;
    // m_pressed is already cleared here, so a slot may call setCopied directly.
    Q_EMIT tapped();
}

} // namespace kelvra

#include "moc_preview_control.cpp"
