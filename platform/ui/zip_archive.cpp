/*
 * Reads the archive's central directory once, at construction, and unpacks single entries later on
 * request. parse() finds the end record from the back of the buffer, walks the directory it points
 * to and fills m_entries. read() takes an entry's sizes, method and checksum from that list and
 * goes to the local header only to learn where the data begins. The two integer helpers do no
 * range check of their own, so offsets are compared with the buffer's bounds before they are
 * called.
 */
#include "platform/ui/zip_archive.h"

#include <zlib.h>

namespace kelvra::ui {

namespace {
constexpr quint32 kEndOfDirectorySignature = 0x06054b50;
constexpr quint32 kDirectoryEntrySignature = 0x02014b50;
constexpr quint32 kLocalHeaderSignature = 0x04034b50;
constexpr int kEndOfDirectorySize = 22;
constexpr int kDirectoryEntrySize = 46;
constexpr int kLocalHeaderSize = 30;
constexpr int kMaxCommentSize = 0xFFFF;
constexpr quint16 kStored = 0;
constexpr quint16 kDeflated = 8;
constexpr quint16 kEncryptedFlag = 0x1;
constexpr quint16 kUtf8NameFlag = 0x800;

// Little-endian: the bytes 34 12 give 0x1234. Going through quint8 keeps a byte of 0x80 or more
// from sign-extending over the other half.
quint16 zipU16(const QByteArray &b, qint64 at)
{
    return quint16(quint8(b[at])) | quint16(quint8(b[at + 1])) << 8;
}

quint32 zipU32(const QByteArray &b, qint64 at)
{
    return quint32(zipU16(b, at)) | quint32(zipU16(b, at + 2)) << 16;
}
} // namespace

ZipArchive::ZipArchive(QByteArray bytes) : m_bytes(std::move(bytes))
{
    m_valid = parse();
    // A directory that breaks off halfway leaves the entries before the break in the list; they
    // are dropped, so an invalid archive lists and reads nothing.
    if (!m_valid)
        m_entries.clear();
}

bool ZipArchive::parse()
{
    const qint64 size = m_bytes.size();
    if (size < kEndOfDirectorySize)
        return false;
    // The end record sits at the end, after an optional comment of up to 64 KiB.
    qint64 end = -1;
    // For a file of 100000 bytes the search stops at 100000 - 22 - 65535 = 34443; for one of 100
    // bytes it stops at 0.
    const qint64 lowest = std::max<qint64>(0, size - kEndOfDirectorySize - kMaxCommentSize);
    for (qint64 at = size - kEndOfDirectorySize; at >= lowest; --at) {
        if (zipU32(m_bytes, at) == kEndOfDirectorySignature) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return false;
    const quint16 count = zipU16(m_bytes, end + 10);
    // Both fields are widened to 64 bits, so their sum cannot wrap to a small number and slip past
    // the check below.
    const qint64 directorySize = zipU32(m_bytes, end + 12);
    const qint64 directoryOffset = zipU32(m_bytes, end + 16);
    if (directoryOffset + directorySize > end)
        return false;
    qint64 at = directoryOffset;
    for (int i = 0; i < count; ++i) {
        if (at + kDirectoryEntrySize > end || zipU32(m_bytes, at) != kDirectoryEntrySignature)
            return false;
        Entry e;
        const quint16 flags = zipU16(m_bytes, at + 8);
        e.method = zipU16(m_bytes, at + 10);
        e.crc = zipU32(m_bytes, at + 16);
        e.compressedSize = zipU32(m_bytes, at + 20);
        e.size = zipU32(m_bytes, at + 24);
        const quint16 nameLength = zipU16(m_bytes, at + 28);
        const quint16 extraLength = zipU16(m_bytes, at + 30);
        const quint16 commentLength = zipU16(m_bytes, at + 32);
        e.localHeaderOffset = zipU32(m_bytes, at + 42);
        // The name, extra field and comment follow the fixed part: with a 9-byte name and nothing
        // else, the next entry starts 46 + 9 = 55 bytes on.
        const qint64 next = at + kDirectoryEntrySize + nameLength + extraLength + commentLength;
        if (next > end)
            return false;
        const QByteArray rawName = m_bytes.mid(at + kDirectoryEntrySize, nameLength);
        e.name = (flags & kUtf8NameFlag) ? QString::fromUtf8(rawName) : QString::fromLatin1(rawName);
        if (flags & kEncryptedFlag)
            e.method = 0xFFFF; // listed, never read
        m_entries.push_back(std::move(e));
        at = next;
    }
    return true;
}

QStringList ZipArchive::entryNames() const
{
    QStringList names;
    names.reserve(qsizetype(m_entries.size()));
    for (const Entry &e : m_entries)
        names << e.name;
    return names;
}

std::optional<QByteArray> ZipArchive::read(const QString &name) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.name == name; });
    if (it == m_entries.end() || it->size > kMaxEntrySize)
        return std::nullopt;
    const qint64 header = it->localHeaderOffset;
    if (header + kLocalHeaderSize > m_bytes.size() || zipU32(m_bytes, header) != kLocalHeaderSignature)
        return std::nullopt;
    // The local header has name and extra field lengths of its own, which may differ from the
    // directory's, so the data offset is built from these.
    const qint64 data = header + kLocalHeaderSize + zipU16(m_bytes, header + 26) + zipU16(m_bytes, header + 28);
    if (data + it->compressedSize > m_bytes.size())
        return std::nullopt;
    const QByteArray packed = m_bytes.mid(data, it->compressedSize);
    QByteArray out;
    if (it->method == kStored) {
        out = packed;
    } else if (it->method == kDeflated) {
        out.resize(it->size);
        z_stream z{};
        // Negative window bits select raw deflate, since zip data carries no zlib header or
        // trailer.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return std::nullopt;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
        z.avail_in = uInt(packed.size());
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = uInt(out.size());
        // All the input and exactly the declared output size are on offer, so one call has to
        // reach the stream's end; data that inflates to more runs out of room and is refused.
        const int status = inflate(&z, Z_FINISH);
        const auto produced = qint64(z.total_out);
        inflateEnd(&z);
        if (status != Z_STREAM_END || produced != it->size)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Only a stored entry can fail here, when its two recorded sizes disagree; the inflated one
    // was compared above.
    if (out.size() != qint64(it->size))
        return std::nullopt;
    const auto crc = quint32(crc32(0L, reinterpret_cast<const Bytef *>(out.constData()), uInt(out.size())));
    if (crc != it->crc)
        return std::nullopt;
    return out;
}

} // namespace kelvra::ui
