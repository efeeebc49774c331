#pragma once
// A card style choice ("UI Kelvra", "UI Simples"): a miniature of that style drawn in the
// current theme, so it recolours with the panel.

#include "core/services/questions/questions_display_settings.h"
#include "features/screens/questions/widgets/settings/settings_option_card.h"
#include "features/screens/questions/widgets/settings/settings_previews.h"

namespace kelvra {

class CardStyleOption : public SettingsOptionCard {
    Q_OBJECT
public:
    CardStyleOption(QuestionsCardStyle style, bool selected, std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] QuestionsCardStyle style() const { return m_style; }
    [[nodiscard]] static PreviewPalette paletteOf(const QuestionsDisplayNotifier &notifier);

protected:
    void paintPreview(QPainter &painter, const QRectF &area, const QuestionsDisplayNotifier &current) const override;

private:
    QuestionsCardStyle m_style;
};

} // namespace kelvra
