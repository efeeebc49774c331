#pragma once
// One row of a settings section: the icon in a 36 × 36 rounded square tinted with its
// colour at 10 %, the title (14, medium, white) over an optional subtitle (12, grey), an
// optional trailing control (a ConfigSwitch as a rule) and an optional chevron. Only a
// tile with a tap action reacts to the pointer: a pointing hand, a white 3 % background
// while hovered (faded over 140 ms) and a purple 8 % ripple from the press. A destructive
// tile draws its icon and title in the danger red.
//
//   ┌────┐  Título                            (━━●)  ›
//   │ ✉  │  Subtítulo em cinza
//   └────┘

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <QPointF>
#include <functional>
#include <optional>

class QLabel;

namespace kelvra {

struct ConfigTileParams {
    char32_t icon = 0;
    std::optional<QColor> iconColor{};  // unset: the accent purple; ignored when destructive
    QString title;
    QString subtitle{};                 // empty: none
    QWidget *trailing = nullptr;        // the tile takes it
    std::function<void()> onTap{};      // unset: taps do nothing
    bool chevron = false;
    bool destructive = false;
};

class ConfigTile : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr int kIconBox = 36;
    static constexpr int kPadding = 16;
    // Where the text starts: the dividers of a section are indented this far.
    static constexpr int kTextInset = kPadding + kIconBox;

    explicit ConfigTile(ConfigTileParams params, QWidget *parent = nullptr);

    [[nodiscard]] bool isTappable() const { return bool(m_onTap); }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;
    void setSubtitle(const QString &subtitle);
    [[nodiscard]] QWidget *trailing() const { return m_trailing; }
    // The hover background's strength now, 0 … 1.
    [[nodiscard]] double hoverLevel() const { return m_hover.value(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void hoveredChanged() override;
    void pressedChanged() override {}

private:
    std::function<void()> m_onTap;
    QColor m_iconColor;
    char32_t m_icon;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QWidget *m_trailing = nullptr;
    ui::ValueAnimation m_hover{0};
    ui::ValueAnimation m_ripple{1};
    QPointF m_rippleCentre;
};

} // namespace kelvra
