#pragma once
// Distributes the units of a question PDF over its pages in one pass. A run of units
// that belong together (one question's head, figures and alternatives) and fits one
// later page is kept whole: on this page when it fits what is left, else after a scratch
// box on the next. Otherwise each unit goes on its own: a unit that fits what the page
// has left goes on it; a short one is kept whole (at most 60 % of a later page's body).
// An image that does not fit is redrawn smaller to close the page when that keeps most
// of it (at least 120 points and 70 % of its height); anything else closes the page with
// a scratch box and starts the next one.

#include "core/services/pdf/models/pdf_fonts.h"
#include "core/services/pdf/widgets/layout_unit.h"

#include <vector>

namespace kelvra::questions_pdf {

struct PagePlanFrame {
    documents::PdfUnitPtr firstPageHeader;
    documents::PdfUnitPtr compactHeader;
    documents::PdfUnitPtr footer;
};

class PagePlan {
public:
    static constexpr qreal kKeepShare = 0.6;
    static constexpr qreal kSplitGap = 8;
    static constexpr qreal kMinSplitHeight = 120;
    static constexpr qreal kMinSplitShare = 0.7;

    // The body views, scratch boxes included, in order.
    [[nodiscard]] static std::vector<documents::PdfUnitPtr> plan(const PagePlanFrame &frame, const PdfFonts &fonts,
                                                                 const std::vector<LayoutUnit> &units);
};

} // namespace kelvra::questions_pdf
