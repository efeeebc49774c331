/*
 * Keeps a process-wide list of collectors and runs them whenever the licence entries are asked
 * for. The collector for the shipped works walks a fixed table, leaves out works whose marker file
 * is absent from the data folder, and joins each remaining work's notice and licence texts into
 * one entry. Access to the list is guarded by a mutex, but the collectors themselves run outside
 * it.
 */
#include "core/utils/licenses.h"

#include "core/app/app_paths.h"

#include <QDir>
#include <QFile>
#include <QMutex>

namespace kelvra {

namespace {

struct ShippedWork {
    QStringList packages;
    QString notice;            // a line of our own before the licence texts; may be empty
    QStringList licenseFiles;  // under <data>/licenses/
    QString shippedFile;       // under <data>/: the work is listed only when the build ships it; empty = linked in
};

// One row per third-party work in the build. A library linked in later adds its row here
// and its licence text to assets/licenses/.
QList<ShippedWork> shippedWorks()
{
    return {
        {{QStringLiteral("Poppins")}, {}, {QStringLiteral("poppins.txt")}, QStringLiteral("fonts/Poppins_400Regular.ttf")},
        {{QStringLiteral("Lucide")}, {}, {QStringLiteral("lucide.txt")}, QStringLiteral("fonts/lucide.ttf")},
        {{QStringLiteral("Font Awesome Free")}, {}, {QStringLiteral("font-awesome-free.txt")},
         QStringLiteral("fonts/fa-solid-900.ttf")},
        {{QStringLiteral("KaTeX fonts")}, {}, {QStringLiteral("katex-fonts.txt")}, QStringLiteral("fonts/KaTeX_Main-Regular.ttf")},
        {{QStringLiteral("Noto Color Emoji")}, {}, {QStringLiteral("noto-color-emoji.txt")},
         QStringLiteral("fonts/NotoColorEmoji.ttf")},
        {{QStringLiteral("Roboto")},
         QStringLiteral("Roboto (Google Fonts), recorte latino embutido como fonte de reserva da web.\n"
                        "Licenciada sob Apache License 2.0\n"
                        "https://www.apache.org/licenses/LICENSE-2.0"),
         {},
         QStringLiteral("fonts/Roboto-Regular.ttf")},
        {{QStringLiteral("Qt")},
         QStringLiteral("Qt 6, Copyright (C) The Qt Company Ltd. e outros colaboradores, usado sob a GNU Lesser "
                        "General Public License, versão 3."),
         {QStringLiteral("qt-lgpl-3.txt"), QStringLiteral("qt-gpl-3.txt")},
         {}},
        {{QStringLiteral("QCoro")}, {}, {QStringLiteral("qcoro.txt")}, {}},
        {{QStringLiteral("JSON for Modern C++")}, {}, {QStringLiteral("nlohmann-json.txt")}, {}},
        {{QStringLiteral("MD4C")}, {}, {QStringLiteral("md4c.txt")}, {}},
        {{QStringLiteral("QtKeychain")}, {}, {QStringLiteral("qtkeychain.txt")}, {}},
        {{QStringLiteral("SQLite")}, {}, {QStringLiteral("sqlite.txt")}, {}},
    };
}

// The mutex guards collectors; take it before any read or change of the list.
struct Registry {
    QMutex mutex;
    QList<LicenseRegistry::Collector> collectors;
};

Registry &registry()
{
    // Created on first use, so a collector can be added even while other static objects are being
    // initialised.
    static Registry r;
    return r;
}

QString readText(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty text, which shippedLicenses skips like a blank
    // one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

} // namespace

void LicenseRegistry::addCollector(Collector collector)
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    // The collector stays in the list and runs on later entries() calls, so whatever it captures
    // must live that long.
    r.collectors.append(std::move(collector));
}

void LicenseRegistry::add(LicenseEntry entry)
{
    // A fixed entry is wrapped as a collector that owns it, so entries() has one kind of item to
    // handle and the order of adding is kept.
    addCollector([entry = std::move(entry)] { return QList<LicenseEntry>{entry}; });
}

QList<LicenseEntry> LicenseRegistry::entries()
{
    QList<Collector> collectors;
    {
        // The list is copied in this inner scope so the lock is released before any collector
        // runs. QMutex is not recursive: a collector that registered another one under the lock
        // would deadlock.
        Registry &r = registry();
        const QMutexLocker lock(&r.mutex);
        collectors = r.collectors;
    }
    QList<LicenseEntry> out;
    for (const Collector &c : collectors)
        out += c();
    return out;
}

void LicenseRegistry::clearForTests()
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    r.collectors.clear();
}

QList<LicenseEntry> shippedLicenses(const QString &dataFolder)
{
    const QDir data(dataFolder);
    QList<LicenseEntry> out;
    for (const ShippedWork &w : shippedWorks()) {
        // An empty shippedFile skips the disk check, so linked-in libraries are listed whatever
        // the folder holds.
        if (!w.shippedFile.isEmpty() && !QFile::exists(data.filePath(w.shippedFile)))
            continue;
        QStringList parts;
        if (!w.notice.isEmpty())
            parts << w.notice;
        for (const QString &file : w.licenseFiles) {
            const QString text = readText(data.filePath(QStringLiteral("licenses/") + file));
            if (!text.isEmpty())
                parts << text;
        }
        // Added even when no licence text could be read, so the work's name still appears.
        out.append({w.packages, parts.join(u'\n')});
    }
    return out;
}

void registerThirdPartyLicenses()
{
    // Without this flag a second call would add the collector again and list every work twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The folder is looked up when the collector runs, not when it is registered.
    LicenseRegistry::addCollector([] { return shippedLicenses(AppPaths::dataFolder()); });
}

} // namespace kelvra
