#pragma once
// The presentation's backdrop in the current slide's colour: a faint diagonal wash from
// the top-left corner, a soft orb of the colour up left and a faint gold one down right.
// The first colour shows at once; each later one is reached over 620 ms. It repaints
// only while its colour changes, from a quarter-size picture of it (its gradients are
// smooth enough to be stretched).

#include "platform/ui/animation.h"

#include <QColor>
#include <QImage>
#include <QWidget>

namespace kelvra {

class PresentationBackdrop : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kColourChange{620};

    explicit PresentationBackdrop(QColor colour, QWidget *parent = nullptr);

    void setColour(QColor colour);
    // The colour on screen now.
    [[nodiscard]] QColor shownColour() const;
    [[nodiscard]] QColor targetColour() const { return m_to; }

    // Paints the backdrop of a colour over a box (the painter of the widget and of tests).
    static void paint(QPainter &painter, const QRectF &box, const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    QColor m_pictureColour;
    QColor m_from;
    QColor m_to;
    ui::ValueAnimation m_mix{1};
};

} // namespace kelvra
