/*
 * Paints one button of the update dialog and reports the size it needs. sizeHint() and
 * paintEvent() measure the same label, icon and gap with the same font, so a change to one must be
 * made in the other or the content no longer fits. The pressed and focus states come from the base
 * classes and are read at each paint.
 */
#include "core/update/desktop_update_button.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kUpdateButtonIcon = 18;
constexpr qreal kUpdateButtonOutline = 1.5;
constexpr int kUpdateButtonHeight = ui::space::Px40 + ui::space::Px4;
// Dark text on the gold fill.
constexpr ui::Rgba kUpdateOnGold = ui::color::PageBackground;
} // namespace

DesktopUpdateButton::DesktopUpdateButton(QString label, char32_t icon, Look look, QWidget *parent)
    : ui::Pressable(parent), m_label(std::move(label)), m_icon(icon), m_look(look)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoSystemBackground);
    ui::setAccessibleRole(this, QAccessible::Button);
    // The label is only painted, so assistive tools need it as the accessible name; setLabel()
    // keeps the two in step.
    setAccessibleName(m_label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// A new label changes the width. DesktopUpdateButtonRow places its buttons itself, so its
// relayout() has to follow for the new size to take effect.
void DesktopUpdateButton::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    setAccessibleName(m_label);
    updateGeometry();
    update();
}

QSize DesktopUpdateButton::sizeHint() const
{
    const QFontMetricsF metrics(ui::font(ui::FontRole::LabelLarge));
    // An icon of 0 means none, and then its gap is left out too.
    const qreal icon = m_icon ? kUpdateButtonIcon + ui::space::GapSmall : 0;
    return {int(std::ceil(metrics.horizontalAdvance(m_label) + icon + 2 * ui::space::Px20)),
            kUpdateButtonHeight};
}

void DesktopUpdateButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    QColor foreground = ui::color::TextBody;
    // A pen is centred on its path, so insetting by half its width (0.75) keeps the whole outline
    // inside the widget.
    const qreal half = kUpdateButtonOutline / 2;
    switch (m_look) {
    case Look::Text:
        if (isPressed())
            p.fillRect(box, ui::color::Hairline.color());
        break;
    case Look::Outlined:
        foreground = ui::color::Gold;
        p.setPen(QPen(foreground, kUpdateButtonOutline));
        p.setBrush(isPressed() ? ui::color::Gold.withAlpha(0.12).color() : QColor(Qt::transparent));
        p.drawRoundedRect(box.adjusted(half, half, -half, -half), ui::radius::Control, ui::radius::Control);
        break;
    case Look::FilledGold:
        foreground = kUpdateOnGold;
        p.setPen(Qt::NoPen);
        p.setBrush(isPressed() ? ui::color::Gold.withAlpha(0.8).color() : ui::color::Gold.color());
        p.drawRoundedRect(box, ui::radius::Control, ui::radius::Control);
        break;
    }
    // Drawn after the look so that the fill does not cover the ring.
    if (hasFocus()) {
        p.setPen(QPen(ui::color::TextPrimary.withAlpha(0.6).color(), ui::space::Hairline));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(ui::space::Px2, ui::space::Px2, -ui::space::Px2, -ui::space::Px2),
                          ui::radius::Control, ui::radius::Control);
    }
    const QFont font = ui::font(ui::FontRole::LabelLarge);
    const QFontMetricsF metrics(font);
    const qreal iconPart = m_icon ? kUpdateButtonIcon + ui::space::GapSmall : 0;
    // Centres icon and label as one group: without an icon, a 100 pixel label in a 140 pixel box
    // starts at 70 - 50 = 20.
    qreal x = box.center().x() - (iconPart + metrics.horizontalAdvance(m_label)) / 2;
    const qreal cy = box.center().y();
    if (m_icon) {
        ui::IconGlyph{m_icon, kUpdateButtonIcon, foreground}.paint(
            p, QRectF(x, cy - kUpdateButtonIcon / 2, kUpdateButtonIcon, kUpdateButtonIcon));
        x += iconPart;
    }
    p.setFont(font);
    p.setPen(foreground);
    p.drawText(QRectF(x, box.top(), box.right() - x, box.height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
}

} // namespace kelvra

#include "moc_desktop_update_button.cpp"
