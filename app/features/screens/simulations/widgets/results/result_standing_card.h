#pragma once
// Where the student finished, inside the hero of a room or duel result: the duel
// scoreboard ("PLACAR DO DUELO", the student's side and the opponent's, the winner
// ringed and crowned in gold) or the podium ("PÓDIO · N NA SALA", the first three rows
// in list order, then the student's own row after a gap when not among them).

#include "features/screens/simulations/models/simulation_result_model.h"
#include "features/screens/simulations/widgets/results/result_standing_rules.h"

#include <QColor>
#include <QWidget>
#include <optional>

namespace kelvra {

// A member's picture: the avatar for a user id, else a purple disc with the name's
// initial ("?" without a name).
class ResultFace : public QWidget {
    Q_OBJECT
public:
    // With a ring colour, a 2 px ring surrounds the face (the view grows by 4 px).
    ResultFace(const QString &userId, const QString &name, int size, std::optional<QColor> ring = std::nullopt,
               QWidget *parent = nullptr);
    [[nodiscard]] bool showsAvatar() const { return m_avatar; }
    [[nodiscard]] const QString &initial() const { return m_initial; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_avatar = false;
    QString m_initial;
    std::optional<QColor> m_ring;
};

class ResultPodiumRow : public QWidget {
    Q_OBJECT
public:
    explicit ResultPodiumRow(result_standing::PodiumRow row, QWidget *parent = nullptr);
    [[nodiscard]] const result_standing::PodiumRow &row() const { return m_row; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    result_standing::PodiumRow m_row;
};

class ResultStandingCard : public QWidget {
    Q_OBJECT
public:
    enum class Form { versus, podium };

    // The caller shows it only for a result with a standing.
    explicit ResultStandingCard(const SimulationResultModel &result, QWidget *parent = nullptr);

    [[nodiscard]] Form form() const { return m_form; }
    [[nodiscard]] QString heading() const { return m_heading; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildVersus(const result_standing::Versus &versus);
    QWidget *buildPodium(const result_standing::Podium &podium);

    Form m_form = Form::podium;
    QString m_heading;
};

} // namespace kelvra
