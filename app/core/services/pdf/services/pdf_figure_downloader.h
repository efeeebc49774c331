#pragma once
// Fetches the figures of a question PDF, all at once, each bounded by 10 seconds. Only
// http and https addresses are fetched, a body above 10 MiB is refused, and only bytes
// that decode as an image are kept (one larger than 4096 pixels on a side is scaled
// down to that and kept as PNG); a failure of any kind leaves the address out, silently.

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QStringList>
#include <chrono>

namespace kelvra {

class PdfFigureDownloader {
public:
    static constexpr std::chrono::seconds kTimeout{10};
    static constexpr qint64 kMaxBodyBytes = 10LL * 1024 * 1024;
    static constexpr int kMaxSide = 4096;

    // Address (as given) to bytes, for the addresses that came back as images.
    [[nodiscard]] static QCoro::Task<QHash<QString, QByteArray>> download(QStringList urls);

    // The bytes to embed: the same bytes when they decode within the size limit, a
    // scaled PNG when larger, nothing when they are not an image. Any thread.
    [[nodiscard]] static std::optional<QByteArray> embeddable(const QByteArray &bytes);
};

} // namespace kelvra
