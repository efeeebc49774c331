/*
 * Passes one window's resizes on to the menu rows in it. Rows get the relay through of(), then
 * follow and unfollow it as they change windows or die; the list does not own them.
 */
#include "core/widgets/questions/menu/window_width_relay.h"

#include "core/widgets/questions/menu/question_menu_row.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace kelvra {

WindowWidthRelay::WindowWidthRelay(QWidget *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("WindowWidthRelay"));
    window->installEventFilter(this);
}

WindowWidthRelay *WindowWidthRelay::of(QWidget *window)
{
    if (auto *relay = window->findChild<WindowWidthRelay *>(QString(), Qt::FindDirectChildrenOnly))
        return relay;
    return new WindowWidthRelay(window);
}

void WindowWidthRelay::follow(QuestionMenuRow *row)
{
    // A row is listed once, so one unfollow is enough and a resize reaches it once.
    if (std::find(m_rows.begin(), m_rows.end(), row) == m_rows.end())
        m_rows.push_back(row);
}

void WindowWidthRelay::unfollow(QuestionMenuRow *row)
{
    std::erase(m_rows, row);
}

bool WindowWidthRelay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize) {
        // A row may rebuild its buttons, never its followers: the list is copied all the same.
        const std::vector<QuestionMenuRow *> rows = m_rows;
        for (QuestionMenuRow *row : rows)
            row->windowResized();
    }
    // The event is only observed; the window still handles it.
    return QObject::eventFilter(watched, event);
}

} // namespace kelvra

#include "moc_window_width_relay.cpp"
