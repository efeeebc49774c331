#pragma once
// The question PDF as a document: the page frame, the units of every question, the
// disclaimer and the answer key, planned over A4 pages and written to bytes. It runs on
// the one-shot worker of the generator and reads nothing but its plain input.

#include "core/services/pdf/models/pdf_brand.h"
#include "core/services/pdf/models/pdf_build_input.h"
#include "core/services/pdf/models/pdf_fonts.h"
#include "core/services/pdf/widgets/layout_unit.h"
#include "platform/documents/pdf_unit.h"

#include <QByteArray>
#include <vector>

namespace kelvra {

class QuestionsPdfLayout {
public:
    // Throws documents::PdfFontError when a font is not a TrueType file.
    [[nodiscard]] static QByteArray buildPdfBytes(const PdfBuildInput &input);

    // The full header on page 1, the compact one on every other page.
    [[nodiscard]] static documents::PdfUnitPtr buildPageHeader(int pageNumber, const PdfBuildInput &input,
                                                               const PdfBrand &brand, const PdfFonts &fonts);
    // The body: every question's units, the disclaimer, the answer key, planned.
    [[nodiscard]] static std::vector<documents::PdfUnitPtr> buildQuestionWidgets(const PdfBuildInput &input,
                                                                                const PdfBrand &brand,
                                                                                const PdfFonts &fonts);
};

} // namespace kelvra
