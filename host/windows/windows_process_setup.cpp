// Windows only: built into the host when WIN32.
#include "host/entry_arguments.h"
#include "host/process_setup.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <io.h>
#include <iostream>
#include <vector>

namespace kelvra::host {

namespace {

class WindowsProcessSetup final : public ProcessSetup {
public:
    void secureLibrarySearch() override
    {
        // Applies to the whole process and leaves the current directory and PATH out of the
        // search. It affects only later loads, so it has to run before libraries are loaded by
        // name.
        SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_USER_DIRS);
    }

    void attachParentConsole() override
    {
        // Started from a command prompt: write there, the streams as they are.
        if (AttachConsole(ATTACH_PARENT_PROCESS))
            return;
        // With no parent console, a new one is opened only under a debugger; a normal start from
        // the desktop shows none.
        if (!IsDebuggerPresent() || !AllocConsole())
            return;
        FILE *unused = nullptr;
        freopen_s(&unused, "CONOUT$", "w", stdout);
        // When stderr cannot be reopened, it shares stdout's descriptor instead.
        if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0)
            _dup2(_fileno(stdout), 2);
        std::ios::sync_with_stdio();
    }

    // The apartment belongs to the calling thread, so leaveComApartment must be called on that
    // same thread.
    void enterComApartment() override { (void)CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void leaveComApartment() override { CoUninitialize(); }

    std::optional<QStringList> commandLineArguments() override
    {
        int count = 0;
        LPWSTR *split = CommandLineToArgvW(GetCommandLineW(), &count);
        if (!split)
            return QStringList{};
        // These pointers lead into split, which may be freed only after the arguments are
        // collected. The cast works because wchar_t has 16 bits on Windows.
        std::vector<const char16_t *> wide;
        for (int i = 0; i < count; ++i)
            wide.push_back(reinterpret_cast<const char16_t *>(split[i]));
        QStringList out = collectWideEntryArguments(wide);
        LocalFree(split);
        return out;
    }
};

} // namespace

ProcessSetup &processSetup()
{
    // Built on the first call and kept until the program exits; callers do not own it.
    static WindowsProcessSetup windows;
    return windows;
}

} // namespace kelvra::host
