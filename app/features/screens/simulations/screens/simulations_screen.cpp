#include "features/screens/simulations/screens/simulations_screen.h"

#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/custom_app_bar.h"
#include "features/screens/simulations/screens/simulations_desktop_screen.h"
#include "features/screens/simulations/screens/simulations_mobile_screen.h"
#include "features/screens/simulations/widgets/home/sim_home_actions.h"
#include "platform/async/async.h"
#include "platform/ui/tokens.h"

#include <QGuiApplication>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

SimulationsScreen::SimulationsScreen(std::optional<SimulationsHomeController::Options> options, QWidget *parent) : QWidget(parent)
{
    m_ctrl = options ? new SimulationsHomeController(std::move(*options), this) : new SimulationsHomeController(this);
    setAccessibleName(QStringLiteral("Simulados"));

    CustomAppBarOptions bar;
    bar.title = QStringLiteral("Simulados");
    bar.showBack = true;
    bar.showAiButton = true;
    bar.featureIcon = kFeatureGlyph;
    bar.desktopActions = {DesktopAppBarAction{kDashboardGlyph, QStringLiteral("Dashboard"),
                                              [this] { fireAndForget(SimHomeActions::dashboard(this), "hub dashboard"); }},
                          DesktopAppBarAction{kRefreshGlyph, QStringLiteral("Atualizar"), [this] {
                                                  if (m_ctrl)
                                                      fireAndForget(m_ctrl->load(true), "hub refresh");
                                              }}};
    auto *dashboard = new AppBarIconButton(kDashboardGlyph, QStringLiteral("Dashboard de desempenho"));
    dashboard->setCursor(Qt::PointingHandCursor);
    dashboard->onPressed = [this] { fireAndForget(SimHomeActions::dashboard(this), "hub dashboard"); };
    bar.actions = {dashboard};
    m_appBar = new CustomAppBar(std::move(bar));

    m_mobile = new SimulationsMobileScreen(m_ctrl);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(m_appBar);
    col->addWidget(m_mobile, 1);

    // Only the return to the front counts; the other states change nothing.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && m_ctrl)
            m_ctrl->onResumed();
    });
}

SimulationsScreen::~SimulationsScreen()
{
    // The bodies read the controller: they go first, then the controller stops notifying.
    delete m_mobile;
    delete m_desktopBody;
    if (m_ctrl)
        m_ctrl->dispose();
}

void SimulationsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    chooseBody();
}

void SimulationsScreen::chooseBody()
{
    m_desktop = width() >= kDesktopBody;
    if (m_desktop && !m_desktopBody) {
        m_desktopBody = new SimulationsDesktopScreen(m_ctrl);
        static_cast<QVBoxLayout *>(layout())->addWidget(m_desktopBody, 1);
    }
    m_mobile->setVisible(!m_desktop);
    if (m_desktopBody)
        m_desktopBody->setVisible(m_desktop);
}

void SimulationsScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
}

} // namespace kelvra

#include "moc_simulations_screen.cpp"
