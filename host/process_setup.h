#pragma once
// What the process does before anything else on Windows: a safe library search order,
// the console of whoever started it, the interface thread's COM apartment, and the
// arguments read from the UTF-16 command line (argv there is in the ANSI code page).
// Elsewhere every step is inert and the arguments come from argv.

#include <QStringList>
#include <optional>

namespace kelvra::host {

class ProcessSetup {
public:
    virtual ~ProcessSetup() = default;
    // Before any library loads: the system folder and the program's own only.
    virtual void secureLibrarySearch() {}
    // The parent's console, else under a debugger a new one with both streams on it.
    virtual void attachParentConsole() {}
    virtual void enterComApartment() {}
    virtual void leaveComApartment() {}
    // The arguments after the program's name, or nullopt to take them from argv.
    [[nodiscard]] virtual std::optional<QStringList> commandLineArguments() { return std::nullopt; }
};

// The platform's steps: Windows' on Windows, the inert ones elsewhere.
[[nodiscard]] ProcessSetup &processSetup();

} // namespace kelvra::host
