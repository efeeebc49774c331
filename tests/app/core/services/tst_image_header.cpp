/*
 * Checks that a picture's size can be read from its first bytes alone, for PNG, GIF, JPEG and
 * WebP. Real fixtures cover the ordinary forms, while small builders assemble headers that are cut
 * short, malformed or unusual. One test runs all rows and, where the bytes decode, also compares
 * the result with Qt's own decoder.
 */
#include "core/services/image_size_from_header.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTest>

using namespace kelvra;

Q_DECLARE_METATYPE(std::optional<QSize>)

namespace {
QByteArray seedFigure(const char *name)
{
    QFile f(kelvra::test::sourcePath(u"local_backend/seed/figures/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// High byte first, as JPEG stores its numbers: 480 is 0x01E0 and becomes 01 E0.
QByteArray be16(int v)
{
    return QByteArray(1, char(v >> 8)) + char(v & 0xFF);
}

// Signature, chunk length and the IHDR tag fill 16 bytes. Width follows at offset 16 and height at
// 20, so both are complete after 24 bytes and a cut at 23 loses the last one.
QByteArray pngHeader(quint32 w, quint32 h)
{
    QByteArray b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (quint32 v : {w, h})
        b += QByteArray(1, char(v >> 24)) + char(v >> 16) + char(v >> 8) + char(v);
    return b + QByteArray("\x08\x02\0\0\0", 5);
}

// A JPEG start, the given segments, then a frame header of the given marker and size.
QByteArray jpeg(const QByteArray &before, int sof, int w, int h)
{
    QByteArray frame = QByteArray(1, char(0xFF)) + char(sof) + be16(17) + char(8) + be16(h) + be16(w) + QByteArray(12, '\x01');
    return QByteArray("\xFF\xD8", 2) + before + frame;
}

QByteArray segment(int marker, int payload)
{
    // A segment's length field counts its own two bytes, hence payload + 2. The walk needs this to
    // land on the next marker.
    return QByteArray(1, char(0xFF)) + char(marker) + be16(payload + 2) + QByteArray(payload, '\x00');
}
} // namespace

class TestImageHeader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sizes_data();
    void sizes();
};

void TestImageHeader::sizes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::optional<QSize>>("size");
    const std::optional<QSize> none;

    QTest::newRow("PNG fixture") << seedFigure("parabola.png") << std::optional(QSize(480, 320));
    QTest::newRow("GIF fixture") << seedFigure("conjuntos.gif") << std::optional(QSize(240, 160));
    QTest::newRow("JPEG fixture") << seedFigure("circuito.jpg") << std::optional(QSize(200, 120));
    QTest::newRow("JPEG with EXIF before the frame") << seedFigure("circuito_exif.jpg") << std::optional(QSize(200, 120));
    QTest::newRow("progressive JPEG") << seedFigure("piramide_progressiva.jpg") << std::optional(QSize(560, 420));
    QTest::newRow("lossless WebP of one pixel") << seedFigure("ponto.webp") << std::optional(QSize(1, 1));
    QTest::newRow("lossy WebP") << seedFigure("onda.webp") << std::optional(QSize(640, 360));
    QTest::newRow("extended WebP") << seedFigure("mapa.webp") << std::optional(QSize(800, 450));

    QTest::newRow("PNG of width 0, no other format tried") << pngHeader(0, 10) << none;
    QTest::newRow("PNG cut to 23 bytes") << pngHeader(10, 10).left(23) << none;
    QTest::newRow("PNG of 24 bytes") << pngHeader(7, 9) << std::optional(QSize(7, 9));
    QTest::newRow("GIF of height 0") << QByteArray("GIF89a\x05\x00\x00\x00", 10) << none;
    QTest::newRow("GIF cut to 9 bytes") << QByteArray("GIF89a\x05\x00\x03", 9) << none;
    // These three markers lie between C0 and CF like the frame headers, but carry no size. Taking
    // one for a frame would return bytes of its payload.
    QTest::newRow("JPEG skips DHT, JPG and DAC as segments")
        << jpeg(segment(0xC4, 20) + segment(0xC8, 3) + segment(0xCC, 4), 0xC0, 33, 44) << std::optional(QSize(33, 44));
    // Extra FF bytes are padding, and D0 and 01 stand alone without a length field. Reading a
    // length after them would throw the walk off.
    QTest::newRow("JPEG fill bytes and restart markers") << jpeg(QByteArray("\xFF\xFF\xFF\xD0\xFF\x01", 6) + segment(0xE0, 14), 0xC1, 5, 6)
                                                         << std::optional(QSize(5, 6));
    QTest::newRow("JPEG lossless frame 0xCF") << jpeg(segment(0xDB, 65), 0xCF, 12, 8) << std::optional(QSize(12, 8));
    QTest::newRow("JPEG frame of height 0") << jpeg({}, 0xC0, 10, 0) << none;
    QTest::newRow("JPEG walk meets a byte that is no marker") << jpeg(QByteArray("\x12\x34", 2), 0xC0, 10, 10) << none;
    // The segment announces 202 bytes but only 38 follow its marker, so the jump lands past the
    // end and the frame behind it must not be found.
    QTest::newRow("JPEG runs out of data") << jpeg(segment(0xE1, 200).left(40), 0xC0, 10, 10).left(60) << none;
    QTest::newRow("JPEG segment length past the end") << QByteArray("\xFF\xD8\xFF\xE1\xFF\xF0", 6) + QByteArray(20, '\0') << none;
    QByteArray masked = seedFigure("onda.webp");
    // Byte 27 is the high half of the little-endian width. 640 is 0x0280, which becomes 0xC280
    // here; unmasked it would read as 49792.
    masked[27] = char(masked[27] | 0xC0); // scale bits above the 14-bit width
    QTest::newRow("lossy WebP width masked to 14 bits") << masked << std::optional(QSize(640, 360));
    QByteArray unknown = seedFigure("onda.webp");
    unknown.replace(12, 4, "ALPH");
    QTest::newRow("WebP of an unknown chunk") << unknown << none;
    QTest::newRow("WebP shorter than 30 bytes") << seedFigure("onda.webp").left(29) << none;
    QTest::newRow("empty") << QByteArray() << none;
    QTest::newRow("text") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg'/>") << none;
}

void TestImageHeader::sizes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(std::optional<QSize>, size);
    QCOMPARE(imageSizeFromHeader(bytes), size);
    // Decodable fixtures agree with the codec.
    QImage decoded;
    // Headers built by hand have no pixel data and do not decode, so the comparison is skipped for
    // them.
    if (size && decoded.loadFromData(bytes))
        QCOMPARE(decoded.size(), *size);
}

KELVRA_TEST_CLASS(TestImageHeader)
#include "tst_image_header.moc"
