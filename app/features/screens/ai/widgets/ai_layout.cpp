/*
 * Finds the layout that governs a widget by walking up its parents to the first one holding a
 * scope as a direct child. Without a scope, the window's width decides.
 */
#include "features/screens/ai/widgets/ai_layout.h"

#include <QWidget>

namespace kelvra {

AiLayoutScope::AiLayoutScope(QWidget *host, AiLayout layout) : QObject(host), m_layout(layout)
{
    setObjectName(QStringLiteral("AiLayoutScope"));
}

void AiLayoutScope::setLayout(AiLayout layout)
{
    if (layout == m_layout)
        return;
    m_layout = layout;
    Q_EMIT changed(layout);
}

AiLayoutScope *AiLayoutScope::nearest(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *scope = w->findChild<AiLayoutScope *>(QString(), Qt::FindDirectChildrenOnly))
            return scope;
    }
    return nullptr;
}

AiLayout AiLayoutScope::of(const QWidget *widget)
{
    if (AiLayoutScope *scope = nearest(widget))
        return scope->layout();
    // A null widget counts as width 0 and so gives compact.
    const QWidget *window = widget ? widget->window() : nullptr;
    return aiLayoutForWidth(window ? window->width() : 0);
}

void AiLayoutScope::listen(QWidget *dependent, std::function<void(AiLayout)> onChange)
{
    // The scope is looked up once, here, so call this after dependent has its place in the widget
    // tree.
    if (AiLayoutScope *scope = nearest(dependent))
        connect(scope, &AiLayoutScope::changed, dependent, std::move(onChange));
}

} // namespace kelvra

#include "moc_ai_layout.cpp"
