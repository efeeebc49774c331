// The four card actions against the recording seams and real files, the story picture
// read back from its pixels, the capture of a view, and the error mapping.

#include "core/export/capture_boundary.h"
#include "core/export/copy_card_action.h"
#include "core/export/instagram_story_action.h"
#include "core/export/save_card_action.h"
#include "core/export/story_capture_service.h"
#include "core/export/system_share_action.h"
#include "core/platform/instagram_story_share.h"
#include "export_test_support.h"
#include "platform/async/clock.h"
#include "platform/system/file_reveal.h"
#include "platform/system/save_file_dialog.h"
#include "platform/system/share_sheet.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimeZone>

using namespace kelvra;

namespace {
// The format is named, so bytes that are not a PNG give a null image instead of being read as some
// other format.
QImage decode(const QByteArray &png)
{
    return QImage::fromData(png, "PNG");
}

// Compares the three colour channels one by one and ignores alpha. The negated form with a wide
// tolerance means that at least one channel differs by more than that: red (255, 0, 0) against the
// purple (52, 18, 74) differs by 203 in red, so !near(..., 60) holds there.
bool near(QColor a, QColor b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}
} // namespace

// Drives the card actions directly, with no export page around them. Where an action would open a
// dialog, a folder or a share sheet, the test puts a recorder in its place through a ScopedSeam
// before execute() runs, awaits the result, then checks both the result and what the recorder saw.
// Clipboard and file checks use the real ones. Names that hold a time depend on a ScopedFixedClock
// that must be in force before the action reads the clock.
class TestCardShareActions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveSuggestsTheNameAndOffersTheFolder()
    {
        // The name reads the Brasília clock, whatever the machine's zone.
        const ScopedFixedClock clock(QDateTime(QDate(2026, 12, 5), QTime(9, 3, 7, 42), QTimeZone(-3 * 3600)));
        QTemporaryDir dir;
        system::RecordingSaveFileDialog dialog;
        const system::ScopedSeam<system::SaveFileDialog> dialogSeam(dialog);
        system::RecordingFileRevealer revealer;
        // Declared after its recorder, so it is destroyed first and the seam never outlives the
        // object it refers to.
        const system::ScopedSeam<system::FileRevealer> revealSeam(revealer);
        // The answer differs from the suggested name, so the checks below show that the file goes
        // where the dialog said and not where the action proposed.
        dialog.answer = dir.filePath(QStringLiteral("meu foco.png"));
        SaveCardAction action(QStringLiteral("foco_semana"));
        const QByteArray png = test::solidPng({8, 8}, Qt::yellow);

        KELVRA_AWAIT(result, action.execute(png));
        // The name is "kelvra_", the action's own name, then the date and time with padded fields:
        // 9:03:07 becomes 09-03-07, and the 42 ms are dropped.
        QCOMPARE(dialog.asked.first().suggestedName, QStringLiteral("kelvra_foco_semana_2026-12-05_09-03-07"));
        QVERIFY(result.value().success);
        QCOMPARE(result.value().message, QStringLiteral("Salvo em ") + *dialog.answer);
        QVERIFY(result.value().action);
        QCOMPARE(result.value().action->label(), QStringLiteral("Abrir pasta"));
        // The result carries the folder button as an action of its own. Nothing is revealed until
        // it is executed, and it then passes on the path of the saved file.
        result.value().action->execute();
        QCOMPARE(revealer.revealed, QStringList{*dialog.answer});
        QFile f(*dialog.answer);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file must hold the same bytes that were passed in, so the action may not decode and
        // encode the picture again.
        QCOMPARE(f.readAll(), png);
    }

    void namesFollowTheSecond()
    {
        const ScopedFixedClock clock(QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59), QTimeZone(-3 * 3600)));
        SaveCardAction action(QStringLiteral("B"));
        const QString first = action.suggestedName();
        QCOMPARE(first, QStringLiteral("kelvra_B_2026-01-31_23-59-59"));
        // 999 ms after 23:59:59.000 is still the same second, so the same action object must give
        // the same name again.
        Clock::advance(std::chrono::milliseconds(999));
        QCOMPARE(action.suggestedName(), first);
        // This millisecond completes the second, and every field from the second up to the month
        // rolls over at once: 23:59:59 on 31 January becomes 00:00:00 on 1 February. The name is
        // therefore worked out on each call and not kept from the first one.
        Clock::advance(std::chrono::milliseconds(1));
        QCOMPARE(action.suggestedName(), QStringLiteral("kelvra_B_2026-02-01_00-00-00"));
    }

    // A closed dialog and a failed write both end without success. They differ in the cancelled
    // flag and in the text, which a cancel leaves unset so that a caller can stay silent.
    void saveCancelAndFailure_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("error");
        QTest::newRow("closed dialog") << true << true << QString();
        QTest::newRow("unwritable folder") << false << false << QStringLiteral("Não foi possível salvar a imagem.");
    }
    void saveCancelAndFailure()
    {
        QFETCH(bool, cancel);
        QFETCH(bool, cancelled);
        QFETCH(QString, error);
        system::RecordingSaveFileDialog dialog;
        const system::ScopedSeam<system::SaveFileDialog> seam(dialog);
        // An answer left unset is how the recorder plays a closed dialog. The path in the other
        // case lies under /proc, where Linux lets no one create folders or files, so the write
        // fails even for root.
        if (!cancel)
            dialog.answer = QStringLiteral("/proc/kelvra-nao-pode/foco.png");
        SaveCardAction action(QStringLiteral("x"));
        KELVRA_AWAIT(result, action.execute(test::solidPng({2, 2}, Qt::red)));
        QVERIFY(!result.value().success);
        QCOMPARE(result.value().cancelled, cancelled);
        // value_or turns the missing error of a cancel into an empty string, which matches the
        // empty text in its row.
        QCOMPARE(result.value().error.value_or(QString()), error);
    }

    void copyPutsTheCardOnTheClipboard()
    {
        CopyCardAction action;
        KELVRA_AWAIT(available, action.isAvailable());
        QVERIFY(available.value());
        KELVRA_AWAIT(result, action.execute(test::solidPng({108, 192}, Qt::magenta)));
        QVERIFY(result.value().success);
        QCOMPARE(result.value().message, QStringLiteral("Imagem copiada!"));
        // The size is read back from the real clipboard, so the PNG must have been decoded into a
        // picture and not stored as plain bytes.
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(108, 192));
        // One byte that is no image must come back as a failure result with its text.
        KELVRA_AWAIT(broken, action.execute(QByteArray("x")));
        QCOMPARE(broken.value().error, QStringLiteral("Não foi possível copiar a imagem."));
    }

    void shareHandsOverTheNamedFileAndText()
    {
        system::RecordingShareSheet sheet;
        const system::ScopedSeam<system::ShareSheet> seam(sheet);
        SystemShareAction action(QStringLiteral("foco_7d"), QStringLiteral("Meu Modo Foco no Kelvra 🔥"));
        const QByteArray png = test::solidPng({4, 4}, Qt::cyan);
        KELVRA_AWAIT(result, action.execute(png));
        QVERIFY(result.value().success);
        // Success brings no message of its own here; the export page shows its general text for
        // such a result.
        QVERIFY(!result.value().message);
        QCOMPARE(sheet.calls.size(), 1);
        QCOMPARE(sheet.calls.first().text, QStringLiteral("Meu Modo Foco no Kelvra 🔥"));
        QCOMPARE(sheet.calls.first().files.size(), 1);
        // Unlike the saved file, the shared one has no date or time in its name, just the prefix,
        // the action's name and the extension.
        QCOMPARE(sheet.calls.first().files.first().name, QStringLiteral("kelvra_foco_7d.png"));
        QCOMPARE(sheet.calls.first().files.first().mimeType, QStringLiteral("image/png"));
        QCOMPARE(sheet.calls.first().files.first().bytes, png);

        // The same action is run again with the recorder set to fail, and the failure must arrive
        // as a text in the result.
        sheet.fails = true;
        KELVRA_AWAIT(failed, action.execute(png));
        QCOMPARE(failed.value().error, QStringLiteral("Não foi possível compartilhar."));
    }

    // The share names what it does on each kind of system.
    void shareSaysWhatTheSystemDoes_data()
    {
        QTest::addColumn<bool>("systemSheet");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("description");
        QTest::newRow("a share sheet of the system's own") << true << "Compartilhar" << "Abre o menu de compartilhar do sistema";
        QTest::newRow("none: the folder") << false << "Mostrar na pasta"
                                          << "Sem menu de compartilhar neste sistema: grava em Imagens/Kelvra e abre a pasta";
    }
    void shareSaysWhatTheSystemDoes()
    {
        QFETCH(bool, systemSheet);
        system::RecordingShareSheet sheet;
        // The label and the description follow this flag of the installed sheet, so it is set
        // before either is read.
        sheet.systemSheet = systemSheet;
        const system::ScopedSeam<system::ShareSheet> seam(sheet);
        const SystemShareAction action(QStringLiteral("carta"), {});
        QTEST(action.label(), "label");
        QTEST(action.description(), "description");
    }

    // The card is scaled to 1080 - 2 * 108 = 864 px wide and centred vertically. A 1080 × 1920
    // card becomes 1536 px tall, so it runs from (1920 - 1536) / 2 = 192 to 1728. A 400 × 200 card
    // is enlarged to 864 × 432 and runs from 744 to 1176.
    void storyGeometryReadFromPixels_data()
    {
        QTest::addColumn<QSize>("card");
        QTest::addColumn<int>("top");    // first row of the card on the story
        QTest::addColumn<int>("bottom"); // first row below it
        QTest::newRow("a story card") << QSize(1080, 1920) << 192 << 1728;
        QTest::newRow("a card wider than tall") << QSize(400, 200) << 744 << 1176;
    }
    void storyGeometryReadFromPixels()
    {
        QFETCH(QSize, card);
        QFETCH(int, top);
        QFETCH(int, bottom);
        const QColor red(Qt::red);
        const QImage story = InstagramStoryAction::composeStory(test::solidPng(card, red));
        QCOMPARE(story.size(), QSize(1080, 1920));
        // Both rows give 960, the middle of the story, so the left and right edges are probed well
        // away from the card's corners.
        const int mid = (top + bottom) / 2;
        // Edge pixels may be blended by the smooth scaling; one pixel in from each edge
        // is the card, one pixel out is the ground.
        QVERIFY(near(story.pixel(109, mid), red));
        // The card covers columns 108 to 971 (108 + 864 = 972 is the first one past it), so 970 is
        // inside and 973 is outside.
        QVERIFY(near(story.pixel(970, mid), red));
        QVERIFY(!near(story.pixel(106, mid), red, 60)); // 108 px of margin each side
        QVERIFY(!near(story.pixel(973, mid), red, 60));
        QVERIFY(near(story.pixel(540, top + 1), red));
        QVERIFY(!near(story.pixel(540, top - 2), red, 60));
        QVERIFY(near(story.pixel(540, bottom - 2), red));
        QVERIFY(!near(story.pixel(540, bottom + 1), red, 60));
        // The gradient: purple at the top edge, the page colour at the bottom edge.
        QVERIFY(near(story.pixel(10, 0), QColor(0xFF34124A), 4));
        // Column 10 lies in the side margin and the rows are the first and the last, so the card
        // cannot cover these samples.
        QVERIFY(near(story.pixel(10, 1919), QColor(0xFF1A1A1A), 4));
        // Bytes that do not decode give a null story, which the caller has to check for.
        QVERIFY(InstagramStoryAction::composeStory(QByteArray("no image")).isNull());
    }

    void storyEndsWithTheFailureTextAndKeepsItsFile()
    {
        // This action puts the clock's milliseconds since the epoch into its file name, so the
        // fixed instant makes the path below predictable.
        const ScopedFixedClock clock(QDateTime::fromMSecsSinceEpoch(1'734'111'222'333, Qt::UTC));
        InstagramStoryAction action;
        KELVRA_AWAIT(available, action.isAvailable());
        QVERIFY(!available.value()); // the desktop has no story editor: never offered here
        // execute() is called although the action reports itself unavailable, to reach the path
        // where opening the editor fails after the picture was written.
        KELVRA_AWAIT(result, action.execute(test::solidPng({1080, 1920}, Qt::white)));
        QVERIFY(!result.value().success);
        QCOMPARE(result.value().error, QStringLiteral("Não foi possível abrir o Instagram."));
        const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("kelvra_carta_1734111222333.png"));
        // The file outlives the failure, and it holds the composed story. The test removes it
        // afterwards because the action does not.
        QVERIFY(QFile::exists(path));
        QCOMPARE(QImage(path).size(), QSize(1080, 1920));
        QFile::remove(path);
    }

    // Two platform codes have texts of their own. Any other code, and an error of a different
    // type, falls back to the general text about opening the app.
    void storyErrorsMapToTheirTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("not installed") << 0 << QStringLiteral("Instagram não está instalado neste aparelho.");
        QTest::newRow("file provider") << 1 << QStringLiteral("Não foi possível preparar a imagem para compartilhar.");
        QTest::newRow("another platform code") << 2 << QStringLiteral("Não foi possível abrir o Instagram.");
        QTest::newRow("unsupported here") << 3 << QStringLiteral("Não foi possível abrir o Instagram.");
    }
    void storyErrorsMapToTheirTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        std::exception_ptr error;
        // The rows carry a number and the exception is built here, wrapped without being thrown,
        // in the form that mapError() takes.
        switch (kind) {
        case 0: error = std::make_exception_ptr(PlatformError(QStringLiteral("INSTAGRAM_NOT_INSTALLED"), {})); break;
        case 1: error = std::make_exception_ptr(PlatformError(QStringLiteral("FILE_PROVIDER_ERROR"), {})); break;
        case 2: error = std::make_exception_ptr(PlatformError(QStringLiteral("OTHER"), {})); break;
        default: error = std::make_exception_ptr(UnsupportedOperation("x")); break;
        }
        QCOMPARE(InstagramStoryAction::mapError(error), text);
    }

    void captureRendersTheBoundaryAtTheRatio()
    {
        auto *card = new test::SampleStoryCard;
        // The logical size times the ratio gives the picture: 400 * 2.7 = 1080 and 1920 / 2.7 *
        // 2.7 = 1920. The height is about 711.11, so it has to stay a fraction; rounding it to 711
        // would give 1919.7 rows.
        CaptureBoundary boundary(card, QSizeF(400, 1920 / 2.7));
        KELVRA_AWAIT(bytes, StoryCaptureService::captureBytes(&boundary, 2.7));
        // The awaited value is itself optional: no bytes means that there was nothing to capture,
        // which is not an exception.
        QVERIFY(bytes.value());
        const QImage image = decode(*bytes.value());
        QCOMPARE(image.size(), QSize(1080, 1920));
        QVERIFY(near(image.pixel(5, 5), QColor(0xFF34124A), 8));
        QCOMPARE(card->responsiveWidth, 0.0); // the neutral environment: no window to read

        // A missing boundary and one with an empty size are both answered with no bytes. The
        // export page turns that into its capture failure toast.
        KELVRA_AWAIT(none, StoryCaptureService::captureBytes(nullptr, 3));
        QVERIFY(!none.value());
        CaptureBoundary empty(new QWidget, QSizeF(0, 0));
        KELVRA_AWAIT(nothing, StoryCaptureService::captureBytes(&empty, 3));
        QVERIFY(!nothing.value());
    }

    // The PNG gives back the rendered picture exactly: an opaque one as three channels, one
    // with a single see-through pixel (in its last row, after opaque rows) with its alpha.
    void pngKeepsThePicture_data()
    {
        QTest::addColumn<int>("clearRow"); // -1: opaque
        QTest::newRow("opaque") << -1;
        QTest::newRow("last pixel half clear") << 299;
        QTest::newRow("first pixel clear") << 0;
    }
    void pngKeepsThePicture()
    {
        QFETCH(int, clearRow);
        QImage image(200, 300, QImage::Format_ARGB32_Premultiplied);
        // All three channels vary from pixel to pixel, so swapped channels or shifted rows would
        // show. x stays below 200 and needs no wrap, while y reaches 299 and does.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x, y % 256, (x * y) % 256));
        // setPixel() stores the raw value in this format, so colours must already be
        // premultiplied: (200, 100, 50) at alpha 128 is stored as (100, 50, 25). The opaque case,
        // -1, takes neither branch.
        if (clearRow == 0)
            image.setPixel(0, 0, qRgba(0, 0, 0, 0));
        else if (clearRow > 0)
            image.setPixel(199, clearRow, qPremultiply(qRgba(200, 100, 50, 128)));
        image.setDevicePixelRatio(3);
        const QByteArray png = StoryCaptureService::encodePng(image);
        const QImage back = decode(png);
        QCOMPARE(back.size(), image.size());
        // Row 299 holds its clear pixel at the very end, so an encoder that stops looking for
        // alpha early would drop the channel and fail here.
        QCOMPARE(back.hasAlphaChannel(), clearRow >= 0);
        QImage want = image;
        want.setDevicePixelRatio(1); // a PNG carries no pixel ratio
        QCOMPARE(back.convertToFormat(QImage::Format_ARGB32_Premultiplied), want);
    }
};

// The .moc file included next holds the meta-object code that Q_OBJECT needs when the class is
// declared in a .cpp file.
KELVRA_TEST_CLASS(TestCardShareActions)
#include "tst_card_share_actions.moc"
