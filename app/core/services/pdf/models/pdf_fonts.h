#pragma once
// The four weights as faces of the PDF writer, made inside the worker that builds a
// document, and the document theme they give. No italic face is loaded: italic text
// prints upright.

#include "core/services/pdf/models/pdf_font_bytes.h"
#include "platform/documents/pdf_font.h"
#include "platform/documents/pdf_theme.h"

namespace kelvra {

struct PdfFonts {
    documents::PdfFont regular;
    documents::PdfFont medium;
    documents::PdfFont semiBold;
    documents::PdfFont bold;

    // Throws documents::PdfFontError for bytes that are not a font file.
    [[nodiscard]] static PdfFonts fromBytes(const PdfFontBytes &bytes);
    // Base regular, bold bold, italic regular, bold italic bold, fallback regular alone.
    [[nodiscard]] documents::PdfTheme theme() const;
};

} // namespace kelvra
