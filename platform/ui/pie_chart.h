#pragma once
// A pie with a centre hole: sections in order, clockwise from twelve o'clock, each with
// its value's share of the circle and a title drawn on it. The angles are computed apart
// from painting so that they can be tested on their own.

#include "platform/ui/tokens.h"

#include <QList>
#include <QWidget>

namespace kelvra::ui {

struct PieSection {
    double value = 0;
    QColor color;
    QString title;
};

struct PieChartStyle {
    qreal holeFraction = 0.42;  // of the radius
    TextStyle title{12, FontWeight::Bold};
    QColor titleColor = Qt::white;
};

class PieChart : public QWidget {
    Q_OBJECT
public:
    explicit PieChart(QWidget *parent = nullptr);

    void setSections(QList<PieSection> sections, PieChartStyle style = {});
    [[nodiscard]] const QList<PieSection> &sections() const { return m_sections; }

    // Start and span of each section in degrees, Qt's way (0 at three o'clock,
    // counter-clockwise positive): the first starts at 90 and they run clockwise
    // (negative spans). Negative values count 0; all 0 gives no sections.
    [[nodiscard]] static QList<std::pair<qreal, qreal>> angles(const QList<double> &values);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<PieSection> m_sections;
    PieChartStyle m_style;
};

} // namespace kelvra::ui
