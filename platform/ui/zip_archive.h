#pragma once
// A read-only zip archive held in memory: the entry names in the central directory's
// order, and an entry's bytes (stored or deflated, checked against its CRC-32). Enough
// for dotLottie files; no encryption, no multi-disk archives, no ZIP64. A damaged archive
// reads as invalid, never as a crash.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kelvra::ui {

class ZipArchive {
public:
    // Invalid (isValid() false) when bytes are not a readable zip archive.
    explicit ZipArchive(QByteArray bytes);

    [[nodiscard]] bool isValid() const { return m_valid; }
    [[nodiscard]] QStringList entryNames() const;
    // The first entry with exactly this name, inflated; none when it is missing or damaged.
    [[nodiscard]] std::optional<QByteArray> read(const QString &name) const;

    // Entries larger than this once inflated are refused, so a small hostile archive
    // cannot claim a huge amount of memory.
    static constexpr qint64 kMaxEntrySize = 64LL * 1024 * 1024;

private:
    struct Entry {
        QString name;
        quint16 method = 0;
        quint32 crc = 0;
        quint32 compressedSize = 0;
        quint32 size = 0;
        quint32 localHeaderOffset = 0;
    };
    bool parse();

    QByteArray m_bytes;
    std::vector<Entry> m_entries;
    bool m_valid = false;
};

} // namespace kelvra::ui
