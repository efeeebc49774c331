/*
 * Parses one HTTP reply step by step as a state machine. Each feed() appends to one buffer, and
 * step() runs the reader for the current state until it needs more bytes or the reply is Done or
 * Invalid. The head decides the framing and so which state follows. The readers share m_pos, the
 * offset of the first unread byte, and m_remaining, the bytes still owed. closed() belongs after
 * the last feed(), since it settles the reply from the state reached.
 */
#include "platform/backend_client/http_reply_reader.h"

#include <algorithm>

namespace kelvra::backend_client {

namespace {
// addHeader() folds repeats into one entry, so the first match is the only one. An absent field
// and an empty value both give an empty array.
QByteArray headerIn(const QList<HttpHeader> &headers, const QByteArray &name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}
} // namespace

void HttpReplyReader::feed(const QByteArray &bytes)
{
    m_buffer.append(bytes);
    step();
    // Read bytes are dropped once nothing unread is left or more than 64 KiB has piled up, which
    // spares moving the remainder on each call. m_pos is an offset into this buffer, so it must be
    // reset with the removal.
    if (m_pos > 0 && (m_pos == m_buffer.size() || m_pos > 64 * 1024)) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
}

void HttpReplyReader::closed()
{
    m_keepAlive = false;
    if (m_state == State::UntilClose)
        finish();
    else if (m_state != State::Done)
        m_state = State::Invalid;
}

void HttpReplyReader::step()
{
    bool progressed = true;
    while (progressed) {
        switch (m_state) {
        case State::Head:
            progressed = readHead();
            break;
        case State::Sized:
            progressed = readSized();
            break;
        case State::Chunked:
            progressed = readChunks();
            break;
        case State::UntilClose:
            m_body.append(m_buffer.constData() + m_pos, m_buffer.size() - m_pos);
            m_pos = m_buffer.size();
            progressed = false;
            break;
        case State::Done:
        case State::Invalid:
            progressed = false;
            break;
        }
    }
}

void HttpReplyReader::addHeader(const QByteArray &name, const QByteArray &value)
{
    for (auto &[key, joined] : m_headers) {
        if (key.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // A cookie's Expires date contains a comma itself, so cookies joined by one could not be
        // split again.
        joined += name.compare("set-cookie", Qt::CaseInsensitive) == 0 ? QByteArray("\n") : QByteArray(", ");
        joined += value;
        key = name; // QtNetwork keeps the spelling of the last one
        return;
    }
    m_headers.append({name, value});
}

bool HttpReplyReader::readHead()
{
    const qsizetype end = m_buffer.indexOf("\r\n\r\n", m_pos);
    if (end < 0) {
        if (m_buffer.size() - m_pos > kMaxHeadBytes)
            m_state = State::Invalid;
        return false;
    }
    const QList<QByteArray> lines = m_buffer.mid(m_pos, end - m_pos).split('\n');
    m_pos = end + 4;
    const QByteArray statusLine = lines.first().trimmed();
    // "HTTP/1.1 200 OK"; the reason phrase may be empty.
    bool ok = statusLine.startsWith("HTTP/1.") && statusLine.size() >= 12 && statusLine.at(8) == ' ';
    // In "HTTP/1.1 200 OK" the minor version is at index 7, the space at 8 and the status at 9 to
    // 11, hence the minimum of 12 characters.
    const int status = ok ? statusLine.mid(9, 3).toInt(&ok) : 0;
    if (!ok || status < 100) {
        m_state = State::Invalid;
        return false;
    }
    const bool http10 = statusLine.at(7) == '0';
    m_headers.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            if (line.trimmed().isEmpty())
                continue;
            m_state = State::Invalid;
            return false;
        }
        addHeader(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    // The state is still Head, so returning true makes step() look for the next head, whose
    // parsing clears these fields first.
    if (status < 200 && status != 101)
        return true; // an interim reply; the real one follows
    m_status = status;
    const QByteArray connection = headerIn(m_headers, "connection").toLower();
    m_keepAlive = http10 ? connection.contains("keep-alive") : !connection.contains("close");
    if (m_headRequest || status == 204 || status == 304 || status < 200) {
        finish();
        return true;
    }
    // Checked before Content-Length, so chunked framing wins when a reply carries both.
    if (headerIn(m_headers, "transfer-encoding").toLower().contains("chunked")) {
        m_state = State::Chunked;
        return true;
    }
    const QByteArray length = headerIn(m_headers, "content-length");
    if (length.isEmpty()) {
        m_keepAlive = false;
        m_state = State::UntilClose;
        return true;
    }
    m_remaining = length.trimmed().toLongLong(&ok);
    // Repeated lengths arrive joined: 5 and 5 become "5, 5", which is not a number and makes the
    // reply Invalid.
    if (!ok || m_remaining < 0) {
        m_state = State::Invalid;
        return false;
    }
    m_body.reserve(m_remaining);
    m_state = State::Sized;
    return true;
}

bool HttpReplyReader::readSized()
{
    // With 100 bytes owed and 40 unread, 60 stay owed and the next feed() resumes here; a length
    // of 0 finishes at once.
    const qint64 take = std::min<qint64>(m_remaining, m_buffer.size() - m_pos);
    m_body.append(m_buffer.constData() + m_pos, take);
    m_pos += take;
    m_remaining -= take;
    if (m_remaining > 0)
        return false;
    finish();
    return true;
}

bool HttpReplyReader::readChunks()
{
    for (;;) {
        if (m_inChunk) {
            const qint64 take = std::min<qint64>(m_remaining, m_buffer.size() - m_pos);
            m_body.append(m_buffer.constData() + m_pos, take);
            m_pos += take;
            m_remaining -= take;
            // The chunk's closing CRLF may come in a later feed(). m_inChunk then stays set with
            // m_remaining at 0, so the next call takes nothing and checks for the CRLF again.
            if (m_remaining > 0 || m_buffer.size() - m_pos < 2)
                return false;
            if (m_buffer.at(m_pos) != '\r' || m_buffer.at(m_pos + 1) != '\n') {
                m_state = State::Invalid;
                return false;
            }
            m_pos += 2;
            m_inChunk = false;
            continue;
        }
        const qsizetype end = m_buffer.indexOf("\r\n", m_pos);
        if (end < 0) {
            if (m_buffer.size() - m_pos > kMaxHeadBytes)
                m_state = State::Invalid;
            return false;
        }
        const QByteArray line = m_buffer.mid(m_pos, end - m_pos);
        m_pos = end + 2;
        if (m_inTrailer) {
            if (line.isEmpty()) {
                finish();
                return true;
            }
            continue;
        }
        // "1a3f" or "1a3f;name=value".
        bool ok = false;
        const qsizetype semicolon = line.indexOf(';');
        // The size is hexadecimal: "1a3f;name=value" gives 6719 bytes, and the extension is
        // ignored.
        const qint64 size = (semicolon < 0 ? line : line.left(semicolon)).trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0) {
            m_state = State::Invalid;
            return false;
        }
        if (size == 0) {
            m_inTrailer = true;
            continue;
        }
        m_remaining = size;
        m_inChunk = true;
    }
}

} // namespace kelvra::backend_client
