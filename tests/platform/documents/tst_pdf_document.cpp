/*
 * Builds PDF documents from units such as paragraphs, columns, boxes and pictures, saves them, and
 * reads the bytes back to check what was printed and where. The usual path is a section holding
 * the units, a PdfDocument holding the section, saveOnWorker for the bytes and ReadBack for page
 * text and positions. Some tests also look at the page plan from layout(), at a rendered page, at
 * the raw bytes or at an outside tool's listing. Others ask a unit or the QR encoder directly,
 * with no document at all. Positions are in points from the top left of the page, unless read from
 * raw PDF.
 */
#include "platform/documents/pdf_box.h"
#include "platform/documents/pdf_column.h"
#include "platform/documents/pdf_document.h"
#include "platform/documents/pdf_image.h"
#include "platform/documents/pdf_inseparable.h"
#include "platform/documents/pdf_link_area.h"
#include "platform/documents/pdf_page_filler.h"
#include "platform/documents/pdf_paragraph.h"
#include "platform/documents/pdf_rule.h"
#include "platform/documents/pdf_svg.h"
#include "platform/documents/pdf_wrap.h"
#include "platform/documents/qr_matrix.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QTest>
#include <QThread>
#include <QXmlStreamReader>

using namespace kelvra::documents;

namespace {

// Margin on all four sides, in points. Tests that expect something to start at the edge of the
// printable area compare against this value.
constexpr qreal kMargin = 40;
// Height of an A4 page in points less both margins, about 761.89. It is the body height only for
// sections without header and footer; sectionWithFrame leaves less, so tests using it take
// bodyRect from the plan.
constexpr qreal kBodyHeight = 841.8897637795275 - 2 * kMargin;

// Reads a font from the build tree, giving an empty array when the file cannot be opened. That
// failure is silent here, which is why initTestCase checks the regular face before the other tests
// run.
QByteArray packedFont(const char *file)
{
    const QString relative = QStringLiteral("bin/data/fonts/") + QString::fromLatin1(file);
    QFile f(kelvra::test::buildPath(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Only two font files back the whole theme, with the regular face standing in again where no
// separate file is loaded. fontsAreEmbedded relies on this: italic text must come out in
// Poppins-Regular.
PdfTheme poppinsTheme()
{
    const PdfFont regular = PdfFont::fromBytes(packedFont("Poppins_400Regular.ttf"));
    const PdfFont bold = PdfFont::fromBytes(packedFont("Poppins_700Bold.ttf"));
    return {regular, bold, regular, bold, {regular}};
}

// A single-style paragraph in the Poppins theme. Tests that need its measurements cast the result
// back to PdfParagraph, which holds because nothing else is made here.
PdfUnitPtr text(const QString &t, qreal size = 11)
{
    PdfTextStyle style;
    style.size = size;
    return PdfParagraph::text(t, style, poppinsTheme());
}

// Documents are made on a worker thread, as the application makes them.
QByteArray saveOnWorker(const PdfDocument &document)
{
    QByteArray bytes;
    // The lambda writes into the local bytes by reference, so wait() has to come before the
    // return. It also ensures the thread has ended when unique_ptr destroys it, as destroying a
    // running QThread aborts the program.
    std::unique_ptr<QThread> worker(QThread::create([&] { bytes = document.save(); }));
    worker->start();
    worker->wait();
    return bytes;
}

// Opens saved bytes as a document. The buffer is declared before pdf and so destroyed after it,
// because pdf keeps reading from that buffer for as long as it is open.
struct ReadBack {
    QBuffer buffer;
    QPdfDocument pdf;
    explicit ReadBack(const QByteArray &bytes)
    {
        // setData must come before open, since QBuffer ignores new data while it is open.
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        pdf.load(&buffer);
    }
    QString pageText(int page) { return pdf.getAllText(page).text(); }
    // Where a text is printed on a page (points from the top left); empty when it is not.
    QRectF whereIs(int page, const QString &needle)
    {
        // Finds the first occurrence only, so the needle should be unique on its page. The
        // character index found in the page text is then used to select the same characters and
        // take their rectangle.
        const qsizetype at = pageText(page).indexOf(needle);
        if (at < 0)
            return {};
        return pdf.getSelectionAtIndex(page, int(at), int(needle.size())).boundingRectangle();
    }
};

// An A4 section whose header and footer name the page and the total. Both callbacks take the page
// counted from 1, while ReadBack counts pages from 0. The fixed wording lets tests search for the
// exact text on each page.
PdfSection sectionWithFrame(std::vector<PdfUnitPtr> body)
{
    PdfSection section;
    section.format = PdfPageFormat::a4(QMarginsF(kMargin, kMargin, kMargin, kMargin));
    section.header = [](int page, int count) {
        return text(QStringLiteral("Cabeçalho %1 de %2").arg(page).arg(count), 9);
    };
    section.footer = [](int page, int count) {
        return text(QStringLiteral("Página %1 de %2").arg(page).arg(count), 9);
    };
    section.body = std::move(body);
    return section;
}

// Words numbered from the given start, so a lost, repeated or misplaced one shows in a comparison.
// The zero padding keeps them equally long up to 999: numberedWords(60, 60) gives palavra060 to
// palavra119.
QString numberedWords(int from, int count)
{
    QStringList words;
    for (int i = from; i < from + count; ++i)
        words << QStringLiteral("palavra%1").arg(i, 3, 10, QLatin1Char('0'));
    return words.join(QLatin1Char(' '));
}

// The bounding box of the pixels that are not white, in the image's own pixels.
QRect inkBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        // Reading a line as QRgb needs a 32-bit image, which the caller provides with
        // Format_RGB32.
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One channel under 200 is enough, so pure red counts through its green and blue,
            // while the palest edge pixels are left out. Uniting with a null QRect gives the other
            // rectangle, so the first hit starts the box and an all-white image returns a null
            // one.
            if (qRed(line[x]) < 200 || qGreen(line[x]) < 200 || qBlue(line[x]) < 200)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

// Lets PdfImageStyle be a column of a Qt Test data table and be fetched from it by type.
Q_DECLARE_METATYPE(PdfImageStyle)

class TestPdfDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this first and skips the remaining tests when it fails, so an absent font gives
    // one clear message instead of many layout failures.
    void initTestCase()
    {
        QVERIFY2(!packedFont("Poppins_400Regular.ttf").isEmpty(), "Poppins not packed");
    }

    void framesCarryTheirPageNumberAndTheCount()
    {
        // Twelve paragraphs of 60 words make palavra000 to palavra719, enough to fill at least
        // three pages and so have a page that is neither first nor last.
        std::vector<PdfUnitPtr> body;
        for (int i = 0; i < 12; ++i)
            body.push_back(text(numberedWords(i * 60, 60)));
        PdfDocument document({QStringLiteral("Frames"), {}, QStringLiteral("Kelvra")});
        document.addSection(sectionWithFrame(body));
        const auto plan = document.layout();
        QVERIFY(plan.size() >= 3);

        ReadBack back(saveOnWorker(document));
        // The plan and the saved file must agree on the number of pages, since other tests draw
        // conclusions about the file from the plan.
        QCOMPARE(back.pdf.pageCount(), int(plan.size()));
        const int count = back.pdf.pageCount();
        for (int page = 0; page < count; ++page) {
            const QRectF header = back.whereIs(page, QStringLiteral("Cabeçalho %1 de %2").arg(page + 1).arg(count));
            const QRectF footer = back.whereIs(page, QStringLiteral("Página %1 de %2").arg(page + 1).arg(count));
            // The header has to lie within the 16 points below the top margin, here 39 to 56 with
            // a point of slack. The footer mirrors this above the bottom margin, from 785.89 to
            // 802.89.
            QVERIFY2(!header.isEmpty() && header.top() >= kMargin - 1 && header.bottom() <= kMargin + 16,
                     qPrintable(QStringLiteral("page %1").arg(page + 1)));
            QVERIFY2(!footer.isEmpty() && footer.bottom() <= 841.89 - kMargin + 1 && footer.top() >= 841.89 - kMargin - 16,
                     qPrintable(QStringLiteral("page %1").arg(page + 1)));
        }
        // Every word reaches the pages once, in order.
        QString all;
        // The added space keeps the last word of a page from joining the first word of the next.
        for (int page = 0; page < count; ++page)
            all += back.pageText(page) + QLatin1Char(' ');
        // Header and footer words are mixed into the page text; keeping only those that start with
        // palavra leaves the body words in reading order.
        const QStringList words = all.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)
                                      .filter(QRegularExpression(QStringLiteral("^palavra")));
        QCOMPARE(words, numberedWords(0, 720).split(QLatin1Char(' ')));
    }

    // A block that does not fit the rest of a page: kept together it moves whole, as a
    // plain column it splits between its items.
    void blocksMoveWholeOrSplitBetweenItems_data()
    {
        QTest::addColumn<bool>("inseparable");
        QTest::addColumn<QList<int>>("pageOfItem");
        // Expected page of each item, counted from 0. With room for 1.5 items, the inseparable
        // block goes entirely to the second page, while the column leaves its first item behind.
        QTest::newRow("inseparable") << true << QList<int>{1, 1, 1};
        QTest::newRow("column") << false << QList<int>{0, 1, 1};
    }
    void blocksMoveWholeOrSplitBetweenItems()
    {
        QFETCH(bool, inseparable);
        QFETCH(QList<int>, pageOfItem);
        const PdfUnitPtr column = PdfColumn::of(
            {text(QStringLiteral("ItemUm"), 40), text(QStringLiteral("ItemDois"), 40), text(QStringLiteral("ItemTres"), 40)},
            4);
        // Measured rather than assumed, as the line height comes from the font. The width of 400
        // only has to be enough to keep the text on one line.
        const qreal itemHeight = text(QStringLiteral("ItemUm"), 40)->heightFor(400);
        // Room for one item and a half.
        const PdfUnitPtr filler = PdfRule::space(kBodyHeight - 1.5 * itemHeight);
        PdfSection section;
        section.format = PdfPageFormat::a4(QMarginsF(kMargin, kMargin, kMargin, kMargin));
        section.body = {filler, inseparable ? std::make_shared<PdfInseparable>(column) : column};
        PdfDocument document;
        document.addSection(section);
        ReadBack back(saveOnWorker(document));
        // Exactly two pages are required, which also makes 1 - page below the other page.
        QCOMPARE(back.pdf.pageCount(), 2);
        const QStringList names{QStringLiteral("ItemUm"), QStringLiteral("ItemDois"), QStringLiteral("ItemTres")};
        for (int i = 0; i < names.size(); ++i) {
            const int page = pageOfItem[i];
            QVERIFY2(back.pageText(page).contains(names[i]), qPrintable(names[i]));
            // Absence from the other page matters as well: an item printed on both sides of the
            // split would pass the check above.
            QVERIFY2(!back.pageText(1 - page).contains(names[i]), qPrintable(names[i]));
        }
    }

    void paragraphSplitsBetweenLines()
    {
        const PdfUnitPtr paragraph = text(numberedWords(0, 200), 12);
        const auto *p = static_cast<const PdfParagraph *>(paragraph.get());
        // A4 width in points less both margins, about 515.28. Line counts depend on the width, so
        // the same value is used before and after the split.
        const qreal width = 595.2755905511812 - 2 * kMargin;
        const int lines = p->lineCount(width);
        // An average, which equals the true line height because the paragraph has one size
        // throughout.
        const qreal lineHeight = p->heightFor(width) / lines;
        // Makes sure a good number of lines remain after the five that stay on the first page.
        QVERIFY(lines > 10);
        // Room for five lines and most of a sixth.
        PdfSection section;
        section.format = PdfPageFormat::a4(QMarginsF(kMargin, kMargin, kMargin, kMargin));
        // The space left is 5.8 lines, so five fit and the sixth must move whole. Leaving exactly
        // five would make the result hang on rounding.
        section.body = {PdfRule::space(kBodyHeight - 5.8 * lineHeight), paragraph};
        PdfDocument document;
        document.addSection(section);
        const auto plan = document.layout();
        QCOMPARE(plan.size(), size_t(2));
        // The filler comes first on page one, so the paragraph's head is the last unit there and
        // its tail the first unit of page two. The casts hold only while a split paragraph yields
        // paragraphs.
        const auto *head = static_cast<const PdfParagraph *>(plan[0].body.back().unit.get());
        const auto *tail = static_cast<const PdfParagraph *>(plan[1].body.front().unit.get());
        QCOMPARE(head->lineCount(width), 5);
        QCOMPARE(tail->lineCount(width), lines - 5);

        ReadBack back(saveOnWorker(document));
        const QString first = back.pageText(0);
        const QString second = back.pageText(1);
        // The words of one line are not printed twice nor lost at the cut.
        const auto wordsOf = [](const QString &t) {
            // Splitting at whitespace treats line ends and spaces alike, so the comparison does
            // not depend on where lines break.
            return t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        };
        QCOMPARE(wordsOf(first) + wordsOf(second), numberedWords(0, 200).split(QLatin1Char(' ')));
    }

    void pageFillerTakesTheRestAndEndsThePage()
    {
        // Filled in by the callback below through a reference, so it holds the space offered on
        // the latest call and must outlive the use of the document.
        QSizeF given;
        const auto filler = std::make_shared<PdfPageFiller>([&given](QSizeF space) -> PdfUnitPtr {
            given = space;
            PdfBoxStyle box;
            box.border = Qt::gray;
            box.borderWidth = 0.5;
            box.corners = PdfCorners::all(6);
            box.padding = QMarginsF(12, 8, 12, 8);
            // The inner space is 30 points less than the height offered. Of those 30, the box
            // padding takes 8 above and 8 below, leaving 14 for the 8-point label, so the box
            // still fits the page.
            return std::make_shared<PdfBox>(
                PdfColumn::of({PdfRule::space(space.height() - 30), text(QStringLiteral("RASCUNHO"), 8)}), box);
        });
        const PdfUnitPtr before = text(QStringLiteral("Antes"), 11);
        PdfSection section = sectionWithFrame({before, filler, text(QStringLiteral("Depois"), 11)});
        PdfDocument document;
        document.addSection(section);
        ReadBack back(saveOnWorker(document));
        QCOMPARE(back.pdf.pageCount(), 2);
        QVERIFY(back.pageText(0).contains(QStringLiteral("Antes")));
        QVERIFY(back.pageText(0).contains(QStringLiteral("RASCUNHO")));
        // Nothing may follow the filler on its page, so the next unit starts a new one.
        QVERIFY(!back.pageText(0).contains(QStringLiteral("Depois")));
        QVERIFY(back.pageText(1).contains(QStringLiteral("Depois")));
        const auto plan = document.layout();
        const QRectF body = plan[0].bodyRect;
        QCOMPARE(given.width(), body.width());
        // The filler is offered the body height less the paragraph already placed. bodyRect is
        // used because the header and footer take part of the page here.
        QVERIFY(qAbs(given.height() - (body.height() - before->heightFor(body.width()))) < 0.01);
        // The label sits at the foot of the space, just above the footer.
        const QRectF label = back.whereIs(0, QStringLiteral("RASCUNHO"));
        QVERIFY(label.bottom() <= body.bottom() && label.top() >= body.bottom() - 30);
        // The label starts after the box's left padding of 12. The slack of 2 points allows for
        // the blank edge of the first glyph.
        QVERIFY(qAbs(label.left() - (body.left() + 12)) < 2);
    }

    // What a picture covers on the page, read from a render of the page at 2 pixels a point.
    void picturesArePlacedAtTheirSize_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<PdfImageStyle>("style");
        QTest::addColumn<QSizeF>("expected");
        const auto style = [](std::optional<qreal> dpi, std::optional<qreal> maxWidth, std::optional<qreal> maxHeight) {
            PdfImageStyle s;
            s.dpi = dpi;
            s.maxWidth = maxWidth;
            s.maxHeight = maxHeight;
            return s;
        };
        // The source picture is 300 by 150 pixels, and without a dpi a pixel takes one point.
        QTest::newRow("one pixel a point") << "image" << style({}, {}, {}) << QSizeF(300, 150);
        // At 144 dpi a pixel is half a point: 300 * 72 / 144 = 150.
        QTest::newRow("144 dpi") << "image" << style(144, {}, {}) << QSizeF(150, 75);
        // The dpi gives 150 by 75 first; the width limit of 100 then scales both sides by 2/3,
        // making 100 by 50.
        QTest::newRow("144 dpi, narrow box") << "image" << style(144, 100, {}) << QSizeF(100, 50);
        // Only the height is limited, yet the width follows to keep the shape: 30 / 150 = 0.2, and
        // 300 * 0.2 = 60.
        QTest::newRow("low box") << "image" << style({}, {}, 30) << QSizeF(60, 30);
        // At 24 dpi the picture would be 900 by 450 points. With no limit in the style, the body
        // width of 515.28 still holds it back, and the height becomes 450 * 515.28 / 900 = 257.64.
        QTest::newRow("wider than the page") << "image" << style(24, {}, {}) << QSizeF(515.28, 257.64);
        // A square drawing in an 80 by 40 box is held by the height, so it covers 40 by 40.
        QTest::newRow("svg in a wide box") << "svg" << style({}, {}, {}) << QSizeF(40, 40);
    }
    void picturesArePlacedAtTheirSize()
    {
        QFETCH(QString, kind);
        QFETCH(PdfImageStyle, style);
        QFETCH(QSizeF, expected);
        PdfUnitPtr unit;
        if (kind == QLatin1String("image")) {
            QImage image(300, 150, QImage::Format_RGB32);
            image.fill(Qt::red);
            unit = std::make_shared<PdfImage>(image, style);
        } else {
            // A black square, tinted blue, in a box twice as wide as it is high.
            const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#000"/></svg>)";
            unit = std::make_shared<PdfSvg>(svg, QSizeF(80, 40), QColor(0, 0, 255));
        }
        PdfSection section;
        section.format = PdfPageFormat::a4(QMarginsF(kMargin, kMargin, kMargin, kMargin));
        section.body = {unit};
        PdfDocument document;
        document.addSection(section);
        ReadBack back(saveOnWorker(document));
        const QSizeF page = back.pdf.pagePointSize(0);
        QImage render((page * 2).toSize(), QImage::Format_RGB32);
        render.fill(Qt::white);
        // Drawn over white because a transparent pixel has zero in its colour channels and inkBox
        // would take it for ink. The temporary painter ends with this statement, before the pixels
        // are read.
        QPainter(&render).drawImage(0, 0, back.pdf.render(0, render.size()));
        const QRect ink = inkBox(render);
        // Pixels are halved to get points. The tolerance of 1.5 points absorbs softened edges and
        // the rounding of the page size to whole pixels.
        QVERIFY2(qAbs(ink.width() / 2.0 - expected.width()) <= 1.5, qPrintable(QString::number(ink.width() / 2.0)));
        QVERIFY2(qAbs(ink.height() / 2.0 - expected.height()) <= 1.5, qPrintable(QString::number(ink.height() / 2.0)));
        QVERIFY(qAbs(ink.top() / 2.0 - kMargin) <= 1.5);
        const QRgb centre = render.pixel(ink.center());
        if (kind == QLatin1String("svg")) {
            // The source square is black, so strong blue here shows that the tint replaced its
            // colour.
            QVERIFY(qBlue(centre) > 200 && qRed(centre) < 60 && qGreen(centre) < 60);
            // The box is 80 wide and the drawing 40, leaving 20 on each side: the ink starts at 40
            // + 20 = 60.
            QVERIFY(qAbs(ink.left() / 2.0 - (kMargin + 20)) <= 1.5);  // centred in its box
        } else {
            QVERIFY(qRed(centre) > 200 && qBlue(centre) < 60);
        }
    }

    void metadataAndLinksAreWritten()
    {
        // The dash, ampersand and angle brackets are there to exercise text encoding and XML
        // escaping.
        const PdfMetadata metadata{QStringLiteral("Banco de Questões – ENEM"), QStringLiteral("Ana & Bia <Souza>"),
                                   QStringLiteral("Kelvra")};
        PdfTextStyle linkStyle;
        linkStyle.underline = true;
        const auto paragraph = std::make_shared<PdfParagraph>(
            QList<PdfTextRun>{{QStringLiteral("Acesse em: "), {}, {}},
                              {QStringLiteral("kelvra.example"), linkStyle, QStringLiteral("https://kelvra.example/q?a=1")}},
            poppinsTheme());
        PdfDocument document(metadata);
        document.addSection(sectionWithFrame({paragraph}));
        const QByteArray bytes = saveOnWorker(document);
        ReadBack back(bytes);
        QCOMPARE(back.pdf.metaData(QPdfDocument::MetaDataField::Title).toString(), metadata.title);
        QCOMPARE(back.pdf.metaData(QPdfDocument::MetaDataField::Creator).toString(), metadata.creator);

        // The author lives in the XMP packet.
        const qsizetype from = bytes.indexOf("<x:xmpmeta");
        const qsizetype to = bytes.indexOf("</x:xmpmeta>");
        QVERIFY(from > 0 && to > from);
        // The 12 is the length of the closing tag, so the slice ends just after it and forms a
        // complete XML document.
        QXmlStreamReader xml(bytes.mid(from, to - from + 12));
        QStringList creators;
        // Other properties in the packet also use li elements, as the description does, so items
        // are collected only between the start and end of creator.
        bool inCreator = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("creator"))
                inCreator = true;
            else if (xml.isEndElement() && xml.name() == QLatin1String("creator"))
                inCreator = false;
            else if (inCreator && xml.isStartElement() && xml.name() == QLatin1String("li"))
                creators << xml.readElementText();
        }
        // The reader also reports atEnd after a parse error, so a malformed packet would otherwise
        // just look like a short list. Entities are decoded on reading, hence the comparison with
        // the unescaped author below.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(creators, QStringList{metadata.author});

        // The anchored run became a link annotation to its address.
        QVERIFY(bytes.contains("/Subtype /Link"));
        QVERIFY(bytes.contains("/URI (https://kelvra.example/q?a=1)"));
        // Of the two runs only the second has an address, so there must be a single annotation.
        QCOMPARE(bytes.count("/Subtype /Link"), 1);
    }

    // Units at their natural widths, a new line when the next would pass the width.
    void wrapBreaksAtTheWidth()
    {
        std::vector<PdfUnitPtr> chips;
        for (int i = 0; i < 5; ++i)
            chips.push_back(PdfRule::space(10, 40));
        // Each chip is 40 wide and 10 high, with gaps of 10 across and 6 down. At width 130 two
        // chips take 90 and a third would need 140, so the lines hold 2, 2 and 1.
        const PdfWrap wrap(std::move(chips), 10, 6);
        const std::vector<QRectF> at = wrap.placements(130);
        QCOMPARE(at.size(), size_t(5));
        QCOMPARE(at[1].topLeft(), QPointF(50, 0));
        QCOMPARE(at[2].topLeft(), QPointF(0, 16));
        QCOMPARE(at[4].topLeft(), QPointF(0, 32));
        // Three lines of 10 with two gaps of 6 make 42. The natural width is that of the fullest
        // line, 40 + 10 + 40 = 90, not the 130 offered.
        QCOMPARE(wrap.heightFor(130), 42.0);
        QCOMPARE(wrap.naturalWidth(130), 90.0);
    }

    // A line height of 1.0 makes each line as tall as the size, whatever the font's own.
    void lineHeightSetsTheLineBox()
    {
        PdfTextStyle style;
        style.size = 20;
        PdfParagraphStyle tight;
        tight.lineHeight = 1.0;
        const auto fixed = PdfParagraph::text(QStringLiteral("Calendário\nOlímpico"), style, poppinsTheme(), tight);
        const auto natural = PdfParagraph::text(QStringLiteral("Calendário\nOlímpico"), style, poppinsTheme());
        // Two lines of size 20 at a factor of 1.0 make 40. Without the factor the font's own
        // spacing applies, which must be clearly taller for the comparison to mean anything.
        QCOMPARE(fixed->heightFor(400), 40.0);
        QVERIFY(natural->heightFor(400) > 50);
    }

    // The link box lies over the unit it wraps, and the subject reaches the XMP packet.
    void linkAreaCoversItsUnit()
    {
        auto boxed = std::make_shared<PdfLinkArea>(std::make_shared<PdfRule>(30, QColor(Qt::black), 80),
                                                   QStringLiteral("https://kelvra.example/area"),
                                                   poppinsTheme().base.value());
        PdfDocument document({QStringLiteral("Área"), {}, QStringLiteral("Kelvra"), QStringLiteral("Assunto & mais")});
        document.addSection(sectionWithFrame({boxed}));
        const QByteArray bytes = saveOnWorker(document);
        // Captures the four numbers of the first /Rect in the file, two opposite corners of the
        // link annotation.
        static const QRegularExpression rect(QStringLiteral(R"(/Rect\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+))"));
        // Latin-1 maps each byte to one character, so binary parts of the file cannot upset the
        // search.
        const auto m = rect.match(QString::fromLatin1(bytes));
        QVERIFY(m.hasMatch());
        QVERIFY(bytes.contains("/URI (https://kelvra.example/area)"));
        // Absolute differences make the check independent of which corners the file lists first.
        const qreal w = qAbs(m.captured(3).toDouble() - m.captured(1).toDouble());
        const qreal h = qAbs(m.captured(4).toDouble() - m.captured(2).toDouble());
        QVERIFY2(qAbs(w - 80) < 1.5 && qAbs(h - 30) < 1.5, qPrintable(QStringLiteral("%1 x %2").arg(w).arg(h)));
        QCOMPARE(m.captured(1).toDouble(), kMargin);
        QVERIFY(bytes.contains("<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">Assunto &amp; mais</rdf:li>"));
    }

    // Level L keeps a symbol smaller than level M for the same text.
    void qrLevels()
    {
        const QString text = QStringLiteral("https://kelvra.test/calendario");
        // A symbol of version v has 17 + 4v modules a side. The 30 bytes of this address fit
        // version 2 at level L, giving 25, but need version 3 at level M, the default here, giving
        // 29.
        QCOMPARE(QrMatrix::encode(text, QrLevel::Low).size(), 25);
        QCOMPARE(QrMatrix::encode(text).size(), 29);
    }

    void fontsAreEmbedded()
    {
        const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
        // The font listing comes from an outside program, so without it the test is skipped rather
        // than failed.
        if (pdffonts.isEmpty())
            QSKIP("pdffonts (poppler-utils) is not installed");
        PdfTextStyle bold;
        bold.bold = true;
        PdfTextStyle italic;
        italic.italic = true;
        PdfDocument document;
        document.addSection(sectionWithFrame({std::make_shared<PdfParagraph>(
            QList<PdfTextRun>{{QStringLiteral("Regular "), {}, {}},
                              {QStringLiteral("Negrito "), bold, {}},
                              {QStringLiteral("Itálico"), italic, {}}},
            poppinsTheme())}));
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("fonts.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(saveOnWorker(document));
        // Closing flushes the file, which pdffonts is about to read from another process.
        file.close();
        QProcess proc;
        proc.start(pdffonts, {file.fileName()});
        QVERIFY(proc.waitForFinished(30000));
        // The first two lines of the output are the column titles and a row of dashes.
        const QStringList rows = QString::fromUtf8(proc.readAllStandardOutput()).split(QLatin1Char('\n')).mid(2);
        QStringList faces;
        for (const QString &row : rows) {
            const QStringList cells = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (cells.size() < 5)
                continue;
            QVERIFY2(row.contains(QStringLiteral(" yes ")), qPrintable(row));  // embedded
            // An embedded subset carries a tag before its name, as in ABCDEF+Poppins-Bold; taking
            // the part after the last plus leaves the face name, and a name without a tag is
            // unchanged.
            faces << cells.first().section(QLatin1Char('+'), -1);
        }
        // The same face may be listed more than once and in any order, so duplicates go and the
        // names are sorted before comparing.
        faces.removeDuplicates();
        faces.sort();
        // The italic run printed with the upright face the theme names for italic.
        QCOMPARE(faces, (QStringList{QStringLiteral("Poppins-Bold"), QStringLiteral("Poppins-Regular")}));
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file.
KELVRA_TEST_CLASS(TestPdfDocument)
#include "tst_pdf_document.moc"
