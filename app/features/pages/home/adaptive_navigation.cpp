/*
 * Keeps one page widget in place while swapping the navigation around it. relayout() compares the
 * window width with the thresholds, deletes the frame that no longer fits, creates the other with
 * the stored index and sets the geometry; resizing, showing and a new app bar all lead there. The
 * page is a child of this widget and not of a frame, so deleting a frame leaves it alone. The
 * frames receive m_onSelected to report a chosen destination to the owner.
 */
#include "features/pages/home/adaptive_navigation.h"

#include "core/motion/debug_unlock.h"
#include "features/pages/home/custom_bottom_nav_bar.h"
#include "features/pages/home/desktop_layout.h"

namespace kelvra {

namespace {
constexpr int kDebugTab = 4;
} // namespace

AdaptiveNavigation::AdaptiveNavigation(QWidget *pageArea, int currentIndex,
                                       std::function<void(int)> onDestinationSelected, QWidget *parent)
    : QWidget(parent), m_page(pageArea), m_current(currentIndex), m_onSelected(std::move(onDestinationSelected)),
      m_form(formFor(0))
{
    setAttribute(Qt::WA_NoSystemBackground);
    m_page->setParent(this);
    connect(&DebugUnlock::instance(), &DebugUnlock::unlockedChanged, this, &AdaptiveNavigation::refreshItems);
    // Set before relayout(), so the first pass finds no change and construction emits no
    // formChanged.
    m_form = formFor(windowWidth());
    relayout();
}

QList<NavItemModel> AdaptiveNavigation::navigationItems()
{
    QList<NavItemModel> items{
        {0xE178, QStringLiteral("Hoje"), 0},
        {0xE3A1, QStringLiteral("Praticar"), 1},
        {0xE373, QStringLiteral("Liga"), 2},
        {0xE19F, QStringLiteral("Você"), 3},
    };
    if (DebugUnlock::instance().unlocked())
        items.append({0xE20C, QStringLiteral("Debug"), kDebugTab});
    return items;
}

AdaptiveNavigation::Form AdaptiveNavigation::formFor(int windowWidth)
{
    if (windowWidth >= kExpandedRailFrom)
        return Form::ExpandedRail;
    if (windowWidth >= kDesktopFrom)
        return Form::CompactRail;
    return Form::Phone;
}

CustomBottomNavBar *AdaptiveNavigation::bottomBar() const
{
    return m_bottomBar;
}

DesktopLayout *AdaptiveNavigation::desktopLayout() const
{
    return m_desktop;
}

int AdaptiveNavigation::windowWidth() const
{
    return window() ? window()->width() : width();
}

int AdaptiveNavigation::windowHeight() const
{
    return window() ? window()->height() : height();
}

void AdaptiveNavigation::setCurrentIndex(int index)
{
    if (index == m_current)
        return;
    // Stored here as well as in the frame, because relayout() passes it to the next frame it
    // creates.
    m_current = index;
    if (m_bottomBar)
        m_bottomBar->setCurrentIndex(index);
    if (m_desktop)
        m_desktop->setCurrentIndex(index);
}

void AdaptiveNavigation::setAppBar(QWidget *appBar)
{
    if (appBar == m_appBar)
        return;
    if (m_appBar)
        m_appBar->hide();
    m_appBar = appBar;
    // setParent() hides a widget, and relayout() shows it again only in the phone form. The former
    // bar stays behind as a hidden child and is not deleted.
    if (m_appBar)
        m_appBar->setParent(this);
    relayout();
}

void AdaptiveNavigation::refreshItems()
{
    const QList<NavItemModel> items = navigationItems();
    if (m_bottomBar)
        m_bottomBar->setItems(items);
    if (m_desktop)
        m_desktop->setItems(items);
}

void AdaptiveNavigation::resizeEvent(QResizeEvent *)
{
    relayout();
}

void AdaptiveNavigation::showEvent(QShowEvent *)
{
    // The window may have been resized before this page joined it.
    relayout();
}

void AdaptiveNavigation::relayout()
{
    const Form form = formFor(windowWidth());
    const bool formChanged = form != m_form;
    m_form = form;
    if (form == Form::Phone) {
        // The delete is immediate and clears the QPointer, so later tests of m_desktop see null.
        if (m_desktop)
            delete m_desktop.data();
        if (!m_bottomBar) {
            m_bottomBar = new CustomBottomNavBar(navigationItems(), m_current, m_onSelected, this);
            m_bottomBar->show();
        }
        const int barHeight = CustomBottomNavBar::heightFor(windowHeight());
        int top = 0;
        if (m_appBar) {
            const int h = m_appBar->sizeHint().height();
            m_appBar->setGeometry(0, 0, width(), h);
            m_appBar->show();
            m_appBar->raise();
            top = h;
        }
        // When this widget fills an 800 px window, a 56 px app bar and the 62 px bottom bar leave
        // the page 682 px. In a very low window the difference turns negative, so it is held at 0.
        m_page->setGeometry(0, top, width(), std::max(0, height() - top - barHeight));
        m_bottomBar->setGeometry(0, height() - barHeight, width(), barHeight);
        m_bottomBar->raise();
    } else {
        if (m_bottomBar)
            delete m_bottomBar.data();
        if (m_appBar)
            m_appBar->hide();
        const bool expanded = form == Form::ExpandedRail;
        if (!m_desktop) {
            m_desktop = new DesktopLayout(navigationItems(), m_current, expanded, m_onSelected, this);
            connect(m_desktop, &DesktopLayout::pageRectChanged, this, [this] {
                if (m_desktop)
                    m_page->setGeometry(m_desktop->pageRect());
            });
            m_desktop->show();
            // The layout covers the whole widget and is a sibling of the page, so it has to lie
            // below the page in the stacking order.
            m_desktop->lower();
        }
        m_desktop->setExpanded(expanded);
        m_desktop->setGeometry(rect());
        m_page->setGeometry(m_desktop->pageRect());
    }
    // Emitted last, when the new frame and the page are in place. The this-> is needed because the
    // local bool hides the signal's name.
    if (formChanged)
        Q_EMIT this->formChanged(form);
}

} // namespace kelvra

#include "moc_adaptive_navigation.cpp"
