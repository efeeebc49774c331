/*
 * Turns one SVG into the bytes of a multi-size icon file, in two passes. The first draws each size
 * and compresses it to PNG in memory; the second writes the header, the directory and then the
 * images. The directory states each image's length and position, so all the images must exist
 * before its first entry is written. Entries and images both follow the order of sizes.
 */
#include "host/windows/icon_group.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

namespace kelvra::host {

namespace {
void putLe16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
void putLe32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
} // namespace

QByteArray iconFileFromSvg(const QString &svgPath, const QList<int> &sizes)
{
    QSvgRenderer svg(svgPath);
    if (!svg.isValid() || sizes.isEmpty())
        return {};
    QList<QByteArray> pngs;
    for (const int size : sizes) {
        QImage image(size, size, QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels; without this, whatever the artwork leaves
        // undrawn would show as noise.
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(0, 0, size, size));
        p.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        pngs << png;
    }
    // ICONDIR, then one ICONDIRENTRY per image, then the images.
    QByteArray out;
    putLe16(out, 0);
    putLe16(out, 1);
    putLe16(out, quint16(sizes.size()));
    // The images start after the 6-byte header and 16 bytes per entry: with seven sizes the first
    // lies at 6 + 16 * 7 = 118, the next at 118 plus the first one's length.
    quint32 offset = quint32(6 + 16 * sizes.size());
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const int size = sizes.at(i);
        out.append(char(size >= 256 ? 0 : size)); // 0 stands for 256
        out.append(char(size >= 256 ? 0 : size));
        out.append(char(0)); // no palette
        out.append(char(0));
        putLe16(out, 1);  // planes
        putLe16(out, 32); // bits per pixel
        putLe32(out, quint32(pngs.at(i).size()));
        putLe32(out, offset);
        offset += quint32(pngs.at(i).size());
    }
    for (const QByteArray &png : pngs)
        out.append(png);
    return out;
}

} // namespace kelvra::host
