#pragma once
// A font size choice: "Aa" in bold at 10, 13 or 16 px (whatever size is current) over its
// caption ("Pequena", "Normal", "Grande"). Chosen, it is solid purple with a purple glow
// and white text; otherwise light surface with the default border. Changes take 180 ms.

#include "core/services/questions/questions_display_settings.h"
#include "features/screens/questions/widgets/settings/settings_glow_host.h"
#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <functional>

namespace kelvra {

class FontSizeChip : public ui::Pressable, public SettingsGlowSource {
    Q_OBJECT
public:
    FontSizeChip(QuestionsFontSize size, bool selected, std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] QuestionsFontSize size() const { return m_size; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    // The pixel size of its "Aa": 10 + 3 × the size's order index.
    [[nodiscard]] static qreal sampleSize(QuestionsFontSize size);
    [[nodiscard]] static QString caption(QuestionsFontSize size);
    void setSelected(bool selected);

    [[nodiscard]] std::optional<ui::ShadowSpec> glow() const override;
    [[nodiscard]] qreal glowRadius() const override { return ui::radius::Card; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QuestionsFontSize m_size;
    bool m_selected;
    ui::ValueAnimation m_level;
};

} // namespace kelvra
