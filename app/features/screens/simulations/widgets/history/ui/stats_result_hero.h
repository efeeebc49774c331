#pragma once
// The hero that tops a career overview or one finished simulation: the tier's emblem
// and headline, the score counting up with correct/total, the score bar of the correct
// share (with an optional benchmark marker and its legend) and a row of XP and fact
// pills when there is one. An accent recolours everything but the phrase and the face.
// Compact (score block under the top row) below a window of 600.

#include "features/screens/simulations/widgets/history/ui/stats_tier.h"
#include "features/screens/simulations/widgets/shared/sim_count_up.h"
#include "features/screens/simulations/widgets/shared/sim_stat_bar.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace kelvra {

struct StatsHeroFact {
    char32_t icon = 0;
    QString label{};
    QColor color{};
};

class StatsXpPill : public QWidget {
    Q_OBJECT
public:
    static inline const QString kEarned = QStringLiteral("XP ganho neste simulado");
    static inline const QString kNone =
        QStringLiteral("Cada questão paga XP de simulado uma vez só, estas já tinham pago antes");

    explicit StatsXpPill(int xp, QWidget *parent = nullptr);
    [[nodiscard]] static QString textFor(double shownXp);   // "+12 XP"
    [[nodiscard]] QColor tone() const { return m_tone; }
    [[nodiscard]] SimCountUp *countUp() const { return m_count; }

private:
    QColor m_tone;
    QPointer<SimCountUp> m_count;
};

struct StatsResultHeroInput {
    int scorePct = 0;
    int correct = 0;
    int total = 0;
    std::optional<QString> headline{};
    QString subtitle{};
    std::optional<QColor> accent{};
    std::optional<int> xpEarned{};
    QList<StatsHeroFact> facts{};
    std::optional<double> benchmarkPct{};
    std::optional<QString> benchmarkLabel{};
};

class StatsResultHero : public QWidget {
    Q_OBJECT
public:
    static constexpr double kCompactBelow = 600;

    explicit StatsResultHero(StatsResultHeroInput input, QWidget *parent = nullptr);

    // correct ÷ total, 0 when total is below 1.
    [[nodiscard]] static double barFraction(int correct, int total);

    [[nodiscard]] StatsTier tier() const { return m_tier; }
    [[nodiscard]] const QColor &color() const { return m_color; }
    [[nodiscard]] bool isCompact() const { return m_compact; }
    [[nodiscard]] QString headline() const { return m_headline; }
    [[nodiscard]] QString faceAsset() const { return statsTierFace(m_tier); }
    [[nodiscard]] SimStatBar *scoreBar() const { return m_bar; }
    [[nodiscard]] SimCountUp *scoreCount() const { return m_count; }
    [[nodiscard]] QWidget *pillRow() const { return m_pills; }
    [[nodiscard]] QWidget *emblem() const { return m_emblem; }
    [[nodiscard]] QWidget *card() const { return m_card; }

private:
    StatsTier m_tier;
    QColor m_color;
    bool m_compact;
    QString m_headline;
    QPointer<SimStatBar> m_bar;
    QPointer<SimCountUp> m_count;
    QPointer<QWidget> m_pills;
    QPointer<QWidget> m_emblem;
    QPointer<QWidget> m_card;
};

} // namespace kelvra
