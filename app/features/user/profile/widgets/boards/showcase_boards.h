#pragma once
// The boards of the profile page in their least form: each takes the inputs its full
// board will take and draws its main figures as plain lines on a ProfileSurface, under
// its heading. The full boards replace these one by one, keeping the names and inputs;
// the layout only places them.
//
//   ┌ HEADING ──────────────────────── [only you] ┐
//   │ figure line                                  │
//   │ figure line                      [ action ]  │
//   └──────────────────────────────────────────────┘

#include "features/user/profile/models/profile_next_step.h"
#include "features/user/profile/models/profile_pulse.h"
#include "features/user/profile/models/showcase_achievements.h"
#include "features/user/profile/models/showcase_counts.h"
#include "features/user/profile/models/showcase_focus.h"
#include "features/user/profile/models/showcase_olympics.h"
#include "features/user/profile/models/showcase_rank.h"
#include "features/user/profile/models/weekly_missions_data.h"
#include "features/user/profile/models/xp_comparison_data.h"
#include "features/user/profile/widgets/boards/showcase_header.h"
#include "features/user/profile/widgets/profile_surface.h"

#include <QLabel>
#include <functional>

class QVBoxLayout;

namespace kelvra {

// Completed / total · the days left of the week.
class MissionsSummary : public QLabel {
    Q_OBJECT
public:
    explicit MissionsSummary(const WeeklyMissionsData &missions, QWidget *parent = nullptr);
    [[nodiscard]] static QString textFor(const WeeklyMissionsData &missions);
};

// A heading over plain lines, with an optional action button and the only-you badge.
class ShowcaseBoardBase : public ProfileSurface {
    Q_OBJECT
public:
    ShowcaseBoardBase(const QString &boardName, const QString &heading, const QColor &accent, bool onlyYou,
                      std::function<void()> onTap = {}, QWidget *parent = nullptr);

    [[nodiscard]] QStringList lines() const;
    [[nodiscard]] bool hasOnlyYouBadge() const { return m_onlyYou; }

protected:
    void addLine(const QString &text, bool strong = false);
    void addAction(const QString &label, std::function<void()> onTap);
    [[nodiscard]] QVBoxLayout *body() const { return m_body; }

private:
    QVBoxLayout *m_body;
    QList<QLabel *> m_lines;
    bool m_onlyYou;
};

class WeekPulseBoard : public ShowcaseBoardBase {
    Q_OBJECT
public:
    WeekPulseBoard(const ProfilePulse &pulse, const QColor &accent, bool wide, QWidget *parent = nullptr);
};

class WeeklyMissionsBoard : public ShowcaseBoardBase {
    Q_OBJECT
public:
    WeeklyMissionsBoard(const WeeklyMissionsData &missions, const std::optional<QString> &claimingCode,
                        const QColor &accent, bool wide, std::function<void(const QString &)> onClaim,
                        QWidget *parent = nullptr);
};

class NextStepCard : public ShowcaseBoardBase {
    Q_OBJECT
public:
    NextStepCard(const ProfileNextStep &step, bool wide, std::function<void()> onAction, bool busy, QWidget *parent = nullptr);
    [[nodiscard]] bool isBusy() const { return m_busy; }

private:
    bool m_busy;
};

class ProfileActivityHeatmap : public ShowcaseBoardBase {
    Q_OBJECT
public:
    explicit ProfileActivityHeatmap(const QList<XpDayPoint> &points, QWidget *parent = nullptr);
};

class ProfileXpChart : public ShowcaseBoardBase {
    Q_OBJECT
public:
    ProfileXpChart(const XpComparisonData &data, const QString &name, bool wide, const QColor &accent,
                   QWidget *parent = nullptr);
};

} // namespace kelvra
