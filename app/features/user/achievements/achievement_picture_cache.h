#pragma once
// Pictures that many achievement cards draw alike (the medallion, the card's frame), drawn
// once at the device's density and kept in the application's pixmap cache under a key
// made of everything they show: a card bound to a new achievement copies them instead of
// drawing shadows, hexagons and glyphs again.

#include "core/models/achievement.h"

#include <QCache>
#include <QPixmap>
#include <functional>

class QPainter;

namespace kelvra {

// The picture under key, painted by paint on first need over fill (transparent when fill is
// not valid) at size × dpr.
[[nodiscard]] QPixmap sharedAchievementPicture(const QString &key, QSizeF size, qreal dpr, const QColor &fill,
                                               const std::function<void(QPainter &)> &paint);

// The medallion of a at side, locked or not, from the shared pictures.
[[nodiscard]] QPixmap sharedEmblemMedallion(const Achievement &a, bool locked, qreal side, qreal dpr);

// Whole card pictures of one list by what they show, the least recently used dropped past a
// budget of bytes: a list scrolled back, or jumped to where it was, copies its cards again
// instead of drawing them.
class AchievementCardPictures {
public:
    explicit AchievementCardPictures(qsizetype budgetBytes) : m_cache(budgetBytes) {}

    [[nodiscard]] QPixmap find(const QString &key) const;
    void insert(const QString &key, const QPixmap &picture);
    void clear() { m_cache.clear(); }
    [[nodiscard]] qsizetype count() const { return m_cache.count(); }

private:
    mutable QCache<QString, QPixmap> m_cache;
};

} // namespace kelvra
