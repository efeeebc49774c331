#pragma once
// A piece of a question PDF's body as the page plan sees it: its view, for images a way
// to redraw it no taller than a given height so it can close a page, and whether it
// belongs with the unit before it (the parts of one question).

#include "platform/documents/pdf_unit.h"

#include <functional>

namespace kelvra::questions_pdf {

struct LayoutUnit {
    documents::PdfUnitPtr view;
    std::function<documents::PdfUnitPtr(qreal height)> split;  // empty: no split
    bool withPrevious = false;
};

} // namespace kelvra::questions_pdf
