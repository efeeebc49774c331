#pragma once
// The top of the "Meu desempenho" tab: the result hero of one attempt and the strip of
// metric tiles under it. Both only map a MySimView onto the statistics kit; the maps are
// static so the texts and conditions can be read without building a view.

#include "features/screens/simulations/widgets/history/my_sim/my_sim_view.h"
#include "features/screens/simulations/widgets/history/ui/stats_metric_strip.h"
#include "features/screens/simulations/widgets/history/ui/stats_result_hero.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

class MySimHero : public QWidget {
    Q_OBJECT
public:
    explicit MySimHero(const MySimView &view, QWidget *parent = nullptr);
    // The room's marker only for a leaderboard of two or more; XP only with insights.
    [[nodiscard]] static StatsResultHeroInput inputFor(const MySimView &view);
    [[nodiscard]] StatsResultHero *hero() const { return m_hero; }

private:
    QPointer<StatsResultHero> m_hero;
};

class MySimMetrics : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinTileWidth = 148;
    static constexpr char32_t kCorrectGlyph = 0xE226;
    static constexpr char32_t kWrongGlyph = 0xE084;
    static constexpr char32_t kBlankGlyph = 0xE4B0;
    static constexpr char32_t kPaceGlyph = 0xE1E0;
    static constexpr char32_t kRoomGlyph = 0xE1A4;
    static constexpr char32_t kSpareGlyph = 0xE296;

    explicit MySimMetrics(const MySimView &view, QWidget *parent = nullptr);
    // Acertos, Erros, then each of the others under its condition.
    [[nodiscard]] static QList<StatsMetric> metricsFor(const MySimView &view);
    [[nodiscard]] StatsMetricStrip *strip() const { return m_strip; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    // The strip's rows depend on the width: it fills the block, whose height follows
    // every new width.
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<StatsMetricStrip> m_strip;
    int m_height = 0;
};

} // namespace kelvra
