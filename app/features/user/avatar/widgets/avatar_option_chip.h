#pragma once
// One value of an option group: a pill with the value's label, highlighted (accent tint,
// accent border, bold accent label) while selected; the highlight change animates.

#include "platform/ui/animation.h"
#include "platform/ui/text_block.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class AvatarOptionChip : public QWidget {
    Q_OBJECT
public:
    AvatarOptionChip(QString value, const QString &label, QWidget *parent = nullptr);

    [[nodiscard]] const QString &value() const { return m_value; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setSelected(bool selected, ui::Animated animated = ui::Animated::Yes);

    std::function<void(const QString &value)> onTap;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_value;
    ui::TextBlock m_label;
    ui::TextBlock m_boldLabel;
    bool m_selected = false;
    ui::ValueAnimation m_highlight{0};
};

} // namespace kelvra
