/*
 * Shows queued achievements one at a time as a toast that slides in, holds and slides out over the
 * window. onNotifier() starts showNext() when the queue has an entry and no toast is running. The
 * entry stays at the front of the queue until its toast has finished and been marked as shown, and
 * is then popped.
 */
#include "features/user/achievements/achievement_unlock_overlay.h"

#include "core/utils/audio_helper.h"
#include "core/services/achievements/achievement_notifier.h"
#include "core/services/achievements/achievement_service.h"
#include "features/user/achievements/achievement_toast_card.h"
#include "platform/async/async.h"
#include "platform/async/clock_delay.h"
#include "platform/async/timer_source.h"
#include "platform/ui/overlay_layer.h"

#include <QPointer>

namespace kelvra {

namespace {
constexpr int kOverlaySide = 16;
constexpr int kOverlayTop = 12;

// Not awaited: the toast runs its course whether the sound plays or not.
void playUnlockTriumph()
{
    fireAndForget(AudioHelper::play(QStringLiteral("triumph")), "triumph");
}
} // namespace

AchievementUnlockOverlay::AchievementUnlockOverlay(QWidget *child, QWidget *parent)
    : AchievementUnlockOverlay(child, TimerSource::system(), parent)
{
}

AchievementUnlockOverlay::AchievementUnlockOverlay(QWidget *child, TimerSource &timers, QWidget *parent)
    : SingleChildHost(parent), m_timers(timers)
{
    setObjectName(QStringLiteral("AchievementUnlockOverlay"));
    setChild(child);
    // onNotifier() ignores an empty queue and a running toast, so this signal and the queued call
    // below may both arrive without starting two.
    connect(&AchievementNotifier::instance(), &AchievementNotifier::changed, this, &AchievementUnlockOverlay::onNotifier);
    // Achievements queued before the overlay existed (a hydration at start-up).
    QMetaObject::invokeMethod(this, &AchievementUnlockOverlay::onNotifier, Qt::QueuedConnection);
}

AchievementUnlockOverlay::~AchievementUnlockOverlay()
{
    // The toast sits on the window's overlay layer, not under this widget, so it has to be removed
    // here.
    delete m_toast;
}

qreal AchievementUnlockOverlay::slideOffset() const
{
    const QEasingCurve curve(QEasingCurve::OutCubic);
    // At a controller value of 0.5 the curve gives 0.875, leaving an eighth of kSlideFrom; fade()
    // gives 0.75 at the same value.
    return ui::lerp(kSlideFrom, 0, curve.valueForProgress(m_ctrl.value()));
}

qreal AchievementUnlockOverlay::fade() const
{
    const QEasingCurve curve(QEasingCurve::OutQuad);
    return curve.valueForProgress(m_ctrl.value());
}

void AchievementUnlockOverlay::onNotifier()
{
    const auto &queue = AchievementNotifier::instance().queue();
    if (!queue.empty() && !m_showing)
        fireAndForget(showNext(queue.front()), "achievement toast");
}

// Takes the achievement by value, because the queue entry it came from may be gone before the
// coroutine ends.
QCoro::Task<> AchievementUnlockOverlay::showNext(Achievement achievement)
{
    const QPointer<AchievementUnlockOverlay> self(this);
    // Read now because the hold delay below starts before self is tested, when the overlay and its
    // member may no longer exist.
    TimerSource &timers = m_timers;
    if (!m_toast) {
        // On the window's toast level, so that it lies above dialogs and sheets too.
        m_toast = new AchievementToastCard;
        ui::OverlayLayer::of(this)->add(m_toast, ui::OverlayLayer::Level::Toast);
    }
    m_toast->setAchievement(achievement);
    // Set before the first wait, so a changed() arriving meanwhile starts no second toast.
    m_showing = true;
    placeToast();
    playUnlockTriumph();
    const auto onTick = [self] {
        if (self)
            self->placeToast();
    };
    // The slide is drawn on the animation driver; the timeline waits on the timers, so
    // both reach their ends together.
    ui::AnimationOptions slideIn;
    slideIn.keepsDurationWhenReduced = true;
    m_ctrl.start(onTick, 0, 1, kSlide, slideIn);
    co_await delayFor(timers, kSlide);
    co_await delayFor(timers, kHold);
    if (!self)
        co_return;
    ui::AnimationOptions slideOut;
    // The curve shapes the controller value, which slideOffset() and fade() then shape again:
    // halfway in time the value is still 0.875 and the fade about 0.98.
    slideOut.easing = QEasingCurve(QEasingCurve::InCubic);
    slideOut.keepsDurationWhenReduced = true;
    m_ctrl.start(onTick, 1, 0, kSlide, slideOut);
    co_await delayFor(timers, kSlide);
    if (!self)
        co_return;
    // Ends at exactly 0, where the card paints nothing; the widget is kept for the next
    // achievement.
    m_ctrl.jumpTo(0);
    placeToast();
    std::vector<QString> ids{achievement.id};
    co_await AchievementService::instance().markNotificationsShown(std::move(ids));
    if (self)
        self->m_showing = false;
    // Comes after m_showing is cleared, so that a changed() raised by the removal finds the
    // overlay free. An overlay destroyed during the slides returns earlier and leaves the entry
    // queued.
    AchievementNotifier::instance().pop();
}

void AchievementUnlockOverlay::resizeEvent(QResizeEvent *event)
{
    SingleChildHost::resizeEvent(event);
    placeToast();
}

// The card's own margins carry its glow, so it is placed by the card's edge.
void AchievementUnlockOverlay::placeToast()
{
    if (!m_toast)
        return;
    constexpr int glow = AchievementToastCard::kGlowMargin;
    const QWidget *layer = m_toast->parentWidget();
    const int top = kOverlayTop + int(std::lround(slideOffset())) - glow;
    const int width = layer ? layer->width() : this->width();
    // With a layer 400 wide, x is 16 - 18 = -2 and the width 404, so the visible card runs from 16
    // to 384; at rest the top is -6 and the card begins at 12.
    m_toast->setGeometry(kOverlaySide - glow, top, width - 2 * (kOverlaySide - glow), m_toast->preferredHeight());
    m_toast->setOpacity(fade());
}

} // namespace kelvra

#include "moc_achievement_unlock_overlay.cpp"
