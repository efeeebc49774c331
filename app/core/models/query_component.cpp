/*
 * Encodes and decodes one query key or value byte by byte over its UTF-8 form.
 */
#include "core/models/query_component.h"

#include <QByteArray>

namespace kelvra {

QString encodeQueryComponent(const QString &text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QString out;
    // The worst case, in which each byte becomes three characters, so the text never has to grow
    // in the loop.
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        // A plain char may be signed, and a byte such as 0xC3 would then give a negative index
        // into the hex digits.
        const auto b = static_cast<unsigned char>(c);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-'
            || b == '.' || b == '_' || b == '~';
        if (unreserved) {
            out += QLatin1Char(char(b));
        } else if (b == ' ') {
            out += QLatin1Char('+');
        } else {
            // One escape per byte, so "ã" (bytes C3 A3) becomes "%C3%A3".
            out += QLatin1Char('%');
            out += QLatin1Char(kHex[b >> 4]);
            out += QLatin1Char(kHex[b & 0x0F]);
        }
    }
    return out;
}

QString decodeQueryComponent(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // Must come before the percent decoding; afterwards, a literal plus sent as "%2B" would turn
    // into a space as well.
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

} // namespace kelvra
