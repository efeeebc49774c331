/*
 * Wraps an rlottie animation whose size, frame count and timing are read once at construction, so
 * that only rendering needs the lock. fromJson() refuses input without frames or with an empty
 * canvas, so a composition has something to draw.
 */
#include "platform/ui/lottie_composition.h"

#include <rlottie.h>

#include <algorithm>
#include <cmath>

namespace kelvra::ui {

std::shared_ptr<const LottieComposition> LottieComposition::fromJson(const QByteArray &json, const QString &cacheKey)
{
    if (json.isEmpty())
        return nullptr;
    // Without a key rlottie parses afresh; with one it shares the parsed model.
    const std::string key = cacheKey.toStdString();
    std::unique_ptr<rlottie::Animation> animation =
        rlottie::Animation::loadFromData(json.toStdString(), key, std::string(), !key.empty());
    if (!animation || animation->totalFrame() == 0)
        return nullptr;
    size_t w = 0;
    size_t h = 0;
    animation->size(w, h);
    if (w == 0 || h == 0)
        return nullptr;
    // The constructor is private, out of reach of std::make_shared.
    return std::shared_ptr<const LottieComposition>(new LottieComposition(std::move(animation)));
}

LottieComposition::LottieComposition(std::unique_ptr<rlottie::Animation> animation) : m_animation(std::move(animation))
{
    size_t w = 0;
    size_t h = 0;
    m_animation->size(w, h);
    m_size = QSize(int(w), int(h));
    m_frames = int(m_animation->totalFrame());
    m_frameRate = m_animation->frameRate();
    m_durationMs = qint64(std::llround(m_animation->duration() * 1000.0));
}

LottieComposition::~LottieComposition() = default;

int LottieComposition::frameAt(double progress) const
{
    if (m_frames <= 1)
        return 0;
    const double clamped = std::clamp(progress, 0.0, 1.0);
    // Frames count from 0, so the last is m_frames - 1: with 61 frames, progress 0.5 gives 30 and
    // 1 gives 60.
    return int(std::lround(clamped * (m_frames - 1)));
}

QImage LottieComposition::render(int frame, QSize pixelSize) const
{
    if (pixelSize.isEmpty())
        return {};
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::transparent);
    rlottie::Surface surface(reinterpret_cast<uint32_t *>(image.bits()), size_t(image.width()), size_t(image.height()),
                             size_t(image.bytesPerLine()));
    // The image belongs to this call alone; the animation is shared, so only its use is
    // serialised.
    const std::lock_guard guard(m_lock);
    // An index out of range draws the first or last frame.
    m_animation->renderSync(size_t(std::clamp(frame, 0, std::max(0, m_frames - 1))), surface);
    return image;
}

} // namespace kelvra::ui
