#include "core/app/app_fonts.h"

#include "core/app/log_categories.h"
#include "platform/async/helper_thread.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFontDatabase>

namespace kelvra {

namespace {

QStringList addPackedFaces(const QString &dataFolder)
{
    QStringList families;
    const QDir dir(dataFolder + QStringLiteral("/fonts"));
    const auto files = dir.entryInfoList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        // The KaTeX faces are the math store's: it registers them with the first formula,
        // so a start that shows none does not pay for reading them.
        if (file.fileName().startsWith(QLatin1String("KaTeX_")))
            continue;
        const int id = QFontDatabase::addApplicationFont(file.absoluteFilePath());
        if (id < 0) {
            qCWarning(lcApp).noquote() << "⚠️ font not loaded:" << file.fileName();
            continue;
        }
        for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(family))
                families << family;
        }
    }
    // Each face added leaves the database to be read again on its next use: that happens
    // here too, not with the first text of the interface thread.
    (void)QFontDatabase::families();
    return families;
}

void useAppFamily(const QStringList &families)
{
    if (!families.contains(QLatin1String(kAppFontFamily)))
        return;
    QFont font(QString::fromLatin1(kAppFontFamily));
    font.setPixelSize(14);
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);
}

} // namespace

QStringList registerPackedFonts(const QString &dataFolder)
{
    QStringList families = addPackedFaces(dataFolder);
    useAppFamily(families);
    return families;
}

PackedFontLoad::PackedFontLoad(QString dataFolder)
    : m_thread([this, folder = std::move(dataFolder)] { m_families = addPackedFaces(folder); })
{
    // The root waits for the faces a few milliseconds from now: queued behind the interface
    // thread, this thread often started only once that one waited for it.
    keepOffCallersProcessor(m_thread);
}

PackedFontLoad::~PackedFontLoad()
{
    if (m_thread.joinable())
        m_thread.join();
}

QStringList PackedFontLoad::wait()
{
    if (m_thread.joinable()) {
        m_thread.join();
        useAppFamily(m_families);
    }
    return m_families;
}

} // namespace kelvra
