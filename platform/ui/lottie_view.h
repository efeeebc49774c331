#pragma once
// Draws a LottieComposition at a given progress, contained and aligned in its box.
// Every frame is rendered ahead on a worker thread for the view's size and pixel ratio,
// so painting is one image blit; until the frames are ready nothing is drawn. The owner
// drives the progress (a ValueAnimation on the shared driver) and the view only reads it.

#include "platform/ui/lottie_composition.h"

#include <QFutureWatcher>
#include <QWidget>
#include <memory>
#include <vector>

namespace kelvra::ui {

class LottieView : public QWidget {
    Q_OBJECT
public:
    explicit LottieView(QWidget *parent = nullptr);
    ~LottieView() override;

    void setComposition(std::shared_ptr<const LottieComposition> composition);
    [[nodiscard]] const std::shared_ptr<const LottieComposition> &composition() const { return m_composition; }
    void setAlignment(Qt::Alignment alignment);
    // 0 = first frame, 1 = last frame.
    void setProgress(double progress);
    [[nodiscard]] double progress() const { return m_progress; }
    [[nodiscard]] int currentFrame() const;
    // Whether the frames for the current size are rendered (tests and benchmarks wait on it).
    [[nodiscard]] bool framesReady() const { return !m_frames.empty(); }
    // Where the animation is drawn: its canvas contained in the box.
    [[nodiscard]] QRect targetRect() const;

Q_SIGNALS:
    void framesRendered();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void renderAhead();

    std::shared_ptr<const LottieComposition> m_composition;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    double m_progress = 0;
    std::vector<QImage> m_frames;
    QSize m_framesPixelSize;
    quint64 m_generation = 0;
    QFutureWatcher<std::vector<QImage>> *m_watcher = nullptr;
};

} // namespace kelvra::ui
