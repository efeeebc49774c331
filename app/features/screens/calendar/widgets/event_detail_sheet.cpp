/*
 * Shows an event's detail over a window and waits for it to finish. EventDetailSheet::show picks
 * the form: where DesktopDialog applies, an EventDetailPanel inside a DetailDialogBox, else an
 * EventDetailSheet in a sheet route. Both forms get the same event, reminder flag and toggle, and
 * followReminder ties either one to the controller's changed signal, so the bell keeps up with it.
 * The sheet paints its own surface and handle, while the dialog box paints surface and shadow
 * around the panel and decides its size.
 */
#include "features/screens/calendar/widgets/event_detail_sheet.h"

#include "core/widgets/desktop_dialog.h"
#include "features/screens/calendar/controllers/calendar_controller.h"
#include "features/screens/calendar/widgets/calendar_bell_button.h"
#include "features/screens/calendar/widgets/event_detail_content.h"
#include "features/screens/calendar/widgets/event_detail_panel.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/sheet_route.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

constexpr int kSheetBell = 38;
constexpr QSize kSheetHandle{36, 4};
constexpr int kSheetHandleTop = ui::space::Px10;
constexpr int kDialogMaxWidth = 560;
constexpr qreal kDialogShare = 0.88;
constexpr int kDialogMinHeight = 360;
constexpr int kDialogMaxHeight = 720;
constexpr qreal kDetailDialogRadius = 20;
constexpr ui::ShadowSpec kDialogShadow{ui::color::Shadow.withAlpha(0.60), 0, 8, 24};

// The room the shadow needs on each side, rounded up so that no fraction of it is cut. Sizing,
// placing and painting the box all use this band and must agree.
QMargins dialogShadowBand()
{
    const QMarginsF m = ui::shadowMargins(kDialogShadow);
    return {int(std::ceil(m.left())), int(std::ceil(m.top())), int(std::ceil(m.right())), int(std::ceil(m.bottom()))};
}

// The dialog form's box: a 560-wide surface (at most) as tall as the window allows, with
// its shadow in an outer band, holding the panel.
class DetailDialogBox : public QWidget {
public:
    // The box starts without a parent and takes over the panel. context is only watched, as it may
    // go before the dialog does.
    DetailDialogBox(QWidget *context, QWidget *panel) : QWidget(nullptr), m_context(context), m_panel(panel)
    {
        panel->setParent(this);
        const QMargins band = dialogShadowBand();
        // The band is added so that the visible surface, not the whole widget, is at most 560
        // wide.
        setMaximumWidth(kDialogMaxWidth + band.left() + band.right());
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int) const override
    {
        const QWidget *window = m_context ? m_context->window() : nullptr;
        const QMargins band = dialogShadowBand();
        // The height depends on the window, not on the given width. Without a window
        // kDialogMaxHeight stands in for its height: 720 × 0.88 gives 633, plus the band.
        return EventDetailSheet::dialogHeightFor(window ? window->height() : kDialogMaxHeight) + band.top() + band.bottom();
    }
    [[nodiscard]] QSize sizeHint() const override { return {maximumWidth(), heightForWidth(maximumWidth())}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const QRect inner = rect().marginsRemoved(dialogShadowBand());
        m_panel->setGeometry(inner);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, inner.width(), inner.height()), kDetailDialogRadius, kDetailDialogRadius);
        // The panel's children would paint over the rounded corners, so the panel is cut to the
        // same shape. The path starts at 0,0 because a mask uses the panel's own coordinates.
        m_panel->setMask(QRegion(clip.toFillPolygon().toPolygon()));
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect().marginsRemoved(dialogShadowBand()));
        ui::paintShadow(p, box, kDetailDialogRadius, kDialogShadow);
        p.setBrush(QColor(ui::color::Surface));
        p.setPen(QPen(QColor(ui::color::Outline), ui::space::Hairline));
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kDetailDialogRadius, kDetailDialogRadius);
    }

private:
    QPointer<QWidget> m_context;
    QWidget *m_panel;
};

template <typename View>
void followReminder(View *view, CalendarController *follow, const QString &eventId)
{
    if (!follow)
        return;
    // view is the connection's context object, so Qt drops the connection when the view is
    // destroyed; follow is the sender, so its own signal is what runs the lambda.
    QObject::connect(follow, &CalendarController::changed, view, [view, follow, eventId] {
        view->setReminderOn(follow->isNotificationEnabled(eventId));
    });
}

} // namespace

EventDetailSheet::EventDetailSheet(const CalendarEvent &event, bool reminderOn, std::function<void()> onToggleNotification,
                                   QWidget *parent)
    : QWidget(parent), m_event(event)
{
    const QColor accent = calendarEventTypeColor(event.type());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, kSheetHandleTop + kSheetHandle.height(), 0, 0);
    column->setSpacing(0);
    QScrollArea *scroll = calendarScrollArea(this, true);
    auto *body = new QWidget(scroll);
    body->setAutoFillBackground(false);
    auto *content = new QVBoxLayout(body);
    content->setContentsMargins(ui::space::Px20, ui::space::Px12, ui::space::Px20, ui::space::Px24);
    content->setSpacing(0);
    // The bell is made before the content, which puts it at the end of the header row; without a
    // toggle no bell is made and the header ends with its text.
    if (onToggleNotification) {
        CalendarBellStyle style{.size = kSheetBell,
                                .radius = ui::radius::Px10,
                                .glyphPx = 18,
                                .onFillAlpha = 0.12,
                                .onBorderAlpha = 0.40,
                                .offFill = ui::color::Hairline,
                                .offBorder = ui::withAlpha(ui::color::Outline, 0.35),
                                .offGlyph = ui::color::TextMuted,
                                .glyphSwap = true};
        m_bell = new CalendarBellButton(style, reminderOn, accent, std::move(onToggleNotification), body);
    }
    addEventDetailContent(content, event, EventDetailForm::sheet, m_bell);
    content->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    setAccessibleName(event.title());
}

void EventDetailSheet::setReminderOn(bool on)
{
    if (m_bell)
        m_bell->setOn(on);
}

int EventDetailSheet::dialogHeightFor(int windowHeight)
{
    // A window 801 high gives 704.88, floored to 704; 400 would give 352 and is raised to 360,
    // 1000 would give 880 and is cut to 720.
    return std::clamp(int(std::floor(windowHeight * kDialogShare)), kDialogMinHeight, kDialogMaxHeight);
}

void EventDetailSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const QRectF r(rect());
    const qreal k = ui::radius::Sheet;
    // The path runs 1 px past the bottom edge, so only the top corners are round and the lower
    // edge is not softened by antialiasing.
    shape.moveTo(r.left(), r.bottom() + 1);
    shape.lineTo(r.left(), r.top() + k);
    shape.quadTo(r.topLeft(), QPointF(r.left() + k, r.top()));
    shape.lineTo(r.right() - k, r.top());
    shape.quadTo(r.topRight(), QPointF(r.right(), r.top() + k));
    shape.lineTo(r.right(), r.bottom() + 1);
    shape.closeSubpath();
    p.fillPath(shape, QColor(ui::color::Surface));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(ui::color::Outline));
    const QRectF handle((width() - kSheetHandle.width()) / 2.0, kSheetHandleTop, kSheetHandle.width(), kSheetHandle.height());
    p.drawRoundedRect(handle, ui::radius::Handle, ui::radius::Handle);
}

// event is taken by value because the coroutine still needs it after a suspension, when an object
// the caller only lent could be gone.
QCoro::Task<> EventDetailSheet::show(QWidget *context, CalendarEvent event, bool reminderOn,
                                     std::function<void()> onToggleNotification, CalendarController *follow)
{
    if (!context)
        co_return;
    QPointer<CalendarController> followed(follow);
    if (DesktopDialog::applies(context)) {
        // A named builder: GCC 12 may destroy a lambda temporary turned into a
        // std::function inside a co_await twice.
        std::function<QWidget *()> builder = [context, event, reminderOn, toggle = std::move(onToggleNotification), followed] {
            // "Fechar" closes the dialog that holds the panel.
            auto self = std::make_shared<QPointer<QWidget>>();
            // The close callback is made before the panel exists, so it shares a pointer that is
            // filled in just after; once the panel is gone that pointer is null and the callback
            // does nothing.
            auto *panel = new EventDetailPanel(
                event, [self] { if (*self) DesktopDialog::close(*self); }, reminderOn, toggle);
            *self = panel;
            // followed is null when no controller was given or it has been deleted by now, and
            // then nothing is connected.
            followReminder(panel, followed.data(), event.id());
            return static_cast<QWidget *>(new DetailDialogBox(context, panel));
        };
        co_await DesktopDialog::show(context, std::move(builder));
        co_return;
    }
    // The dialog branch has returned before this point, so onToggleNotification has not been moved
    // from yet.
    auto *sheet = new EventDetailSheet(event, reminderOn, std::move(onToggleNotification));
    followReminder(sheet, followed.data(), event.id());
    ui::SheetOptions options;
    options.barrierColor = ui::color::Shadow.withAlpha(0.54);
    options.extent = ui::SheetExtent{kInitialShare, kMinShare, kMaxShare};
    ui::SheetRoute *route = ui::SheetRoute::show(context, sheet, options);
    QCoro::Task<QVariant> result = route->result();
    // Waits for the route's result, so that a caller awaiting show resumes only then; the value
    // itself is not used.
    co_await std::move(result);
}

} // namespace kelvra

#include "moc_event_detail_sheet.cpp"
