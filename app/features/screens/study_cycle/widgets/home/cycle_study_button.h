#pragma once
// The cycle home's primary button: gold, 12-px corners, the icon and the label (one line)
// in dark heavy type, centred. Without a tap action it is disabled: drawn at half opacity
// and deaf to the pointer and the keyboard.

#include "core/utils/responsive.h"
#include "platform/ui/pressable.h"

#include <functional>

namespace kelvra {

class CycleStudyButton : public ui::Pressable {
    Q_OBJECT
public:
    CycleStudyButton(const Responsive &r, QString label, char32_t icon, std::function<void()> onTap,
                     QWidget *parent = nullptr);

    [[nodiscard]] const QString &label() const { return m_label; }
    // The opacity the button is drawn at.
    [[nodiscard]] qreal drawnOpacity() const;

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
