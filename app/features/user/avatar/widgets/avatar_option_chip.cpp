/*
 * Draws a pill-shaped choice and passes its value to onTap on a click, Space or Return. Activating
 * it does not select it: the owner calls setSelected, which flips the state at once and starts the
 * highlight animation. Border, fill, text colour and label weight all follow that highlight from 0
 * to 1.
 */
#include "features/user/avatar/widgets/avatar_option_chip.h"

#include "features/user/avatar/widgets/avatar_editor_look.h"
#include "platform/ui/accessibility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {
constexpr ui::TextStyle kChipLabel{13, ui::FontWeight::Medium};
constexpr ui::TextStyle kChipLabelSelected{13, ui::FontWeight::Bold};
} // namespace

AvatarOptionChip::AvatarOptionChip(QString value, const QString &label, QWidget *parent)
    : QWidget(parent), m_value(std::move(value)), m_label(label, kChipLabel), m_boldLabel(label, kChipLabelSelected)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(label);
    m_label.layout(QWIDGETSIZE_MAX);
    m_boldLabel.layout(QWIDGETSIZE_MAX);
}

// Never calls onTap, so an owner can update its chips from inside the tap handler. Repeating the
// current state returns early and leaves a running animation alone.
void AvatarOptionChip::setSelected(bool selected, ui::Animated animated)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_highlight.animateTo([this] { update(); }, selected ? 1 : 0, avatar_editor::look::kHighlight,
                          {.animated = animated});
    ui::setAccessibleChecked(this, selected);
}

// ╭─ 14 │ label │ 14 ─╮  34 high; selected: accent tint, 1.5 accent border, bold accent label
QSize AvatarOptionChip::sizeHint() const
{
    // The bold label sets the width in both states, so neighbours do not shift on selection. A
    // text of 50.2 rounds up to 51, plus 2 * 14 padding makes 79.
    const int text = int(std::ceil(m_boldLabel.naturalWidth()));
    return {text + 2 * avatar_editor::look::kChipPadding, avatar_editor::look::kChipHeight};
}

void AvatarOptionChip::paintEvent(QPaintEvent *)
{
    namespace look = avatar_editor::look;
    const double t = m_highlight.value();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal border = ui::lerp(look::kChipBorder, look::kChipSelectedBorder, t);
    // The border thickens during the highlight, so the inset follows it at half its width. At the
    // midpoint the border is 1.25 and the inset 0.625, which keeps the outer edge on the widget's
    // edge.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    const qreal r = box.height() / 2;
    // The inner blend is the fill of a fully selected chip, the surface tinted with accent; the
    // outer one fades towards it.
    const QColor fill = ui::blend(ui::color::Surface, ui::blend(ui::color::Surface, ui::color::Accent, look::kChipTint), t);
    const QColor edge = ui::blend(ui::color::Outline, ui::color::Accent, t);
    p.setPen(QPen(edge, border));
    p.setBrush(fill);
    p.drawRoundedRect(box, r, r);
    // The weight cannot fade like the colours, so it switches past the midpoint. Each label is
    // centred by its own width.
    const ui::TextBlock &label = t > 0.5 ? m_boldLabel : m_label;
    const QPointF at((width() - label.naturalWidth()) / 2, (height() - label.height()) / 2);
    label.paint(p, at, ui::blend(ui::color::TextBody, ui::color::AccentLight, t));
}

void AvatarOptionChip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap)
        onTap(m_value);
}

void AvatarOptionChip::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) && onTap) {
        onTap(m_value);
        return;
    }
    // Other keys, and these two while no handler is set, take the default path, which lets the
    // parent handle them.
    QWidget::keyPressEvent(event);
}

} // namespace kelvra

#include "moc_avatar_option_chip.cpp"
