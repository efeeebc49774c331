// The calendar's PDF export over the in-process backend on a fixed clock (Monday 15 June
// 2026, 12:00): the options' texts and enabled flags and the dialog's first pick, as
// tables; a tap on the phone sheet exporting the upcoming dates at once, a second press
// refused while the ring turns; the wide dialog's pick and "Gerar PDF"; a failing print
// facility giving the error toast; a calendar not yet loaded. Documents are taken by the
// capturing facility and read back.

#include "core/utils/study_day.h"
#include "calendar_pdf_fixture.h"
#include "core/app/app_paths.h"
#include "core/services/cloudflare_service.h"
#include "core/services/pdf/services/pdf_print_facility.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_dialog_option.h"
#include "features/screens/calendar/screens/calendar_screen.h"
#include "features/screens/calendar/services/calendar_pdf_service.h"
#include "features/screens/calendar/widgets/calendar_pdf_sheet.h"
#include "platform/async/clock.h"
#include "platform/system/seam.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QTest>

using namespace kelvra;

namespace {

// A backend row whose title is "Evento " plus its id, so X1 becomes "Evento X1", the text the
// tests look for in the finished PDF. The year is not taken from `start`: a row dated 2027 must
// also pass 2027, as J1 does.
Json exportRow(const char *id, const char *type, const char *start, const char *end, int year = 2026)
{
    return Json{{"id", id},         {"olympiad_id", "OBMEP"}, {"olympiads", test::viewOlympiad("OBMEP", "OBMEP")},
                {"year", year},     {"type", type},           {"title", std::string("Evento ") + id},
                {"start_date", start}, {"end_date", end},     {"all_day", true}};
}

// Two past dates, an open inscription and two ahead (one in 2027).
Json exportCalendar()
{
    // At noon on 15 June, X1 and X2 have ended, I1 (10 to 25 June) is still running, and P1 and J1
    // lie ahead. That makes 3 upcoming of 5, the counts the sheet test expects, so adding or
    // moving a row changes its subtitles.
    return Json{{"2026", Json::array({exportRow("X1", "prova", "2026-05-02", "2026-05-02"),
                                      exportRow("X2", "resultado", "2026-05-20", "2026-05-20"),
                                      exportRow("I1", "inscricao", "2026-06-10", "2026-06-25"),
                                      exportRow("P1", "prova", "2026-06-20", "2026-06-20")})},
                {"2027", Json::array({exportRow("J1", "outro", "2027-01-12", "2027-01-12", 2027)})}};
}

// Clicks the middle of the widget as it is sized now, which is why callers first wait for the
// target to be visible.
void tap(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

} // namespace

class TestCalendarPdfExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_zone = std::make_unique<test::PdfScopedZone>("America/Sao_Paulo");
        AppPaths::setDataFolder(test::buildPath(u"bin/data"));
        // The address is static state of the service, so cleanupTestCase() puts std::nullopt back
        // and the override does not outlast this class.
        CalendarPdfService::setWebAddressForTests(PdfWebAddress::fromUrl(QUrl(QStringLiteral("https://kelvra.test"))));
    }
    void cleanupTestCase()
    {
        CalendarPdfService::setWebAddressForTests(std::nullopt);
        m_zone.reset();
    }
    void init()
    {
        // Fixed before any screen is built, so the rows count as past, running or upcoming the
        // same way on whatever day the test runs.
        Clock::setFixed(StudyDay::wallTime(QDate(2026, 6, 15), QTime(12, 0)).toUTC());
        // A failed start leaves init() with the session's own error text, and QTest then skips the
        // test function.
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        // The service is a shared instance and the backend is started anew for each test, so its
        // address is read after start() and set again here.
        CloudflareService::instance().configure(
            {.baseUrl = m_session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
        m_timers = std::make_unique<test::ManualTimers>(true);
        m_facility = std::make_unique<CapturingPdfPrintFacility>();
        // The seam is given a reference to the facility, so the facility is created before it and,
        // in cleanup(), released after it.
        m_seam = std::make_unique<system::ScopedSeam<PdfPrintFacility>>(*m_facility);
        ui::Motion::setReduced(true);
        // The default calendar is in place before open() builds a screen. A test that needs
        // another one calls load() again before open().
        load(exportCalendar());
    }
    void cleanup()
    {
        // The screen goes first because it was given a raw pointer to the timers. The seam, the
        // facility, the timers and the backend follow once nothing on screen can use them.
        m_screen.reset();
        m_seam.reset();
        m_facility.reset();
        m_timers.reset();
        m_session.stop();
        ui::Motion::setReduced(false);
        Clock::reset();
    }

    // Subtitles and enabled flags are listed in option order, upcoming first and the whole
    // calendar second. `picked` is an index into that same order.
    void options_data()
    {
        QTest::addColumn<int>("all");
        QTest::addColumn<int>("upcoming");
        QTest::addColumn<QStringList>("subtitles");
        QTest::addColumn<QList<bool>>("enabled");
        QTest::addColumn<int>("picked");
        QTest::addColumn<bool>("canConfirm");
        QTest::newRow("both") << 5 << 3
                              << QStringList{"3 eventos, incluindo o que está rolando agora",
                                             "5 eventos, o que já passou sai em cinza"}
                              << QList<bool>{true, true} << 0 << true;
        // A count of 1 takes the singular "1 evento", while 0 takes the plural in the rows below.
        QTest::newRow("one upcoming") << 4 << 1
                                      << QStringList{"1 evento, incluindo o que está rolando agora",
                                                     "4 eventos, o que já passou sai em cinza"}
                                      << QList<bool>{true, true} << 0 << true;
        // With nothing upcoming the first option is disabled and the first pick moves to index 1,
        // so the dialog can still be confirmed.
        QTest::newRow("all ended") << 2 << 0
                                   << QStringList{"0 eventos, incluindo o que está rolando agora",
                                                  "2 eventos, o que já passou sai em cinza"}
                                   << QList<bool>{false, true} << 1 << true;
        // With no events at all the pick still rests on index 1, although that option is disabled
        // too. The confirm button is what stops an export here.
        QTest::newRow("nothing") << 0 << 0
                                 << QStringList{"0 eventos, incluindo o que está rolando agora",
                                                "0 eventos, o que já passou sai em cinza"}
                                 << QList<bool>{false, false} << 1 << false;
    }
    void options()
    {
        QFETCH(int, all);
        QFETCH(int, upcoming);
        QFETCH(QStringList, subtitles);
        QFETCH(QList<bool>, enabled);
        QFETCH(int, picked);
        QFETCH(bool, canConfirm);
        // The options come from two plain counts, so this test needs neither a screen nor a loaded
        // calendar.
        const QList<CalendarPdfScopeOption> options = calendarPdfScopeOptions(all, upcoming);
        QCOMPARE(options.size(), 2);
        QCOMPARE(options[0].scope, CalendarPdfScope::upcoming);
        QCOMPARE(options[0].title, QStringLiteral("Só o que ainda vai acontecer"));
        QCOMPARE(options[1].title, QStringLiteral("Calendário completo"));
        QCOMPARE((QStringList{options[0].subtitle, options[1].subtitle}), subtitles);
        QCOMPARE((QList<bool>{options[0].enabled, options[1].enabled}), enabled);

        CalendarPdfDialog dialog(options);
        QCOMPARE(dialog.picked(), picked);
        QCOMPARE(dialog.confirmButton()->isEnabled(), canConfirm);
        // The tile at the picked index is drawn as selected even when it is disabled, as in the
        // "nothing" row.
        QCOMPARE(dialog.optionViews()[picked]->isSelected(), true);
        // A disabled tile of the sheet ignores taps.
        CalendarPdfSheet sheet(options);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(sheet.tiles()[i]->isEnabled(), enabled[i]);
        // The buttons are deleted by hand while the dialog that supplies their pointers is still
        // in scope. Nothing may use them after this.
        delete dialog.confirmButton();
        delete dialog.cancelButton();
    }

    // Phone width: one tap on "Só o que ainda vai acontecer" builds the upcoming PDF; a
    // press while it builds opens nothing; the ring goes when the preview has it.
    void sheetTapExportsUpcoming()
    {
        CalendarScaffold *s = open(QSize(390, 844));
        CalendarPdfButton *button = s->pdfButton();
        QCOMPARE(s->appBar()->findChildren<CalendarPdfButton *>().size(), 1);
        button->press();
        CalendarPdfSheet *sheet = nullptr;
        // The sheet is looked up from the window, and with a retry, since it need not exist as
        // soon as press() returns.
        QTRY_VERIFY((sheet = m_screen->window()->findChild<CalendarPdfSheet *>()) != nullptr);
        QCOMPARE(sheet->tiles()[0]->option().subtitle, QStringLiteral("3 eventos, incluindo o que está rolando agora"));
        QCOMPARE(sheet->tiles()[1]->option().subtitle, QStringLiteral("5 eventos, o que já passou sai em cinza"));
        QTRY_VERIFY(sheet->tiles()[0]->isVisible());
        tap(sheet->tiles()[0]);
        QTRY_VERIFY(button->isBusy());
        // This second press comes while the ring turns. The single handed document and the zero
        // open routes checked below show that it started no export and opened no sheet.
        button->press();
        QTRY_COMPARE(m_facility->handed.size(), 1);
        QTRY_VERIFY(!button->isBusy());
        QCOMPARE(openRoutes(), 0);
        // The "_proximos" ending marks the upcoming scope; the whole calendar is exported under
        // the same name without it.
        QCOMPARE(m_facility->handed.first().documentName, QStringLiteral("kelvra_calendario_olimpico_proximos"));
        QVERIFY(m_toasts.contains(QStringLiteral("Montando o PDF do calendário...")));
        // The captured bytes are read back as text, so the checks cover what the document holds
        // and not just that one was made.
        test::PdfReadBack back(m_facility->handed.first().pdf);
        const QString text = back.texts().join(QLatin1Char('\n'));
        QVERIFY(text.contains(QStringLiteral("Evento P1")));
        QVERIFY(!text.contains(QStringLiteral("Evento X1")));
        // The word "passou" goes with ended events. None are in this scope, whereas
        // dialogPicksTheWholeCalendar() expects to find it.
        QVERIFY(!text.contains(QStringLiteral("passou")));
    }

    // Wide window: the dialog picks upcoming first; the student picks the whole calendar
    // and confirms, whatever the screen's filters show.
    void dialogPicksTheWholeCalendar()
    {
        CalendarScaffold *s = open(QSize(1440, 900));
        // The filter would leave just I1's type on screen. X1 (prova) and J1 (outro) must still
        // reach the PDF, which shows that the export ignores it.
        m_screen->controller()->toggleFilter(CalendarEventType::inscricao);
        s->pdfButton()->press();
        CalendarPdfDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_screen->window()->findChild<CalendarPdfDialog *>()) != nullptr);
        QCOMPARE(dialog->picked(), 0);
        dialog->pick(1);
        QCOMPARE(dialog->picked(), 1);
        QTRY_VERIFY(dialog->confirmButton()->isVisible());
        tap(dialog->confirmButton());
        QTRY_COMPARE(m_facility->handed.size(), 1);
        QCOMPARE(m_facility->handed.first().documentName, QStringLiteral("kelvra_calendario_olimpico"));
        test::PdfReadBack back(m_facility->handed.first().pdf);
        const QString text = back.texts().join(QLatin1Char('\n'));
        QVERIFY(text.contains(QStringLiteral("Evento X1")));
        QVERIFY(text.contains(QStringLiteral("Evento J1")));
        QVERIFY(text.contains(QStringLiteral("passou")));
        QTRY_VERIFY(!s->pdfButton()->isBusy());
    }

    // Cancelling must leave no trace: no document, no ring, and not even the "Montando o PDF"
    // toast, since building never began.
    void cancelledDialogDoesNothing()
    {
        CalendarScaffold *s = open(QSize(1024, 768));
        s->pdfButton()->press();
        CalendarPdfDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_screen->window()->findChild<CalendarPdfDialog *>()) != nullptr);
        dialog->cancel();
        QTRY_COMPARE(openRoutes(), 0);
        QVERIFY(!s->pdfButton()->isBusy());
        QVERIFY(m_facility->handed.isEmpty());
        QVERIFY(m_toasts.isEmpty());
    }

    void failingFacilityGivesTheToast()
    {
        // Set before the press, so the export meets the failure. init() makes a new facility for
        // each test, so the text does not carry over.
        m_facility->failure = QStringLiteral("no preview");
        CalendarScaffold *s = open(QSize(390, 844));
        s->pdfButton()->press();
        CalendarPdfSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = m_screen->window()->findChild<CalendarPdfSheet *>()) != nullptr);
        QTRY_VERIFY(sheet->tiles()[1]->isVisible());
        tap(sheet->tiles()[1]);
        QTRY_VERIFY(m_toasts.contains(QStringLiteral("Não foi possível gerar o PDF. Tente novamente.")));
        // Checked without a retry: the ring must already be gone when the error toast shows, or
        // the button would go on refusing presses.
        QVERIFY(!s->pdfButton()->isBusy());
        QVERIFY(m_facility->handed.isEmpty());
    }

    void notLoadedYet()
    {
        // Both years are present but empty, replacing the calendar from init(). A press then gives
        // a toast instead of a sheet offering "0 eventos".
        load(Json{{"2026", Json::array()}, {"2027", Json::array()}});
        CalendarScaffold *s = open(QSize(390, 844));
        s->pdfButton()->press();
        QTRY_VERIFY(m_toasts.contains(QStringLiteral("O calendário ainda não carregou.")));
        QCOMPARE(openRoutes(), 0);
    }

private:
    // Swaps the backend's calendar through its test control address, which answers 204. A failed
    // QCOMPARE returns from load() alone; the caller runs on, though the test is already marked as
    // failed.
    void load(const Json &calendar)
    {
        QCOMPARE(test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/edge/calendar"), calendar).status,
                 204);
    }
    // Builds a new screen of the given size and waits for its scaffold and its data. The waits are
    // bounded and their results dropped, so a screen that never gets ready shows up in the
    // caller's own checks. Recording starts after loading, so m_toasts holds what the test itself
    // caused.
    CalendarScaffold *open(QSize size)
    {
        m_screen = std::make_unique<CalendarScreen>(m_timers.get());
        m_screen->resize(size);
        m_screen->show();
        CalendarScaffold *s = m_screen->scaffold();
        (void)QTest::qWaitFor([&] { return s->isReady(); }, 5000);
        (void)QTest::qWaitFor([&] { return !m_screen->controller()->isLoading(); }, 10000);
        // Each toast is written down and dismissed, so the next one in the queue shows.
        m_toasts.clear();
        ui::ToastPresenter *toasts = ui::ToastPresenter::of(m_screen.get());
        connect(toasts, &ui::ToastPresenter::shown, this, [this, toasts](quint64 id) {
            if (ui::ToastCard *card = toasts->card(id))
                m_toasts.append(card->toast().message);
            // Queued, so the toast is dismissed after the presenter has finished emitting shown().
            // With the presenter as the context object, the call is dropped if the presenter is
            // destroyed first.
            QMetaObject::invokeMethod(toasts, [toasts, id] { toasts->dismiss(id, ui::Animated::No); }, Qt::QueuedConnection);
        });
        return s;
    }
    // Routes that are closing may still be in the widget tree, so they are not counted; 0 means
    // that nothing is open or opening.
    [[nodiscard]] int openRoutes() const
    {
        int n = 0;
        for (ui::ModalRoute *r : m_screen->window()->findChildren<ui::ModalRoute *>())
            n += r->isClosing() ? 0 : 1;
        return n;
    }

    std::unique_ptr<test::PdfScopedZone> m_zone;
    test::LocalSession m_session;
    std::unique_ptr<test::ManualTimers> m_timers;
    std::unique_ptr<CapturingPdfPrintFacility> m_facility;
    std::unique_ptr<system::ScopedSeam<PdfPrintFacility>> m_seam;
    // Declared after the timers, the facility and the seam, so if cleanup() has not run, the
    // screen is still destroyed before them.
    std::unique_ptr<CalendarScreen> m_screen;
    QStringList m_toasts;
};

KELVRA_TEST_CLASS(TestCalendarPdfExport)

#include "tst_calendar_pdf_export.moc"
