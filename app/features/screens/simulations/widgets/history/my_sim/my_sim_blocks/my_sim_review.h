#pragma once
// The last two analysis blocks of one attempt: the wrong answers cheapest to win back
// (at most five, with why each is worth a look, and the hard ones the student got
// right), and the student's scores across attempts against the earlier average.

#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_takeaway.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_view.h"
#include "features/screens/simulations/widgets/history/ui/stats_trend_chart.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace kelvra {


class MySimReviewTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRedFrom = 70;

    explicit MySimReviewTile(const MySimQuestion &q, QWidget *parent = nullptr);

    // Red for a wrong answer most people get right (70 or more), else orange.
    [[nodiscard]] static QColor colorOf(const MySimQuestion &q);
    // Why to review it, pieces joined by " · "; "Vale revisar." without any.
    [[nodiscard]] static QString reason(const MySimQuestion &q);
    // "fácil", "média" or "difícil".
    [[nodiscard]] static QString difficultyWord(int difficulty);
    [[nodiscard]] const QColor &color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

class MySimReviewList : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kHeaderGlyph = 0xE180;

    explicit MySimReviewList(const MySimView &view, QWidget *parent = nullptr);
    [[nodiscard]] static std::optional<MySimTakeaway> clutchTakeaway(const MySimView &view);
    [[nodiscard]] const QList<MySimReviewTile *> &tiles() const { return m_tiles; }

private:
    QList<MySimReviewTile *> m_tiles;
};

class MySimTrend : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kHeaderGlyph = 0xE191;
    static constexpr char32_t kRecordGlyph = 0xE0D2;

    explicit MySimTrend(const MySimView &view, QWidget *parent = nullptr);
    [[nodiscard]] static QString subtitleFor(const MySimView &view);
    [[nodiscard]] static bool showsRecord(const MySimView &view);
    [[nodiscard]] static MySimTakeaway takeaway(const MySimView &view);
    [[nodiscard]] StatsTrendChart *chart() const { return m_chart; }

private:
    QPointer<StatsTrendChart> m_chart;
};

} // namespace kelvra
