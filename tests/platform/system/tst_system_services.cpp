// Temporary files, the portable share sheet and keep-awake: what reaches the disk, the
// clipboard and the file manager, in real folders.

#include "platform/async/clock.h"
#include "platform/system/clipboard.h"
#include "platform/system/file_reveal.h"
#include "platform/system/keep_awake.h"
#include "platform/system/save_file_dialog.h"
#include "platform/system/share_sheet.h"
#include "platform/system/temp_files.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using namespace kelvra::system;

// Exercises temporary files, the share sheet, the choice of a save folder and keep-awake on real
// folders and the application's clipboard. HOME is pointed at a temporary folder before the first
// test, so shared files and proposed folders land there, while temporary files go to the system's
// own folder and are removed by the tests that write them. A recorder takes the place of the file
// manager for the length of a scope and tells the tests which path was shown. The clipboard is
// shared by the whole application, so each test puts its own content there before reading it.
class TestSystemServices : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // The share folder lives under the pictures folder, which follows HOME here.
        qputenv("HOME", m_home.path().toUtf8());
        // The file with the account's standard folders is looked up here first; a value inherited
        // from the environment would win over the new HOME.
        qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/.config")).toUtf8());
    }

    void tempFilesAreWholeAndNeverCollide()
    {
        // Both writes below get the same millisecond, which forces the name collision and makes
        // the first name predictable.
        const ScopedFixedClock clock(QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC));
        // The first byte is not valid UTF-8 on its own, so a detour through text would change the
        // content and fail the comparison.
        const QByteArray bytes("\x89PNG fake", 9);
        const auto first = TempFiles::write(bytes, QStringLiteral("kelvra_teste_"), QStringLiteral(".png"));
        const auto second = TempFiles::write(bytes, QStringLiteral("kelvra_teste_"), QStringLiteral(".png"));
        QVERIFY(first && second);
        QCOMPARE(QFileInfo(*first).fileName(), QStringLiteral("kelvra_teste_1700000000123.png"));
        QCOMPARE(QFileInfo(*first).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        QVERIFY(*first != *second); // same millisecond
        QFile f(*second);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
        QFile::remove(*first);
        QFile::remove(*second);
    }

    void staleTempFilesGoFreshOnesStay()
    {
        const QString prefix = QStringLiteral("kelvra_stale_test_");
        // Three cases: old with our prefix, new with our prefix, and old with a foreign prefix.
        // Only the first may go.
        const auto old = TempFiles::write("old", prefix, QStringLiteral(".png"));
        const auto fresh = TempFiles::write("new", prefix, QStringLiteral(".png"));
        const auto other = TempFiles::write("other", QStringLiteral("alheio_"), QStringLiteral(".png"));
        QVERIFY(old && fresh && other);
        QFile oldFile(*old);
        // setFileTime needs an open file, and ReadWrite opens it without cutting its content.
        QVERIFY(oldFile.open(QIODevice::ReadWrite));
        // Two days back is well past the 24 hours given to removeStale, which judges age by the
        // modification time.
        QVERIFY(oldFile.setFileTime(QDateTime::currentDateTimeUtc().addDays(-2), QFileDevice::FileModificationTime));
        oldFile.close();
        QFile otherFile(*other);
        QVERIFY(otherFile.open(QIODevice::ReadWrite));
        QVERIFY(otherFile.setFileTime(QDateTime::currentDateTimeUtc().addDays(-2), QFileDevice::FileModificationTime));
        otherFile.close();

        QCOMPARE(TempFiles::removeStale(prefix, QStringLiteral(".png"), std::chrono::hours(24)), 1);
        QVERIFY(!QFile::exists(*old));
        QVERIFY(QFile::exists(*fresh));
        QVERIFY(QFile::exists(*other)); // not ours
        QFile::remove(*fresh);
        QFile::remove(*other);
    }

    void sharedFilesLandInTheShareFolderAndAreShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "kelvra_foco.png" << "kelvra_foco.png";
        // Each slash becomes an underscore, giving .._.._etc_kelvra.png, and then the leading dots
        // go, so the name can neither climb out of the folder nor be hidden.
        QTest::newRow("directories are cut") << "../../etc/kelvra.png" << "_.._etc_kelvra.png";
        QTest::newRow("hidden name") << ".bashrc" << "bashrc";
        // A file needs some name, so an empty one gets a fixed word.
        QTest::newRow("empty") << "" << "arquivo";
    }
    void sharedFilesLandInTheShareFolderAndAreShown()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        RecordingFileRevealer revealer;
        // Puts the recorder in place of the real revealer until the end of the scope. Declared
        // after the recorder, so it is undone while the recorder still exists.
        const ScopedSeam<FileRevealer> seam(revealer);
        PortableShareSheet sheet;
        const QByteArray bytes("conteúdo");
        KELVRA_AWAIT(done, sheet.shareFiles({ShareFile{name, QStringLiteral("image/png"), bytes}},
                                            QStringLiteral("Meu foco")));
        QCOMPARE(revealer.revealed.size(), 1);
        const QFileInfo shown(revealer.revealed.first());
        QCOMPARE(shown.absolutePath(), QFileInfo(PortableShareSheet::folder()).absoluteFilePath());
        // Either spelling of the home path will do, because the temporary folder may be reached
        // through a symbolic link.
        QVERIFY(shown.absoluteFilePath().startsWith(QFileInfo(m_home.path()).canonicalFilePath()) ||
                shown.absoluteFilePath().startsWith(m_home.path()));
        QCOMPARE(shown.fileName(), expected);
        QFile f(shown.absoluteFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Meu foco"));
        // Frees the name again; a file left behind would give a later share of the same name a
        // number.
        QFile::remove(shown.absoluteFilePath());
    }

    // A save dialog never proposes a folder that is not there: the standard folder is made,
    // and the home folder stands in when it cannot be.
    void saveDialogsProposeAFolderThatExists_data()
    {
        QTest::addColumn<int>("folder");
        QTest::addColumn<QString>("userDirs"); // the account's user-dirs.dirs line, if any
        // Empty stands for the home folder itself.
        QTest::addColumn<QString>("expected"); // under HOME
        QTest::newRow("documents, not made yet") << int(SaveFolder::documents) << "" << "Documents";
        QTest::newRow("pictures, not made yet") << int(SaveFolder::pictures) << "" << "Pictures";
        // Neither meus nor Documentos exists yet, so both levels have to be made.
        QTest::newRow("a named folder inside a missing one")
            << int(SaveFolder::documents) << "XDG_DOCUMENTS_DIR=\"$HOME/meus/Documentos\"" << "meus/Documentos";
        // The test puts a plain file named arquivo in the home folder, so no folder can be made
        // below it.
        QTest::newRow("cannot be made: home instead")
            << int(SaveFolder::documents) << "XDG_DOCUMENTS_DIR=\"$HOME/arquivo/Documentos\"" << "";
    }
    void saveDialogsProposeAFolderThatExists()
    {
        QFETCH(int, folder);
        QFETCH(QString, userDirs);
        QFETCH(QString, expected);
        const QDir home(m_home.path());
        QFile blocker(home.filePath(QStringLiteral("arquivo")));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where a folder would have to be
        blocker.close();
        QVERIFY(home.mkpath(QStringLiteral(".config")));
        QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
        // Truncated, so that each row starts from its own setting; an empty line leaves the
        // default folders in force.
        QVERIFY(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dirs.write(userDirs.toUtf8() + '\n');
        dirs.close();

        const QString proposed = proposedSaveFolder(SaveFolder(folder));
        const QString wanted = expected.isEmpty() ? QDir::homePath() : home.filePath(expected);
        QCOMPARE(QFileInfo(proposed).absoluteFilePath(), QFileInfo(wanted).absoluteFilePath());
        // The folder has to exist once the call returns, not just be named.
        QVERIFY(QFileInfo(proposed).isDir());
        if (!expected.isEmpty())
            (void)home.rmpath(expected); // what the other cases left inside stays
        // Left in place, this setting would go on redirecting the standard folders in later tests.
        QFile::remove(dirs.fileName());
        QFile::remove(blocker.fileName());
    }

    void aSecondShareKeepsTheFirstFile()
    {
        RecordingFileRevealer revealer;
        const ScopedSeam<FileRevealer> seam(revealer);
        PortableShareSheet sheet;
        const ShareFile file{QStringLiteral("kelvra_dup.png"), QStringLiteral("image/png"), "um"};
        KELVRA_AWAIT(first, sheet.shareFiles({file}, QString()));
        ShareFile again = file;
        again.bytes = "dois";
        KELVRA_AWAIT(second, sheet.shareFiles({again}, QString()));
        QCOMPARE(revealer.revealed.size(), 2);
        // The number goes before the extension, so the file keeps its type.
        QCOMPARE(QFileInfo(revealer.revealed.at(1)).fileName(), QStringLiteral("kelvra_dup (2).png"));
        QFile kept(revealer.revealed.at(0));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The first file still holds its own bytes: the second share did not write over it.
        QCOMPARE(kept.readAll(), QByteArray("um"));
        for (const QString &path : revealer.revealed)
            QFile::remove(path);
    }

    void sharedTextGoesToTheClipboard()
    {
        PortableShareSheet sheet;
        KELVRA_AWAIT(done, sheet.shareText(QStringLiteral("{\"a\": 1}"), QStringLiteral("dados.json")));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("{\"a\": 1}"));
        // The image takes the place of the text on the clipboard. Its pixels are never filled in,
        // so only the size is compared.
        QVERIFY(Clipboard::setImage(QImage(3, 2, QImage::Format_ARGB32)));
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(3, 2));
    }

    void keepAwakeRequestsAreIdempotent()
    {
        DesktopKeepAwake desktop; // no session bus here: every failure must stay inside
        // Switched off before it was ever on, then on twice and off twice: a repeated request has
        // to leave the state as it is.
        desktop.setEnabled(false);
        desktop.setEnabled(true);
        desktop.setEnabled(true);
        QVERIFY(desktop.enabled());
        desktop.setEnabled(false);
        desktop.setEnabled(false);
        QVERIFY(!desktop.enabled());
    }

private:
    // Removed with everything in it when the test object is destroyed.
    QTemporaryDir m_home;
};

KELVRA_TEST_CLASS(TestSystemServices)
#include "tst_system_services.moc"
