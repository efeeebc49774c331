#pragma once
// The page dots: the current one a 24 × 8 pill in the slide's colour, the others 8 × 8
// in faint white; size and colour glide over 300 ms. A tap on a dot (with a 10-px
// margin above and below) asks for that page; the dots follow only the index they are
// given.

#include "platform/ui/animation.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace kelvra {

class PresentationPageIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kGlide{300};

    PresentationPageIndicator(int current, int count, QColor active, std::function<void(int)> onTap,
                              QWidget *parent = nullptr);

    void setCurrent(int current, QColor active);
    [[nodiscard]] int current() const { return m_current; }
    // The dot's box as drawn now.
    [[nodiscard]] QRectF dotRect(int index) const;
    [[nodiscard]] QColor dotColour(int index) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_current;
    QColor m_activeFrom;
    QColor m_active;
    std::function<void(int)> m_onTap;
    std::vector<std::unique_ptr<ui::ValueAnimation>> m_on; // 0..1 per dot: how current it looks
    ui::ValueAnimation m_colour{1};
};

} // namespace kelvra
