#pragma once
// The unfinished onboarding answers, kept in the settings store across restarts: the
// answers' JSON text, the page the student was on, and whose answers they are. A draft
// written by another account on this machine is never offered: it reads as no draft and
// is removed (a draft from before owners were kept is taken as it is).
//
// The settings store writes in memory at once and saves to its file afterwards, so
// drafts land in the order they were saved: the last call always wins.

#include "platform/json/json.h"

#include <QString>
#include <optional>

namespace kelvra {

struct OnboardingDraft {
    Json data; // an object
    int page = 0;
};

class OnboardingDraftService {
public:
    static constexpr char kDataKey[] = "onboarding_draft_v2";
    static constexpr char kPageKey[] = "onboarding_draft_step_v2";
    static constexpr char kOwnerKey[] = "onboarding_draft_owner_v2";
    static constexpr char kOldDataKey[] = "onboarding_draft_v1";
    static constexpr char kOldPageKey[] = "onboarding_draft_step_v1";

    // ownerId: the signed-in account the draft belongs to.
    explicit OnboardingDraftService(QString ownerId) : m_ownerId(std::move(ownerId)) {}

    // None of these report failures: a failed save keeps the previous draft, a failed
    // load reads as no draft, a failed clear leaves the draft.
    void save(int page, const Json &answers) const;
    [[nodiscard]] std::optional<OnboardingDraft> load() const;
    void clear() const;

private:
    QString m_ownerId;
};

} // namespace kelvra
