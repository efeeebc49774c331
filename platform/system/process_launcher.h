#pragma once
// Starting another program: always a program and a list of arguments handed to the
// system as they are, never a command line for a shell to split, so no quote or space in
// an argument (a path with an apostrophe) can change what runs.
//
// The only program this application starts is the Windows installer of a newer version,
// so on other systems the desktop back end is inert: it starts nothing and answers false.
// The recording back end writes down what it was asked to start.

#include "platform/system/seam.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kelvra::system {

class ProcessLauncher : public Seam<ProcessLauncher> {
public:
    // Starts the program detached; true when it was started.
    [[nodiscard]] virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;

    [[nodiscard]] static ProcessLauncher &desktop();
};

class DesktopProcessLauncher : public ProcessLauncher {
public:
    bool startDetached(const QString &program, const QStringList &arguments) override;
};

class RecordingProcessLauncher : public ProcessLauncher {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };
    bool startDetached(const QString &program, const QStringList &arguments) override;
    QList<Start> started; // in order
    bool startsSucceed = true;
};

} // namespace kelvra::system
