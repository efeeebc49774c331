#pragma once
// The mobile layout's round forward button: a 52-px disc in the slide's colour, which
// glides to a new colour over 300 ms, with its glow and a white arrow.

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QColor>

namespace kelvra {

class PresentationForwardButton : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr int kSide = 52;
    static constexpr std::chrono::milliseconds kGlide{300};

    explicit PresentationForwardButton(QColor colour, QWidget *parent = nullptr);

    void setColour(QColor colour);
    [[nodiscard]] QColor shownColour() const;
    [[nodiscard]] static int glowReach();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_from;
    QColor m_to;
    ui::ValueAnimation m_mix{1};
};

} // namespace kelvra
