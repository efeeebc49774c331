/*
 * Keeps drawn medallions in one static table and returns a reference into it, drawing on a miss.
 * The reference is good only until a later call inserts or clears, so callers paint from it at
 * once. There is no lock, so calls belong on one thread.
 */
#include "features/user/profile/widgets/boards/emblem_picture_cache.h"

#include "core/widgets/achievements/emblem_medallion.h"

#include <QHash>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kEmblemPictureLimit = 256;

QHash<QString, QImage> &emblemPictures()
{
    static QHash<QString, QImage> pictures;
    return pictures;
}
} // namespace

const QImage &emblemPicture(const Achievement &a, int side, qreal dpr)
{
    QHash<QString, QImage> &pictures = emblemPictures();
    // Achievements that agree in these fields share one picture, so a further field that changes
    // the drawing has to join the key.
    const QString key = QStringLiteral("%1/%2/%3/%4/%5/%6")
                            .arg(int(a.tier))
                            .arg(quint32(a.icon.codePoint))
                            .arg(int(a.icon.face))
                            .arg(a.iconColor.rgba(), 0, 16)
                            .arg(side)
                            .arg(dpr);
    auto it = pictures.find(key);
    if (it == pictures.end()) {
        if (pictures.size() >= kEmblemPictureLimit)
            pictures.clear();
        // A side of 76 at ratio 1.25 gives 95 pixels.
        const int pixels = int(std::lround(side * dpr));
        QImage picture(QSize(pixels, pixels), QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(dpr);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        paintEmblemMedallion(p, QRectF(0, 0, side, side), a, false);
        // Ended before the insert, because copying a QImage that is still being painted on
        // duplicates its pixels.
        p.end();
        it = pictures.insert(key, picture);
    }
    return *it;
}

void clearEmblemPictures()
{
    emblemPictures().clear();
}

} // namespace kelvra
