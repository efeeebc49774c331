#pragma once
// The simulations hub at "/simulations": the app bar ("Simulados", with "Dashboard" and
// "Atualizar" on the desktop bar, the dashboard icon on the compact one) over the hub's
// body. The screen owns the hub controller, made with the screen and disposed with it
// (later replies change nothing), and reloads it when the application comes back to
// the front (the controller's 30 s rule keeps a desktop's window switches quiet). The
// body is chosen by the width it is given: from 980 the desktop arrangement, below it the
// phone column. Both bodies read the one controller, so a resize across 980 keeps its
// pages and sends nothing.

#include "features/screens/simulations/controllers/simulations_home_controller.h"

#include <QPointer>
#include <QWidget>
#include <optional>

namespace kelvra {

class CustomAppBar;
class SimulationsDesktopScreen;
class SimulationsMobileScreen;

class SimulationsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopBody = 980;
    static constexpr char32_t kFeatureGlyph = 58501;
    static constexpr char32_t kDashboardGlyph = 57448;
    static constexpr char32_t kRefreshGlyph = 57668;

    // Tests give the controller's clock and statistics; the route uses the defaults.
    explicit SimulationsScreen(std::optional<SimulationsHomeController::Options> options = std::nullopt, QWidget *parent = nullptr);
    ~SimulationsScreen() override;

    [[nodiscard]] SimulationsHomeController *controller() const { return m_ctrl; }
    [[nodiscard]] CustomAppBar *appBar() const { return m_appBar; }
    [[nodiscard]] SimulationsMobileScreen *mobileBody() const { return m_mobile; }
    // Made the first time the width asks for it.
    [[nodiscard]] SimulationsDesktopScreen *desktopBody() const { return m_desktopBody; }
    // Whether the body's width asks for the desktop arrangement.
    [[nodiscard]] bool usesDesktopLayout() const { return m_desktop; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void chooseBody();

    QPointer<SimulationsHomeController> m_ctrl;
    CustomAppBar *m_appBar = nullptr;
    SimulationsMobileScreen *m_mobile = nullptr;
    SimulationsDesktopScreen *m_desktopBody = nullptr;
    bool m_desktop = false;
};

} // namespace kelvra
