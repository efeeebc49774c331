#pragma once
// The logging categories of the platform libraries. Debug lines are off unless a rule
// turns them on (QT_LOGGING_RULES="kelvra.router.debug=true", or "kelvra.*.debug=true");
// warnings always show.

#include <QLoggingCategory>

namespace kelvra {

Q_DECLARE_LOGGING_CATEGORY(lcAsync)      // kelvra.async
Q_DECLARE_LOGGING_CATEGORY(lcAuthClient) // kelvra.auth
Q_DECLARE_LOGGING_CATEGORY(lcRealtime)   // kelvra.realtime
Q_DECLARE_LOGGING_CATEGORY(lcRouter)     // kelvra.router
Q_DECLARE_LOGGING_CATEGORY(lcStorage)    // kelvra.storage
Q_DECLARE_LOGGING_CATEGORY(lcSystem)     // kelvra.system
Q_DECLARE_LOGGING_CATEGORY(lcUiKit)      // kelvra.ui
Q_DECLARE_LOGGING_CATEGORY(lcText)       // kelvra.text

} // namespace kelvra
