#pragma once
// One rule of the room: the title over its description at the left, a switch at the
// right, purple when on. A tap anywhere on the row flips it and reports the new value;
// setChecked from the host moves the thumb without a report.
//
//   Embaralhar as alternativas                 (━━●)
//   Cada um vê as alternativas numa ordem…

#include "features/screens/simulations/widgets/config/config_tappable.h"
#include "platform/ui/text_block.h"

namespace kelvra {

class ConfigRuleSwitch : public ConfigTappable {
    Q_OBJECT
public:
    ConfigRuleSwitch(const QString &title, const QString &description, QWidget *parent = nullptr);
    std::function<void(bool)> onToggled;
    void setChecked(bool checked);
    [[nodiscard]] bool isChecked() const { return isSelected(); }
    [[nodiscard]] const QString &description() const { return m_description.text(); }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    mutable ui::TextBlock m_title;
    mutable ui::TextBlock m_description;
};

} // namespace kelvra
