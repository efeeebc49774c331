/*
 * Provides the shared frame, caption and selection animation of a settings card, and leaves the
 * picture at the top to paintPreview. A tap runs the callback only; setSelected moves the mark by
 * animating m_level from 0 to 1 or back. Painting goes in layers: surface, clipped preview,
 * caption row, then the outline on top. The same level drives the colours, the outline width and
 * the glow that the host paints behind the card.
 */
#include "features/screens/questions/widgets/settings/settings_option_card.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {
constexpr QRgb kOptionPurple = 0xFF8B45A3;
constexpr auto kOptionChange = std::chrono::milliseconds(200);
constexpr qreal kOptionRadius = 16;
constexpr qreal kOptionInnerRadius = 14;
constexpr qreal kOptionLine = 2;
constexpr qreal kOptionLabel = 13;
constexpr qreal kOptionBadge = 16;
constexpr qreal kOptionBadgeMark = 10;
constexpr int kOptionCaption = 38;
constexpr qreal kOptionGlowAlpha = 0.25;
constexpr qreal kOptionGlowBlur = 12;
constexpr qreal kOptionGlowDrop = 3;
constexpr char32_t kOptionCheck = 0xE06C; // check
} // namespace

SettingsOptionCard::SettingsOptionCard(char32_t icon, qreal iconSize, QString label, int previewHeight, bool selected,
                                       std::function<void()> onTap, QWidget *parent)
    : ui::Pressable(parent), m_icon(icon), m_iconSize(iconSize), m_label(std::move(label)), m_previewHeight(previewHeight),
      m_selected(selected), m_level(selected ? 1 : 0)
{
    ui::setAccessibleRole(this, QAccessible::RadioButton);
    ui::setAccessibleChecked(this, selected);
    setAccessibleName(m_label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Two outline widths, the preview and the caption strip: a preview of 80 gives 2 × 2 + 80 + 38
    // = 122.
    setFixedHeight(int(kOptionLine) * 2 + m_previewHeight + kOptionCaption);
    onPressed = std::move(onTap);
}

void SettingsOptionCard::setSelected(bool selected)
{
    // Setting the same state again neither restarts the animation nor repaints.
    if (selected == m_selected)
        return;
    m_selected = selected;
    ui::setAccessibleChecked(this, selected);
    // Every step repaints the card and, through touch, the host's area around it, where the glow
    // lies outside the card's own box.
    m_level.animateTo(
        [this] {
            update();
            SettingsGlowHost::touch(this);
        },
        selected ? 1 : 0, kOptionChange);
}

std::optional<ui::ShadowSpec> SettingsOptionCard::glow() const
{
    // No shadow at rest when unselected; on the way the alpha follows the level, so 0.5 gives 0.25
    // × 0.5 = 0.125.
    if (m_level.value() <= 0)
        return std::nullopt;
    return ui::ShadowSpec{ui::Rgba{kOptionPurple}.withAlpha(kOptionGlowAlpha * m_level.value()), 0, kOptionGlowDrop, kOptionGlowBlur};
}

qreal SettingsOptionCard::glowRadius() const
{
    return kOptionRadius;
}

QSize SettingsOptionCard::sizeHint() const
{
    return {160, height()};
}

QSize SettingsOptionCard::minimumSizeHint() const
{
    // A zero minimum width lets a layout squeeze the cards below their 160 px hint; the height is
    // the fixed one from the constructor.
    return {0, height()};
}

void SettingsOptionCard::paintEvent(QPaintEvent *)
{
    const QuestionsDisplayNotifier &n = QuestionsThemeScope::of(this);
    const double t = m_level.value();
    const QColor purple(kOptionPurple);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(kOptionLine / 2, kOptionLine / 2, -kOptionLine / 2, -kOptionLine / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(n.surfaceLight());
    p.drawRoundedRect(frame, kOptionRadius, kOptionRadius);

    // The preview, its top corners following the card's inner rounding.
    const QRectF area(kOptionLine, kOptionLine, width() - 2 * kOptionLine, m_previewHeight);
    // The path runs from the bottom left up, round the two top corners and down the right side.
    // The bottom corners stay square because the caption strip lies below them. The radius of 14
    // is the card's 16 less the 2 px outline.
    QPainterPath clip;
    clip.moveTo(area.left(), area.bottom());
    clip.lineTo(area.left(), area.top() + kOptionInnerRadius);
    clip.arcTo(QRectF(area.left(), area.top(), 2 * kOptionInnerRadius, 2 * kOptionInnerRadius), 180, -90);
    clip.lineTo(area.right() - kOptionInnerRadius, area.top());
    clip.arcTo(QRectF(area.right() - 2 * kOptionInnerRadius, area.top(), 2 * kOptionInnerRadius, 2 * kOptionInnerRadius), 90, -90);
    clip.lineTo(area.right(), area.bottom());
    clip.closeSubpath();
    // Save and restore keep the clip, and whatever pen or brush paintPreview leaves set, from
    // reaching the caption.
    p.save();
    p.setClipPath(clip);
    paintPreview(p, area, n);
    p.restore();

    // The caption: icon, label and, once chosen, the check badge, centred as one row.
    const bool chosen = t >= 0.5;
    // The weight cannot be blended, so it switches with the badge at the halfway point, while the
    // colours change gradually.
    const QFont f = ui::font(ui::TextStyle{kOptionLabel, chosen ? ui::FontWeight::Bold : ui::FontWeight::Regular});
    const QFontMetricsF fm(f);
    const qreal labelWidth = fm.horizontalAdvance(m_label);
    // The row is measured with the badge only when it shows. With an icon of 14 and a label of 40
    // it is 14 + 6 + 40 = 60 wide, and 22 more once chosen, so the row moves left by 11, apart
    // from the bold label's own extra width.
    const qreal rowWidth = m_iconSize + ui::space::Px6 + labelWidth + (chosen ? ui::space::Px6 + kOptionBadge : 0);
    qreal x = (width() - rowWidth) / 2;
    const qreal mid = area.bottom() + kOptionCaption / 2.0;
    ui::IconGlyph{m_icon, m_iconSize, ui::blend(n.textTertiary(), purple, t)}.paint(
        p, QRectF(x, mid - m_iconSize / 2, m_iconSize, m_iconSize));
    x += m_iconSize + ui::space::Px6;
    p.setFont(f);
    p.setPen(ui::blend(n.textTertiary(), n.textPrimary(), t));
    p.drawText(QRectF(x, mid - fm.height() / 2, labelWidth + 1, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
    if (chosen) {
        const QRectF badge(x + labelWidth + ui::space::Px6, mid - kOptionBadge / 2, kOptionBadge, kOptionBadge);
        p.setPen(Qt::NoPen);
        p.setBrush(purple);
        p.drawEllipse(badge);
        // Centres the check in the badge: (16 - 10) / 2 = 3 on each side.
        const qreal inset = (kOptionBadge - kOptionBadgeMark) / 2;
        ui::IconGlyph{kOptionCheck, kOptionBadgeMark, Qt::white}.paint(p, badge.adjusted(inset, inset, -inset, -inset));
    }

    // Drawn last so the outline covers the preview's edge. It grows from 1 to 2 px, and the inset
    // of half its width keeps its outer side on the widget's border throughout.
    const qreal line = 1 + (kOptionLine - 1) * t;
    const QRectF edge = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    p.setPen(QPen(ui::blend(n.borderDefault(), purple, t), line));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(edge, kOptionRadius, kOptionRadius);
}

} // namespace kelvra

#include "moc_settings_option_card.cpp"
