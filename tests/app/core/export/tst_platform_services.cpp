// Saving through the dialog seam into real folders, the image clipboard, the temporary
// story file and the story hand-off this system does not have.

#include "core/platform/gallery_saver.h"
#include "core/platform/image_clipboard.h"
#include "core/platform/instagram_story_share.h"
#include "core/platform/keyboard_dismiss_handler.h"
#include "core/platform/wakelock_handler.h"
#include "export_test_support.h"
#include "platform/async/clock.h"
#include "platform/system/file_reveal.h"
#include "platform/system/keep_awake.h"
#include "platform/system/save_file_dialog.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>

using namespace kelvra;

// Where a recording double stands in for a system service, it is declared before the ScopedSeam
// built on it. Locals are destroyed in reverse order, so the seam goes first and the double
// outlives it. Keep that order when adding a case.
class TestPlatformServices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveOutcomes_data()
    {
        QTest::addColumn<QString>("answer"); // "-": the dialog was closed; "~": unwritable folder
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("a chosen path is written") << "foco.png" << true << false;
        QTest::newRow("a closed dialog cancels") << "-" << false << true;
        QTest::newRow("a blank path cancels") << "   " << false << true;
        QTest::newRow("a folder that does not exist fails") << "~" << false << false;
    }
    void saveOutcomes()
    {
        QFETCH(QString, answer);
        QFETCH(bool, saved);
        QFETCH(bool, cancelled);
        QTemporaryDir dir;
        system::RecordingSaveFileDialog dialog;
        const system::ScopedSeam<system::SaveFileDialog> seam(dialog);
        // Turns the row's marker into the dialog's answer. "foco.png" becomes a path inside the
        // temporary folder, "~" a path below folders that are not created here, and "-" leaves the
        // answer unset. The blank answer is passed on untouched, because joining "   " to the
        // folder would make it a real path and the cancel would not be exercised.
        if (answer == QLatin1String("~"))
            dialog.answer = dir.filePath(QStringLiteral("nao/existe/foco.png"));
        else if (answer != QLatin1String("-"))
            dialog.answer = answer.trimmed().isEmpty() ? answer : dir.filePath(answer);
        const QByteArray png = test::solidPng({4, 4}, Qt::red);

        KELVRA_AWAIT(result, GallerySaver::saveImageBytes(png, QStringLiteral("kelvra_foco_1")));
        QCOMPARE(result.value().isSuccess, saved);
        QCOMPARE(result.value().isCancelled, cancelled);
        // Asked once in all four rows, the failing one included, so an unwritable path does not
        // bring the dialog up again. The suggested name carries no ".png"; the extension travels
        // in its own field.
        QCOMPARE(dialog.asked.size(), 1);
        QCOMPARE(dialog.asked.first().suggestedName, QStringLiteral("kelvra_foco_1"));
        QCOMPARE(dialog.asked.first().extension, QStringLiteral("png"));
        QCOMPARE(dialog.asked.first().mimeType, QStringLiteral("image/png"));
        if (saved) {
            QCOMPARE(result.value().path, dialog.answer);
            // The answer is an optional, and dereferencing it is valid only in this branch: the
            // row that saves has set it, while the "-" row has not.
            QFile f(*dialog.answer);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), png);
        } else {
            QVERIFY(!result.value().path);
        }
    }

    void revealGoesToTheFileManagerSeam()
    {
        system::RecordingFileRevealer revealer;
        const system::ScopedSeam<system::FileRevealer> seam(revealer);
        // The apostrophe has to arrive as written, with no quoting or escaping added on the way to
        // the seam.
        GallerySaver::revealSavedFile(QStringLiteral("/tmp/O'Brien/kelvra.png"));
        QCOMPARE(revealer.revealed, QStringList{QStringLiteral("/tmp/O'Brien/kelvra.png")});
    }

    void copyPngPutsTheImageOnTheClipboard()
    {
        KELVRA_AWAIT(supported, ImageClipboard::isSupported());
        QVERIFY(supported.value());
        KELVRA_AWAIT(copied, ImageClipboard::copyPng(test::solidPng({30, 20}, Qt::blue)));
        QVERIFY(copied.value());
        const QImage pasted = QGuiApplication::clipboard()->image();
        QCOMPARE(pasted.size(), QSize(30, 20));
        QCOMPARE(QColor(pasted.pixel(5, 5)), QColor(Qt::blue));

        // Bytes that do not decode as a PNG give a false value, not a failed task, so the result
        // is read the same way as for a good copy.
        KELVRA_AWAIT(refused, ImageClipboard::copyPng(QByteArray("not a png")));
        QVERIFY(!refused.value());
    }

    void tempPngIsNamedAndKept()
    {
        // The file name is built from the clock: 1733000000000 ms since the epoch turns up as its
        // digits. Without the fixed clock the name could not be compared with a constant.
        const ScopedFixedClock clock(QDateTime::fromMSecsSinceEpoch(1'733'000'000'000, Qt::UTC));
        const QByteArray png = test::solidPng({2, 2}, Qt::green);
        KELVRA_AWAIT(path, InstagramStoryShare::writeTempPngFile(png));
        QCOMPARE(QFileInfo(path.value()).fileName(), QStringLiteral("kelvra_carta_1733000000000.png"));
        QFile f(path.value());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), png);
        // Closed before it is removed, since Windows refuses to delete an open file. The writer
        // leaves the file on disk, so the test clears it away.
        f.close();
        QFile::remove(path.value());
    }

    void storyHandOffIsUnsupportedHere()
    {
        // Failure is the expected result here, so the task goes through runTask, whose outcome can
        // be asked for its error text.
        auto run = InstagramStoryShare::shareToStory(QStringLiteral("/tmp/x.png"));
        auto outcome = test::runTask(std::move(run));
        QVERIFY(outcome.failed());
        QCOMPARE(outcome.error(), QStringLiteral("Compartilhar no Instagram Stories só é suportado no Android."));
    }

    void wakelockFollowsTheLastRequest()
    {
        system::RecordingKeepAwake keepAwake;
        const system::ScopedSeam<system::KeepAwake> seam(keepAwake);
        // Of these calls only two flip the state: the first enable and the last disable, hence 2
        // changes. Requests are not counted, so one disable ends two enables.
        WakelockHandler::disable();
        WakelockHandler::enable();
        WakelockHandler::enable();
        QVERIFY(keepAwake.enabled());
        WakelockHandler::disable();
        QVERIFY(!keepAwake.enabled());
        QCOMPARE(keepAwake.changes, 2);
    }

    void keyboardDismissShowsItsChildUnchanged()
    {
        // The handler becomes the label's parent, as checked below, and so deletes it; the label
        // must come from the heap and needs no delete here.
        auto *label = new QLabel(QStringLiteral("E-mail"));
        KeyboardDismissHandler handler(label);
        handler.resize(300, 80);
        handler.show();
        QCOMPARE(label->parentWidget(), &handler);
        // The child fills the handler from corner to corner, 300 by 80 with no margin, and the
        // size hint below shows that nothing is added around it.
        QCOMPARE(label->geometry(), handler.rect());
        QCOMPARE(handler.sizeHint(), label->sizeHint());
    }
};

KELVRA_TEST_CLASS(TestPlatformServices)
#include "tst_platform_services.moc"
