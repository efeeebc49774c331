// The Kelvra host program.

#include "host/engine_project.h"
#include "host/entry_arguments.h"
#include "host/host_window.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvra"));
    QApplication::setOrganizationName(QStringLiteral("Kelvra"));

    using namespace kelvra::host;
    EngineProject project = EngineProject::fromFolder(QCoreApplication::applicationDirPath(), QStringLiteral("data"));
    project.entryArguments = collectEntryArguments(argc, argv);

    HostWindow window(project);
    if (!window.openWindow(QStringLiteral("Kelvra"), {10, 10}, {1280, 720})) {
        std::fprintf(stderr, "kelvra: %s\n", qUtf8Printable(window.errorString()));
        return 1;
    }
    window.setEndLoopOnClose(true);
    return QApplication::exec();
}
