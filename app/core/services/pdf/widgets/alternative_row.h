#pragma once
// One printed alternative: the letter in a purple circle beside its first block, the
// further blocks (a figure, the text after it) indented under it.

#include "core/services/pdf/models/pdf_fonts.h"
#include "core/services/pdf/models/resolved_pdf_question.h"
#include "platform/documents/pdf_unit.h"

namespace kelvra::questions_pdf {

class AlternativeRow {
public:
    [[nodiscard]] static documents::PdfUnitPtr build(const ResolvedPdfAlternative &alternative, const PdfFonts &fonts);
};

} // namespace kelvra::questions_pdf
