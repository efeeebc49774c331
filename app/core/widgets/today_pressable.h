#pragma once
// The Today page's tappable surface, shared by the league tab: with an action it shows a
// hand pointer, a 3 % white veil while hovered and a light shade while pressed, and is
// announced as a button with its label; without one it is inert and announces nothing.
// The child fills it (its height for a width is the child's).

#include "platform/ui/pressable.h"

#include <QPointer>
#include <functional>

namespace kelvra {

class TodayPressable : public ui::Pressable {
    Q_OBJECT
public:
    TodayPressable(QWidget *child, std::function<void()> onTap, qreal radius, const QString &label = {},
                   QWidget *parent = nullptr);

    void setAction(std::function<void()> onTap);
    [[nodiscard]] bool isTappable() const { return bool(onPressed); }
    [[nodiscard]] QWidget *child() const { return m_child; }

    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hoveredChanged() override;
    void pressedChanged() override;

private:
    QPointer<QWidget> m_child;
    QWidget *m_veil;
    qreal m_radius;
};

} // namespace kelvra
