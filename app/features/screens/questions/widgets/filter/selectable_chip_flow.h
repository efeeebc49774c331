#pragma once
// The chips of one filter group in wrapping rows, 8 apart both ways. setChips keeps the
// chips when only their states change, so a tap eases the tapped chip instead of
// replacing it; replaced chips go later, never inside the tap that replaced them. The
// flow paints the soft accent shadow of each chosen chip behind it.

#include "features/screens/questions/widgets/filter/selectable_chip.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace kelvra {

class SelectableChipFlow : public QWidget {
    Q_OBJECT
public:
    explicit SelectableChipFlow(QWidget *parent = nullptr);

    void setChips(QList<SelectableChipSpec> chips);
    [[nodiscard]] QList<SelectableChip *> chips() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPointer<SelectableChip>> m_chips;
};

} // namespace kelvra
