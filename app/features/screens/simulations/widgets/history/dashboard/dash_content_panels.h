#pragma once
// The four analysis panels of the "Conteúdo" tab, each a stateless view of part of the
// analytics: the ENEM areas, the student against the expected accuracy per difficulty
// level, where the time goes (right against wrong answers, with the costliest wrong
// questions), and the accuracy per exam year. The tab decides when each shows.

#include "features/screens/simulations/models/sim_analytics.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_tab.h"

#include <QWidget>

namespace kelvra::dash {

[[nodiscard]] QColor enemAreaColor(const QString &name);
// Over the levels (any order): the eligible ones have a delta and 3 or more questions.
[[nodiscard]] Takeaway difficultyTakeaway(const QList<DifficultyPerformance> &levels);
[[nodiscard]] Takeaway timeTakeaway(const TimeAnalytics &time);
// What a costly question's tile reads: its first two tags, or its source.
[[nodiscard]] QString slowTileText(const SlowWrongQuestion &q);

class DisciplinePanel : public QWidget {
    Q_OBJECT
public:
    explicit DisciplinePanel(const SimAnalytics &analytics, QWidget *parent = nullptr);
};

class DifficultyPanel : public QWidget {
    Q_OBJECT
public:
    explicit DifficultyPanel(const SimAnalytics &analytics, QWidget *parent = nullptr);
};

class TimePanel : public QWidget {
    Q_OBJECT
public:
    explicit TimePanel(const TimeAnalytics &time, QWidget *parent = nullptr);
};

class SlowTile : public QWidget {
    Q_OBJECT
public:
    explicit SlowTile(const SlowWrongQuestion &q, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class YearPanel : public QWidget {
    Q_OBJECT
public:
    explicit YearPanel(const QList<YearPerformance> &years, QWidget *parent = nullptr);
};

} // namespace kelvra::dash
