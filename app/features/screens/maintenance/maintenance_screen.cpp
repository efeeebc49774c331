/*
 * Shows the page that stands in for the whole application, or for one feature, while maintenance
 * blocks it. build() creates the widget tree in a phone or a desktop form, and redraw() fills it
 * from the blocking window; service changes, the tick, showing the page and a retry lead back to
 * redraw(). Once nothing blocks any more, redraw() schedules leave(). The retry and the admin exit
 * are coroutines that may outlive the page, so they check for it after waiting. m_leaving keeps
 * redraw() from scheduling a second departure, and m_checking admits one retry at a time.
 */
#include "features/screens/maintenance/maintenance_screen.h"

#include "core/app/contact_addresses.h"
#include "core/router/app_router.h"
#include "core/services/maintenance_service.h"
#include "core/services/maintenance_text.h"
#include "core/utils/open_url.h"
#include "core/utils/responsive.h"
#include "core/widgets/announcement_markdown_body.h"
#include "core/widgets/app_message.h"
#include "core/widgets/flexible_lottie.h"
#include "core/widgets/maintenance_screen_parts.h"
#include "core/widgets/animated_gradient_background.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/async/timer_source.h"
#include "platform/identity/email_rule.h"
#include "platform/router/pop_scope.h"
#include "platform/router/router.h"
#include "platform/router/router_back.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {

using namespace std::chrono_literals;

constexpr char32_t kScreenMaintenanceGlyph = 0xE3B4; // construction
constexpr char32_t kMaintenanceRefreshGlyph = 0xE145;     // refresh-cw
constexpr char32_t kScreenBackGlyph = 0xE048;        // arrow-left
constexpr auto kScreenGradientLoop = 14s;
constexpr int kScreenPadding = 24;
constexpr int kTopBarHeight = 56;
constexpr int kDesktopAnimation = 260;
constexpr int kDesktopFallbackIcon = 120;
// The phone sizes are multiplied by the responsive space factor in build(); the desktop sizes are
// used as they stand.
constexpr int kPhoneAnimationWhole = 200;
constexpr int kPhoneAnimationFeature = 140;
constexpr int kPhoneFallbackWhole = 96;
constexpr int kPhoneFallbackFeature = 72;
constexpr int kDesktopColumnGap = 48;
constexpr qreal kScreenMarkdownSize = 14;
const ui::TextStyle kMaintenanceDesktopTitleStyle{32, ui::FontWeight::Bold, 0, 1.25};
const ui::TextStyle kDesktopSummaryStyle{16, ui::FontWeight::Regular, 0, 1.5};
const ui::TextStyle kPhoneTitleStyle{22, ui::FontWeight::Bold, 0, 1.3};
const ui::TextStyle kPhoneSummaryStyle{15, ui::FontWeight::Regular, 0, 1.5};
const ui::TextStyle kContactStyle{13, ui::FontWeight::Regular};

// The fallback of the animation: the maintenance icon in gold.
class MaintenanceFallbackIcon : public QWidget {
public:
    MaintenanceFallbackIcon(qreal size, QWidget *parent = nullptr) : QWidget(parent), m_size(size) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        ui::IconGlyph{kScreenMaintenanceGlyph, m_size, ui::color::Gold.color()}.paint(p, QRectF(rect()));
    }

private:
    qreal m_size;
};

// A dark card around a column of views.
class MaintenanceCard : public QWidget {
public:
    explicit MaintenanceCard(QWidget *parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
        p.setBrush(ui::color::Surface.color());
        // Half a pixel in on each side, because the pen is centred on the path and the outer half
        // of a one-pixel outline would otherwise be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Dialog, ui::radius::Dialog);
    }
};

// Fallback for screens constructed without a timer source. The constructor reads it once, so it
// must be set before the screen is made and stay alive as long as that screen; it is not owned
// here.
TimerSource *g_screenTestTimers = nullptr;

QScrollArea *transparentScroll(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the wheel and drag still scroll
    scroll->setWidgetResizable(true);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    // Must come after setWidget(), which switches the content's background filling on. With it
    // left on, the content would cover the background drawn behind the scroll area.
    content->setAutoFillBackground(false);
    return scroll;
}

} // namespace

MaintenanceScreen::MaintenanceScreen(std::optional<MaintenanceFeature> feature, TimerSource *timers, QWidget *parent)
    : QWidget(parent), m_feature(feature), m_timers(timers ? timers : g_screenTestTimers)
{
    setAccessibleName(QStringLiteral("Manutenção"));
    auto *scope = new PopScope(this);
    // The whole application's page cannot be left by back; a feature's can.
    scope->setCanPop([this] { return m_feature.has_value() || !blocking(); });

    connect(&MaintenanceService::instance(), &MaintenanceService::changed, this, &MaintenanceScreen::redraw);
    const QPointer<MaintenanceScreen> self(this);
    m_ticker = this->timers().repeating(kTick, [self] {
        if (self)
            self->redraw();
    });
    // redraw() uses the title, summary and buttons without null checks, so a form has to exist
    // before the first signal or tick. The phone form serves until resizeEvent() knows the real
    // width.
    build(false);
}

MaintenanceScreen::~MaintenanceScreen() = default;

void MaintenanceScreen::setDefaultTimersForTests(TimerSource *timers)
{
    g_screenTestTimers = timers;
}

TimerSource &MaintenanceScreen::timers() const
{
    return m_timers ? *m_timers : TimerSource::system();
}

std::optional<MaintenanceWindow> MaintenanceScreen::blocking() const
{
    return MaintenanceService::instance().blockingWindow(m_feature);
}

QDateTime MaintenanceScreen::clockNow() const
{
    const MaintenanceService &service = MaintenanceService::instance();
    // Without a status there is no service time to count by, so the plain clock is used.
    return service.status() ? service.now() : Clock::now();
}

QString MaintenanceScreen::contactAddressOf(const std::optional<MaintenanceWindow> &window)
{
    if (window) {
        const QString address = window->contactEmail.trimmed();
        // A missing window, an empty address and a malformed one all end at the support address,
        // so the contact button does not offer an address that fails this check.
        if (identity::isValidEmail(address))
            return address;
    }
    return supportEmailAddress();
}

QString MaintenanceScreen::contactAddress() const
{
    return contactAddressOf(blocking());
}

QString MaintenanceScreen::title() const
{
    return m_title ? m_title->text() : QString();
}

QString MaintenanceScreen::summary() const
{
    return m_summary ? m_summary->text() : QString();
}

QString MaintenanceScreen::countdown() const
{
    // The card keeps its last texts while hidden, so a hidden card reports an empty string.
    // isHidden() looks at the card's own flag and so also works before the page is on screen, when
    // isVisible() would be false.
    return m_countdown && !m_countdown->isHidden() ? m_countdown->countdown() : QString();
}

QString MaintenanceScreen::clockLine() const
{
    return m_countdown && !m_countdown->isHidden() ? m_countdown->clockLine() : QString();
}

void MaintenanceScreen::build(bool desktop)
{
    // m_built lets the very first call through even if the requested form equals the starting
    // value of m_desktop. Later calls rebuild just when the width crosses the desktop limit.
    if (m_built && desktop == m_desktop)
        return;
    m_built = true;
    m_desktop = desktop;
    // Takes the whole previous form with it, so the pointers into it are stale from here on.
    // m_back and m_markdown are cleared because the new form may not create them, and the shown
    // body is forgotten so that redraw() puts an existing body into the new slot.
    delete m_root;
    m_root = nullptr;
    m_back = nullptr;
    m_markdown = nullptr;
    m_shownBody.reset();

    const Responsive rs = r(this);
    const bool whole = !m_feature;
    const QString contactLabel = QStringLiteral("Algo urgente? ") + contactAddress();

    // On a phone a feature's page with a space factor of 1.1 gets 140 * 1.1 = 154 pixels; the
    // whole application's page starts from 200 instead.
    const int animationHeight = desktop ? kDesktopAnimation
                                        : int(std::lround((whole ? kPhoneAnimationWhole : kPhoneAnimationFeature) * rs.space(1)));
    const qreal fallbackSize = desktop ? kDesktopFallbackIcon
                                       : (whole ? kPhoneFallbackWhole : kPhoneFallbackFeature) * rs.space(1);
    auto *lottie = FlexibleLottie::asset(QString::fromLatin1(kAnimationAsset), new MaintenanceFallbackIcon(fallbackSize),
                                         animationHeight, true);
    m_animationArea = new MaintenanceLongPressArea(lottie, timers());
    m_animationArea->setFixedHeight(animationHeight);
    // The long press merely asks: tryAdminBypass() in the service decides whether the exit opens.
    connect(m_animationArea, &MaintenanceLongPressArea::longPressed, this, &MaintenanceScreen::tryAdminExit);

    m_title = new ui::TextBlockView({}, desktop ? kMaintenanceDesktopTitleStyle : kPhoneTitleStyle, ui::color::TextPrimary.color());
    m_summary = new ui::TextBlockView({}, desktop ? kDesktopSummaryStyle : kPhoneSummaryStyle, ui::color::TextBody.color());
    if (!desktop) {
        m_title->setAlignment(Qt::AlignHCenter);
        m_summary->setAlignment(Qt::AlignHCenter);
    }
    m_countdown = new MaintenanceCountdownCard;
    m_retry = new MaintenanceButton(QStringLiteral("Tentar de novo"), kMaintenanceRefreshGlyph, MaintenanceButton::Look::primary);
    m_retry->setFullWidth(true);
    m_retry->setOnTap([this] { retry(); });
    m_contact = new MaintenanceButton(contactLabel, 0, MaintenanceButton::Look::text);
    m_contact->setOnTap([this] { openContact(); });
    // A fixed place in the layout, so redraw() can replace the Markdown view without disturbing
    // the order of its neighbours.
    auto *markdownSlot = new QWidget;
    m_markdownSlot = new QVBoxLayout(markdownSlot);
    m_markdownSlot->setContentsMargins(0, 0, 0, 0);

    // The widgets made above have no parent until a layout below takes them. Each one has to be
    // placed in both branches, or deleting m_root at the next rebuild would not free it.
    auto *root = new QWidget(this);
    m_root = root;
    auto *rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);

    const auto goBack = [this] { leave(); };
    if (desktop) {
        auto *page = new QWidget;
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(kScreenPadding * 2, kScreenPadding, kScreenPadding * 2, kScreenPadding);
        if (m_feature) {
            auto *back = new MaintenanceButton(QStringLiteral("Voltar"), kScreenBackGlyph, MaintenanceButton::Look::text);
            back->setOnTap(goBack);
            m_back = back;
            pageLayout->addWidget(back, 0, Qt::AlignLeft);
        }
        pageLayout->addStretch(1);
        auto *columns = new QWidget;
        auto *row = new QHBoxLayout(columns);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(kDesktopColumnGap);
        auto *left = new QVBoxLayout;
        left->setSpacing(ui::space::GapLarge);
        left->addWidget(m_animationArea);
        left->addWidget(m_title);
        left->addWidget(m_summary);
        left->addStretch(1);
        row->addLayout(left, 1);
        row->addWidget(new NoticeFadingDivider(ui::color::Gold.color()));
        auto *card = new MaintenanceCard;
        auto *right = new QVBoxLayout(card);
        right->setContentsMargins(ui::space::PaddingPanel, ui::space::PaddingPanel, ui::space::PaddingPanel,
                                  ui::space::PaddingPanel);
        right->setSpacing(ui::space::GapLarge);
        right->addWidget(m_countdown);
        right->addWidget(markdownSlot);
        // What redraw() shows or hides along with the body. Here it is the bare slot, since the
        // card also holds the countdown and the buttons; on the phone the card holds nothing else
        // and is toggled as a whole.
        m_markdownCard = markdownSlot;
        right->addWidget(m_retry);
        right->addWidget(m_contact, 0, Qt::AlignHCenter);
        row->addWidget(card, 1, Qt::AlignVCenter);
        pageLayout->addWidget(new CenteredBox(columns, [] { return double(kDesktopMaxWidth); }));
        pageLayout->addStretch(1);
        auto *background = new AnimatedGradientBackground(transparentScroll(page), kScreenGradientLoop);
        rootLayout->addWidget(background);
    } else {
        // The bar sits outside the scroll area, so back stays in reach while the text scrolls. The
        // desktop form has it inside the scrolled page.
        if (m_feature) {
            auto *bar = new QWidget;
            bar->setFixedHeight(kTopBarHeight);
            auto *barRow = new QHBoxLayout(bar);
            barRow->setContentsMargins(ui::space::Px4, 0, ui::space::Px4, 0);
            auto *back = new MaintenanceButton(QString(), kScreenBackGlyph, MaintenanceButton::Look::text);
            back->setAccessibleName(QStringLiteral("Voltar"));
            back->setOnTap(goBack);
            m_back = back;
            barRow->addWidget(back, 0, Qt::AlignLeft | Qt::AlignVCenter);
            barRow->addStretch(1);
            rootLayout->addWidget(bar);
        }
        auto *column = new QWidget;
        auto *col = new QVBoxLayout(column);
        col->setContentsMargins(0, kScreenPadding, 0, kScreenPadding);
        col->setSpacing(ui::space::GapLarge);
        col->addStretch(1);
        col->addWidget(m_animationArea);
        col->addWidget(m_title);
        col->addWidget(m_summary);
        col->addSpacing(ui::space::Px8);
        col->addWidget(m_countdown);
        auto *card = new MaintenanceCard;
        auto *cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(ui::space::PaddingCard + 2, ui::space::PaddingCard, ui::space::PaddingCard + 2,
                                       ui::space::PaddingCard);
        cardLayout->addWidget(markdownSlot);
        m_markdownCard = card;
        col->addWidget(card);
        col->addWidget(m_retry);
        col->addWidget(m_contact, 0, Qt::AlignHCenter);
        col->addStretch(1);
        auto *page = new QWidget;
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(kScreenPadding, 0, kScreenPadding, 0);
        pageLayout->addWidget(new CenteredBox(column, [] { return double(kPhoneMaxWidth); }));
        rootLayout->addWidget(transparentScroll(page), 1);
    }
    // No layout of the screen manages the root, so it gets its size by hand, here and in
    // resizeEvent(). It also needs show(), because a child added to a visible parent starts
    // hidden.
    m_root->setGeometry(rect());
    m_root->show();
    // Fills in the texts before the entrance starts, so the page does not fade in empty.
    redraw();
    ui::EntranceEffect::play(m_root, ui::EntranceSpec{.duration = kFadeIn, .fadeFrom = 0});
}

void MaintenanceScreen::redraw()
{
    // Read once, so title, countdown, body and contact address of one pass belong to the same
    // window.
    const auto current = blocking();
    // The flag stays set while the departure is pending, so further ticks and signals do not queue
    // another one.
    if (!current && !m_leaving) {
        m_leaving = true;
        // After the frame: the page is drawn once with its defaults, then left.
        const QPointer<MaintenanceScreen> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->leave();
        });
    }
    const bool whole = !m_feature;
    const QDateTime now = clockNow();
    // Stays empty for the whole application, which is how defaultTitle() is told that no single
    // feature is meant.
    QList<MaintenanceFeature> one;
    if (m_feature)
        one << *m_feature;
    // Only what changed is set again: the tick must repaint no more than the countdown.
    const QString title = current ? current->title : MaintenanceText::defaultTitle(one);
    const QString summary = current ? current->summary : MaintenanceText::defaultSummary(std::nullopt, whole);
    if (title != m_title->text())
        m_title->setText(title);
    if (summary != m_summary->text())
        m_summary->setText(summary);
    // Zero milliseconds left still counts. If the window goes on blocking after its planned end,
    // the time turns negative and the card is hidden rather than showing a negative countdown.
    const bool counting = current && current->timeUntilEnd(now) >= 0ms;
    if (counting)
        m_countdown->setTexts(MaintenanceText::countdown(current->timeUntilEnd(now)),
                              MaintenanceText::clock(current->endsAt) + QStringLiteral(" · horário de Brasília"));
    // Equal values mean the card is in the wrong state: hidden while counting, or shown while not.
    if (m_countdown->isHidden() == counting)
        m_countdown->setVisible(counting);

    const std::optional<QString> body = current ? current->bodyMd : std::nullopt;
    // Without this comparison each tick would destroy the Markdown view and create it again.
    if (body != m_shownBody) {
        m_shownBody = body;
        delete m_markdown;
        m_markdown = nullptr;
        if (body) {
            m_markdown = new AnnouncementMarkdownBody(*body, {}, kScreenMarkdownSize);
            m_markdownSlot->addWidget(m_markdown);
        }
        m_markdownCard->setVisible(body.has_value());
    }
    m_contact->setLabel(QStringLiteral("Algo urgente? ") + contactAddressOf(current));
    // Taken from m_checking on each pass, so a button newly made by build() during a running check
    // also appears busy.
    m_retry->setBusy(m_checking);
    m_retry->setLabel(m_checking ? QStringLiteral("Verificando...") : QStringLiteral("Tentar de novo"));

}

void MaintenanceScreen::retry()
{
    if (m_checking)
        return;
    // Set before redraw(), which reads it for the busy look, and before the coroutine starts, so a
    // second tap returns above.
    m_checking = true;
    redraw();
    fireAndForget(doRetry(), "maintenance retry");
}

QCoro::Task<> MaintenanceScreen::doRetry()
{
    const QPointer<MaintenanceScreen> self(this);
    // Copied into the coroutine, so the check after the wait uses the value from its start.
    const std::optional<MaintenanceFeature> feature = m_feature;
    bool failed = false;
    try {
        co_await MaintenanceService::instance().refresh(true, true);
    } catch (...) {
        // Only noted, not returned on: the window may have ended even though the refresh failed,
        // and then the page should still open.
        failed = true;
    }
    if (!self)
        co_return;
    if (!MaintenanceService::instance().blockingWindow(feature)) {
        // The start decides the route again.
        self->m_leaving = true;
        appRouter().go(QStringLiteral("/"));
    } else if (failed) {
        AppMessage::error(self, QStringLiteral("Não deu para verificar agora. Tente de novo em alguns segundos."));
    }
    // Checked again because go() may have destroyed the page.
    if (!self)
        co_return;
    self->m_checking = false;
    self->redraw();
    Q_EMIT self->retryFinished();
}

void MaintenanceScreen::tryAdminExit()
{
    fireAndForget(doAdminExit(), "maintenance admin exit");
}

QCoro::Task<> MaintenanceScreen::doAdminExit()
{
    const QPointer<MaintenanceScreen> self(this);
    const bool opened = co_await MaintenanceService::instance().tryAdminBypass();
    if (!self)
        co_return;
    if (opened) {
        // Told over the window: the page itself goes at once.
        AppMessage::success(self->window(), QStringLiteral("Saída de admin liberada até fechar o app."));
        // Set before navigating, so a redraw() set off on the way does not schedule leave() as
        // well.
        self->m_leaving = true;
        appRouter().go(QStringLiteral("/hoje"));
    }
    // If the navigation has already destroyed the page, no signal is sent.
    if (self)
        Q_EMIT self->adminExitFinished(opened);
}

void MaintenanceScreen::leave()
{
    // Only the page on top leaves; one kept below looks again when it is shown.
    if (!isVisible()) {
        // Left set, the flag would keep the redraw() in showEvent() from scheduling the departure,
        // and the page would stay although nothing blocks.
        m_leaving = false;
        return;
    }
    popOrGo(appRouter(), QStringLiteral("/hoje"));
}

void MaintenanceScreen::openContact()
{
    try {
        openURL(QStringLiteral("mailto:") + contactAddress());
    } catch (...) {
        // Nothing opened: the address stays on the page to copy.
    }
}

void MaintenanceScreen::resizeEvent(QResizeEvent *)
{
    // Called for each resize; build() returns at once unless the form changes. A width of exactly
    // kDesktopFrom already gets the desktop form.
    build(width() >= kDesktopFrom);
    if (m_root)
        m_root->setGeometry(rect());
}

void MaintenanceScreen::showEvent(QShowEvent *)
{
    // The state may have changed while the page was covered, so it is brought up to date without
    // waiting for the next tick.
    redraw();
}

void MaintenanceScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
}

} // namespace kelvra

#include "moc_maintenance_screen.cpp"
