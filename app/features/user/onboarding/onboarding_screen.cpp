#include "features/user/onboarding/onboarding_screen.h"

#include "core/router/app_router.h"
#include "core/supabase/supabase_backend.h"
#include "core/widgets/app_message.h"
#include "features/user/onboarding/card/athlete_card.h"
#include "features/user/onboarding/card/athlete_card_data.h"
#include "features/user/onboarding/card/athlete_card_strip.h"
#include "features/user/onboarding/onboarding_completion.h"
#include "features/user/onboarding/onboarding_controller.h"
#include "features/user/onboarding/preparing/preparing_profile_screen.h"
#include "features/user/onboarding/steps/daily_time_step.h"
#include "features/user/onboarding/steps/experience_step.h"
#include "features/user/onboarding/steps/goals_step.h"
#include "features/user/onboarding/steps/identity_step.h"
#include "features/user/onboarding/steps/olympics_step.h"
#include "features/user/onboarding/steps/state_step.h"
#include "features/user/onboarding/widgets/journey_bar.h"
#include "features/user/onboarding/widgets/journey_track.h"
#include "features/user/onboarding/widgets/onboarding_primary_button.h"
#include "platform/router/pop_scope.h"
#include "platform/async/async.h"
#include "platform/router/modal_route.h"
#include "platform/router/page_transition.h"
#include "platform/router/router.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/page_switcher.h"
#include "platform/ui/page_view.h"
#include "platform/ui/tokens.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr ui::Rgba kOnboardingPage{0xFF141216};
constexpr ui::Rgba kOnboardingPanel{0xFF1C1820};
constexpr int kOnboardingBarPad = ui::space::Px16;
constexpr int kOnboardingNarrowButton = 54;
constexpr int kOnboardingWideButton = 50;
constexpr int kOnboardingWideButtonWidth = 240;
constexpr int kOnboardingPanelWidth = 420;
constexpr int kOnboardingPagesMax = 900;
constexpr std::chrono::milliseconds kPreparingFadeIn{500};
constexpr ui::TextStyle kOnboardingCaption{12, ui::FontWeight::Regular};
constexpr ui::TextStyle kOnboardingBack{14, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kOnboardingBrand{18, ui::FontWeight::ExtraBold};
constexpr int kOnboardingSideWidth = 190;
constexpr int kOnboardingTrackStep = 110;
constexpr char32_t kOnboardingBackGlyph = 0xE048; // arrow-left

bool isTextField(const QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w)
            || qobject_cast<const QAbstractSpinBox *>(w))
            return true;
    }
    return false;
}

void setInk(QLabel *label, const QColor &color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}
} // namespace

OnboardingScreen::OnboardingScreen(QWidget *parent)
    : QWidget(parent), m_switcher(new ui::PageSwitcher(0, this)), m_controller(new OnboardingController(m_switcher, this)),
      m_pages(new ui::PageView), m_back(new QPushButton(QStringLiteral("Voltar"))), m_continue(new OnboardingPrimaryButton(kOnboardingNarrowButton)),
      m_stepCaption(new QLabel), m_phoneHeader(new QWidget), m_bar(new JourneyBar(int(OnboardingOptions::steps().size()), 0)),
      m_topBar(new QWidget), m_track(new JourneyTrack(OnboardingOptions::steps(), 0)), m_stepCount(new QLabel), m_keyHint(new QWidget),
      m_strip(new AthleteCardStrip(SupabaseBackend::currentUserId())), m_cardPanel(new QWidget),
      m_card(new AthleteCard(SupabaseBackend::currentUserId()))
{
    setObjectName(QStringLiteral("OnboardingScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kOnboardingPage);
    setPalette(pal);

    fireAndForget(m_controller->loadStates(), "onboarding states");
    fireAndForget(m_controller->loadOlympics(), "onboarding olympiads");
    m_restored = m_controller->restoreFromDraft();
    m_pages->setDragEnabled(false); // only the controller moves the pages
    m_pages->addPage(new IdentityStep(m_controller));
    m_pages->addPage(new StateStep(m_controller, true));
    m_pages->addPage(new OlympicsStep(m_controller));
    m_pages->addPage(new ExperienceStep(m_controller));
    m_pages->addPage(new GoalsStep(m_controller));
    m_pages->addPage(new DailyTimeStep(m_controller, true));
    m_pages->setSwitcher(m_switcher);
    connect(m_pages, &ui::PageView::pageChanged, m_controller, &OnboardingController::onPageChanged);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *main = new QVBoxLayout;
    main->setSpacing(0);
    row->addLayout(main, 1);

    // Phone: the progress bar with the step's caption under it.
    auto *phoneColumn = new QVBoxLayout(m_phoneHeader);
    phoneColumn->setContentsMargins(kOnboardingBarPad, ui::space::Px12, kOnboardingBarPad, ui::space::Px4);
    phoneColumn->setSpacing(ui::space::Px6);
    phoneColumn->addWidget(m_bar);
    m_stepCaption->setFont(ui::font(kOnboardingCaption));
    setInk(m_stepCaption, ui::color::TextMuted);
    phoneColumn->addWidget(m_stepCaption);
    main->addWidget(m_phoneHeader);

    // Wide: the brand, the journey track and the step count.
    auto *topRow = new QHBoxLayout(m_topBar);
    topRow->setContentsMargins(kOnboardingBarPad, ui::space::Px12, kOnboardingBarPad, ui::space::Px12);
    auto *brand = new QLabel(QStringLiteral("Kelvra"));
    brand->setFont(ui::font(kOnboardingBrand));
    setInk(brand, ui::color::TextPrimary);
    brand->setFixedWidth(kOnboardingSideWidth);
    topRow->addWidget(brand);
    topRow->addStretch(1);
    m_track->setMaximumWidth((int(OnboardingOptions::steps().size()) + 1) * kOnboardingTrackStep);
    topRow->addWidget(m_track, 4);
    topRow->addStretch(1);
    m_stepCount->setFont(ui::font(kOnboardingCaption));
    setInk(m_stepCount, ui::color::TextMuted);
    m_stepCount->setFixedWidth(kOnboardingSideWidth);
    m_stepCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    topRow->addWidget(m_stepCount);
    main->addWidget(m_topBar);
    m_track->setOnStepTap([this](int page) {
        // Only back, to a finished step, and never while completing.
        if (!m_completing && page < m_controller->currentPage())
            m_controller->goToStep(page, true);
    });

    main->addWidget(m_pages, 1);

    auto *bottom = new QWidget;
    auto *bottomColumn = new QVBoxLayout(bottom);
    bottomColumn->setContentsMargins(kOnboardingBarPad, kOnboardingBarPad / 2, kOnboardingBarPad, kOnboardingBarPad);
    bottomColumn->setSpacing(ui::space::Px10);
    bottomColumn->addWidget(m_strip);
    auto *bar = new QHBoxLayout;
    m_bottomBar = bar;
    m_back->setFlat(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setFont(ui::font(kOnboardingBack));
    m_back->setIcon(ui::IconGlyph{kOnboardingBackGlyph, qreal(ui::space::Px16), ui::color::TextBody}.icon());
    m_back->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 8px 4px; }").arg(QColor(ui::color::TextBody).name()));
    bar->addWidget(m_back);
    bar->addStretch(1);
    auto *hintRow = new QHBoxLayout(m_keyHint);
    hintRow->setContentsMargins(0, 0, ui::space::Px8, 0);
    hintRow->setSpacing(ui::space::Px6);
    auto *hint = new QLabel(QStringLiteral("ou aperte"));
    hint->setFont(ui::font(kOnboardingCaption));
    setInk(hint, ui::color::TextMuted);
    hintRow->addWidget(hint, 0, Qt::AlignVCenter);
    auto *cap = new QLabel(QStringLiteral("Enter ↵"));
    cap->setFont(ui::font(kOnboardingCaption));
    cap->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 6px; padding: 2px 6px; }")
                           .arg(QColor(ui::color::TextBody).name(), QColor(ui::color::Surface).name(), QColor(ui::color::Outline).name()));
    hintRow->addWidget(cap, 0, Qt::AlignVCenter);
    bar->addWidget(m_keyHint);
    bar->addWidget(m_continue, 1);
    bottomColumn->addLayout(bar);
    main->addWidget(bottom);

    m_cardPanel->setAutoFillBackground(true);
    QPalette panelPal = m_cardPanel->palette();
    panelPal.setColor(QPalette::Window, kOnboardingPanel);
    m_cardPanel->setPalette(panelPal);
    m_cardPanel->setFixedWidth(kOnboardingPanelWidth);
    auto *panelColumn = new QVBoxLayout(m_cardPanel);
    panelColumn->setContentsMargins(ui::space::Px12, ui::space::Px24, ui::space::Px12, ui::space::Px24);
    auto *live = new QLabel(QStringLiteral("Seu cartão, ao vivo"));
    live->setFont(ui::font(kOnboardingCaption));
    setInk(live, ui::color::TextMuted);
    panelColumn->addWidget(live);
    panelColumn->addWidget(m_card);
    auto *explain = new QLabel(QStringLiteral("Cada resposta preenche uma linha. É com ele que você entra no ranking."));
    explain->setWordWrap(true);
    explain->setFont(ui::font(kOnboardingCaption));
    setInk(explain, ui::color::TextMuted);
    panelColumn->addWidget(explain);
    panelColumn->addStretch(1);
    row->addWidget(m_cardPanel);

    connect(m_back, &QPushButton::clicked, this, [this] {
        if (!m_completing)
            m_controller->previousPage();
    });
    connect(m_continue, &OnboardingPrimaryButton::tapped, this, [this](bool active) {
        if (active)
            forward();
        else
            explainBlocked();
    });
    connect(m_controller, &OnboardingController::changed, this, &OnboardingScreen::render);

    // System back never leaves the first-run onboarding; it goes a page back instead.
    auto *back = new PopScope(this);
    back->setCanPop(false);
    connect(back, &PopScope::popInvoked, this, [this](bool didPop) {
        if (!didPop && m_controller->currentPage() > 0 && !m_completing)
            m_controller->previousPage();
    });
    render();

    if (m_restored) {
        // After the first frame, and only while the screen is still there.
        QPointer<OnboardingScreen> self = this;
        QTimer::singleShot(0, this, [self] {
            if (!self)
                return;
            self->m_pages->jumpToPage(self->m_controller->currentPage());
            AppMessage::info(self, QStringLiteral("Você parou no passo %1. Seguimos de lá.").arg(self->m_controller->currentPage() + 1));
        });
    }
}

OnboardingScreen::~OnboardingScreen()
{
    qApp->removeEventFilter(this);
}

StepPage *OnboardingScreen::step(int index) const
{
    return qobject_cast<StepPage *>(m_pages->page(index));
}

std::optional<QString> OnboardingScreen::blockedHint() const
{
    const OnboardingData &d = m_controller->data();
    switch (m_controller->currentPage()) {
    case 0:
        if (!d.birthMonth || !d.birthYear)
            return QStringLiteral("Falta o mês e o ano em que você nasceu.");
        return QStringLiteral("Confira o nome e o @ antes de seguir.");
    case 2: return QStringLiteral("Escolha pelo menos uma competição.");
    case 3: return QStringLiteral("Escolha o degrau em que você está.");
    case 4: return QStringLiteral("Marque pelo menos um objetivo.");
    case 5: return QStringLiteral("Escolha sua meta diária.");
    default: return std::nullopt;
    }
}

void OnboardingScreen::forward()
{
    if (m_completing)
        return;
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    if (m_controller->currentPage() == m_controller->pageCount() - 1)
        fireAndForget(complete(), "onboarding completion");
    else
        m_controller->nextPage();
}

void OnboardingScreen::explainBlocked()
{
    if (const auto hint = blockedHint()) {
        AppMessage::dismissAll();
        AppMessage::warning(this, *hint);
    }
}

QCoro::Task<> OnboardingScreen::complete()
{
    if (m_completing)
        co_return;
    Router *router = Router::of(this);
    if (!router)
        co_return;
    m_completing = true;
    render();
    QPointer<OnboardingScreen> self = this;
    const AthleteCardData card = AthleteCardData::from(m_controller->data(), m_controller->olympiads());
    ModalRoute route;
    route.content = new PreparingProfileScreen(
        card, m_controller->getFinalData(), [](Json answers) { return OnboardingCompletion::run(std::move(answers)); },
        [] { appRouter().go(QStringLiteral("/")); },
        [self](int page) {
            if (self)
                self->backToStep(page);
        });
    route.name = QStringLiteral("preparing_profile");
    route.barrierColor = kOnboardingPage;
    route.barrierDismissible = false;
    route.placement = ModalRoute::fill();
    route.transition = std::make_shared<FadeTransition>(kPreparingFadeIn, kPreparingFadeIn);
    const QPointer<Router> target(router);
    QCoro::Task<QVariant> closed = target->pushModal(std::move(route));
    (void)co_await std::move(closed);
    if (!self)
        co_return;
    m_completing = false;
    render();
}

void OnboardingScreen::backToStep(int page)
{
    Router *router = Router::of(this);
    if (router && router->topWidget() != router->currentPage())
        router->pop();
    m_completing = false;
    m_controller->goToStep(page);
}

bool OnboardingScreen::handleKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Left && (event->modifiers() & Qt::AltModifier)) {
        if (m_controller->currentPage() > 0 && !m_completing)
            m_controller->previousPage();
        return true;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (isTextField(QApplication::focusWidget()))
            return false;
        if (m_controller->canAdvance() && !m_completing)
            forward();
        else if (!m_completing)
            explainBlocked();
        return true;
    }
    return false;
}

bool OnboardingScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Key-downs meant for this screen only: a route on top (the avatar editor, the
    // preparing screen) holds the focus elsewhere.
    if (event->type() == QEvent::KeyPress && isVisible()) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && (w == this || isAncestorOf(w)) && w == QApplication::focusWidget() && handleKey(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void OnboardingScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    qApp->installEventFilter(this);
}

void OnboardingScreen::hideEvent(QHideEvent *event)
{
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

void OnboardingScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
    render();
}

void OnboardingScreen::arrange()
{
    m_wide = width() >= kWideFrom;
    m_cardPanel->setVisible(window()->width() >= kCardPanelFrom);
    m_continue->setFixedHeight(m_wide ? kOnboardingWideButton : kOnboardingNarrowButton);
    m_continue->setMaximumWidth(m_wide ? kOnboardingWideButtonWidth : QWIDGETSIZE_MAX);
    m_pages->setMaximumWidth(m_wide ? kOnboardingPagesMax : QWIDGETSIZE_MAX);
    m_phoneHeader->setVisible(!m_wide);
    m_bottomBar->setStretch(1, m_wide ? 1 : 0); // the phone's button takes the whole row
    m_topBar->setVisible(m_wide);
}

void OnboardingScreen::render()
{
    const OnboardingController &c = *m_controller;
    const int page = c.currentPage();
    m_continue->setState(c.canAdvance(), m_completing, page == c.pageCount() - 1, QStringLiteral("Concluir"));
    m_back->setVisible(page > 0);
    m_back->setEnabled(!m_completing);
    m_stepCaption->setText(c.steps().value(page).label + QStringLiteral(" · %1 de %2").arg(page + 1).arg(c.pageCount()));
    m_stepCount->setText(QStringLiteral("Passo %1 de %2").arg(page + 1).arg(c.pageCount()));
    m_bar->setIndex(page);
    m_track->setIndex(page);
    m_keyHint->setVisible(m_wide && c.canAdvance() && !m_completing);
    const AthleteCardData card = AthleteCardData::from(c.data(), c.olympiads());
    m_strip->setData(card);
    m_strip->setVisible(!m_wide && card.filled() >= 1);
    if (m_cardPanel->isVisible() || window()->width() >= kCardPanelFrom)
        m_card->setData(card, page);
}

} // namespace kelvra

#include "moc_onboarding_screen.cpp"
