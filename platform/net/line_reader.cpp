#include "platform/net/line_reader.h"

#include <cstring>

namespace kelvra::net {

LineReader::LineReader()
    // Stateless: each line is whole, so a sequence cut off at its end is an error, not a
    // state to carry. The mark is dropped by hand, only at the start of the stream.
    : m_decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom)
{
}

bool LineReader::feed(QByteArrayView chunk, QList<QString> &lines)
{
    if (m_failed)
        return false;
    const char *data = chunk.data();
    qsizetype start = 0;
    const qsizetype size = chunk.size();
    if (m_swallowLf && size > 0) {
        m_swallowLf = false;
        if (data[0] == '\n')
            start = 1;
    }
    qsizetype i = start;
    while (i < size) {
        // Terminators are ASCII and never occur inside a multi-byte character, so the
        // bytes can be cut before they are decoded.
        const char *lf = static_cast<const char *>(std::memchr(data + i, '\n', size_t(size - i)));
        const char *cr = static_cast<const char *>(std::memchr(data + i, '\r', size_t((lf ? lf - data : size) - i)));
        const char *end = cr ? cr : lf;
        if (!end)
            break;
        const qsizetype at = end - data;
        m_partial.append(data + start, at - start);
        if (!completeLine(lines))
            return false;
        i = at + 1;
        if (*end == '\r') {
            if (i < size) {
                if (data[i] == '\n')
                    ++i;
            } else {
                m_swallowLf = true;
            }
        }
        start = i;
    }
    m_partial.append(data + start, size - start);
    return true;
}

bool LineReader::finish(QList<QString> &lines)
{
    if (m_failed)
        return false;
    m_swallowLf = false;
    if (m_partial.isEmpty())
        return true;
    return completeLine(lines);
}

bool LineReader::completeLine(QList<QString> &lines)
{
    QString line = m_decoder.decode(m_partial);
    m_partial.clear();
    if (m_decoder.hasError()) {
        m_failed = true;
        return false;
    }
    if (m_first) {
        m_first = false;
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
    }
    lines.append(std::move(line));
    return true;
}

} // namespace kelvra::net
