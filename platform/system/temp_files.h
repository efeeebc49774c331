#pragma once
// Files in the system's temporary folder that the program hands to others (the clipboard,
// a share target). They outlive the action that wrote them, since the receiver may read
// them later; removeStale() clears the ones from earlier runs.

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>

namespace kelvra::system {

class TempFiles {
public:
    // Writes bytes, flushed and whole, to <temp>/<prefix><ms since the epoch><suffix>
    // (a counter keeps two writes in the same millisecond apart); nothing on failure.
    [[nodiscard]] static std::optional<QString> write(const QByteArray &bytes, const QString &prefix,
                                                      const QString &suffix);
    // Removes files named <prefix>*<suffix> in the temporary folder last changed more
    // than maxAge ago; answers how many went.
    static int removeStale(const QString &prefix, const QString &suffix, std::chrono::hours maxAge);
};

} // namespace kelvra::system
