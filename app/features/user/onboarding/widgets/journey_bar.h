#pragma once
// The mobile shell's progress: one segment per step (done gold, current purple, later
// grey, or gold when passed with answers that still hold) and a trophy that turns gold on
// the last page; announced as "Passo N de M".

#include "platform/ui/animation.h"

#include <QList>
#include <QWidget>
#include <memory>
#include <vector>

namespace kelvra {

class JourneyBar : public QWidget {
    Q_OBJECT
public:
    JourneyBar(int stepCount, int index, QWidget *parent = nullptr);
    ~JourneyBar() override;

    void setIndex(int index);
    // Later pages shown done: passed, their answers kept.
    void setDoneAhead(QList<int> pages);
    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] QRectF segmentRect(int i) const;
    [[nodiscard]] QColor segmentTarget(int i) const;
    [[nodiscard]] bool trophyLit() const { return m_index >= m_count - 1; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void animate();
    void announce();

    int m_count;
    int m_index;
    QList<int> m_doneAhead;
    std::vector<std::unique_ptr<ui::ValueAnimation>> m_looks; // per segment: 0 todo, 1 current, 2 done
    ui::ValueAnimation m_trophy;
};

} // namespace kelvra
