#include "features/user/presentation/presentation_scroll.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelvra {

QWidget *presentationScroll(QWidget *content, int alignment)
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidgetResizable(true);
    area->setAttribute(Qt::WA_TranslucentBackground);
    area->viewport()->setAutoFillBackground(false);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto *room = new QWidget;
    room->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(room);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    column->addWidget(content, 0, Qt::Alignment(alignment));
    column->addStretch(1);
    area->setWidget(room);
    // The scroll area fills its widget with the window colour: a lighter panel over the
    // slide's backdrop, behind the text. The backdrop shows through instead.
    room->setAutoFillBackground(false);
    return area;
}

} // namespace kelvra
