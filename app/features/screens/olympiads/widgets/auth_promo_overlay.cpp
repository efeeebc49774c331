/*
 * Stretches the page over the whole area and, for a visitor, ties the controller to the pill and
 * the promotion. A tap on the pill goes to the controller, whose openRequested signal comes back
 * to showPromo, which opens a dialog or a sheet. When that closes, a waiting coroutine reports
 * promoClosed to the controller. For a signed-in user neither pill nor connections are made.
 */
#include "features/screens/olympiads/widgets/auth_promo_overlay.h"

#include "core/widgets/desktop_dialog.h"
#include "core/router/home_routes.h"
#include "features/screens/olympiads/controllers/auth_promo_controller.h"
#include "features/screens/olympiads/widgets/auth_promo_pill.h"
#include "features/screens/olympiads/widgets/auth_promo_views.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/tokens.h"

#include <QResizeEvent>

namespace kelvra {

namespace {
constexpr auto kPillSlide = std::chrono::milliseconds(500);
constexpr auto kSheetRise = std::chrono::milliseconds(400);
constexpr qreal kPromoSheetHeightShare = 0.85;
constexpr double kSheetBarrier = 0.6;
// Affects only how high the pill rests; DesktopDialog::applies chooses between dialog and sheet.
constexpr int kPromoDesktopWidth = 1024;

// Waits for the sheet to close, then tells the controller. The overlay may be destroyed during the
// wait, hence the guarded pointers; a null route counts as already closed.
QCoro::Task<> promoAwait(QPointer<ui::ModalRoute> route, QPointer<AuthPromoController> ctrl)
{
    if (route) {
        QCoro::Task<QVariant> result = route->result();
        (void)co_await std::move(result);
    }
    if (ctrl)
        ctrl->promoClosed();
}

QCoro::Task<> promoDialog(QWidget *context, std::function<QWidget *()> builder, QPointer<AuthPromoController> ctrl)
{
    (void)co_await DesktopDialog::show(context, std::move(builder), true);
    // The controller belongs to the overlay and may have been destroyed while the dialog was open.
    if (ctrl)
        ctrl->promoClosed();
}
} // namespace

AuthPromoOverlay::AuthPromoOverlay(QWidget *child, QWidget *parent)
    : AuthPromoOverlay(child, AuthPromoController::signedInNow(), parent)
{
}

AuthPromoOverlay::AuthPromoOverlay(QWidget *child, bool signedIn, QWidget *parent)
    : QWidget(parent), m_child(child), m_ctrl(new AuthPromoController(signedIn, nullptr, this))
{
    setObjectName(QStringLiteral("AuthPromoOverlay"));
    if (m_child) {
        m_child->setParent(this);
        setAccessibleName(m_child->accessibleName());
    }
    // Leaves m_pill null, which is why pillLift and placePill check it.
    if (signedIn)
        return;
    m_pill = new AuthPromoPill([this] { m_ctrl->tapPill(); }, this);
    m_pill->hide();
    connect(m_ctrl, &AuthPromoController::pillShown, this, [this] {
        m_pill->show();
        m_pill->raise();
        // Each step of the slide moves the pill through placePill, which reads the slide's current
        // value.
        m_pill->slide().start([this] { placePill(); }, 0, 1, kPillSlide);
        placePill();
    });
    connect(m_ctrl, &AuthPromoController::openRequested, this, &AuthPromoOverlay::showPromo);
}

AuthPromoOverlay::~AuthPromoOverlay()
{
    // The controller is a child object, deleted only later by the QWidget base, so it is stopped
    // while the overlay is still whole.
    m_ctrl->stop();
}

ui::ModalRoute *AuthPromoOverlay::openRoute() const
{
    return m_route;
}

// Runs linearly from -80 to the resting lift as the slide goes from 0 to 1. At 1200 px wide the
// target is 36, so halfway gives -80 + 116 × 0.5 = -22.
int AuthPromoOverlay::pillLift() const
{
    if (!m_pill)
        return kPillHidden;
    const int target = width() >= kPromoDesktopWidth ? kPillBottomDesktop : kPillBottom;
    const double t = m_pill->slide().value();
    return int(std::lround(kPillHidden + (target - kPillHidden) * t));
}

void AuthPromoOverlay::placePill()
{
    if (!m_pill)
        return;
    const QSize s = m_pill->sizeHint();
    // With a height of 800 and a pill 66 tall, a lift of 28 puts its top at 706; a lift of -80
    // puts it at 814, wholly below the edge.
    m_pill->setGeometry((width() - s.width()) / 2, height() - pillLift() - s.height(), s.width(), s.height());
}

void AuthPromoOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_child)
        m_child->setGeometry(rect());
    // The width decides both the centring and the resting lift, so a resize must place the pill
    // again even when the slide is at rest.
    placePill();
}

void AuthPromoOverlay::leaveToStart()
{
    if (m_route)
        m_route->close();
    goFrom(this, QStringLiteral("/"));
}

void AuthPromoOverlay::showPromo()
{
    QPointer<AuthPromoOverlay> self(this);
    // The promotion's buttons keep this callback, so it must stand the overlay being gone by the
    // time of a tap.
    auto go = [self] {
        if (self)
            self->leaveToStart();
    };
    QPointer<AuthPromoController> ctrl(m_ctrl);
    if (DesktopDialog::applies(this)) {
        // The dialog is created inside the builder, so this shared slot carries it out; the
        // guarded pointer turns null if the dialog is destroyed.
        auto made = std::make_shared<QPointer<QWidget>>();
        std::function<QWidget *()> builder = [go, made]() -> QWidget * {
            auto *dialog = new AuthPromoDialog(go, go);
            *made = dialog;
            return dialog;
        };
        // The builder runs before the dialog's first suspension, so the route exists here.
        fireAndForget(promoDialog(this, std::move(builder), ctrl), "auth promo dialog");
        if (*made)
            m_route = ui::ModalRoute::of(*made);
        return;
    }
    ui::SheetOptions sheet;
    sheet.barrierColor = ui::color::Shadow.withAlpha(kSheetBarrier);
    sheet.maxHeightFraction = kPromoSheetHeightShare;
    sheet.enterDuration = kSheetRise;
    sheet.barrierLabel = QString::fromUtf8(AuthPromoTexts::kHeadlineTop);
    m_route = ui::SheetRoute::show(this, new AuthPromoSheet(go, go), sheet);
    fireAndForget(promoAwait(m_route, ctrl), "auth promo sheet");
}

} // namespace kelvra

#include "moc_auth_promo_overlay.cpp"
