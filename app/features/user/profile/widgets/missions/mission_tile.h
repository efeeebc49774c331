#pragma once
// One mission of the week: its icon tile, title and XP tag, the description, and at the
// bottom the progress with its bar and a slot that says what is missing, offers the gold
// «Resgatar» once the mission is completed, or reads «Recompensa resgatada» once claimed
// (then the tile dims and turns grey). While its claim runs the button shows a spinner
// and taps do nothing. Its accessible name says the mission and its state.
//
//   ┌───────────────────────────────────┐
//   │ [◎] 30 questões              +40  │
//   │ Responda 30 questões nesta semana.│
//   │                                   │
//   │ 12 / 30                      40%  │
//   │ ██████████░░░░░░░░░░░░░░░░░░░░░░  │
//   │ Faltam 18  ·  [ Resgatar ]         │  slot 32 high
//   └───────────────────────────────────┘

#include "features/user/profile/models/weekly_missions_data.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <QWidget>
#include <functional>

namespace kelvra {

class MissionClaimButton : public ui::Pressable {
    Q_OBJECT
public:
    MissionClaimButton(bool claiming, std::function<void()> onClaim, QWidget *parent = nullptr);
    [[nodiscard]] bool isClaiming() const { return m_claiming; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_claiming;
    QWidget *m_spinner = nullptr;
};

class MissionTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNarrowWidth = 260;
    static constexpr int kNarrowHeight = 186;
    // The least width a tile of the wide board keeps: its title reads whole at it.
    static constexpr int kMinWideWidth = 200;

    MissionTile(const WeeklyMission &mission, const QColor &accent, bool claiming, std::function<void()> onClaim,
                QWidget *parent = nullptr);

    [[nodiscard]] static bool isClaimable(const WeeklyMission &mission) { return mission.isCompleted && !mission.isClaimed; }
    // «resgatar», «resgatando», «resgatada» or the remaining label.
    [[nodiscard]] static QString stateText(const WeeklyMission &mission, bool claiming);
    [[nodiscard]] static QString percentText(const WeeklyMission &mission);
    [[nodiscard]] const WeeklyMission &mission() const { return m_mission; }
    // None unless claimable.
    [[nodiscard]] MissionClaimButton *claimButton() const { return m_button; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WeeklyMission m_mission;
    MissionClaimButton *m_button = nullptr;
};

} // namespace kelvra
