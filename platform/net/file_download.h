#pragma once
// A GET whose body goes straight to a file, chunk by chunk as it arrives, so a large
// answer costs a constant amount of memory and the thread stays free between chunks.
//
// Only status 200 is written; any other status, a broken connection, a stall longer than
// the idle time-out, or a body shorter than its announced length fails and removes what
// was written. Progress is the fraction received of the announced length, else of the
// caller's expected size; with neither it is none (an indeterminate bar). The fraction
// never passes 1, even when a server announces less than it sends.

#include "platform/net/net_reply.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace kelvra::net {

struct FileDownloadRequest {
    QUrl url;
    QString filePath;          // created or replaced
    qint64 expectedSize = 0;   // the total when the answer announces none; below 1: unknown
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(20)};
    std::chrono::milliseconds idleTimeout{std::chrono::seconds(60)};
    // After each chunk written: the fraction received (0 to 1), or none without a total.
    std::function<void(std::optional<double>)> progress;
};

struct FileDownloadResult {
    NetErrorKind error = NetErrorKind::None;
    int status = 0;
    qint64 bytesWritten = 0;
    bool fileError = false;    // the file could not be created or written
    QString errorText;         // diagnostics only

    [[nodiscard]] bool ok() const { return error == NetErrorKind::None; }
};

[[nodiscard]] QCoro::Task<FileDownloadResult> downloadToFile(FileDownloadRequest request);

} // namespace kelvra::net
