#pragma once
// "Por área": one row per ENEM area of the result, in the order the areas first appear
// in the answers, with right answers over the area's total, the percent and a bar filled
// to the share. A result without area scores shows nothing and takes no space.

#include "features/screens/simulations/models/simulation_result_model.h"

#include <QWidget>

namespace kelvra {

class ResultDisciplineBar : public QWidget {
    Q_OBJECT
public:
    ResultDisciplineBar(const QString &areaKey, const DisciplineScore &score, QWidget *parent = nullptr);

    [[nodiscard]] QString label() const { return m_label; }
    [[nodiscard]] QString countText() const;
    [[nodiscard]] int pct() const { return m_score.pct(); }
    // The filled share of the bar, 0..1.
    [[nodiscard]] double share() const;
    [[nodiscard]] QColor colour() const { return m_colour; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    char32_t m_icon;
    QColor m_colour;
    DisciplineScore m_score;
};

class ResultEnemBreakdown : public QWidget {
    Q_OBJECT
public:
    explicit ResultEnemBreakdown(const SimulationResultModel &result, QWidget *parent = nullptr);

    [[nodiscard]] bool isEmpty() const { return m_rows.isEmpty(); }
    [[nodiscard]] QList<ResultDisciplineBar *> rows() const { return m_rows; }

private:
    QList<ResultDisciplineBar *> m_rows;
};

} // namespace kelvra
