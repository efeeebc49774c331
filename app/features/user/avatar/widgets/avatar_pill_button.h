#pragma once
// The avatar editor's pill buttons: the style pills (filled in accent while selected,
// the change animated), "Aleatório" (outlined, with its icon) and the phone bar's
// "Salvar" (filled while it can be pressed, dimmed otherwise).

#include "platform/ui/animation.h"
#include "platform/ui/text_block.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class AvatarPillButton : public QWidget {
    Q_OBJECT
public:
    AvatarPillButton(const QString &label, char32_t icon = 0, QWidget *parent = nullptr);

    [[nodiscard]] QString label() const { return m_label.text(); }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setSelected(bool selected, ui::Animated animated = ui::Animated::Yes);

    std::function<void()> onTap;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ui::TextBlock m_label;
    char32_t m_icon;
    bool m_selected = false;
    ui::ValueAnimation m_fill{0};
};

} // namespace kelvra
