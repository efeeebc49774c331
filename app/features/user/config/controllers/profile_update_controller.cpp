/*
 * Runs part of the onboarding as an editor for one section of the profile. Pages are counted
 * locally, and m_visibleSteps translates a page into its onboarding step number, on which the
 * advance rules work. Moving forward asks canAdvance(), which checks the answer of the page shown;
 * moving back needs only an earlier page.
 */
#include "features/user/config/controllers/profile_update_controller.h"

#include "core/models/onboarding_options.h"
#include "platform/ui/page_switcher.h"

#include <algorithm>

namespace kelvra {

ProfileUpdateController::ProfileUpdateController(ui::PageSwitcher *pageSwitcher, ProfileUpdateSection section, QObject *parent)
    : OnboardingController(pageSwitcher, QString(), parent), m_section(section),
      m_visibleSteps(ProfileUpdateSectionExt::steps(section))
{
}

QList<OnboardingStepMeta> ProfileUpdateController::steps() const
{
    const QList<OnboardingStepMeta> &all = OnboardingOptions::steps();
    QList<OnboardingStepMeta> shown;
    // value() gives a default-made entry for a step number outside the list, where indexing would
    // be out of range.
    for (int step : m_visibleSteps)
        shown << all.value(step);
    return shown;
}

void ProfileUpdateController::prePopulateFrom(const OnboardingData &data)
{
    const auto filled = [](const std::optional<QString> &text) { return text && !text->isEmpty(); };
    // Either one is enough to fill both, the missing one as empty text. The last argument is true
    // only when both hold text.
    if (data.name || data.username)
        setNameUsernameAndBio(data.name.value_or(QString()), data.username.value_or(QString()), data.bio,
                              filled(data.name) && filled(data.username));
    if (data.state && data.stateCode)
        setState(*data.state, *data.stateCode);
    setBirthDate(data.birthMonth, data.birthYear);
    if (!data.selectedOlympics.isEmpty())
        setSelectedOlympics(data.selectedOlympics);
    if (data.experience)
        setExperience(*data.experience);
    if (!data.mainGoals.isEmpty())
        setMainGoals(data.mainGoals);
    if (data.dailyTime)
        setDailyTime(*data.dailyTime);
}

int ProfileUpdateController::currentActualStep() const
{
    // The inner max keeps the clamp's upper bound from falling to -1 when there are no steps. With
    // steps {2, 3}, page 5 is clamped to 1 and gives step 3; with no steps the fallback is 1.
    return m_visibleSteps.value(std::clamp(currentPage(), 0, std::max(0, totalPages() - 1)), 1);
}

bool ProfileUpdateController::canAdvanceFrom(int actualStep) const
{
    const OnboardingData &d = data();
    switch (actualStep) {
    case 0: return d.name && !d.name->isEmpty() && d.username && !d.username->isEmpty();
    case 1: return true; // the state is optional
    case 2: return !d.selectedOlympics.isEmpty();
    case 3: return d.experience.has_value();
    case 4: return !d.mainGoals.isEmpty();
    case 5: return d.dailyTime.has_value();
    default: return false;
    }
}

bool ProfileUpdateController::canAdvance() const
{
    return canAdvanceFrom(currentActualStep());
}

void ProfileUpdateController::nextPage()
{
    if (!canGoForward() || isLastPage())
        return;
    // The index changes first, because the switcher is then sent to currentPage().
    setCurrentPage(currentPage() + 1);
    movePageSwitcher(currentPage(), true);
    notify();
}

void ProfileUpdateController::previousPage()
{
    if (!canGoBack())
        return;
    setCurrentPage(currentPage() - 1);
    movePageSwitcher(currentPage(), true);
    notify();
}

void ProfileUpdateController::goToLocalPage(int index)
{
    // movePageSwitcher leaves a detached switcher alone; the shell then opens on the index.
    goToStep(std::clamp(index, 0, std::max(0, totalPages() - 1)), true);
}

} // namespace kelvra

#include "moc_profile_update_controller.cpp"
