/*
 * Sets up fonts and data for a PDF run and builds the input that gets measured or drawn. The
 * programs using it construct a QApplication, then call prepareApplication, and after that read
 * fonts or build documents. Font bytes go through PdfFonts into paragraphDocument, which returns
 * an unsaved document, so the caller decides whether to lay it out, save it or both.
 */
#pragma once
// What the PDF benchmark and the sample renderer share: the application's fonts and data
// folder, a seeded statement group, and a document of paragraphs with a header and footer.

#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "core/services/pdf/models/pdf_fonts.h"
#include "core/services/pdf/services/pdf_asset_bundle.h"
#include "core/utils/rich_content_parser.h"
#include "platform/documents/pdf_column.h"
#include "platform/documents/pdf_document.h"
#include "platform/documents/pdf_paragraph.h"
#include "platform/documents/pdf_rule.h"
#include "support/test_paths.h"

namespace kelvra::bench {

// One folder serves both calls, so the paths the application resolves and the fonts it registers
// come from the same build output.
inline void prepareApplication()
{
    const QString data = test::buildPath(u"bin/data");
    AppPaths::setDataFolder(data);
    registerPackedFonts(data);
}

// The four weights are positional: Regular, Medium, SemiBold, Bold. Swapping two would still
// compile and would set text in the wrong weight.
inline PdfFontBytes packedFontBytes()
{
    return {PdfAssetBundle::read(QStringLiteral("assets/fonts/Poppins-Regular.ttf")),
            PdfAssetBundle::read(QStringLiteral("assets/fonts/Poppins-Medium.ttf")),
            PdfAssetBundle::read(QStringLiteral("assets/fonts/Poppins-SemiBold.ttf")),
            PdfAssetBundle::read(QStringLiteral("assets/fonts/Poppins-Bold.ttf"))};
}

// A statement with three inline formulas (a bare number between dollars is text, and a
// statement of those draws no image).
inline QList<RichContentSegment> seededStatementGroup()
{
    return RichContentParser::parse(
        QStringLiteral("As raízes de $x^2 - 5x + 6 = 0$ são $x_1$ e $x_2$. Quanto vale $\\frac{x_1 + x_2}{x_1 x_2}$?"));
}

// A paragraph adds two body units, its text and a spacer, so 102 paragraphs make 204 units.
inline documents::PdfDocument paragraphDocument(const PdfFonts &fonts, int paragraphs)
{
    using namespace documents;
    const PdfTheme theme = fonts.theme();
    PdfTextStyle body;
    body.size = 10.5;
    PdfTextStyle frame;
    frame.size = 9;
    frame.color = QColor(0x47, 0x55, 0x69);
    PdfSection section;
    section.format = PdfPageFormat::a4(QMarginsF(44, 36, 44, 56));
    // The theme and style are captured by copy because the callback runs during layout, after this
    // function has returned and its locals are gone.
    section.header = [theme, frame](int, int) {
        return PdfColumn::of({PdfParagraph::text(QStringLiteral("Banco de Questões – Olimpíadas"), frame, theme),
                              PdfRule::space(5), std::make_shared<PdfRule>(0.5, QColor(0xCB, 0xD5, 0xE1)),
                              PdfRule::space(10)});
    };
    section.footer = [theme, frame](int page, int count) {
        return PdfColumn::of({std::make_shared<PdfRule>(0.5, QColor(0xCB, 0xD5, 0xE1)), PdfRule::space(7),
                              PdfParagraph::text(QStringLiteral("Página %1 de %2").arg(page).arg(count), frame, theme,
                                                 {Qt::AlignRight, 0, 0})});
    };
    const QString text = QStringLiteral(
        "Um corpo de massa constante desloca-se sobre uma superfície horizontal com atrito desprezível, sob a ação "
        "de uma força que varia com o tempo de acordo com o gráfico apresentado. Determine a velocidade do corpo "
        "ao fim do intervalo considerado e o trabalho realizado pela força. ");
    for (int i = 0; i < paragraphs; ++i) {
        // The text goes in twice to make the paragraph longer. The number is filled in before the
        // joining, so i = 0 gives "1. " followed by the two copies.
        section.body.push_back(
            PdfParagraph::text(QStringLiteral("%1. ").arg(i + 1) + text + text, body, theme, {Qt::AlignLeft, 2, 0}));
        section.body.push_back(PdfRule::space(8));
    }
    PdfDocument document({QStringLiteral("Banco de Questões – Olimpíadas"), QStringLiteral("Ana Souza"),
                          QStringLiteral("Kelvra")});
    document.addSection(section);
    return document;
}

} // namespace kelvra::bench
