#pragma once
// Rendered portraits, so painting never parses or renders SVG again: parsed documents
// (at most 300) and pixmaps per request, side and pixel ratio (bounded by their bytes).

#include <QCache>
#include <QPixmap>
#include <QString>

class QSvgRenderer;

namespace kelvra {

class AvatarPictureCache {
public:
    static constexpr int kMaxPictures = 300;
    static constexpr int kMaxPixmapKiB = 48 * 1024;

    static AvatarPictureCache &instance();

    // The document of requestKey scaled to cover a side × side square (centred, the excess
    // cut off), for a screen of pixel ratio dpr, optionally cut to a circle; a null pixmap
    // when it does not parse.
    [[nodiscard]] QPixmap portrait(const QString &requestKey, const QString &svg, int side, qreal dpr, bool circle = false);

    [[nodiscard]] int pictureCount() const { return int(m_pictures.count()); }

private:
    AvatarPictureCache();
    QCache<QString, QSvgRenderer> m_pictures;
    QCache<QString, QPixmap> m_pixmaps;
};

} // namespace kelvra
