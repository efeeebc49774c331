#include "features/user/onboarding/onboarding_screen.h"

#include "features/user/auth/entry_form_style.h"
#include "features/user/onboarding/onboarding_completion.h"
#include "features/user/onboarding/onboarding_controller.h"
#include "features/user/onboarding/steps/daily_time_step.h"
#include "features/user/onboarding/steps/experience_step.h"
#include "features/user/onboarding/steps/goals_step.h"
#include "features/user/onboarding/steps/identity_step.h"
#include "features/user/onboarding/steps/olympics_step.h"
#include "features/user/onboarding/steps/state_step.h"
#include "platform/async/async.h"
#include "platform/ui/page_switcher.h"
#include "platform/ui/page_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kBarPadding = ui::space::Px16;
constexpr int kButtonWidth = 200;
} // namespace

OnboardingScreen::OnboardingScreen(QWidget *parent)
    : QWidget(parent), m_switcher(new ui::PageSwitcher(0, this)), m_controller(new OnboardingController(m_switcher, this)),
      m_completion(new OnboardingCompletion(this)), m_pages(new ui::PageView), m_back(new QPushButton(QStringLiteral("Voltar"))),
      m_continue(new QPushButton(QStringLiteral("Continuar"))), m_error(new QLabel)
{
    setObjectName(QStringLiteral("OnboardingScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::color::PageBackground);
    setPalette(pal);

    m_controller->restoreFromDraft();
    m_pages->setDragEnabled(false); // only the advance rule moves on
    m_pages->addPage(new IdentityStep(m_controller));
    m_pages->addPage(new StateStep(m_controller, true));
    m_pages->addPage(new OlympicsStep(m_controller));
    m_pages->addPage(new ExperienceStep(m_controller));
    m_pages->addPage(new GoalsStep(m_controller));
    m_pages->addPage(new DailyTimeStep(m_controller, true));
    m_pages->setSwitcher(m_switcher);
    connect(m_pages, &ui::PageView::pageChanged, m_controller, &OnboardingController::onPageChanged);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_pages, 1);
    auto *barBox = new QWidget;
    barBox->setStyleSheet(entryFormStyle()); // the sign-in pages' buttons and message, for now
    auto *barColumn = new QVBoxLayout(barBox);
    barColumn->setContentsMargins(kBarPadding, kBarPadding, kBarPadding, kBarPadding);
    prepareMessageLabel(m_error, QStringLiteral("AuthError"));
    barColumn->addWidget(m_error);
    auto *bar = new QHBoxLayout;
    m_back->setObjectName(QStringLiteral("AuthSwitch"));
    m_back->setCursor(Qt::PointingHandCursor);
    m_continue->setObjectName(QStringLiteral("AuthSubmit"));
    m_continue->setCursor(Qt::PointingHandCursor);
    m_continue->setMinimumWidth(kButtonWidth);
    bar->addWidget(m_back);
    bar->addStretch(1);
    bar->addWidget(m_continue);
    barColumn->addLayout(bar);
    column->addWidget(barBox);

    connect(m_back, &QPushButton::clicked, m_controller, &OnboardingController::previousPage);
    connect(m_continue, &QPushButton::clicked, this, &OnboardingScreen::advance);
    connect(m_controller, &OnboardingController::changed, this, &OnboardingScreen::render);
    connect(m_completion, &OnboardingCompletion::changed, this, &OnboardingScreen::render);
    if (m_controller->currentPage() > 0)
        m_pages->jumpToPage(m_controller->currentPage()); // a restored draft's page
    fireAndForget(m_controller->loadStates(), "onboarding states");
    fireAndForget(m_controller->loadOlympics(), "onboarding olympiads");
    render();
}

StepPage *OnboardingScreen::step(int index) const
{
    return qobject_cast<StepPage *>(m_pages->page(index));
}

void OnboardingScreen::advance()
{
    if (m_completion->isBusy() || !m_controller->canAdvance())
        return;
    if (m_controller->currentPage() < m_controller->pageCount() - 1)
        m_controller->nextPage();
    else
        m_completion->submit(m_controller->getFinalData());
}

void OnboardingScreen::render()
{
    const bool busy = m_completion->isBusy();
    m_continue->setEnabled(!busy && m_controller->canAdvance());
    m_continue->setText(busy ? QStringLiteral("Aguarde…") : QStringLiteral("Continuar"));
    m_back->setVisible(m_controller->currentPage() > 0);
    m_back->setEnabled(!busy);
    m_error->setText(m_completion->errorText());
    m_error->setVisible(!m_completion->errorText().isEmpty());
}

} // namespace kelvra

#include "moc_onboarding_screen.cpp"
