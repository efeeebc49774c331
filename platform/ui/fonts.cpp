/*
 * Registers a folder's font files with Qt on the first call for that folder, sets the emoji
 * substitution, then checks on each call that the text and icon families are present. Repeat calls
 * skip the loading but still return the current result.
 */
#include "platform/ui/fonts.h"

#include "platform/async/log_categories.h"
#include "platform/ui/text_advance.h"
#include "platform/ui/tokens.h"

#include <QDebug>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QSet>

namespace kelvra::ui {

bool loadKitFonts(const QString &fontsDir)
{
    // Keyed by absolute path, so a relative and an absolute spelling of one folder load it once.
    static QSet<QString> loaded;
    const QString key = QDir(fontsDir).absolutePath();
    if (!loaded.contains(key)) {
        const QDir dir(key);
        const QStringList files = dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
        for (const QString &file : files) {
            // A negative id means Qt could not use the file; the loop goes on with the others.
            if (QFontDatabase::addApplicationFont(dir.filePath(file)) < 0)
                qCWarning(lcUiKit) << "⚠️ fonts: cannot load" << file;
        }
        // Recorded even when a file failed, so a bad file is not tried again on later calls.
        loaded.insert(key);
        // Emoji in texts (toasts, celebrations) come from the packed colour font wherever
        // the text family has no glyph, whatever fonts the system has.
        if (QFontDatabase::families().contains(QLatin1String(EmojiFontFamily))) {
            // The check keeps the emoji family from being listed twice when a second folder is
            // loaded.
            for (const char *family : {FontFamily, "KaTeX_Main"})
                if (!QFont::substitutes(QLatin1String(family)).contains(QLatin1String(EmojiFontFamily)))
                    QFont::insertSubstitution(QLatin1String(family), QLatin1String(EmojiFontFamily));
        }
        forgetTextAdvances();
    }
    const QStringList families = QFontDatabase::families();
    const bool text = families.contains(QLatin1String(FontFamily));
    const bool icons = families.contains(QLatin1String(IconFontFamily));
    if (!text || !icons)
        qCWarning(lcUiKit) << "❌ fonts: missing" << (text ? "" : FontFamily) << (icons ? "" : IconFontFamily) << "in" << key;
    return text && icons;
}

} // namespace kelvra::ui
