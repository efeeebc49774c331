#include "host/startup_preload.h"

#include <QFileInfo>
#include <QLibrary>
#include <QtGlobal>

#if defined(Q_OS_LINUX)
#include <dlfcn.h>
#endif

namespace kelvra::host {

namespace {

// fontconfig's FcInit from the libraries already loaded (Qt's font database links
// fontconfig): no header or link of our own, and nothing where it is absent.
void prepareFontConfiguration()
{
#if defined(Q_OS_LINUX)
    using FcInitFn = int (*)();
    if (auto init = reinterpret_cast<FcInitFn>(dlsym(RTLD_DEFAULT, "FcInit")))
        (void)init();
#endif
}

} // namespace

StartupPreload::StartupPreload(QString appLibraryPath)
{
    m_thread = std::thread([path = std::move(appLibraryPath)] {
        prepareFontConfiguration();
        if (!path.isEmpty()) {
            // Same file and hints as the view controller's QLibrary, which then shares this
            // load; a QLibrary never unloads on destruction.
            QLibrary library(path);
            (void)library.load();
        }
    });
}

StartupPreload::~StartupPreload()
{
    wait();
}

void StartupPreload::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

QString StartupPreload::executableFolder()
{
#if defined(Q_OS_LINUX)
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const QString target = self.canonicalFilePath();
    return target.isEmpty() ? QString() : QFileInfo(target).absolutePath();
#else
    return {};
#endif
}

} // namespace kelvra::host
