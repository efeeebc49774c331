#pragma once
// "Desafio da semana": a header with the time left and one card per track. A card says
// what the challenge is, who took part or how the student did, and offers the one action
// that fits: "Fazer o desafio", "Continuar" or "Ver ranking". Only the card whose track
// is being started shows the spinner and ignores taps. The ranking is always one tap
// away through the card's trophy button.

#include "features/screens/simulations/models/weekly_challenges.h"

#include <QColor>
#include <QDateTime>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class Responsive;
class SimTappable;

// "acaba hoje" under 24 whole hours left (a past end included), else "acaba em N dia(s)";
// empty without an end. now defaults to the app's clock.
[[nodiscard]] QString simWeeklyEndsLabel(const std::optional<QDateTime> &endsAt, std::optional<QDateTime> now = std::nullopt);
// Light blue for ENEM, else the olympiad's accent.
[[nodiscard]] QColor simWeeklyAccent(const WeeklyChallenge &challenge);

// What a card shows for the student's entry.
struct SimWeeklyCardState {
    enum class Middle { Crowd, MyResult };
    enum class Action { None, Start, Ranking };

    Middle middle = Middle::Crowd;
    QString label;             // of the call to action
    Action action = Action::Start;
    Action cardTap = Action::None;
    bool spinner = false;

    [[nodiscard]] static SimWeeklyCardState of(const WeeklyChallenge &challenge, bool starting);
};

class SimWeeklyCard : public QWidget {
    Q_OBJECT
public:
    // onRanking: opens the ranking sheet (the card asks it for every ranking entry).
    SimWeeklyCard(const Responsive &r, WeeklyChallenge challenge, bool starting, std::function<void()> onStart,
                  std::function<void()> onRanking, QWidget *parent = nullptr);

    [[nodiscard]] const WeeklyChallenge &challenge() const { return m_challenge; }
    [[nodiscard]] const SimWeeklyCardState &state() const { return m_state; }
    [[nodiscard]] SimTappable *surface() const { return m_surface; }
    [[nodiscard]] SimTappable *cta() const { return m_cta; }
    [[nodiscard]] QWidget *rankingButton() const { return m_rankingButton; }

private:
    WeeklyChallenge m_challenge;
    SimWeeklyCardState m_state;
    SimTappable *m_surface = nullptr;
    SimTappable *m_cta = nullptr;
    QWidget *m_rankingButton = nullptr;
};

class SimWeeklySection : public QWidget {
    Q_OBJECT
public:
    SimWeeklySection(const Responsive &r, WeeklyChallenges challenges, std::optional<QString> startingTrack,
                     std::function<void(WeeklyChallenge)> onStart, QWidget *parent = nullptr);

    [[nodiscard]] QList<SimWeeklyCard *> cards() const;
    [[nodiscard]] QString endsLabel() const { return m_endsLabel; }

private:
    QString m_endsLabel;
};

} // namespace kelvra
