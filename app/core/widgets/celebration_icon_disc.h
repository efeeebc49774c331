#pragma once
// The round badge at the top of the level-up and AI-unlock dialogs: a disc shaded from
// the accent to deep purple, with the dialog's own picture painted at its centre. Its
// glow is drawn by the dialog body, which has room around it.

#include "platform/ui/tokens.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class CelebrationIconDisc : public QWidget {
public:
    static constexpr int kSide = 74;
    static constexpr ui::Rgba kDeepPurple{0xFF3D1E4D};

    using PaintCentre = std::function<void(QPainter &, const QRectF &)>;
    CelebrationIconDisc(PaintCentre paintCentre, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PaintCentre m_paintCentre;
};

} // namespace kelvra
