/*
 * Puts the calendar page together and decides which body it shows. The screen owns the single
 * controller and one scaffold; the scaffold asks for the controller through a function, so the
 * first request creates it and later requests get the same object. The scaffold's app bar buttons
 * act on that controller, while a resize of the body host picks the desktop or the mobile layout,
 * once a queued call has marked the scaffold ready. Work that outlives a click runs as a detached
 * coroutine holding guarded pointers, since the page may close meanwhile. Teardown runs from the
 * views to the controller.
 */
#include "features/screens/calendar/screens/calendar_screen.h"

#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "features/screens/calendar/controllers/calendar_notification_toggle.h"
#include "features/screens/calendar/controllers/calendar_pdf_export.h"
#include "features/screens/calendar/screens/calendar_mobile_screen.h"
#include "features/screens/calendar/widgets/calendar_month_sheet.h"
#include "platform/async/async.h"
#include "platform/async/timer_source.h"
#include "platform/system/haptics.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/busy_ring.h"
#include "platform/ui/tokens.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

namespace kelvra {

namespace {

constexpr qreal kScreenPdfIcon = 20;
constexpr int kScreenPdfRing = 16;
constexpr qreal kScreenPdfRingStroke = 2;
constexpr qreal kScreenMonthIcon = 20;
constexpr qreal kScreenRefreshIcon = 19;
constexpr ui::TextStyle kScreenSecondsText{12, ui::FontWeight::Bold};

// Both pointers are guarded and passed by value, so the coroutine keeps its own copies and can
// notice when either object has gone.
QCoro::Task<> refreshAndWarn(QPointer<CalendarRefreshButton> button, QPointer<CalendarController> controller)
{
    if (!controller)
        co_return;
    co_await controller->refresh();
    // The page can be closed while the refresh is awaited, so both pointers are tested again
    // before the cooldown is read and a message is anchored to the button.
    if (!button || !controller)
        co_return;
    const qint64 seconds = controller->cooldownSeconds();
    // The cooldown is read after the refresh has returned. With 17 seconds left the text is
    // "Espera 17s pra atualizar de novo."; with 0 nothing is shown.
    if (seconds > 0)
        AppMessage::warning(button, QStringLiteral("Espera %1s pra atualizar de novo.").arg(seconds),
                            {.title = QStringLiteral("Calma aí!")});
}

} // namespace

// ---- app bar buttons ----------------------------------------------------------------

CalendarPdfButton::CalendarPdfButton(CalendarController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_button(new AppBarIconButton(kGlyph, QStringLiteral("Baixar em PDF"), this)),
      m_ring(new ui::BusyRing(kScreenPdfRing, {.color = ui::color::TextMuted.color(), .stroke = kScreenPdfRingStroke}, this))
{
    m_button->setIcon(kScreenPdfIcon, ui::color::TextPrimary);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->onPressed = [this] { press(); };
    m_ring->hide();
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_button);
    box->addWidget(m_ring, 0, Qt::AlignCenter);
    setAccessibleName(QStringLiteral("Baixar em PDF"));
}

// Taken from the inner button even while it is hidden, so the app bar reserves the same space
// during an export.
QSize CalendarPdfButton::sizeHint() const
{
    return m_button->sizeHint();
}

void CalendarPdfButton::press()
{
    // The hidden button cannot be clicked, but press() is public, so the flag has to stop direct
    // calls as well.
    if (m_busy)
        return;
    // The export reports its busy state through this callback. It can still be running after the
    // button is destroyed, and the guarded pointer then turns the call into nothing.
    std::function<void(bool)> busy = [self = QPointer<CalendarPdfButton>(this)](bool on) {
        if (self)
            self->setBusy(on);
    };
    fireAndForget(exportCalendarPdf(this, m_controller, std::move(busy)), "calendar PDF");
}

void CalendarPdfButton::setBusy(bool busy)
{
    m_busy = busy;
    // The ring takes the button's place: nothing left to press until the build ends.
    m_button->setVisible(!busy);
    m_ring->setVisible(busy);
    // A hidden widget takes no room in a layout, which would leave only the 16 px ring. The
    // minimum size keeps the button's footprint while busy, and a zero size lifts it afterwards.
    setMinimumSize(busy ? m_button->sizeHint() : QSize(0, 0));
    setAccessibleName(busy ? QStringLiteral("Montando o PDF") : QStringLiteral("Baixar em PDF"));
}

CalendarMonthGridButton::CalendarMonthGridButton(CalendarController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_button(new AppBarIconButton(kGlyph, QStringLiteral("Ver o mês inteiro"), this))
{
    m_button->setIcon(kScreenMonthIcon, ui::color::TextPrimary);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->onPressed = [this] { press(); };
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_button);
    setAccessibleName(QStringLiteral("Ver o mês inteiro"));
}

QSize CalendarMonthGridButton::sizeHint() const
{
    return m_button->sizeHint();
}

void CalendarMonthGridButton::press()
{
    CalendarController *c = m_controller;
    // Without events there is no month to show, so the press ends before the haptic and gives no
    // false feedback.
    if (!c || !c->hasEvents())
        return;
    system::Haptics::current().selectionClick();
    fireAndForget(CalendarMonthSheet::show(this, c), "calendar month");
}

CalendarRefreshButton::CalendarRefreshButton(CalendarController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_button(new AppBarIconButton(kGlyph, QStringLiteral("Atualizar"), this))
{
    m_button->setIcon(kScreenRefreshIcon, ui::color::TextPrimary);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->onPressed = [this] { press(); };
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_button);
    ui::setAccessibleRole(this, QAccessible::Grouping);
    if (m_controller)
        connect(m_controller, &CalendarController::changed, this, &CalendarRefreshButton::follow);
    // The signal only reports later changes; this call picks up a cooldown already running when
    // the button is made.
    follow();
}

QWidget *CalendarRefreshButton::iconButton() const
{
    return m_button;
}

QSize CalendarRefreshButton::sizeHint() const
{
    return m_button->sizeHint();
}

QString CalendarRefreshButton::secondsText() const
{
    return m_seconds >= 1 ? QStringLiteral("%1s").arg(m_seconds) : QString();
}

void CalendarRefreshButton::press()
{
    // Uses the count last taken by follow(), not a fresh reading, so a press agrees with what is
    // on screen.
    if (m_seconds >= 1)
        return;
    fireAndForget(refreshAndWarn(this, m_controller), "calendar refresh");
}

// Mirrors the controller's cooldown into the button: the icon is visible below 1 second, and the
// painted count replaces it from 1 on. A missing controller counts as 0.
void CalendarRefreshButton::follow()
{
    const qint64 seconds = m_controller ? m_controller->cooldownSeconds() : 0;
    // Returns only when the count is unchanged and the icon's visibility already matches it. A
    // step from 17 to 16 leaves the icon hidden but must still rename and repaint.
    if (seconds == m_seconds && (seconds >= 1) == m_button->isHidden())
        return;
    m_seconds = seconds;
    m_button->setVisible(seconds < 1);
    setAccessibleName(seconds >= 1 ? secondsText() : QStringLiteral("Atualizar"));
    update();
}

void CalendarRefreshButton::paintEvent(QPaintEvent *)
{
    // Text is painted only while the icon is hidden, so the two never overlap.
    if (m_seconds < 1)
        return;
    QPainter p(this);
    p.setFont(ui::font(kScreenSecondsText));
    p.setPen(QColor(ui::color::TextMuted));
    p.drawText(rect(), Qt::AlignCenter, secondsText());
}

// ---- scaffold -----------------------------------------------------------------------

CalendarScaffold::CalendarScaffold(std::function<CalendarController *()> controller, TimerSource &timers, QWidget *parent)
    : QWidget(parent), m_controllerOf(std::move(controller)), m_timers(timers)
{
    setAccessibleName(QStringLiteral("Calendário Olímpico"));
    // This call already creates the controller, during the screen's own constructor, so the
    // screen's timers must be initialised before the scaffold is built.
    CalendarController *c = m_controllerOf();
    m_pdf = new CalendarPdfButton(c);
    m_month = new CalendarMonthGridButton(c);
    m_refresh = new CalendarRefreshButton(c);
    CustomAppBarOptions bar;
    bar.title = QStringLiteral("Calendário Olímpico");
    bar.showBack = true;
    bar.showAiButton = false;
    bar.bottomBorder = true;
    bar.featureIcon = kFeatureGlyph;
    bar.actions = {m_pdf, m_month, m_refresh};
    m_appBar = new CustomAppBar(std::move(bar));
    m_bodyHost = new QWidget(this);
    // The layout depends on the width of the body host, so its resize events are watched rather
    // than the scaffold's.
    m_bodyHost->installEventFilter(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_appBar);
    column->addWidget(m_bodyHost, 1);
    new QVBoxLayout(m_bodyHost);
    m_bodyHost->layout()->setContentsMargins(0, 0, 0, 0);
    // The pt_BR texts come from our own tables: ready at the first turn of the loop.
    QMetaObject::invokeMethod(this, &CalendarScaffold::becomeReady, Qt::QueuedConnection);
}

CalendarScaffold::~CalendarScaffold()
{
    // Deleted here while the scaffold's members still exist; the base class would delete its
    // children only after those members are gone. At most one of the two is set, and deleting null
    // does nothing.
    delete m_desktop;
    delete m_mobile;
}

void CalendarScaffold::onToggleNotification(const CalendarEvent &event)
{
    fireAndForget(handleCalendarNotificationToggle(this, m_controllerOf(), event), "calendar reminder");
}

// Resizes that arrive before this point are ignored, so the first body is chosen here from the
// width the host has by then.
void CalendarScaffold::becomeReady()
{
    m_ready = true;
    chooseBody();
}

bool CalendarScaffold::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_bodyHost && event->type() == QEvent::Resize)
        chooseBody();
    // The event is passed on, so the host still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void CalendarScaffold::chooseBody()
{
    if (!m_ready)
        return;
    const bool desktop = m_bodyHost->width() >= kDesktopWidth;
    // Keeps the current body when it already fits: going from 1200 to 1100 px changes nothing,
    // while going from 1080 to 1079 px replaces the desktop body with the mobile one.
    if (desktop ? m_desktop != nullptr : m_mobile != nullptr)
        return;
    // The old body goes before the new one is made, and a deleted widget leaves the layout by
    // itself. Both pointers are cleared because the checks above rely on exactly one being set.
    delete m_desktop;
    delete m_mobile;
    m_desktop = nullptr;
    m_mobile = nullptr;
    CalendarController *c = m_controllerOf();
    // The body keeps this function and may pass it on, so it guards the scaffold instead of
    // holding a bare pointer.
    CalendarReminderToggle toggle = [self = QPointer<CalendarScaffold>(this)](const CalendarEvent &e) {
        if (self)
            self->onToggleNotification(e);
    };
    QWidget *body = nullptr;
    if (desktop)
        body = m_desktop = new CalendarDesktopScreen(c, toggle, m_timers, m_bodyHost);
    else
        body = m_mobile = new CalendarMobileScreen(c, toggle, m_timers, m_bodyHost);
    m_bodyHost->layout()->addWidget(body);
    body->show();
}

void CalendarScaffold::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
}

// ---- screen -------------------------------------------------------------------------

CalendarScreen::CalendarScreen(TimerSource *timers, QWidget *parent)
    : QWidget(parent), m_timers(timers ? *timers : TimerSource::system())
{
    setAccessibleName(QStringLiteral("Calendário Olímpico"));
    m_scaffold = new CalendarScaffold([this] { return controller(); }, m_timers, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);
}

CalendarScreen::~CalendarScreen()
{
    // The views read the controller as they go: they go first.
    delete m_scaffold;
    // Created without a parent, so no object tree frees it.
    delete m_controller;
}

CalendarController *CalendarScreen::controller()
{
    if (!m_controller)
        m_controller = new CalendarController(m_timers);
    return m_controller;
}

} // namespace kelvra

#include "moc_calendar_screen.cpp"
