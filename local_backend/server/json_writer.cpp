/*
 * Turns JSON values into compact text through Writer, which appends to a string owned by its
 * caller and descends recursively through arrays and objects. JsonTextWriter builds the same forms
 * call by call: separate() runs before a key, a value or an opening bracket and settles the comma
 * from m_open and m_afterKey, then the text is appended to m_out. Text from take() can be wrapped
 * by rawJson and placed in a larger tree, where Writer copies it without parsing. Strings that are
 * not valid UTF-8 fall back to the JSON library's dump.
 */
#include "local_backend/server/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kelvra::backend {

namespace {

// The length of the well-formed UTF-8 sequence starting at s[i] (a lead byte of 0x80 or
// above), or 0 when it is not one: overlong forms, surrogates and code points past
// U+10FFFF are refused, as the library's decoder refuses them.
size_t utf8SequenceAt(std::string_view s, size_t i)
{
    // An index past the end reads as 0, which no continuation range admits, so a sequence cut off
    // by the end of the string is refused without reading beyond it.
    const auto at = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    const auto cont = [](unsigned char b, unsigned char low = 0x80, unsigned char high = 0xBF) { return b >= low && b <= high; };
    const unsigned char lead = at(i);
    if (lead >= 0xC2 && lead <= 0xDF)
        return cont(at(i + 1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // Only the second byte has narrowed bounds: E0 9F BF would be an overlong U+07FF, and ED
        // A0 80 would be the surrogate U+D800.
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return cont(at(i + 1), low, high) && cont(at(i + 2)) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // The same narrowing for four bytes: F0 8F BF BF would be an overlong U+FFFF, and F4 90 80
        // 80 would be U+110000.
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return cont(at(i + 1), low, high) && cont(at(i + 2)) && cont(at(i + 3)) ? 4 : 0;
    }
    return 0;
}

// What a string byte asks for: copied as it is, escaped, or read as the lead of a
// multi-byte sequence.
enum ByteKind : unsigned char { plain, escaped, lead };
constexpr std::array<ByteKind, 256> kByteKinds = [] {
    std::array<ByteKind, 256> kinds{};
    for (int b = 0; b < 256; ++b)
        kinds[size_t(b)] = b < 0x20 || b == '"' || b == '\\' ? escaped : b >= 0x80 ? lead : plain;
    return kinds;
}();

// Whether any of the eight bytes is a control character, '"', '\\' or above 0x7F: the
// bytes that are not simply copied. Most of a reply's text is plain, and passes eight
// bytes at a time.
bool anySpecial(std::uint64_t x)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    // Subtracting 1 from a zero byte sets its high bit, and ~v drops bytes that had it set before.
    // A borrow may also mark the byte above a real match, which does not matter because the caller
    // only asks whether the result is nonzero.
    const auto zeroIn = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
    // Per byte, 0x1F - 0x20 gives 0xFF with the high bit set, while a space, 0x20 - 0x20, gives 0
    // and passes.
    const std::uint64_t control = (x - ones * 0x20) & ~x & highs;
    return ((x & highs) | control | zeroIn(x ^ (ones * '"')) | zeroIn(x ^ (ones * '\\'))) != 0;
}

class Writer {
public:
    explicit Writer(std::string &out) : m_out(out) {}

    void value(const Json &v)
    {
        switch (v.type()) {
        case Json::value_t::null:
            m_out.append("null", 4);
            return;
        case Json::value_t::boolean:
            if (v.get<bool>())
                m_out.append("true", 4);
            else
                m_out.append("false", 5);
            return;
        case Json::value_t::number_integer:
            number(v.get<std::int64_t>());
            return;
        case Json::value_t::number_unsigned:
            number(v.get<std::uint64_t>());
            return;
        case Json::value_t::number_float:
            real(v.get<double>());
            return;
        case Json::value_t::string:
            string(v.get_ref<const std::string &>());
            return;
        case Json::value_t::array: {
            m_out.push_back('[');
            bool first = true;
            for (const Json &item : v) {
                if (!first)
                    m_out.push_back(',');
                first = false;
                value(item);
            }
            m_out.push_back(']');
            return;
        }
        case Json::value_t::object: {
            m_out.push_back('{');
            bool first = true;
            for (const auto &[key, item] : v.get_ref<const Json::object_t &>()) {
                if (!first)
                    m_out.push_back(',');
                first = false;
                string(key);
                m_out.push_back(':');
                value(item);
            }
            m_out.push_back('}');
            return;
        }
        // Raw text goes in unchecked and unescaped, so it must already be one complete JSON value.
        // Binary values of another subtype break out to the library's dump below.
        case Json::value_t::binary:
            if (const auto &bytes = v.get_binary(); bytes.has_subtype() && bytes.subtype() == kRawJsonSubtype) {
                m_out.append(reinterpret_cast<const char *>(bytes.data()), bytes.size());
                return;
            }
            break;
        case Json::value_t::discarded:
            break;
        }
        // Never in a reply; the library's own form.
        m_out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    template<typename Int>
    void number(Int n)
    {
        // The longest values, such as -9223372036854775808 and 18446744073709551615, take 20
        // characters, so to_chars has room. It writes no terminator, hence the length taken from
        // end.
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
        m_out.append(buffer, size_t(end - buffer));
    }

    void real(double x)
    {
        // JSON has no NaN or infinity, and the library's to_chars expects a finite number, so this
        // test must come first.
        if (!std::isfinite(x)) {
            m_out.append("null", 4);
            return;
        }
        // The library's shortest round-trip form ("1.0", "0.1", "1e+21").
        char buffer[64];
        const char *end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, x);
        m_out.append(buffer, size_t(end - buffer));
    }

    // Bytes from run up to i are scanned but not yet written, and go out in one append when an
    // escape or the end is reached. For a"b the quote at i = 1 flushes a, writes \" and sets run
    // to 2; the append after the loop adds b.
    void string(std::string_view s)
    {
        const size_t mark = m_out.size();
        m_out.push_back('"');
        const char *data = s.data();
        size_t run = 0; // start of the bytes not written yet
        size_t i = 0;
        while (i < s.size()) {
            // The bounds test must precede the memcpy, which reads eight bytes and copes with any
            // alignment. A block holding a special byte advances by single steps until that byte
            // is passed.
            if (std::uint64_t eight; i + 8 <= s.size() && (std::memcpy(&eight, data + i, 8), !anySpecial(eight))) {
                i += 8;
                continue;
            }
            const auto b = static_cast<unsigned char>(data[i]);
            switch (kByteKinds[b]) {
            case plain:
                ++i;
                break;
            case lead:
                if (const size_t n = utf8SequenceAt(s, i)) {
                    i += n;
                    break;
                }
                // Invalid UTF-8: the library's replacement rules, for this string.
                m_out.resize(mark);
                // mark lies before the opening quote, so the cut removes that quote too; the dump
                // supplies its own pair.
                m_out += Json(std::string(s)).dump(-1, ' ', false, Json::error_handler_t::replace);
                return;
            case escaped:
                m_out.append(data + run, i - run);
                escape(b);
                run = ++i;
                break;
            }
        }
        m_out.append(data + run, s.size() - run);
        m_out.push_back('"');
    }

private:
    void escape(unsigned char b)
    {
        switch (b) {
        case '\b': m_out.append("\\b", 2); return;
        case '\t': m_out.append("\\t", 2); return;
        case '\n': m_out.append("\\n", 2); return;
        case '\f': m_out.append("\\f", 2); return;
        case '\r': m_out.append("\\r", 2); return;
        case '"': m_out.append("\\\"", 2); return;
        case '\\': m_out.append("\\\\", 2); return;
        default: {
            static constexpr char kHex[] = "0123456789abcdef";
            const char text[6] = {'\\', 'u', '0', '0', kHex[b >> 4], kHex[b & 0xF]};
            m_out.append(text, 6);
        }
        }
    }

    // Borrowed, so the string must outlive the Writer. Text already there is kept: string() cuts
    // back no further than its own start.
    std::string &m_out;
};

} // namespace

// The bytes are copied into the returned value, so text need not outlive it.
Json rawJson(const QByteArray &text)
{
    return Json::binary(std::vector<std::uint8_t>(text.begin(), text.end()), kRawJsonSubtype);
}

// A value after a key takes no comma and uses up the flag. Otherwise the innermost container
// decides: in [1,2] the 1 finds false and sets it to true, and the 2 finds true and writes the
// comma. Outside any container nothing is written.
void JsonTextWriter::separate()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_open.empty()) {
        if (m_open.back())
            m_out.push_back(',');
        m_open.back() = true;
    }
}

JsonTextWriter &JsonTextWriter::beginObject()
{
    separate();
    m_out.push_back('{');
    // Pushed after separate(), which has to mark the enclosing container as filled, not this new
    // empty one.
    m_open.push_back(false);
    return *this;
}

JsonTextWriter &JsonTextWriter::endObject()
{
    // Needs a matching begin call, since pop_back on an empty vector is undefined. A closing
    // bracket takes no comma, so separate() is not called.
    m_open.pop_back();
    m_out.push_back('}');
    return *this;
}

JsonTextWriter &JsonTextWriter::beginArray()
{
    separate();
    m_out.push_back('[');
    m_open.push_back(false);
    return *this;
}

JsonTextWriter &JsonTextWriter::endArray()
{
    m_open.pop_back();
    m_out.push_back(']');
    return *this;
}

JsonTextWriter &JsonTextWriter::key(std::string_view name)
{
    separate();
    Writer(m_out).string(name);
    m_out.push_back(':');
    // The key has already taken the comma for its pair; this flag keeps the next separate() from
    // writing one between the colon and the value.
    m_afterKey = true;
    return *this;
}

JsonTextWriter &JsonTextWriter::value(const Json &v)
{
    separate();
    Writer(m_out).value(v);
    return *this;
}

JsonTextWriter &JsonTextWriter::value(const QString &text)
{
    separate();
    // Held in a local because string() reads through a view that does not own the bytes.
    const QByteArray utf8 = text.toUtf8();
    Writer(m_out).string(std::string_view(utf8.constData(), size_t(utf8.size())));
    return *this;
}

JsonTextWriter &JsonTextWriter::value(qint64 n)
{
    separate();
    Writer(m_out).number(n);
    return *this;
}

JsonTextWriter &JsonTextWriter::value(double x)
{
    separate();
    Writer(m_out).real(x);
    return *this;
}

JsonTextWriter &JsonTextWriter::value(bool b)
{
    separate();
    if (b)
        m_out.append("true", 4);
    else
        m_out.append("false", 5);
    return *this;
}

JsonTextWriter &JsonTextWriter::null()
{
    separate();
    m_out.append("null", 4);
    return *this;
}

// Copies the text out and resets all state, so the writer can start a new text. Containers still
// open are not closed here; their end calls must come first.
QByteArray JsonTextWriter::take()
{
    QByteArray out(m_out.data(), qsizetype(m_out.size()));
    m_out.clear();
    m_open.clear();
    m_afterKey = false;
    return out;
}

QByteArray writeJsonBytes(const Json &value)
{
    std::string out;
    // Room reserved up front spares short replies the repeated regrowth of the string.
    out.reserve(4096);
    Writer(out).value(value);
    return QByteArray(out.data(), qsizetype(out.size()));
}

} // namespace kelvra::backend
