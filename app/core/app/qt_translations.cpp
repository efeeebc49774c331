/*
 * Loads Qt's Brazilian Portuguese texts into a translator owned by the application object. Success
 * is remembered, failure is not, so a later call tries again.
 */
#include "core/app/qt_translations.h"

#include "core/app/log_categories.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace kelvra {

bool installQtTranslations(const QString &folder)
{
    // Becomes null when the application object deletes the translator, so a new application in the
    // same process gets its own.
    static QPointer<QTranslator> installed;
    if (installed)
        return true;
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_pt_BR"), from)) {
        qCInfo(lcApp) << "Qt's Portuguese translations not found in" << from << "; standard dialogs stay in English";
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

} // namespace kelvra
