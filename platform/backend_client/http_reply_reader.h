#pragma once
// Reads one HTTP/1.1 reply off a connection as its bytes arrive: the head (interim 1xx
// heads skipped), then a body framed by Content-Length, by chunks, or by the end of the
// connection. Repeated header fields are joined as QtNetwork joins them (", ", and a line
// break for Set-Cookie), so a reply reads the same through either transport.

#include "platform/backend_client/http_transport.h"

#include <QByteArray>
#include <QList>

namespace kelvra::backend_client {

class HttpReplyReader {
public:
    static constexpr qsizetype kMaxHeadBytes = 256 * 1024;

    enum class State { Head, Sized, Chunked, UntilClose, Done, Invalid };

    // headRequest: the reply to a HEAD request, whose head promises a body it never sends.
    explicit HttpReplyReader(bool headRequest = false) : m_headRequest(headRequest) {}

    // Takes the bytes that arrived; reads as far as they go.
    void feed(const QByteArray &bytes);
    // The peer closed the connection: a body read to that end is complete, any other
    // reply that had not ended is cut.
    void closed();

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] bool isDone() const { return m_state == State::Done; }
    [[nodiscard]] bool isInvalid() const { return m_state == State::Invalid; }
    // After the reply: whether the connection may carry another request.
    [[nodiscard]] bool keepsConnection() const { return m_keepAlive && m_buffer.size() == m_pos; }

    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] const QList<HttpHeader> &headers() const { return m_headers; }
    [[nodiscard]] QByteArray takeBody() { return std::move(m_body); }

private:
    void step();
    bool readHead();
    bool readSized();
    bool readChunks();
    void finish() { m_state = State::Done; }
    void addHeader(const QByteArray &name, const QByteArray &value);

    bool m_headRequest;
    State m_state = State::Head;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    int m_status = 0;
    bool m_keepAlive = true;
    QList<HttpHeader> m_headers;
    QByteArray m_body;
    qint64 m_remaining = 0;  // of the sized body, or of the chunk being read
    bool m_inChunk = false;  // within a chunk's data (and its closing CRLF)
    bool m_inTrailer = false; // past the last chunk, reading trailer lines
};

} // namespace kelvra::backend_client
