#pragma once
// A compact chip of an icon and one line of text (cut with an ellipsis) on the colour at
// 12 % with 8-px corners. Icon and text take the colour made readable on the dark
// surfaces. With a tap action it is a button (hand cursor, Return and Space too);
// without one it is inert and announced as text.

#include "core/utils/responsive.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <functional>

namespace kelvra {

class CyclePill : public ui::Pressable {
    Q_OBJECT
public:
    CyclePill(const Responsive &r, char32_t icon, QString text, QColor color, std::function<void()> onTap = {},
              QWidget *parent = nullptr);

    [[nodiscard]] const QString &text() const { return m_text; }
    // A new text for the same pill (a figure that changed), without building it again.
    void setText(const QString &text);
    [[nodiscard]] QColor color() const { return m_color; }
    // What icon and text are drawn in.
    [[nodiscard]] QColor foreground() const { return m_foreground; }
    [[nodiscard]] bool isTappable() const { return bool(onPressed); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QString m_text;
    QColor m_color;
    QColor m_foreground;
    QFont m_font;
    qreal m_iconSize;
    int m_padH;
    int m_padV;
    int m_gap;
};

} // namespace kelvra
