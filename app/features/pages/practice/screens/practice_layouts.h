#pragma once
// The practice tab's two layouts, each drawn whole from a snapshot and the tab's actions:
// - PracticeMobileScreen: one scrolling column (title, search, quick-start strip, tools in
//   two columns, the olympiad dates strip when there are events).
// - PracticeDesktopScreen: a centred page at most 1180 wide (title and search, tools in
//   three columns, quick starts beside the first four events).
// Both play the staged entrance only when asked (the tab's first build).

#include "features/pages/practice/practice_actions.h"
#include "features/pages/practice/practice_snapshot.h"

#include <QScrollArea>

namespace kelvra {

class PracticeToolGrid;

class PracticeLayout : public QScrollArea {
    Q_OBJECT
public:
    [[nodiscard]] PracticeToolGrid *toolGrid() const { return m_grid; }

protected:
    PracticeLayout(QWidget *parent);
    // Wraps a block in the staged entrance when the layout plays it.
    QWidget *staged(QWidget *block, int index, bool entrance) const;
    PracticeToolGrid *m_grid = nullptr;
};

class PracticeMobileScreen : public PracticeLayout {
    Q_OBJECT
public:
    static constexpr int kPad = 16;
    static constexpr int kQuickStripHeight = 64;
    static constexpr int kQuickTileWidth = 290;
    static constexpr int kEventStripHeight = 132;
    static constexpr int kStripGap = 10;
    PracticeMobileScreen(const PracticeSnapshot &snapshot, const PracticeActions &actions, bool entrance,
                         QWidget *parent = nullptr);
};

class PracticeDesktopScreen : public PracticeLayout {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 1180;
    static constexpr int kSearchWidth = 440;
    static constexpr int kEventsWidth = 380;
    static constexpr int kDesktopEvents = 4;
    PracticeDesktopScreen(const PracticeSnapshot &snapshot, const PracticeActions &actions, bool entrance,
                          QWidget *parent = nullptr);
};

} // namespace kelvra
