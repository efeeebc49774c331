#pragma once
// The practice tab's two layouts, each drawn whole from a snapshot and the tab's actions:
// - PracticeMobileScreen: one scrolling column (title, search, quick-start strip, tools in
//   two columns, the olympiad dates strip when there are events).
// - PracticeDesktopScreen: a centred page at most 1180 wide (title and search, tools in
//   three columns, quick starts beside the first four events).
// Both play the staged entrance only when asked (the tab's first build).

#include "features/pages/practice/practice_actions.h"
#include "core/models/practice_snapshot.h"

#include <QScrollArea>

namespace kelvra {

class PracticeToolGrid;

class PracticeLayout : public QScrollArea {
    Q_OBJECT
public:
    [[nodiscard]] PracticeToolGrid *toolGrid() const { return m_grid; }
    // The events block (the mobile strip, the desktop card), or null without events.
    [[nodiscard]] QWidget *eventsView() const { return m_events; }
    // Takes new events in place of the shown ones. False, with nothing changed, when the
    // layout shows no events or the new list is empty (the section comes or goes: the
    // caller builds the layout again).
    virtual bool setEvents(const QList<TodayEvent> &events, const PracticeActions &actions);

protected:
    PracticeLayout(QWidget *parent);
    // Wraps a block in the staged entrance when the layout plays it.
    QWidget *staged(QWidget *block, int index, bool entrance) const;
    [[nodiscard]] virtual QWidget *makeEvents(const QList<TodayEvent> &events, const PracticeActions &actions) const = 0;
    PracticeToolGrid *m_grid = nullptr;
    QWidget *m_events = nullptr;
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

    // The same number of events: only the chips whose event changed are made again.
    bool setEvents(const QList<TodayEvent> &events, const PracticeActions &actions) override;

protected:
    [[nodiscard]] QWidget *makeEvents(const QList<TodayEvent> &events, const PracticeActions &actions) const override;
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

protected:
    [[nodiscard]] QWidget *makeEvents(const QList<TodayEvent> &events, const PracticeActions &actions) const override;
};

} // namespace kelvra
