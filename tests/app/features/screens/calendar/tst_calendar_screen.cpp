// The calendar page over the in-process backend with fixture calendars, a fixed clock
// (Monday 15 June 2026, 12:00) and manual timers: the layout on both sides of 1080 px and
// a resize across it without a request; the loading, error and content states with a
// failed refresh keeping the content and the throttled refresh's seconds and warning;
// the texts the layouts decide, as tables; the rail under filters, the idle panel, the
// strip and the nudge; opening an event on each layout and the bells' reminders.

#include "core/utils/study_day.h"
#include "calendar_view_fixture.h"
#include "core/router/app_router.h"
#include "core/widgets/custom_app_bar.h"
#include "core/services/cloudflare_service.h"
#include "core/services/notification_ids.h"
#include "core/services/notification_service.h"
#include "features/screens/calendar/controllers/calendar_notification_toggle.h"
#include "features/screens/calendar/screens/calendar_desktop_columns.h"
#include "features/screens/calendar/screens/calendar_mobile_parts.h"
#include "features/screens/calendar/screens/calendar_mobile_screen.h"
#include "features/screens/calendar/screens/calendar_screen.h"
#include "features/screens/calendar/screens/calendar_screen_parts.h"
#include "features/screens/calendar/services/calendar_notification_service.h"
#include "features/screens/calendar/widgets/calendar_error_state.h"
#include "features/screens/calendar/widgets/calendar_event_card.h"
#include "features/screens/calendar/widgets/calendar_filled_button.h"
#include "features/screens/calendar/widgets/calendar_live_countdown.h"
#include "features/screens/calendar/widgets/calendar_reminder_nudge.h"
#include "features/screens/calendar/widgets/event_detail_panel.h"
#include "features/screens/calendar/widgets/event_detail_sheet.h"
#include "platform/async/clock.h"
#include "platform/system/local_notifications.h"
#include "platform/system/notification_presenter.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "platform/ui/virtual_list.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;

namespace {

// The olympiad's name serves as its id as well, so a test can filter by "OBF" and read the same
// text in the rail. A null olympiad gives a row with an olympiad_id but a null nested object, the
// case where a card has no name to show.
Json screenRow(const char *id, const char *olympiad, const char *type, const char *start, const char *end, int year = 2026)
{
    return Json{{"id", id},
                {"olympiad_id", olympiad ? olympiad : "ol-none"},
                {"olympiads", olympiad ? test::viewOlympiad(olympiad, olympiad) : Json(nullptr)},
                {"year", year},
                {"type", type},
                {"title", std::string("Evento ") + id},
                {"start_date", start},
                {"end_date", end},
                {"all_day", true}};
}

// Today is 15 June 2026: an open inscription, three exams or results on the 20th, an
// answer key in July, a past exam, and dates in December and in January of the next year.
Json screenCalendar()
{
    // Seven of the eight events are current or ahead: X1, in May, is past. They split into two
    // exams, one inscription, one answer key, one result and two of type outro, and of all eight,
    // five belong to OBMEP and three to OBF. The counts expected in the tests follow from this, so
    // adding a row here changes them.
    return Json{{"2026", Json::array({screenRow("X1", "OBMEP", "prova", "2026-05-02", "2026-05-02"),
                                      screenRow("I1", "OBMEP", "inscricao", "2026-06-10", "2026-06-25"),
                                      screenRow("P1", "OBMEP", "prova", "2026-06-20", "2026-06-20"),
                                      screenRow("P2", "OBF", "prova", "2026-06-21", "2026-06-21"),
                                      screenRow("R1", "OBF", "resultado", "2026-06-20", "2026-06-20"),
                                      screenRow("G1", "OBMEP", "gabarito", "2026-07-03", "2026-07-03"),
                                      screenRow("N1", "OBF", "outro", "2026-12-10", "2026-12-10")})},
                {"2027", Json::array({screenRow("J1", "OBMEP", "outro", "2027-01-12", "2027-01-12", 2027)})}};
}

// Nine inscriptions open today, closing 0 … 8 days from now; the last has no olympiad.
Json closingCalendar()
{
    // The end date is today plus d, so C0 closes on 15 June and C8 on the 23rd. The number in each
    // id is also the number of days left, which makes the expected texts easy to check.
    Json rows = Json::array();
    for (int d = 0; d <= 8; ++d) {
        const std::string id = "C" + std::to_string(d);
        const std::string end = QDate(2026, 6, 15).addDays(d).toString(Qt::ISODate).toStdString();
        rows.push_back(screenRow(id.c_str(), d == 8 ? nullptr : "OBMEP", "inscricao", "2026-06-01", end.c_str()));
    }
    return Json{{"2026", rows}, {"2027", Json::array()}};
}

// Only past events: nothing to count down to.
Json pastCalendar()
{
    return Json{{"2026", Json::array({screenRow("X1", "OBMEP", "prova", "2026-05-02", "2026-05-02")})}, {"2027", Json::array()}};
}

// Copies of a toast's texts taken when it is shown, so a test can still compare them after the
// card has gone.
struct ToastLog {
    QString title;
    QString message;
};

// A route that is closing can still be a child of the window for a while, so those are left out
// and the count is of routes that are really open.
QList<ui::ModalRoute *> liveRoutes(QWidget *window)
{
    QList<ui::ModalRoute *> out;
    for (ui::ModalRoute *r : window->findChildren<ui::ModalRoute *>())
        if (!r->isClosing())
            out << r;
    return out;
}

// Flattens the rail to one string per row, with a star for a selected row, then the label and the
// count, as in "*Tudo 7". A single list comparison then covers the order, selection and counts
// together.
QStringList railRows(const CalendarFilterRail *rail)
{
    QStringList out;
    for (const CalendarRailRow *row : rail->rows())
        out << (row->spec().selected ? QStringLiteral("*") : QString()) + row->spec().label + QStringLiteral(" %1").arg(row->spec().count);
    return out;
}

// Finds the card through the row widgets of a virtual list, which exist only for rows it has
// built. An event outside the view gives null even though it is in the source, so tests that need
// a given card use a tall window or wait for it. A null list gives null as well.
CalendarEventCard *cardFor(ui::VirtualList *list, const QString &id)
{
    for (int row = 0; list && row < list->source()->rowCount(); ++row)
        if (auto *item = qobject_cast<CalendarAgendaItem *>(list->rowWidget(row)))
            if (item->card() && item->card()->event().id() == id)
                return item->card();
    return nullptr;
}

// Reads the labels from built rows only, so it is complete just when the whole agenda is in view.
// Rows that do not start a month have an empty label and are left out.
QStringList monthLabels(ui::VirtualList *list)
{
    QStringList out;
    for (int row = 0; list && row < list->source()->rowCount(); ++row)
        if (auto *item = qobject_cast<CalendarAgendaItem *>(list->rowWidget(row)))
            if (!item->monthLabel().isEmpty())
                out << item->monthLabel();
    return out;
}

// Clicks halfway across and at most 20 px down: a card 200 px tall is hit at y 20, a button 24 px
// tall at y 12. Staying near the top helps with tall widgets whose middle might be out of view.
void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, qMin(20, w->height() / 2)));
}

} // namespace

// Each test gets a new session, presenter and set of timers from init(), and makes its screen with
// open(), which loads the calendar last sent by load(). A test that wants another calendar or a
// failing request must therefore call load() or fail() before open(), and watchToasts() after it,
// because the toast presenter is looked up from the screen.
class TestCalendarScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        Clock::setFixed(StudyDay::wallTime(QDate(2026, 6, 15), QTime(12, 0)).toUTC());
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        // The edge address is known only once the session's backend runs, so this follows start().
        // The screen's calendar requests then reach the in-process backend, where load() and
        // fail() decide the answers.
        CloudflareService::instance().configure(
            {.baseUrl = m_session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
        m_presenter = std::make_unique<system::RecordingNotificationPresenter>();
        m_seam = std::make_unique<system::ScopedSeam<system::NotificationPresenter>>(*m_presenter);
        KELVRA_AWAIT(started, NotificationService::init(navigatorKey()));
        m_timers = std::make_unique<test::ManualTimers>(true);
        // Reduced motion is a global setting. It keeps entrance animations out of the tests, and
        // phoneEntrances() turns it back off before it opens its screen.
        ui::Motion::setReduced(true);
        load(screenCalendar());
    }
    void cleanup()
    {
        // The screen goes first because it holds a plain pointer to the timers and talks to the
        // backend. The seam likewise goes before the presenter it refers to.
        m_screen.reset();
        m_timers.reset();
        m_session.stop();
        m_seam.reset();
        m_presenter.reset();
        ui::Motion::setReduced(false);
        Clock::reset();
    }

    // The body picks its layout by its own width, again at every resize, keeping the
    // controller and sending nothing.
    void layoutAcrossTheBreakpoint()
    {
        // 1079 is the widest phone layout and 1080 the narrowest desktop one, so the first resize
        // crosses the limit by a single pixel.
        CalendarScaffold *s = open(QSize(1079, 800));
        QVERIFY(s->mobile() && !s->desktop());
        CalendarController *c = m_screen->controller();
        const qsizetype requests = test::receivedRequests(base(), QStringLiteral("/edge/*")).size();
        // Makes sure the pattern matches the requests of the first load. With a count of zero the
        // comparison after the resizes would pass without showing anything.
        QVERIFY(requests > 0);
        m_screen->resize(1080, 800);
        QTRY_VERIFY(s->desktop());
        QVERIFY(!s->mobile());
        // The same pointer means that the new layout took over the loaded events, which is why the
        // desktop shows its columns at once instead of the spinner.
        QCOMPARE(m_screen->controller(), c);
        QCOMPARE(s->desktop()->state(), CalendarDesktopScreen::State::columns);
        m_screen->resize(1000, 800);
        QTRY_VERIFY(s->mobile());
        // Compared after crossing the limit in both directions, so neither building the desktop
        // layout nor going back to the phone one has asked for the calendar again.
        QCOMPARE(test::receivedRequests(base(), QStringLiteral("/edge/*")).size(), requests);
        QVERIFY(!s->appBar()->isFeatureBar());
        m_screen->resize(1024, 800);
        QTRY_VERIFY(s->appBar()->isFeatureBar()); // the feature bar from 1024, the phone body below 1080
        QVERIFY(s->mobile());
        QCOMPARE(s->appBar()->findChildren<CalendarMonthGridButton *>().size(), 1);
    }

    // Loading shows the spinner (desktop) or the skeleton (phone); a failed first load the
    // error block, whose retry loads; a failed refresh later keeps the content.
    void statesInOrder_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1300;
        QTest::newRow("phone") << 500;
    }
    void statesInOrder()
    {
        QFETCH(int, width);
        // Set before the screen exists, because opening it starts the first load. waitLoaded is
        // false for the same reason: with that load failing, events would not arrive and open()
        // would wait out its limit.
        fail(1);
        CalendarScaffold *s = open(QSize(width, 800), false);
        const bool desk = width >= 1080;
        // Maps the states of both layouts to one scale, 0 for loading, 1 for the error block and 2
        // for whatever else, so the same steps serve both table rows. It reads the layout anew on
        // each call, which lets QTRY_COMPARE poll it.
        const auto state = [&] {
            if (desk)
                return s->desktop()->state() == CalendarDesktopScreen::State::spinner ? 0
                       : s->desktop()->state() == CalendarDesktopScreen::State::error ? 1 : 2;
            return s->mobile()->state() == CalendarMobileScreen::State::skeleton ? 0
                   : s->mobile()->state() == CalendarMobileScreen::State::error ? 1 : 2;
        };
        QCOMPARE(state(), 0);
        if (!desk) {
            auto *skeleton = s->mobile()->findChild<CalendarMobileSkeleton *>();
            QVERIFY(skeleton);
            QCOMPARE(skeleton->boneHeights(), (QList<int>{168, 76, 104, 104, 104, 104}));
        }
        QTRY_COMPARE(state(), 1);
        CalendarErrorState *error = desk ? s->desktop()->errorState() : s->mobile()->errorState();
        auto *retry = error->findChild<CalendarFilledButton *>();
        QCOMPARE(retry->label(), QStringLiteral("Tentar novamente"));
        // Loads are limited to one in 30 seconds, as throttledRefresh() shows, so time moves past
        // that limit before the retry. The same step is needed again before the refresh further
        // down.
        m_timers->advance(31'000);
        click(retry);
        QTRY_COMPARE(state(), 2);

        CalendarController *c = m_screen->controller();
        m_timers->advance(31'000);
        fail(1);
        KELVRA_AWAIT(failed, c->refresh());
        // The controller does report the error of the failed refresh, yet the state stays at 2.
        // The error block belongs to a load that fails with no events to show.
        QVERIFY(c->error());
        QCOMPARE(state(), 2);
        // Each layout proves in its own way that the events survived: the desktop by its summary,
        // the phone by its seven agenda rows, one for each event that is not past.
        if (desk)
            QCOMPARE(s->desktop()->agenda()->summary(), QStringLiteral("7 datas pela frente · 2 são provas · 1 rolando agora."));
        else
            QCOMPARE(s->mobile()->agenda()->rowCount(), 7);
    }

    // A refresh that meets the limit: the icon gives way to the seconds, counting down
    // with the controller, and one warning says how long to wait.
    void throttledRefresh()
    {
        CalendarScaffold *s = open(QSize(1300, 800));
        watchToasts();
        CalendarRefreshButton *refresh = s->refreshButton();
        QVERIFY(refresh->secondsText().isEmpty());
        QVERIFY(refresh->iconButton()->isVisibleTo(refresh));
        // Opening the screen counted as a load, so 5 of the 30 seconds are used up when the button
        // is pressed and 25 remain. Both the counter and the warning must show that figure.
        m_timers->advance(5000);
        refresh->press();
        QTRY_COMPARE(refresh->secondsText(), QStringLiteral("25s"));
        QTRY_COMPARE(m_toasts.size(), 1);
        QCOMPARE(m_toasts[0].title, QStringLiteral("Calma aí!"));
        QCOMPARE(m_toasts[0].message, QStringLiteral("Espera 25s pra atualizar de novo."));
        QVERIFY(!refresh->iconButton()->isVisibleTo(refresh));
        m_timers->advance(1000);
        QCOMPARE(refresh->secondsText(), QStringLiteral("24s"));
        refresh->press(); // the counter is no button
        // With the second already gone this completes the 25 seconds, and the icon returns. The
        // single toast checked at the end shows that the press during the countdown raised no
        // further warning.
        m_timers->advance(24'000);
        QVERIFY(refresh->secondsText().isEmpty());
        QVERIFY(refresh->iconButton()->isVisibleTo(refresh));
        QCOMPARE(m_toasts.size(), 1);
    }

    void monthButtonWaitsForEvents()
    {
        fail(1);
        CalendarScaffold *s = open(QSize(1300, 800), false);
        QTRY_VERIFY(m_screen->controller()->error());
        s->monthButton()->press();
        // Checked at once, without waiting, right after the press: with no events loaded the
        // button opens no month grid. After the retry succeeds the same press opens exactly one
        // route.
        QVERIFY(liveRoutes(m_screen.get()).isEmpty());
        m_timers->advance(31'000);
        click(s->desktop()->errorState()->findChild<CalendarFilledButton *>());
        // Waits for the events themselves and not just for the error to go, since it is their
        // presence that the month button depends on.
        QTRY_VERIFY(m_screen->controller()->hasEvents());
        s->monthButton()->press();
        QTRY_COMPARE(liveRoutes(m_screen.get()).size(), 1);
    }

    void summaryTexts_data()
    {
        QTest::addColumn<int>("upcoming");
        QTest::addColumn<int>("exams");
        QTest::addColumn<int>("happening");
        QTest::addColumn<QString>("text");
        // Zero upcoming events replace the whole sentence. In the other rows a part with a count
        // of zero is dropped along with its separator, so 3, 0, 0 leaves just "3 datas pela
        // frente."
        QTest::newRow("nothing") << 0 << 0 << 0 << "Nada bate com esses filtros.";
        // One event may count in all three numbers: an exam held today is upcoming, an exam and
        // under way. This row also covers the singular forms, "data" and "é prova".
        QTest::newRow("one exam today") << 1 << 1 << 1 << "1 data pela frente · 1 é prova · 1 rolando agora.";
        QTest::newRow("no exams") << 3 << 0 << 0 << "3 datas pela frente.";
        QTest::newRow("plural") << 12 << 4 << 2 << "12 datas pela frente · 4 são provas · 2 rolando agora.";
        QTest::newRow("only live") << 2 << 0 << 1 << "2 datas pela frente · 1 rolando agora.";
    }
    void summaryTexts()
    {
        QFETCH(int, upcoming);
        QFETCH(int, exams);
        QFETCH(int, happening);
        // QTEST fetches the named column itself and compares it with the value, so the expected
        // text needs no QFETCH of its own.
        QTEST(calendarAgendaSummary(upcoming, exams, happening), "text");
    }

    void monthMarks_data()
    {
        QTest::addColumn<QStringList>("starts");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("dividers");
        // The second December date gets no mark, being in the same month as the row before. The
        // label always carries the year, while the divider carries it only when it differs from
        // the current one, so January reads "Janeiro 2027" in both.
        QTest::newRow("December into January")
            << QStringList{"2026-12-10", "2026-12-20", "2027-01-12"} << QStringList{"Dezembro 2026", "", "Janeiro 2027"}
            << QStringList{"Dezembro", "", "Janeiro 2027"};
        // The same month in two years has to count as a change, so comparing month numbers alone
        // would lose the second mark.
        QTest::newRow("March of two years") << QStringList{"2026-03-05", "2027-03-05"} << QStringList{"Março 2026", "Março 2027"}
                                            << QStringList{"Março", "Março 2027"};
        // A row is compared with the one just before it and not with the months already seen, so
        // June gets a second mark after July.
        QTest::newRow("back to an earlier month") << QStringList{"2026-06-20", "2026-07-01", "2026-06-30"}
                                                  << QStringList{"Junho 2026", "Julho 2026", "Junho 2026"}
                                                  << QStringList{"Junho", "Julho", "Junho"};
    }
    void monthMarks()
    {
        QFETCH(QStringList, starts);
        QList<CalendarEvent> items;
        for (const QString &start : starts) {
            // Kept in a variable so that the pointer passed twice below, as start and as end,
            // stays valid during the call.
            const QByteArray day = start.toLatin1();
            items << test::viewEvent("outro", day.constData(), day.constData());
        }
        QStringList labels;
        QStringList dividers;
        for (int i = 0; i < items.size(); ++i) {
            // Inside the loop this bool hides the list of dates that has the same name. Rows that
            // start no month add an empty string, which keeps both result lists as long as the
            // input.
            const bool starts = calendarStartsMonth(items, i);
            labels << (starts ? calendarMonthLabelText(items[i].startDate().date()) : QString());
            dividers << (starts ? calendarMonthDividerText(items[i].startDate().date(), 2026) : QString());
        }
        QTEST(labels, "labels");
        QTEST(dividers, "dividers");
    }

    void closingStatus_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("red");
        QTest::newRow("today") << 0 << "último dia" << "Último dia!" << true;
        QTest::newRow("tomorrow") << 1 << "fecha amanhã" << "Fecha amanhã" << true;
        // Three days is the last red value and four the first in the warning colour, so these two
        // rows pin the limit from both sides.
        QTest::newRow("3 days") << 3 << "faltam 3 dias" << "Fecha em 3 dias" << true;
        QTest::newRow("4 days") << 4 << "faltam 4 dias" << "Fecha em 4 dias" << false;
    }
    void closingStatus()
    {
        QFETCH(int, days);
        QFETCH(bool, red);
        QTEST(calendarClosingRowStatus(days), "row");
        QTEST(calendarClosingCardStatus(days), "card");
        QCOMPARE(calendarClosingColor(days), red ? QColor(ui::color::Danger) : QColor(ui::color::Warning));
    }

    // The rail counts the upcoming list under both filters; "limpar" only with a filter;
    // a filter change closes the open detail and rebuilds the agenda and its summary.
    void desktopFilters()
    {
        CalendarScaffold *s = open(QSize(1440, 900));
        CalendarDesktopScreen *d = s->desktop();
        CalendarController *c = m_screen->controller();
        // The two sections count different things. The type rows count the 7 upcoming events,
        // while the olympiad rows count the whole calendar with the past X1 in it: 5 for OBMEP and
        // 3 for OBF, 8 in all. The star in each section marks that no filter is set there.
        QCOMPARE(railRows(d->filterRail()), (QStringList{"*Tudo 7", "Inscrições 1", "Provas 2", "Gabaritos 1", "Resultados 1",
                                                         "Outros 2", "*Todas 8", "OBMEP 5", "OBF 3"}));
        QCOMPARE(d->filterRail()->sectionTitles(), (QStringList{"TIPO DE EVENTO", "OLIMPÍADA"}));
        QVERIFY(!d->filterRail()->clearButton());
        QCOMPARE(d->agenda()->summary(), QStringLiteral("7 datas pela frente · 2 são provas · 1 rolando agora."));
        // value(0) gives an empty string when there is no label, so an agenda that was not built
        // fails the comparison instead of stopping the program.
        QCOMPARE(monthLabels(d->agenda()->list()).value(0), QStringLiteral("Junho 2026"));
        // The inscription I1 comes earlier in the agenda but has been open since the 10th, so the
        // countdown goes to P1, which has yet to begin.
        QCOMPARE(d->agenda()->countdown()->event().id(), QStringLiteral("P1"));

        // An event open in the column, then a filter: the idle panel comes back.
        click(cardFor(d->agenda()->list(), QStringLiteral("R1")));
        QTRY_VERIFY(d->detail()->eventPanel());
        QCOMPARE(d->detail()->eventPanel()->event().id(), QStringLiteral("R1"));
        QCOMPARE(d->detail()->shownKey(), QStringLiteral("R1"));
        QVERIFY(cardFor(d->agenda()->list(), QStringLiteral("R1"))->isSelected());

        CalendarRailRow *exams = nullptr;
        for (CalendarRailRow *row : d->filterRail()->rows())
            if (row->spec().label == QStringLiteral("Provas"))
                exams = row;
        click(exams);
        QTRY_COMPARE(c->typeFilter(), std::optional<CalendarEventType>(CalendarEventType::prova));
        QVERIFY(d->detail()->idle());
        // Under the exam filter the types without a match lose their rows, and "Tudo" follows the
        // filtered list down to 2. The olympiad counts do not move, because the type filter does
        // not reach them.
        QCOMPARE(railRows(d->filterRail()), (QStringList{"Tudo 2", "*Provas 2", "*Todas 8", "OBMEP 5", "OBF 3"}));
        QVERIFY(d->filterRail()->clearButton());
        QCOMPARE(d->agenda()->summary(), QStringLiteral("2 datas pela frente · 2 são provas."));

        // The one answer key, G1, belongs to OBMEP, so OBF together with gabarito matches nothing.
        // Choosing gabarito while prova is set replaces it, since a single type is held at a time.
        c->toggleOlympiad(QStringLiteral("OBF"));
        c->toggleFilter(CalendarEventType::gabarito);
        QCOMPARE(d->agenda()->summary(), QStringLiteral("Nada bate com esses filtros."));
        QVERIFY(d->agenda()->emptyRail());
        // No type row has a star here: "Tudo" is unselected because a type filter is set, and the
        // row of that type is gone because its count is zero. The button in the empty agenda is
        // therefore a needed way out, and it clears both filters.
        QCOMPARE(railRows(d->filterRail()), (QStringList{"Tudo 0", "Todas 8", "OBMEP 5", "*OBF 3"}));
        click(d->agenda()->emptyRail()->clearButton());
        QTRY_VERIFY(!c->typeFilter() && !c->olympiadFilter());
        QVERIFY(!d->agenda()->emptyRail());
        QCOMPARE(d->agenda()->source().items().size(), 7);
    }

    // One olympiad only: no olympiad section.
    void singleOlympiadRail()
    {
        // Replaces the calendar that init() sent. It has to come before open(), because the screen
        // asks for the calendar as it opens.
        load(Json{{"2026", Json::array({screenRow("P1", "OBMEP", "prova", "2026-06-20", "2026-06-20"),
                                        screenRow("I1", "OBMEP", "inscricao", "2026-06-10", "2026-06-25")})},
                  {"2027", Json::array()}});
        CalendarScaffold *s = open(QSize(1300, 800));
        QCOMPARE(s->desktop()->filterRail()->sectionTitles(), (QStringList{"TIPO DE EVENTO"}));
        QCOMPARE(railRows(s->desktop()->filterRail()), (QStringList{"*Tudo 2", "Inscrições 1", "Provas 1"}));
        QCOMPARE(s->desktop()->agenda()->summary(), QStringLiteral("2 datas pela frente · 1 é prova · 1 rolando agora."));
    }

    // Nine open inscriptions: the idle panel shows the first four, the phone strip all
    // nine, each with its urgency; an event without olympiad reads "Olimpíada".
    void closingLists()
    {
        load(closingCalendar());
        CalendarScaffold *s = open(QSize(1300, 800));
        CalendarDetailIdle *idle = s->desktop()->detail()->idle();
        // The number is that of the rows listed, not of the nine inscriptions open, so the heading
        // and the list below it agree.
        QCOMPARE(idle->countText(), QStringLiteral("Tem 4 inscrições abertas"));
        QStringList rows;
        for (CalendarClosingRow *row : idle->rows())
            rows << row->event().id() + QLatin1Char(' ') + row->status();
        QCOMPARE(rows, (QStringList{"C0 último dia", "C1 fecha amanhã", "C2 faltam 2 dias", "C3 faltam 3 dias"}));
        // The second row is C1. Clicking it puts the event in the same column where the idle panel
        // was, so the idle pointer is not used after this point.
        click(idle->rows().at(1));
        QTRY_COMPARE(s->desktop()->detail()->shownKey(), QStringLiteral("C1"));

        m_screen->resize(390, 844);
        QTRY_VERIFY(s->mobile());
        CalendarClosingStrip *strip = s->mobile()->strip();
        QVERIFY(strip->isVisibleTo(s->mobile()));
        QCOMPARE(strip->eventCount(), 9);
        QVERIFY(strip->cards().size() < 9); // made as the strip scrolls to them
        // The argument is the index of the last card to build, counted from 0, so 8 makes all
        // nine. Without this call the last card might not exist yet and the checks on last() would
        // read another one.
        strip->buildUpTo(8);
        QCOMPARE(strip->cards().size(), 9);
        QCOMPARE(strip->cards().first()->status(), QStringLiteral("Último dia!"));
        QCOMPARE(strip->cards().first()->urgency(), QColor(ui::color::Danger));
        QCOMPARE(strip->cards().last()->olympiadText(), QStringLiteral("Olimpíada"));
        // C8 closes on 23 June, eight days after the fixed date. It is also the row made without
        // an olympiad, so one card covers the fallback name and the plain day count.
        QCOMPARE(strip->cards().last()->status(), QStringLiteral("Fecha em 8 dias"));
    }

    void inviteTexts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("olympiad");
        QTest::addColumn<QString>("text");
        QTest::newRow("exam") << "prova" << true << "Te cutuco 7, 3 e 1 dia antes da OBA, e no dia.";
        // Without an olympiad the sentence changes its wording to "dessa prova", so the name
        // cannot simply be left out of the other text.
        QTest::newRow("exam without olympiad") << "prova" << false << "Te cutuco 7, 3 e 1 dia antes dessa prova, e no dia.";
        QTest::newRow("inscription") << "inscricao" << true
                                     << "Te aviso quando abrir, 3 dias antes de fechar, na véspera e no último dia.";
        QTest::newRow("result") << "resultado" << true << "Te aviso no dia em que sair o resultado.";
        // Answer keys get no reminders, and the text says so instead of promising one. The
        // promises in the other rows match the slots that the notification service schedules for
        // each type.
        QTest::newRow("answer key") << "gabarito" << true
                                    << "Datas desse tipo não geram aviso, mas o evento fica marcado no calendário.";
    }
    void inviteTexts()
    {
        QFETCH(QString, type);
        QFETCH(bool, olympiad);
        const QByteArray t = type.toLatin1();
        // An empty object adds no field to the event, which leaves it without a nested olympiad.
        Json extra = olympiad ? Json{{"olympiads", test::viewOlympiad("ol-a", "OBA")}} : Json::object();
        QTEST(calendarInviteText(test::viewEvent(t.constData(), "2026-07-10", "2026-07-10", extra)), "text");
    }

    // The phone column: countdown, invite, strip and agenda with dividers; "Pode" switches
    // the countdown's reminders on (scheduled, toast read) and the pill replaces the invite.
    void phoneNudgeAndBells()
    {
        CalendarScaffold *s = open(QSize(390, 3000)); // every agenda row in view
        watchToasts();
        CalendarMobileScreen *m = s->mobile();
        QCOMPARE(m->state(), CalendarMobileScreen::State::content);
        QCOMPARE(m->countdown()->event().id(), QStringLiteral("P1"));
        QCOMPARE(m->nudge()->shown(), CalendarReminderNudge::Shown::invite);
        QCOMPARE(m->nudge()->text(), QStringLiteral("Te cutuco 7, 3 e 1 dia antes da OBMEP, e no dia."));
        // One card for I1, the one inscription open on 15 June. The strip lists inscriptions about
        // to close, not the whole agenda.
        QCOMPARE(m->strip()->eventCount(), 1);
        QVERIFY(m->pullToRefresh());
        QCOMPARE(m->agenda()->rowCount(), 7);

        click(m->nudge()->acceptButton());
        // The answer is asynchronous: permission and scheduling finish after the click, so the
        // pill and the toast are waited for. Once they are there the reminders must already be
        // scheduled, and armed() can be checked directly.
        QTRY_COMPARE(m->nudge()->shown(), CalendarReminderNudge::Shown::pill);
        QCOMPARE(m->nudge()->text(), QStringLiteral("1 lembrete ligado"));
        QTRY_COMPARE(m_toasts.size(), 1);
        QCOMPARE(m_toasts[0].message, QStringLiteral("Te aviso 7, 3 e 1 dia antes, e no dia da prova."));
        QVERIFY(armed(QStringLiteral("P1")));

        // The bell of an agenda card: the inscription's reminders.
        QTRY_VERIFY(cardFor(m->list(), QStringLiteral("I1")));
        click(cardFor(m->list(), QStringLiteral("I1"))->bell());
        // The pill counts events with reminders on and not the notifications behind them. P1 and
        // I1 have three slots each still ahead, yet the text says 2.
        QTRY_COMPARE(m->nudge()->text(), QStringLiteral("2 lembretes ligados"));
        QTRY_COMPARE(m_toasts.size(), 2);
        QCOMPARE(m_toasts[1].title, QStringLiteral("Pode deixar"));
        QVERIFY(cardFor(m->list(), QStringLiteral("I1"))->isReminderOn());
        QVERIFY(armed(QStringLiteral("I1")));
        // The agenda of the phone uses the divider form, so the year appears for January 2027
        // alone. The desktop shows "Junho 2026" for the same first row.
        QCOMPARE(monthLabels(m->list()), (QStringList{"Junho", "Julho", "Dezembro", "Janeiro 2027"}));
    }

    // Nothing ahead: no countdown and no invite, yet the pill of a reminder on stays.
    void nudgeWithoutCountdown()
    {
        load(pastCalendar());
        // open() waits for events and the past exam is enough for that, so this is a loaded
        // calendar with nothing upcoming and not an empty or failed one.
        CalendarScaffold *s = open(QSize(390, 844));
        CalendarMobileScreen *m = s->mobile();
        QVERIFY(!m->countdown());
        QCOMPARE(m->nudge()->shown(), CalendarReminderNudge::Shown::nothing);
        QVERIFY(!m->nudge()->isVisibleTo(m));
        QVERIFY(m->noMatch());
        QVERIFY(!m->strip()->isVisibleTo(m));
    }

    // Opening an event: the column on the desktop; on the phone layout a sheet below 700 px
    // of window width and a dialog from it; its bell schedules and the toast says so.
    void openingAnEvent_data()
    {
        // Both widths are below 1080 and so use the phone layout. They differ in how the event
        // opens, with the limit for that at 700 px.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("390: sheet") << QSize(390, 844) << false;
        QTest::newRow("1024: dialog") << QSize(1024, 768) << true;
    }
    void openingAnEvent()
    {
        QFETCH(QSize, size);
        QFETCH(bool, dialog);
        CalendarScaffold *s = open(size);
        watchToasts();
        CalendarMobileScreen *m = s->mobile();
        QVERIFY(m);
        click(m->countdown());
        QTRY_COMPARE(liveRoutes(m_screen.get()).size(), 1);
        ui::ModalRoute *route = liveRoutes(m_screen.get()).first();
        // A route that is not a SheetRoute is taken as the dialog. The detail widget inside
        // differs too, a panel in the dialog and a sheet in the other, so each branch finds its
        // own bell.
        QCOMPARE(qobject_cast<ui::SheetRoute *>(route) == nullptr, dialog);
        CalendarBellButton *bell = nullptr;
        if (dialog) {
            auto *panel = route->findChild<EventDetailPanel *>();
            QCOMPARE(panel->event().id(), QStringLiteral("P1"));
            bell = panel->bell();
        } else {
            auto *sheet = route->findChild<EventDetailSheet *>();
            QCOMPARE(sheet->event().id(), QStringLiteral("P1"));
            bell = sheet->bell();
        }
        click(bell);
        QTRY_COMPARE(m_toasts.size(), 1);
        QCOMPARE(m_toasts[0].title, QStringLiteral("Pode deixar"));
        // The bell changes the controller's state and not just its own look, which is how the
        // nudge on the page behind the open route comes to show the pill.
        QVERIFY(m_screen->controller()->isNotificationEnabled(QStringLiteral("P1")));
        QTRY_COMPARE(m->nudge()->text(), QStringLiteral("1 lembrete ligado"));
    }

    void desktopDetailBell()
    {
        CalendarScaffold *s = open(QSize(1440, 900));
        watchToasts();
        CalendarDesktopScreen *d = s->desktop();
        click(d->agenda()->countdown());
        QTRY_COMPARE(d->detail()->shownKey(), QStringLiteral("P1"));
        click(d->detail()->eventPanel()->bell());
        QTRY_COMPARE(m_toasts.size(), 1);
        QTRY_VERIFY(d->detail()->eventPanel()->bell()->isOn());
        // The bell was pressed in the detail column, and the card in the agenda must follow, since
        // both show the same event's reminder.
        QVERIFY(cardFor(d->agenda()->list(), QStringLiteral("P1"))->isReminderOn());
        QVERIFY(armed(QStringLiteral("P1")));
        // Closing brings the idle panel back.
        m_screen->controller()->closeEvent();
        // The column is known by a key: the id of the open event, or "idle" when none is open.
        QCOMPARE(d->detail()->shownKey(), QStringLiteral("idle"));
        QCOMPARE(d->detail()->idle()->countText(), QStringLiteral("Tem 1 inscrição aberta"));
    }

    // The first eight agenda items enter one after another (item 7 after 280 ms); the
    // ninth is shown at once.
    void phoneEntrances()
    {
        // init() reduced motion, and rows get no entrance then, so it is turned back on before the
        // screen builds its list. cleanup() leaves it on as well.
        ui::Motion::setReduced(false);
        load(closingCalendar());
        // The window is tall enough for all nine rows to be built at once. In a short one the row
        // at index 8 would not exist yet and the wait below would run out.
        CalendarScaffold *s = open(QSize(390, 3000));
        ui::VirtualList *list = s->mobile()->list();
        QTRY_VERIFY(list->rowWidget(8));
        for (int row : {0, 7}) {
            ui::EntranceEffect *e = ui::EntranceEffect::of(list->rowWidget(row));
            QVERIFY2(e, qPrintable(QString::number(row)));
            // Each row waits 40 ms longer than the one before, so row 0 starts at once and row 7
            // after 280 ms. Checking the two ends covers the step and the offset.
            QCOMPARE(e->spec().delay, std::chrono::milliseconds(40 * row));
            QCOMPARE(e->spec().fadeFrom, 0.0);
        }
        QVERIFY(!ui::EntranceEffect::of(list->rowWidget(8)));
    }

private:
    [[nodiscard]] QUrl base() const { return m_session.backend().baseUrl(); }
    void load(const Json &calendar)
    {
        // Replaces the whole calendar held by the backend. In a helper a failed QCOMPARE marks the
        // test as failed but returns only from here, so the calling test goes on to its next line.
        QCOMPARE(test::callControl(base(), "PUT", QStringLiteral("/__test/edge/calendar"), calendar).status, 204);
    }
    void fail(int count)
    {
        // The count is in loads and is doubled because a load is taken as two requests, so fail(1)
        // makes the next two calendar requests answer 503. With a single failure armed, half of
        // the load would still succeed.
        QCOMPARE(test::callControl(base(), "POST", QStringLiteral("/__test/failures"),
                                   Json{{"path", "/edge/calendar"}, {"count", count * 2}, {"status", 503}})
                     .status,
                 204);
    }
    CalendarScaffold *open(QSize size, bool waitLoaded = true)
    {
        // Assigning the pointer also destroys the screen of an earlier call. The screen gets the
        // manual timers, so its countdowns and its refresh limit move only when a test advances
        // them.
        m_screen = std::make_unique<CalendarScreen>(m_timers.get());
        m_screen->resize(size);
        m_screen->show();
        CalendarScaffold *s = m_screen->scaffold();
        // If the scaffold is not ready in 5 seconds the pointer is returned all the same, and the
        // test then fails on its own checks instead of hanging here.
        if (!QTest::qWaitFor([&] { return s->isReady(); }, 5000))
            return s;
        // Waits for the end of loading and for events, up to 10 seconds. The outcome is dropped on
        // purpose, because a screen without content is caught by the checks that follow. Tests of
        // the loading and error states pass false.
        if (waitLoaded)
            (void)QTest::qWaitFor([&] { return !m_screen->controller()->isLoading() && m_screen->controller()->hasEvents(); }, 10000);
        return s;
    }
    void watchToasts()
    {
        // Starts a new log, and toasts shown before this call are not in it. Each toast's texts
        // are read from its card as it appears; the card is looked up by id and may be absent, in
        // which case nothing is recorded.
        m_toasts.clear();
        ui::ToastPresenter *toasts = ui::ToastPresenter::of(m_screen.get());
        connect(toasts, &ui::ToastPresenter::shown, this, [this, toasts](quint64 id) {
            if (ui::ToastCard *card = toasts->card(id))
                m_toasts.append({card->toast().title, card->toast().message});
        });
    }
    // Whether any of the event's reminder ids is scheduled.
    static bool armed(const QString &eventId)
    {
        // Uses the base in force for the event, which may have been moved by a collision, and
        // accepts any of its four ids. Testing the base alone would not do: on 15 June the first
        // slot of P1 (13 June) and that of I1 (10 June) are already past, so their sets start at
        // position 1.
        const int b = CalendarNotificationService::baseIdOf(eventId);
        for (int id : NotificationService::instance().notifications()->scheduledIds())
            if (id >= b && id <= b + 3)
                return true;
        return false;
    }

    LocalSession m_session;
    std::unique_ptr<system::RecordingNotificationPresenter> m_presenter;
    std::unique_ptr<system::ScopedSeam<system::NotificationPresenter>> m_seam;
    // Declared before the screen that uses them, so that on destruction the screen goes first, as
    // it does in cleanup().
    std::unique_ptr<test::ManualTimers> m_timers;
    std::unique_ptr<CalendarScreen> m_screen;
    QList<ToastLog> m_toasts;
};

KELVRA_TEST_CLASS(TestCalendarScreen)

#include "tst_calendar_screen.moc"
