// The Downloads saver: a new file and its path, a taken name replaced whole with no
// scratch file left beside it, a link under the name left as it was (and what it points
// to), names that would leave the folder refused, a folder made when missing, and a folder
// that cannot be written reported with nothing written.

#include "platform/system/downloads_saver.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using system::FileSaveError;
using system::FolderFileSaver;

namespace {
QByteArray savedBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The saver's answer, or the reason it raised.
struct SaveResult {
    QString path;
    QString error;
};

SaveResult saveWith(FolderFileSaver &saver, const QString &name, const QByteArray &bytes)
{
    SaveResult out;
    auto run = test::runTask([&]() -> QCoro::Task<> {
        try {
            out.path = co_await saver.save(name, QStringLiteral("xlsx"), QStringLiteral("application/octet-stream"), bytes);
        } catch (const FileSaveError &e) {
            out.error = QString::fromStdString(e.what());
        }
    }());
    if (!run.finished())
        out.error = QStringLiteral("did not finish");
    return out;
}
} // namespace

class TestDownloadsSaver : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newAndTakenNames()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Downloads")); // made on the first save
        FolderFileSaver saver(folder);
        const SaveResult first = saveWith(saver, QStringLiteral("aluno-20250314-2105-Focus-Kelvra"), "first");
        QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
        QCOMPARE(first.path, QDir(folder).absoluteFilePath(QStringLiteral("aluno-20250314-2105-Focus-Kelvra.xlsx")));
        QCOMPARE(savedBytes(first.path), QByteArray("first"));
        // The same name again replaces the file whole, and nothing else is left beside it.
        const SaveResult second = saveWith(saver, QStringLiteral("aluno-20250314-2105-Focus-Kelvra"), "second, longer");
        QVERIFY2(second.error.isEmpty(), qPrintable(second.error));
        QCOMPARE(second.path, first.path);
        QCOMPARE(savedBytes(second.path), QByteArray("second, longer"));
        QCOMPARE(folderEntries(folder), QStringList{QStringLiteral("aluno-20250314-2105-Focus-Kelvra.xlsx")});
    }

    void aLinkUnderTheNameIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
        QFile precious(elsewhere);
        QVERIFY(precious.open(QIODevice::WriteOnly));
        precious.write("keep me");
        precious.close();
        const QString folder = dir.filePath(QStringLiteral("Downloads"));
        QVERIFY(QDir().mkpath(folder));
        const QString target = QDir(folder).filePath(QStringLiteral("book.xlsx"));
        QVERIFY(QFile::link(elsewhere, target));
        FolderFileSaver saver(folder);
        const SaveResult result = saveWith(saver, QStringLiteral("book"), "new workbook");
        QVERIFY(!result.error.isEmpty());
        QVERIFY(QFileInfo(target).isSymLink());
        QCOMPARE(QFileInfo(target).symLinkTarget(), elsewhere);
        QCOMPARE(savedBytes(elsewhere), QByteArray("keep me"));
        QCOMPARE(folderEntries(folder), QStringList{QStringLiteral("book.xlsx")});
    }

    void refusedNamesAndFolders_data()
    {
        QTest::addColumn<QString>("folder"); // relative to a temporary folder
        QTest::addColumn<QString>("name");
        QTest::newRow("a separator") << "Downloads" << "../escape";
        QTest::newRow("parent") << "Downloads" << "..";
        QTest::newRow("empty") << "Downloads" << "";
        QTest::newRow("a file where the folder should be") << "blocker/Downloads" << "book";
    }
    void refusedNamesAndFolders()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        FolderFileSaver saver(dir.filePath(folder));
        // The extension is left off here, so the name alone is what the saver judges.
        SaveResult result;
        auto run = test::runTask([&]() -> QCoro::Task<> {
            try {
                result.path = co_await saver.save(name, QString(), QString(), "x");
            } catch (const FileSaveError &e) {
                result.error = QString::fromStdString(e.what());
            }
        }());
        QVERIFY(run.finished());
        QVERIFY2(!result.error.isEmpty(), qPrintable(result.path));
        // Nothing was made: the name is judged before any folder is.
        QCOMPARE(folderEntries(dir.path()), QStringList{QStringLiteral("blocker")});
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("escape"))));
    }

    void anUnwritableFolderIsReported()
    {
        // A folder of the kernel's that nobody, root included, can create files in.
        const QString folder = QStringLiteral("/proc/self");
        if (!QFileInfo(folder).isDir())
            QSKIP("no /proc here");
        FolderFileSaver saver(folder);
        const SaveResult result = saveWith(saver, QStringLiteral("book"), "bytes");
        QVERIFY(!result.error.isEmpty());
        QVERIFY(!QFile::exists(QStringLiteral("/proc/self/book.xlsx")));
    }
};

KELVRA_TEST_CLASS(TestDownloadsSaver)
#include "tst_downloads_saver.moc"
