#pragma once
// The new-simulation screen ("Novo simulado"): solo or group room, olympiad or ENEM, a
// mode and the settings, then the room is created and the lobby replaces this page.
// The screen owns exactly one SimulationConfigController at a time and listens to it
// while open; a switch of olympiad/ENEM disposes of the current one and makes a new
// one that keeps the solo flag and the mode (every other choice starts again). The
// switch is locked while a creation runs, so no room is made that this screen would
// never open. After a notification that holds a created room the screen stops
// listening and, once the frame is drawn, goes to "/simulations/room/<id>"; a creation
// error is shown once, after the frame, and then cleared ("already_in_active_simulation"
// as a warning that leads to "/simulations").

#include "features/screens/simulations/controllers/simulation_config_controller.h"
#include "features/screens/simulations/models/simulation_mode.h"
#include "features/screens/simulations/models/simulation_type.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QScrollArea;

namespace kelvra {

class ConfigCreateButton;
class CustomAppBar;
class SimulationConfigForm;
class TimerSource;

class SimulationConfigScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 1024;
    static constexpr int kFormMaxWidth = 700;
    static constexpr int kBarButtonMaxWidth = 652;
    static constexpr char32_t kFeatureGlyph = 0xE081; // circle-plus

    // timers: the controller's recount clock (tests give a manual one); null: the app's.
    SimulationConfigScreen(bool solo, SimulationType type, SimulationMode mode = SimulationMode::classic,
                           std::optional<QString> rivalId = std::nullopt, std::optional<QString> rivalName = std::nullopt,
                           TimerSource *timers = nullptr, QWidget *parent = nullptr);
    ~SimulationConfigScreen() override;

    [[nodiscard]] SimulationType type() const { return m_type; }
    [[nodiscard]] SimulationConfigController *controller() const { return m_ctrl; }
    [[nodiscard]] SimulationConfigForm *form() const { return m_form; }
    [[nodiscard]] ConfigCreateButton *createButton() const { return m_create; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }

    // The olympiad/ENEM switch; nothing while a creation runs or for the same type.
    void switchType(SimulationType type);
    void onCreatePressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    SimulationConfigController *newController(bool solo, SimulationMode mode);
    void releaseController();
    void onUpdate();
    void refreshBar();
    void showCreateError();
    void go(const QString &location);
    void applyLayout();

    SimulationType m_type;
    std::optional<QString> m_rivalId;
    TimerSource *m_timers;
    QPointer<SimulationConfigController> m_ctrl;
    bool m_errorPending = false;
    CustomAppBar *m_appBar = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_formHost = nullptr;
    SimulationConfigForm *m_form = nullptr;
    QWidget *m_bar = nullptr;
    ConfigCreateButton *m_create = nullptr;
};

} // namespace kelvra
