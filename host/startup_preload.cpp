#include "host/startup_preload.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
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
    // Qt takes the first thread that asks for its thread data as the main one: this thread
    // asks before the other starts, or the application object would be made on a thread
    // Qt thinks is not the main one (its events then go nowhere).
    (void)QThread::currentThread();
#if defined(Q_OS_LINUX)
    // The thread uses no Qt of its own; dlopen with QLibrary's default flags, so that the
    // view controller's QLibrary is handed the same library.
    m_thread = std::thread([path = QFile::encodeName(appLibraryPath)] {
        prepareFontConfiguration();
        if (!path.isEmpty())
            (void)dlopen(path.constData(), RTLD_LAZY | RTLD_LOCAL);
    });
#else
    Q_UNUSED(appLibraryPath);
#endif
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
