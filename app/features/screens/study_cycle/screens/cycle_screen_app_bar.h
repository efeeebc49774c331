#pragma once
// The cycle home's app bar slot: a CustomAppBar ("Ciclo de Estudos", the cycle icon in
// gold on the desktop feature bar) that follows both controllers, so the desktop "Novo
// ciclo" action is disabled while the cycle controller is busy. Its height is taken once
// from the bar built with the screen.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

class CustomAppBar;
class StudyBlockController;
class StudyCycleController;
struct CustomAppBarOptions;
struct DesktopAppBarAction;

// What the bar's buttons do; menu opens the phone (false) or desktop (true) menu under
// the button pressed.
struct CycleAppBarCallbacks {
    std::function<void()> dashboard{};
    std::function<void()> windows{};
    std::function<void()> create{};
    std::function<void(QWidget *button, bool desktop)> menu{};
};

// "Ciclo de Estudos" with back and the AI button; on phones "Progresso" and the menu
// button; on the feature bar the menu "Mais opções" and the desktop actions.
[[nodiscard]] CustomAppBarOptions cycleAppBarOptions(const CycleAppBarCallbacks &callbacks);
// "Progresso", "Horários" and "Novo ciclo", the last disabled while busy.
[[nodiscard]] QList<DesktopAppBarAction> cycleDesktopActions(const CycleAppBarCallbacks &callbacks, bool busy);

class CycleListenableAppBar : public QWidget {
    Q_OBJECT
public:
    // desktopActions gives the feature bar's actions for the controllers' state of the moment.
    CycleListenableAppBar(StudyCycleController *cycle, StudyBlockController *blocks, CustomAppBarOptions options,
                          std::function<QList<DesktopAppBarAction>()> desktopActions, QWidget *parent = nullptr);

    [[nodiscard]] CustomAppBar *bar() const { return m_bar; }
    [[nodiscard]] QSize sizeHint() const override;

private:
    void follow();

    std::function<QList<DesktopAppBarAction>()> m_desktopActions;
    CustomAppBar *m_bar = nullptr;
    int m_height = 0;
};

} // namespace kelvra
