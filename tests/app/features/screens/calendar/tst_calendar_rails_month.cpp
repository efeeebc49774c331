// The rails, the month view and the detail's bell over a real controller: the in-process
// backend serves a small fixture calendar, the clock is fixed on Monday 15 June 2026.
// Hidden rails, counts under a filter and taps through the controller; the month grid's
// range, Monday-first weeks, dots that honour the filters, a day tap that updates the
// list, a row tap that closes the month view before the detail opens; and the bell of an
// open detail following a reminder switched meanwhile.

#include "core/utils/study_day.h"
#include "calendar_view_fixture.h"
#include "core/router/app_router.h"
#include "core/services/cloudflare_service.h"
#include "core/services/notification_service.h"
#include "features/screens/calendar/controllers/calendar_controller.h"
#include "features/screens/calendar/widgets/calendar_bell_button.h"
#include "features/screens/calendar/widgets/calendar_event_markers.h"
#include "features/screens/calendar/widgets/calendar_month_grid.h"
#include "features/screens/calendar/widgets/calendar_month_sheet.h"
#include "features/screens/calendar/widgets/calendar_olympiad_rail.h"
#include "features/screens/calendar/widgets/calendar_rail_chip.h"
#include "features/screens/calendar/widgets/calendar_type_rail.h"
#include "features/screens/calendar/widgets/event_detail_sheet.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/system/haptics.h"
#include "platform/system/notification_presenter.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/month_grid.h"
#include "platform/ui/sheet_route.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"

#include <QTest>
#include <QWindow>

using namespace kelvra;
using kelvra::test::LocalSession;

namespace {

// The title is the id itself, so the lists of row titles checked below read as ids. `olympiad`
// serves as both id and name, and the year is always 2026, so dates must stay in that year.
Json railsRow(const char *id, const char *olympiad, const char *type, const char *start, const char *end)
{
    return Json{{"id", id},          {"olympiad_id", olympiad},
                {"olympiads", test::viewOlympiad(olympiad, olympiad)},
                {"year", 2026},      {"type", type},
                {"title", id},       {"start_date", start},
                {"end_date", end},   {"all_day", true}};
}

// `twoOlympiads` moves P2 and R1 from OBMEP to OBF, giving 4 and 2 events. `onlyPast` keeps X1
// alone, and the first flag then changes nothing. On 20 June four events meet: P1, P2 and R1 fall
// on it and I1 spans it.
Json railsCalendar(bool twoOlympiads, bool onlyPast)
{
    const char *second = twoOlympiads ? "OBF" : "OBMEP";
    Json rows = Json::array({railsRow("X1", "OBMEP", "prova", "2026-05-02", "2026-05-02")});
    if (!onlyPast) {
        rows.push_back(railsRow("I1", "OBMEP", "inscricao", "2026-06-10", "2026-06-25"));
        rows.push_back(railsRow("P1", "OBMEP", "prova", "2026-06-20", "2026-06-20"));
        rows.push_back(railsRow("P2", second, "prova", "2026-06-20", "2026-06-20"));
        rows.push_back(railsRow("R1", second, "resultado", "2026-06-20", "2026-06-20"));
        rows.push_back(railsRow("G1", "OBMEP", "gabarito", "2026-07-03", "2026-07-03"));
    }
    return Json{{"2026", rows}, {"2027", Json::array()}};
}

// Writes a rail as one text per chip: "*" if selected, the label, then the count if the chip has
// one, as in "*Provas 2". A hidden rail gives an empty list, so one comparison covers both
// visibility and content.
QStringList railTexts(const CalendarRail &rail)
{
    QStringList out;
    // The test's host widget is never shown, so isVisible() would be false for each rail.
    // isVisibleTo() tells whether the rail hid itself.
    if (!rail.isVisibleTo(rail.parentWidget()))
        return out;
    for (const CalendarRailChip *chip : rail.chips())
        out << (chip->isSelected() ? QStringLiteral("*") : QString()) + chip->label() +
                   (chip->count() ? QStringLiteral(" %1").arg(*chip->count()) : QString());
    return out;
}

// Gives nullptr when no chip has the label. The tests use the result at once, so they must name a
// chip that the current filter leaves on the rail.
CalendarRailChip *railChip(const CalendarRail &rail, const QString &label)
{
    for (CalendarRailChip *chip : rail.chips())
        if (chip->label() == label)
            return chip;
    return nullptr;
}

// Counts selection clicks and swallows the other haptics, so railTaps() can check one click per
// chip tap.
class RailsClicks final : public system::Haptics {
public:
    int clicks = 0;
    void mediumImpact() override {}
    void vibrate() override {}
    void selectionClick() override { ++clicks; }
};

// Skips routes that are closing. Right after a row tap the closing month view may still be a child
// of the window, and the detail is the one wanted.
ui::ModalRoute *liveRoute(QWidget *window)
{
    for (ui::ModalRoute *r : window->findChildren<ui::ModalRoute *>())
        if (!r->isClosing())
            return r;
    return nullptr;
}

} // namespace

class TestCalendarRailsMonth : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        Clock::setFixed(StudyDay::wallTime(QDate(2026, 6, 15), QTime(12, 0)).toUTC());
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        CloudflareService::instance().configure(
            {.baseUrl = m_session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
        m_presenter = std::make_unique<system::RecordingNotificationPresenter>();
        // Installed before NotificationService::init(), so that the service starts with the
        // recording presenter in place.
        m_seam = std::make_unique<system::ScopedSeam<system::NotificationPresenter>>(*m_presenter);
        KELVRA_AWAIT(started, NotificationService::init(navigatorKey()));
        m_timers = std::make_unique<test::ManualTimers>(true);
    }
    void cleanup()
    {
        m_timers.reset();
        m_session.stop();
        // The seam refers to the presenter, so it is released first.
        m_seam.reset();
        m_presenter.reset();
        Clock::reset();
    }

    void rails_data()
    {
        QTest::addColumn<bool>("twoOlympiads");
        QTest::addColumn<bool>("onlyPast");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QStringList>("olympiads");
        // The type rail counts what has not ended: "Provas 2" is P1 and P2, without X1 from May.
        // The olympiad rail counts past events too: "OBMEP 4" is X1, I1, P1 and G1.
        QTest::newRow("two olympiads")
            << true << false << QStringList{"*Tudo", "Inscrições 1", "Provas 2", "Gabaritos 1", "Resultados 1"}
            << QStringList{"*Todas", "OBMEP 4", "OBF 2"};
        // The same events all belong to OBMEP, so the type counts stay as above while the olympiad
        // rail, with one entry to choose, hides.
        QTest::newRow("one olympiad: its rail hidden")
            << false << false << QStringList{"*Tudo", "Inscrições 1", "Provas 2", "Gabaritos 1", "Resultados 1"}
            << QStringList{};
        // X1 is the one event left. With nothing upcoming the type rail hides, and with one
        // olympiad in use the other rail hides as well, although the flag asks for two.
        QTest::newRow("only past events: no type rail") << true << true << QStringList{} << QStringList{};
    }
    void rails()
    {
        QFETCH(bool, twoOlympiads);
        QFETCH(bool, onlyPast);
        load(railsCalendar(twoOlympiads, onlyPast));
        // The controller starts loading by itself, so the calendar must be in the backend before
        // it is built.
        CalendarController c(*m_timers);
        QTRY_VERIFY(!c.isLoading());
        QWidget host;
        CalendarTypeRail types(&c, &host);
        CalendarOlympiadRail olympiads(&c, &host);
        QTEST(railTexts(types), "types");
        QTEST(railTexts(olympiads), "olympiads");
    }

    // "Provas" narrows the type rail to itself; tapping it again (or "Tudo") brings the
    // others back. The olympiad rail counts all events whatever the filter.
    void railTaps()
    {
        load(railsCalendar(true, false));
        RailsClicks clicks;
        // Declared after `clicks`, so the seam is removed before the object it refers to goes.
        system::ScopedSeam<system::Haptics> seam(clicks);
        CalendarController c(*m_timers);
        QTRY_VERIFY(!c.isLoading());
        QWidget host;
        CalendarTypeRail types(&c, &host);
        CalendarOlympiadRail olympiads(&c, &host);
        railChip(types, QStringLiteral("Provas"))->onPressed();
        QTRY_COMPARE(c.typeFilter(), std::optional<CalendarEventType>(CalendarEventType::prova));
        // Chips of the other types leave the rail while "Tudo" stays, unselected, as a way back.
        QCOMPARE(railTexts(types), (QStringList{"Tudo", "*Provas 2"}));
        railChip(olympiads, QStringLiteral("OBF"))->onPressed();
        QTRY_COMPARE(c.olympiadFilter(), std::optional<QString>(QStringLiteral("OBF")));
        // The two filters combine in the type counts: of P1 and P2, OBF has P2 alone, so 2 drops
        // to 1.
        QCOMPARE(railTexts(types), (QStringList{"Tudo", "*Provas 1"}));
        QCOMPARE(railTexts(olympiads), (QStringList{"Todas", "OBMEP 4", "*OBF 2"}));
        railChip(types, QStringLiteral("Provas"))->onPressed();
        QTRY_VERIFY(!c.typeFilter());
        // With the type filter off and OBF still chosen, the rail offers just what OBF has ahead,
        // P2 and R1.
        QCOMPARE(railTexts(types), (QStringList{"*Tudo", "Provas 1", "Resultados 1"}));
        railChip(olympiads, QStringLiteral("Todas"))->onPressed();
        QTRY_VERIFY(!c.olympiadFilter());
        // Four chips were pressed, two of them to take a filter away, and each press gives one
        // click.
        QCOMPARE(clicks.clicks, 4);
    }

    void markerTypes()
    {
        const auto e = [](const char *type) { return test::viewEvent(type, "2026-06-20", "2026-06-20"); };
        // The two prova events share one marker and outro gets none. Order is that of first
        // appearance: prova leads here, while on 20 June in monthGrid() inscricao does.
        QCOMPARE(calendarMarkerTypes({e("prova"), e("prova"), e("inscricao"), e("resultado"), e("outro")}),
                 (QList<CalendarEventType>{CalendarEventType::prova, CalendarEventType::inscricao, CalendarEventType::resultado}));
        QVERIFY(calendarMarkerTypes({}).isEmpty());
    }

    // The grid covers this year and the next, Monday first; dots follow the filters.
    void monthGrid()
    {
        load(railsCalendar(true, false));
        CalendarController c(*m_timers);
        QTRY_VERIFY(!c.isLoading());
        CalendarMonthGrid view(&c);
        // The view is never shown, so it is given a size by hand: seven columns of 50 pixels and
        // the height that this width asks for.
        view.resize(7 * 50, view.heightForWidth(350));
        ui::MonthGrid *grid = view.grid();
        QCOMPARE(grid->shownMonth(), QDate(2026, 6, 1));
        QCOMPARE(grid->dayRect(QDate(2026, 6, 1)).left(), 0); // June 2026 begins on a Monday
        // The types dotted on a day of June 2026. A day without a marker widget counts as having
        // no dots.
        const auto dotsOn = [&](int day) {
            auto *m = qobject_cast<CalendarEventMarkers *>(grid->marker(QDate(2026, 6, day)));
            QList<CalendarEventType> types = m ? m->types() : QList<CalendarEventType>{};
            return types;
        };
        // I1 spans the day, P1 and P2 share one dot and R1 adds the third. The 26th, checked next,
        // is the day after I1 ends.
        QCOMPARE(dotsOn(20), (QList<CalendarEventType>{CalendarEventType::inscricao, CalendarEventType::prova,
                                                       CalendarEventType::resultado}));
        QCOMPARE(dotsOn(26), QList<CalendarEventType>{});
        c.toggleFilter(CalendarEventType::prova);
        QCOMPARE(dotsOn(20), QList<CalendarEventType>{CalendarEventType::prova});
        // The 12th has I1 alone, so under the prova filter its dot goes.
        QCOMPARE(dotsOn(12), QList<CalendarEventType>{});

        // Steps are relative to the shown month. From June 2026, -6 would reach December 2025 and
        // is refused without moving; -5 then lands on January 2026, the first month allowed.
        QVERIFY(!grid->page(-6));
        QVERIFY(grid->page(-5));
        // Paging also moves the controller's focused day, to the first of the month reached.
        QCOMPARE(c.focusedDay().date(), QDate(2026, 1, 1));
        QVERIFY(!grid->canPage(-1));
        // 23 months on from January 2026 is December 2027, the last month of the range, so no
        // further step is possible.
        QVERIFY(grid->page(23));
        QCOMPARE(grid->shownMonth(), QDate(2027, 12, 1));
        QVERIFY(!grid->canPage(1));
    }

    // On a phone: a day tap selects it and the list below shows its events at once; a
    // row tap closes the month view, then the detail opens with no bell.
    void monthSheetFlow()
    {
        load(railsCalendar(true, false));
        CalendarController c(*m_timers);
        QTRY_VERIFY(!c.isLoading());
        QWidget window;
        window.resize(390, 844);
        window.show();
        // The clicks below go through the native window, which must be on screen to take them.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Not awaited, so the test can work with the view while it is open. The route must exist
        // as soon as show() returns, as the next line looks it up without a retry.
        fireAndForget(CalendarMonthSheet::show(&window, &c), "month");
        ui::ModalRoute *monthRoute = liveRoute(&window);
        QVERIFY(monthRoute);
        auto *sheet = monthRoute->findChild<CalendarMonthSheet *>();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->grid()->grid()->height() > 0);
        // The sheet slides up as it opens. Clicking before it is at rest would map the day cell to
        // a place it then leaves.
        QTRY_COMPARE(qobject_cast<ui::SheetRoute *>(monthRoute)->rise(), 1.0);
        QCOMPARE(sheet->dayList()->rowTitles(), QStringList{"I1"}); // today, 15 June
        ui::MonthGrid *grid = sheet->grid()->grid();
        // Sent to the window and not to the grid, so the click finds its way through the widgets
        // as a real tap does and anything lying over the day would catch it.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          grid->mapTo(&window, grid->dayRect(QDate(2026, 6, 20)).center()));
        QCOMPARE(c.selectedDay().date(), QDate(2026, 6, 20));
        QCOMPARE(grid->shownMonth(), QDate(2026, 6, 1));
        QCOMPARE(sheet->dayList()->rowTitles(), (QStringList{"I1", "P1", "P2", "R1"}));

        QList<QString> order;
        connect(monthRoute, &ui::ModalRoute::finished, this, [&] { order << QStringLiteral("month closed"); });
        const auto rows = sheet->dayList()->findChildren<ui::Pressable *>();
        QCOMPARE(rows.size(), 4);
        // The tap closes the view that holds this row, so the row is watched through a QPointer in
        // case it is deleted.
        QPointer<ui::Pressable> row = rows[1];
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, row->mapTo(&window, row->rect().center()));
        QVERIFY(monthRoute->isClosing());
        ui::ModalRoute *detailRoute = liveRoute(&window);
        QVERIFY(detailRoute);
        auto *detail = detailRoute->findChild<EventDetailSheet *>();
        QVERIFY(detail);
        order << QStringLiteral("detail open");
        // The month view's finished signal must have fired within the click itself; had it come
        // later, "detail open" would stand first or alone.
        QCOMPARE(order, (QList<QString>{"month closed", "detail open"}));
        QCOMPARE(detail->event().id(), QStringLiteral("P1"));
        // The detail opened from the month view has no bell at all, so bell() is null, not merely
        // switched off.
        QVERIFY(!detail->bell());
        // Closed without animation, while the window and the controller, both locals of this test,
        // are still alive.
        detailRoute->close({}, ui::Animated::No);
    }

    // The dialog form shows the day heading and, on a free day, the placeholder.
    void monthDialogFreeDay()
    {
        load(railsCalendar(true, false));
        CalendarController c(*m_timers);
        QTRY_VERIFY(!c.isLoading());
        // A Saturday before I1 starts on the 10th, so no event of the fixture touches it. The day
        // is chosen before the dialog opens, which must take it from the controller.
        c.selectDay(QDateTime(QDate(2026, 6, 6), QTime(0, 0)), QDateTime(QDate(2026, 6, 6), QTime(0, 0)));
        QWidget window;
        window.resize(1024, 768);
        window.show();
        fireAndForget(CalendarMonthSheet::show(&window, &c), "month");
        ui::ModalRoute *route = liveRoute(&window);
        QVERIFY(route);
        auto *body = route->findChild<CalendarMonthDialogBody *>();
        QVERIFY(body);
        QCOMPARE(body->dayList()->heading(), QStringLiteral("Sábado, 6 de junho"));
        QCOMPARE(body->dayList()->rowTitles(), QStringList{});
        route->close({}, ui::Animated::No);
    }

    // A reminder switched on while the detail is open lights its bell (sheet and dialog).
    void openDetailFollowsReminder_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("sheet") << 390;
        QTest::newRow("dialog") << 1024;
    }
    // The reminder is switched through the controller and the callback given to the detail is
    // empty, so the bell can light only by following the controller.
    void openDetailFollowsReminder()
    {
        QFETCH(int, width);
        load(railsCalendar(true, false));
        CalendarController c(*m_timers);
        QTRY_VERIFY(!c.isLoading());
        // Starts as the first event so that there is something to assign to; the loop then
        // replaces it with P1, whose exam on 20 June is still ahead of the fixed clock.
        CalendarEvent exam = c.events().first();
        for (const CalendarEvent &e : c.events())
            if (e.id() == QLatin1String("P1"))
                exam = e;
        QWidget window;
        window.resize(width, 800);
        window.show();
        fireAndForget(EventDetailSheet::show(&window, exam, false, [] {}, &c), "detail");
        ui::ModalRoute *route = liveRoute(&window);
        QVERIFY(route);
        auto *bell = route->findChild<CalendarBellButton *>();
        QVERIFY(bell);
        QVERIFY(!bell->isOn());
        KELVRA_AWAIT(toggled, c.toggleNotification(exam));
        QCOMPARE(toggled.value(), CalendarNotificationToggleResult::enabled);
        QVERIFY(bell->isOn());
        // The name tells what a press would do now, so a lit bell offers to switch notifications
        // off.
        QCOMPARE(bell->accessibleName(), QStringLiteral("Desativar notificações"));
        route->close({}, ui::Animated::No);
    }

private:
    // Must run before a test builds its controller, which fetches the calendar on its own. A
    // status other than 204 fails the test but returns from load() alone.
    void load(const Json &calendar)
    {
        QCOMPARE(test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/edge/calendar"), calendar).status,
                 204);
    }

    // One session object serves the whole class, started in init() and stopped in cleanup(), so a
    // calendar has to be loaded again in each test that needs one.
    LocalSession m_session;
    std::unique_ptr<system::RecordingNotificationPresenter> m_presenter;
    std::unique_ptr<system::ScopedSeam<system::NotificationPresenter>> m_seam;
    std::unique_ptr<test::ManualTimers> m_timers;
};

KELVRA_TEST_CLASS(TestCalendarRailsMonth)
#include "tst_calendar_rails_month.moc"
