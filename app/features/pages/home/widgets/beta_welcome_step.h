#pragma once
// The beta welcome's first step: the flask tile and the "VERSÃO BETA" badge, the
// greeting, and the three points about using, polishing and shaping the beta.

#include <QWidget>

namespace kelvra {

class BetaWelcomeStep : public QWidget {
    Q_OBJECT
public:
    explicit BetaWelcomeStep(QWidget *parent = nullptr);
};

} // namespace kelvra
