#pragma once
// The decisions of the self-update that need no network: reading a manifest entry, which
// version is offered and how insistently, the daily prompt slots, and what an entry must
// look like before anything it names is downloaded and started.

#include "core/update/desktop_update_info.h"
#include "platform/json/json.h"

#include <QDate>
#include <QStringList>
#include <QUrl>
#include <array>
#include <optional>

namespace kelvra {

// The manifest's entry for this platform. Numbers may come as decimals (truncated).
struct DesktopUpdateEntry {
    QString version;
    qint64 versionCode = 0;
    QString url;
    QString sha256;
    qint64 size = 0;
};

// None when the value is not an object or a field has the wrong type; missing fields
// read as 0 or the empty text.
[[nodiscard]] std::optional<DesktopUpdateEntry> readDesktopUpdateEntry(const Json &value);
[[nodiscard]] Json desktopUpdateEntryJson(const DesktopUpdateEntry &entry);

// "4.6.1+17" → {4, 6, 1}: build metadata dropped, a part that is not a number reads 0,
// missing parts 0.
[[nodiscard]] std::array<qint64, 3> desktopVersionParts(const QString &version);

struct DesktopOfferRule {
    bool offered = false;
    bool mandatory = false; // shown every time, no prompt slot
    int dailyLimit = 0;     // prompts a day, when not mandatory
};

// What an entry asks of the running version and build number.
[[nodiscard]] DesktopOfferRule desktopOfferRule(const DesktopUpdateEntry &entry, const QString &runningVersion,
                                                qint64 runningCode);

struct DesktopPromptRecord {
    QString day; // YYYY-MM-DD
    qint64 count = 0;
    qint64 atMs = 0;
};

[[nodiscard]] std::optional<DesktopPromptRecord> readDesktopPromptRecord(const Json &value);
[[nodiscard]] Json desktopPromptRecordJson(const DesktopPromptRecord &record);

// Minimum time between two prompts of one day.
inline constexpr qint64 kDesktopPromptGapMs = 3LL * 60 * 60 * 1000;

// The record to save when a slot is granted, none when it is refused.
[[nodiscard]] std::optional<DesktopPromptRecord> takeDesktopPromptSlot(const std::optional<DesktopPromptRecord> &saved,
                                                                       const QString &today, qint64 nowMs, int dailyLimit);

// An entry is trusted only when its installer comes from the download service's own host
// over https (plain http only when that service is on this machine, as in development),
// and its digest is well formed; the manifest carries no signature of its own.
[[nodiscard]] bool isTrustedDesktopUpdate(const DesktopUpdateEntry &entry, const QUrl &serviceBase);
[[nodiscard]] bool isSha256Hex(const QString &text);

// The installer's file name: the address's last segment when it is a plain name
// ([A-Za-z0-9._-], no ".."), else "KelvraSetup-<version>.exe".
[[nodiscard]] QString desktopInstallerFileName(const QString &url, const QString &version);

// The installer's switches: silent, closing the running application, reopening it.
[[nodiscard]] QStringList desktopInstallerArguments();

} // namespace kelvra
