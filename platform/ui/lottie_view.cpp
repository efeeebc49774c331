/*
 * Turns a composition into a set of ready images on a worker and paints the one that the progress
 * selects. Changes of composition or size lead to renderAhead(), which starts a render only when
 * the pixel size differs or no frames are there or under way. The finished set comes back to the
 * view's thread through a future watcher, and a generation number tells a late result from the
 * current one.
 */
#include "platform/ui/lottie_view.h"

#include <QPainter>
#include <QStyle>
#include <QtConcurrent>
#include <cmath>

namespace kelvra::ui {

LottieView::LottieView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

LottieView::~LottieView()
{
    // A render still running finishes on its worker; its frames are simply dropped.
    if (m_watcher)
        m_watcher->disconnect(this);
}

void LottieView::setComposition(std::shared_ptr<const LottieComposition> composition)
{
    if (composition == m_composition)
        return;
    m_composition = std::move(composition);
    m_frames.clear();
    // renderAhead() compares sizes, not compositions; without this reset a new composition in an
    // unchanged box could be skipped.
    m_framesPixelSize = {};
    renderAhead();
    update();
}

void LottieView::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void LottieView::setProgress(double progress)
{
    const double clamped = std::clamp(progress, 0.0, 1.0);
    if (clamped == m_progress)
        return;
    // Small steps often stay on the same frame and need no repaint: with 61 frames, 0.5 and 0.505
    // both give frame 30.
    const int before = currentFrame();
    m_progress = clamped;
    if (currentFrame() != before)
        update();
}

int LottieView::currentFrame() const
{
    return m_composition ? m_composition->frameAt(m_progress) : 0;
}

QRect LottieView::targetRect() const
{
    if (!m_composition)
        return {};
    // A canvas of 200 by 100 in a box of 100 by 100 becomes 100 by 50, centred at y = 25 by
    // default.
    const QSize fitted = m_composition->size().scaled(size(), Qt::KeepAspectRatio);
    return QStyle::alignedRect(layoutDirection(), m_alignment, fitted, rect());
}

void LottieView::resizeEvent(QResizeEvent *)
{
    renderAhead();
}

void LottieView::renderAhead()
{
    const QRect target = targetRect();
    if (!m_composition || target.isEmpty())
        return;
    const qreal dpr = devicePixelRatioF();
    // Device pixels, rounded up: 33 at a ratio of 1.5 gives 50.
    const QSize pixels(int(std::ceil(target.width() * dpr)), int(std::ceil(target.height() * dpr)));
    if (pixels == m_framesPixelSize && (!m_frames.empty() || m_watcher))
        return;
    m_framesPixelSize = pixels;
    const quint64 generation = ++m_generation;
    // The worker holds its own reference and never touches the view, so either may go first.
    auto composition = m_composition;
    auto *watcher = new QFutureWatcher<std::vector<QImage>>(this);
    m_watcher = watcher;
    connect(watcher, &QFutureWatcher<std::vector<QImage>>::finished, this, [this, watcher, generation, dpr] {
        // A newer render may already have put its watcher here; that one must stay.
        if (m_watcher == watcher)
            m_watcher = nullptr;
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        m_frames = watcher->result();
        // Makes the images draw at their logical size rather than at their pixel count.
        for (QImage &frame : m_frames)
            frame.setDevicePixelRatio(dpr);
        update();
        Q_EMIT framesRendered();
    });
    // Set after the connection, so that a quick render's finished signal is not missed.
    watcher->setFuture(QtConcurrent::run([composition, pixels] {
        std::vector<QImage> frames;
        frames.reserve(size_t(composition->frameCount()));
        for (int i = 0; i < composition->frameCount(); ++i)
            frames.push_back(composition->render(i, pixels));
        return frames;
    }));
}

void LottieView::paintEvent(QPaintEvent *)
{
    const int frame = currentFrame();
    if (m_frames.empty() || frame >= int(m_frames.size()))
        return;
    QPainter p(this);
    p.drawImage(targetRect().topLeft(), m_frames[size_t(frame)]);
}

} // namespace kelvra::ui

#include "moc_lottie_view.cpp"
