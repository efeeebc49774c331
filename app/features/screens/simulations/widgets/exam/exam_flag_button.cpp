/*
 * Draws a chip whose colours are blended by one animated number, m_look, from 0 (idle) to 1
 * (flagged). setState() swaps the tap action and moves that number, and applyTap() derives cursor,
 * mouse handling, tooltip and accessible name from the action and the flag. Label and font weight
 * follow m_flagged at once, while the colours ease.
 */
#include "features/screens/simulations/widgets/exam/exam_flag_button.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr char32_t kFlagChipGlyph = 0xE0D1;
constexpr qreal kFlagChipGlyphPx = 12;
constexpr int kFlagChipHeight = 26;
constexpr double kFlagChipFill = 0.14;
constexpr double kFlagChipEdge = 0.60;
constexpr ui::TextStyle kFlagChipOn{12, ui::FontWeight::Bold};
constexpr ui::TextStyle kFlagChipOff{12, ui::FontWeight::Medium};
} // namespace

ExamFlagButton::ExamFlagButton(bool flagged, std::function<void()> onTap, QColor idleText, QColor idleBorder, QWidget *parent)
    : ui::Pressable(parent), m_flagged(flagged), m_idleText(std::move(idleText)), m_idleBorder(std::move(idleBorder)),
      m_look(flagged ? 1.0 : 0.0)
{
    setObjectName(QStringLiteral("examFlagButton"));
    onPressed = std::move(onTap);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    applyTap();
}

void ExamFlagButton::setState(bool flagged, std::function<void()> onTap)
{
    // Replaced before the early return: the action can come or go while the flag stays the same,
    // and two std::function objects cannot be compared.
    onPressed = std::move(onTap);
    applyTap();
    if (flagged == m_flagged)
        return;
    m_flagged = flagged;
    // Label and weight differ between the two states, so sizeHint() does too and the layout must
    // ask again.
    updateGeometry();
    m_look.animateTo([this] { update(); }, flagged ? 1.0 : 0.0, ui::duration::Ms160);
    // Run again because the tooltip and accessible name depend on m_flagged, which has only now
    // changed.
    applyTap();
}

void ExamFlagButton::setIdleColors(const QColor &idleText, const QColor &idleBorder)
{
    if (idleText == m_idleText && idleBorder == m_idleBorder)
        return;
    m_idleText = idleText;
    m_idleBorder = idleBorder;
    update();
}

void ExamFlagButton::applyTap()
{
    setCursor(onPressed ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Without an action the chip lets mouse events through to the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents, !onPressed);
    setToolTip(m_flagged ? QStringLiteral("Tirar da revisão") : QStringLiteral("Marcar para revisar"));
    setAccessibleName(label());
}

QString ExamFlagButton::label() const
{
    return m_flagged ? QStringLiteral("Revisar") : QStringLiteral("Revisar?");
}

QSize ExamFlagButton::sizeHint() const
{
    const QFontMetrics fm(ui::font(m_flagged ? kFlagChipOn : kFlagChipOff));
    // The two GapTight terms cancel out, leaving two paddings, glyph and text. As the paint starts
    // at PaddingControl less half a GapTight and puts one GapTight after the glyph, the same inset
    // remains on the right.
    return {ui::space::PaddingControl * 2 - ui::space::GapTight + int(kFlagChipGlyphPx) + ui::space::GapTight
                + fm.horizontalAdvance(label()),
            kFlagChipHeight};
}

void ExamFlagButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = m_look.value();
    const QColor orange = ui::color::Warning.color();
    const QColor text = ui::blend(m_idleText, orange, t);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The fill grows from fully transparent: halfway through the change its alpha is 0.14 × 0.5 =
    // 0.07.
    p.setBrush(ui::withAlpha(ui::color::Warning, kFlagChipFill * t));
    p.setPen(QPen(ui::blend(m_idleBorder, ui::withAlpha(ui::color::Warning, kFlagChipEdge), t), ui::space::Hairline));
    p.drawRoundedRect(box, ui::radius::Pill, ui::radius::Pill);
    const int inset = ui::space::PaddingControl - ui::space::GapTight / 2;
    ui::IconGlyph{kFlagChipGlyph, kFlagChipGlyphPx, text}.paint(
        p, QRectF(inset, (height() - kFlagChipGlyphPx) / 2, kFlagChipGlyphPx, kFlagChipGlyphPx));
    p.setFont(ui::font(m_flagged ? kFlagChipOn : kFlagChipOff));
    p.setPen(text);
    p.drawText(QRectF(inset + kFlagChipGlyphPx + ui::space::GapTight, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, label());
}

} // namespace kelvra

#include "moc_exam_flag_button.cpp"
