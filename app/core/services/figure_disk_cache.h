#pragma once
// Every downloaded figure, kept across runs in the "figures" folder of the application's
// cache folder, named by the SHA-1 of its URL without the "#" fragment (so the size hint
// in a fragment never makes a second copy). Writes go to "<name>.tmp" and are renamed into
// place; every 50 writes the folder is trimmed from above 120 MiB down to 96 MiB, oldest
// first. The asynchronous calls do their file work on a worker thread; the *Now forms are
// the same work done on the calling thread.

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>

namespace kelvra {

class FigureDiskCache {
public:
    static constexpr qint64 kTrimAboveBytes = 120LL * 1024 * 1024;
    static constexpr qint64 kTrimToBytes = 96LL * 1024 * 1024;
    static constexpr int kWritesPerTrim = 50;

    static QCoro::Task<std::optional<QByteArray>> read(QString url);
    // Failures are swallowed: a figure that could not be kept is downloaded again later.
    static QCoro::Task<> write(QString url, QByteArray bytes);

    // The folder, resolved (and created) once per run; empty when that failed, which
    // turns the cache off.
    [[nodiscard]] static QString folder();
    [[nodiscard]] static QString fileNameFor(const QString &url);

    [[nodiscard]] static std::optional<QByteArray> readNow(const QString &folder, const QString &url);
    static bool writeNow(const QString &folder, const QString &url, const QByteArray &bytes);
    // Bytes left in the folder afterwards.
    static qint64 trimNow(const QString &folder, qint64 above = kTrimAboveBytes, qint64 downTo = kTrimToBytes);

    // Tests point the cache at a folder of their own and restart the write count.
    static void setFolderForTests(const QString &folder);
    [[nodiscard]] static int writesSinceTrim();
};

} // namespace kelvra
