/*
 * Appends JSON values to one growing string. A key or value first passes through separate(), which
 * writes a comma if one is due and then marks the next one as due. Text takes one of two roads:
 * ASCII and well-formed UTF-8 are escaped here, while faulty UTF-8 is handed to compactJson. The
 * caller must keep the order right, a key before a member's value and an end for every begin,
 * since nothing here checks nesting.
 */
#include "platform/json/json_text_sink.h"

#include <charconv>
#include <cmath>

namespace kelvra {

namespace {

// Well-formed UTF-8 as the dump's decoder takes it: no overlong form, no surrogate, nothing
// past U+10FFFF, no sequence cut short.
bool wellFormedUtf8(std::string_view s)
{
    const auto *p = reinterpret_cast<const unsigned char *>(s.data());
    const auto *end = p + s.size();
    // The length is tested before any byte is read, so a sequence cut off by the end of the text
    // is refused without reading past it.
    const auto trailing = [&end](const unsigned char *at, int count) {
        if (end - at < count)
            return false;
        for (int i = 0; i < count; ++i)
            if ((at[i] & 0xC0) != 0x80)
                return false;
        return true;
    };
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (!trailing(p + 1, 1))
                return false;
            p += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            // The second byte has tighter limits after two lead bytes: E0 80 80 would be an
            // overlong form, and ED A0 80 would be the surrogate U+D800.
            if (!trailing(p + 1, 2) || (c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] > 0x9F))
                return false;
            p += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            // Same idea for four bytes: F0 80 80 80 is overlong, and F4 90 80 80 would be
            // U+110000, one past the last code point.
            if (!trailing(p + 1, 3) || (c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] > 0x8F))
                return false;
            p += 4;
        } else {
            // Left over are 80 to C1 (stray trailing bytes and overlong leads) and F5 to FF.
            return false;
        }
    }
    return true;
}

// The dump's escape for a byte below 0x20, a quote or a backslash.
void appendEscape(std::string &out, unsigned char c)
{
    switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\f': out += "\\f"; return;
    case '\r': out += "\\r"; return;
    default: break;
    }
    static constexpr char hex[] = "0123456789abcdef";
    out += "\\u00";
    out.push_back(hex[c >> 4]);
    out.push_back(hex[c & 0xF]);
}

bool needsEscape(unsigned char c)
{
    return c < 0x20 || c == '"' || c == '\\';
}

} // namespace

void JsonTextSink::quoted(std::string_view utf8)
{
    // Pure ASCII never pays for validation. The first high byte has the whole text checked once,
    // and the scan then stops.
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            if (!wellFormedUtf8(utf8)) {
                // Rare: the dump's own replacement of the faulty bytes.
                m_out += compactJson(Json(std::string(utf8)));
                return;
            }
            break;
        }
    }
    quotedWellFormed(utf8);
}

void JsonTextSink::quotedWellFormed(std::string_view utf8)
{
    m_out.push_back('"');
    std::size_t plain = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (!needsEscape(c))
            continue;
        // Plain runs are copied in one piece. For a"b the quote at index 1 flushes "a", the escape
        // follows, plain becomes 2, and the append after the loop adds "b".
        m_out.append(utf8.data() + plain, i - plain);
        appendEscape(m_out, c);
        plain = i + 1;
    }
    m_out.append(utf8.data() + plain, utf8.size() - plain);
    m_out.push_back('"');
}

void JsonTextSink::key(std::string_view name)
{
    separate();
    quoted(name);
    m_out.push_back(':');
    // The value after the colon must not get a comma; its own separate() sets the flag again for
    // the next key.
    m_comma = false;
}

void JsonTextSink::null()
{
    separate();
    m_out += "null";
}

void JsonTextSink::boolean(bool value)
{
    separate();
    m_out += value ? "true" : "false";
}

void JsonTextSink::integer(qint64 value)
{
    separate();
    // The longest qint64, the minimum, takes 20 characters with its sign, so to_chars cannot run
    // out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    m_out.append(digits, std::size_t(end - digits));
}

void JsonTextSink::real(double value)
{
    separate();
    if (!std::isfinite(value)) {
        m_out += "null";
        return;
    }
    // The dump's own shortest form, with its exponent style and ".0" on whole numbers.
    char digits[64];
    const char *end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
    m_out.append(digits, std::size_t(end - digits));
}

void JsonTextSink::string(std::string_view utf8)
{
    separate();
    quoted(utf8);
}

void JsonTextSink::string(const QString &text)
{
    separate();
    const QChar *chars = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && chars[i].unicode() < 0x80)
        ++i;
    if (i < size) {
        // Not all ASCII: through UTF-8, as QString's own conversion gives it, which is
        // always well formed (a lone surrogate comes out as '?').
        const QByteArray utf8 = text.toUtf8();
        quotedWellFormed(std::string_view(utf8.constData(), std::size_t(utf8.size())));
        return;
    }
    m_out.push_back('"');
    // Every unit is known to be below 0x80, so one QChar becomes exactly one byte and no
    // conversion buffer is needed.
    for (i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(chars[i].unicode());
        if (needsEscape(c))
            appendEscape(m_out, c);
        else
            m_out.push_back(char(c));
    }
    m_out.push_back('"');
}

void JsonTextSink::value(const Json &value)
{
    separate();
    // A whole subtree counts as one value at this level, so a single separate() covers it.
    m_out += compactJson(value);
}

} // namespace kelvra
