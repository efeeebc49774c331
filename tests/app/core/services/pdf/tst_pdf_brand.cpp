/*
 * Checks the brand parts of the PDFs: the logo's geometry, its printed pixels, the embedded
 * Poppins faces and the failure of a load without assets. Fonts and brand are loaded as tasks from
 * the current data folder, and logoDocument turns the loaded bytes into a one-section PDF on a
 * worker thread. One test renders that PDF and sorts its pixels by colour and place, another hands
 * it to the pdffonts tool. The data folder is a setting of the whole process, so it is set again
 * before each test.
 */
#include "core/app/app_paths.h"
#include "core/services/pdf/models/pdf_fonts.h"
#include "core/services/pdf/services/pdf_asset_bundle.h"
#include "core/services/pdf/services/pdf_brand_loader.h"
#include "core/services/pdf/services/pdf_font_loader.h"
#include "core/services/pdf/widgets/pdf_branding_logo.h"
#include "platform/documents/pdf_document.h"
#include "platform/documents/pdf_paragraph.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace kelvra;
using namespace kelvra::documents;

namespace {

// Also the offset between the page and the logo's own coordinates: the pixel test takes it away
// from a page position before comparing with the geometry, which starts at the logo's corner.
constexpr qreal kBrandMargin = 40;
// Red exceeds blue by 151 (236 against 85) and blue is below green, so the pixel test can tell
// this tint from the icon's ground with wide limits.
const QColor kGold(0xEC, 0xC8, 0x55);

// A page with the logo at its top-left corner, made on a worker from the loaded bytes.
QByteArray logoDocument(const PdfFontBytes &fonts, const PdfBrand &brand, qreal size, bool withText)
{
    QByteArray bytes;
    // The lambda holds references to the arguments and to bytes, which is sound only because this
    // function waits for the thread before it returns.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        const PdfFonts pdfFonts = PdfFonts::fromBytes(fonts);
        PdfSection section;
        section.format = PdfPageFormat::a4(QMarginsF(kBrandMargin, kBrandMargin, kBrandMargin, kBrandMargin));
        section.body.push_back(pdfBrandingLogo(brand, kGold, size));
        if (withText) {
            PdfTextStyle medium;
            medium.font = pdfFonts.medium;
            PdfTextStyle semi;
            semi.font = pdfFonts.semiBold;
            PdfTextStyle italic;
            // The two italic styles set flags and no font of their own, so the face they print in
            // is left to the theme made from the same fonts.
            italic.italic = true;
            PdfTextStyle boldItalic;
            boldItalic.bold = true;
            boldItalic.italic = true;
            section.body.push_back(std::make_shared<PdfParagraph>(
                QList<PdfTextRun>{{QStringLiteral("Regular "), {}, {}},
                                  {QStringLiteral("Médio "), medium, {}},
                                  {QStringLiteral("Seminegrito "), semi, {}},
                                  {QStringLiteral("Itálico "), italic, {}},
                                  {QStringLiteral("Negrito itálico"), boldItalic, {}}},
                pdfFonts.theme()));
        }
        PdfDocument document({QStringLiteral("Logo"), {}, QStringLiteral("Kelvra")});
        document.addSection(section);
        bytes = document.save();
    }));
    worker->start();
    worker->wait();
    return bytes;
}

} // namespace

class TestPdfBrand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test, not once: missingAssetsFailTheLoad points the folder at an empty
    // place, and a test after it would otherwise find no assets.
    void init() { AppPaths::setDataFolder(test::buildPath(u"bin/data")); }

    void logoProportions()
    {
        const auto g = PdfBrandingLogoGeometry::forSize(26);
        QCOMPARE(g.icon.size(), QSizeF(26, 26));
        // At size 26 the gap is 0.27 of the size (7.02) and the word-mark's height 0.62 of it
        // (16.12). The width gets a looser limit because 58.14 is a rounded figure.
        QVERIFY(qAbs(g.gap - 7.02) < 1e-9);
        QVERIFY(qAbs(g.wordmark.height() - 16.12) < 1e-9);
        QVERIFY(qAbs(g.wordmark.width() - 58.14) < 0.01);
        QCOMPARE(g.wordmark.left(), g.icon.right() + g.gap);
        QCOMPARE(g.wordmark.center().y(), g.icon.center().y());
    }

    // The logo printed at 26: the icon's square at the left, the word-mark beside it in the
    // tint, read from a render of the page at 4 pixels a point.
    void logoPrintsIconAndTintedWordmark()
    {
        const auto fonts = test::runTask(loadPdfFontBytes());
        const auto brand = test::runTask(loadPdfBrand());
        QVERIFY2(!fonts.failed() && !brand.failed(), qPrintable(fonts.error() + brand.error()));
        QVERIFY(!brand.value().iconSvg.left(200).contains("width="));
        QBuffer buffer;
        // The data must be set before the buffer is opened. The buffer is declared before the
        // QPdfDocument that reads from it, so it is also destroyed after it.
        buffer.setData(logoDocument(fonts.value(), brand.value(), 26, false));
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument pdf;
        pdf.load(&buffer);
        QCOMPARE(pdf.pageCount(), 1);
        constexpr int kScale = 4;
        QImage page((pdf.pagePointSize(0) * kScale).toSize(), QImage::Format_RGB32);
        // The render is drawn over white, so that unprinted paper counts as white even where the
        // rendered image is transparent.
        page.fill(Qt::white);
        QPainter(&page).drawImage(0, 0, pdf.render(0, page.size()));
        const auto g = PdfBrandingLogoGeometry::forSize(26);
        QRect purple;  // the icon's ground
        QRect gold;     // right of the gap
        QRect gap;      // anything between the two pictures
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                if (c.lightness() > 245)
                    continue;
                // Turns a pixel column into logo coordinates: column 160 is 160 / 4 - 40 = 0, the
                // icon's left edge.
                const qreal px = qreal(x) / kScale - kBrandMargin;
                // Half a point, two pixels, is left out at either side so that soft edges do not
                // count as ink in the gap.
                if (px > g.icon.right() + 0.5 && px < g.wordmark.left() - 0.5)
                    gap |= QRect(x, y, 1, 1);
                // Purple is collected wherever it appears, so a stray purple pixel to the right
                // stretches the box and fails the limit at the icon's right edge. Gold counts only
                // from the word-mark's left edge on.
                if (c.blue() > c.green() + 30)
                    purple |= QRect(x, y, 1, 1);
                else if (px >= g.wordmark.left() - 0.5 && c.red() > c.blue() + 40)
                    gold |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY(gap.isEmpty());
        QVERIFY(!purple.isEmpty() && purple.right() / qreal(kScale) - kBrandMargin <= g.icon.right() + 0.5);
        // An edge limit alone would pass for a tiny mark. The icon's ground must also span more
        // than 20.8 of its 26 points, and the gold more than nine tenths of the word-mark's width.
        QVERIFY(purple.width() / qreal(kScale) > 0.8 * g.icon.width());
        QVERIFY(!gold.isEmpty() && gold.width() / qreal(kScale) > 0.9 * g.wordmark.width());
        QVERIFY(gold.right() / qreal(kScale) - kBrandMargin <= g.wordmark.right() + 0.5);
    }

    void poppinsFacesAreEmbedded()
    {
        const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
        if (pdffonts.isEmpty())
            QSKIP("pdffonts (poppler-utils) is not installed");
        const auto fonts = test::runTask(loadPdfFontBytes());
        const auto brand = test::runTask(loadPdfBrand());
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("brand.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(logoDocument(fonts.value(), brand.value(), 26, true));
        // Closed before the tool starts, so that all bytes are on disk when another process reads
        // them.
        file.close();
        QProcess proc;
        proc.start(pdffonts, {file.fileName()});
        QVERIFY(proc.waitForFinished(30000));
        QStringList faces;
        // The first two rows of the tool's table are its headings and the line of dashes below
        // them. The empty row after the last line break has no cells and is skipped by the size
        // check.
        for (const QString &row : QString::fromUtf8(proc.readAllStandardOutput()).split(QLatin1Char('\n')).mid(2)) {
            const QStringList cells = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (cells.size() < 5)
                continue;
            QVERIFY2(row.contains(QStringLiteral(" yes ")), qPrintable(row));
            // An embedded subset carries a tag before its name: "ABCDEF+Poppins-Bold" becomes
            // "Poppins-Bold", and a name without a plus sign stays whole.
            faces << cells.first().section(QLatin1Char('+'), -1);
        }
        faces.removeDuplicates();
        faces.sort();
        // Italic runs print upright, in the regular and bold faces.
        QCOMPARE(faces, (QStringList{QStringLiteral("Poppins-Bold"), QStringLiteral("Poppins-Medium"),
                                     QStringLiteral("Poppins-Regular"), QStringLiteral("Poppins-SemiBold")}));
    }

    void missingAssetsFailTheLoad()
    {
        QTemporaryDir empty;
        // The folder exists but holds nothing, so both loads must end as failed tasks, and the
        // font error must name the file that was looked for.
        AppPaths::setDataFolder(empty.path());
        const auto fonts = test::runTask(loadPdfFontBytes());
        const auto brand = test::runTask(loadPdfBrand());
        QVERIFY(fonts.failed());
        QVERIFY(brand.failed());
        QVERIFY2(fonts.error().contains(QStringLiteral("Poppins-Regular.ttf")), qPrintable(fonts.error()));
        QVERIFY_THROWS_EXCEPTION(documents::PdfFontError, PdfFonts::fromBytes({"not", "a", "font", "file"}));
    }
};

KELVRA_TEST_CLASS(TestPdfBrand)
#include "tst_pdf_brand.moc"
