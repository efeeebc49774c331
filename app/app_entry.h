#pragma once
// The contract between the host program and the application library. The host loads
// app.so from its data folder, resolves kKelvraAppMainSymbol and calls it once on the
// interface thread, after the QApplication exists.

#include <QString>
#include <QStringList>

class QObject;
class QWidget;

struct KelvraEntry {
    QWidget *view = nullptr;   // the window's content area; the application mounts its root here
    QString dataFolder;        // absolute path of the folder that holds app.so and the packed assets
    QStringList arguments;     // the host's arguments, handed on; the application does not read them
    QObject *window = nullptr; // emits firstFrameShown() once its first frame is on screen; may be null
};

// Returns 0 when start-up began; non-zero when the entry itself is unusable.
using KelvraAppMainFn = int (*)(const KelvraEntry *entry);
inline constexpr const char kKelvraAppMainSymbol[] = "kelvraAppMain";
