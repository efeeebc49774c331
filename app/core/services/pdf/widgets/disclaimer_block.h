#pragma once
// The panel that closes the list of questions: an information badge and a sentence saying
// where the questions come from, with the product's web address as a link.

#include "core/services/pdf/models/pdf_fonts.h"
#include "core/services/pdf/models/pdf_web_address.h"
#include "platform/documents/pdf_unit.h"

namespace kelvra::questions_pdf {

class DisclaimerBlock {
public:
    [[nodiscard]] static documents::PdfUnitPtr build(const PdfFonts &fonts, const PdfWebAddress &web);
};

} // namespace kelvra::questions_pdf
