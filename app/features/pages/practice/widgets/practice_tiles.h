#pragma once
// The practice tab's smaller pressables:
// - PracticeQuickStartTile: a quick start (accent chip of 36, title over subtitle).
// - PracticeQuickGrid: the four quick starts in two columns and two rows, 10 apart.
// - PracticeEventChip: one coming olympiad date, 220 wide (eyebrow with the olympiad,
//   the title, the when-label), orange while urgent.

#include "core/models/practice_snapshot.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class PracticeQuickStartTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kChip = 36;
    PracticeQuickStartTile(PracticeQuickStart entry, std::function<void(const QString &route)> onTap, QWidget *parent = nullptr);
    [[nodiscard]] const PracticeQuickStart &entry() const { return m_entry; }
    [[nodiscard]] QWidget *surface() const { return m_surface; }

private:
    PracticeQuickStart m_entry;
    QWidget *m_surface;
};

class PracticeQuickGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 10;
    PracticeQuickGrid(const QList<PracticeQuickStart> &entries, std::function<void(const QString &route)> onTap,
                      QWidget *parent = nullptr);
};

class PracticeEventChip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 220;
    static constexpr QRgb kUrgent = 0xFFFF9600;
    PracticeEventChip(TodayEvent event, std::function<void(const TodayEvent &)> onTap, QWidget *parent = nullptr);
    [[nodiscard]] const TodayEvent &event() const { return m_event; }
    [[nodiscard]] QWidget *surface() const { return m_surface; }

private:
    TodayEvent m_event;
    QWidget *m_surface;
};

} // namespace kelvra
