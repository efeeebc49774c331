#pragma once
// Start-up work that needs neither the application object nor the interface thread, begun
// on a thread of its own at the top of main so that it runs while the application object
// connects to the display (about 15 ms under X):
//   - the application library's load: the dynamic loader binds some 90,000 of its vtable
//     entries to Qt and opens the libraries that only it needs (5 to 9 ms);
//   - fontconfig's first read of its configuration and caches (3 to 4 ms), which Qt's font
//     database otherwise does on the interface thread before the first text.
// The view controller's own load then finds the library loaded. Nothing here reports a
// failure: a library that does not load here fails again, and is reported, there.
// Once the library is bound, the loader's tables of its relocations (3 MB for app.so, as
// much again for the Qt libraries) are never read again: their pages leave the process.

#include <QString>
#include <cstddef>
#include <thread>

namespace kelvra::host {

class StartupPreload {
public:
    // appLibraryPath empty: only the fonts are prepared.
    explicit StartupPreload(QString appLibraryPath);
    ~StartupPreload();
    StartupPreload(const StartupPreload &) = delete;
    StartupPreload &operator=(const StartupPreload &) = delete;

    // Returns once the work has ended; call it before the library is loaded again and before
    // any text is laid out.
    void wait();

    // The folder of the running program, read without the application object; empty where
    // the system does not tell.
    [[nodiscard]] static QString executableFolder();

    // Drops from the process the pages that hold the loaded libraries' relocation tables
    // (outside the lazily bound calls'), where they lie in read-only segments: the files
    // still hold them, so a page read again is read from there. Returns the bytes dropped
    // (0 where the system has no such tables).
    static std::size_t releaseRelocationTables();

private:
    std::thread m_thread;
};

} // namespace kelvra::host
