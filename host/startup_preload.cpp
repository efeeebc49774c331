#include "host/startup_preload.h"

#include "platform/async/helper_thread.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtGlobal>
#include <cstdint>

#if defined(Q_OS_LINUX)
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>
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

#if defined(Q_OS_LINUX)
// The relocation table of one loaded object, if it lies wholly inside one of its segments
// that is never written (not the relocated read-only data either): only there is a page
// dropped the same page read back from the file.
struct RelocationRange {
    std::uintptr_t begin = 0, end = 0;
};

RelocationRange relocationRangeOf(const dl_phdr_info &object)
{
    const ElfW(Dyn) *dynamic = nullptr;
    for (int i = 0; i < object.dlpi_phnum; ++i) {
        if (object.dlpi_phdr[i].p_type == PT_DYNAMIC)
            dynamic = reinterpret_cast<const ElfW(Dyn) *>(object.dlpi_addr + object.dlpi_phdr[i].p_vaddr);
    }
    if (!dynamic)
        return {};
    std::uintptr_t table = 0, size = 0;
    for (const ElfW(Dyn) *d = dynamic; d->d_tag != DT_NULL; ++d) {
        if (d->d_tag == DT_RELA || d->d_tag == DT_REL)
            table = d->d_un.d_ptr;
        else if (d->d_tag == DT_RELASZ || d->d_tag == DT_RELSZ)
            size = d->d_un.d_val;
    }
    if (table == 0 || size == 0)
        return {};
    // The loader turns these addresses into absolute ones where it may write the section.
    const std::uintptr_t base = object.dlpi_addr;
    const std::uintptr_t begin = table < base ? base + table : table;
    const std::uintptr_t end = begin + size;
    bool insideReadOnly = false;
    for (int i = 0; i < object.dlpi_phnum; ++i) {
        const ElfW(Phdr) &segment = object.dlpi_phdr[i];
        const std::uintptr_t from = base + segment.p_vaddr;
        const std::uintptr_t to = from + segment.p_memsz;
        const bool overlaps = begin < to && from < end;
        if (segment.p_type == PT_GNU_RELRO && overlaps)
            return {};
        if (segment.p_type == PT_LOAD && overlaps) {
            if ((segment.p_flags & PF_W) != 0 || begin < from || end > to || segment.p_filesz < segment.p_memsz)
                return {};
            insideReadOnly = true;
        }
    }
    return insideReadOnly ? RelocationRange{begin, end} : RelocationRange{};
}
#endif

} // namespace

std::size_t StartupPreload::releaseRelocationTables()
{
#if defined(Q_OS_LINUX)
    std::size_t released = 0;
    (void)dl_iterate_phdr(
        [](dl_phdr_info *object, std::size_t, void *total) {
            const RelocationRange range = relocationRangeOf(*object);
            const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
            // Whole pages inside the table only: what shares a page with it stays.
            const std::uintptr_t from = (range.begin + page - 1) / page * page;
            const std::uintptr_t to = range.end / page * page;
            if (range.end != 0 && to > from && madvise(reinterpret_cast<void *>(from), to - from, MADV_DONTNEED) == 0)
                *static_cast<std::size_t *>(total) += to - from;
            return 0;
        },
        &released);
    return released;
#else
    return 0;
#endif
}

StartupPreload::StartupPreload(QString appLibraryPath)
{
    // Qt takes the first thread that asks for its thread data as the main one: this thread
    // asks before the other starts, or the application object would be made on a thread
    // Qt thinks is not the main one (its events then go nowhere).
    (void)QThread::currentThread();
#if defined(Q_OS_LINUX)
    // Where the file system caches files in 2 MB pieces, the kernel maps a library's code
    // and tables 2 MB at a time, however little of it is read: the application library
    // then held 14 MB of memory for the 8 MB it touches. From here on (the application
    // library, the plugins) each page is mapped once it is read.
    (void)prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
    // The thread uses no Qt of its own; dlopen with QLibrary's default flags, so that the
    // view controller's QLibrary is handed the same library.
    m_thread = std::thread([path = QFile::encodeName(appLibraryPath)] {
        prepareFontConfiguration();
        if (!path.isEmpty() && dlopen(path.constData(), RTLD_LAZY | RTLD_LOCAL))
            (void)releaseRelocationTables();
    });
    // Started beside the interface thread, not queued behind it.
    kelvra::keepOffCallersProcessor(m_thread);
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
