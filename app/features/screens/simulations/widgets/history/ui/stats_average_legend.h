#pragma once
// The legend of a chart's average line: a short dashed sample (4 on, 3 off) and its
// label, both in the legend's colour.

#include <QColor>
#include <QWidget>

namespace kelvra {

class StatsDashSample : public QWidget {
    Q_OBJECT
public:
    StatsDashSample(QColor color, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

class StatsAverageLegend : public QWidget {
    Q_OBJECT
public:
    StatsAverageLegend(const QString &label, QColor color, QWidget *parent = nullptr);
    [[nodiscard]] const QString &label() const { return m_label; }

private:
    QString m_label;
};

} // namespace kelvra
