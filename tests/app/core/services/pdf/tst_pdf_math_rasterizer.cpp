/*
 * Renders groups of text and formula segments to PNG and judges the result by its pixels, since
 * glyph shapes depend on the fonts at hand. The helpers decode a PNG and find where its ink lies,
 * as one box or as bands of rows. The tests share the single service instance with its cache and
 * render counter, so the cache is emptied before each test and counts are compared with a value
 * read at the start. The text cleaning and the image cache are also tested directly.
 */
#include "core/app/app_paths.h"
#include "core/services/pdf/services/pdf_formula_image_cache.h"
#include "core/services/pdf/services/pdf_math_capture.h"
#include "core/services/pdf/services/pdf_math_rasterizer_service.h"
#include "core/services/pdf/services/pdf_text_cleaning.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTest>

using namespace kelvra;

namespace {

using Seg = RichContentSegment;
using Kind = RichContentSegmentType;

// A missing PNG becomes a null image of size 0 by 0, so the callers' size and ink checks fail
// instead of dereferencing an empty optional.
QImage decoded(const std::optional<QByteArray> &png)
{
    return png ? QImage::fromData(*png, "PNG") : QImage();
}

// The box of the pixels with any ink, in the image's own pixels.
QRect inkBox(const QImage &image)
{
    // Starts as a null rectangle, and uniting with one yields the other operand, so the first
    // inked pixel sets the box. An image without ink returns it still null.
    QRect box;
    // Reading a scan line as QRgb is valid only with 32 bits per pixel, and a decoded PNG may use
    // another format.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // Alpha alone decides, so this relies on a transparent background. The threshold,
            // about a quarter of 255, leaves out the faint fringe of antialiased glyphs.
            if (qAlpha(line[x]) > 64)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Rows of the image holding ink, as runs [top, bottom).
QList<std::pair<int, int>> inkBands(const QImage &image)
{
    QList<std::pair<int, int>> bands;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Tells whether the previous row had ink. With ink in rows 3, 4 and 7, row 3 opens {3, 4}, row
    // 4 extends it to {3, 5}, and row 7 opens {7, 8}.
    bool inside = false;
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        bool ink = false;
        for (int x = 0; x < argb.width() && !ink; ++x)
            ink = qAlpha(line[x]) > 64;
        // The extending branch is reached only while a band is open, so back() always has an
        // element to work on.
        if (ink && !inside)
            bands.append({y, y + 1});
        else if (ink)
            bands.back().second = y + 1;
        inside = ink;
    }
    return bands;
}

} // namespace

class TestPdfMathRasterizer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppPaths::setDataFolder(test::buildPath(u"bin/data")); }
    // QTest calls this before every test function and data row. Without it, an image left by an
    // earlier test could be served from the cache and the render counts would be off.
    void init() { PdfMathRasterizerService::instance().clearCache(); }

    void keyNamesSizeColourAndSegments()
    {
        const QList<Seg> group{{Kind::text, QStringLiteral("Seja "), {}}, {Kind::latexInline, QStringLiteral("x|y"), {}},
                               {Kind::image, QStringLiteral("https://f/1.png"), QStringLiteral("Figura")}};
        // Width and size are written with two decimals, so 637.333… becomes 637.33. No colour is
        // passed, and the default shows up as opaque black. Each segment adds its kind, text and
        // extra field, and an empty extra field still leaves its colon. The space after "Seja" is
        // kept.
        QCOMPARE(PdfMathRasterizerService::cacheKey(group, 13, 637.3333333333334),
                 QStringLiteral("637.33|13.00|ff000000|text:Seja :|latexInline:x|y:|image:https://f/1.png:Figura"));
    }

    void equalGroupsRenderOnce()
    {
        auto &service = PdfMathRasterizerService::instance();
        const QList<Seg> group{{Kind::text, QStringLiteral("Seja "), {}}, {Kind::latexInline, QStringLiteral("x"), {}},
                               {Kind::text, QStringLiteral(" um número real."), {}}};
        const int before = service.renderCount();
        const auto first = test::runTask(service.rasterizeSegments(group, 14, 676));
        const auto second = test::runTask(service.rasterizeSegments(group, 14, 676));
        // Checks for failure first, because the lines below dereference the optional.
        QVERIFY(!first.failed() && first.value().has_value());
        // Two requests but one render: the second result came from the cache, and the next line
        // confirms the bytes are equal.
        QCOMPARE(service.renderCount(), before + 1);
        QCOMPARE(*second.value(), *first.value());

        const QImage image = decoded(first.value());
        // Images have 1.8 pixels per layout unit, rounded up: 676 * 1.8 = 1216.8 gives 1217.
        QCOMPARE(image.width(), qCeil(676 * 1.8));
        QCOMPARE(inkBands(image).size(), 1);  // one line of text and formula

        // Another size and width is another image.
        const auto smaller = service.rasterize(group, 13, 637.3333333333334);
        // The direct call and the task-based one advance the same counter.
        QCOMPARE(service.renderCount(), before + 2);
        QVERIFY(smaller && *smaller != *first.value());
        QCOMPARE(decoded(smaller).width(), qCeil(637.3333333333334 * 1.8));
    }

    // Neither plain text nor an empty group yields an image, and the unchanged counter shows that
    // no rendering was started.
    void groupsWithoutFormulaGiveNothing()
    {
        auto &service = PdfMathRasterizerService::instance();
        const int before = service.renderCount();
        QVERIFY(!service.rasterize({{Kind::text, QStringLiteral("Só texto."), {}}}, 14, 676));
        QVERIFY(!service.rasterize({}, 14, 676));
        QCOMPARE(service.renderCount(), before);
    }

    // A formula the typesetter refuses shows its source, as wide as that text in monospace.
    void refusedFormulaShowsItsSource()
    {
        const QString source = QStringLiteral(R"(\frac{a}{b)");
        // Guards the premise: the second brace is never closed, and if the typesetter accepted
        // this source the test would no longer reach the fallback.
        QVERIFY(!MathFormula::typeset(source, MathStyle::Text, 14).isValid());
        const auto png = PdfMathRasterizerService::instance().rasterize({{Kind::latexInline, source, {}}}, 14, 676);
        const QRect ink = inkBox(decoded(png));
        // The advance is in layout units, so it is scaled by 1.8 to match the image's pixels. It
        // also includes the blank margins around the outer glyphs, which the ink box lacks, hence
        // the 15% tolerance.
        const qreal expected = QFontMetricsF(PdfMathCapture::fallbackFont(14)).horizontalAdvance(source) * 1.8;
        QVERIFY2(qAbs(ink.width() - expected) < 0.15 * expected,
                 qPrintable(QStringLiteral("%1 vs %2").arg(ink.width()).arg(expected)));
    }

    void displayFormulaTakesItsOwnCentredLines()
    {
        const QList<Seg> group{{Kind::text, QStringLiteral("Antes"), {}},
                               {Kind::latexBlock, QStringLiteral("a + b = c"), {}},
                               {Kind::text, QStringLiteral("Depois"), {}}};
        const QImage image = decoded(PdfMathRasterizerService::instance().rasterize(group, 14, 676));
        const auto bands = inkBands(image);
        // Has to pass before bands[0] and bands[1] are indexed.
        QCOMPARE(bands.size(), 3);
        // The middle band is centred on the column.
        const QImage formula = image.copy(0, bands[1].first, image.width(), bands[1].second - bands[1].first);
        const QRect ink = inkBox(formula);
        QVERIFY(qAbs(ink.center().x() - image.width() / 2) < 4);
        QVERIFY(inkBox(image.copy(0, bands[0].first, image.width(), 1)).left() < 10);  // text starts at the left
    }

    // The width is 40 * 1.8 = 72 pixels. With 900 blocks, an average above 40 pixels each is
    // enough to exceed the 36000 pixel limit on height.
    void tallGroupsAreCutAtTheCap()
    {
        QList<Seg> group;
        for (int i = 0; i < 900; ++i)
            group << Seg{Kind::latexBlock, QStringLiteral("x_{%1}").arg(i), {}};
        const QImage image = decoded(PdfMathRasterizerService::instance().rasterize(group, 14, 40));
        QCOMPARE(image.size(), QSize(72, 36000));
    }

    // Only real tags go; a lone "<" and ">" in a sentence are text.
    void captureTextCleaning_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("inequalities") << "se a < b e c > d" << "se a < b e c > d";
        // "<b e c>" has the outline of a b tag with bare attributes, yet it must stay.
        QTest::newRow("tight inequalities") << "a<b e c>d" << "a<b e c>d";
        // Tags vanish without leaving a space, even a line break, so "cor" and "fim" end up
        // joined.
        QTest::newRow("tags") << "<b>negrito</b> e <span style=\"color:red\">cor</span><br/>fim"
                              << "negrito e corfim";
        // "&amp;lt;" is decoded twice, first to "&lt;" and then to "<". The resulting "<b>"
        // survives because tags are removed before entities are decoded; the reverse order would
        // delete it.
        QTest::newRow("entities after tags") << "&amp;lt;b&amp;gt; &quot;x&quot; &#39;y&#39;&nbsp;z"
                                             << "<b> \"x\" 'y' z";
        QTest::newRow("links and emphasis") << "veja [o texto](https://x.org) **forte** e _leve_"
                                            << "veja o texto forte e leve";
        // Runs of blank lines shrink to one, but outer spaces stay, since a text segment's edge
        // space is what separates it from the formula beside it.
        QTest::newRow("blank lines, spaces kept") << "  a\n\n\n\nb  " << "  a\n\nb  ";
    }
    void captureTextCleaning()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(cleanTextForCapture(text), expected);
    }

    void inequalitiesReachTheImage()
    {
        auto &service = PdfMathRasterizerService::instance();
        const auto with = service.rasterize({{Kind::text, QStringLiteral("se a < b e c > d, "), {}},
                                             {Kind::latexInline, QStringLiteral("x"), {}}}, 14, 676);
        // This is the sentence as it would read if everything from "<" to ">" were taken for a
        // tag. In that case both images would be about equally wide and the 40 pixel margin below
        // would fail.
        const auto without = service.rasterize({{Kind::text, QStringLiteral("se a d, "), {}},
                                                {Kind::latexInline, QStringLiteral("x"), {}}}, 14, 676);
        QVERIFY(inkBox(decoded(with)).width() > inkBox(decoded(without)).width() + 40);
    }

    // Past its budget the cache drops the images unused longest; what it gives back is
    // what was put in.
    void cacheKeepsItsBudget()
    {
        PdfFormulaImageCache cache(1000);
        const QByteArray a(300, 'a'), b(300, 'b'), c(300, 'c'), huge(2000, 'h');
        cache.insert(QStringLiteral("a"), a);
        cache.insert(QStringLiteral("b"), b);
        cache.insert(QStringLiteral("c"), c);
        QCOMPARE(cache.find(QStringLiteral("a")), std::optional<QByteArray>(a));  // a is now the freshest
        // Three entries of 300 bytes fit in 1000, but a fourth makes 1200. Dropping one brings it
        // back to 900, and b goes because the lookup of a left b as the longest unused.
        cache.insert(QStringLiteral("d"), QByteArray(300, 'd'));
        QVERIFY(!cache.find(QStringLiteral("b")));
        QCOMPARE(cache.find(QStringLiteral("a")), std::optional<QByteArray>(a));
        QCOMPARE(cache.find(QStringLiteral("c")), std::optional<QByteArray>(c));
        QVERIFY(cache.usedBytes() <= cache.budgetBytes());
        // An entry larger than the whole budget is not stored and pushes nothing out: a, c and d
        // remain, hence the count of 3.
        cache.insert(QStringLiteral("h"), huge);
        QVERIFY(!cache.find(QStringLiteral("h")));
        QCOMPARE(cache.count(), 3);
        QCOMPARE(PdfMathRasterizerService::instance().cache().budgetBytes(), 64LL * 1024 * 1024);
    }
};

KELVRA_TEST_CLASS(TestPdfMathRasterizer)
#include "tst_pdf_math_rasterizer.moc"
