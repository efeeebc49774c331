#include "core/app/log_categories.h"

namespace kelvra {

// Info is the least severe level on by default: debug lines need a rule.
Q_LOGGING_CATEGORY(lcApp, "kelvra.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSession, "kelvra.session", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRpc, "kelvra.rpc", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUser, "kelvra.user", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCache, "kelvra.cache", QtInfoMsg)
Q_LOGGING_CATEGORY(lcNotify, "kelvra.notifications", QtInfoMsg)
Q_LOGGING_CATEGORY(lcQuestions, "kelvra.questions", QtInfoMsg)
Q_LOGGING_CATEGORY(lcOlympiads, "kelvra.olympiads", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSimulations, "kelvra.simulations", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStudy, "kelvra.study", QtInfoMsg)
Q_LOGGING_CATEGORY(lcExport, "kelvra.export", QtInfoMsg)
Q_LOGGING_CATEGORY(lcScreens, "kelvra.screens", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAiChat, "kelvra.ai", QtInfoMsg)

} // namespace kelvra
