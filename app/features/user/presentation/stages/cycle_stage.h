#pragma once
// The study cycle's stage: today's queue of three blocks the visitor can tick off and on,
// with the done count, the week's clock against its goal, the goal bar and a message
// that follow every tick. The ticks last while the stage is mounted; nothing is saved.

#include <QList>
#include <QWidget>
#include <set>

namespace kelvra {

class StageBar;
class StageFit;
class StageText;

namespace stage {
class Bloco;
}

class CycleStage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStudiedBefore = 250; // minutes of the week before today
    static constexpr int kWeekGoal = 495;

    explicit CycleStage(QWidget *parent = nullptr);

    // Week minutes as the stage writes them: 250 → "4h10", 300 → "5h".
    [[nodiscard]] static QString relogio(int minutes);
    [[nodiscard]] static int minutos(const std::set<int> &done);
    [[nodiscard]] static QString message(const std::set<int> &done);

    [[nodiscard]] const std::set<int> &done() const { return m_done; }
    void toggle(int position);

    [[nodiscard]] StageFit *fit() const { return m_fit; }
    [[nodiscard]] const QList<stage::Bloco *> &blocks() const { return m_blocks; }
    [[nodiscard]] StageBar *goalBar() const { return m_bar; }

private:
    void rebuild();

    std::set<int> m_done;
    StageFit *m_fit;
    QList<stage::Bloco *> m_blocks;
    StageText *m_count;
    StageText *m_clock;
    StageBar *m_bar;
    StageText *m_message;
};

} // namespace kelvra
