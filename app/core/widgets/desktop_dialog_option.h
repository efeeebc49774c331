#pragma once
// A selectable row of a desktop dialog's body: accent icon, title, optional subtitle and
// a trailing view or, when selected, a check mark. Hover and selection tint it; a
// disabled option is drawn faded and ignores taps.

#include "platform/ui/animation.h"
#include "platform/ui/text_block.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

struct DesktopDialogOptionConfig {
    char32_t icon = 0;
    QColor accent{0xFFECC855};
    QString title{};
    QString subtitle{};          // empty: no subtitle
    QWidget *trailing = nullptr; // the option takes it
    bool selected = false;
    bool enabled = true;
    std::function<void()> onTap{};
};

class DesktopDialogOption : public QWidget {
    Q_OBJECT
public:
    explicit DesktopDialogOption(DesktopDialogOptionConfig config, QWidget *parent = nullptr);
    ~DesktopDialogOption() override;

    [[nodiscard]] bool isHovered() const { return m_hovered; }
    [[nodiscard]] bool isSelected() const { return m_config.selected; }
    // Whether the check mark is drawn (selected and no trailing view).
    [[nodiscard]] bool showsCheck() const { return m_config.selected && !m_trailing; }
    // The border and background the option settles on (a change animates towards them).
    [[nodiscard]] QColor borderColor() const;
    [[nodiscard]] QColor backgroundColor() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setHovered(bool hovered);
    [[nodiscard]] qreal textWidthFor(int width) const;
    [[nodiscard]] QColor targetBorder() const;
    [[nodiscard]] QColor targetBackground() const;

    DesktopDialogOptionConfig m_config;
    QPointer<QWidget> m_trailing;
    bool m_hovered = false;
    bool m_pressed = false;
    QColor m_fromBorder, m_fromBackground;
    ui::ValueAnimation m_change{1}; // 0 → 1 from the previous colours to the current ones
    ui::TextBlock m_titleBlock;
    ui::TextBlock m_subtitleBlock;
    QPointF m_textOrigin;
};

} // namespace kelvra
