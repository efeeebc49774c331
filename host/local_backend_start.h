#pragma once
// Starts the embedded local backend for the window. A data file SQLite cannot use (cut
// short, overwritten, damaged pages) opens DamagedDataWindow in place of the application:
// keeping the file aside starts on a new one, trying again starts on the same file; the
// application opens once a backend listens. Any other failure ends the start as before.

#include "local_backend/threaded_local_backend.h"

#include <functional>
#include <memory>

namespace kelvra::host {

class DamagedDataWindow;

using LocalBackendMaker = std::function<std::unique_ptr<backend::ThreadedLocalBackend>()>;

// first: begun by the caller (its file opens while the application connects to the
// display); make: a new one on the same options. Returns the started backend, or null with
// the reason in *error (the student closed the window, or the failure was no damage).
// window: the window to use (tests drive it); one of its own when null.
[[nodiscard]] std::unique_ptr<backend::ThreadedLocalBackend>
startLocalBackend(std::unique_ptr<backend::ThreadedLocalBackend> first, const LocalBackendMaker &make, QString *error,
                  DamagedDataWindow *window = nullptr);

} // namespace kelvra::host
