/*
 * Loads a picture by url and paints it cropped to fill a box of fixed height. setUrl() clears the
 * old picture and calls startLoading(), which takes a cached picture at once or starts a coroutine
 * that stores the result, hides the widget on failure and emits settled().
 */
#include "core/widgets/cover_picture.h"

#include "core/widgets/figure_image.h"
#include "platform/async/async.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace kelvra {

CoverPicture::CoverPicture(QString url, int height, qreal topRadius, QColor fill, QWidget *parent)
    : QWidget(parent), m_radius(topRadius), m_fill(std::move(fill))
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setUrl(url);
}

void CoverPicture::setUrl(const QString &url)
{
    // A repeated url is skipped only once its picture has loaded or failed.
    if (url == m_url && (loaded() || m_failed))
        return;
    m_url = url;
    m_picture = QImage();
    m_failed = false;
    // Undoes the hide() of an earlier failed load.
    setVisible(true);
    startLoading();
    update();
}

void CoverPicture::startLoading()
{
    const FigureImage source(m_url);
    if (auto hit = source.cached(kDecodeWidth)) {
        m_picture = *hit;
        return;
    }
    const quint64 generation = ++m_generation;
    auto load = [](QPointer<CoverPicture> view, FigureImage image, quint64 gen) -> QCoro::Task<> {
        QImage picture;
        try {
            picture = co_await image.load(kDecodeWidth);
        } catch (const std::exception &) {
            picture = QImage();
        }
        // The view may be gone after the await, and a newer load raises m_generation, so an older
        // load drops its result here.
        if (!view || view->m_generation != gen)
            co_return;
        view->m_picture = picture;
        view->m_failed = picture.isNull();
        if (view->m_failed)
            view->hide();
        view->update();
        Q_EMIT view->settled();
    };
    // Named arguments: GCC 12 may destroy a temporary argument of a coroutine twice.
    QPointer<CoverPicture> self(this);
    fireAndForget(load(self, source, generation), "cover picture");
}

void CoverPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    QPainterPath clip;
    clip.setFillRule(Qt::WindingFill);
    clip.addRoundedRect(box, m_radius, m_radius);
    // The rounded rectangle rounds all four corners; this one squares the lower two again. Under
    // the winding fill their overlap stays inside the clip.
    clip.addRect(box.adjusted(0, m_radius, 0, 0));
    p.setClipPath(clip);
    if (m_picture.isNull()) {
        p.fillRect(box, m_fill);
        return;
    }
    // Cropped to fill: the picture scaled to cover the box, centred.
    const QSizeF size = QSizeF(m_picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    // A 1200 × 900 picture in a 400 × 200 box scales to 400 × 300 and starts at y = -50.
    const QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(), size.height());
    p.drawImage(target, m_picture);
}

} // namespace kelvra

#include "moc_cover_picture.cpp"
