#pragma once
// The desktop shell's side panel with the live card: a purple glow at the top of its
// face, a border on the left, and, scrolling, the "ao vivo" label, the card with the
// step on screen lit, and what the card is for.

#include <QWidget>

namespace kelvra {

class AthleteCard;

class OnboardingCardPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;

    explicit OnboardingCardPanel(QWidget *parent = nullptr);

    [[nodiscard]] AthleteCard *card() const { return m_card; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AthleteCard *m_card;
};

} // namespace kelvra
