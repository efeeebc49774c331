/*
 * Turns SVG text into ready pixmaps through two caches. A call looks for the finished pixmap
 * first, then for the parsed document, and parses only when both miss. The drawn pixmaps can be
 * dropped at any time, because the next call draws them again.
 */
#include "core/user/widgets/avatar_picture_cache.h"

#include "platform/async/memory_relief.h"

#include <QPainter>
#include <QSvgRenderer>

namespace kelvra {

AvatarPictureCache &AvatarPictureCache::instance()
{
    static AvatarPictureCache cache;
    return cache;
}

AvatarPictureCache::AvatarPictureCache() : m_pictures(kMaxPictures), m_pixmaps(kMaxPixmapKiB)
{
    // The drawn portraits of a page left go; the parsed pictures stay (a few, slow to parse).
    memory_relief::add([this] { m_pixmaps.clear(); });
}

QPixmap AvatarPictureCache::portrait(const QString &requestKey, const QString &svg, int side, qreal dpr, bool circle)
{
    // Side, pixel ratio and shape are part of the key, so one request can hold several pixmaps
    // while sharing a single parsed document.
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(side).arg(dpr).arg(circle ? 1 : 0).arg(requestKey);
    if (const QPixmap *hit = m_pixmaps.object(key))
        return *hit;
    QSvgRenderer *renderer = m_pictures.object(requestKey);
    if (!renderer) {
        auto parsed = std::make_unique<QSvgRenderer>(svg.toUtf8());
        if (!parsed->isValid())
            return {};
        parsed->setAspectRatioMode(Qt::KeepAspectRatioByExpanding);
        renderer = parsed.get();
        // The cache owns the renderer from here; at the default cost of 1 each, the limit counts
        // documents.
        m_pictures.insert(requestKey, parsed.release());
    }
    const int px = qMax(1, qRound(side * dpr));
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer->render(&p, QRectF(0, 0, px, px));
        if (circle) {
            // Cut once here, so painting is a plain copy.
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(QRectF(0, 0, px, px));
        }
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(dpr);
    // The cost is in KiB: side 40 at ratio 1.5 gives 60 pixels and a cost of 14. Tiny pixmaps
    // count as 1, not 0. The cache may delete an entry at once if it exceeds the limit, so the
    // local copy is returned.
    m_pixmaps.insert(key, new QPixmap(pixmap), qMax(1, px * px * 4 / 1024));
    return pixmap;
}

} // namespace kelvra
