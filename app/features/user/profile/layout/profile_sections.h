#pragma once
// The sections of one profile page, made afresh on every build of the layout from the
// controller and the wide flag: which sections apply (own or visitor's view, the owner's
// visibility switches, the data present), what each board receives, and the two
// arrangements. A builder answers null when its section does not apply.
//
// Phone:   hero, then each section that applies, full width:
//          first steps, next step, player card, shelf, week pulse, missions, glory,
//          olympics, records, achievements, performance, activity, member since.
// Desktop: hero, then the entries that are not empty:
//          first steps · pair(next step, player card) · shelf ·
//          pair(stack(week pulse, missions), glory) on the owner's page, else glory ·
//          pair(records, olympics) · pair(performance, achievements, 5 : 3) ·
//          activity · member since.

#include "features/user/profile/models/performance_breakdown.h"
#include "features/user/profile/models/showcase_olympics.h"
#include "features/user/profile/models/showcase_visibility.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace kelvra {

class ProfileController;
struct ProfileShowcase;
struct ShowcaseAchievements;

// What the sections ask of the page around them.
struct ProfileSectionActions {
    std::function<void(const QString &)> push{};
    std::function<void(const ShowcaseAchievements &)> pickEmblems{};
    // The owner's medal and goal editors: none for a new entry, else the one to edit.
    std::function<void(std::optional<OlympicMedal>)> editMedal{};
    std::function<void(std::optional<ProfileGoal>)> editGoal{};
};

class ProfileSections {
public:
    static constexpr int kWideFrom = 700;
    static constexpr int kGap = 16;

    ProfileSections(ProfileController *controller, bool wide, ProfileSectionActions actions);

    [[nodiscard]] bool owner() const;
    [[nodiscard]] const ShowcaseVisibility &vis() const;
    [[nodiscard]] QColor accent() const;
    [[nodiscard]] QString username() const;
    [[nodiscard]] bool isEmptyProfile() const;
    [[nodiscard]] bool wide() const { return m_wide; }

    struct Arrangement {
        QWidget *hero = nullptr;
        QList<QWidget *> entries; // below the hero, in order
    };
    [[nodiscard]] Arrangement mobile() const;
    [[nodiscard]] Arrangement desktop() const;

    // Section builders: null when the section does not apply.
    [[nodiscard]] QWidget *hero() const;
    [[nodiscard]] QWidget *emptyPath() const;
    [[nodiscard]] QWidget *nextStep() const;
    [[nodiscard]] QWidget *playerCard() const;
    [[nodiscard]] QWidget *shelf() const;
    [[nodiscard]] QWidget *weekPulse() const;
    [[nodiscard]] QWidget *missions() const;
    [[nodiscard]] QWidget *glory() const;
    [[nodiscard]] QWidget *olympics() const;
    [[nodiscard]] QWidget *records() const;
    [[nodiscard]] QWidget *achievements() const;
    [[nodiscard]] QWidget *performance() const;
    [[nodiscard]] QWidget *activity() const;
    [[nodiscard]] QWidget *memberSince() const;

    // a alone, b alone, or both in a matched-height row of flexA : flexB; null when neither.
    [[nodiscard]] static QWidget *pair(QWidget *a, QWidget *b, int flexA = 3, int flexB = 2);
    // Null, the single element, or a column with 16 px between them; nulls are skipped.
    [[nodiscard]] static QWidget *stack(const QList<QWidget *> &elements);

    // The route of practising a slice: by its kind, the id inserted unchanged.
    [[nodiscard]] static QString practiceRoute(const PerformanceSlice &slice);
    // "/achievements" on the owner's page, else that user's public achievements.
    [[nodiscard]] QString seeAllRoute() const;

private:
    [[nodiscard]] const ProfileShowcase &showcase() const;
    void push(const QString &location) const;

    QPointer<ProfileController> m_ctrl;
    bool m_wide;
    ProfileSectionActions m_actions;
};

} // namespace kelvra
