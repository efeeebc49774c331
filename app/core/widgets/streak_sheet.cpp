/*
 * Decides whether a streak celebration appears, starts its sound and opens it in the frame that
 * suits the window: a StreakDialog from kDialogFrom upwards, a StreakSheet below. Both paths build
 * their widget from the same result and suspend until its route closes, so awaiting show() means
 * waiting for the user to finish. StreakSheet itself only places the shared body and paints the
 * surface behind it.
 */
#include "core/widgets/streak_sheet.h"

#include "core/user/streak/streak_service.h"
#include "core/utils/audio_helper.h"
#include "core/widgets/streak_celebration_body.h"
#include "core/widgets/streak_dialog.h"
#include "platform/async/async.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/sheet_route.h"

#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
using namespace std::chrono_literals;

constexpr double kStreakBarrierOpacity = 0.74;
constexpr double kSheetHeightShare = 0.88;
constexpr auto kSheetEntrance = 380ms;
constexpr auto kStreakDialogEntrance = ui::duration::Ms360;
constexpr qreal kStreakDialogScaleFrom = 0.9;
constexpr int kStreakDialogInset = ui::space::Px32;
constexpr int kStreakDialogHeightMargin = 96;
constexpr qreal kStreakSheetRadius = ui::radius::Sheet;
constexpr int kStreakHandleWidth = 36;
constexpr int kStreakHandleHeight = 4;
constexpr int kHandleGap = ui::space::Px12;

// The drag handle at the top of the sheet.
class StreakSheetHandle : public QWidget {
public:
    explicit StreakSheetHandle(QWidget *parent = nullptr) : QWidget(parent)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        // The gaps above and below are part of the handle's own height, which is why the sheet
        // gives the body no top padding.
        setFixedHeight(kHandleGap + kStreakHandleHeight + kHandleGap);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Outline.color());
        // Dividing by 2.0 keeps the half pixel at odd widths: 400 puts the handle at x = 182, 401
        // at 182.5.
        p.drawRoundedRect(QRectF((width() - kStreakHandleWidth) / 2.0, kHandleGap, kStreakHandleWidth, kStreakHandleHeight),
                          ui::radius::Handle, ui::radius::Handle);
    }
};

// Takes the string by value: the task is started without being awaited and may outlive the
// caller's frame, where a reference would dangle. Initialisation runs even when there is no sound
// to play.
QCoro::Task<> playStreakSound(QString sound)
{
    co_await AudioHelper::init();
    if (!sound.isEmpty())
        co_await AudioHelper::play(sound);
}
} // namespace

int StreakSheet::sheetMaxWidth(int windowWidth)
{
    // A window of exactly kNarrowSheetUpTo still counts as narrow and gets 0.
    return windowWidth > kNarrowSheetUpTo ? kSheetMaxWidth : 0;
}

QCoro::Task<> StreakSheet::show(QWidget *context, StreakResult result, bool forceShow, std::optional<int> xpGained)
{
    if (!StreakCelebration::shouldShow(result, forceShow))
        co_return;
    // Cleared only once the celebration is known to be due, and before the first suspension, so
    // the pending mark doesn't linger while the window is open. This and the sound also happen
    // with a null context.
    StreakService::instance().clearPendingCelebration();
    // This copy serves only to pick the sound, so the day index is a plain 0; the dialog and the
    // sheet build their own with todayIndex().
    const auto celebration = StreakCelebration::of(result, xpGained, forceShow, 0);
    fireAndForget(playStreakSound(celebration.sound), "AudioHelper.play streak");
    // Haptic feedback has no desktop counterpart.
    if (!context)
        co_return;
    if (context->window()->width() >= kDialogFrom)
        co_await showDialog(context, result, xpGained, forceShow);
    else
        co_await showSheet(context, result, xpGained, forceShow);
}

QCoro::Task<> StreakSheet::showDialog(QWidget *context, StreakResult result, std::optional<int> xpGained, bool forced)
{
    auto *dialog = new StreakDialog(result, xpGained, forced);
    ui::DialogOptions options;
    options.barrierColor = ui::color::Shadow.withAlpha(kStreakBarrierOpacity);
    options.barrierLabel = QStringLiteral("Fechar");
    // The card keeps its insets; the glow and shadow room around it may reach past them.
    const int vertical = kStreakDialogHeightMargin / 2;
    const QMargins room = StreakDialog::shadowRoom();
    // An inset may come out negative: with 40 of room on the left, 32 - 40 gives -8, and the card
    // inside still sits 32 from the edge.
    options.insets = QMargins(kStreakDialogInset - room.left(), vertical - room.top(), kStreakDialogInset - room.right(),
                              vertical - room.bottom());
    // OutBack overshoots, so the card swells slightly past full size before settling. The fade has
    // its own linear curve because opacity must not go beyond 1.
    options.transition = ui::EntranceSpec{.duration = kStreakDialogEntrance,
                                          .curve = QEasingCurve::OutBack,
                                          .fadeCurve = QEasingCurve(QEasingCurve::Linear),
                                          .reverseCurve = QEasingCurve(QEasingCurve::InCubic),
                                          .fadeFrom = 0,
                                          .scaleFrom = kStreakDialogScaleFrom};
    ui::DialogRoute *route = ui::DialogRoute::show(context, dialog, options);
    // The result's value is dropped, as only the moment of closing matters. The route isn't
    // touched after the wait.
    QCoro::Task<QVariant> closed = route->result();
    (void)co_await std::move(closed);
}

QCoro::Task<> StreakSheet::showSheet(QWidget *context, StreakResult result, std::optional<int> xpGained, bool forced)
{
    auto *sheet = new StreakSheet(result, xpGained, forced);
    ui::SheetOptions options;
    // The width is read once at opening, from the top-level window rather than from the context
    // widget.
    options.maxWidth = sheetMaxWidth(context->window()->width());
    options.maxHeightFraction = kSheetHeightShare;
    options.enterDuration = kSheetEntrance;
    ui::SheetRoute *route = ui::SheetRoute::show(context, sheet, options);
    QCoro::Task<QVariant> closed = route->result();
    (void)co_await std::move(closed);
}

StreakSheet::StreakSheet(const StreakResult &result, std::optional<int> xpGained, bool forced, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    const auto celebration = StreakCelebration::of(result, xpGained, forced, StreakCelebration::todayIndex());
    // The bottom padding is the safe area's (none on the desktop) plus 16.
    m_body = new StreakCelebrationBody(celebration, QMargins(ui::space::Px24, 0, ui::space::Px24, ui::space::Px16),
                                       new StreakSheetHandle, true, this);
    setAccessibleName(m_body->accessibleName());
}

int StreakSheet::heightForWidth(int width) const
{
    return m_body->heightForWidth(width);
}

QSize StreakSheet::sizeHint() const
{
    // Until the sheet sits inside another window, window() returns the sheet itself, whose width
    // says nothing about the space available, so kSheetMaxWidth is used instead.
    const int w = window() && window() != this ? window()->width() : kSheetMaxWidth;
    return {w, heightForWidth(w)};
}

void StreakSheet::resizeEvent(QResizeEvent *)
{
    m_body->setGeometry(rect());
}

void StreakSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const QRectF box(rect());
    // The shape runs one radius past the bottom and the clip cuts that part off, leaving only the
    // top corners rounded. With a radius of 28 and a height of 500, the lower corners start
    // curving at 500, just out of sight.
    shape.addRoundedRect(box.adjusted(0, 0, 0, kStreakSheetRadius), kStreakSheetRadius, kStreakSheetRadius);
    p.setClipRect(box);
    p.fillPath(shape, ui::color::Surface.color());
}

} // namespace kelvra

#include "moc_streak_sheet.cpp"
