#pragma once
// The desktop's index of slides: one entry per slide, a bar, the two-digit number and
// the label, the current one tall and coloured in its slide's accent. Entries glide to
// their new look over 280 ms; a tap asks for that slide.

#include "features/user/presentation/presentation_slide.h"
#include "platform/ui/animation.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace kelvra {

class PresentationIndexRail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 208;
    static constexpr std::chrono::milliseconds kGlide{280};

    PresentationIndexRail(int current, std::function<void(int)> onTap, QWidget *parent = nullptr);

    void setCurrent(int current);
    [[nodiscard]] int current() const { return m_current; }
    [[nodiscard]] static QString labelOf(int index);
    [[nodiscard]] QRectF entryRect(int index) const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] qreal entryHeight() const;

    int m_current;
    std::function<void(int)> m_onTap;
    std::vector<std::unique_ptr<ui::ValueAnimation>> m_on;
};

} // namespace kelvra
