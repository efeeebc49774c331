/*
 * Recognises an image format by its leading bytes and reads width and height from the fixed
 * offsets of that format, walking the segments in the case of JPEG. Reads go through a
 * bounds-checked view whose empty results pass into one final check, so short data ends as no size
 * instead of a read past the end.
 */
#include "core/services/image_size_from_header.h"

namespace kelvra {

namespace {

// Bounds-checked reads; every one gives none past the end of the data.
class Bytes {
public:
    explicit Bytes(const QByteArray &data) : m_data(data) {}
    [[nodiscard]] qsizetype size() const { return m_data.size(); }
    [[nodiscard]] std::optional<quint32> u8(qsizetype at) const
    {
        if (at < 0 || at >= m_data.size())
            return std::nullopt;
        return quint32(static_cast<unsigned char>(m_data[at]));
    }
    [[nodiscard]] std::optional<quint32> be16(qsizetype at) const { return join(at, 2, true); }
    [[nodiscard]] std::optional<quint32> be32(qsizetype at) const { return join(at, 4, true); }
    [[nodiscard]] std::optional<quint32> le16(qsizetype at) const { return join(at, 2, false); }
    [[nodiscard]] std::optional<quint32> le24(qsizetype at) const { return join(at, 3, false); }
    [[nodiscard]] bool tagAt(qsizetype at, const char *tag) const
    {
        const qsizetype n = qsizetype(qstrlen(tag));
        return at >= 0 && at + n <= m_data.size() && m_data.mid(at, n) == QByteArray(tag, n);
    }

private:
    // Folds bytes in from the most significant down; little endian walks the index backwards. The
    // bytes 34 12 read by le16 give 0x12, then 0x1234.
    [[nodiscard]] std::optional<quint32> join(qsizetype at, int count, bool bigEndian) const
    {
        if (at < 0 || at + count > m_data.size())
            return std::nullopt;
        quint32 v = 0;
        for (int i = 0; i < count; ++i) {
            const quint32 b = static_cast<unsigned char>(m_data[at + (bigEndian ? i : count - 1 - i)]);
            v = (v << 8) | b;
        }
        return v;
    }
    // A reference, not a copy: the array must outlive this object.
    const QByteArray &m_data;
};

std::optional<QSize> sized(std::optional<quint32> w, std::optional<quint32> h)
{
    // A 32-bit PNG field can exceed what QSize's int holds, so such values are refused before the
    // cast.
    if (!w || !h || *w == 0 || *h == 0 || *w > quint32(INT_MAX) || *h > quint32(INT_MAX))
        return std::nullopt;
    return QSize(int(*w), int(*h));
}

// C4, C8 and CC lie in the same range but are not frame headers, so they are left out and skipped
// by length like other segments.
bool isStartOfFrame(quint32 marker)
{
    return (marker >= 0xC0 && marker <= 0xC3) || (marker >= 0xC5 && marker <= 0xC7) || (marker >= 0xC9 && marker <= 0xCB)
        || (marker >= 0xCD && marker <= 0xCF);
}

std::optional<QSize> jpegSize(const Bytes &b)
{
    // Starts after the two-byte start-of-image marker. The loop condition keeps the height and
    // width fields, up to offset + 8, inside the data.
    qsizetype offset = 2;
    while (offset + 9 < b.size()) {
        if (b.u8(offset) != 0xFFu)
            return std::nullopt;
        const auto marker = b.u8(offset + 1);
        if (!marker)
            return std::nullopt;
        // These markers stand alone, with no length field to skip by.
        if (*marker == 0x01 || (*marker >= 0xD0 && *marker <= 0xD9)) {
            offset += 2;
        } else if (*marker == 0xFF) {
            // A repeated FF is padding before the marker, so only one byte is passed.
            offset += 1;
        } else if (isStartOfFrame(*marker)) {
            const auto h = b.be16(offset + 5);
            const auto w = b.be16(offset + 7);
            return sized(w, h);
        } else {
            const auto length = b.be16(offset + 2);
            if (!length)
                return std::nullopt;
            // The length counts its own two bytes but not the marker's: a segment at 2 with length
            // 16 leads to 20. Even a length of 0 moves forward, so the loop ends.
            offset += qsizetype(*length) + 2;
        }
    }
    return std::nullopt;
}

std::optional<QSize> webpSize(const Bytes &b)
{
    if (b.tagAt(12, "VP8 ")) {
        const auto w = b.le16(26);
        const auto h = b.le16(28);
        if (!w || !h)
            return std::nullopt;
        // The low 14 bits are the size; the top two hold a scaling hint.
        return sized(*w & 0x3FFF, *h & 0x3FFF);
    }
    if (b.tagAt(12, "VP8L")) {
        const auto b0 = b.u8(21), b1 = b.u8(22), b2 = b.u8(23), b3 = b.u8(24);
        if (!b0 || !b1 || !b2 || !b3)
            return std::nullopt;
        // Width and height are packed as 14-bit values, each one less than the real size. Bytes 7F
        // C2 77 00 give 0x27F + 1 = 640 wide and 0x1DF + 1 = 480 high.
        const quint32 w = (*b0 | (*b1 & 0x3F) << 8) + 1;
        const quint32 h = (*b1 >> 6 | *b2 << 2 | (*b3 & 0x0F) << 10) + 1;
        return sized(w, h);
    }
    if (b.tagAt(12, "VP8X")) {
        const auto w = b.le24(24);
        const auto h = b.le24(27);
        if (!w || !h)
            return std::nullopt;
        // The canvas size is also stored less one, in 24 bits.
        return sized(*w + 1, *h + 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<QSize> imageSizeFromHeader(const QByteArray &bytes)
{
    const Bytes b(bytes);
    if (b.size() >= 24 && b.u8(0) == 0x89u && b.tagAt(1, "PN"))
        return sized(b.be32(16), b.be32(20));
    if (b.size() >= 10 && b.tagAt(0, "GIF"))
        return sized(b.le16(6), b.le16(8));
    if (b.size() >= 4 && b.u8(0) == 0xFFu && b.u8(1) == 0xD8u)
        return jpegSize(b);
    if (b.size() >= 30 && b.tagAt(0, "RIFF") && b.tagAt(8, "WEBP"))
        return webpSize(b);
    return std::nullopt;
}

} // namespace kelvra
