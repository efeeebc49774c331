#pragma once
// A scroll area for a part of a cycle sheet: no frame, no horizontal bar, the sheet's
// surface showing through, and a thin vertical bar in the sheets' outline colour instead
// of the platform's.

#include "core/widgets/planning/planning_style.h"

#include <QScrollArea>
#include <QScrollBar>

namespace kelvra {

[[nodiscard]] inline QScrollArea *cycleSheetScrollArea(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{background:transparent;width:6px;margin:2px;}"
                       "QScrollBar::handle:vertical{background:%1;border-radius:2px;min-height:24px;}"
                       "QScrollBar::add-line,QScrollBar::sub-line{height:0;}"
                       "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}")
            .arg(planning::ControlOutline.color().name()));
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    scroll->setWidget(content);
    // setWidget turns the content's background filling on; the sheet shows through instead.
    content->setAutoFillBackground(false);
    return scroll;
}

} // namespace kelvra
