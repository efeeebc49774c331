/*
 * Puts the signed-in student's profile on a home tab by joining a controller, which loads, to a
 * body widget, which draws. The constructor starts the first load; after that a controller change
 * redraws the body, and a raised profile revision asks the controller to refresh. The tab flag
 * arrives by call or as a dynamic property, and both ways end in setActive, which decides whether
 * to revalidate.
 */
#include "features/user/profile/screens/profile_screen.h"

#include "core/router/home_routes.h"
#include "features/user/profile/controllers/profile_controller.h"
#include "features/user/profile/screens/profile_body.h"
#include "features/user/profile/services/profile_page_service.h"
#include "platform/async/async.h"

#include <QDynamicPropertyChangeEvent>
#include <QVBoxLayout>

namespace kelvra {

ProfileScreen::ProfileScreen(QWidget *parent) : QWidget(parent), m_ctrl(new ProfileController(this))
{
    setObjectName(QStringLiteral("ProfileScreen"));
    setAccessibleName(QStringLiteral("Você"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The lambdas hold a QPointer, so a retry or revision that comes after the controller is gone
    // does nothing.
    QPointer<ProfileController> ctrl = m_ctrl;
    m_body = new ProfileBody(m_ctrl, kFallbackError, [ctrl] {
        if (ctrl)
            fireAndForget(ctrl->loadOwnProfile(), "own profile retry");
    });
    column->addWidget(m_body);
    connect(m_ctrl, &ProfileController::changed, m_body, &ProfileBody::refreshView);
    connect(&ProfilePageService::instance(), &ProfilePageService::revisionChanged, this, [ctrl] {
        if (ctrl)
            fireAndForget(ctrl->refresh(), "own profile revision");
    });
    fireAndForget(m_ctrl->loadOwnProfile(), "own profile");
}

ProfileScreen::~ProfileScreen()
{
    // The body reads the controller: it goes first, then the controller falls silent.
    delete m_body;
    if (m_ctrl)
        m_ctrl->dispose();
}

void ProfileScreen::setActive(bool active)
{
    // Only a step from false to true counts: unset to true does nothing, since the constructor has
    // already begun a load, while true, false, true revalidates once.
    const bool cameBack = m_active.has_value() && !*m_active && active;
    m_active = active;
    if (cameBack && m_ctrl)
        fireAndForget(m_ctrl->revalidate(), "own profile revalidate");
}

bool ProfileScreen::event(QEvent *event)
{
    if (event->type() == QEvent::DynamicPropertyChange) {
        auto *change = static_cast<QDynamicPropertyChangeEvent *>(event);
        if (change->propertyName() == kTabActiveProperty)
            setActive(property(kTabActiveProperty).toBool());
    }
    return QWidget::event(event);
}

} // namespace kelvra

#include "moc_profile_screen.cpp"
