/*
 * Checks that a zip archive with one damaged entry still opens and lists its names while reading
 * that entry fails, and that a file broken as a whole is refused. Each data row names a damage,
 * which the test applies to a fresh in-memory copy of the packed animation before opening it. The
 * undamaged row goes on to parse the JSON it read and draw the last frame.
 */
#include "platform/ui/lottie_composition.h"
#include "platform/ui/zip_archive.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QFile>
#include <QTest>

using namespace kelvra::ui;

namespace {
QByteArray packedTrophy()
{
    // A file that cannot be opened gives an empty array, which the test's first check turns into a
    // failure.
    QFile f(kelvra::test::buildDataPath(u"assets/lottie/trophy.lottie"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Where the named entry's compressed bytes start, read from its local header.
qsizetype dataOffset(const QByteArray &zip, const QByteArray &name)
{
    // Walks the local headers by signature; lengths are little-endian, read through quint8 so that
    // bytes above 127 do not turn negative.
    qsizetype at = zip.indexOf(QByteArray("PK\x03\x04", 4));
    while (at >= 0) {
        const auto u16 = [&](qsizetype i) { return int(quint8(zip[i])) | int(quint8(zip[i + 1])) << 8; };
        const int nameLength = u16(at + 26);
        const int extraLength = u16(at + 28);
        // The fixed header is 30 bytes, then name and extra field: a 22-byte name with no extra
        // puts the data at at + 52.
        if (zip.mid(at + 30, nameLength) == name)
            return at + 30 + nameLength + extraLength;
        at = zip.indexOf(QByteArray("PK\x03\x04", 4), at + 4);
    }
    return -1;
}
} // namespace

class TestZipArchive : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsWhatIsWholeRefusesTheRest_data();
    void readsWhatIsWholeRefusesTheRest();
};

void TestZipArchive::readsWhatIsWholeRefusesTheRest_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("animationReads");

    QTest::newRow("whole") << QString() << true << true;
    QTest::newRow("one byte of the animation changed") << "flip" << true << false;
    QTest::newRow("cut in half") << "cut" << false << false;
    QTest::newRow("a huge inflated size claimed") << "huge" << true << false;
    QTest::newRow("not a zip at all") << "text" << false << false;
}

void TestZipArchive::readsWhatIsWholeRefusesTheRest()
{
    QFETCH(QString, damage);
    QFETCH(bool, valid);
    QFETCH(bool, animationReads);
    QByteArray zip = packedTrophy();
    QVERIFY(!zip.isEmpty());
    const QByteArray entry("animations/trophy.json");
    if (damage == QLatin1String("flip")) {
        const qsizetype at = dataOffset(zip, entry);
        QVERIFY(at > 0);
        // Flips one bit inside the compressed data, leaving headers and directory intact, so the
        // archive stays valid.
        zip[at + 20] = char(zip[at + 20] ^ 0x01);
    } else if (damage == QLatin1String("cut")) {
        // The directory sits at a zip's end, so the first half has none.
        zip = zip.left(zip.size() / 2);
    } else if (damage == QLatin1String("huge")) {
        // The central directory's inflated size of the animation entry.
        const qsizetype dir = zip.lastIndexOf(QByteArray("PK\x01\x02", 4));
        // The last directory record is the animation's, as it is listed second of two.
        QVERIFY(dir > 0);
        // Little-endian bytes FF FF FF 7F claim 2147483647 bytes.
        zip[dir + 24] = char(0xFF);
        zip[dir + 25] = char(0xFF);
        zip[dir + 26] = char(0xFF);
        zip[dir + 27] = char(0x7F);
    } else if (damage == QLatin1String("text")) {
        zip = QByteArrayLiteral("{\"v\":\"5.7.0\"}");
    }
    const ZipArchive archive(zip);
    QCOMPARE(archive.isValid(), valid);
    if (valid)
        QCOMPARE(archive.entryNames(), (QStringList{"manifest.json", "animations/trophy.json"}));
    const auto json = archive.read(QString::fromLatin1(entry));
    QCOMPARE(json.has_value(), animationReads);
    if (animationReads) {
        const auto composition = LottieComposition::fromJson(*json);
        QVERIFY(composition);
        QCOMPARE(composition->size(), QSize(200, 200));
        QCOMPARE(composition->frameAt(1.0), composition->frameCount() - 1);
        // A frame is drawn: the cup's gold reaches the middle of the canvas at the end.
        const QImage last = composition->render(composition->frameCount() - 1, QSize(100, 100));
        QVERIFY(qAlpha(last.pixel(50, 40)) > 200);
    }
}

KELVRA_TEST_CLASS(TestZipArchive)

#include "tst_zip_archive.moc"
