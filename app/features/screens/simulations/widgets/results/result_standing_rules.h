#pragma once
// Which form the standing card takes and whom it shows: the duel scoreboard for a duel
// or a room of two ranked members (with two podium entries), else the podium of the
// first three entries in list order, plus the student's own row when not among them.

#include "features/screens/simulations/models/simulation_result_model.h"

#include <QColor>
#include <QList>
#include <optional>

namespace kelvra::result_standing {

struct Versus {
    SimulationPodiumEntry me;
    SimulationPodiumEntry opponent;
    bool iWon = false;
};

struct PodiumRow {
    qint64 position = 0;
    QString name;
    QString userId;
    qint64 percent = 0;
    bool isMe = false;

    // The name as the row prints it: " (você)" after the student's own name.
    [[nodiscard]] QString shownName() const;
};

struct Podium {
    qint64 rankedTotal = 0;
    QList<PodiumRow> rows;
    // The student's row comes after a gap (not among the first three).
    bool ownRowAppended = false;
};

[[nodiscard]] bool isDuelLike(const SimulationResultModel &result);
// The scoreboard when the card takes the duel form, else none.
[[nodiscard]] std::optional<Versus> versus(const SimulationResultModel &result);
[[nodiscard]] Podium podium(const SimulationStanding &standing, qint64 myScore);
// Gold, silver, bronze for 1 to 3; grey otherwise.
[[nodiscard]] QColor positionColour(qint64 position);
// The face's letter: the name's first character in upper case, "?" for no name.
[[nodiscard]] QString faceInitial(const QString &name);

} // namespace kelvra::result_standing
