// Writes a sample document made with the PDF layer, and a few formula images, into the
// folder given (default: pdf-samples), for a person to look at:
//   pdf_samples out && pdftoppm -r 80 -png out/sample.pdf out/page
#include "core/services/pdf/services/pdf_brand_loader.h"
#include "core/services/pdf/services/pdf_math_rasterizer_service.h"
#include "core/services/pdf/services/sanitize_pdf_svg.h"
#include "core/services/pdf/widgets/pdf_branding_logo.h"
#include "pdf_bench_fixture.h"
#include "platform/documents/pdf_box.h"
#include "platform/documents/pdf_image.h"
#include "platform/documents/pdf_inseparable.h"
#include "platform/documents/pdf_page_filler.h"
#include "platform/documents/pdf_row.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <cstdio>

using namespace kelvra;
using namespace kelvra::documents;

namespace {

// Gold colours the header text and the first page's logo, purple fills the header bar, and the
// grey draws thin lines and borders.
const QColor kSampleGold(0xEC, 0xC8, 0x55);
const QColor kSamplePurple(0x5E, 0x2A, 0x73);
const QColor kSampleRule(0xCB, 0xD5, 0xE1);

// Both SVG files pass through sanitizePdfSvg before they enter the brand. The order is positional:
// icon, then wordmark.
PdfBrand readBrand()
{
    return {sanitizePdfSvg(PdfAssetBundle::read(QString::fromLatin1(kPdfIconAsset))),
            sanitizePdfSvg(PdfAssetBundle::read(QString::fromLatin1(kPdfWordmarkAsset)))};
}

// Draws a right triangle with its right angle at B, the lower left corner (60, 260), and returns
// it encoded, so the sample can feed PdfImage from bytes as well as from a decoded image.
QByteArray figurePng()
{
    QImage image(600, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 4));
    p.drawPolygon(QPolygonF({QPointF(60, 260), QPointF(540, 260), QPointF(60, 40)}));
    p.drawText(QPointF(30, 40), QStringLiteral("A"));
    p.drawText(QPointF(30, 280), QStringLiteral("B"));
    p.drawText(QPointF(550, 280), QStringLiteral("C"));
    // Ending the painter first makes sure the drawing is complete before the image is encoded.
    p.end();
    QByteArray png;
    // The buffer writes straight into png through a pointer, so png is declared first and outlives
    // it.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Builds one section whose body walks through the layout cases in turn: a title, rules, two
// images, a paragraph that splits, a block that may not split, and a filler for what is left of a
// page. Their order matters, since the space each one uses decides where the next one meets a page
// end.
QByteArray sampleDocument(const PdfFontBytes &fontBytes, const PdfBrand &brand, const QByteArray &formulaPng)
{
    const PdfFonts fonts = PdfFonts::fromBytes(fontBytes);
    const PdfTheme theme = fonts.theme();
    PdfTextStyle body;
    body.size = 10.5;
    PdfTextStyle small;
    small.size = 8;
    small.color = QColor(0x47, 0x55, 0x69);
    PdfTextStyle title;
    title.font = fonts.bold;
    title.size = 15;
    title.letterSpacing = 0.5;

    PdfSection section;
    section.format = PdfPageFormat::a4(QMarginsF(44, 36, 44, 56));
    // A copy of the small style with another colour, so the bar's text keeps size 8.
    PdfTextStyle onBar = small;
    onBar.color = kSampleGold;
    // The header depends on the page number: page 1 has a gold logo of size 26, later pages a
    // white one of size 14. Its height therefore differs between the first page and the rest. The
    // captures are copies, as the callback runs at layout time.
    section.header = [=](int page, int count) -> PdfUnitPtr {
        PdfBoxStyle bar;
        bar.fill = kSamplePurple;
        bar.corners = PdfCorners::all(8);
        bar.padding = QMarginsF(16, 13, 16, 13);
        // Both items take their natural width, and SpaceBetween puts the remaining width between
        // them, so the logo sits at one end of the bar and the page text at the other.
        std::vector<PdfRow::Item> row{
            {pdfBrandingLogo(brand, page == 1 ? kSampleGold : Qt::white, page == 1 ? 26 : 14), PdfRowWidth::Natural, 0},
            {PdfParagraph::text(QStringLiteral("Quarta-feira · página %1 de %2").arg(page).arg(count), onBar, theme),
             PdfRowWidth::Natural, 0}};
        return PdfColumn::of({std::make_shared<PdfBox>(std::make_shared<PdfRow>(row, 0, PdfRowAlign::Center,
                                                                                  PdfRowSpread::SpaceBetween),
                                                       bar),
                              PdfRule::space(10)});
    };
    section.footer = [=](int page, int count) -> PdfUnitPtr {
        PdfTextStyle link = small;
        link.underline = true;
        // The link is built as a run because it needs an address beside its text and style. Its
        // style is a local copy, so the underline does not reach the page number that shares the
        // row.
        std::vector<PdfRow::Item> row{
            {std::make_shared<PdfParagraph>(QList<PdfTextRun>{{QStringLiteral("kelvra.example"), link,
                                                                QStringLiteral("https://kelvra.example")}},
                                            theme),
             PdfRowWidth::Natural, 0},
            {PdfParagraph::text(QStringLiteral("Página %1 de %2").arg(page).arg(count), small, theme), PdfRowWidth::Natural,
             0}};
        return PdfColumn::of({std::make_shared<PdfRule>(0.5, kSampleRule), PdfRule::space(7),
                              std::make_shared<PdfRow>(row, 0, PdfRowAlign::Center, PdfRowSpread::SpaceBetween)});
    };

    // The trailing space keeps the sentences apart when they are joined in a loop below.
    const QString sentence = QStringLiteral(
        "Um carro parte do repouso e acelera uniformemente durante alguns segundos, percorrendo uma pista reta; "
        "a cada trecho registramos a velocidade e a distância percorrida. ");
    section.body.push_back(PdfParagraph::text(QStringLiteral("BANCO DE QUESTÕES – AMOSTRA"), title, theme,
                                              {Qt::AlignHCenter, 0, 0}));
    section.body.push_back(PdfRule::space(10));
    section.body.push_back(std::make_shared<PdfRule>(1.5, Qt::black));
    section.body.push_back(PdfRule::space(10));
    // The limit of 507 matches the width between the side margins: an A4 page is about 595 points
    // wide, less 44 on either side.
    section.body.push_back(std::make_shared<PdfImage>(QImage::fromData(formulaPng), PdfImageStyle{std::nullopt, 507.0, 560.0, Qt::AlignLeft}));
    section.body.push_back(PdfRule::space(8));
    section.body.push_back(PdfImage::fromBytes(figurePng(), PdfImageStyle{144.0, 380.0, 240.0, Qt::AlignHCenter}));
    section.body.push_back(PdfRule::space(8));
    // A long paragraph that runs over onto the next page, cut between lines.
    QString longText;
    // Joined into a single string, so the page break has to fall inside one paragraph and not
    // between two.
    for (int i = 0; i < 22; ++i)
        longText += sentence;
    section.body.push_back(PdfParagraph::text(longText, body, theme, {Qt::AlignLeft, 2, 0}));
    section.body.push_back(PdfRule::space(8));
    // A block kept together: it moves whole to the next page.
    PdfBoxStyle panel;
    panel.fill = QColor(0xF3, 0xEE, 0xF7);
    panel.border = kSampleRule;
    panel.borderWidth = 0.5;
    panel.corners = PdfCorners::all(6);
    panel.padding = QMarginsF(12, 9, 12, 9);
    std::vector<PdfUnitPtr> lines;
    for (int i = 0; i < 24; ++i)
        lines.push_back(PdfParagraph::text(QStringLiteral("•  Orientação inseparável %1 de 24").arg(i + 1), body, theme));
    // The wrapper goes around the box and not around its lines, so the background, border and all
    // 24 lines move as one.
    section.body.push_back(std::make_shared<PdfInseparable>(std::make_shared<PdfBox>(PdfColumn::of(lines, 3), panel)));
    // The rest of that page: a scratch box.
    section.body.push_back(std::make_shared<PdfPageFiller>([=](QSizeF space) -> PdfUnitPtr {
        // The filler is handed the space left on the page. Under 120 after the 8 of margin it
        // draws nothing: 127 left gives 119 and no box, 128 gives 120 and a box.
        if (space.height() - 8 < 120)
            return nullptr;
        PdfBoxStyle box;
        box.border = kSampleRule;
        box.borderWidth = 0.5;
        box.corners = PdfCorners::all(6);
        box.padding = QMarginsF(12, 8, 12, 8);
        // Height and top margin together use up the space exactly: with 300 left, the box is 292
        // high below a margin of 8.
        box.height = space.height() - 8;
        box.margin = QMarginsF(0, 8, 0, 0);
        PdfTextStyle label = small;
        label.letterSpacing = 1.2;
        // The spacer pushes the label to the bottom of the box. It takes off the 8 of margin, the
        // 16 of top and bottom padding and 12 for the label line, so 300 gives 264. The smallest
        // box allowed, at 128, still leaves 92, so the spacer cannot turn negative.
        return std::make_shared<PdfBox>(
            PdfColumn::of({PdfRule::space(space.height() - 8 - 16 - 12), PdfParagraph::text(QStringLiteral("RASCUNHO"), label, theme)}),
            box);
    }));
    // Shows that the flow goes on after a filler has used up a page.
    section.body.push_back(PdfParagraph::text(QStringLiteral("Depois do rascunho, a página seguinte."), body, theme));

    PdfDocument document({QStringLiteral("Amostra"), QStringLiteral("Ana Souza"), QStringLiteral("Kelvra")});
    document.addSection(section);
    return document.save();
}

} // namespace

int main(int argc, char **argv)
{
    // Qt reads this variable while the QApplication is constructed, so it has to be set before
    // that line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::prepareApplication();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("pdf-samples");
    QDir().mkpath(out);

    auto &rasterizer = PdfMathRasterizerService::instance();
    // The groups differ in kind: bare numbers between dollars, inline formulas around a displayed
    // one, and a formula with an unclosed brace next to a valid one and plain < and > signs.
    const QStringList groups{
        QStringLiteral("Quantos números inteiros positivos menores que $100$ são múltiplos de $3$ ou de $5$?"),
        QStringLiteral("Pelo teorema de Pitágoras, $AC = 10$. Escrevendo a área de duas formas: "
                       "$$\\frac{AB \\cdot BC}{2} = \\frac{AC \\cdot h}{2} \\Rightarrow h = \\frac{48}{10} = 4{,}8.$$ "
                       "Logo a altura mede $4{,}8$."),
        QStringLiteral("Se a < b e c > d, então $\\frac{1}{2$ é um erro e $x^2$ não."),
    };
    // Keeps the earliest image that was drawn, which is the one embedded in the sample document.
    QByteArray first;
    for (int i = 0; i < groups.size(); ++i) {
        // The third group is drawn at another size and width from the first two, so the rasterizer
        // is seen with two sets of arguments.
        const auto png = rasterizer.rasterize(RichContentParser::parse(groups[i]), i == 2 ? 13 : 14, i == 2 ? 637.3333333333334 : 676);
        if (!png)
            continue;
        if (first.isEmpty())
            first = *png;
        // The file number follows the group and not the count of images written, so a group that
        // drew nothing leaves a gap in the numbering.
        QFile f(QDir(out).filePath(QStringLiteral("formula_%1.png").arg(i + 1)));
        if (f.open(QIODevice::WriteOnly))
            f.write(*png);
    }
    const QByteArray pdf = sampleDocument(bench::packedFontBytes(), readBrand(), first);
    QFile f(QDir(out).filePath(QStringLiteral("sample.pdf")));
    // Without sample.pdf the run counts as failed, while a formula file that cannot be opened is
    // passed over.
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(pdf);
    std::printf("%s\n", qPrintable(f.fileName()));
    return 0;
}
