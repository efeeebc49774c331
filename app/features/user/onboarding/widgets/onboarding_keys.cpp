/*
 * Catches keys through an event filter on the whole application, so the shell's shortcuts work
 * whichever of its widgets has the focus. eventFilter() lets a key through to handle() only if the
 * shell is visible, the key starts in it and its route is on top. handle() then reads the current
 * record and runs the matching callback; its result says whether the key stops here.
 */
#include "features/user/onboarding/widgets/onboarding_keys.h"

#include "features/user/onboarding/onboarding_shell_props.h"
#include "platform/router/router.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace kelvra {

OnboardingKeys::OnboardingKeys(QWidget *shell, std::function<const OnboardingShellProps &()> props)
    : QObject(shell), m_shell(shell), m_props(std::move(props))
{
    // A shell already on screen gets no further show event to turn listening on, so the first
    // state is read from it.
    setListening(shell->isVisible());
}

OnboardingKeys::~OnboardingKeys()
{
    setListening(false);
}

void OnboardingKeys::setListening(bool listening)
{
    if (listening == m_listening)
        return;
    m_listening = listening;
    if (listening)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

// Climbs the parents because the focus may sit on an inner part of a field.
bool OnboardingKeys::isTextField(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w)
            || qobject_cast<const QAbstractSpinBox *>(w))
            return true;
    }
    return false;
}

bool OnboardingKeys::onTop() const
{
    const Router *router = Router::of(m_shell);
    if (!router)
        return true; // shown outside a navigator (a test, a render): nothing lies above
    const QWidget *top = router->topWidget();
    // The route's top widget may be the shell itself or a page that wraps it; both count.
    return top && (top == m_shell || top->isAncestorOf(m_shell));
}

bool OnboardingKeys::isOurs(QObject *watched) const
{
    // A key event travels from the focus widget up through its parents, each step
    // passing the application's filters: take it once, where it starts. With no focus
    // at all it starts at the window.
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return false;
    const QWidget *focus = QApplication::focusWidget();
    if (focus)
        return w == focus && (w == m_shell || m_shell->isAncestorOf(w));
    return w == m_shell->window();
}

bool OnboardingKeys::handle(const QKeyEvent *event)
{
    const OnboardingShellProps &props = m_props();
    const int key = event->key();
    if (key == Qt::Key_Left && (event->modifiers() & Qt::AltModifier)) {
        if (props.canGoBack && !props.busy && props.onBack)
            props.onBack();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (isTextField(QApplication::focusWidget()))
            return false;
        // onNext needs canAdvance and no running work; otherwise onBlockedNext gets the key. Enter
        // is taken even when the callback is not set.
        if (props.canAdvance && !props.busy) {
            if (props.onNext)
                props.onNext();
        } else if (props.onBlockedNext) {
            props.onBlockedNext();
        }
        return true;
    }
    return false;
}

bool OnboardingKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_shell->isVisible() && isOurs(watched) && onTop())
        return handle(static_cast<QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}

} // namespace kelvra

#include "moc_onboarding_keys.cpp"
