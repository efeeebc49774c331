/*
 * Supplies the theme choice card with its icon, caption and miniature question card. The base
 * class receives the caption, the initial selection and the tap handler, and calls back into
 * paintPreview for the top area. That preview takes its colours from a fixed palette picked by the
 * card's own mode, so it looks the same under either current theme.
 */
#include "features/screens/questions/widgets/settings/theme_card.h"

#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr char32_t kThemeDarkGlyph = 0xE11E;  // moon
constexpr char32_t kThemeLightGlyph = 0xE178; // sun
constexpr qreal kThemeIcon = 14;
constexpr int kThemePreview = 88;
constexpr QRgb kThemePurple = 0xFF8B45A3;
constexpr qreal kThemeCardRadius = 8;
constexpr qreal kThemeAnswerRadius = 4;
constexpr qreal kThemeAccentBar = 3;
constexpr qreal kThemeInset = 7;
constexpr qreal kThemeShortLine = 70;
constexpr qreal kThemeShortAlpha = 0.6;
constexpr qreal kThemeAnswerHeight = 14;
} // namespace

// Any mode other than dark gets the light glyph and label, and paletteFor makes the same split.
ThemeCard::ThemeCard(QuestionsThemeMode mode, QuestionsThemeMode current, std::function<void()> onTap, QWidget *parent)
    : SettingsOptionCard(mode == QuestionsThemeMode::dark ? kThemeDarkGlyph : kThemeLightGlyph, kThemeIcon,
                         mode == QuestionsThemeMode::dark ? QStringLiteral("Escuro") : QStringLiteral("Claro"), kThemePreview,
                         mode == current, std::move(onTap), parent),
      m_mode(mode)
{
}

PreviewPalette ThemeCard::paletteFor(QuestionsThemeMode mode)
{
    // The colours are positional and must follow the field order of PreviewPalette: scaffold,
    // card, surface, border, borderSubtle, textSecondary. They all have the same type, so
    // reordering the fields would swap colours without a compile error.
    if (mode == QuestionsThemeMode::dark)
        return {QColor(0xFF1A1A1A), QColor(0xFF242424), QColor(0xFF2E2E2E), QColor(0xFF3D3D3D), QColor(0xFF2E2E2E), QColor(0xFFB0B0B0)};
    return {QColor(0xFFF2F2ED), QColor(Qt::white), QColor(0xFFEFEFEA), QColor(0xFFD8D8DC), QColor(0xFFEAEAEE), QColor(0xFF52526A)};
}

// The notifier for the current theme is left unnamed because the preview must not depend on it.
void ThemeCard::paintPreview(QPainter &p, const QRectF &area, const QuestionsDisplayNotifier &) const
{
    const PreviewPalette c = paletteFor(m_mode);
    p.fillRect(area, c.scaffold);
    const QRectF card = area.adjusted(ui::space::Px8, ui::space::Px8, -ui::space::Px8, -ui::space::Px8);
    p.setPen(QPen(c.border, ui::space::Hairline));
    p.setBrush(c.card);
    p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kThemeCardRadius, kThemeCardRadius);
    // The clip rounds the accent bar's square top corners to the card's shape, and the restore
    // lifts it for the rows below.
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(card, kThemeCardRadius, kThemeCardRadius);
    p.setClipPath(clip);
    p.fillRect(QRectF(card.left(), card.top(), card.width(), kThemeAccentBar), QColor(kThemePurple));
    p.restore();
    const qreal left = card.left() + kThemeInset;
    const qreal width = card.width() - 2 * kThemeInset;
    qreal y = card.top() + kThemeAccentBar + kThemeInset;
    SettingsPreviews::line(p, left, y, width, c.textSecondary);
    // The first term stands for the height of the bar that SettingsPreviews::line draws, the
    // second for the gap. A change to the bar height there has to be matched in both of these
    // steps.
    y += ui::space::Px5 + ui::space::Px4;
    SettingsPreviews::line(p, left, y, kThemeShortLine, ui::withAlpha(c.textSecondary, kThemeShortAlpha));
    y += ui::space::Px5 + ui::space::Px6;
    p.setPen(QPen(c.border, ui::space::Hairline));
    p.setBrush(c.surface);
    // Inset by half a pixel on each side so that a one-pixel outline stays within the 14 px
    // height.
    p.drawRoundedRect(QRectF(left + 0.5, y + 0.5, width - 1, kThemeAnswerHeight - 1), kThemeAnswerRadius, kThemeAnswerRadius);
}

} // namespace kelvra

#include "moc_theme_card.cpp"
