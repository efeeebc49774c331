/*
 * Walks the units once, grouping each with the followers marked withPrevious, and emits body views
 * while tracking in `left` the height still free on the current page. A group that fits a later
 * page is emitted as one inseparable column; other units go through place. Each scratch box
 * emitted stands for a page change, so `left` has to be reset with it or the plan drifts from the
 * printed pages.
 */
#include "core/services/pdf/widgets/page_plan.h"

#include "core/services/pdf/widgets/questions_pdf_style.h"
#include "core/services/pdf/widgets/scratch_box.h"
#include "platform/documents/pdf_column.h"
#include "platform/documents/pdf_inseparable.h"

#include <cmath>

namespace kelvra::questions_pdf {

namespace {
qreal measured(const documents::PdfUnitPtr &unit)
{
    // A missing header or footer counts as 0, which leaves its space to the body.
    return unit ? unit->heightFor(kMeasureWidth) : 0;
}
} // namespace

std::vector<documents::PdfUnitPtr> PagePlan::plan(const PagePlanFrame &frame, const PdfFonts &fonts,
                                                  const std::vector<LayoutUnit> &units)
{
    const qreal pageBody = kPageHeight - kMarginTop - kMarginBottom;
    const qreal footer = measured(frame.footer);
    const qreal firstBody = pageBody - measured(frame.firstPageHeader) - footer;
    const qreal laterBody = pageBody - measured(frame.compactHeader) - footer;
    const qreal keep = kKeepShare * laterBody;
    auto kept = [keep](const documents::PdfUnitPtr &view, qreal height) -> documents::PdfUnitPtr {
        if (height <= keep)
            return std::make_shared<documents::PdfInseparable>(view);
        return view;
    };

    std::vector<documents::PdfUnitPtr> out;
    qreal left = firstBody;
    auto place = [&](const LayoutUnit &unit) {
        // Tried in order: place as is, shrink to fit, move to the next page. With 300 left, 292 is
        // offered: an image 400 high may shrink, as 70 % of it is 280, but one 420 high would need
        // 294 and moves on.
        const qreal f = measured(unit.view);
        // A height that is not a number never fits.
        if (!std::isnan(f) && f <= left) {
            out.push_back(kept(unit.view, f));
            left -= f;
            return;
        }
        const qreal offered = left - kSplitGap;
        if (unit.split && offered >= kMinSplitHeight && !std::isnan(f) && offered >= kMinSplitShare * f) {
            const documents::PdfUnitPtr smaller = unit.split(offered);
            out.push_back(kept(smaller, measured(smaller)));
            // The shrunk view was offered all but this gap, so little more than the gap counts as
            // free and a taller unit starts the next page.
            left = kSplitGap;
            return;
        }
        out.push_back(std::make_shared<ScratchBox>(fonts));
        out.push_back(kept(unit.view, f));
        // A unit taller than a page leaves 0, not a negative rest. A height that is not a number
        // also gives 0, because std::max keeps its first argument when the comparison is false.
        left = std::max<qreal>(0, laterBody - f);
    };
    for (size_t first = 0; first < units.size();) {
        size_t end = first + 1;
        while (end < units.size() && units[end].withPrevious)
            ++end;
        qreal total = 0;
        std::vector<documents::PdfUnitPtr> views;
        for (size_t i = first; i < end; ++i) {
            total += measured(units[i].view);
            views.push_back(units[i].view);
        }
        // A question that fits a page is never parted from its figure or alternatives.
        if (end - first > 1 && !std::isnan(total) && total <= laterBody) {
            // The total is known to fit a later page, so after this reset the subtraction below
            // cannot go negative.
            if (total > left) {
                out.push_back(std::make_shared<ScratchBox>(fonts));
                left = laterBody;
            }
            out.push_back(std::make_shared<documents::PdfInseparable>(documents::PdfColumn::of(std::move(views))));
            left -= total;
        } else {
            for (size_t i = first; i < end; ++i)
                place(units[i]);
        }
        first = end;
    }
    return out;
}

} // namespace kelvra::questions_pdf
