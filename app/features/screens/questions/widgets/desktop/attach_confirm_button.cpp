/*
 * Sizes and paints a pill button whose look and behaviour depend on whether it holds a confirm
 * action, not on the count. setState stores the action and derives cursor, focus and target
 * opacity from it, while the count only shapes the label. A tap runs the stored action, and
 * paintEvent reads the same state plus the easing opacity. sizeHint and paintEvent add up the same
 * padding, icon and gap, so a layout change belongs in both.
 */
#include "features/screens/questions/widgets/desktop/attach_confirm_button.h"

#include "core/theme/app_theme.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr auto kAttachDimFade = std::chrono::milliseconds(150);
constexpr qreal kAttachDimmed = 0.40;
constexpr qreal kAttachIcon = 15;
constexpr qreal kAttachGap = 7;
constexpr qreal kAttachLabelPx = 14;
constexpr qreal kAttachPadH = ui::space::Px16;
constexpr qreal kAttachPadV = ui::space::Px10;
constexpr char32_t kAttachGlyph = 0xE12D;  // paperclip

QFont attachLabelFont()
{
    return ui::font(ui::TextStyle{kAttachLabelPx, ui::FontWeight::SemiBold});
}
} // namespace

AttachConfirmButton::AttachConfirmButton(QWidget *parent) : ui::Pressable(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::Button);
    // Reads m_confirm at the moment of the tap, so setState can swap the action without setting
    // this handler again.
    onPressed = [this] {
        if (m_confirm)
            m_confirm();
    };
    setState(0, {});
    // setState has just begun easing from the member's initial 1 down to 0.40; the jump makes the
    // first paint already dimmed.
    m_opacity.jumpTo(kAttachDimmed);
}

void AttachConfirmButton::setState(int count, std::function<void()> confirm)
{
    m_text = count >= 1 ? QStringLiteral("Anexar (%1)").arg(count) : QStringLiteral("Anexar");
    setAccessibleName(m_text);
    m_confirm = std::move(confirm);
    setCursor(m_confirm ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(m_confirm ? Qt::TabFocus : Qt::NoFocus);
    m_opacity.animateTo([this] { update(); }, m_confirm ? 1 : kAttachDimmed, kAttachDimFade);
    updateGeometry();
    update();
}

QSize AttachConfirmButton::sizeHint() const
{
    const QFontMetricsF fm(attachLabelFont());
    return {int(std::ceil(kAttachPadH * 2 + kAttachIcon + kAttachGap + fm.horizontalAdvance(m_text))),
            int(std::ceil(kAttachPadV * 2 + std::max(fm.height(), kAttachIcon)))};
}

void AttachConfirmButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity.value());
    const QRectF box = rect();
    // The fill swaps at once with the action; only the opacity set above eases.
    if (m_confirm) {
        QLinearGradient fill(box.topLeft(), box.bottomRight());
        fill.setColorAt(0, QColor::fromRgba(AppPalette::purple));
        fill.setColorAt(1, QColor::fromRgba(AppPalette::lightPurple));
        p.setBrush(fill);
    } else {
        p.setBrush(QColor::fromRgba(AppPalette::raised));
    }
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QColor white(Qt::white);
    ui::IconGlyph{kAttachGlyph, kAttachIcon, white}.paint(p, QRectF(kAttachPadH, (height() - kAttachIcon) / 2, kAttachIcon, kAttachIcon));
    p.setFont(attachLabelFont());
    p.setPen(white);
    // 15 of icon and 7 of gap put the label 22 past the left padding, matching the sum in
    // sizeHint.
    const qreal x = kAttachPadH + kAttachIcon + kAttachGap;
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace kelvra

#include "moc_attach_confirm_button.cpp"
