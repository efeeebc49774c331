#pragma once
// A resolved question as units of the page plan, in reading order: the head (number,
// source and first statement block), each further statement block, each figure, each
// alternative, and a closing rule. Images can be redrawn smaller to close a page.

#include "core/services/pdf/models/pdf_fonts.h"
#include "core/services/pdf/models/resolved_pdf_question.h"
#include "core/services/pdf/widgets/layout_unit.h"

#include <vector>

namespace kelvra::questions_pdf {

class QuestionUnits {
public:
    static constexpr qreal kFigureMaxHeight = 240;

    [[nodiscard]] static std::vector<LayoutUnit> build(const ResolvedPdfQuestion &question, const PdfFonts &fonts);
};

} // namespace kelvra::questions_pdf
