#pragma once
// One switch row of the edit sheet: the label at the left, the switch at the right. A
// tap anywhere on the row flips it and reports the new state; setChecked from the host
// moves the thumb without a report.
//
//   Mostrar o progresso de cada um            (●━━)

#include "features/screens/simulations/widgets/config/config_tappable.h"
#include "platform/ui/text_block.h"

namespace kelvra {

class RoomEditSwitch : public ConfigTappable {
    Q_OBJECT
public:
    explicit RoomEditSwitch(const QString &label, QWidget *parent = nullptr);

    std::function<void(bool)> onToggled;

    void setChecked(bool checked);
    [[nodiscard]] bool isChecked() const { return isSelected(); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    mutable ui::TextBlock m_label; // laid out on demand for the height and paint
};

} // namespace kelvra
