/*
 * Offers one card style as an option: the constructor gives the base card a glyph and a caption
 * for it, and paintPreview draws its miniature. Colours are read from the notifier handed to each
 * paint and none are stored, so a repaint is enough to follow a theme change.
 */
#include "features/screens/questions/widgets/settings/card_style_option.h"

#include "core/services/questions/questions_display_notifier.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr char32_t kStyleKelvraGlyph = 0xE207; // layout-template
constexpr char32_t kStyleSimpleGlyph = 0xE167; // square
constexpr qreal kStyleIcon = 13;
constexpr int kStylePreview = 80;
} // namespace

CardStyleOption::CardStyleOption(QuestionsCardStyle style, bool selected, std::function<void()> onTap, QWidget *parent)
    : SettingsOptionCard(style == QuestionsCardStyle::kelvra ? kStyleKelvraGlyph : kStyleSimpleGlyph, kStyleIcon,
                         style == QuestionsCardStyle::kelvra ? QStringLiteral("UI Kelvra") : QStringLiteral("UI Simples"),
                         kStylePreview, selected, std::move(onTap), parent),
      m_style(style)
{
}

PreviewPalette CardStyleOption::paletteOf(const QuestionsDisplayNotifier &n)
{
    // Filled by position, so the order here has to match the fields of PreviewPalette.
    return {n.scaffoldBackground(), n.cardBackground(), n.surfaceLight(), n.borderDefault(), n.borderSubtle(), n.textSecondary()};
}

void CardStyleOption::paintPreview(QPainter &p, const QRectF &area, const QuestionsDisplayNotifier &current) const
{
    const PreviewPalette c = paletteOf(current);
    p.fillRect(area, c.scaffold);
    // An inset of 8 on each side leaves a strip of scaffold around the miniature: 120 × 80 becomes
    // 104 × 64.
    const QRectF inside = area.adjusted(ui::space::Px8, ui::space::Px8, -ui::space::Px8, -ui::space::Px8);
    if (m_style == QuestionsCardStyle::kelvra)
        SettingsPreviews::paintKelvra(p, inside, c);
    else
        SettingsPreviews::paintSimple(p, inside, c);
}

} // namespace kelvra

#include "moc_card_style_option.cpp"
