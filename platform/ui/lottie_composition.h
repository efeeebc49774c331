#pragma once
// A parsed vector animation (Lottie JSON) that views draw frame by frame. Parsing and
// rendering are rlottie's; a composition renders from any one thread at a time (views
// render on a worker), so it guards its model with a lock.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>
#include <mutex>

namespace rlottie {
class Animation;
}

namespace kelvra::ui {

class LottieComposition {
public:
    // None when json is not an animation rlottie can read. cacheKey names the source (a
    // path) for rlottie's own cache of parsed models; empty disables it.
    [[nodiscard]] static std::shared_ptr<const LottieComposition> fromJson(const QByteArray &json,
                                                                            const QString &cacheKey = {});
    ~LottieComposition();
    LottieComposition(const LottieComposition &) = delete;
    LottieComposition &operator=(const LottieComposition &) = delete;

    [[nodiscard]] int frameCount() const { return m_frames; }
    [[nodiscard]] double frameRate() const { return m_frameRate; }
    [[nodiscard]] qint64 durationMs() const { return m_durationMs; }
    // The animation's own canvas size.
    [[nodiscard]] QSize size() const { return m_size; }
    // The frame nearest to progress (0 = first, 1 = last).
    [[nodiscard]] int frameAt(double progress) const;
    // One frame drawn into a premultiplied ARGB image of pixelSize (the canvas stretched).
    [[nodiscard]] QImage render(int frame, QSize pixelSize) const;

private:
    explicit LottieComposition(std::unique_ptr<rlottie::Animation> animation);

    std::unique_ptr<rlottie::Animation> m_animation;
    mutable std::mutex m_lock;
    int m_frames = 0;
    double m_frameRate = 0;
    qint64 m_durationMs = 0;
    QSize m_size;
};

} // namespace kelvra::ui
