#pragma once
// What each per-user service forgets when the account leaves this device. Services add
// their own steps from their own files (a namespace-scope registration), so the sign-out
// code never needs to know them. Two lists, run in their positions' order:
//   local wipe   — run by AuthService before the backend session ends;
//   signed-out   — run by the session guard on the signed-out edge, with the departing
//                  user's id.
// A failing step is logged and skipped; the next one still runs.

#include <QCoroTask>
#include <QString>
#include <functional>

namespace kelvra {

// Positions keep the sign-out order whatever order the registrations run in.
enum class SignedOutStep {
    profile = 10,
    streak = 20,
    achievements = 30,
    aiChatConfig = 40,
    age = 50,
    guardianStatus = 60,
    usage = 70,
    rankings = 80,
    profilePages = 90,
    homeInsights = 100,
    nextAction = 110,
    studyCycle = 120,
};

enum class LocalWipeStep {
    aiUnlock = 10,
    simulationStats = 20,
    simulationAnswers = 22,
    simulationLists = 25,
    simulationQuestions = 26,
    simulationWeekly = 27,
    focusCockpit = 30,
    focusDashboard = 40,
    userActivities = 45,
    calendarReminders = 50,
    timerStyle = 60,
    runningTimer = 65,
};

class AccountDataResets {
public:
    using SignedOutReset = std::function<QCoro::Task<>(QString uid)>;
    using LocalWipe = std::function<QCoro::Task<>()>;

    // Returns true so that a registration can initialise a namespace-scope constant.
    static bool addSignedOutReset(SignedOutStep step, const char *name, SignedOutReset reset);
    static bool addLocalWipe(LocalWipeStep step, const char *name, LocalWipe wipe);

    static QCoro::Task<> runSignedOutResets(QString uid);
    static QCoro::Task<> runLocalWipes();

    // Names in running order, for diagnostics and tests.
    [[nodiscard]] static QStringList signedOutNames();
    [[nodiscard]] static QStringList localWipeNames();
};

} // namespace kelvra
