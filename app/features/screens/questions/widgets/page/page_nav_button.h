#pragma once
// "Anterior" and "Próxima" of the one-at-a-time views: a pill with a chevron and the
// label, at least 64 wide; tinted purple when enabled, grey at 30 % when not (a tap then
// does nothing). Colours follow the nearest bank scope.

#include "platform/ui/pressable.h"

#include <functional>

namespace kelvra {

class PageNavButton : public ui::Pressable {
    Q_OBJECT
public:
    enum class Side { previous, next };

    PageNavButton(Side side, std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] bool reacts() const { return bool(m_onTap); }
    [[nodiscard]] QString label() const;
    [[nodiscard]] QSize sizeHint() const override;

    static constexpr qreal kDisabledOpacity = 0.3;
    static constexpr int kMinWidth = 64;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Side m_side;
    std::function<void()> m_onTap;
};

} // namespace kelvra
