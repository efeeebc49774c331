// The SVG store on a real temporary folder: documents read back, the prune on the 50th
// write of a run, and a folder that cannot be made.

#include "core/user/avatar/avatar_disk_store.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using kelvra::test::runTask;

namespace {
QString keyOf(int i)
{
    return QString::fromLatin1(QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Sha256).toHex().left(32));
}

// A file in the store with the given age, as an earlier run would have left it.
void plant(const QString &folder, const QString &name, int ageMinutes)
{
    QFile f(folder + QLatin1Char('/') + name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<svg/>");
    f.close();
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60LL * ageMinutes), QFileDevice::FileModificationTime));
}
} // namespace

class TestAvatarDiskStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesAreReadBackWhole();
    void fiftiethWritePrunesToTheNewest300_data();
    void fiftiethWritePrunesToTheNewest300();
    void uncreatableFolderSwitchesTheStoreOff();
};

void TestAvatarDiskStore::writesAreReadBackWhole()
{
    QTemporaryDir dir;
    AvatarDiskStore store([&] { return dir.path(); });
    const QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\"><title>Olá</title></svg>");
    QVERIFY(!runTask(store.read(keyOf(1))).value());
    QVERIFY(runTask(store.write(keyOf(1), svg)).finished());
    QCOMPARE(runTask(store.read(keyOf(1))).value(), std::optional<QString>(svg));
    QVERIFY(runTask(store.write(keyOf(1), QStringLiteral("<svg/>"))).finished()); // replaces
    QCOMPARE(runTask(store.read(keyOf(1))).value(), std::optional<QString>(QStringLiteral("<svg/>")));
    const QStringList left = QDir(dir.path() + QStringLiteral("/avatars")).entryList(QDir::Files);
    QCOMPARE(left, QStringList{keyOf(1) + QStringLiteral(".svg")}); // no .tmp stays behind
    // A name that is not a key never reaches the file system.
    QVERIFY(runTask(store.write(QStringLiteral("../escape"), svg)).finished());
    QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/escape.svg")));
}

void TestAvatarDiskStore::fiftiethWritePrunesToTheNewest300_data()
{
    QTest::addColumn<int>("planted"); // files left by earlier runs (one a leftover .tmp)
    QTest::addColumn<int>("expected"); // files after 50 writes
    // 351 + 50 = 401 files on the 50th write: the oldest 101 go.
    QTest::newRow("401 on the 50th write") << 351 << 300;
    // 350 + 50 = 400: not above the limit, nothing goes.
    QTest::newRow("400 on the 50th write") << 350 << 400;
}

void TestAvatarDiskStore::fiftiethWritePrunesToTheNewest300()
{
    QFETCH(int, planted);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/avatars");
    QVERIFY(QDir().mkpath(folder));
    plant(folder, keyOf(-1) + QStringLiteral(".tmp"), 100000); // the oldest of all: a leftover write
    for (int i = 1; i < planted; ++i)
        plant(folder, keyOf(-1 - i) + QStringLiteral(".svg"), 10000 - i);
    AvatarDiskStore store([&] { return dir.path(); });
    for (int i = 0; i < AvatarDiskStore::kPruneEvery - 1; ++i)
        QVERIFY(runTask(store.write(keyOf(i), QStringLiteral("<svg/>"))).finished());
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), planted + AvatarDiskStore::kPruneEvery - 1);
    QVERIFY(runTask(store.write(keyOf(999), QStringLiteral("<svg/>"))).finished());
    const QStringList left = QDir(folder).entryList(QDir::Files);
    QCOMPARE(left.size(), expected);
    // What this run wrote is the newest and stays; the oldest planted ones went first.
    QVERIFY(left.contains(keyOf(999) + QStringLiteral(".svg")));
    QVERIFY(left.contains(keyOf(0) + QStringLiteral(".svg")));
    QCOMPARE(left.contains(keyOf(-1) + QStringLiteral(".tmp")), expected == planted + AvatarDiskStore::kPruneEvery);
}

void TestAvatarDiskStore::uncreatableFolderSwitchesTheStoreOff()
{
    QTemporaryDir dir;
    const QString blocker = dir.path() + QStringLiteral("/file");
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly)); // a file where the support folder should be
    f.close();
    AvatarDiskStore store([&] { return blocker; });
    QVERIFY(runTask(store.write(keyOf(1), QStringLiteral("<svg/>"))).finished());
    QVERIFY(store.isDisabled());
    QVERIFY(!runTask(store.read(keyOf(1))).value());
    QVERIFY(QFileInfo(blocker).isFile());
}

KELVRA_TEST_CLASS(TestAvatarDiskStore)
#include "tst_avatar_disk_store.moc"
