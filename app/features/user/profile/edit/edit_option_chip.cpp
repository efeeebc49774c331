/*
 * Draws a selectable option as a rounded chip and puts a list of such chips into a wrapping row.
 * The selected state is set once in the constructor and no method here changes it, so another
 * choice needs new chips; a press just runs the callback passed in. Measuring and painting take
 * their font from one helper, so the requested width matches the label that is drawn.
 */
#include "features/user/profile/edit/edit_option_chip.h"

#include "platform/ui/flow_layout.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr int kOptionChipHeight = 34;
constexpr int kOptionChipPad = ui::space::Px14;
constexpr int kOptionChipGap = ui::space::GapSmall;

QFont optionChipFont()
{
    return ui::font(ui::TextStyle{13, ui::FontWeight::Medium});
}
} // namespace

EditOptionChip::EditOptionChip(QString label, bool selected, std::function<void()> onPick, QWidget *parent)
    : ui::Pressable(parent), m_label(std::move(label)), m_selected(selected)
{
    setAccessibleName(m_label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    onPressed = std::move(onPick);
}

QSize EditOptionChip::sizeHint() const
{
    return {int(QFontMetricsF(optionChipFont()).horizontalAdvance(m_label)) + 2 * kOptionChipPad, kOptionChipHeight};
}

void EditOptionChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the half-pixel inset keeps the thin outline inside the
    // widget: a 100 px wide chip is outlined from 0.5 to 99.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor purple = ui::color::Accent;
    p.setPen(QPen(m_selected ? purple : QColor(ui::color::Outline), ui::space::Hairline));
    p.setBrush(m_selected ? ui::withAlpha(purple, 0.2) : QColor(ui::color::Hairline));
    p.drawRoundedRect(r, ui::radius::Control, ui::radius::Control);
    p.setFont(optionChipFont());
    p.setPen(m_selected ? QColor(ui::color::TextPrimary) : QColor(ui::color::TextBody));
    p.drawText(rect(), Qt::AlignCenter, m_label);
}

QWidget *editChipRow(const QList<EditOptionChip *> &chips)
{
    // The row starts without a parent, so the caller has to place it in a widget or layout that
    // will own it.
    auto *row = new QWidget;
    auto *flow = new ui::FlowLayout(kOptionChipGap, row);
    for (EditOptionChip *chip : chips)
        flow->addWidget(chip);
    return row;
}

} // namespace kelvra

#include "moc_edit_option_chip.cpp"
