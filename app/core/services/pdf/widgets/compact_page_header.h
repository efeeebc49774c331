#pragma once
// The header of every page after the first: the deep purple logo, a short rule and the
// title in its own case on one line, over a thin rule.

#include "core/services/pdf/models/pdf_brand.h"
#include "core/services/pdf/models/pdf_fonts.h"
#include "core/services/pdf/models/questions_pdf_config.h"
#include "platform/documents/pdf_unit.h"

namespace kelvra::questions_pdf {

class CompactPageHeader {
public:
    [[nodiscard]] static documents::PdfUnitPtr build(const QuestionsPdfConfig &config, const PdfBrand &brand,
                                                     const PdfFonts &fonts);
};

} // namespace kelvra::questions_pdf
