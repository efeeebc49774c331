/*
 * Hosts the export card in an off-screen window fixed at the export size and signals when its
 * content changes. The constructor sizes the window, adopts the card and puts an event filter on
 * it and its child widgets; from then on event() and eventFilter() turn repaint, resize and
 * visibility events into contentChanged().
 */
#include "core/export/capture_boundary.h"

#include "core/utils/neutral_media.h"

#include <QChildEvent>
#include <QEvent>
#include <cmath>

namespace kelvra {

CaptureBoundary::CaptureBoundary(QWidget *card, QSizeF logicalSize) : SingleChildHost(nullptr), m_logicalSize(logicalSize)
{
    // A window of its own that never reaches the screen: laid out and "visible" for
    // rendering, with nothing of the app's window above it to read.
    setAttribute(Qt::WA_DontShowOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    markNeutralMedia(this);
    // Widget sizes are whole numbers, so fractions round up: 400 × 711.11 gives a 400 × 712
    // window, while logicalSize() keeps the fraction.
    setFixedSize(int(std::ceil(logicalSize.width())), int(std::ceil(logicalSize.height())));
    setChild(card);
    if (card)
        watch(card);
    show();
}

CaptureBoundary::~CaptureBoundary() = default;

// Recurses because a filter sees the events of the object it is installed on, not those of its
// descendants.
void CaptureBoundary::watch(QObject *object)
{
    object->installEventFilter(this);
    for (QObject *child : object->children())
        if (child->isWidgetType())
            watch(child);
}

bool CaptureBoundary::event(QEvent *event)
{
    if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::UpdateLater)
        Q_EMIT contentChanged();
    return SingleChildHost::event(event);
}

bool CaptureBoundary::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // Brings widgets added after construction under the filter, along with the children they
        // already have.
        if (QObject *child = static_cast<QChildEvent *>(event)->child(); child && child->isWidgetType())
            watch(child);
        break;
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        Q_EMIT contentChanged();
        break;
    default:
        break;
    }
    return SingleChildHost::eventFilter(watched, event);
}

} // namespace kelvra

#include "moc_capture_boundary.cpp"
