/*
 * Shows one of three contents in a single slot: a spinner, the phone layout or the desktop layout.
 * Both a resize and the controller's change signal can lead to choose(), which swaps only when the
 * wanted content differs from the one shown. The layouts share one controller that belongs to the
 * screen, so a swap does not load the settings again.
 */
#include "features/user/config/screens/config_screen.h"

#include "core/widgets/config_spinner.h"
#include "features/user/config/controllers/config_controller.h"
#include "features/user/config/screens/config_desktop_screen.h"
#include "features/user/config/screens/config_mobile_screen.h"
#include "platform/async/async.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kConfigSpinnerSide = 36;
} // namespace

ConfigScreen::ConfigScreen(ConfigNotifications *notifications, QWidget *parent)
    : QWidget(parent), m_controller(new ConfigController(notifications, this))
{
    setObjectName(QStringLiteral("ConfigScreen"));
    setAccessibleName(QStringLiteral("Configurações"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    // Only the loading state chooses the layout; the layouts follow the controller.
    connect(m_controller, &ConfigController::changed, this, [this] {
        // A change that leaves the loading state as it was does nothing here.
        if ((m_shows == Shows::Loading) != m_controller->isLoading())
            choose();
    });
    // The spinner is in place before the load starts, so a change signalled during it finds
    // m_shows and m_content set.
    choose();
    fireAndForget(m_controller->load(), "settings load");
}

ConfigScreen::~ConfigScreen() = default;

void ConfigScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
}

void ConfigScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    choose();
}

void ConfigScreen::choose()
{
    Shows next = Shows::Loading;
    if (!m_controller->isLoading())
        next = width() >= kDesktopFrom ? Shows::Desktop : Shows::Phone;
    // m_shows is Loading before anything is built, so the content is tested too; otherwise the
    // first call would return without making the spinner.
    if (m_content && next == m_shows)
        return;
    m_shows = next;
    if (m_content) {
        // Later: the old layout may hold the switch whose change led here.
        m_content->hide();
        // Hidden first, the old content takes no room beside the new one while it waits to be
        // deleted.
        m_content->deleteLater();
    }
    switch (next) {
    case Shows::Loading: {
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->addWidget(new ConfigSpinner(kConfigSpinnerSide, ui::color::Accent), 0, Qt::AlignCenter);
        m_content = page;
        break;
    }
    case Shows::Phone:
        m_content = new ConfigMobileScreen(*m_controller);
        break;
    case Shows::Desktop:
        m_content = new ConfigDesktopScreen(*m_controller);
        break;
    }
    layout()->addWidget(m_content);
}

} // namespace kelvra

#include "moc_config_screen.cpp"
