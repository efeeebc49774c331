/*
 * Paints one chip by hand and can hold a second, smaller pressable inside it for removal. The
 * width asked for in sizeHint, the button's place in resizeEvent and the text's right limit in
 * paintEvent rest on the same constants, so they have to change together. Icon, label and the
 * presence of the remove button are fixed at construction; afterwards setFilled and the hover and
 * press state decide the colours.
 */
#include "features/screens/study_cycle/widgets/window_editor_chip.h"

#include "core/widgets/planning/planning_style.h"
#include "features/screens/study_cycle/widgets/cycle_card_glyphs.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"

#include <QFontMetrics>
#include <QPainter>

namespace kelvra {

namespace {
constexpr int kEditorChipHeight = 34;
constexpr int kEditorChipPadX = ui::space::Px12;
constexpr int kEditorChipIcon = 15;
constexpr int kEditorChipRemove = 22;
constexpr qreal kEditorChipRadius = ui::radius::Control;

QFont editorChipFont()
{
    return ui::font(ui::TextStyle{planning::text::Chip, ui::FontWeight::SemiBold});
}

// The remove button's cross, muted until hovered.
class WindowChipRemove : public ui::Pressable {
public:
    explicit WindowChipRemove(QWidget *parent) : ui::Pressable(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        ui::setAccessibleRole(this, QAccessible::Button);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = isHovered() ? ui::color::TextPrimary.color() : planning::SecondaryText.color();
        // The cross is drawn at 13, two less than the chip's own icon, within a button 22 on each
        // side.
        ui::IconGlyph{cyclehome::glyph::Close, kEditorChipIcon - 2, ink}.paint(p, QRectF(rect()));
    }
};
} // namespace

WindowEditorChip::WindowEditorChip(char32_t icon, QString label, bool removable, QWidget *parent)
    : ui::Pressable(parent), m_icon(icon), m_label(std::move(label)), m_accent(planning::DefaultAccent.color())
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::Button);
    // Read from the member, since the label parameter has already been moved from.
    setAccessibleName(m_label);
    if (removable) {
        // A Qt child, so the chip owns it. It stays null on a chip that can't be removed, and
        // sizing, layout and painting test that pointer.
        m_remove = new WindowChipRemove(this);
        m_remove->setAccessibleName(QStringLiteral("Remover ") + m_label);
        // onRemove is looked up at the press, so it may be set later; without one the press does
        // nothing.
        m_remove->onPressed = [this] {
            if (onRemove)
                onRemove();
        };
    }
}

void WindowEditorChip::setFilled(bool filled, const QColor &accent)
{
    m_filled = filled;
    m_accent = accent;
    // A repaint is enough: neither the fill nor the accent enters sizeHint.
    update();
}

QSize WindowEditorChip::sizeHint() const
{
    int w = 2 * kEditorChipPadX;
    if (m_icon)
        w += kEditorChipIcon;
    // The gap is counted only between an icon and a label, just as paintEvent leaves it.
    if (!m_label.isEmpty())
        w += QFontMetrics(editorChipFont()).horizontalAdvance(m_label) + (m_icon ? ui::space::Px6 : 0);
    if (m_remove)
        w += kEditorChipRemove;
    // A lone icon drops the paddings and takes the height, 34, as its width, which makes the
    // square.
    if (m_icon && m_label.isEmpty() && !m_remove)
        w = kEditorChipHeight;
    return {w, kEditorChipHeight};
}

void WindowEditorChip::resizeEvent(QResizeEvent *event)
{
    ui::Pressable::resizeEvent(event);
    // Centred vertically: in a chip 34 high the button starts at (34 − 22) / 2 = 6.
    if (m_remove)
        m_remove->setGeometry(width() - kEditorChipRemove - ui::space::Px4, (height() - kEditorChipRemove) / 2, kEditorChipRemove,
                              kEditorChipRemove);
}

void WindowEditorChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the outline's stroke from being cut at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = m_filled ? planning::withShare(m_accent, planning::tint::Selected) : planning::ControlFill.color();
    QColor border = m_filled ? planning::withShare(m_accent, planning::tint::Border * 2) : planning::ControlOutline.color();
    // Pressed wins over hovered: a press brightens only the fill, a hover changes only the border.
    if (isPressed())
        fill = fill.lighter(125);
    else if (isHovered())
        border = m_filled ? m_accent : planning::MutedText.color();
    p.setPen(QPen(border, planning::BorderIdle));
    p.setBrush(fill);
    p.drawRoundedRect(box, kEditorChipRadius, kEditorChipRadius);
    const QColor ink = m_filled ? ui::color::TextPrimary.color() : planning::SecondaryText.color();
    const int right = width() - kEditorChipPadX - (m_remove ? kEditorChipRemove : 0);
    // Without a label the icon gets the whole rectangle instead of the left padding, and there is
    // no text left to draw.
    if (m_label.isEmpty()) {
        ui::IconGlyph{m_icon, kEditorChipIcon, m_filled ? m_accent : ink}.paint(p, QRectF(rect()));
        return;
    }
    int x = kEditorChipPadX;
    if (m_icon) {
        ui::IconGlyph{m_icon, kEditorChipIcon, m_filled ? m_accent : ink}.paint(
            p, QRectF(x, (height() - kEditorChipIcon) / 2.0, kEditorChipIcon, kEditorChipIcon));
        x += kEditorChipIcon + ui::space::Px6;
    }
    p.setPen(ink);
    p.setFont(editorChipFont());
    // The width is held at 0 or more for a chip squeezed below its paddings and icon.
    p.drawText(QRect(x, 0, std::max(0, right - x), height()), Qt::AlignVCenter | Qt::AlignLeft, m_label);
}

} // namespace kelvra

#include "moc_window_editor_chip.cpp"
