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
#include "features/user/profile/widgets/profile_surface.h"

#include <QLabel>
#include <functional>

class QVBoxLayout;

namespace kelvra {

// "Escondido de quem visita o seu perfil" as its tooltip.
class OnlyYouBadge : public QLabel {
    Q_OBJECT
public:
    static inline const QString kTooltip = QStringLiteral("Escondido de quem visita o seu perfil");
    explicit OnlyYouBadge(QWidget *parent = nullptr);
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

class EmblemShelf : public ShowcaseBoardBase {
    Q_OBJECT
public:
    EmblemShelf(const ShowcaseAchievements &block, bool owner, bool onlyYou, const QColor &accent,
                std::function<void()> onPick, std::function<void()> onSeeAll, QWidget *parent = nullptr);
};

class GloryBoard : public ShowcaseBoardBase {
    Q_OBJECT
public:
    GloryBoard(const std::optional<ShowcaseRank> &rank, const std::optional<ShowcaseFocus> &focus, bool owner,
               bool onlyYou, std::function<void()> onRanking, QWidget *parent = nullptr);
    [[nodiscard]] static bool hasContent(const std::optional<ShowcaseRank> &rank, const std::optional<ShowcaseFocus> &focus);
};

struct OlympicsBoardActions {
    std::function<void()> addMedal{};
    std::function<void()> addGoal{};
    std::function<void(const OlympicMedal &)> editMedal{};
    std::function<void(const ProfileGoal &)> editGoal{};
};

class OlympicsBoard : public ShowcaseBoardBase {
    Q_OBJECT
public:
    OlympicsBoard(const ShowcaseOlympics &block, bool owner, bool medalsHidden, bool goalsHidden, const QColor &accent,
                  OlympicsBoardActions actions, QWidget *parent = nullptr);
    [[nodiscard]] static bool hasContent(const ShowcaseOlympics &block, bool owner);
};

class RecordsBoard : public ShowcaseBoardBase {
    Q_OBJECT
public:
    RecordsBoard(const std::optional<ShowcaseRecords> &records, const std::optional<ShowcaseFocus> &focus,
                 const std::optional<ShowcaseStats> &stats, bool owner, bool onlyYou, const QColor &accent,
                 QWidget *parent = nullptr);
    // The record lines the board would show; empty: nothing to show.
    [[nodiscard]] static QStringList recordLines(const std::optional<ShowcaseRecords> &records,
                                                 const std::optional<ShowcaseFocus> &focus,
                                                 const std::optional<ShowcaseStats> &stats);
    [[nodiscard]] static bool hasContent(const std::optional<ShowcaseRecords> &records, const std::optional<ShowcaseFocus> &focus,
                                         const std::optional<ShowcaseStats> &stats)
    {
        return !recordLines(records, focus, stats).isEmpty();
    }
};

class AchievementsBoard : public ShowcaseBoardBase {
    Q_OBJECT
public:
    AchievementsBoard(const ShowcaseAchievements &block, bool owner, bool onlyYou, const QColor &accent,
                      std::function<void()> onSeeAll, QWidget *parent = nullptr);
};

} // namespace kelvra
