#pragma once
// The first block of a result: the score ring counting up, the eyebrow (mode chip,
// "ENEM" or "RESULTADO", the "Entregue no fim do tempo" tag), the headline with its
// subtitle, the answer split, the XP, medal and time chips, and for rooms and duels the
// standing card. Compact (phone) stacks everything centred; wide puts ring, text column
// and a 300 px standing card in one row. The frame is tinted in the headline colour.

#include "features/screens/simulations/models/simulation_result_model.h"
#include "features/screens/simulations/widgets/results/result_chip.h"
#include "features/screens/simulations/widgets/results/result_headline.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

class ResultStandingCard;
class SimCountUp;
class SimScoreRing;

class ResultHero : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStandingWidth = 300;

    ResultHero(const SimulationResultModel &result, bool compact, QWidget *parent = nullptr);

    [[nodiscard]] bool compact() const { return m_compact; }
    [[nodiscard]] const ResultHeadline &headline() const { return m_headline; }
    [[nodiscard]] SimScoreRing *ring() const { return m_ring; }
    [[nodiscard]] SimCountUp *count() const { return m_count; }
    // The ring fills and the percent counts up from zero again (when the hero reappears
    // in the staged reveal).
    void replay();
    [[nodiscard]] ResultStandingCard *standing() const { return m_standing; }
    // The chips in their order (XP, medal, time), each only under its condition.
    [[nodiscard]] QList<ResultChip *> chips() const { return m_chips; }

    // The chips a result shows, in order.
    [[nodiscard]] static QList<ResultChipSpec> chipSpecs(const SimulationResultModel &result);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildRing(const SimulationResultModel &result);
    QWidget *buildText(const SimulationResultModel &result);

    bool m_compact;
    ResultHeadline m_headline;
    SimScoreRing *m_ring = nullptr;
    SimCountUp *m_count = nullptr;
    ResultStandingCard *m_standing = nullptr;
    QList<ResultChip *> m_chips;
};

} // namespace kelvra
