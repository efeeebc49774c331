/*
 * Starts the local backend and, as long as the failure is a damaged data file, lets the user
 * decide how to go on. Each round drops the failed backend, asks through the window, moves the
 * file aside if told to, and starts a fresh backend from make. It returns a started backend, or
 * null with the reason in *error.
 */
#include "host/local_backend_start.h"

#include "host/damaged_data_window.h"
#include "local_backend/server/damaged_data_file.h"

#include <cstdio>
#include <optional>

namespace kelvra::host {

namespace {
using backend::ThreadedLocalBackend;
constexpr auto kSeed = ThreadedLocalBackend::SeedData::whenAsked;

void logFailure(const QString &reason)
{
    std::fprintf(stderr, "kelvra: local backend: %s\n", qUtf8Printable(reason));
}
} // namespace

std::unique_ptr<ThreadedLocalBackend> startLocalBackend(std::unique_ptr<ThreadedLocalBackend> first,
                                                        const LocalBackendMaker &make, QString *error,
                                                        DamagedDataWindow *window)
{
    std::unique_ptr<ThreadedLocalBackend> backend = std::move(first);
    if (backend->start(kSeed))
        return backend;
    // Copied now, because the backend it comes from is destroyed before the path is used.
    const QString dataFile = backend->options().dataFile;
    // Built only when the first start fails and the caller passed no window; it lives until this
    // function returns.
    std::optional<DamagedDataWindow> own;
    if (!window)
        window = &own.emplace();
    bool stillDamaged = false;
    while (true) {
        // Checked on every round: a retry that fails for another reason ends here, since moving
        // the file would not help.
        if (!backend->dataFileDamaged()) {
            *error = backend->errorString();
            return {};
        }
        logFailure(backend->errorString());
        // The failed backend goes before the question, so it no longer exists when the file is
        // moved or a new one is made.
        backend.reset();
        window->showDamage(dataFile, stillDamaged);
        QString kept;
        for (bool asking = true; asking;) {
            switch (window->waitForChoice()) {
            case DamagedDataWindow::Choice::closed:
                *error = QStringLiteral("the damaged database %1 was left as it was").arg(dataFile);
                return {};
            case DamagedDataWindow::Choice::keepAside:
                kept = backend::keepDamagedDataFileAside(dataFile);
                if (kept.isEmpty()) {
                    logFailure(QStringLiteral("cannot move the damaged database %1 aside").arg(dataFile));
                    window->showMoveFailed(dataFile);
                    // Continues the inner loop, so the user is asked again with the failed move on
                    // screen and no new backend is made.
                    continue;
                }
                asking = false;
                break;
            // Trying again leaves kept empty, which later skips the message about where the file
            // went.
            default:
                asking = false;
                break;
            }
        }
        backend = make();
        if (backend->start(kSeed)) {
            if (!kept.isEmpty()) {
                std::fprintf(stderr, "kelvra: local backend: the damaged database was kept as %s\n", qUtf8Printable(kept));
                window->showKept(kept);
                // Closing the window carries on as well: the new file is in use already.
                (void)window->waitForChoice();
            }
            window->hide();
            return backend;
        }
        stillDamaged = true;
    }
}

} // namespace kelvra::host
