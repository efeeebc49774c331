/*
 * Hosts the simulation form in a scroll area between an app bar and a create button, and owns the
 * controller behind them. Choices in the form change the controller, whose changed signal runs
 * onUpdate() to redraw the form and the button, or to leave for the new room once one has been
 * created. Switching the type discards the controller and builds another, so newController() and
 * releaseController() are the two places where its lifetime is handled. Navigation and error
 * messages that follow from a signal are queued, so they run after the emission has returned.
 */
#include "features/screens/simulations/screens/simulation_config_screen.h"

#include "core/utils/responsive.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "features/screens/simulations/controllers/simulation_config_controller.h"
#include "features/screens/simulations/models/simulation_error_message.h"
#include "features/screens/simulations/screens/simulation_config_form.h"
#include "features/screens/simulations/widgets/config/config_create_button.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPalette>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kConfigPhoneInset = ui::space::Px16;
constexpr int kConfigDesktopInset = ui::space::Px24;
constexpr int kConfigBarPad = ui::space::Px12;
const char kActiveSimulationCode[] = "already_in_active_simulation";
} // namespace

// The rival's id is kept because each new controller needs it, while the name goes only to the
// form. The controller comes last: drawing its state needs the form and the button to exist. That
// first drawing is done by direct calls and does not wait for a changed signal.
SimulationConfigScreen::SimulationConfigScreen(bool solo, SimulationType type, SimulationMode mode, std::optional<QString> rivalId,
                                               std::optional<QString> rivalName, TimerSource *timers, QWidget *parent)
    : QWidget(parent), m_type(type), m_rivalId(std::move(rivalId)), m_timers(timers)
{
    setAccessibleName(QStringLiteral("Novo simulado"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    CustomAppBarOptions o;
    o.title = QStringLiteral("Novo simulado");
    o.showBack = true;
    o.showAiButton = true;
    o.featureIcon = kFeatureGlyph;
    m_appBar = new CustomAppBar(std::move(o));
    col->addWidget(m_appBar);

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport fills with the page's colour whatever the application's palette.
    QPalette page = m_scroll->viewport()->palette();
    page.setColor(QPalette::Window, ui::color::PageBackground.color());
    m_scroll->viewport()->setPalette(page);
    m_scroll->viewport()->setAutoFillBackground(true);
    m_formHost = new QWidget;
    m_formHost->setAutoFillBackground(false);
    auto *row = new QHBoxLayout(m_formHost);
    m_form = new SimulationConfigForm(std::move(rivalName));
    m_form->onSwitchType = [this](SimulationType t) { switchType(t); };
    row->addWidget(m_form, 1);
    m_scroll->setWidget(m_formHost);
    // setWidget turns the fill on; the page paints its own background.
    m_formHost->setAutoFillBackground(false);
    col->addWidget(m_scroll, 1);

    m_bar = new QWidget;
    auto *barRow = new QHBoxLayout(m_bar);
    m_create = new ConfigCreateButton;
    m_create->onTap = [this] { onCreatePressed(); };
    barRow->addWidget(m_create, 1);
    col->addWidget(m_bar);

    m_ctrl = newController(solo, mode);
    m_form->setController(m_ctrl);
    refreshBar();
    applyLayout();
}

// Runs before Qt deletes the children, so the controller is disposed while the screen is still
// whole and can no longer signal into it.
SimulationConfigScreen::~SimulationConfigScreen()
{
    releaseController();
}

// Reads m_type, so a caller that changes the type must set it first. The screen is the parent,
// which also covers deletion if the event loop never gets to a pending deleteLater().
SimulationConfigController *SimulationConfigScreen::newController(bool solo, SimulationMode mode)
{
    auto *ctrl = new SimulationConfigController(mode, m_type, m_rivalId, solo, m_timers, this);
    connect(ctrl, &SimulationConfigController::changed, this, &SimulationConfigScreen::onUpdate);
    return ctrl;
}

// The order matters: m_ctrl is cleared and the signals are cut before dispose(), so nothing it
// emits can reach onUpdate(). deleteLater() lets calls still on the stack return first. A second
// call finds null and does nothing.
void SimulationConfigScreen::releaseController()
{
    if (!m_ctrl)
        return;
    SimulationConfigController *old = m_ctrl;
    m_ctrl = nullptr;
    disconnect(old, nullptr, this, nullptr);
    old->dispose();
    old->deleteLater();
}

// Only solo and mode carry over; the other choices start afresh with the new controller. A switch
// during creation is ignored, as it would drop the request's controller. Clearing m_errorPending
// lets the new controller queue its own message; one still queued for the old controller finds no
// error and returns.
void SimulationConfigScreen::switchType(SimulationType type)
{
    if (!m_ctrl || type == m_type || m_ctrl->creating())
        return;
    const bool solo = m_ctrl->solo();
    const SimulationMode mode = m_ctrl->mode();
    releaseController();
    m_type = type;
    m_ctrl = newController(solo, mode);
    m_errorPending = false;
    m_form->setController(m_ctrl);
    refreshBar();
}

// Asks the controller again instead of trusting the state the button was last drawn with.
void SimulationConfigScreen::onCreatePressed()
{
    if (m_ctrl && m_ctrl->canCreate())
        fireAndForget(m_ctrl->createRoom(), "create room");
}

// A created room takes precedence over any redraw. Disconnecting first keeps a later signal from
// navigating twice, and the path is built as a copy because the timer fires later: a roomId of abc
// gives /simulations/room/abc. With the screen as context, the timer is dropped if the screen is
// destroyed first.
void SimulationConfigScreen::onUpdate()
{
    if (!m_ctrl)
        return;
    if (const auto &created = m_ctrl->created()) {
        disconnect(m_ctrl, nullptr, this, nullptr);
        const QString location = QStringLiteral("/simulations/room/") + created->roomId;
        QTimer::singleShot(0, this, [this, location] { go(location); });
        return;
    }
    m_form->refresh();
    refreshBar();
    // The signal may fire several times before the queued call runs; the flag lets only the first
    // one queue a message.
    if (m_ctrl->createError() && !m_errorPending) {
        m_errorPending = true;
        QTimer::singleShot(0, this, [this] { showCreateError(); });
    }
}

// The flag falls first, so a later error can queue again. The error is checked once more because
// the controller may have changed since. The code is copied before it is cleared, and it is
// cleared before the message appears, so it is not reported twice.
void SimulationConfigScreen::showCreateError()
{
    m_errorPending = false;
    if (!m_ctrl || !m_ctrl->createError())
        return;
    const QString code = *m_ctrl->createError();
    m_ctrl->clearCreateError();
    // This error cannot be solved on the form, so the user is sent to the simulations list. Other
    // codes leave the form open with its choices.
    if (code == QLatin1String(kActiveSimulationCode)) {
        AppMessage::warning(this, QStringLiteral("Você já está em um simulado em andamento. Finalize-o antes de criar outro."),
                            {.title = QStringLiteral("Simulado ativo")});
        go(QStringLiteral("/simulations"));
        return;
    }
    AppMessage::error(this, toSimulationErrorMessage(code), {.title = QStringLiteral("Não foi possível criar")});
}

void SimulationConfigScreen::refreshBar()
{
    if (!m_ctrl)
        return;
    m_create->setValues(m_ctrl->canCreate(), m_ctrl->creating(), m_ctrl->solo());
}

// Does nothing when the screen is not under a router.
void SimulationConfigScreen::go(const QString &location)
{
    if (Router *router = Router::of(this))
        router->go(location);
}

// On desktop the side margins absorb the spare width, but never fall below the inset. A viewport
// of 1100 gives the form (1100 - 700) / 2 = 200 a side, and a screen of 1100 gives the button
// (1100 - 652) / 2 = 224. The form is measured by the viewport, which a scroll bar can narrow; the
// bar lies outside the scroll area and uses the full width.
void SimulationConfigScreen::applyLayout()
{
    const Responsive scale(this);
    const bool desktop = width() >= kDesktopWidth;
    const int inset = int(std::lround(scale.space(desktop ? kConfigDesktopInset : kConfigPhoneInset)));
    // From desktop width the form stays within 700 and the button within 652, centred.
    const int viewport = m_scroll->viewport()->width();
    const int side = desktop ? std::max(inset, (viewport - kFormMaxWidth) / 2) : inset;
    m_formHost->layout()->setContentsMargins(side, inset, side, inset);
    const int pad = int(std::lround(scale.space(desktop ? kConfigDesktopInset : kConfigBarPad)));
    const int barSide = desktop ? std::max(pad, (width() - kBarButtonMaxWidth) / 2) : pad;
    m_bar->layout()->setContentsMargins(barSide, kConfigBarPad, barSide, kConfigBarPad);
}

void SimulationConfigScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

// m_bar is a plain widget with no background of its own, so its panel is painted here from its
// geometry, after the page fill that would otherwise cover it.
void SimulationConfigScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
    // The bar's panel, a shade lighter, with a hairline on top.
    const QRect bar = m_bar->geometry();
    p.fillRect(bar, ui::color::Surface.color());
    p.fillRect(QRect(bar.left(), bar.top(), bar.width(), ui::space::Hairline), ui::color::Hairline.color());
}

} // namespace kelvra

#include "moc_simulation_config_screen.cpp"
