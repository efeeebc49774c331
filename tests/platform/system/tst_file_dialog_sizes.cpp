// Qt's file dialog lists sizes as the application's locale writes them ("1,14 KiB"), not in
// the system's C locale ("1.14 KiB"); folders keep the model's own text.

#include "platform/system/file_dialog_sizes.h"
#include "support/event_wait.h"
#include "support/multi_test.h"

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;

class TestFileDialogSizes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The default locale belongs to the whole process, so cleanupTestCase puts the C locale back
    // for whatever runs next.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void sizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("bytes") << qint64(900) << "900 bytes";
        // 1170 / 1024 is about 1.1426, shown with two decimals.
        QTest::newRow("a decimal comma") << qint64(1170) << "1,14 KiB";
        // 3 MiB and 512 KiB make 3.5 MiB, and the second decimal is still written, as a zero.
        QTest::newRow("megabytes") << qint64(3 * 1024 * 1024 + 512 * 1024) << "3,50 MiB";
    }
    void sizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, shown);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile file(folder.filePath(QStringLiteral("foto.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QByteArray(bytes, 'x')) == bytes);
        file.close();
        QDir().mkdir(folder.filePath(QStringLiteral("pasta")));

        QFileSystemModel files;
        system::LocalSizesModel sizes;
        sizes.setSourceModel(&files);
        const QModelIndex root = files.setRootPath(folder.path());
        // The model gathers its entries on a background thread, so the photo and the folder appear
        // only as events are handled.
        QVERIFY(test::waitUntil([&] { return files.rowCount(root) == 2; }));
        const QModelIndex photo = sizes.mapFromSource(files.index(file.fileName()).siblingAtColumn(system::LocalSizesModel::kSizeColumn));
        // A row can be listed before its size is known, so the text is waited for as well.
        QVERIFY(test::waitUntil([&] { return sizes.data(photo).toString() == shown; }));
        const QModelIndex sub = files.index(folder.filePath(QStringLiteral("pasta"))).siblingAtColumn(system::LocalSizesModel::kSizeColumn);
        // For a folder the proxy must hand on exactly what the source model gives, so the two are
        // compared directly.
        QCOMPARE(sizes.data(sizes.mapFromSource(sub)), files.data(sub));
    }

    void aDialogTakesIt()
    {
        QFileDialog dialog;
        // A native dialog would not draw its rows from Qt's models, so the proxy has a place only
        // in Qt's own dialog.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        system::writeSizesInLocale(&dialog);
        QVERIFY(qobject_cast<system::LocalSizesModel *>(dialog.proxyModel()));
    }
};

KELVRA_TEST_CLASS(TestFileDialogSizes)
#include "tst_file_dialog_sizes.moc"
