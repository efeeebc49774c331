/*
 * Turns raw weight bytes into writer faces, then shares them among the theme's slots; medium and
 * semiBold stay outside the theme.
 */
#include "core/services/pdf/models/pdf_fonts.h"

namespace kelvra {

PdfFonts PdfFonts::fromBytes(const PdfFontBytes &bytes)
{
    return {documents::PdfFont::fromBytes(bytes.regular), documents::PdfFont::fromBytes(bytes.medium),
            documents::PdfFont::fromBytes(bytes.semiBold), documents::PdfFont::fromBytes(bytes.bold)};
}

documents::PdfTheme PdfFonts::theme() const
{
    return {regular, bold, regular, bold, {regular}};
}

} // namespace kelvra
