/*
 * Finds an offer and, in a separate call, carries one out. checkForDesktopUpdate takes the entry
 * from loadManifestEntry, weighs it against this build, checks its address and digest, and uses up
 * a prompt slot if the offer is not mandatory. runDesktopUpdate works from the offer alone: it
 * repeats the address and digest check, downloads into a new folder, hashes the file and starts it
 * only on a match. What lasts between checks is two texts in the settings store, the manifest
 * record and the prompt record.
 */
#include "core/update/desktop_update_service.h"

#include "core/app/service_addresses.h"
#include "core/db/app_storage.h"
#include "core/update/desktop_update_rules.h"
#include "core/utils/study_day.h"
#include "kelvra/build_config.h"
#include "platform/async/clock.h"
#include "platform/net/file_download.h"
#include "platform/net/http_client.h"
#include "platform/system/process_launcher.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent>

namespace kelvra {

namespace {

constexpr auto kManifestTimeout = std::chrono::seconds(8);

QUrl underService(const QUrl &base, const QString &name)
{
    // Without the slash the name would run into the base's last segment: a base ending in "files"
    // must give "files/manifest.json", not "filesmanifest.json".
    QString text = base.toString();
    if (!text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    return QUrl(text + name);
}

// The saved record: {"day", "entry"}; none when absent or not readable.
std::optional<Json> savedManifestRecord()
{
    const auto text = AppStorage::settings().getString(QString::fromLatin1(kDesktopUpdateManifestKey));
    if (!text)
        return std::nullopt;
    auto record = parseJson(*text);
    if (!record || !record->is_object())
        return std::nullopt;
    return record;
}

// The entry to judge: the day's copy, a fresh one, or an earlier day's. The outer none
// means no entry at all; an entry that is not readable also gives none.
QCoro::Task<std::optional<DesktopUpdateEntry>> loadManifestEntry(QUrl serviceBase)
{
    const QString today = StudyDay::todayIso();
    const std::optional<Json> saved = savedManifestRecord();
    std::optional<Json> entry;
    bool fresh = false;
    // Today's copy settles the matter without a request, even when its entry is null.
    if (saved && saved->value("day", Json()) == Json(today.toStdString())) {
        entry = saved->value("entry", Json());
        fresh = true;
    } else if (serviceBase.isValid() && !serviceBase.host().isEmpty()) {
        net::HttpClientOptions options;
        options.connectTimeout = kManifestTimeout;
        options.receiveTimeout = kManifestTimeout;
        options.maxBodyBytes = 1024 * 1024;
        net::HttpClient client(options);
        net::GetRequest request;
        request.url = underService(serviceBase, QStringLiteral("manifest.json"));
        request.sameOriginRedirectsOnly = true;
        const net::NetReply reply = co_await client.get(request);
        // Only a 200 whose body is a JSON object replaces the saved copy; any other outcome writes
        // nothing.
        if (reply.ok() && reply.status == 200) {
            if (const auto manifest = parseJson(reply.body); manifest && manifest->is_object()) {
                Json windows;
                const Json platforms = manifest->value("platforms", Json());
                if (platforms.is_object())
                    windows = platforms.value("windows", Json());
                // A manifest without a windows entry is stored as null, which means no offer and
                // no further request until the day changes.
                AppStorage::settings().setString(QString::fromLatin1(kDesktopUpdateManifestKey),
                                                 toJsonText(Json{{"day", today}, {"entry", windows}}));
                entry = windows;
                fresh = true;
            }
        }
    }
    // With neither a copy of today nor a usable reply, an earlier day's entry stands in. Its saved
    // day stays as it was, so the next check tries the service again.
    if (!fresh && saved)
        entry = saved->value("entry", Json());
    if (!entry || entry->is_null())
        co_return std::nullopt;
    co_return readDesktopUpdateEntry(*entry);
}

QString sha256OfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The device is read in pieces, so a large installer is not loaded into memory whole. Empty
    // text means the file could not be opened or read.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

QCoro::Task<std::optional<DesktopUpdateInfo>> checkForDesktopUpdate()
{
    const QUrl serviceBase = ServiceAddresses::fromBuild().downloadsUrl;
    const std::optional<DesktopUpdateEntry> entry = co_await loadManifestEntry(serviceBase);
    if (!entry)
        co_return std::nullopt;
    const DesktopOfferRule rule =
        desktopOfferRule(*entry, QString::fromLatin1(build::kVersionName), QByteArray(build::kVersionCode).toLongLong());
    if (!rule.offered)
        co_return std::nullopt;
    // Nothing this manifest names is offered unless it could also be run safely.
    if (!isTrustedDesktopUpdate(*entry, serviceBase)) {
        qWarning() << "⚠️ update entry refused: installer address or digest not acceptable";
        co_return std::nullopt;
    }
    // The slot is taken last, so that a refused entry uses none. It is spent by this call, whether
    // or not the caller goes on to show the offer.
    if (!rule.mandatory) {
        SettingsStore &settings = AppStorage::settings();
        const QString key = QString::fromLatin1(kDesktopUpdatePromptsKey);
        // Unreadable saved text leaves this empty, which counts as no prompt today.
        std::optional<DesktopPromptRecord> saved;
        if (const auto text = settings.getString(key))
            if (const auto json = parseJson(*text))
                saved = readDesktopPromptRecord(*json);
        const auto granted = takeDesktopPromptSlot(saved, StudyDay::todayIso(), Clock::nowMs(), rule.dailyLimit);
        if (!granted)
            co_return std::nullopt;
        settings.setString(key, toJsonText(desktopPromptRecordJson(*granted)));
    }
    DesktopUpdateInfo info;
    info.version = entry->version;
    info.url = entry->url;
    info.sha256 = entry->sha256;
    info.size = entry->size;
    info.mandatory = rule.mandatory;
    co_return info;
}

// offer is taken by value so that the coroutine frame owns it across each co_await; a reference
// could outlive the caller's object.
QCoro::Task<bool> runDesktopUpdate(DesktopUpdateInfo offer, std::function<void(std::optional<double>)> progress)
{
    const QUrl serviceBase = ServiceAddresses::fromBuild().downloadsUrl;
    // The version code plays no part in the check below, so 0 is enough.
    const DesktopUpdateEntry entry{offer.version, 0, offer.url, offer.sha256, offer.size};
    if (offer.method != DesktopUpdateMethod::windowsInstaller || !isTrustedDesktopUpdate(entry, serviceBase))
        co_return false;

    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kelvra_update_XXXXXX"));
    if (!dir.isValid())
        co_return false;
    // A started installer still needs its file; only failures below remove the folder.
    dir.setAutoRemove(false);
    const QString filePath = dir.filePath(desktopInstallerFileName(offer.url, offer.version));

    net::FileDownloadRequest request;
    request.url = QUrl(offer.url);
    request.filePath = filePath;
    request.expectedSize = offer.size;
    request.progress = std::move(progress);
    const net::FileDownloadResult downloaded = co_await net::downloadToFile(std::move(request));
    if (!downloaded.ok()) {
        qWarning() << "❌ update download failed:" << downloaded.errorText;
        dir.remove();
        co_return false;
    }

    // Hashing a large file takes longer than a frame: it runs beside the interface thread.
    const QString digest = co_await QtConcurrent::run(sha256OfFile, filePath);
    // The installer is not started before this comparison passes. Both digests are lower-case
    // hexadecimal, so comparing the text is enough; an empty one means the file could not be read.
    if (digest.isEmpty() || digest != offer.sha256) {
        qWarning() << "❌ update download does not match its digest; removed";
        dir.remove();
        co_return false;
    }
    const bool started =
        system::ProcessLauncher::current().startDetached(QDir::toNativeSeparators(filePath), desktopInstallerArguments());
    if (!started)
        qWarning() << "❌ the installer could not be started on this system";
    // True says that the process was launched, not that the installation succeeded.
    co_return started;
}

} // namespace kelvra
