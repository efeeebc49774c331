/*
 * Keeps a view connected to the notifier of the scope it sits in. The lookup runs at construction
 * and again on re-parenting and showing; only finding a different notifier moves the connection
 * and calls themeChanged.
 */
#include "core/widgets/questions/shared/questions_themed_view.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"

#include <QEvent>

namespace kelvra {

QuestionsThemedView::QuestionsThemedView(QWidget *parent) : QWidget(parent)
{
    m_notifier = &QuestionsThemeScope::of(this);
    m_connection = connect(m_notifier.data(), &QuestionsDisplayNotifier::changed, this, [this] { themeChanged(); });
}

QuestionsDisplayNotifier &QuestionsThemedView::notifier() const
{
    // The guarded pointer turns null if the notifier is destroyed; the fallback then serves until
    // the next lookup.
    return m_notifier ? *m_notifier : QuestionsThemeScope::fallback();
}

void QuestionsThemedView::resolve()
{
    QuestionsDisplayNotifier *found = &QuestionsThemeScope::of(this);
    if (found == m_notifier)
        return;
    // Without this the view would go on reacting to the notifier it has left.
    disconnect(m_connection);
    m_notifier = found;
    m_connection = connect(found, &QuestionsDisplayNotifier::changed, this, [this] { themeChanged(); });
    themeChanged();
}

bool QuestionsThemedView::event(QEvent *event)
{
    // ParentChange reaches only the widget that was moved, so Show covers a view whose ancestor
    // was placed into a scope.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        resolve();
    return QWidget::event(event);
}

} // namespace kelvra

#include "moc_questions_themed_view.cpp"
