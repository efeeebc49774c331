#pragma once
// A pie with a centre hole on the chart layer: sections in order, clockwise from twelve
// o'clock, each with its value's share of the circle and a title drawn on it. The
// angles and the section under a point come from chart_geometry; the drawing is cached
// by ChartView against the sections. A section with a tooltip shows it when pointed at.
// New values of as many sections turn the angles to them over the layer's transition.

#include "platform/ui/chart_view.h"
#include "platform/ui/tokens.h"

#include <QList>

namespace kelvra::ui {

struct PieSection {
    double value = 0;
    QColor color;
    QString title;
    QString tooltip{};  // empty: none
};

struct PieChartStyle {
    qreal holeFraction = 0.42;  // of the radius
    TextStyle title{12, FontWeight::Bold};
    QColor titleColor = Qt::white;
};

class PieChart : public ChartView {
    Q_OBJECT
public:
    explicit PieChart(QWidget *parent = nullptr);

    // New sections; when only the values of as many sections changed, the angles move to
    // them over the transition, otherwise they jump.
    void setSections(QList<PieSection> sections, PieChartStyle style = {});
    [[nodiscard]] const QList<PieSection> &sections() const { return m_sections; }
    // The values the angles show now (mid-transition, between the old and new ones).
    [[nodiscard]] QList<double> shownValues() const;

    // Start and span of each section in degrees, Qt's way (0 at three o'clock,
    // counter-clockwise positive): the first starts at 90 and they run clockwise
    // (negative spans). Negative values count 0; all 0 gives no sections.
    [[nodiscard]] static QList<std::pair<qreal, qreal>> angles(const QList<double> &values);
    // The ring the sections fill in this widget.
    [[nodiscard]] chart::Ring ring() const;

    [[nodiscard]] int hitTest(QPointF point) const override;
    [[nodiscard]] chart::Tooltip tooltipFor(int index) const override;

protected:
    void paintChart(QPainter &painter, double progress) const override;
    [[nodiscard]] QPointF tooltipAnchor(int index) const override;

private:
    [[nodiscard]] QList<chart::PieSpan> spans() const;

    QList<PieSection> m_sections;
    QList<double> m_from; // the values drawn before the last change
    PieChartStyle m_style;
};

} // namespace kelvra::ui
