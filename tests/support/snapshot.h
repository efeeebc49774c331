#pragma once
// Pictures of screens for a person to look at: with KELVRA_SNAPSHOT_DIR set, a test saves
// what the widget shows as <dir>/<name>.png; without it, nothing is written.

#include <QDir>
#include <QWidget>

namespace kelvra::test {

// Whether this run saves pictures; a wait that only lets a picture settle is made for them alone.
inline bool snapshotsWanted()
{
    return !qEnvironmentVariableIsEmpty("KELVRA_SNAPSHOT_DIR");
}

inline void saveSnapshot(QWidget *widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("KELVRA_SNAPSHOT_DIR");
    if (dir.isEmpty() || !widget)
        return;
    QDir().mkpath(dir);
    widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace kelvra::test
