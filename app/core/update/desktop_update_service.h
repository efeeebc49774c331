#pragma once
// The desktop self-update: once per local day the download service's manifest is read
// (the day's copy is kept in the settings store, and an earlier day's copy stands in when
// the service cannot be reached); an entry newer than this build is offered, a new major
// version at every check and the others within daily prompt slots. Running an offer
// downloads the installer into a new temporary folder, checks its SHA-256 against the
// manifest and starts it with its silent switches.
//
// Neither call fails: every error is "no offer" or false.

#include "core/update/desktop_update_info.h"

#include <QCoroTask>
#include <functional>
#include <optional>

namespace kelvra {

inline constexpr char kDesktopUpdateManifestKey[] = "desktop_update_manifest";
inline constexpr char kDesktopUpdatePromptsKey[] = "desktop_update_prompts";

[[nodiscard]] QCoro::Task<std::optional<DesktopUpdateInfo>> checkForDesktopUpdate();

// progress: the fraction received after each chunk, or none while no total is known.
// True when the installer was started.
[[nodiscard]] QCoro::Task<bool> runDesktopUpdate(DesktopUpdateInfo offer,
                                                 std::function<void(std::optional<double>)> progress);

} // namespace kelvra
