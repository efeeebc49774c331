/*
 * Lays out a pressable row of text labels and paints the switch by hand in the strip left free at
 * the right. A press changes nothing in the row itself: it calls onToggled with the opposite
 * value, and the switch moves once the owner passes that value to setChecked. The setters store
 * the state that paintEvent reads and ask for a repaint.
 */
#include "core/widgets/planning/planning_switch_row.h"

#include "core/widgets/planning/planning_style.h"
#include "platform/ui/accessibility.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kSwitchWidth = 44;
constexpr int kSwitchHeight = 24;
constexpr int kSwitchKnobInset = 3;
} // namespace

PlanningSwitchRow::PlanningSwitchRow(const QString &title, const QString &text, QWidget *parent)
    : ui::Pressable(parent), m_accent(planning::DefaultAccent.color())
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    auto *row = new QHBoxLayout(this);
    // The right margin keeps the text clear of the painted switch, so it has to follow
    // kSwitchWidth.
    row->setContentsMargins(0, ui::space::GapSmall, kSwitchWidth + ui::space::Gap, ui::space::GapSmall);
    auto *column = new QVBoxLayout;
    column->setSpacing(ui::space::GapText);
    auto *titleLabel = planning::label(title, planning::text::Body, ui::color::TextPrimary.color(), ui::FontWeight::SemiBold);
    // Mouse events go to the row under the label, so text and switch act as one target.
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(titleLabel);
    if (!text.isEmpty()) {
        auto *body = planning::label(text, planning::text::Hint, planning::SecondaryText.color());
        body->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(body);
    }
    row->addLayout(column, 1);
    ui::setAccessibleRole(this, QAccessible::CheckBox);
    ui::setAccessibleChecked(this, false);
    setAccessibleName(title);
    onPressed = [this] {
        if (onToggled)
            onToggled(!m_checked);
    };
}

void PlanningSwitchRow::setChecked(bool checked)
{
    // onToggled is not called from here, so the owner can call this inside that callback without a
    // loop.
    if (m_checked == checked)
        return;
    m_checked = checked;
    ui::setAccessibleChecked(this, checked);
    update();
}

void PlanningSwitchRow::setAccent(const QColor &accent)
{
    m_accent = accent;
    update();
}

void PlanningSwitchRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(width() - kSwitchWidth, (height() - kSwitchHeight) / 2.0, kSwitchWidth, kSwitchHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(m_checked ? m_accent : planning::ControlOutline.color());
    p.drawRoundedRect(track, kSwitchHeight / 2.0, kSwitchHeight / 2.0);
    const qreal knob = kSwitchHeight - 2 * kSwitchKnobInset;
    // The knob is 24 - 2 * 3 = 18 wide. In a row 300 wide the track runs from 256 to 300, and the
    // knob starts at 259 when off and 279 when on.
    const qreal x = m_checked ? track.right() - kSwitchKnobInset - knob : track.left() + kSwitchKnobInset;
    p.setBrush(m_checked ? ui::color::TextPrimary.color() : planning::SecondaryText.color());
    p.drawEllipse(QRectF(x, track.top() + kSwitchKnobInset, knob, knob));
}

} // namespace kelvra

#include "moc_planning_switch_row.cpp"
