#pragma once
// Which guided feature tours this installation has already shown. The keys are
// installation-wide settings (core/db/installation_flags.h): a sign-out keeps them.

#include <QString>

namespace kelvra {

class AppTourService {
public:
    static constexpr char kQuestionsIcons[] = "ftour_questions_icons";
    static constexpr char kSimSubmit[] = "ftour_sim_submit";
    static constexpr char kTimerIcons[] = "ftour_timer_icons";
    static constexpr char kCycleIntro[] = "ftour_cycle_intro";
    static constexpr char kAiSimMode[] = "ftour_ai_sim_mode";

    // False only once the tour was marked seen; a key never written shows the tour.
    [[nodiscard]] static bool shouldShowFeatureTour(const QString &tourKey);
    static void markFeatureTourSeen(const QString &tourKey);
};

} // namespace kelvra
