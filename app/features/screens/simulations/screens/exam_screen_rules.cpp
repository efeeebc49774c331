/*
 * Pure functions over plain values: they keep no state, and the time, the sizes and the current
 * location all come in as arguments. The layout choice builds on the grid check, and the two cache
 * checks are separate questions: one looks for lost content, the other for missing facts.
 */
#include "features/screens/simulations/screens/exam_screen_rules.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr double kRulesFocusLine = 0.35;
constexpr int kRulesTargetAttempts = 3;
constexpr int kRulesHubAttempts = 6;
constexpr int kRulesGridCap = 1280;
constexpr int kRulesGridGutter = 60;
constexpr int kRulesGridColumn = 380;
} // namespace

bool ExamScreenRules::gridFits(int contentWidth)
{
    // The division is by 2.0 so that half pixels count: 820 gives exactly 380 and fits, 819 gives
    // 379.5 and does not.
    return (std::min(contentWidth, kRulesGridCap) - kRulesGridGutter) / 2.0 >= kRulesGridColumn;
}

ExamLayoutChoice ExamScreenRules::chooseLayout(int windowWidth, bool pageMode, bool singleColumn, bool panelExpanded)
{
    ExamLayoutChoice choice;
    choice.wide = windowWidth >= kWideLayout;
    if (!choice.wide) {
        choice.contentWidth = windowWidth;
        choice.questions = pageMode ? ExamQuestionsLayout::page : ExamQuestionsLayout::list;
        return choice;
    }
    // At 1100 with the panel expanded 818 is left, so the list stays and the notice is set;
    // collapsed, 1078 is left and the grid fits.
    choice.contentWidth = windowWidth - kPanelHandle - (panelExpanded ? kPanelWidth : 0);
    if (singleColumn)
        return choice;
    if (gridFits(choice.contentWidth))
        choice.questions = ExamQuestionsLayout::grid;
    else
        choice.narrowGridNotice = true;
    return choice;
}

bool ExamScreenRules::isDamagedCache(const QList<SimulationQuestion> &questions)
{
    return std::any_of(questions.begin(), questions.end(), [](const SimulationQuestion &q) {
        // all_of is true for an empty list, so questions without alternatives are ruled out first.
        return !q.alternatives.isEmpty() && std::all_of(q.alternatives.begin(), q.alternatives.end(), [](const SimulationAlternative &a) {
                   return a.text.value_or(QString()).isEmpty() && a.imageUrl.value_or(QString()).isEmpty();
               });
    });
}

bool ExamScreenRules::cacheUsable(const QList<SimulationQuestion> &questions, const std::optional<SimulationQuestionCacheMeta> &meta)
{
    return !questions.isEmpty() && meta && meta->startedAt && meta->maxMembers;
}

int ExamScreenRules::secondsUntilStart(const std::optional<QDateTime> &startedAt, const QDateTime &now)
{
    if (!startedAt)
        return 0;
    const qint64 ms = now.msecsTo(*startedAt);
    return ms > 0 ? int((ms + 999) / 1000) : 0;
}

double ExamScreenRules::visibleShare(double y, double h, double t, double vh)
{
    if (h <= 0 || vh <= 0)
        return 0;
    // Clamping both edges to the viewport makes a card wholly above or below it come out as 0.
    const double visible = std::clamp(y + h, t, t + vh) - std::clamp(y, t, t + vh);
    if (visible <= 0)
        return 0;
    // A 400 high card at the top of an 800 viewport has its centre at 200 and the line is at 280:
    // distance 0.1, share 1 / 1.1, about 0.91.
    const double distance = std::abs(y + h / 2 - (t + kRulesFocusLine * vh)) / vh;
    return (visible / std::min(h, vh)) / (1 + distance);
}

QString ExamScreenRules::navigationTarget(const QString &roomId, bool resultsReady, const QString &currentLocation, int attempt)
{
    const QString target = (resultsReady ? QStringLiteral("/simulations/results/") : QStringLiteral("/simulations/waiting-results/")) + roomId;
    // Attempts 4 and 5 give "/simulations", 6 and later "/hoje".
    if (currentLocation == target || attempt > kRulesTargetAttempts)
        return attempt < kRulesHubAttempts ? QStringLiteral("/simulations") : QStringLiteral("/hoje");
    return target;
}

} // namespace kelvra
