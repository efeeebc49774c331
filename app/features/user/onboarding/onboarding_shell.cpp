#include "features/user/onboarding/onboarding_shell.h"

#include "features/user/onboarding/widgets/onboarding_back_scope.h"
#include "features/user/onboarding/widgets/onboarding_keys.h"
#include "features/user/onboarding/widgets/onboarding_primary_button.h"
#include "platform/ui/page_switcher.h"
#include "platform/ui/page_view.h"

#include <QApplication>
#include <QMouseEvent>

namespace kelvra {

OnboardingShell::OnboardingShell(int buttonHeight, QWidget *parent)
    : QWidget(parent), m_pageView(new ui::PageView), m_primary(new OnboardingPrimaryButton(buttonHeight)),
      m_keys(new OnboardingKeys(this, [this]() -> const OnboardingShellProps & { return m_props; })),
      m_back(new OnboardingBackScope(this, [this]() -> const OnboardingShellProps & { return m_props; }))
{
    m_pageView->setDragEnabled(false); // pages change only through the switcher
    connect(m_primary, &OnboardingPrimaryButton::tapped, this, [this](bool active) {
        // A tap on the greyed button explains what is missing.
        const std::function<void()> action = active ? m_props.onNext : m_props.onBlockedNext;
        if (action)
            action();
    });
}

OnboardingShell::~OnboardingShell()
{
    m_pageView->setSwitcher(nullptr);
}

void OnboardingShell::setProps(const OnboardingShellProps &props)
{
    m_props = props;
    // A shell that takes over (the window crossed a width) adopts the pages before the
    // one it replaces goes; pages still in a page view die with it.
    if (m_adopted != props.pages) {
        m_adopted = props.pages;
        for (QWidget *page : std::as_const(m_adopted))
            m_pageView->addPage(page);
    }
    if (m_pageView->switcher() != props.pageSwitcher) {
        const QSignalBlocker quiet(m_pageView); // arriving on the page on screen is no page change
        m_pageView->setSwitcher(props.pageSwitcher);
        m_pageView->jumpToPage(props.index);
    }
    m_primary->setState(props.canAdvance, props.busy, props.isLast, props.finishLabel);
    follow();
}

void OnboardingShell::mousePressEvent(QMouseEvent *event)
{
    // A press no control took: the keyboard focus leaves the field it was in.
    if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    QWidget::mousePressEvent(event);
}

void OnboardingShell::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_keys->setListening(true);
}

void OnboardingShell::hideEvent(QHideEvent *event)
{
    m_keys->setListening(false);
    QWidget::hideEvent(event);
}

} // namespace kelvra

#include "moc_onboarding_shell.cpp"
