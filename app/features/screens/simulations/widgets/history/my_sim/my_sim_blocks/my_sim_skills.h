#pragma once
// Two analysis blocks of one attempt: how it went per subject or tag (a tile for each
// group of two or more questions, a chip for each group met once, a takeaway) and the
// score against what a test of this difficulty usually gives (comparison bars, accuracy
// by difficulty from two levels, a takeaway by the server's difference).

#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_takeaway.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_view.h"
#include "features/screens/simulations/widgets/history/ui/stats_difficulty_chart.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace kelvra {

class StatsSkillTile;

class MySimSkills : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kHeaderGlyph = 0xE3C6;
    static constexpr char32_t kMissGlyph = 0xE1B2;
    static constexpr char32_t kHitGlyph = 0xE06C;
    static constexpr int kLowSampleBelow = 4;
    static constexpr int kWeakAtMost = 40;
    static inline const QString kSingleCaption = QStringLiteral("Caiu uma vez cada");

    explicit MySimSkills(const MySimView &view, QWidget *parent = nullptr);

    [[nodiscard]] static QString titleFor(const MySimView &view);
    [[nodiscard]] static QString subtitleFor(const MySimView &view);
    [[nodiscard]] static MySimTakeaway skillTakeaway(const MySimView &view);

    [[nodiscard]] const QList<StatsSkillTile *> &tiles() const { return m_tiles; }
    // The single-question chips' labels, in order.
    [[nodiscard]] const QStringList &chipLabels() const { return m_chipLabels; }
    [[nodiscard]] bool hasSampleNote() const { return m_sampleNote; }

private:
    QList<StatsSkillTile *> m_tiles;
    QStringList m_chipLabels;
    bool m_sampleNote = false;
};

// One labelled bar of the expectation block.
struct MySimComparison {
    QString label;
    int pct = 0;
    QColor color;
    bool emphasis = false;
};

class MySimComparisonRow : public QWidget {
    Q_OBJECT
public:
    MySimComparisonRow(const QString &label, int pct, QColor color, bool emphasis, QWidget *parent = nullptr);
};

class MySimExpectation : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kHeaderGlyph = 0xE212;

    // Built only when the view hasExpectation.
    explicit MySimExpectation(const MySimView &view, QWidget *parent = nullptr);

    // The server's difference when it sent one, else score − expected.
    [[nodiscard]] static int deltaOf(const MySimView &view);
    [[nodiscard]] static QString subtitleFor(const MySimView &view);
    [[nodiscard]] static QList<MySimComparison> rowsFor(const MySimView &view);
    [[nodiscard]] static bool showsChart(const MySimView &view) { return view.difficultyBuckets().size() >= 2; }
    [[nodiscard]] static MySimTakeaway takeaway(const MySimView &view);
    // Where the expected figures come from: the community or the catalogued difficulty.
    [[nodiscard]] static QString sourceNote(const MySimView &view);

    [[nodiscard]] StatsDifficultyChart *chart() const { return m_chart; }
    [[nodiscard]] bool onTarget() const { return m_onTarget; }

private:
    QPointer<StatsDifficultyChart> m_chart;
    bool m_onTarget = false;
};

} // namespace kelvra
