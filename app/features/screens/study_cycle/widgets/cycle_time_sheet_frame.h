#pragma once
// The card of the cycle's time sheets (study windows, commitments, the mock exam): the
// planning sheet frame, optionally outlined in an accent, that asks for the body's height
// at the width the body has beside a scroll bar. A body of wrapping chip rows is one line
// taller at that width; measured without it, a card just tall enough would show the bar,
// lose its width, wrap once more and cut the last line.

#include "core/widgets/planning/planning_sheet_frame.h"

#include <QColor>

namespace kelvra {

class CycleTimeSheetFrame : public PlanningSheetFrame {
    Q_OBJECT
public:
    CycleTimeSheetFrame(QWidget *header, QWidget *body, QWidget *footer, PlanningFrameStyle style, QColor outline = {},
                        QWidget *parent = nullptr);

    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PlanningFrameStyle m_frameStyle;
    QColor m_outline;
};

} // namespace kelvra
