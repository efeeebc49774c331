#include "features/user/onboarding/steps/step_page.h"

#include "features/user/onboarding/onboarding_controller.h"
#include "features/user/onboarding/widgets/step_padding.h"
#include "platform/ui/thin_scroll_bar.h"
#include "platform/ui/tokens.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelvra {

StepPage::StepPage(OnboardingController *controller, QWidget *parent)
    : QScrollArea(parent), m_controller(controller), m_content(new QWidget), m_column(new QVBoxLayout(m_content))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    ui::useThinScrollBar(verticalScrollBar(), ui::color::Outline.color());
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    m_column->setSpacing(0);
    setWidget(m_content);
}

void StepPage::start()
{
    m_column->addStretch(1);
    connect(m_controller, &OnboardingController::changed, this, &StepPage::refresh);
    fitToWidth();
    refresh();
}

void StepPage::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fitToWidth();
}

void StepPage::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    fitToWidth(); // the padding follows the window, known only once shown
}

void StepPage::fitToWidth()
{
    const QMargins padding = stepPadding(this);
    m_column->setContentsMargins(padding);
    const bool wide = viewport()->width() - padding.left() - padding.right() >= kWidePage;
    if (m_arranged && wide == m_wide)
        return;
    m_arranged = true;
    m_wide = wide;
    arrange(wide);
}

} // namespace kelvra

#include "moc_step_page.cpp"
