/*
 * Wraps a single child and carries a display notifier that the views below it find by walking up
 * their parents. The size queries are passed on to the child, so the wrapper does not alter how it
 * is laid out.
 */
#include "core/widgets/questions/shared/questions_theme_scope.h"

#include "core/services/questions/questions_display_notifier.h"

namespace kelvra {

QuestionsThemeScope::QuestionsThemeScope(QuestionsDisplayNotifier *notifier, QWidget *parent)
    : SingleChildHost(parent), m_notifier(notifier)
{
}

QuestionsDisplayNotifier &QuestionsThemeScope::fallback()
{
    // Made on first use and kept for the run; never loaded from the store.
    static QuestionsDisplayNotifier *const shared = new QuestionsDisplayNotifier();
    return *shared;
}

QSize QuestionsThemeScope::sizeHint() const
{
    return child() ? child()->sizeHint() : SingleChildHost::sizeHint();
}

QSize QuestionsThemeScope::minimumSizeHint() const
{
    return child() ? child()->minimumSizeHint() : SingleChildHost::minimumSizeHint();
}

bool QuestionsThemeScope::hasHeightForWidth() const
{
    return child() && child()->hasHeightForWidth();
}

int QuestionsThemeScope::heightForWidth(int width) const
{
    // Qt reads −1 as a height that does not depend on the width.
    return child() ? child()->heightForWidth(width) : -1;
}

QuestionsDisplayNotifier &QuestionsThemeScope::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        // A scope whose notifier is null or already destroyed is passed over, and the walk goes on
        // to the next one out. A null widget goes straight to the fallback.
        if (const auto *scope = qobject_cast<const QuestionsThemeScope *>(w); scope && scope->m_notifier)
            return *scope->m_notifier;
    }
    return fallback();
}

} // namespace kelvra

#include "moc_questions_theme_scope.cpp"
