#pragma once
// The olympiad calendar's stage: a month whose event days light up in their types'
// colours while the slide is current, a legend of the types and a deadline tip.

#include <QWidget>

namespace kelvra {

class StageFit;

namespace stage {
class Grade;
}

class CalendarStage : public QWidget {
    Q_OBJECT
public:
    explicit CalendarStage(bool active, QWidget *parent = nullptr);

    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }

    [[nodiscard]] StageFit *fit() const { return m_fit; }
    [[nodiscard]] stage::Grade *grid() const { return m_grid; }

private:
    bool m_active;
    StageFit *m_fit;
    stage::Grade *m_grid;
};

} // namespace kelvra
