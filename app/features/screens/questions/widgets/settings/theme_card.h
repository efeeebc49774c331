#pragma once
// A theme choice ("Escuro", "Claro"): a miniature question card drawn in that theme's own
// palette, whatever theme is current, so the student sees what the choice gives; its
// caption follows the current theme.

#include "core/services/questions/questions_display_settings.h"
#include "features/screens/questions/widgets/settings/settings_option_card.h"
#include "features/screens/questions/widgets/settings/settings_previews.h"

namespace kelvra {

class ThemeCard : public SettingsOptionCard {
    Q_OBJECT
public:
    ThemeCard(QuestionsThemeMode mode, QuestionsThemeMode current, std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] QuestionsThemeMode mode() const { return m_mode; }
    // The palette the miniature is drawn in: always the card's own theme.
    [[nodiscard]] static PreviewPalette paletteFor(QuestionsThemeMode mode);

protected:
    void paintPreview(QPainter &painter, const QRectF &area, const QuestionsDisplayNotifier &current) const override;

private:
    QuestionsThemeMode m_mode;
};

} // namespace kelvra
