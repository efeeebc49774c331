/*
 * Paints an export action as a glyph above a centred label, leaving state and clicks to
 * ExportActionControl. Resizing wraps the label to the new width, and painting uses the height of
 * that layout to centre glyph and label as one block.
 */
#include "core/export/compact_action_button.h"

#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kGlyph = 22;
constexpr ui::TextStyle kLabelStyle{11, ui::FontWeight::Medium, 0, 1.25};
constexpr int kHeight = 64;
} // namespace

//   [glyph]      gold, 22
//   Label        two lines at most, centred
CompactActionButton::CompactActionButton(ExportActionView view, QWidget *parent)
    : ExportActionControl(std::move(view), parent), m_label(this->view().label, kLabelStyle)
{
    m_label.setMaxLines(2);
    m_label.setAlignment(Qt::AlignHCenter);
}

QSize CompactActionButton::sizeHint() const
{
    return {ui::space::Px48 * 2, kHeight};
}

void CompactActionButton::resizeEvent(QResizeEvent *event)
{
    ExportActionControl::resizeEvent(event);
    // The lower bound of 1 keeps the wrap width positive when the button is narrower than its two
    // side gaps.
    m_label.layout(std::max(1, width() - 2 * ui::space::GapTight));
}

void CompactActionButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so glyph and label fade together.
    p.setOpacity(drawOpacity());
    // A one-line label makes the block shorter, so its glyph starts lower than the glyph above a
    // two-line label.
    const qreal block = kGlyph + ui::space::GapTight + m_label.height();
    const qreal top = (height() - block) / 2;
    paintGlyph(p, QRectF((width() - kGlyph) / 2, top, kGlyph, kGlyph), ui::color::Gold);
    m_label.paint(p, QPointF(ui::space::GapTight, top + kGlyph + ui::space::GapTight), ui::color::TextPrimary);
}

} // namespace kelvra

#include "moc_compact_action_button.cpp"
