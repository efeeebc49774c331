#pragma once
// One line of the room stage's ranking: position, who, score, over a fill that grows
// from the left to the line's share while the slide is current and shrinks back when
// it is not. The leader's fill and position are gold.

#include "platform/ui/animation.h"

#include <QWidget>

namespace kelvra::stage {

struct RankingRecord {
    double fill;   // share of the line, 0..1
    QString placar;
    int pos;
    QString quem;
};

class RankingLine : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kBase{620};
    static constexpr std::chrono::milliseconds kStep{90};
    static constexpr double kEmptyFactor = 0.0001;

    RankingLine(RankingRecord record, int index, QWidget *parent = nullptr);

    void setActive(bool active);
    [[nodiscard]] const RankingRecord &record() const { return m_record; }
    [[nodiscard]] bool isLeader() const { return m_record.pos == 1; }
    [[nodiscard]] QColor lineColor() const;
    // The fill's share of the line as drawn now (never below kEmptyFactor).
    [[nodiscard]] double fillFactor() const;
    [[nodiscard]] std::chrono::milliseconds duration() const { return kBase + m_index * kStep; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RankingRecord m_record;
    int m_index;
    ui::ValueAnimation m_fill;
};

} // namespace kelvra::stage
