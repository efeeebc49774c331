#pragma once
// A widget whose width is capped (a maximum width), placed at the left or in the middle of
// a column. Given to a column with an alignment, Qt measures its height for the column's
// whole width and then lays it out narrower: wrapped text gets too little height and is
// cut. In a row beside stretches its height is measured at the width it really gets.

#include <QHBoxLayout>
#include <QWidget>

namespace kelvra::ui {

// A row holding content at the left (Qt::AlignLeft) or centred (Qt::AlignHCenter).
[[nodiscard]] inline QWidget *cappedRow(QWidget *content, Qt::Alignment along = Qt::AlignLeft)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (along & Qt::AlignHCenter)
        layout->addStretch(0);
    layout->addWidget(content, 1);
    layout->addStretch(0);
    return row;
}

} // namespace kelvra::ui
