/*
 * Turns a run's style into a QFont in two steps: it picks a face, then applies size, spacing and
 * underline.
 */
#include "platform/documents/pdf_theme.h"

namespace kelvra::documents {

QFont PdfTheme::resolve(const PdfTextStyle &style) const
{
    std::optional<PdfFont> face = style.font;
    // A bold italic run tries boldItalic, then bold, then base; the italic face is not tried.
    if (!face) {
        if (style.bold && style.italic)
            face = boldItalic ? boldItalic : bold;
        else if (style.bold)
            face = bold;
        else if (style.italic)
            face = italic;
        if (!face)
            face = base;
    }
    QFont font;
    if (face) {
        font = face->qfont(style.size);
        QStringList families{face->family};
        for (const PdfFont &f : fallback) {
            // A family already listed keeps its earlier, higher place.
            if (!families.contains(f.family))
                families << f.family;
        }
        font.setFamilies(families);
    } else {
        // With no face at all, Qt's default font is used, and here the bold and italic flags act
        // on the font itself.
        font.setPointSizeF(style.size);
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setBold(style.bold);
        font.setItalic(style.italic);
    }
    if (style.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    font.setUnderline(style.underline);
    return font;
}

} // namespace kelvra::documents
