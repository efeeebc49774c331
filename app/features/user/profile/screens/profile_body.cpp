/*
 * Shows exactly one of three views for a profile: skeleton, error or layout. refreshView() picks
 * the view from the controller, and show() swaps it in and records its kind, which later calls
 * compare so that an unchanged view is not rebuilt.
 */
#include "features/user/profile/screens/profile_body.h"

#include "features/user/profile/controllers/profile_controller.h"
#include "features/user/profile/layout/profile_layout.h"
#include "features/user/profile/layout/profile_sections.h"
#include "features/user/profile/screens/profile_error_state.h"
#include "features/user/profile/widgets/profile_skeleton.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace kelvra {

ProfileBody::ProfileBody(ProfileController *controller, QString fallbackError, std::function<void()> retry, QWidget *parent)
    : QWidget(parent), m_ctrl(controller), m_fallbackError(std::move(fallbackError)), m_retry(std::move(retry))
{
    setObjectName(QStringLiteral("ProfileBody"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    refreshView();
}

// The static cast holds because show() sets m_current and m_shown together.
ProfileLayout *ProfileBody::layoutView() const
{
    return m_shown == Shown::layout ? static_cast<ProfileLayout *>(m_current.data()) : nullptr;
}

// The old view is hidden at once and deleted later, since its own retry button may have led here.
void ProfileBody::show(QWidget *view, Shown kind)
{
    if (m_current) {
        m_current->hide();
        m_current->deleteLater();
    }
    m_current = view;
    m_shown = kind;
    layout()->addWidget(view);
    view->show();
}

void ProfileBody::refreshView()
{
    if (!m_ctrl)
        return;
    const bool wide = width() >= ProfileSections::kWideFrom;
    // A reload with a showcase already held passes this test, so the layout stays up.
    if (m_ctrl->loading() && !m_ctrl->showcase()) {
        if (m_shown != Shown::skeleton || m_skeletonWide != wide) {
            m_skeletonWide = wide;
            show(new ProfileSkeleton(wide), Shown::skeleton);
        }
        return;
    }
    if (m_ctrl->error() || !m_ctrl->showcase()) {
        const QString message = m_ctrl->error().value_or(m_fallbackError);
        if (m_shown != Shown::error || m_errorShown != message) {
            m_errorShown = message;
            show(new ProfileErrorState(message, m_retry), Shown::error);
        }
        return;
    }
    if (m_shown != Shown::layout)
        show(new ProfileLayout(m_ctrl), Shown::layout);
}

// Only the skeleton is built for one width, so it alone is replaced when the threshold is crossed.
void ProfileBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_shown == Shown::skeleton && (event->size().width() >= ProfileSections::kWideFrom) != m_skeletonWide)
        refreshView();
}

} // namespace kelvra

#include "moc_profile_body.cpp"
