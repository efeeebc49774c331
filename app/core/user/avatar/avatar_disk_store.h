#pragma once
// The SVG documents of avatar requests as files in "avatars" under the application's own
// data folder, so portraits survive a restart without a new download. Files are named by
// the request's key (32 hex digits) and written to "<key>.tmp" first, then moved to
// "<key>.svg", so a reader never sees half a document. Every 50th write prunes the
// folder back to the newest 300 files once it holds more than 400. A folder that cannot
// be made switches the store off for the run. Nothing here reports a failure: a missing
// file only costs a new download.

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace kelvra {

class AvatarDiskStore {
public:
    static constexpr int kPruneEvery = 50;
    static constexpr int kPruneAbove = 400;
    static constexpr int kKeepNewest = 300;

    // The store under the application's data folder (AppStorage::folder()).
    static AvatarDiskStore &instance();
    // A store whose support folder comes from supportFolder (tests: a temporary one).
    explicit AvatarDiskStore(std::function<QString()> supportFolder);

    QCoro::Task<std::optional<QString>> read(QString key);
    QCoro::Task<> write(QString key, QString svg);

    [[nodiscard]] bool isDisabled() const { return m_disabled; }

private:
    [[nodiscard]] std::optional<QString> directory();
    void prune(const QString &folder);

    std::function<QString()> m_supportFolder;
    std::optional<QString> m_folder;
    bool m_disabled = false;
    int m_writeCount = 0;
};

} // namespace kelvra
