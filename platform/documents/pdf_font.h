#pragma once
// A font face the PDF writer embeds, registered with the font database from the bytes of
// a TrueType file. The same bytes register once per process, whatever thread asks (the
// font database is shared and locked), so documents made again and again add nothing.

#include <QByteArray>
#include <QFont>
#include <QString>
#include <stdexcept>

namespace kelvra::documents {

class PdfFontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PdfFont {
    QString family;
    int weight = QFont::Normal;
    QFont::Style style = QFont::StyleNormal;

    // Throws PdfFontError when the bytes are not a font file.
    [[nodiscard]] static PdfFont fromBytes(const QByteArray &bytes);
    // The face at a size in points (the layout works at 72 dots per inch).
    [[nodiscard]] QFont qfont(qreal pointSize) const;

    friend bool operator==(const PdfFont &, const PdfFont &) = default;
};

} // namespace kelvra::documents
