#include "platform/async/log_categories.h"

namespace kelvra {

// Info is the least severe level on by default: debug lines need a rule.
Q_LOGGING_CATEGORY(lcAsync, "kelvra.async", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAuthClient, "kelvra.auth", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRealtime, "kelvra.realtime", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRouter, "kelvra.router", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStorage, "kelvra.storage", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSystem, "kelvra.system", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUiKit, "kelvra.ui", QtInfoMsg)
Q_LOGGING_CATEGORY(lcText, "kelvra.text", QtInfoMsg)

} // namespace kelvra
