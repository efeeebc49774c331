#pragma once
// Showing a file in the system's file manager. FileRevealer is the seam: the desktop back
// end asks Explorer (Windows) or the freedesktop file manager (Linux, over D-Bus) to show
// the file selected, and opens its folder where neither answers; the recording back end
// writes the paths down. Failures are swallowed: revealing is a courtesy.

#include "platform/system/seam.h"

#include <QStringList>

namespace kelvra::system {

class FileRevealer : public Seam<FileRevealer> {
public:
    virtual void reveal(const QString &path) = 0;

    [[nodiscard]] static FileRevealer &desktop();
};

class DesktopFileRevealer : public FileRevealer {
public:
    void reveal(const QString &path) override;
};

class RecordingFileRevealer : public FileRevealer {
public:
    void reveal(const QString &path) override { revealed.append(path); }

    QStringList revealed;
};

} // namespace kelvra::system
