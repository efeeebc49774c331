#include "platform/ui/wheel_guard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace kelvra::ui {

void WheelGuard::install()
{
    static WheelGuard *installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new WheelGuard(qApp);
    qApp->installEventFilter(installed);
}

bool WheelGuard::guards(const QWidget *w)
{
    if (!w)
        return false;
    if (qobject_cast<const QScrollBar *>(w))
        return false;
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QAbstractSlider *>(w);
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Polish:
        // Qt gives a combo box focus on a wheel turn (its policy holds WheelFocus) before
        // the turn is delivered: a turn over it would then count as focused.
        if (auto *w = qobject_cast<QWidget *>(watched); w && guards(w) && (w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
            w->setFocusPolicy(Qt::StrongFocus);
        break;
    case QEvent::Wheel:
        if (auto *w = qobject_cast<QWidget *>(watched); w && guards(w) && !w->hasFocus()) {
            // Handled here but not accepted: the application hands the turn to the parent.
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kelvra::ui

#include "moc_wheel_guard.cpp"
