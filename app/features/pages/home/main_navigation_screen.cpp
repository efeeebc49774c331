/*
 * Hosts the home tabs: a page is built the first time its index becomes current, placed in the tab
 * area and then kept hidden while another is shown. Tab changes arrive from the router through
 * setTabIndex or from the user through onDestinationSelected; both go through makeCurrent and
 * playFade and start the entry dialogs again, but only the second also moves the router.
 * makeCurrent brings pages, geometry, navigation frame and app bar into step with m_current. It
 * uses the area, the veil and the navigation, so the constructor has to create all three before
 * calling it.
 */
#include "features/pages/home/main_navigation_screen.h"

#include "core/motion/app_motion.h"
#include "core/motion/debug_unlock.h"
#include "features/pages/debug/debug_screen.h"
#include "core/services/notification_service.h"
#include "core/user/services/user_profile_service.h"
#include "core/widgets/custom_app_bar.h"
#include "features/pages/home/adaptive_navigation.h"
#include "features/pages/home/entry_dialog_chain.h"
#include "core/router/home_routes.h"
#include "core/widgets/command_palette.h"
#include "core/widgets/glyph_button.h"
#include "features/pages/liga/screens/liga_screen.h"
#include "features/pages/practice/screens/practice_screen.h"
#include "features/pages/today/screens/today_screen.h"
#include "features/user/profile/screens/profile_screen.h"
#include "platform/async/async.h"
#include "platform/ui/tokens.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>

namespace kelvra {

namespace {
constexpr char32_t kSettingsGlyph = 0xE154;
constexpr char32_t kEditGlyph = 0xE1F9; // pencil: the outlined edit icon
constexpr int kActionGap = 4;

// Shared by every screen; while it is empty, makeCurrent falls back to defaultTab. Replacing it
// affects only pages built afterwards, as built ones stay in their slots.
MainNavigationScreen::TabFactory g_tabFactory;

// Returns a page without a parent; makeCurrent gives it the tab area as parent, which then owns
// it.
QWidget *defaultTab(int index)
{
    switch (index) {
    case 0: return new TodayScreen(true);
    case 1: return new PracticeScreen();
    case 2: return new LigaScreen();
    case MainNavigationScreen::kProfileTab: return new ProfileScreen();
    default: return new DebugScreen();
    }
}

// The tab area: every mounted page fills it; only the current one is visible, the others
// stay hidden with their state.
class TabArea : public QWidget {
public:
    // The callback runs layoutTabs, which reads both m_area and m_veil, so the area must not
    // receive a resize event before the constructor has set the two.
    explicit TabArea(std::function<void()> onResize, QWidget *parent = nullptr)
        : QWidget(parent), m_onResize(std::move(onResize))
    {
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void resizeEvent(QResizeEvent *) override { m_onResize(); }

private:
    std::function<void()> m_onResize;
};

// The tab area drawn at the fade's opacity, over the page background it lies on: a veil
// of that background, (1 − opacity) strong, above the pages. Unlike a graphics effect
// it leaves the pages painting straight to the window, so a frame costs what the page
// costs.
class FadeVeil : public QWidget {
public:
    FadeVeil(const ui::ValueAnimation *fade, QWidget *parent) : QWidget(parent), m_fade(fade)
    {
        // Clicks pass through to the page below, so a tab can be used while it is still fading in.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // At a fade value of 0.25 the background is laid over the page at 0.75; at 1 the veil
        // would be fully transparent.
        p.fillRect(rect(), ui::color::PageBackground.withAlpha(1 - m_fade->value()).color());
    }

private:
    const ui::ValueAnimation *m_fade;
};

// An app bar action followed by its 4 px gap.
class GapAfter : public QWidget {
public:
    // Takes over the child and fixes its own size from the child's size at this moment, so the
    // child must already have its final size: one 40 px wide gives a widget of 44 px.
    explicit GapAfter(QWidget *child)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        child->setParent(this);
        child->move(0, 0);
        setFixedSize(child->width() + kActionGap, child->height());
    }
    [[nodiscard]] QSize sizeHint() const override { return size(); }
};
} // namespace

MainNavigationScreen::MainNavigationScreen(int tabIndex, QWidget *parent)
    : QWidget(parent), m_current(clampIndex(tabIndex))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Início"));
    m_area = new TabArea([this] { layoutTabs(); });
    m_veil = new FadeVeil(&m_fade, m_area);
    m_navigation = new AdaptiveNavigation(m_area, m_current, [this](int index) { onDestinationSelected(index); }, this);
    // The profile bar belongs to the phone form alone, so a change of form can add or remove it
    // without any tab change.
    connect(m_navigation, &AdaptiveNavigation::formChanged, this, &MainNavigationScreen::refreshAppBar);
    // m_current already holds this index, but the call is still needed to build and show the first
    // page. No fade is played, so the opacity stays at its initial 1.
    makeCurrent(m_current);
    refreshAppBar();

    const auto shortcut = [this](const QKeySequence &keys, std::function<void()> action) {
        auto *s = new QShortcut(keys, this);
        // Answers only while the focus is on this widget or inside it, which is why showEvent
        // takes care of the focus.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        s->setAutoRepeat(true);
        connect(s, &QShortcut::activated, this, std::move(action));
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_K), [this] { openPalette(); });
    shortcut(QKeySequence(Qt::META | Qt::Key_K), [this] { openPalette(); });
    // Indices 0 to 3 map to Alt+1 to Alt+4; the debug tab, index 4, gets no shortcut.
    for (int i = 0; i <= kProfileTab; ++i)
        shortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + i)), [this, i] { onDestinationSelected(i); });

    connect(&UserProfileService::instance(), &UserProfileService::changed, this,
            &MainNavigationScreen::refreshEditButton);
    // The chain is given a function rather than a number, so it reads the tab that is current when
    // it asks.
    m_chain = new EntryDialogChain(this, [this] { return m_current; });
    m_chain->start();
}

MainNavigationScreen::~MainNavigationScreen() = default;

CustomAppBar *MainNavigationScreen::profileAppBar() const
{
    return m_profileBar;
}

int MainNavigationScreen::highestAllowedIndex()
{
    return DebugUnlock::instance().unlocked() ? kDebugTab : kProfileTab;
}

// While the debug tab is locked, 4 becomes 3; a negative index becomes 0.
int MainNavigationScreen::clampIndex(int index)
{
    return std::clamp(index, 0, highestAllowedIndex());
}

void MainNavigationScreen::setTabFactoryForTests(TabFactory factory)
{
    g_tabFactory = std::move(factory);
}

QWidget *MainNavigationScreen::tabPage(int index) const
{
    if (index < 0 || index >= kTabCount)
        return nullptr;
    return m_tabs.at(std::size_t(index));
}

// Clamping comes before the comparison, so asking for the locked debug tab while on the profile
// tab changes nothing. If the navigation in onDestinationSelected leads back here, the index is
// already current and the early return prevents a second fade and dialog run.
void MainNavigationScreen::setTabIndex(int index)
{
    const int clamped = clampIndex(index);
    if (clamped == m_current)
        return;
    makeCurrent(clamped);
    playFade();
    m_chain->start();
}

// An index outside the tabs is ignored here, not clamped. The tab is switched before the router is
// told, so a call coming back through setTabIndex finds nothing left to do.
void MainNavigationScreen::onDestinationSelected(int index)
{
    if (index == m_current || index < 0 || index >= kTabCount)
        return;
    makeCurrent(index);
    playFade();
    // Desktop systems have no selection haptic; the feedback is the change itself.
    goFrom(this, homeTabPath(index));
    m_chain->start();
}

// The index must lie within 0 to kTabCount - 1, since at() throws otherwise. Slots are QPointers:
// a page deleted elsewhere leaves its slot null and is built afresh on the next visit.
void MainNavigationScreen::makeCurrent(int index)
{
    m_current = index;
    auto &slot = m_tabs.at(std::size_t(index));
    if (!slot) {
        QWidget *page = g_tabFactory ? g_tabFactory(index) : defaultTab(index);
        page->setParent(m_area);
        slot = page;
    }
    for (int i = 0; i < kTabCount; ++i) {
        QWidget *page = m_tabs.at(std::size_t(i));
        if (!page)
            continue;
        // Written before the visibility changes, so a page's show or hide handler already reads
        // the new value.
        page->setProperty(kTabActiveProperty, i == index);
        page->setVisible(i == index);
    }
    layoutTabs();
    m_navigation->setCurrentIndex(index);
    refreshAppBar();
}

void MainNavigationScreen::layoutTabs()
{
    // Hidden pages are sized when they are shown (makeCurrent lays out after showing):
    // resize events held by hidden widgets are handed out with updates off on a render.
    for (const QPointer<QWidget> &page : m_tabs) {
        if (page && !page->isHidden())
            page->setGeometry(m_area->rect());
    }
    // The veil is sized even while hidden, so playFade can show it without a layout pass.
    m_veil->setGeometry(m_area->rect());
}

void MainNavigationScreen::playFade()
{
    if (AppMotion::isReduced()) {
        // Also ends a fade that was already under way, leaving the opacity at its resting value.
        m_fade.jumpTo(1);
        m_veil->hide();
        return;
    }
    m_veil->show();
    // A page built after the veil is stacked above it as the newer sibling; without raising, its
    // first fade would not be seen.
    m_veil->raise();
    // Each tick repaints the veil. The curve is linear: 40 ms into the 160 the value is 0.25.
    m_fade.start([this] { m_veil->update(); }, 0, 1, kFade,
                 {.easing = QEasingCurve::Linear, .onFinished = [this] { m_veil->hide(); }});
}

void MainNavigationScreen::openPalette()
{
    fireAndForget(CommandPalette::show(this), "command palette");
}

// The bar is built on first need and reused as long as it exists; m_profileBar turns null if the
// bar is deleted, and the next call then builds another.
void MainNavigationScreen::refreshAppBar()
{
    const bool phone = m_navigation->form() == AdaptiveNavigation::Form::Phone;
    if (phone && m_current == kProfileTab)
        m_navigation->setAppBar(m_profileBar ? m_profileBar.data() : buildAppBar());
    else
        m_navigation->setAppBar(nullptr);
}

CustomAppBar *MainNavigationScreen::buildAppBar()
{
    auto *settings = new GlyphButton(kSettingsGlyph, QStringLiteral("Configurações"), GlyphButton::appBarStyle());
    settings->setOnTap([this] { pushFrom(this, QString::fromLatin1(kConfigLocation)); });
    auto *edit = new GlyphButton(kEditGlyph, QStringLiteral("Editar perfil"), GlyphButton::appBarStyle());
    edit->setOnTap([this] {
        // Looked up again at the tap, because the cached profile may have changed since the button
        // was enabled.
        const auto &profile = UserProfileService::instance().cachedProfile();
        if (profile && !profile->username.isEmpty())
            pushFrom(this, QStringLiteral("/profile/") + profile->username + QStringLiteral("/edit"));
    });
    m_editButton = edit;

    CustomAppBarOptions options;
    options.title = QStringLiteral("Você");
    options.showBack = false;
    options.showAiButton = false;
    options.titlePadding = QMargins();
    options.bottomBorder = true;
    options.titleStyle = [](const QWidget *) {
        return AppBarTitleStyle{.text = ui::TextStyle{22, ui::FontWeight::ExtraBold, -0.3}, .color = Qt::white};
    };
    options.actions = {new GapAfter(settings), new GapAfter(edit)};
    m_profileBar = new CustomAppBar(std::move(options));
    // Sets the starting state, as no change signal need follow. It works through m_editButton,
    // which therefore has to be assigned first.
    refreshEditButton();
    return m_profileBar;
}

void MainNavigationScreen::refreshEditButton()
{
    // The profile can change before the bar was ever built, or after its button is gone.
    if (!m_editButton)
        return;
    const auto &profile = UserProfileService::instance().cachedProfile();
    m_editButton->setEnabled(profile && !profile->username.isEmpty());
}

// Only the frame is sized here; the pages follow when the tab area gets its own resize event.
void MainNavigationScreen::resizeEvent(QResizeEvent *)
{
    m_navigation->setGeometry(rect());
}

void MainNavigationScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The tab shortcuts answer only while the focus is inside the shell: a page popped off it
    // (the settings, with their focusable rows) takes the focus with it, so take it back.
    const QWidget *focused = QApplication::focusWidget();
    // Tested before m_focusedOnce is set below, so the first show takes only the second branch.
    // Focus already inside the shell, such as in a field of the current tab, is left where it is.
    if (m_focusedOnce && (!focused || (focused != this && !isAncestorOf(focused))))
        setFocus(Qt::OtherFocusReason);
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        setFocus(Qt::OtherFocusReason);
        // After the first frame; the service asks at most once per installation.
        QTimer::singleShot(0, this, [] {
            fireAndForget(NotificationService::instance().requestPermissions(), "notification permission");
        });
    }
}

} // namespace kelvra

#include "moc_main_navigation_screen.cpp"
