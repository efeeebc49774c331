#include "core/app/app_fonts.h"

#include "core/app/log_categories.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFontDatabase>

namespace kelvra {

QStringList registerPackedFonts(const QString &dataFolder)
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
    if (families.contains(QLatin1String(kAppFontFamily))) {
        QFont font(QString::fromLatin1(kAppFontFamily));
        font.setPixelSize(14);
        font.setHintingPreference(QFont::PreferNoHinting);
        QApplication::setFont(font);
    }
    return families;
}

} // namespace kelvra
