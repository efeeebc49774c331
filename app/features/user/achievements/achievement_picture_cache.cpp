/*
 * Draws pictures at device density and keeps them for reuse in two stores. The shared functions
 * use the application-wide QPixmapCache, while AchievementCardPictures has its own cache with a
 * byte budget.
 */
#include "features/user/achievements/achievement_picture_cache.h"

#include "core/widgets/achievements/emblem_medallion.h"

#include <QPainter>
#include <QPixmapCache>
#include <QtMath>
#include <algorithm>

namespace kelvra {

QPixmap sharedAchievementPicture(const QString &key, QSizeF size, qreal dpr, const QColor &fill,
                                 const std::function<void(QPainter &)> &paint)
{
    // The ratio is part of the key, so a window moved to a screen of another density gets its own
    // picture.
    const QString fullKey = key + QStringLiteral("@%1").arg(dpr);
    QPixmap picture;
    if (QPixmapCache::find(fullKey, &picture))
        return picture;
    picture = QPixmap(QSize(qCeil(size.width() * dpr), qCeil(size.height() * dpr)));
    picture.setDevicePixelRatio(dpr);
    picture.fill(fill.isValid() ? fill : QColor(Qt::transparent));
    {
        // The block ends the painter before the pixmap goes into the cache.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p);
    }
    QPixmapCache::insert(fullKey, picture);
    return picture;
}

QPixmap sharedEmblemMedallion(const Achievement &a, bool locked, qreal side, qreal dpr)
{
    // What the medallion draws: tier, accent, glyph, lock and (locked) the progress outline.
    const double progress = locked ? a.progressPercent() : 1.0;
    // Seventeen digits keep any two different progress values apart. Unlocked medallions use 1.0,
    // so their progress never splits the key.
    const QString key = QStringLiteral("achievement-medallion:%1:%2:%3:%4:%5:%6:%7")
                            .arg(int(a.tier))
                            .arg(a.iconColor.rgba(), 0, 16)
                            .arg(uint(a.icon.codePoint), 0, 16)
                            .arg(int(a.icon.face))
                            .arg(locked ? 1 : 0)
                            .arg(progress, 0, 'g', 17)
                            .arg(side);
    return sharedAchievementPicture(key, QSizeF(side, side), dpr, QColor(), [&](QPainter &p) {
        paintEmblemMedallion(p, QRectF(0, 0, side, side), a, locked);
    });
}

QPixmap AchievementCardPictures::find(const QString &key) const
{
    const QPixmap *picture = m_cache.object(key);
    return picture ? *picture : QPixmap();
}

void AchievementCardPictures::insert(const QString &key, const QPixmap &picture)
{
    // Counts device pixels: 400 × 200 at 32 bits costs 320000. Widening first keeps the product
    // out of int range limits.
    const qsizetype bytes = qsizetype(picture.width()) * picture.height() * std::max(1, picture.depth() / 8);
    // QCache owns the copy and deletes it on eviction, or at once if it costs more than the
    // budget.
    m_cache.insert(key, new QPixmap(picture), bytes);
}

} // namespace kelvra
