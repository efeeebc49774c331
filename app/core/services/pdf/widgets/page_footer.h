#pragma once
// The footer of every page: a thin rule, then the product icon and bare domain (linked to
// the web address) at the left and the page label ("Página 2 de 5") at the right.

#include "core/services/pdf/models/pdf_brand.h"
#include "core/services/pdf/models/pdf_fonts.h"
#include "core/services/pdf/models/pdf_web_address.h"
#include "platform/documents/pdf_unit.h"

namespace kelvra::questions_pdf {

class PageFooter {
public:
    [[nodiscard]] static documents::PdfUnitPtr build(const PdfBrand &brand, const PdfFonts &fonts,
                                                     const QString &pageLabel, const PdfWebAddress &web);
    [[nodiscard]] static QString pageLabel(int page, int count);
};

} // namespace kelvra::questions_pdf
