#pragma once
// One icon button of the question menus' inline rows and their "more" button: the icon
// in its colour (the theme's tertiary text when none), a tinted circle while pressed.

#include "platform/ui/pressable.h"

#include <QColor>
#include <optional>

namespace kelvra {

class MenuIconButton : public ui::Pressable {
    Q_OBJECT
public:
    MenuIconButton(char32_t icon, std::optional<QColor> color, QString name, QWidget *parent = nullptr);

    [[nodiscard]] char32_t icon() const { return m_icon; }

    static constexpr int kBox = 32;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    std::optional<QColor> m_color;
};

} // namespace kelvra
