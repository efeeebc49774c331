#pragma once
// The question map: one square cell per question (green check, red cross, grey dash),
// gold-framed when the caller marks it, in as many columns of about the target side as
// fit (5 … 14), rows entering one after another; a tap hands the cell to onTap.

#include "features/screens/simulations/widgets/history/ui/stats_chart_records.h"
#include "platform/ui/animation.h"

#include <QList>
#include <QWidget>
#include <functional>

namespace kelvra {

class SimEntrance;

class StatsQuestionCellView : public QWidget {
    Q_OBJECT
public:
    StatsQuestionCellView(QuestionCell cell, std::function<void(const QuestionCell &)> onTap, QWidget *parent = nullptr);

    [[nodiscard]] const QuestionCell &cell() const { return m_cell; }
    [[nodiscard]] bool hovered() const { return m_hovered; }
    [[nodiscard]] QColor tone() const;
    [[nodiscard]] QColor borderColor() const;
    [[nodiscard]] static char32_t glyphOf(const QuestionCell &cell);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QuestionCell m_cell;
    std::function<void(const QuestionCell &)> m_onTap;
    bool m_hovered = false;
    ui::ValueAnimation m_lift{0};
};

class StatsQuestionGrid : public QWidget {
    Q_OBJECT
public:
    static inline const QString kEmpty = QStringLiteral("Prova sem questões registradas.");

    struct Layout {
        int columns = 0;
        double side = 0;
        double gap = 0;
    };
    // Target side 52 from a window of 600, else 46; gap 7 × scale; columns
    // floor((W + gap) / (target + gap)) clamped to 5 … 14, sides filling the width.
    [[nodiscard]] static Layout layoutFor(double width, double windowWidth, double scale);

    StatsQuestionGrid(QList<QuestionCell> cells, std::function<void(const QuestionCell &)> onTap, QWidget *parent = nullptr);

    [[nodiscard]] Layout currentLayout() const;
    [[nodiscard]] QList<StatsQuestionCellView *> cells() const { return m_cells; }
    [[nodiscard]] bool hasHeightForWidth() const override { return !m_cells.isEmpty(); }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QList<StatsQuestionCellView *> m_cells;
    QList<SimEntrance *> m_slots;   // the cells' entrances
};

} // namespace kelvra
