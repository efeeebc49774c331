#pragma once
// The card's entrance on the export page: the preview flips in about its vertical centre
// line (1.1 turns under a perspective, ending face on) while it grows from 0.08 to full
// size, both over 1,100 ms ease-out-cubic, and fades in over the first 350 ms. It wraps
// the preview, never the captured card, so the picture never shows it. While it runs the
// child is hidden and drawn through the transform; then the child shows as it is.

#include "platform/ui/animation.h"

#include <QPointer>
#include <QTransform>
#include <QWidget>

namespace kelvra {

class CardPackEntry : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFlip{1100};
    static constexpr std::chrono::milliseconds kFade{350};
    static constexpr double kPerspective = 0.0044;

    // Takes the child and wraps it; the wrapper for the export page's entry.
    static QWidget *wrap(QWidget *child);

    explicit CardPackEntry(QWidget *child, QWidget *parent = nullptr);

    // t: the elapsed share of the flip, 0..1.
    struct Frame {
        double turn = 0;    // the flip's value: −2.2 to 0 (times π radians)
        double scale = 1;
        double opacity = 1;
    };
    [[nodiscard]] static Frame frameAt(double t);
    // The 4 × 4 identity with entry (3, 2) = 0.0044 times a rotation about the vertical
    // axis by turn × π, then the scale, all about the centre of a box of `size`, as the
    // projective transform that draws the child.
    [[nodiscard]] static QTransform transformFor(const Frame &frame, QSizeF size);

    [[nodiscard]] bool running() const { return m_progress.animating() || !m_started; }
    [[nodiscard]] Frame frame() const { return frameAt(m_progress.value()); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPointer<QWidget> m_child;
    ui::ValueAnimation m_progress{0};
    bool m_started = false;
};

} // namespace kelvra
