#pragma once
// A selectable option of the name style card: tinted and outlined in purple when selected,
// neutral otherwise; and a wrapping row of them, 8 px apart.

#include "platform/ui/pressable.h"

#include <QList>
#include <QString>
#include <functional>

namespace kelvra {

class EditOptionChip : public ui::Pressable {
    Q_OBJECT
public:
    EditOptionChip(QString label, bool selected, std::function<void()> onPick, QWidget *parent = nullptr);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    bool m_selected;
};

[[nodiscard]] QWidget *editChipRow(const QList<EditOptionChip *> &chips);

} // namespace kelvra
