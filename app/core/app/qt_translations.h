#pragma once
// Qt's own texts in Portuguese: the standard dialogs (save, print, colour) and the
// context menus of text fields speak the user's language. The translations come from
// the system's Qt (Debian's qt6-translations-l10n); without them Qt stays in English and
// start-up goes on.

#include <QString>

namespace kelvra {

// Installs qtbase_pt_BR.qm from the folder (Qt's translations folder by default), once
// per process; false when it is not there or cannot be read.
bool installQtTranslations(const QString &folder = {});

} // namespace kelvra
