#pragma once
// The rows of the answer key: the purple header row with "Nº" and the letters, and one
// row per question with a circle per letter. The right letter is filled green; a wrong
// choice is outlined in red; every other letter is a grey outline.

#include "core/services/pdf/models/pdf_fonts.h"
#include "core/services/pdf/models/pdf_question.h"
#include "platform/documents/pdf_unit.h"

#include <QStringList>

namespace kelvra::questions_pdf {

class GabaritoHeaderRow {
public:
    [[nodiscard]] static documents::PdfUnitPtr build(const QStringList &letters, const PdfFonts &fonts);
};

class GabaritoRow {
public:
    [[nodiscard]] static documents::PdfUnitPtr build(const PdfQuestion &question, const QStringList &letters,
                                                     const PdfFonts &fonts);
    // The width a row of that many letters needs, padding included.
    [[nodiscard]] static qreal width(int letters);
};

} // namespace kelvra::questions_pdf
