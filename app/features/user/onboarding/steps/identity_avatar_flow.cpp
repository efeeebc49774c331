/*
 * Carries the avatar configuration from the cache service, and from the editor's outcome, into the
 * onboarding answers. The first load and a changed edit both end in reload(), which hands the
 * result to the controller and touches no widget.
 */
#include "features/user/onboarding/steps/identity_avatar_flow.h"

#include "core/user/avatar/avatar_cache_service.h"
#include "features/user/avatar/avatar_editor_screen.h"
#include "features/user/onboarding/onboarding_controller.h"

namespace kelvra {

IdentityAvatarFlow::IdentityAvatarFlow(OnboardingController *controller, QString userId, QObject *parent)
    : QObject(parent), m_controller(controller), m_userId(std::move(userId))
{
}

QCoro::Task<> IdentityAvatarFlow::loadIfMissing()
{
    if (m_userId.isEmpty() || !m_controller || m_controller->data().avatarConfig)
        co_return;
    co_await reload(false);
}

QCoro::Task<> IdentityAvatarFlow::reload(bool afterEdit)
{
    // The flow can be destroyed while the read is waiting, so after it resumes no member may be
    // touched before this pointer is checked.
    QPointer<IdentityAvatarFlow> self = this;
    const QString uid = m_userId;
    const Json config = co_await AvatarCacheService::instance().getConfigForUser(uid);
    if (!self || !m_controller)
        co_return;
    // {} is also what a failed read gives. After a removal it is the truth; before any
    // edit it changes nothing.
    if (afterEdit || (config.is_object() && !config.empty()))
        m_controller->setAvatarConfig(config);
}

QCoro::Task<> IdentityAvatarFlow::edit(QWidget *context, QString username)
{
    if (m_userId.isEmpty() || m_editing)
        co_return;
    QPointer<IdentityAvatarFlow> self = this;
    // Blocks a second editor while one is open. It is cleared before the reload, so a slow read
    // does not hold up the next edit.
    m_editing = true;
    const QString uid = m_userId;
    const bool changed = co_await AvatarEditorScreen::push(context, uid, std::move(username));
    if (!self)
        co_return;
    m_editing = false;
    if (changed)
        co_await reload(true);
}

} // namespace kelvra

#include "moc_identity_avatar_flow.cpp"
