// Renders the calendar views at 390 × 844, 1024 × 768 and 1440 × 900 into PNG files:
//   render_calendar_views [output folder]   (default: /tmp)
// Files calendar-<w>x<h>-<view>.png: the cards in each state and urgency, the countdown
// ticking and live, the detail panel, the detail's sheet or dialog, both rails with the
// error block, and the month sheet or dialog. Runs offscreen unless QT_QPA_PLATFORM says
// otherwise; the controller is fed by the in-process backend.

#include "calendar_views_fixture.h"
#include "core/services/cloudflare_service.h"
#include "features/screens/calendar/widgets/calendar_error_state.h"
#include "features/screens/calendar/widgets/calendar_event_card.h"
#include "features/screens/calendar/widgets/calendar_live_countdown.h"
#include "features/screens/calendar/widgets/calendar_month_sheet.h"
#include "features/screens/calendar/widgets/calendar_olympiad_rail.h"
#include "features/screens/calendar/widgets/calendar_type_rail.h"
#include "features/screens/calendar/widgets/event_detail_panel.h"
#include "features/screens/calendar/widgets/event_detail_sheet.h"
#include "platform/async/async.h"
#include "platform/ui/animation.h"
#include "platform/ui/motion.h"
#include "support/backend_controls.h"
#include "support/local_session.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QEnterEvent>
#include <QGridLayout>
#include <QTest>
#include <cstdio>

using namespace kelvra;

namespace {

// Folder for every picture; main() fills it in before the first view.
QString g_out;
// One failed save clears it for good and turns the exit code to 1.
bool g_ok = true;

// Only the Window colour of the widget's own palette is changed, so the other roles stay. The fill
// puts the page colour behind views that do not paint a background themselves.
void dark(QWidget *w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ui::color::PageBackground);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Lets layout and painting run, brings running animations to their end, then waits again so that
// the grabbed picture shows the final state.
void shot(QWidget *window, const QString &tag, const char *view)
{
    QTest::qWait(60);
    ui::AnimationDriver::instance().finishAll();
    QTest::qWait(20);
    const QString path = QStringLiteral("%1/calendar-%2-%3.png").arg(g_out, tag, QLatin1String(view));
    const bool ok = window->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    g_ok &= ok;
}

// Returned hidden, so a view can fill it before showIt() lays it out. The caller owns it, and the
// widgets parented to it go with it.
std::unique_ptr<QWidget> window(QSize size)
{
    auto w = std::make_unique<QWidget>();
    dark(w.get());
    w->resize(size);
    return w;
}

void showIt(QWidget *w)
{
    w->show();
    (void)QTest::qWaitForWindowExposed(w);
}

// Lays the cards out in a grid as wide as the size allows, with the first one selected, then puts
// two of them in the hover state.
void cards(QSize size, const QString &tag)
{
    auto w = window(size);
    auto *grid = new QGridLayout(w.get());
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(6);
    // 390 gives one column, 1024 two and 1440 three.
    const int columns = size.width() >= 1400 ? 3 : (size.width() >= 1000 ? 2 : 1);
    const char *ids[] = {"ins-today", "ins-open", "exam-soon", "exam-live", "key-soon", "result", "appeal", "other", "result-later"};
    int i = 0;
    QList<CalendarEventCard *> made;
    for (const char *id : ids) {
        // A single column has height for few cards, so it stops after five, at "key-soon".
        if (columns == 1 && i >= 5)
            break;
        auto *card = new CalendarEventCard(bench::calendarViewEvent(id), {}, i == 0, i == 2, {}, w.get());
        // Fills row by row: with two columns, card 5 goes to row 2, column 1.
        grid->addWidget(card, i / columns, i % columns, Qt::AlignTop);
        made << card;
        ++i;
    }
    // rowCount() is one past the last used row, so an empty row takes the spare height and the
    // cards stay together at the top.
    grid->setRowStretch(grid->rowCount(), 1);
    showIt(w.get());
    // The second card as under the pointer, the first (selected) too: selected wins.
    for (int k : {0, 1}) {
        // No real pointer is over the window, so the enter event is made by hand. sendEvent()
        // delivers it at once, before the picture; at least five cards exist, so both indexes are
        // valid.
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QApplication::sendEvent(made[k], &enter);
    }
    shot(w.get(), tag, "cards");
}

// Stacks three countdowns that differ against the fixed clock: an exam 3 days, 4 hours and 30
// minutes ahead, one whose days, 4 to 6 March, include today, and an enrolment that ends today.
void countdowns(QSize size, const QString &tag)
{
    auto w = window(size);
    auto *column = new QVBoxLayout(w.get());
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    // Of the three sizes only 390 is compact.
    const bool compact = size.width() < 700;
    column->addWidget(new CalendarLiveCountdown(bench::calendarViewEvent("exam-soon"), {}, compact, w.get()));
    column->addWidget(new CalendarLiveCountdown(bench::calendarViewEvent("exam-live"), {}, compact, w.get()));
    column->addWidget(new CalendarLiveCountdown(bench::calendarViewEvent("ins-today"), {}, compact, w.get()));
    column->addStretch(1);
    showIt(w.get());
    shot(w.get(), tag, "countdown");
}

// Draws the panel against the right edge, pushed there by the stretch before it.
void panel(QSize size, const QString &tag)
{
    auto w = window(size);
    auto *row = new QHBoxLayout(w.get());
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    auto *p = new EventDetailPanel(bench::calendarViewEvent("exam-soon"), {}, true, [] {}, w.get());
    // 440 wide where there is room; at 390 it takes the whole width.
    p->setFixedWidth(std::min(440, size.width()));
    row->addWidget(p);
    showIt(w.get());
    shot(w.get(), tag, "panel");
}

// Unlike the views above, the window is shown first, empty, and the detail is then opened over it.
void detailView(QSize size, const QString &tag, const char *id)
{
    auto w = window(size);
    showIt(w.get());
    // Not awaited, because the picture must be taken while the detail is still open.
    fireAndForget(EventDetailSheet::show(w.get(), bench::calendarViewEvent(id), false, [] {}), "detail");
    // The width chooses only the file name here; show() is called the same way at every size.
    shot(w.get(), tag, size.width() >= 700 ? "detail-dialog" : "detail-sheet");
}

// Puts both rails over the error block in one picture. The rails read the shared controller, so
// its events must be loaded by then.
void railsAndError(QSize size, const QString &tag, CalendarController *c)
{
    auto w = window(size);
    auto *column = new QVBoxLayout(w.get());
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(new CalendarTypeRail(c, w.get()));
    column->addWidget(new CalendarOlympiadRail(c, w.get()));
    // The stretch gives the error block all the height the rails leave.
    column->addWidget(new CalendarErrorState([] {}, w.get()), 1);
    showIt(w.get());
    shot(w.get(), tag, "rails-error");
}

// Opened over a shown window and left open, like the detail. The controller keeps the day main()
// selected, so that selection is in place at each size.
void month(QSize size, const QString &tag, CalendarController *c)
{
    auto w = window(size);
    showIt(w.get());
    fireAndForget(CalendarMonthSheet::show(w.get(), c), "month");
    shot(w.get(), tag, size.width() >= 700 ? "month-dialog" : "month-sheet");
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication, which reads the variable as it is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    QDir().mkpath(g_out);
    ui::Motion::setReduced(true);
    bench::prepareCalendarViewsWorld();

    test::LocalSession session;
    if (!session.start()) {
        std::printf("backend: %s\n", qPrintable(session.error()));
        return 1;
    }
    CloudflareService::instance().configure({.baseUrl = session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    // Replaces the seeded calendar with the fixture's rows for 2026 and leaves 2027 empty. It must
    // come before the controller is built, so that its first load already finds these rows.
    test::callControl(session.backend().baseUrl(), "PUT", QStringLiteral("/__test/edge/calendar"),
                      Json{{"2026", bench::calendarViewRows()}, {"2027", Json::array()}});
    CalendarController controller;
    // Waits for events as well as for the end of loading, so a controller that has not begun to
    // load does not end the wait. It gives up after 200 turns of 20 ms, about 4 seconds.
    for (int i = 0; i < 200 && (controller.isLoading() || controller.events().isEmpty()); ++i)
        QTest::qWait(20);
    // The day of "exam-soon", so the month view has a selected day with an event on it.
    const QDateTime exam(QDate(2026, 3, 8), QTime(0, 0));
    controller.selectDay(exam, exam);

    for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)}) {
        // The tag goes into each file name, so the sizes do not overwrite each other: "390x844"
        // gives calendar-390x844-cards.png.
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        cards(size, tag);
        countdowns(size, tag);
        panel(size, tag);
        detailView(size, tag, "exam-soon");
        railsAndError(size, tag, &controller);
        month(size, tag, &controller);
    }
    session.stop();
    return g_ok ? 0 : 1;
}
