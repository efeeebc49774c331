#pragma once
// The cycle home's secondary button: outlined (1 px, 12-px corners) with the icon and the
// label on one line in white. Without a press action it is disabled.

#include "core/utils/responsive.h"
#include "platform/ui/pressable.h"

#include <functional>

namespace kelvra {

class CycleGhostButton : public ui::Pressable {
    Q_OBJECT
public:
    CycleGhostButton(const Responsive &r, QString label, char32_t icon, std::function<void()> onTap,
                     QWidget *parent = nullptr);

    [[nodiscard]] const QString &label() const { return m_label; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    char32_t m_icon;
    QFont m_font;
    qreal m_iconSize;
    int m_padH;
    int m_height;
};

} // namespace kelvra
