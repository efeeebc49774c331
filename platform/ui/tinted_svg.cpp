/*
 * Renders SVG files to pixmaps through two process-wide caches: parsed renderers by path, and
 * finished pixmaps by everything that affects their look. A pixmap request tries the finished
 * renders first, then a parsed file, and reads the disk last. The size helpers need just the
 * parsed file. The caches have no lock and hold pixmaps, so calls belong on the GUI thread.
 */
#include "platform/ui/tinted_svg.h"

#include "platform/async/memory_relief.h"
#include "platform/async/log_categories.h"

#include <QCache>
#include <QDebug>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <memory>

namespace kelvra::ui {

namespace {

// Parsed files, kept for the run: the parse is the expensive part and the set is small.
QHash<QString, std::shared_ptr<QSvgRenderer>> &renderers()
{
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    return cache;
}

// Pixel budget of cached renders (about 16 MB).
QCache<QString, QPixmap> &pixmaps()
{
    // The budget counts pixels, not bytes: 4 × 1024 × 1024 pixels at 4 bytes each is 16 MB.
    static QCache<QString, QPixmap> cache(4 * 1024 * 1024);
    // A left page's icons go back (the parsed files stay: they are few and slow to read).
    [[maybe_unused]] static const bool relieved = (memory_relief::add([] { cache.clear(); }), true);
    return cache;
}

// A file that fails to parse is stored as a null entry, so it is neither read nor warned about
// again until clearCache(). The cache owns the returned pointer, so it must not be kept past that
// call.
QSvgRenderer *rendererFor(const QString &path)
{
    auto &all = renderers();
    auto it = all.find(path);
    if (it == all.end()) {
        auto renderer = std::make_shared<QSvgRenderer>(path);
        if (!renderer->isValid()) {
            qCWarning(lcUiKit) << "❌ TintedSvg: cannot read" << path;
            renderer.reset();
        } else {
            renderer->setAspectRatioMode(Qt::KeepAspectRatio);
        }
        it = all.insert(path, renderer);
    }
    return it->get();
}

} // namespace

QPixmap TintedSvg::pixmap(const QString &path, QSize size, const QColor &tint, qreal dpr)
{
    if (size.isEmpty() || dpr <= 0)
        return {};
    const QString key = path % QLatin1Char('|') % QString::number(size.width()) % QLatin1Char('x')
        % QString::number(size.height()) % QLatin1Char('|') % (tint.isValid() ? QString::number(tint.rgba(), 16) : QStringLiteral("-"))
        % QLatin1Char('@') % QString::number(dpr, 'f', 3);
    if (const QPixmap *cached = pixmaps().object(key))
        return *cached;
    QSvgRenderer *renderer = rendererFor(path);
    if (!renderer)
        return {};
    // Rounded up to whole device pixels: 15 at ratio 1.25 is 18.75, so 19.
    QImage image(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer->render(&p, QRectF(QPointF(0, 0), image.size()));
        if (tint.isValid()) {
            // SourceIn replaces the colour and multiplies the tint's alpha by the alpha already
            // painted, so soft edges stay soft.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(image.rect(), tint);
        }
    }
    image.setDevicePixelRatio(dpr);
    auto *result = new QPixmap(QPixmap::fromImage(std::move(image)));
    // Copied before insert(), which takes ownership and deletes the pixmap at once if it exceeds
    // the whole budget.
    const QPixmap copy = *result;
    pixmaps().insert(key, result, std::max(1, result->width() * result->height()));
    return copy;
}

QSizeF TintedSvg::naturalSize(const QString &path)
{
    QSvgRenderer *renderer = rendererFor(path);
    return renderer ? renderer->viewBoxF().size() : QSizeF();
}

QSize TintedSvg::sizeForHeight(const QString &path, int height)
{
    const QSizeF natural = naturalSize(path);
    if (natural.isEmpty() || height <= 0)
        return {};
    // A 48x24 view box at height 16 gives 48 * 16 / 24 = 32 wide. The check above rules out a zero
    // divisor.
    return {int(std::round(natural.width() * height / natural.height())), height};
}

void TintedSvg::clearCache()
{
    pixmaps().clear();
    renderers().clear();
}

} // namespace kelvra::ui
