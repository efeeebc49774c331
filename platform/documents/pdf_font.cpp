/*
 * Maps font file bytes to a family, weight and style that can later be turned into a QFont. A
 * process-wide table keyed by the digest of the bytes answers repeated requests, and one lock
 * covers lookup, registration and insertion, so two threads bringing the same bytes cannot both
 * register them.
 */
#include "platform/documents/pdf_font.h"

#include <QCryptographicHash>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QRawFont>

namespace kelvra::documents {

namespace {
QMutex g_fontRegistryMutex;

// The face's weight class from its OS/2 table (QRawFont::weight only tells bold apart).
int weightClassOf(const QRawFont &raw)
{
    const QByteArray os2 = raw.fontTable("OS/2");
    if (os2.size() < 6)
        return raw.weight();
    // The field is big-endian: bytes 0x02 and 0xBC give 700.
    const int weight = (quint8(os2[4]) << 8) | quint8(os2[5]);
    return weight >= 1 && weight <= 1000 ? weight : raw.weight();
}
QHash<QByteArray, PdfFont> g_registeredFonts;
} // namespace

PdfFont PdfFont::fromBytes(const QByteArray &bytes)
{
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    QMutexLocker lock(&g_fontRegistryMutex);
    if (const auto it = g_registeredFonts.constFind(digest); it != g_registeredFonts.constEnd())
        return *it;
    const QRawFont raw(bytes, 12);
    // Throwing before the insert leaves the table unchanged, so rejected bytes are examined again
    // on the next call.
    if (!raw.isValid())
        throw PdfFontError("not a TrueType font file");
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        throw PdfFontError("font file not accepted by the font database");
    PdfFont font{families.first(), weightClassOf(raw), raw.style()};
    g_registeredFonts.insert(digest, font);
    return font;
}

QFont PdfFont::qfont(qreal pointSize) const
{
    QFont f(family);
    f.setFamilies({family});
    f.setWeight(QFont::Weight(weight));
    f.setStyle(style);
    f.setPointSizeF(pointSize);
    // Without hinting, glyph advances are not snapped to the coarse 72 dpi grid.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

} // namespace kelvra::documents
