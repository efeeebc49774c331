#pragma once
// What the form shows while a catalogue loads: ConfigLoadingCard, a card with a small
// purple ring and "Carregando dados..." (an olympiad's catalogue), and
// ConfigLoadingIndicator, the ring alone with 20 above and below (the ENEM catalogue,
// inside the areas card).

#include <QWidget>

namespace kelvra {

class ConfigLoadingCard : public QWidget {
    Q_OBJECT
public:
    explicit ConfigLoadingCard(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class ConfigLoadingIndicator : public QWidget {
    Q_OBJECT
public:
    explicit ConfigLoadingIndicator(QWidget *parent = nullptr);
};

} // namespace kelvra
