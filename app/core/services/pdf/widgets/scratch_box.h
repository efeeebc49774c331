#pragma once
// The space that closes a page whose next unit does not fit: it takes all the height the
// page has left, so what follows starts on the next page, and when at least 120 points
// are left under its 8-point gap it draws a frame labelled "RASCUNHO" for the student's
// working.

#include "core/services/pdf/models/pdf_fonts.h"
#include "platform/documents/pdf_page_filler.h"

#include <QRectF>
#include <optional>

namespace kelvra::questions_pdf {

class ScratchBox : public documents::PdfPageFiller {
public:
    static constexpr qreal kGap = 8;
    static constexpr qreal kMinFrameHeight = 120;

    explicit ScratchBox(const PdfFonts &fonts);

    // The frame drawn in a space of that size, at its top-left; nothing below the minimum.
    [[nodiscard]] static std::optional<QRectF> frameFor(QSizeF space);
};

} // namespace kelvra::questions_pdf
