#pragma once
// The first block of the hub: the area's name, one sentence on the student's simulation
// habit (heroLine), the three ways to start (a new simulation, a room code, one built by
// the AI tutor, offered only while AiAccess allows it, read at each build) and the key
// numbers. SimHubHeroDesktop is a wide banner with the stats cluster at its right;
// SimHubHeroMobile a stacked card with the one-line stats row. Both are rebuilt by the
// hub when its statistics change and keep no state.

#include <QString>
#include <QWidget>
#include <memory>

namespace kelvra {

struct IndividualStats;
class Responsive;
class SimTappable;

// `_heroLine`: the sentence under the title, first match of the streak rules.
[[nodiscard]] QString heroLine(const IndividualStats *stats);

class SimHubHeroDesktop : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClusterWidth = 340;

    SimHubHeroDesktop(const Responsive &r, std::shared_ptr<const IndividualStats> stats, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class SimHubHeroMobile : public QWidget {
    Q_OBJECT
public:
    SimHubHeroMobile(const Responsive &r, std::shared_ptr<const IndividualStats> stats, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
