/*
 * Checks the figure disk cache through its files: how entries are named, what counts as a miss,
 * and how the folder is cut back when it grows too large. Each test gets an empty temporary
 * folder. The trim tests fill it with files of chosen size and age, then compare what is left with
 * the limits the cache declares. Trimming is tried both directly and as a side effect of the
 * fiftieth write.
 */
#include "core/services/figure_disk_cache.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;

namespace {
constexpr qint64 kMiB = 1024 * 1024;

// A file of size bytes, last modified minutesAgo before a fixed moment.
void makeFile(const QDir &dir, const QString &name, qint64 size, int minutesAgo)
{
    QFile f(dir.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(size));
    f.close();
    // ReadWrite keeps the content, whereas opening with WriteOnly alone would truncate the file to
    // zero bytes. The time is set last because the resize itself changes it.
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC).addSecs(-60LL * minutesAgo), QFileDevice::FileModificationTime));
}

qint64 folderBytes(const QDir &dir)
{
    qint64 total = 0;
    for (const QFileInfo &f : dir.entryInfoList(QDir::Files))
        total += f.size();
    return total;
}
} // namespace

class TestFigureDiskCache : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void writesLandWholeUnderTheUrlsName();
    void unreadableEntriesAreMisses();
    void trimDeletesTheOldestDownTo96MiB_data();
    void trimDeletesTheOldestDownTo96MiB();
    void everyFiftiethWriteTrims();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

void TestFigureDiskCache::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_folder = m_dir->filePath(QStringLiteral("figures"));
    // The tests create files in this folder without making it first, so they rely on it existing
    // once this call returns.
    FigureDiskCache::setFolderForTests(m_folder);
}

void TestFigureDiskCache::writesLandWholeUnderTheUrlsName()
{
    const QString url = QStringLiteral("https://cdn.example/f/abc.png");
    const QByteArray bytes("\x89PNG-figure-bytes");
    KELVRA_AWAIT(write, FigureDiskCache::write(url + QStringLiteral("#w=3&h=2"), bytes));
    const QDir dir(m_folder);
    QCOMPARE(dir.entryList(QDir::Files), QStringList{FigureDiskCache::fileNameFor(url)});
    KELVRA_AWAIT(read, FigureDiskCache::read(url));
    QCOMPARE(read.value(), std::optional<QByteArray>(bytes));
    // Rewriting replaces the file; no temporary is left behind.
    KELVRA_AWAIT(rewrite, FigureDiskCache::write(url, QByteArray("second")));
    QCOMPARE(dir.entryList(QDir::Files).size(), 1);
    QCOMPARE(FigureDiskCache::readNow(m_folder, url), std::optional<QByteArray>(QByteArray("second")));
}

void TestFigureDiskCache::unreadableEntriesAreMisses()
{
    const QString url = QStringLiteral("https://cdn.example/empty.png");
    // Opening for writing creates an empty file under the right name; zero bytes must read as a
    // miss, not as a figure.
    QFile(QDir(m_folder).filePath(FigureDiskCache::fileNameFor(url))).open(QIODevice::WriteOnly);
    QCOMPARE(FigureDiskCache::readNow(m_folder, url), std::nullopt);
    QCOMPARE(FigureDiskCache::readNow(m_folder, QStringLiteral("https://cdn.example/never")), std::nullopt);
    // A cache whose folder could not be had stays off.
    QCOMPARE(FigureDiskCache::readNow(QString(), url), std::nullopt);
    QVERIFY(!FigureDiskCache::writeNow(QString(), url, "x"));
}

void TestFigureDiskCache::trimDeletesTheOldestDownTo96MiB_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<qint64>("fileBytes");
    QTest::addColumn<int>("kept");
    // Eight files would still be 104 MiB, above 96, so a seventh is the last that fits: 7 * 13 =
    // 91.
    QTest::newRow("130 MiB in 10 files") << 10 << 13 * kMiB << 7;
    // Trimming starts only above 120 MiB, so this folder keeps everything although it holds more
    // than 96.
    QTest::newRow("exactly 120 MiB stays") << 12 << 10 * kMiB << 12;
    QTest::newRow("130 MiB in 1040 files") << 1040 << 128 * 1024LL << 768;
}

void TestFigureDiskCache::trimDeletesTheOldestDownTo96MiB()
{
    QFETCH(int, files);
    QFETCH(qint64, fileBytes);
    QFETCH(int, kept);
    const QDir dir(m_folder);
    // Ages fall from files minutes to 1 as i grows. The five-digit padding makes name order equal
    // age order, which the first and last checks below depend on.
    for (int i = 0; i < files; ++i)
        makeFile(dir, QStringLiteral("f%1").arg(i, 5, 10, QLatin1Char('0')), fileBytes, files - i); // f00000 is the oldest
    const qint64 left = FigureDiskCache::trimNow(m_folder);
    QCOMPARE(left, folderBytes(dir));
    const QStringList remaining = dir.entryList(QDir::Files, QDir::Name);
    QCOMPARE(remaining.size(), kept);
    QCOMPARE(left <= FigureDiskCache::kTrimToBytes, qint64(files) * fileBytes > FigureDiskCache::kTrimAboveBytes);
    // The newest survive.
    QCOMPARE(remaining.last(), QStringLiteral("f%1").arg(files - 1, 5, 10, QLatin1Char('0')));
    // For 10 files with 7 kept this is f00003: the three oldest, f00000 to f00002, are gone.
    QCOMPARE(remaining.first(), QStringLiteral("f%1").arg(files - kept, 5, 10, QLatin1Char('0')));
}

void TestFigureDiskCache::everyFiftiethWriteTrims()
{
    const QDir dir(m_folder);
    for (int i = 0; i < 5; ++i)
        makeFile(dir, QStringLiteral("old%1").arg(i), 25 * kMiB, 100 - i);
    for (int i = 0; i < 49; ++i) {
        KELVRA_AWAIT(w, FigureDiskCache::write(QStringLiteral("https://cdn.example/%1.png").arg(i), QByteArray(10, 'x')));
    }
    QCOMPARE(FigureDiskCache::writesSinceTrim(), 49);
    QVERIFY(dir.exists(QStringLiteral("old0")));
    // The checks that follow do not poll, so the trim has to be complete when this write is.
    KELVRA_AWAIT(fiftieth, FigureDiskCache::write(QStringLiteral("https://cdn.example/49.png"), QByteArray(10, 'x')));
    QCOMPARE(FigureDiskCache::writesSinceTrim(), 0);
    // 125 MiB and change: the two oldest go, the rest is under 96 MiB.
    QVERIFY(!dir.exists(QStringLiteral("old0")) && !dir.exists(QStringLiteral("old1")));
    QVERIFY(dir.exists(QStringLiteral("old2")));
    // Three files of 25 MiB and fifty of 10 bytes remain: 75 MiB and 500 bytes.
    QVERIFY(folderBytes(dir) <= FigureDiskCache::kTrimToBytes);
}

KELVRA_TEST_CLASS(TestFigureDiskCache)
#include "tst_figure_disk_cache.moc"
