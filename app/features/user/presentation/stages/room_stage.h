#pragma once
// The live rooms' stage: the room code with its pulsing live mark, and a three-line
// ranking whose bars fill, one after another, every time the slide becomes current.

#include <QList>
#include <QWidget>

namespace kelvra {

class StageFit;
class StagePulseDot;

namespace stage {
class RankingLine;
}

class RoomStage : public QWidget {
    Q_OBJECT
public:
    explicit RoomStage(bool active, QWidget *parent = nullptr);

    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }

    [[nodiscard]] StageFit *fit() const { return m_fit; }
    [[nodiscard]] const QList<stage::RankingLine *> &lines() const { return m_lines; }
    [[nodiscard]] StagePulseDot *liveDot() const { return m_dot; }

private:
    bool m_active = false;
    StageFit *m_fit;
    StagePulseDot *m_dot;
    QList<stage::RankingLine *> m_lines;
};

} // namespace kelvra
