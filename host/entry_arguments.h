#pragma once
// The host's command line, as the application library's entry receives it: the
// program name dropped, every argument kept in place, UTF-8 throughout.

#include <QByteArray>
#include <QStringList>
#include <vector>

namespace kelvra::host {

// The longest argument converted, in UTF-16 units; a longer one is cut there.
inline constexpr int kMaxArgumentUnits = 32767;

// From the process's argv: argv[0] is dropped; an argument that is not valid UTF-8
// becomes an empty string at its position, so positions never shift.
[[nodiscard]] QStringList collectEntryArguments(int argc, const char *const *argv);

// From a split UTF-16 command line (element 0, the program, dropped): each argument
// through toUtf8, an unconvertible one as "" in its place.
[[nodiscard]] QStringList collectWideEntryArguments(const std::vector<const char16_t *> &wideArgv);

// UTF-16 text (zero-terminated, or null) to UTF-8: at most kMaxArgumentUnits units
// are read; an unpaired surrogate makes the whole result empty.
[[nodiscard]] QByteArray toUtf8(const char16_t *text);

} // namespace kelvra::host
