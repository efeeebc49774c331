// The result card and its share sheet: the card rendered at 1080 × 1920 and sampled
// (ring, pills, dots), the form the sheet takes by window width, and the actions run
// through the save, clipboard and share seams, one at a time, with their toasts.

#include "core/export/capture_boundary.h"
#include "core/export/story_capture_service.h"
#include "core/qr/kelvra_qr_code.h"
#include "core/services/pdf/models/pdf_web_address.h"
#include "core/widgets/desktop_dialog.h"
#include "features/screens/simulations/widgets/home/sim_tappable.h"
#include "features/screens/simulations/widgets/results/result_share_card.h"
#include "features/screens/simulations/widgets/results/result_share_sheet.h"
#include "platform/async/async.h"
#include "platform/system/clipboard.h"
#include "platform/system/save_file_dialog.h"
#include "platform/system/share_sheet.h"
#include "result_test_support.h"
#include "support/event_wait.h"
#include "support/multi_test.h"
#include "support/published_backend.h"
#include "support/snapshot.h"
#include "support/toast_log.h"

#include <QTemporaryDir>
#include <QtMath>
#include <QtTest>
#include <memory>

using namespace kelvra;

namespace {
constexpr char kPodiumResult[] = R"({"score_pct": 85, "medal": "gold", "xp_earned": 40, "room_title": "Revisão de Física",
    "standing": {"rank": 1, "ranked_total": 3, "podium": []}})";

QPoint cardPoint(QPointF logical)
{
    return (logical * ResultShareSheet::kCaptureRatio).toPoint();
}

// A point on the ring's stroke at an angle clockwise from twelve o'clock.
QPointF ringPoint(const QRectF &ring, qreal degrees)
{
    const qreal radius = ring.width() / 2 - 7;
    const qreal a = qDegreesToRadians(degrees);
    return ring.center() + QPointF(radius * std::sin(a), -radius * std::cos(a));
}

bool shareNear(QColor got, QColor want, int slack = 12)
{
    return qAbs(got.red() - want.red()) <= slack && qAbs(got.green() - want.green()) <= slack && qAbs(got.blue() - want.blue()) <= slack;
}

struct SheetWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    ResultShareSheet *sheet = nullptr;
    std::unique_ptr<test::ToastLog> toasts;

    explicit SheetWindow(const SimulationResultModel &result, const QUrl &site = QUrl(QStringLiteral("https://kelvra.test")))
    {
        window->resize(390, 844);
        sheet = new ResultShareSheet(result, false, site, 844, window.get());
        sheet->setGeometry(0, 0, 390, 844);
        window->show();
        toasts = std::make_unique<test::ToastLog>(window.get());
    }
    [[nodiscard]] bool resolved() const
    {
        return test::waitUntil([this] { return sheet->availableLabels().has_value(); });
    }
};
} // namespace

class TestResultShare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(test::loadResultAssets()); }

    // The card at three times its size: the ring in the score band up to its share and
    // the faint track after it, the gold pills, one dot per question by outcome.
    void cardPixels()
    {
        SheetWindow w(test::resultWith(kPodiumResult, "rrrrrrrrw-"));
        ResultShareCard *card = w.sheet->card();
        QVERIFY(card);
        const QImage image = StoryCaptureService::renderImage(w.sheet->boundary(), ResultShareSheet::kCaptureRatio);
        QCOMPARE(image.size(), QSize(1080, 1920));
        const QRectF ring = card->ringBox();
        QVERIFY(shareNear(image.pixelColor(cardPoint(ringPoint(ring, 0))), QColor(0xFF4CAF50)));
        QVERIFY(shareNear(image.pixelColor(cardPoint(ringPoint(ring, 270))), QColor(0xFF4CAF50)));
        const QColor track = image.pixelColor(cardPoint(ringPoint(ring, 330)));
        QVERIFY2(!shareNear(track, QColor(0xFF4CAF50), 60), qPrintable(track.name()));
        QCOMPARE(card->pillBoxes().size(), 3);
        for (const QRectF &pill : card->pillBoxes()) {
            const QColor inside = image.pixelColor(cardPoint(QPointF(pill.right() - 5, pill.center().y())));
            QVERIFY2(inside.red() > inside.blue(), qPrintable(inside.name()));
        }
        const QList<QRectF> dots = card->dotBoxes();
        QCOMPARE(dots.size(), 10);
        QCOMPARE(dots.first().width(), 18.0);
        QVERIFY(shareNear(image.pixelColor(cardPoint(dots.at(0).center())), QColor(0xFF4CAF50), 2));
        QVERIFY(shareNear(image.pixelColor(cardPoint(dots.at(8).center())), QColor(0xFFEF5350), 2));
        const QColor blank = image.pixelColor(cardPoint(dots.at(9).center()));
        QVERIFY2(!shareNear(blank, QColor(0xFF4CAF50), 60) && !shareNear(blank, QColor(0xFFEF5350), 60), qPrintable(blank.name()));
        QCOMPARE(card->addressText(), QStringLiteral("kelvra.test"));
        QCOMPARE(card->qrCode()->options().data, QStringLiteral("https://kelvra.test"));
        test::saveSnapshot(card, QStringLiteral("result-card"));
    }

    // With the embedded backend there is no site to print: the card names no address and
    // carries no code, and the part of the capture where the address stood is bare.
    void withoutASiteTheCardPointsNowhere()
    {
        const test::ScopedPublishedBackend published(QStringLiteral("http://127.0.0.1:35549"));
        QVERIFY(PdfWebAddress::fromBuild().isEmpty());
        SheetWindow w(test::resultWith(kPodiumResult, "rrrrrrrrw-"), QUrl(PdfWebAddress::fromBuild().httpsUrl));
        ResultShareCard *card = w.sheet->card();
        QVERIFY(card);
        QCOMPARE(card->addressText(), QString());
        QVERIFY(!card->qrCode()->isVisibleTo(card));
        test::saveSnapshot(card, QStringLiteral("result-card-no-site"));
    }

    // A result without a score shows an empty ring: the track all round.
    void emptyRing()
    {
        SheetWindow w(test::resultOf(R"({"total": 5})"));
        const QImage image = StoryCaptureService::renderImage(w.sheet->boundary(), ResultShareSheet::kCaptureRatio);
        const QRectF ring = w.sheet->card()->ringBox();
        for (qreal a : {0.0, 90.0, 180.0, 270.0}) {
            const QColor c = image.pixelColor(cardPoint(ringPoint(ring, a)));
            QVERIFY2(!shareNear(c, QColor(0xFFEF5350), 60), qPrintable(c.name()));
        }
        QVERIFY(w.sheet->card()->pillBoxes().isEmpty());
    }

    // Below 700 px a bottom sheet with two columns; from 700 a dialog with one. The preview
    // takes the height its form asks for, 9 : 16, and all of it shows: in the sheet above
    // the tiles, in the dialog smaller when the dialog's height cap leaves less room (and
    // back to its full height when the window grows).
    void formByWidth_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("previewHeight"); // 0: fitted below what the form asks for
        QTest::newRow("699 sheet") << QSize(699, 844) << false << 473;
        QTest::newRow("390 sheet") << QSize(390, 844) << false << 473;
        QTest::newRow("700 dialog under its cap") << QSize(700, 844) << true << 0;
        QTest::newRow("1024x768 dialog under its cap") << QSize(1024, 768) << true << 0;
        QTest::newRow("1440x1100 dialog") << QSize(1440, 1100) << true << 600;
    }
    void formByWidth()
    {
        QFETCH(QSize, window);
        QFETCH(bool, wide);
        QFETCH(int, previewHeight);
        QWidget host;
        host.resize(window);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        fireAndForget(ResultShareSheet::show(&host, test::resultOf(kPodiumResult)), "test share sheet");
        ResultShareSheet *sheet = nullptr;
        QVERIFY(test::waitUntil([&] { return (sheet = host.findChild<ResultShareSheet *>()) && sheet->availableLabels(); }));
        QCOMPARE(sheet->wide(), wide);
        QCOMPARE(host.findChild<DesktopDialog *>() != nullptr, wide);
        QVERIFY(sheet->actionTile(QStringLiteral("Salvar PNG")));
        QWidget *preview = sheet->preview();
        const int asked = ResultShareSheet::previewSize(wide, window.height()).height();
        QVERIFY(test::waitUntil([&] { return preview->visibleRegion().boundingRect() == preview->rect(); }));
        if (previewHeight > 0)
            QCOMPARE(preview->height(), previewHeight);
        else
            QVERIFY2(preview->height() < asked, qPrintable(QString::number(preview->height())));
        QCOMPARE(preview->width(), int(std::lround(preview->height() * 9.0 / 16.0)));
        const QRect shown(preview->mapTo(&host, QPoint()), preview->size());
        QVERIFY(host.rect().contains(shown));
        const QList<SimTappable *> tiles = sheet->actionTiles();
        QVERIFY(tiles.size() >= 2);
        if (!wide) {
            QCOMPARE(tiles.at(0)->geometry().top(), tiles.at(1)->geometry().top());
            QVERIFY(shown.bottom() < tiles.at(0)->mapTo(&host, QPoint()).y());
        }
        test::saveSnapshot(&host, QStringLiteral("result-share-%1x%2").arg(window.width()).arg(window.height()));
        if (wide && previewHeight == 0) {
            host.resize(window.width(), 1100);
            QVERIFY(test::waitUntil([&] { return preview->height() == asked; }));
        }
    }

    // Each action through its seam, with the toast it ends in; a cancelled save shows nothing.
    void actions_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("toast");
        QTest::newRow("save") << "Salvar PNG" << false << "ok: Salvo em ";
        QTest::newRow("save cancelled") << "Salvar PNG" << true << "";
        QTest::newRow("copy") << "Copiar imagem" << false << "ok: Imagem copiada!";
        QTest::newRow("share") << "Compartilhar" << false << "ok: Pronto!";
    }
    void actions()
    {
        QFETCH(QString, label);
        QFETCH(bool, cancel);
        QFETCH(QString, toast);
        QTemporaryDir dir;
        system::RecordingSaveFileDialog dialog;
        if (!cancel)
            dialog.answer = dir.filePath(QStringLiteral("carta.png"));
        system::ScopedSeam<system::SaveFileDialog> saveSeam(dialog);
        system::RecordingClipboard clipboard;
        system::ScopedSeam<system::ClipboardBackend> clipSeam(clipboard);
        system::RecordingShareSheet share;
        system::ScopedSeam<system::ShareSheet> shareSeam(share);
        SheetWindow w(test::resultWith(kPodiumResult, "rrw"));
        QVERIFY(w.resolved());
        QVERIFY(w.sheet->actionTile(label));
        test::tapWidget(w.sheet->actionTile(label));
        QCOMPARE(w.sheet->running().value_or(QString()), label);
        QVERIFY(test::waitUntil([&] { return !w.sheet->running(); }));
        if (toast.isEmpty()) {
            QVERIFY(w.toasts->shown.isEmpty());
            QCOMPARE(dialog.asked.size(), 1);
            return;
        }
        QVERIFY(test::waitUntil([&] { return !w.toasts->shown.isEmpty(); }));
        QVERIFY2(w.toasts->shown.first().startsWith(toast), qPrintable(w.toasts->shown.join('|')));
        if (label == QLatin1String("Salvar PNG")) {
            QCOMPARE(dialog.asked.first().suggestedName.left(13), QStringLiteral("kelvra_carta_"));
            QCOMPARE(QImage(*dialog.answer).size(), QSize(1080, 1920));
        } else if (label == QLatin1String("Copiar imagem")) {
            QCOMPARE(clipboard.images, 1);
        } else {
            QCOMPARE(share.calls.size(), 1);
            QCOMPARE(share.calls.first().text, QString::fromUtf8(ResultShareSheet::kShareText));
            QCOMPARE(share.calls.first().files.first().mimeType, QStringLiteral("image/png"));
        }
    }

    // While one action runs every tile ignores taps and the running one spins; a sheet
    // hidden meanwhile shows no toast afterwards.
    void oneAtATime()
    {
        system::RecordingClipboard clipboard;
        system::ScopedSeam<system::ClipboardBackend> clipSeam(clipboard);
        system::RecordingShareSheet share;
        system::ScopedSeam<system::ShareSheet> shareSeam(share);
        SheetWindow w(test::resultWith(kPodiumResult, "rrw"));
        QVERIFY(w.resolved());
        test::tapWidget(w.sheet->actionTile(QStringLiteral("Compartilhar")));
        QVERIFY(w.sheet->running());
        for (SimTappable *tile : w.sheet->actionTiles())
            QVERIFY(!tile->isTapEnabled());
        test::tapWidget(w.sheet->actionTile(QStringLiteral("Copiar imagem")));
        w.sheet->hide();
        QVERIFY(test::waitUntil([&] { return share.calls.size() == 1 && !w.sheet->running(); }));
        QCOMPARE(clipboard.images, 0);
        QVERIFY(w.toasts->shown.isEmpty());
    }
};

KELVRA_TEST_CLASS(TestResultShare)
#include "tst_result_share.moc"
