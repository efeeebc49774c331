#pragma once
// Turns a byte stream that arrives in arbitrary chunks into lines of text. Lines end at
// LF, CR or CRLF, wherever the chunks were cut (a CR that ends one chunk swallows an LF
// that starts the next); a last line without a terminator counts once the stream ends.
// The text must be strict UTF-8: a character split between chunks is fine, an invalid
// sequence stops the reader. A byte-order mark at the very start is dropped.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringDecoder>

namespace kelvra::net {

class LineReader {
public:
    LineReader();

    // Reads the next chunk; each line it completes is appended to lines. False once the
    // stream is not valid UTF-8 (nothing more is read, the offending line is not given).
    bool feed(QByteArrayView chunk, QList<QString> &lines);
    // The stream ended: gives the last line when it had no terminator. False when that
    // line is not valid UTF-8 (a character cut off at the end included).
    bool finish(QList<QString> &lines);

    [[nodiscard]] bool failed() const { return m_failed; }

private:
    bool completeLine(QList<QString> &lines);

    QByteArray m_partial;   // bytes of the line not yet terminated
    QStringDecoder m_decoder;
    bool m_swallowLf = false; // the last chunk ended in CR
    bool m_first = true;
    bool m_failed = false;
};

} // namespace kelvra::net
