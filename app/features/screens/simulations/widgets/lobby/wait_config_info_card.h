#pragma once
// The facts of a room's configuration in one card, wrapping left to right: the kind
// ("ENEM" in light blue, else the olympiad's name or "Olimpíada" in gold), the question
// count, the duration and, when set, the level, the stage and the year.
//
//   ╭──────────────────────────────────────────────╮
//   │ 🏆 OBMEP   📄 10 questões   🕑 30 min   N2    │
//   │ 2ª Fase   2019                               │
//   ╰──────────────────────────────────────────────╯

#include "features/screens/simulations/models/simulation_room.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <optional>

namespace kelvra {

struct WaitConfigFact {
    char32_t glyph = 0;
    QString text;
    std::optional<QColor> color; // none: the greys
    friend bool operator==(const WaitConfigFact &, const WaitConfigFact &) = default;
};

class WaitConfigInfoCard : public QWidget {
    Q_OBJECT
public:
    WaitConfigInfoCard(const SimulationRoom &room, const std::optional<QString> &olympiadName, QWidget *parent = nullptr);

    [[nodiscard]] static QList<WaitConfigFact> facts(const SimulationRoom &room, const std::optional<QString> &olympiadName);
    [[nodiscard]] const QList<WaitConfigFact> &shownFacts() const { return m_facts; }
    // The wrapped rows' height: the flow of facts decides it.
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<WaitConfigFact> m_facts;
};

} // namespace kelvra
