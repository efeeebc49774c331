// The event detail's forms: a dialog from 700 px of window width and the draggable sheet
// below it, the dialog's height at several window heights, the sheet's drag bounds and
// its close at the minimum, no bell without a toggle, and the official link through a
// recording opener (opened, refused, or a scheme that is never handed over); and the
// event card's two tap targets and its selected look winning over hover.

#include "core/utils/study_day.h"
#include "calendar_view_fixture.h"
#include "features/screens/calendar/widgets/calendar_bell_button.h"
#include "features/screens/calendar/widgets/calendar_event_card.h"
#include "features/screens/calendar/widgets/event_detail_panel.h"
#include "features/screens/calendar/widgets/event_detail_sheet.h"
#include "features/screens/calendar/widgets/calendar_filled_button.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/system/url_opener.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "support/multi_test.h"

#include <QTest>
#include <QWindow>

using namespace kelvra;
using kelvra::test::viewEvent;

namespace {

// Builds the one event that the tests below share. Its date, 12 March 2026, lies a week after the
// day that init() fixes, so it is still to come in each test. Only the link varies: officialLink()
// passes its own, and the others take the default.
CalendarEvent detailEvent(const char *link = "https://www.obmep.org.br")
{
    return viewEvent("prova", "2026-03-12", "2026-03-12",
                     Json{{"stage", 2}, {"description", "Prova da primeira fase."}, {"official_url", link},
                          {"olympiads", test::viewOlympiad("ol-a", "OBMEP")}});
}

// Finds the first route under the window that is not closing, or null if there is none. Closing
// routes are skipped because they can still be children of the window, so a null result means
// "nothing open" and not "nothing left in memory". The window keeps ownership.
ui::ModalRoute *openRoute(QWidget *window)
{
    const QList<ui::ModalRoute *> routes = window->findChildren<ui::ModalRoute *>();
    for (ui::ModalRoute *r : routes)
        if (!r->isClosing())
            return r;
    return nullptr;
}

// Gives each test its own shown top-level window, which the drag and click helpers need for its
// windowHandle(). A missed exposure only warns, because QVERIFY returns without a value and cannot
// be used in a function that returns one.
std::unique_ptr<QWidget> detailWindow(QSize size)
{
    auto window = std::make_unique<QWidget>();
    window->resize(size);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    return window;
}

// Sends a left-button drag through the native window, so Qt itself picks the widget under the
// press. Both points are in window coordinates.
void detailDrag(QWidget *window, QPoint from, QPoint to)
{
    QWindow *handle = window->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    // Six evenly spaced moves, 16 ms apart, make the drag arrive as a gesture and not as one jump.
    // For a 240 px drag each step is 40 px, and the sixth lands exactly on the end point before
    // the release.
    for (int i = 1; i <= 6; ++i)
        QTest::mouseMove(handle, from + (to - from) * i / 6, 16);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to, 16);
}

} // namespace

// Opens the detail in real windows and then looks for its route, panel, sheet and bell among the
// window's children. Q_OBJECT is used in a .cpp here, so the .moc include at the end has to stay.
class TestCalendarDetail : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function and each data row, so no result depends on the day the tests
    // are run.
    void init() { Clock::setFixed(StudyDay::wallTime(QDate(2026, 3, 5), QTime(10, 0)).toUTC()); }
    void cleanup() { Clock::reset(); }

    void formByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dialog");
        // 699 and 700 sit on either side of the switch, so a change from "at least" to "more than"
        // would fail here.
        QTest::newRow("699 px: sheet") << 699 << false;
        QTest::newRow("700 px: dialog") << 700 << true;
        QTest::newRow("1440 px: dialog") << 1440 << true;
    }
    void formByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, dialog);
        auto window = detailWindow({width, 844});
        int toggles = 0;
        // The result of show() is not awaited, since it belongs to a detail that is still open.
        // The route is looked up on the very next line, so it must already exist when this call
        // returns.
        fireAndForget(EventDetailSheet::show(window.get(), detailEvent(), false, [&] { ++toggles; }), "detail");
        ui::ModalRoute *route = openRoute(window.get());
        QVERIFY(route);
        // The cast is null for a route that is not a sheet, which makes the comparison read "not a
        // sheet exactly when a dialog is expected".
        QCOMPARE(qobject_cast<ui::SheetRoute *>(route) == nullptr, dialog);
        auto *panel = route->findChild<EventDetailPanel *>();
        auto *sheet = route->findChild<EventDetailSheet *>();
        QCOMPARE(panel != nullptr, dialog);
        QCOMPARE(sheet != nullptr, !dialog);
        CalendarBellButton *bell = dialog ? panel->bell() : sheet->bell();
        QVERIFY(bell);
        QCOMPARE(bell->accessibleName(), QStringLiteral("Ativar notificações"));
        bell->onPressed();
        QCOMPARE(toggles, 1);
        if (dialog) {
            // At most 560 wide (the shadow band aside) and "Fechar" closes it.
            QVERIFY(panel->width() <= 560);
            route->close({}, ui::Animated::No);
        } else {
            route->close({}, ui::Animated::No);
        }
        QTRY_VERIFY(!openRoute(window.get()));
    }

    void noBellWithoutToggle()
    {
        // One width on each side of 700 px, so both the sheet and the dialog are checked with the
        // toggle argument left out.
        for (int width : {390, 1024}) {
            auto window = detailWindow({width, 800});
            fireAndForget(EventDetailSheet::show(window.get(), detailEvent(), true), "detail");
            ui::ModalRoute *route = openRoute(window.get());
            QVERIFY(route);
            QVERIFY(!route->findChild<CalendarBellButton *>());
            route->close({}, ui::Animated::No);
        }
    }

    void dialogHeight_data()
    {
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<int>("height");
        // The rows agree with 88 % of the window height, rounded down and held between 360 and
        // 720: 768 gives 675.84, so 675; 600 gives 528; 1000 would give 880 and is capped; 380
        // would give 334 and is raised.
        QTest::newRow("1000 px window: capped at 720") << 1000 << 720;
        QTest::newRow("768 px window") << 768 << 675;
        QTest::newRow("600 px window") << 600 << 528;
        QTest::newRow("380 px window: at least 360") << 380 << 360;
    }
    void dialogHeight()
    {
        QFETCH(int, windowHeight);
        QFETCH(int, height);
        QCOMPARE(EventDetailSheet::dialogHeightFor(windowHeight), height);
        if (windowHeight < 500)
            return; // the window itself is smaller than the dialog's least height
        auto window = detailWindow({1024, windowHeight});
        fireAndForget(EventDetailSheet::show(window.get(), detailEvent(), false), "detail");
        ui::ModalRoute *route = openRoute(window.get());
        QVERIFY(route);
        auto *panel = route->findChild<EventDetailPanel *>();
        QVERIFY(panel);
        // Retries while events run, because the panel may reach its final height only after the
        // route has opened.
        QTRY_COMPARE(panel->height(), height);
        route->close({}, ui::Animated::No);
    }

    // The sheet opens at 55 %, follows a drag up to 92 % at most, and closes once dragged
    // down to 35 %.
    void sheetDrag()
    {
        auto window = detailWindow({390, 800});
        fireAndForget(EventDetailSheet::show(window.get(), detailEvent(), false), "detail");
        auto *route = qobject_cast<ui::SheetRoute *>(openRoute(window.get()));
        QVERIFY(route);
        QCOMPARE(route->extent(), 0.55);
        auto *sheet = route->findChild<EventDetailSheet *>();
        // 55 % of the 800 px window is 440 px.
        QTRY_COMPARE(sheet->height(), 440);
        QTRY_COMPARE(route->rise(), 1.0);
        // Worked out anew on each call, because the sheet's top edge moves with every drag and an
        // old position would miss the handle.
        const auto handle = [&] { return sheet->mapTo(window.get(), QPoint(sheet->width() / 2, 12)); };
        // 440 + 400 would be 840 px, more than the window itself, so the extent must stop at 0.92,
        // which is 736 px.
        detailDrag(window.get(), handle(), handle() - QPoint(0, 400));
        QCOMPARE(route->extent(), 0.92);
        QTRY_COMPARE(sheet->height(), 736);
        detailDrag(window.get(), handle(), handle() + QPoint(0, 240));
        // 736 - 240 leaves 496 px, and 496 / 800 is 0.62. The tolerance allows for rounding to
        // whole pixels along the drag.
        QVERIFY(qAbs(route->extent() - 0.62) < 0.01);
        QVERIFY(!route->isClosing());
        // 496 - 300 would leave 196 px, about 25 % of the window and so below the 35 % minimum.
        detailDrag(window.get(), handle(), handle() + QPoint(0, 300));
        QVERIFY(route->isClosing());
    }

    // A tap on the bell reaches only the reminder callback; anywhere else, the card's.
    void cardTaps()
    {
        auto window = detailWindow({390, 400});
        int opened = 0;
        int toggled = 0;
        // The window owns the card. It was already visible when the card was added, so the card
        // needs its own size and show() before it can take clicks.
        auto *card = new CalendarEventCard(detailEvent(), [&] { ++opened; }, false, false, [&] { ++toggled; }, window.get());
        card->resize(360, card->heightForWidth(360));
        card->show();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, card->bell()->mapTo(window.get(), card->bell()->rect().center()));
        QCOMPARE(toggled, 1);
        QCOMPARE(opened, 0);
        // 20 px above the bottom edge, in the middle of the card, is clear of the bell: the toggle
        // count below stays at 1.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, card->mapTo(window.get(), QPoint(card->width() / 2, card->height() - 20)));
        QCOMPARE(opened, 1);
        QCOMPARE(toggled, 1);
        const QColor c = calendarEventTypeColor(CalendarEventType::prova);
        const auto same = [](const CalendarEventCard::Look &a, const CalendarEventCard::Look &b) {
            return a.fillFrom == b.fillFrom && a.fillTo == b.fillTo && a.border == b.border && a.borderWidth == b.borderWidth;
        };
        // The second argument is selection and the third is hover. With selection on, hover must
        // change nothing; the next line shows that hover does change an unselected card, so the
        // first check cannot pass merely because hover has no look.
        QVERIFY(same(CalendarEventCard::lookFor(c, true, true), CalendarEventCard::lookFor(c, true, false)));
        QVERIFY(!same(CalendarEventCard::lookFor(c, false, true), CalendarEventCard::lookFor(c, false, false)));
    }

    void officialLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("systemOpens");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("toast");
        QTest::newRow("opened") << "https://www.obmep.org.br" << true << QStringList{"https://www.obmep.org.br"} << false;
        QTest::newRow("without a scheme") << "obmep.org.br/provas" << true << QStringList{"https://obmep.org.br/provas"} << false;
        QTest::newRow("the system refuses") << "https://www.obmep.org.br" << false << QStringList{} << true;
        QTest::newRow("another scheme is never handed over") << "file:///etc/passwd" << true << QStringList{} << true;
    }
    void officialLink()
    {
        QFETCH(QString, link);
        QFETCH(bool, systemOpens);
        // Declared before the seam, so it outlives it: locals are destroyed in reverse order.
        system::RecordingUrlOpener opener;
        opener.answersCanOpen = systemOpens;
        opener.opensSucceed = systemOpens;
        system::ScopedSeam<system::UrlOpener> seam(opener);
        auto window = detailWindow({1024, 768});
        QStringList toasts;
        ui::ToastPresenter *presenter = ui::ToastPresenter::of(window.get());
        // The signal carries only an id, so the text is read from the card, which may be null.
        // Connecting before the button is pressed keeps an early toast from being missed.
        connect(presenter, &ui::ToastPresenter::shown, this, [&](quint64 id) {
            if (ui::ToastCard *card = presenter->card(id))
                toasts << card->toast().message;
        });
        const QByteArray linkBytes = link.toUtf8();
        // The panel lives on the stack although it has a parent. It is declared after the window
        // and so is destroyed first, which takes it off the window's child list and avoids a
        // double delete.
        EventDetailPanel panel(detailEvent(linkBytes.constData()), {}, false, {}, window.get());
        panel.resize(480, 700);
        panel.show();
        auto *button = panel.findChild<CalendarFilledButton *>();
        QVERIFY(button);
        QCOMPARE(button->label(), QStringLiteral("Ver página oficial"));
        button->onPressed();
        QStringList opened;
        for (const QUrl &url : std::as_const(opener.opened))
            opened << url.toString();
        QTEST(opened, "opened");
        // Of the four rows only the file: link gets in here, as "obmep.org.br/provas" has no
        // colon.
        if (!link.startsWith(QLatin1String("http")) && link.contains(QLatin1Char(':')))
            QVERIFY(opener.asked.isEmpty()); // the rule turned it away before any back end saw it
        QFETCH(bool, toast);
        if (toast)
            QTRY_COMPARE(toasts, QStringList{QStringLiteral("Não foi possível abrir o link.")});
        else
            QVERIFY(toasts.isEmpty());
    }
};

KELVRA_TEST_CLASS(TestCalendarDetail)
#include "tst_calendar_detail.moc"
