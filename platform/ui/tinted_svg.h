#pragma once
// Packed SVG artwork drawn in one colour: rendered at the device pixel ratio, then
// every painted pixel takes the tint (its own alpha kept). Renders are cached by file,
// size, tint and pixel ratio, so painting a tinted picture is one pixmap blit.

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace kelvra::ui {

class TintedSvg {
public:
    // The picture fitted into size (aspect ratio kept, centred). An invalid tint keeps
    // the file's own colours. Null when the file cannot be read.
    [[nodiscard]] static QPixmap pixmap(const QString &path, QSize size, const QColor &tint, qreal dpr);
    // The picture's own size (its view box); empty when the file cannot be read.
    [[nodiscard]] static QSizeF naturalSize(const QString &path);
    // The size that shows the whole picture at the given height.
    [[nodiscard]] static QSize sizeForHeight(const QString &path, int height);
    static void clearCache();
};

} // namespace kelvra::ui
