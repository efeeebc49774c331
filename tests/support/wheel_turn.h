#pragma once
// A mouse wheel turn over a widget as the window system delivers it: spontaneous, so the
// application hands it on to the parents while no one accepts it (sendEvent would clear
// that mark), at the child under the widget's middle.

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace kelvra::test {

inline void spontaneousWheelTurn(QWidget *w, int angle)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWidget *receiver = w->childAt(at.toPoint()) ? w->childAt(at.toPoint()) : w;
    const QPointF local = receiver->mapFrom(w, at);
    QWheelEvent e(local, receiver->mapToGlobal(local), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(receiver, &e);
}

} // namespace kelvra::test
