#pragma once
// The faces a document's text is set in: a run without a face of its own takes the base,
// bold, italic or bold italic face by its flags; the fallback faces follow for characters
// the face lacks. Text is drawn only with the faces named here: a run asking for italic
// from an upright face prints upright, never slanted by the font engine.

#include "platform/documents/pdf_text_style.h"

#include <QFont>
#include <QList>
#include <optional>

namespace kelvra::documents {

struct PdfTheme {
    std::optional<PdfFont> base;
    std::optional<PdfFont> bold;
    std::optional<PdfFont> italic;
    std::optional<PdfFont> boldItalic;
    QList<PdfFont> fallback;

    // The font a run is drawn with, at its size in points, with its letter spacing.
    [[nodiscard]] QFont resolve(const PdfTextStyle &style) const;
};

} // namespace kelvra::documents
