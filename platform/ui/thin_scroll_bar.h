#pragma once
// The kit's vertical scroll bar: a thin rounded handle in a colour, no arrow buttons, no
// track, instead of the platform's bar.

#include <QColor>
#include <QScrollBar>

namespace kelvra::ui {

inline void useThinScrollBar(QScrollBar *bar, const QColor &handle)
{
    bar->setStyleSheet(QStringLiteral("QScrollBar:vertical{background:transparent;width:8px;margin:2px;}"
                                      "QScrollBar::handle:vertical{background:%1;border-radius:2px;min-height:24px;}"
                                      "QScrollBar::add-line,QScrollBar::sub-line{height:0;}"
                                      "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}")
                           .arg(handle.name(QColor::HexArgb)));
}

} // namespace kelvra::ui
