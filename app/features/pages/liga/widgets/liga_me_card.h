#pragma once
// The student's own standing at the top of the league tab: tier with level and XP, the
// place on the board shown with its movement, the progress towards the next tier, this
// week's XP and the time left, the rank grid (desktop only) and one hint. The whole card
// opens the ladder; without a summary it is an inert placeholder.

#include "features/pages/liga/liga_actions.h"

#include <QColor>
#include <QWidget>
#include <optional>

namespace kelvra {

// The tier a league view shows: the chosen tier, else the board's, else the summary's, else 0.
[[nodiscard]] int ligaShownTier(const LigaSnapshot &snapshot);
// "no Brasil", "em São Paulo", "na Liga Ouro", "entre quem você segue", "em 3º ano B".
[[nodiscard]] QString ligaContextLabel(const LigaSnapshot &snapshot);

struct LigaHint {
    char32_t icon = 0;
    QColor color;
    QString text;
    bool practiceButton = false; // "Praticar" → onOpenPractice
};
[[nodiscard]] std::optional<LigaHint> ligaHint(const LigaSnapshot &snapshot);

class LigaBar : public QWidget {
    Q_OBJECT
public:
    LigaBar(double fraction, const QColor &color, int height, QWidget *parent = nullptr);
    [[nodiscard]] double fraction() const { return m_fraction; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fraction;
    QColor m_color;
};

class TodayPressable;

class LigaMeCard : public QWidget {
    Q_OBJECT
public:
    LigaMeCard(const LigaSnapshot &snapshot, const LigaActions &actions, bool rankGrid, QWidget *parent = nullptr);
    [[nodiscard]] bool isPlaceholder() const { return m_pressable == nullptr; }
    [[nodiscard]] TodayPressable *pressable() const { return m_pressable; }

private:
    TodayPressable *m_pressable = nullptr;
};

} // namespace kelvra
