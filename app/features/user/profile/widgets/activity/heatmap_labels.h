#pragma once
// The heat map's two label strips: the month row above the grid (a week whose seven days
// hold the 1st of a month shows that month's short pt_BR name; the name may run over the
// following weeks) and the legend from «Menos» to «Mais» with its five opaque steps.
//
//   month row:  [ 26 + 3 ] mar        abr             mai …     one box per week, step wide
//   legend:                     Menos ■ ■ ■ ■ ■ Mais

#include <QDate>
#include <QList>
#include <QWidget>

namespace kelvra {

class HeatmapMonthRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 14;

    explicit HeatmapMonthRow(QWidget *parent = nullptr);
    void setWeeks(const QList<QDate> &weeks, qreal step, qreal textSize);
    // The label of each week's box (empty for most).
    [[nodiscard]] QStringList labels() const { return m_labels; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_labels;
    qreal m_step = 17;
    qreal m_textSize = 9;
};

class ActivityHeatmapLegend : public QWidget {
    Q_OBJECT
public:
    explicit ActivityHeatmapLegend(QWidget *parent = nullptr);
    void setScale(qreal gap, qreal textSize);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_gap = 6;
    qreal m_textSize = 9;
};

} // namespace kelvra
