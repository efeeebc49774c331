#pragma once
// A piece of a question PDF's body as the page plan sees it: its view and, for images,
// a way to redraw it no taller than a given height so it can close a page.

#include "platform/documents/pdf_unit.h"

#include <functional>

namespace kelvra::questions_pdf {

struct LayoutUnit {
    documents::PdfUnitPtr view;
    std::function<documents::PdfUnitPtr(qreal height)> split;  // empty: no split
};

} // namespace kelvra::questions_pdf
