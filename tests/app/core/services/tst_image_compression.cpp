/*
 * Checks how a picked picture is prepared for sending: its type is read from the bytes, a small
 * one passes untouched, and a large one is re-encoded as JPEG until it fits a byte budget. The
 * pictures are generated here, with noise or grain to make their encoded size large enough. The
 * last test runs the whole path, from a recording file picker through compression to the returned
 * list. Refusals arrive as ImagePickCompressException, whose Portuguese text is part of what is
 * checked.
 */
#include "core/services/image_picker_compress_service.h"
#include "core/services/image_size_from_header.h"
#include "platform/system/image_file_picker.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;

namespace {
// Noise does not compress: a picture this size is far above the budget as PNG.
QImage noise(int w, int h, bool alpha = false)
{
    QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The fixed seed gives the same pixels on every run, so the encoded size stays on the intended
    // side of the budget.
    QRandomGenerator rng(42);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<quint32 *>(img.scanLine(y));
        // Both formats use 32 bits per pixel. Without alpha the top byte is forced to 0xFF, as
        // Format_RGB32 expects.
        for (int x = 0; x < w; ++x)
            line[x] = alpha ? rng.generate() : (rng.generate() | 0xFF000000u);
    }
    return img;
}

// Closer to a photograph: smooth shading with a grain that PNG cannot squeeze.
QImage photo(int w, int h, bool alpha = false)
{
    QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QRandomGenerator rng(7);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int grain = int(rng.bounded(24));
            // Shading reaches at most 199 and grain 23, so no channel passes 222 and wraps. With
            // alpha, opacity rises from 0 at the left edge towards opaque at the right.
            line[x] = qRgba((x * 200 / w) + grain, (y * 200 / h) + grain, 120 + grain, alpha ? (x * 255 / w) : 255);
        }
    }
    return img;
}

QByteArray encoded(const QImage &img, const char *format)
{
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    QImageWriter(&b, format).write(img);
    return out;
}
} // namespace

class TestImageCompression : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mimeSniffing_data();
    void mimeSniffing();
    void smallImagesGoAsTheyAre();
    void largeImagesComeBackAsJpegWithinBudget_data();
    void largeImagesComeBackAsJpegWithinBudget();
    void noAttemptFitting();
    void notAPictureIsRefused_data();
    void notAPictureIsRefused();
    void picking_data();
    void picking();
};

void TestImageCompression::mimeSniffing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("mime");
    // Lengths are given explicitly because several of these literals contain zero bytes, at which
    // a plain C string would end.
    QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n", 8) << "image/png";
    QTest::newRow("jpeg") << QByteArray("\xFF\xD8\xFF\xE0\0\x10", 6) << "image/jpeg";
    QTest::newRow("webp") << QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16) << "image/webp";
    QTest::newRow("webp of 12 bytes") << QByteArray("RIFF\0\0\0\0WEBP", 12) << "image/webp";
    // One byte short of the full WEBP tag, so the type falls back to JPEG.
    QTest::newRow("riff of 11 bytes") << QByteArray("RIFF\0\0\0\0WEB", 11) << "image/jpeg";
    // Only the ftyp tag counts; the brand after it is not looked at. The literal is split because
    // the f would otherwise be read as another digit of the \x18 escape.
    QTest::newRow("any ftyp box is taken for heic") << QByteArray("\0\0\0\x18" "ftypavif", 12) << "image/heic";
    QTest::newRow("three bytes") << QByteArray("\x89PN", 3) << "image/jpeg";
    // GIF is not among the recognised types, so it gets the JPEG default too.
    QTest::newRow("unknown") << QByteArray("GIF89a....") << "image/jpeg";
}

void TestImageCompression::mimeSniffing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, mime);
    QCOMPARE(ImagePickerCompressService::sniffMimeType(bytes), mime);
}

void TestImageCompression::smallImagesGoAsTheyAre()
{
    // About 900 KiB of PNG: under the budget, so untouched.
    const QByteArray png = encoded(noise(540, 540), "png");
    // 540 * 540 pixels at 3 bytes are about 854 KiB. The check stops the test if the encoder
    // leaves that range, where equal bytes would prove nothing.
    QVERIFY(png.size() > 800 * 1024 && png.size() <= ImagePickerCompressService::kBudgetBytes);
    const PickedCompressedImage out = ImagePickerCompressService::compress(png, QStringLiteral("foto.png"));
    QCOMPARE(out.mimeType, QStringLiteral("image/png"));
    QCOMPARE(out.bytes, png);
}

void TestImageCompression::largeImagesComeBackAsJpegWithinBudget_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("3 MiB PNG") << photo(1300, 1300) << QByteArray("png");
    // JPEG has no alpha channel, so this row also makes the service give up transparency.
    QTest::newRow("wide picture with transparency") << photo(3200, 900, true) << QByteArray("png");
    QTest::newRow("large JPEG") << photo(4000, 3000) << QByteArray("jpeg");
}

void TestImageCompression::largeImagesComeBackAsJpegWithinBudget()
{
    QFETCH(QImage, image);
    QFETCH(QByteArray, format);
    const QByteArray input = encoded(image, format);
    // Guards the test data: an input within the budget would be returned unchanged and never reach
    // the re-encoding.
    QVERIFY(input.size() > ImagePickerCompressService::kBudgetBytes);
    const PickedCompressedImage out = ImagePickerCompressService::compress(input, QStringLiteral("grande"));
    QCOMPARE(out.mimeType, QStringLiteral("image/jpeg"));
    QVERIFY(out.bytes.size() <= ImagePickerCompressService::kBudgetBytes);
    const auto size = imageSizeFromHeader(out.bytes);
    QVERIFY(size);
    QVERIFY(std::max(size->width(), size->height()) <= ImagePickerCompressService::kTargetDimension);
    // The shape is kept.
    QVERIFY(std::abs(double(size->width()) / size->height() - double(image.width()) / image.height()) < 0.01);
}

void TestImageCompression::noAttemptFitting()
{
    const QByteArray png = encoded(noise(400, 400), "png");
    try {
        (void)ImagePickerCompressService::compress(png, QStringLiteral("prova.png"), 1024);
        QFAIL("compression should have failed");
    } catch (const ImagePickCompressException &e) {
        // The limit of 1024 bytes is shown as 1KB. The size actually reached depends on the
        // encoder, so only the text on either side of it is compared.
        QVERIFY2(e.message().startsWith(QStringLiteral("Não foi possível comprimir \"prova.png\" para <= 1KB (ficou ")), qPrintable(e.message()));
        QVERIFY(e.message().endsWith(QStringLiteral("KB).")));
        QVERIFY(e.toString().startsWith(QStringLiteral("ImagePickCompressException: Não foi possível")));
    }
}

void TestImageCompression::notAPictureIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("a text named .jpg") << QByteArray("Lista de exercícios de física, capítulo 3\n");
    QTest::newRow("a JPEG's first bytes only") << QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11);
    // The signature takes 8 bytes and the IHDR chunk 25, so 40 bytes state a size but hold no
    // complete pixel data. A readable header must not be enough to accept a picture.
    QTest::newRow("a PNG cut after its header") << encoded(photo(40, 30), "png").left(40);
    QTest::newRow("two MiB of garbage") << QByteArray(2 * 1024 * 1024, 'x');
}

// Whatever its name, a file whose bytes do not decode never goes to the tutor as a picture.
void TestImageCompression::notAPictureIsRefused()
{
    QFETCH(QByteArray, bytes);
    try {
        (void)ImagePickerCompressService::compress(bytes, QStringLiteral("foto.jpg"));
        QFAIL("not a picture, yet accepted");
    } catch (const ImagePickCompressException &e) {
        QCOMPARE(e.message(), QStringLiteral("\"foto.jpg\" não é uma imagem que dê pra abrir."));
    }
}

void TestImageCompression::picking_data()
{
    QTest::addColumn<int>("maxImages");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("types"); // empty with a message: the call fails with it
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("multiple");
    const QStringList six{"a.png", "b.png", "c.png", "d.png", "e.png", "f.png"};
    // The picker may hand over more files than asked for; the service itself cuts the list to
    // maxImages.
    QTest::newRow("six picked, four kept") << 4 << six << QStringList(4, QStringLiteral("image/png")) << QString() << true;
    QTest::newRow("one: the single picker") << 1 << QStringList{"grande.png"} << QStringList{"image/jpeg"} << QString() << false;
    QTest::newRow("cancelled") << 3 << QStringList() << QStringList() << QString() << true;
    // The limit is checked before the picker opens, so a refusal must leave picker.asked empty.
    QTest::newRow("none wanted") << 0 << six << QStringList() << QStringLiteral("maxImages precisa ser > 0.") << false;
}

void TestImageCompression::picking()
{
    QFETCH(int, maxImages);
    QFETCH(QStringList, files);
    QFETCH(QStringList, types);
    QFETCH(QString, message);
    QFETCH(bool, multiple);
    QTemporaryDir dir;
    system::RecordingImageFilePicker picker;
    // Declared after picker and therefore destroyed before it, so the replacement ends while the
    // recorder still exists.
    system::ScopedSeam<system::ImageFilePicker> seam(picker);
    for (const QString &name : std::as_const(files)) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The name prefix decides the size: files starting with grande are large enough to be
        // re-encoded, the others pass as PNG.
        f.write(name.startsWith(QLatin1String("grande")) ? encoded(photo(1300, 1300), "png") : encoded(photo(40, 30), "png"));
        picker.answer << f.fileName();
    }
    test::EventLoopChecker loop;
    auto run = test::runTask(ImagePickerCompressService::instance().pickAndCompress(maxImages), 60000);
    QVERIFY(run.finished());
    if (!message.isEmpty()) {
        QVERIFY(run.failed());
        QVERIFY(picker.asked.isEmpty());
        try {
            std::rethrow_exception(run.outcome->error);
        } catch (const ImagePickCompressException &e) {
            QCOMPARE(e.message(), message);
        }
        return;
    }
    QVERIFY2(!run.failed(), qPrintable(run.error()));
    // Exactly one call is expected, and its flag tells whether several files could be chosen.
    QCOMPARE(picker.asked, QList<bool>{multiple});
    QStringList got;
    for (const PickedCompressedImage &image : run.value())
        got << image.mimeType;
    QCOMPARE(got, types);
    // Only the large picture takes long enough to compress for ticks to be a fair measure.
    if (types == QStringList{QStringLiteral("image/jpeg")})
        QVERIFY(loop.ticks() > 0); // the re-encoding ran while the event loop kept turning
}

KELVRA_TEST_CLASS(TestImageCompression)
#include "tst_image_compression.moc"
