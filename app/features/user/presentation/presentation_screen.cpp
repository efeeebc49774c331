#include "features/user/presentation/presentation_screen.h"

#include "core/app/log_categories.h"
#include "core/widgets/app_message.h"
#include "features/user/presentation/presentation_controller.h"
#include "features/user/presentation/presentation_desktop.h"
#include "features/user/presentation/presentation_mobile.h"
#include "features/user/presentation/presentation_service.h"
#include "features/user/presentation/widgets/presentation_backdrop.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/tokens.h"

#include <QDebug>
#include <QKeyEvent>
#include <QPointer>

namespace kelvra {

namespace {
// Recorded first; a visitor whose flag could not be saved stays here and may try again.
QCoro::Task<> exitPresentation(QPointer<PresentationScreen> screen, bool toSignup)
{
    try {
        co_await PresentationService::markSeen();
    } catch (const std::exception &e) {
        qCWarning(lcScreens) << "❌ presentation: could not record that it was seen:" << e.what();
        if (screen) {
            AppMessage::error(screen, QStringLiteral("Não foi possível continuar agora. Tente de novo."));
            Q_EMIT screen->exitFailed();
        }
        co_return;
    }
    if (!screen)
        co_return;
    // A named local: GCC 12 mishandles conditional temporaries inside coroutines.
    const QString target = toSignup ? QStringLiteral("/auth/signup") : QStringLiteral("/auth");
    if (Router *router = Router::of(screen))
        router->go(target);
}
} // namespace

PresentationScreen::PresentationScreen(QWidget *parent)
    : QWidget(parent), m_controller(new PresentationController(this)),
      m_backdrop(new PresentationBackdrop(m_controller->current().accent, this))
{
    setObjectName(QStringLiteral("PresentationScreen"));
    setAccessibleName(QStringLiteral("Apresentação do Kelvra"));
    setFocusPolicy(Qt::StrongFocus);
    // Nothing of its own to paint: the backdrop, an opaque child, covers it whole.
    connect(m_controller, &PresentationController::changed, this, [this] { rebuild(); });
    // The layout for the width is built with the first size this screen is given (a page
    // is made before its slot sizes it): building one for the default size first would
    // build both layouts, and decode and paint their stages, before the first frame.
}

PresentationScreen::~PresentationScreen()
{
    // The layout detaches from the controller as it goes, so it goes first.
    delete m_layout;
}

void PresentationScreen::rebuild()
{
    m_backdrop->setColour(m_controller->current().accent);
    const bool desktop = width() >= kDesktopFrom;
    if (!m_layout || desktop != m_desktop) {
        const PresentationActions actions{[this] { leave(false); }, [this] { leave(true); }, [this] { leave(false); }};
        // The new layout attaches its switcher (on the current slide) before the old one
        // detaches its own, so the visitor stays where they were.
        PresentationLayout *next = desktop ? static_cast<PresentationLayout *>(new PresentationDesktop(m_controller, actions, this))
                                           : new PresentationMobile(m_controller, actions, this);
        delete m_layout;
        m_layout = next;
        m_desktop = desktop;
        m_layout->setGeometry(rect());
        m_layout->show();
    }
}

void PresentationScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_backdrop->setGeometry(rect());
    rebuild();
    m_layout->setGeometry(rect());
}

void PresentationScreen::showEvent(QShowEvent *event)
{
    if (!m_layout) {
        rebuild();
        m_backdrop->setGeometry(rect());
    }
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void PresentationScreen::keyPressEvent(QKeyEvent *event)
{
    // A held key moves one slide: its repeats are taken and dropped.
    const int key = event->key();
    const bool forward = key == Qt::Key_Right || key == Qt::Key_PageDown || key == Qt::Key_Space;
    const bool back = key == Qt::Key_Left || key == Qt::Key_PageUp;
    if (!forward && !back && key != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat())
        return;
    if (forward)
        m_controller->nextPage();
    else if (back)
        m_controller->previousPage();
    else
        leave(false);
}

void PresentationScreen::leave(bool goToSignup)
{
    fireAndForget(exitPresentation(this, goToSignup), "presentation exit");
}

} // namespace kelvra

#include "moc_presentation_screen.cpp"
