#pragma once
// The onboarding controller limited to the steps of one ProfileUpdateSection: the page
// index is local (0 for the section's first step), the page count and the steps the
// shells show are the section's, and every page move is animated over 400 ms. It fills
// its answers from the current ones (prePopulateFrom) and, as every derived controller,
// never reads or writes the onboarding's draft.

#include "features/user/config/models/profile_update_section.h"
#include "features/user/onboarding/onboarding_controller.h"

namespace kelvra {

class ProfileUpdateController : public OnboardingController {
    Q_OBJECT
public:
    ProfileUpdateController(ui::PageSwitcher *pageSwitcher, ProfileUpdateSection section, QObject *parent = nullptr);

    [[nodiscard]] ProfileUpdateSection section() const { return m_section; }
    [[nodiscard]] const QList<int> &visibleSteps() const { return m_visibleSteps; }
    [[nodiscard]] QList<OnboardingStepMeta> steps() const override;

    // Each answer only when the data has it (the olympiads keep the first 20).
    void prePopulateFrom(const OnboardingData &data);

    // The onboarding step number of the page shown.
    [[nodiscard]] int currentActualStep() const;
    [[nodiscard]] int totalPages() const { return int(m_visibleSteps.size()); }
    [[nodiscard]] bool isLastPage() const { return currentPage() >= totalPages() - 1; }
    [[nodiscard]] bool canGoForward() const { return canAdvance(); }
    [[nodiscard]] bool canGoBack() const { return currentPage() > 0; }
    [[nodiscard]] bool canAdvance() const override;
    // The advance rule of an onboarding step number over the answers held.
    [[nodiscard]] bool canAdvanceFrom(int actualStep) const;

    void nextPage() override;
    void previousPage() override;
    // Clamped to the visible steps; a jump while the page view is not there yet.
    void goToLocalPage(int index);

private:
    ProfileUpdateSection m_section;
    QList<int> m_visibleSteps;
};

} // namespace kelvra
