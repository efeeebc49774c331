/*
 * Prepares the cycle home's app bar and hosts it in a widget that keeps its desktop actions
 * current. The callbacks handed in are copied into the phone and desktop buttons, while the
 * desktop actions come from a function that is asked again each time either controller signals a
 * change. The bar's height is read once, after the bar is built with its first actions, and the
 * size hint repeats it from then on, so new actions do not alter the reported height.
 */
#include "features/screens/study_cycle/screens/cycle_screen_app_bar.h"

#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/custom_app_bar.h"
#include "platform/ui/tokens.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr char32_t kBarCycleGlyph = 0xE54A;
constexpr char32_t kBarProgressGlyph = 0xE2A3; // chart-column
constexpr char32_t kBarMoreGlyph = 0xE0B7;     // ellipsis-vertical
constexpr char32_t kBarWindowsGlyph = 0xE087;  // clock
constexpr char32_t kBarNewGlyph = 0xE13D;      // plus
constexpr ui::Rgba kBarGold{0xFFECC855};

// The button is returned without a parent, so the caller must give it to a layout or to the bar
// options.
AppBarIconButton *barButton(char32_t glyph, const QString &tooltip, std::function<void()> onPressed)
{
    auto *button = new AppBarIconButton(glyph, tooltip);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(tooltip);
    button->onPressed = std::move(onPressed);
    return button;
}

} // namespace

CustomAppBarOptions cycleAppBarOptions(const CycleAppBarCallbacks &callbacks)
{
    CustomAppBarOptions bar;
    bar.title = QStringLiteral("Ciclo de Estudos");
    bar.showBack = true;
    bar.showAiButton = true;
    bar.featureIcon = kBarCycleGlyph;
    bar.featureIconColor = kBarGold.color();
    auto *phoneActions = new QWidget;
    auto *row = new QHBoxLayout(phoneActions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(barButton(kBarProgressGlyph, QStringLiteral("Progresso"), callbacks.dashboard));
    AppBarIconButton *more = barButton(kBarMoreGlyph, QStringLiteral("Menu do ciclo"), {});
    // The handler copies the menu callback alone, since callbacks is a reference that may be gone
    // by the time of a press. The button can be captured raw because the handler is stored in that
    // same button.
    const auto menu = callbacks.menu;
    more->onPressed = [menu, more] {
        if (menu)
            menu(more, false);
    };
    row->addWidget(more);
    bar.actions = {phoneActions};
    AppBarIconButton *trailing = barButton(kBarMoreGlyph, QStringLiteral("Mais opções"), {});
    trailing->onPressed = [menu, trailing] {
        if (menu)
            menu(trailing, true);
    };
    bar.desktopTrailing = trailing;
    return bar;
}

QList<DesktopAppBarAction> cycleDesktopActions(const CycleAppBarCallbacks &callbacks, bool busy)
{
    // While busy, the third action gets an empty function instead of the create callback; the
    // other two keep theirs.
    return {DesktopAppBarAction{kBarProgressGlyph, QStringLiteral("Progresso"), callbacks.dashboard},
            DesktopAppBarAction{kBarWindowsGlyph, QStringLiteral("Horários"), callbacks.windows},
            DesktopAppBarAction{kBarNewGlyph, QStringLiteral("Novo ciclo"), busy ? std::function<void()>() : callbacks.create}};
}

CycleListenableAppBar::CycleListenableAppBar(StudyCycleController *cycle, StudyBlockController *blocks, CustomAppBarOptions options, std::function<QList<DesktopAppBarAction>()> desktopActions,
                                             QWidget *parent)
    : QWidget(parent), m_desktopActions(std::move(desktopActions))
{
    // The first actions go in before the options are moved into the bar, so the function must be
    // callable, and whatever it reads must be set up, before this constructor runs.
    options.desktopActions = m_desktopActions();
    m_bar = new CustomAppBar(std::move(options));
    m_height = m_bar->preferredHeight();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_bar);
    // Either controller may be null; its changes are then not followed.
    if (cycle)
        connect(cycle, &StudyCycleController::changed, this, &CycleListenableAppBar::follow);
    if (blocks)
        connect(blocks, &StudyBlockController::changed, this, &CycleListenableAppBar::follow);
}

QSize CycleListenableAppBar::sizeHint() const
{
    return {m_bar->sizeHint().width(), m_height};
}

void CycleListenableAppBar::follow()
{
    // Only the desktop actions depend on the controllers; the rest of the bar stays.
    m_bar->setDesktopActions(m_desktopActions());
}

} // namespace kelvra

#include "moc_cycle_screen_app_bar.cpp"
