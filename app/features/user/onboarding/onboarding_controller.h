#pragma once
// The observable object behind the onboarding pages: the answers, the page on screen
// and the page switcher the shell's page view follows, the state and olympiad lists to
// choose from, each page's advance rule, and the automatic draft of the first-run
// onboarding. Every change emits changed() once, synchronously.
//
// The settings area's academic-profile update subclasses it with a step list of its
// own (the page count follows it) and its own next, previous and advance rule, fills
// `data` itself and reads it back with getFinalData(); a subclass never writes drafts.

#include "core/models/olympiad.h"
#include "core/models/onboarding_data.h"
#include "features/user/onboarding/onboarding_data_service.h"
#include "features/user/onboarding/onboarding_draft_service.h"
#include "core/models/onboarding_options.h"
#include "platform/ui/page_switcher.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

namespace kelvra {

class OnboardingController : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxOlympiads = 20;
    static constexpr std::chrono::milliseconds kPageMove{400};
    static constexpr std::chrono::milliseconds kDraftDebounce{600};

    // The switcher is the screen's (created at page 0); ownerId: the signed-in account
    // the draft belongs to.
    OnboardingController(ui::PageSwitcher *pageSwitcher, QString ownerId, QObject *parent = nullptr);
    // The draft belongs to the account signed in now.
    explicit OnboardingController(ui::PageSwitcher *pageSwitcher, QObject *parent = nullptr);
    ~OnboardingController() override;

    [[nodiscard]] ui::PageSwitcher *pageSwitcher() const { return m_pageSwitcher; }
    [[nodiscard]] int currentPage() const { return m_currentPage; }
    [[nodiscard]] const OnboardingData &data() const { return m_data; }
    [[nodiscard]] const QList<BrazilianState> &states() const { return m_states; }
    [[nodiscard]] const QList<Olympiad> &olympiads() const { return m_olympiads; }
    [[nodiscard]] bool isLoadingStates() const { return m_loadingStates; }
    [[nodiscard]] bool isLoadingOlympics() const { return m_loadingOlympics; }
    [[nodiscard]] const std::optional<QString> &statesError() const { return m_statesError; }
    [[nodiscard]] const std::optional<QString> &olympicsError() const { return m_olympicsError; }
    [[nodiscard]] bool identityValid() const { return m_identityValid; }

    // The steps this controller walks; the page count is their number.
    [[nodiscard]] virtual QList<OnboardingStepMeta> steps() const { return OnboardingOptions::steps(); }
    [[nodiscard]] int pageCount() const { return int(steps().size()); }

    // Never fail; a failure leaves its error text.
    QCoro::Task<> loadStates();
    QCoro::Task<> loadOlympics(bool forceRefresh = false);

    void setNameUsernameAndBio(std::optional<QString> name, std::optional<QString> username, std::optional<QString> bio,
                               bool identityValid);
    // A given part replaces the stored one; an absent part keeps it.
    void setBirthDate(std::optional<int> month, std::optional<int> year);
    void setAvatarConfig(const Json &config);
    void setState(const QString &name, const QString &code);
    void clearState();
    void setSelectedOlympics(const QStringList &ids);
    // False, changing nothing, when the id would be one over the cap.
    bool toggleOlympic(const QString &id);
    void setExperience(const QString &key);
    void setDailyTime(const QString &key);
    void setMainGoals(const QStringList &keys);
    void toggleMainGoal(const QString &key);

    void goToStep(int index, bool animate = false);
    virtual void nextPage();
    virtual void previousPage();
    void onPageChanged(int index);

    [[nodiscard]] Json getFinalData() const { return m_data.toJson(); }
    // The first-run onboarding's draft applied; false when there is none.
    bool restoreFromDraft();
    // The advance rule of the page on screen.
    [[nodiscard]] virtual bool canAdvance() const;
    // The furthest page this onboarding has been on (the completion counts as past the last).
    // The pages after the one on screen that were passed with their answers, which still
    // hold: a way back (a refusal to fix, a finished step tapped) keeps them done.
    [[nodiscard]] QList<int> pagesDoneAhead() const;
    // The answers were sent: every page counts as passed.
    void markAllPassed();

    [[nodiscard]] bool hasPendingDraftSave() const { return m_draftTimer.isActive(); }
    // While the answers are being completed no draft is written (a field's late change
    // would bring back the draft the completion clears); released when the student comes
    // back to a page.
    void holdDrafts(bool held);

Q_SIGNALS:
    void changed();

protected:
    // For subclasses: their answers, their page moves.
    [[nodiscard]] OnboardingData &mutableData() { return m_data; }
    void setCurrentPage(int index) { m_currentPage = index; }
    void movePageSwitcher(int index, bool animate);
    void notify() { Q_EMIT changed(); }

private:
    // The advance rule of a first-run page over the answers held.
    [[nodiscard]] bool pageRuleHolds(int page) const;
    void reach(int page);
    [[nodiscard]] bool writesDrafts() const;
    void saveDraft();
    void scheduleDraftSave();

    QPointer<ui::PageSwitcher> m_pageSwitcher;
    int m_currentPage = 0;
    int m_furthestPage = 0;
    OnboardingData m_data;
    QList<BrazilianState> m_states;
    QList<Olympiad> m_olympiads;
    bool m_loadingStates = false;
    bool m_loadingOlympics = false;
    std::optional<QString> m_statesError;
    std::optional<QString> m_olympicsError;
    bool m_identityValid = false;
    OnboardingDraftService m_draft;
    QTimer m_draftTimer;
    bool m_draftsHeld = false;
    std::unique_ptr<OnboardingDataService> m_dataService;
};

} // namespace kelvra
