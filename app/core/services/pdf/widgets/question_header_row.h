#pragma once
// The head of a printed question: a purple pill with "Q" and the number (at least two
// digits: Q07, Q12, Q105), then the source label when the question has one.

#include "core/services/pdf/models/pdf_fonts.h"
#include "core/services/pdf/models/pdf_question.h"
#include "platform/documents/pdf_unit.h"

namespace kelvra::questions_pdf {

class QuestionHeaderRow {
public:
    [[nodiscard]] static documents::PdfUnitPtr build(const PdfQuestion &question, const PdfFonts &fonts);
    // The number with at least two digits ("07", "105").
    [[nodiscard]] static QString twoDigits(int number);
};

} // namespace kelvra::questions_pdf
