#pragma once
// The square icon button of the workspace rail (open and close): a light background while
// hovered (easing over 140 ms), the icon dimmed to 40 % and the arrow pointer when it has
// no action, and an optional count badge over its upper right corner. A tooltip text, when
// given, is also its spoken name.

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <QPointer>

namespace kelvra {

class QuestionsDisplayNotifier;

class RailIconButton : public ui::Pressable {
    Q_OBJECT
public:
    RailIconButton(char32_t glyph, QuestionsDisplayNotifier *display, QWidget *parent = nullptr);

    // No onTap means disabled; a badge of 0 shows none.
    void setState(const QColor &color, std::function<void()> onTap, int badge = 0, const QString &tooltip = {});

    [[nodiscard]] bool isTappable() const { return bool(m_onTap); }
    [[nodiscard]] bool isHovered() const { return m_hovered; }
    [[nodiscard]] int badge() const { return m_badge; }
    [[nodiscard]] QString tooltipText() const { return m_tooltip; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    [[nodiscard]] QRectF box() const;
    void setHovered(bool hovered);

    char32_t m_glyph;
    QPointer<QuestionsDisplayNotifier> m_display;
    QColor m_color;
    std::function<void()> m_onTap;
    int m_badge = 0;
    QString m_tooltip;
    bool m_hovered = false;
    ui::ValueAnimation m_hover{0};
};

} // namespace kelvra
