#pragma once
// The group's identity card at the top of the group detail's summary: the progress ring
// (mastered topics, or items done in a Lista group) with the group's icon, the "Arquivado"
// pill, the label, the mode line and the phase pill; a row of number tiles (days to the
// exam, progress, time this week) whose values shrink to fit their share of the width;
// the rotation line (how many rounds the whole syllabus takes at this round's pace); and,
// while the cycle has no available time at all, the button that asks for it.
//
// The rules behind every text are static so that tests read them as tables.

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/models/study_cycle_group.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

struct GroupHeroTile {
    QString value;
    QString label;
    QColor color;
    bool tappable = false;
    friend bool operator==(const GroupHeroTile &, const GroupHeroTile &) = default;
};

// One number tile: the value large on one line, drawn smaller until it fits, over a
// small icon and the label; with an action it highlights when pressed.
class GroupStatTile : public ui::Pressable {
    Q_OBJECT
public:
    GroupStatTile(const Responsive &r, char32_t icon, GroupHeroTile tile, std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] const GroupHeroTile &tile() const { return m_tile; }
    // The value's pixel size as drawn at the current width.
    [[nodiscard]] qreal drawnValuePx() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GroupHeroTile m_tile;
    QFont m_valueFont;
    int m_valueHeight = 0;
};

class GroupHero : public QWidget {
    Q_OBJECT
public:
    GroupHero(const Responsive &r, const StudyCycleGroup &group, int poolMinutesWeek, int roundTopics,
              std::function<void()> onSetTime, std::function<void()> onEditGroup, QWidget *parent = nullptr);

    [[nodiscard]] static QString phaseLabel(StudyPhase phase);
    [[nodiscard]] static QString modeLine(StudyGroupMode mode);
    // "Fase: <label>", or none when the group shows no phase.
    [[nodiscard]] static std::optional<QString> phasePill(const StudyCycleGroup &group);
    [[nodiscard]] static GroupHeroTile daysTile(const StudyCycleGroup &group);
    [[nodiscard]] static GroupHeroTile progressTile(const StudyCycleGroup &group);
    // Whole minutes, the remainder dropped: "0min", "45min", "1h", "2h05".
    [[nodiscard]] static QString investedText(int seconds);
    [[nodiscard]] static std::optional<QString> rotationLine(const StudyCycleGroup &group, int roundTopics);
    [[nodiscard]] static bool asksForTime(const StudyCycleGroup &group, int poolMinutesWeek);

    [[nodiscard]] QList<GroupStatTile *> tiles() const { return m_tiles; }

private:
    QList<GroupStatTile *> m_tiles;
};

} // namespace kelvra
