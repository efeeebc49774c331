#pragma once
// The application's logging categories, a few per area. Debug lines are off unless a
// rule turns them on (QT_LOGGING_RULES="kelvra.rpc.debug=true", or "kelvra.*.debug=true");
// warnings always show.

#include <QLoggingCategory>

namespace kelvra {

Q_DECLARE_LOGGING_CATEGORY(lcApp)         // kelvra.app: start-up, fonts, sounds
Q_DECLARE_LOGGING_CATEGORY(lcSession)     // kelvra.session: sign-in, session guard, account status
Q_DECLARE_LOGGING_CATEGORY(lcRpc)         // kelvra.rpc: the streak's procedure calls
Q_DECLARE_LOGGING_CATEGORY(lcUser)        // kelvra.user: profile, age, guardian, avatar, achievements
Q_DECLARE_LOGGING_CATEGORY(lcCache)       // kelvra.cache: the cache box and the typed boxes
Q_DECLARE_LOGGING_CATEGORY(lcNotify)      // kelvra.notifications
Q_DECLARE_LOGGING_CATEGORY(lcQuestions)   // kelvra.questions: the question bank
Q_DECLARE_LOGGING_CATEGORY(lcOlympiads)   // kelvra.olympiads
Q_DECLARE_LOGGING_CATEGORY(lcSimulations) // kelvra.simulations
Q_DECLARE_LOGGING_CATEGORY(lcStudy)       // kelvra.study: the study cycle
Q_DECLARE_LOGGING_CATEGORY(lcExport)      // kelvra.export: PDFs and saved images
Q_DECLARE_LOGGING_CATEGORY(lcScreens)     // kelvra.screens: dialogs, toasts, app bar
Q_DECLARE_LOGGING_CATEGORY(lcAiChat)      // kelvra.ai: the AI tutor chat (never message texts or tokens)

} // namespace kelvra
