// The suspended-account page over the local backend's moderation controls, on a fixed
// clock shared with the server: a permanent and a timed case in both layouts, the switch
// at 1024 px, the countdown stepping with the page's timer source and vanishing at the end,
// an appeal sent through the form (the card then shows it received), the form's counter,
// cap, refusals and container at 599/600 px, a pull-to-refresh, a failed sign-out, and the
// case ending while the page is open.

#include "core/services/account_status_service.h"
#include "core/widgets/app_message.h"
#include "features/screens/account_suspended/account_suspended_controller.h"
#include "features/screens/account_suspended/account_suspended_desktop_screen.h"
#include "features/screens/account_suspended/account_suspended_mobile_screen.h"
#include "features/screens/account_suspended/account_suspended_screen.h"
#include "features/screens/account_suspended/widgets/appeal_form.h"
#include "features/screens/account_suspended/widgets/suspension_cards.h"
#include "platform/async/clock.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/sheet_route.h"
#include "shell_test_support.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/toast_log.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {
// Holds a fake's answer until the test opens it.
struct SuspendedGate {
    // Wakes a coroutine that is already waiting; the open flag serves one that comes later.
    AsyncNotifier opened;
    bool open = false;
    // Suspends the fake until notify() runs. The flag is checked first because a signal emitted
    // before the wait began would be missed and the wait would never end; once open, later calls
    // return at once.
    QCoro::Task<> wait()
    {
        if (!open)
            (void)co_await waitForSignal(&opened, &AsyncNotifier::finished);
    }
    // Sets the flag before emitting, so a coroutine resumed from the signal, or one that starts
    // waiting afterwards, finds the gate open. There is no way to close it again: a test needs a
    // new gate for a new hold.
    void notify()
    {
        open = true;
        Q_EMIT opened.finished();
    }
};
} // namespace

// Fixture for tests that share one order: init() fixes the clock and signs up an account,
// suspend() opens a case and makes the status service see it, and openScreen() shows the page. The
// two form tests and the link test build their widgets directly and use neither helper.
class TestAccountSuspendedScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadShellAssets(); }
    void init();
    void cleanup();
    void casesInBothLayouts_data();
    void casesInBothLayouts();
    void layoutSwitchesAt1024();
    void countdownStepsAndVanishes();
    void appealSentShowsItReceived_data();
    void appealSentShowsItReceived();
    void formCounterAndCap();
    void formRefusalsKeepTheText_data();
    void formRefusalsKeepTheText();
    void refusalFromTheBackend();
    void pullToRefreshForcesARead();
    void failedSignOutEnablesTheButtonAgain();
    void caseEndingWhileOpenLeavesThePage();
    void linkMeasuresItsTextBesideTheIcon();

private:
    // One text form for instants sent to the backend, in UTC with milliseconds, used for both the
    // server's clock and a case's end, so the distance between the two stays exact.
    static QString stamp(const QDateTime &t) { return t.toUTC().toString(Qt::ISODateWithMs); }
    // Opens a case for the student (ends in endsIn, none: permanent) and reads the status.
    bool suspend(std::optional<std::chrono::seconds> endsIn, Json extra = Json::object());
    // The page belongs to m_window. The returned pointer is good until cleanup() or the next
    // openScreen(), which replaces the window.
    AccountSuspendedScreen *openScreen(QSize size);
    // Searches the window anew at each call and gives null when no form is open, so the tests can
    // poll it both for the form appearing and for it being gone. A pointer kept from an earlier
    // call does not tell that.
    AppealForm *openedForm() const { return m_window ? m_window->findChild<AppealForm *>() : nullptr; }

    std::unique_ptr<ScopedFixedClock> m_clock;
    // Lent as a raw pointer to the status service and to the controller's defaults, so it must
    // outlive their use of it; cleanup() resets both before freeing it.
    std::unique_ptr<test::ManualTimers> m_timers;
    std::unique_ptr<test::ScopedAppReducedMotion> m_motion;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<Navigator> m_nav;
    test::LocalSession m_session;
    // The account that the moderation controls act on; signUp() gives a new value before each
    // test.
    QString m_uid;
};

// The clock comes first because later steps read it: the server is set to the same instant, and
// ends are counted from it. The service and the controller get their timers before the session
// starts, so nothing in the sign-in runs on real ones.
void TestAccountSuspendedScreen::init()
{
    // 15:00 UTC is 12:00 in Brasília, which is where the "4 mai, 12:00" in the expected texts
    // comes from.
    m_clock = std::make_unique<ScopedFixedClock>(QDateTime::fromString(QStringLiteral("2026-05-04T15:00:00Z"), Qt::ISODate));
    m_motion = std::make_unique<test::ScopedAppReducedMotion>();
    m_timers = std::make_unique<test::ManualTimers>(true);
    // The service is one instance for the whole process, so state left by an earlier test is
    // dropped before this test's timers go in.
    AccountStatusService::instance().resetForTests();
    AccountStatusService::instance().setTimerSource(m_timers.get());
    AccountSuspendedController::setDefaultsForTests(m_timers.get(), {});
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    // Without this the backend would date cases and appeals by its own time, and the expected
    // dates and countdowns would not match.
    QVERIFY(m_session.setServerClock(stamp(Clock::now())));
    m_uid = m_session.signUp(test::LocalSession::email("lia"));
    QVERIFY(!m_uid.isEmpty());
    // The sign-in's preparation reads the account status too: it ends before the case opens.
    QVERIFY(test::LocalSession::waitForTheGuard());
}

// Takes things down from the outside in: toasts, navigator and window go while the services they
// use still exist, then the backend, and last the timers and the clock. Freeing the timers earlier
// would leave the service and the controller defaults with a dangling pointer.
void TestAccountSuspendedScreen::cleanup()
{
    AppMessage::dismissAll();
    m_nav.reset();
    m_window.reset();
    test::resetShellWorld();
    AccountSuspendedController::setDefaultsForTests(nullptr, {});
    m_session.stop();
    AccountStatusService::instance().resetForTests();
    m_timers.reset();
    m_motion.reset();
    m_clock.reset();
}

// Returns false with a warning instead of asserting, since QVERIFY leaves by a plain return and
// cannot be used in a function with a result. Callers wrap the call in QVERIFY, so a failed setup
// stops the test there.
bool TestAccountSuspendedScreen::suspend(std::optional<std::chrono::seconds> endsIn, Json extra)
{
    Json body{{"user_id", m_uid}, {"code", "SUS-77"}, {"public_message", "Uso de script para responder questões."},
              {"reasons", Json::array({"automação", "spam"})}};
    // A permanent case has no ends_at at all. A timed one counts from the fixed clock: 62 s gives
    // 15:01:02 UTC.
    if (endsIn)
        body["ends_at"] = stamp(Clock::now().addSecs(endsIn->count()));
    // Merged last, so a test can replace a default field. An explicit null is sent as null, which
    // is not the same as leaving the field out.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        body[it.key()] = it.value();
    if (const int status = m_session.control(QStringLiteral("account_suspension"), body); status != 200) {
        qWarning("account_suspension control answered %d", status);
        return false;
    }
    // A read still in flight from before the control is joined, not repeated: read again
    // until one starts after it (a loaded machine can keep the first one waiting).
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto read = test::runTask(AccountStatusService::instance().refresh(true));
        if (read.finished() && AccountStatusService::instance().isSuspended())
            return true;
    }
    qWarning("the account status read never showed the suspension");
    return false;
}

AccountSuspendedScreen *TestAccountSuspendedScreen::openScreen(QSize size)
{
    m_window = test::windowOf(size);
    // No layout sizes the page inside the window, so it gets the size by hand; a test that resizes
    // the window has to resize the page too when the page's width matters.
    auto *page = new AccountSuspendedScreen(m_window.get());
    page->resize(size);
    test::showAndWait(m_window.get());
    return page;
}

// Four of the eight combinations, chosen so that every pair of values still meets: each width with
// both kinds of case, each width with and without an appeal, and each kind of case with and
// without an appeal.
void TestAccountSuspendedScreen::casesInBothLayouts_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("permanent");
    QTest::addColumn<bool>("canAppeal");
    QTest::newRow("phone, timed") << 390 << false << true;
    QTest::newRow("phone, permanent, no appeal") << 390 << true << false;
    QTest::newRow("desktop, timed, no appeal") << 1440 << false << false;
    QTest::newRow("desktop, permanent") << 1440 << true << true;
}

void TestAccountSuspendedScreen::casesInBothLayouts()
{
    QFETCH(int, width);
    QFETCH(bool, permanent);
    QFETCH(bool, canAppeal);
    // A null deadline is how the backend is told that this case takes no appeal; with no extra
    // field an appeal is open.
    const Json extra = canAppeal ? Json::object() : Json{{"appeal_deadline", nullptr}};
    // 26 h and 5 s is 93605 s, shown as "1d 02:00:05". From 15:00:00 UTC on 4 May it ends at
    // 17:00:05 UTC on 5 May, so the clock line says 14:00 in Brasília and drops the seconds.
    QVERIFY(suspend(permanent ? std::nullopt : std::optional(std::chrono::seconds(26 * 3600 + 5)), extra));
    AccountSuspendedScreen *page = openScreen(QSize(width, 844));
    AccountSuspendedLayout *layout = page->currentLayout();
    QVERIFY(layout);
    QCOMPARE(page->isDesktopLayout(), width >= 1024);
    QCOMPARE(layout->headline()->title(), permanent ? QStringLiteral("Sua conta foi suspensa de vez") : QStringLiteral("Sua conta está suspensa"));
    // The control's body names no start, so this instant is the server's clock at the time of the
    // call.
    QCOMPARE(layout->headline()->caseLine(), QStringLiteral("Código SUS-77 · desde 4 mai, 12:00"));
    if (permanent) {
        QVERIFY(!layout->countdown());
    } else {
        QVERIFY(layout->countdown());
        QCOMPARE(layout->countdown()->countdown(), QStringLiteral("1d 02:00:05"));
        QCOMPARE(layout->countdown()->clockLine(), QStringLiteral("Volta em 5 mai, 14:00, horário de Brasília"));
    }
    // One "Fazer apelação" in either layout (the phone's bar, the desktop card's own), none without an appeal.
    QCOMPARE(layout->appealButtons().size(), canAppeal ? 1 : 0);
    const QStringList texts = layout->appealCard()->texts();
    // The e-mail line closes the card whether or not the app takes an appeal, so there is still a
    // way to write when the deadline text shows.
    QCOMPARE(texts.last(), QStringLiteral("Prefere por e-mail? apelacao@kelvra.com.br"));
    QCOMPARE(texts.contains(QStringLiteral("O prazo para apelar pelo app terminou. Se precisar, escreva para o e-mail abaixo.")), !canAppeal);
}

// The layout is asked for again after each resize, because crossing the limit puts another object
// in its place and an old pointer would be stale.
void TestAccountSuspendedScreen::layoutSwitchesAt1024()
{
    QVERIFY(suspend(10min));
    AccountSuspendedScreen *page = openScreen(QSize(1023, 768));
    QVERIFY(qobject_cast<AccountSuspendedMobileScreen *>(page->currentLayout()));
    m_window->resize(1024, 768);
    page->resize(1024, 768);
    QTRY_VERIFY(qobject_cast<AccountSuspendedDesktopScreen *>(page->currentLayout()));
    // No timer has advanced, so the new layout must show the full ten minutes: the switch does not
    // restart or lose the count.
    QCOMPARE(page->currentLayout()->countdown()->countdown(), QStringLiteral("10:00"));
    // The window stays at 1024 here: the page's own width picks the layout, and 1023 is already
    // the phone's.
    page->resize(1023, 768);
    QTRY_VERIFY(qobject_cast<AccountSuspendedMobileScreen *>(page->currentLayout()));
}

// Follows 62 s down to the end: less 1 s is 01:01, less 61 s is exactly zero. At zero the box
// still stands with 00:00, and it goes on the next tick.
void TestAccountSuspendedScreen::countdownStepsAndVanishes()
{
    QVERIFY(suspend(62s));
    AccountSuspendedScreen *page = openScreen(QSize(390, 844));
    AccountSuspendedLayout *layout = page->currentLayout();
    QCOMPARE(layout->countdown()->countdown(), QStringLiteral("01:02"));
    m_timers->advance(1000);
    QCOMPARE(layout->countdown()->countdown(), QStringLiteral("01:01"));
    m_timers->advance(61'000);
    QCOMPARE(layout->countdown()->countdown(), QStringLiteral("00:00"));
    // Taken while the box still shows 00:00, so a rebuild caused by the last tick would raise the
    // number and fail the comparison below.
    const int builds = layout->builds();
    // Past the end the box goes at once, before any refresh replaces the case; the ticks
    // never built the sections again.
    m_timers->advance(1000);
    QVERIFY(!layout->countdown());
    QCOMPARE(layout->builds(), builds);
}

void TestAccountSuspendedScreen::appealSentShowsItReceived_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("desktop: dialog") << 1440;
    QTest::newRow("phone: sheet") << 390;
}

// Goes through the whole path: button, form, backend, a new status read, toast and card. The two
// widths lie on either side of the form's 600 px limit, so the dialog and the sheet both take it.
void TestAccountSuspendedScreen::appealSentShowsItReceived()
{
    QFETCH(int, width);
    QVERIFY(suspend(3h));
    AccountSuspendedScreen *page = openScreen(QSize(width, 844));
    // The log and the spy are set up before the click, so nothing emitted while the form opens or
    // closes is missed.
    test::ToastLog toasts(m_window.get());
    QSignalSpy closed(page, &AccountSuspendedScreen::appealClosed);
    QCOMPARE(page->currentLayout()->appealButtons().size(), 1);
    test::clickWidget(page->currentLayout()->appealButtons().first());
    QTRY_VERIFY(openedForm());
    AppealForm *form = openedForm();
    // The form can be found before its container has laid it out; a click on a button with no
    // width yet would hit nothing.
    QTRY_VERIFY(form->sendButton()->isVisible() && form->sendButton()->width() > 0);
    QCOMPARE(form->sheetMode(), width < 600);
    // Opened to write: the keys go to the text field at once.
    QTRY_VERIFY(form->editor()->hasFocus());
    // 60 characters between the spaces, well past the 30 the form asks for.
    form->editor()->setPlainText(QStringLiteral("  Eu estava estudando pelo celular e não usei nenhum programa.  "));
    QVERIFY(form->sendButton()->isEnabled());
    test::clickWidget(form->sendButton());
    QTRY_COMPARE(closed.size(), 1);
    // The signal's argument tells that the form closed after a sent appeal.
    QCOMPARE(closed.first().first().toBool(), true);
    QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("ok: Apelação enviada. A resposta aparece aqui.")});
    // The status was read again before the form closed: the card already shows the appeal.
    const QStringList texts = page->currentLayout()->appealCard()->texts();
    QCOMPARE(texts.first(), QStringLiteral("Recebemos sua apelação em 4 mai, 12:00. A resposta aparece aqui em até 3 dias úteis."));
    // An appeal waiting for its answer takes the button away, so a second one cannot be started
    // from the card.
    QVERIFY(page->currentLayout()->appealButtons().isEmpty());
}

void TestAccountSuspendedScreen::formCounterAndCap()
{
    bool sent = false;
    // An empty result means the appeal was accepted. Here the callback just records a call, and
    // the last check shows that typing and pasting never send by themselves.
    AppealForm form(false, [&sent](QString) -> QCoro::Task<std::optional<AppealSubmitError>> {
        sent = true;
        co_return std::nullopt;
    });
    // The form is neither shown nor in a layout, so its size is set from its own height for that
    // width.
    form.resize(560, form.heightForWidth(560));
    QCOMPARE(form.counterText(), QStringLiteral("0/2000"));
    QVERIFY(!form.sendButton()->isEnabled());
    // 29 characters and spaces around them: the counter counts the trimmed text.
    form.editor()->setPlainText(QStringLiteral("   ") + QString(29, QLatin1Char('a')) + QStringLiteral("   \n"));
    // The raw text has 36 characters, enough to pass an untrimmed minimum; the button stays
    // disabled because 29 remain after trimming.
    QCOMPARE(form.counterText(), QStringLiteral("29/2000"));
    QVERIFY(!form.counterBright());
    QVERIFY(!form.sendButton()->isEnabled());
    // The minimum is inclusive: at exactly 30 the counter turns bright and the button is enabled.
    form.editor()->setPlainText(QString(30, QLatin1Char('a')));
    QCOMPARE(form.counterText(), QStringLiteral("30/2000"));
    QVERIFY(form.counterBright());
    QVERIFY(form.sendButton()->isEnabled());
    // A paste past the cap is cut at 2000 characters.
    form.editor()->setPlainText(QString(2500, QLatin1Char('b')));
    QCOMPARE(form.editor()->toPlainText().size(), 2000);
    QCOMPARE(form.counterText(), QStringLiteral("2000/2000"));
    // The cap is inclusive too, so a text cut to 2000 can be sent as it is.
    QVERIFY(form.sendButton()->isEnabled());
    QVERIFY(!sent);
}

// The error travels as an int and is cast back in the callback, so the enum needs no column type.
// QTest stores the plain literals as QString read from UTF-8, which keeps the accents intact.
void TestAccountSuspendedScreen::formRefusalsKeepTheText_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("too short") << int(AppealSubmitError::tooShort) << "Escreve um pouco mais: pelo menos 30 caracteres.";
    QTest::newRow("too long") << int(AppealSubmitError::tooLong) << "Está longo demais. O limite é 2000 caracteres.";
    QTest::newRow("not allowed") << int(AppealSubmitError::notAllowed) << "Essa suspensão já tem uma apelação ou o prazo terminou.";
    QTest::newRow("not suspended") << int(AppealSubmitError::notSuspended) << "Sua conta já não está suspensa.";
    QTest::newRow("network") << int(AppealSubmitError::network) << "Não deu para enviar agora. Confere a internet e tenta de novo.";
}

void TestAccountSuspendedScreen::formRefusalsKeepTheText()
{
    QFETCH(int, error);
    QFETCH(QString, text);
    // Without the gate the answer could arrive before the checks on the sending state. The test
    // and the callback share its ownership.
    auto gate = std::make_shared<SuspendedGate>();
    AppealForm form(true, [gate, error](QString) -> QCoro::Task<std::optional<AppealSubmitError>> {
        co_await gate->wait();
        co_return AppealSubmitError(error);
    });
    bool closed = false;
    // Should stay silent: a refusal leaves the form open with its text, ready for another try.
    form.onSent = [&closed] { closed = true; };
    form.resize(390, form.heightForWidth(390));
    test::showAndWait(&form);
    // 40 characters pass the form's own limits, so even the "too short" row is a refusal given by
    // the callback.
    const QString typed = QString(40, QLatin1Char('x'));
    form.editor()->setPlainText(typed);
    // Return in the text field would add a line, so the key goes to the button. This also covers
    // sending without a mouse.
    form.sendButton()->setFocus();
    QTest::keyClick(form.sendButton(), Qt::Key_Return);
    // While sending: the field and the button are disabled, the button spins.
    QVERIFY(form.sending());
    QVERIFY(!form.editor()->isEnabled());
    QVERIFY(form.sendButton()->busy());
    gate->notify();
    QTRY_VERIFY(!form.sending());
    QCOMPARE(form.errorText(), text);
    QCOMPARE(form.editor()->toPlainText(), typed);
    QVERIFY(form.editor()->isEnabled());
    QVERIFY(form.sendButton()->isEnabled());
    QVERIFY(!closed);
}

// One test for both sides of the container limit: a sheet at 599 px, where the backend refuses the
// appeal, then a dialog at 600 px for a new case.
void TestAccountSuspendedScreen::refusalFromTheBackend()
{
    QVERIFY(suspend(3h));
    AccountSuspendedScreen *page = openScreen(QSize(599, 844));
    test::clickWidget(page->currentLayout()->appealButtons().first());
    QTRY_VERIFY(openedForm());
    QVERIFY(openedForm()->sheetMode());
    // inherits() compares the full class name, so the namespaces have to be in the string.
    QVERIFY(ui::ModalRoute::of(openedForm())->inherits("kelvra::ui::SheetRoute"));
    // Lifted on the server behind the page's back: the appeal is refused, the form stays.
    QCOMPARE(m_session.control(QStringLiteral("account_suspension/lift"), Json{{"user_id", m_uid}}), 200);
    // The page has not read the status since the lift, so the form is still open and the text is
    // long enough to send; the refusal can come from the server alone.
    openedForm()->editor()->setPlainText(QString(35, QLatin1Char('y')));
    QTRY_VERIFY(openedForm()->sendButton()->isVisible() && openedForm()->sendButton()->width() > 0);
    test::clickWidget(openedForm()->sendButton());
    QTRY_COMPARE(openedForm()->errorText(), QStringLiteral("Sua conta já não está suspensa."));
    ui::ModalRoute::of(openedForm())->close();
    // The old form must be gone before the next one opens, or openedForm() could return it and the
    // checks would look at the sheet.
    QTRY_VERIFY(!openedForm());

    m_window->resize(600, 844);
    // The first case was lifted, so a new one is needed; the forced read in suspend() brings the
    // appeal button back on the page that is already open.
    QVERIFY(suspend(3h));
    QTRY_VERIFY(!page->currentLayout()->appealButtons().isEmpty());
    test::clickWidget(page->currentLayout()->appealButtons().first());
    QTRY_VERIFY(openedForm());
    QVERIFY(!openedForm()->sheetMode());
    QVERIFY(ui::ModalRoute::of(openedForm())->inherits("kelvra::ui::DialogRoute"));
    QVERIFY(openedForm()->width() <= 560);
}

void TestAccountSuspendedScreen::pullToRefreshForcesARead()
{
    QVERIFY(suspend(3h));
    AccountSuspendedScreen *page = openScreen(QSize(390, 844));
    auto *phone = qobject_cast<AccountSuspendedMobileScreen *>(page->currentLayout());
    QVERIFY(phone);
    // Starts after suspend(), so the reads made there do not count.
    test::RequestLog log(m_session.backend());
    // Within the 60 s of the last read: only a forced refresh asks again.
    QCOMPARE(m_session.control(QStringLiteral("account_warning"), Json{{"user_id", m_uid}, {"message", "Atenção."}}), 200);
    // Listening before the refresh starts, so its end cannot be missed.
    QSignalSpy done(phone->pullToRefresh(), &ui::PullToRefresh::refreshFinished);
    phone->pullToRefresh()->refresh();
    QVERIFY(page->controller()->refreshing());
    QTRY_COMPARE(done.size(), 1);
    // Exactly one request: the pull neither settles for the stored status nor asks twice.
    QCOMPARE(log.count(QStringLiteral("me_account_status")), 1);
    QVERIFY(!page->controller()->refreshing());
    // The warning was added after the last read, so its presence shows that the new answer was
    // stored.
    QCOMPARE(AccountStatusService::instance().status()->warning->message, QStringLiteral("Atenção."));
}

void TestAccountSuspendedScreen::failedSignOutEnablesTheButtonAgain()
{
    auto gate = std::make_shared<SuspendedGate>();
    // Replaces the sign-out before the page opens, so the page's controller works with this one.
    // It waits at the gate so that the busy state can be seen, then fails; cleanup() puts the
    // empty default back.
    AccountSuspendedController::setDefaultsForTests(m_timers.get(), [gate]() -> QCoro::Task<> {
        co_await gate->wait();
        throw std::runtime_error("offline");
    });
    QVERIFY(suspend(3h));
    AccountSuspendedScreen *page = openScreen(QSize(1440, 900));
    test::ToastLog toasts(m_window.get());
    QSignalSpy finished(page, &AccountSuspendedScreen::signOutFinished);
    MaintenanceButton *button = page->currentLayout()->footer()->signOutButton();
    test::clickWidget(button);
    QVERIFY(page->controller()->signingOut());
    QVERIFY(!button->isEnabled());
    gate->notify();
    QTRY_COMPARE(finished.size(), 1);
    // True although the sign-out failed: this argument is not a success flag.
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(!page->controller()->signingOut());
    // Fetched through the layout again instead of using the earlier pointer, so the check is on
    // the button now on the page.
    QVERIFY(page->currentLayout()->footer()->signOutButton()->isEnabled());
    QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("erro: Não deu para sair agora. Tente de novo.")});
}

// Compares two links with the same text, one with no icon (0), so font and padding cancel out and
// no pixel values have to be written down.
void TestAccountSuspendedScreen::linkMeasuresItsTextBesideTheIcon()
{
    const QString text = QStringLiteral("Pedir exclusão por e-mail (contato@kelvra.com.br)");
    const SuspensionLink plain(text, 0, ui::color::Gold.color());
    const SuspensionLink withIcon(text, 0xE10F, ui::color::Gold.color());
    const QSize p = plain.sizeHint();
    const QSize w = withIcon.sizeHint();
    // The icon stands beside the text: it widens the link, it does not heighten it.
    QCOMPARE(w.height(), p.height());
    QVERIFY(w.width() > p.width());
    // The icon together with its gap, measured as the difference. If the plain link were 300 px
    // wide and this 24, the half-width round would compare the plain link at 150 with the other at
    // 174.
    const int iconRoom = w.width() - p.width();
    // At the width it asks for, the text keeps to one line.
    QCOMPARE(plain.heightForWidth(p.width()), p.height());
    QCOMPARE(withIcon.heightForWidth(w.width()), w.height());
    // Narrower, the text wraps in what the icon leaves, as it would with no icon there.
    for (const int textWidth : {p.width() / 2, p.width() / 3}) {
        QVERIFY(plain.heightForWidth(textWidth) > p.height());
        QCOMPARE(withIcon.heightForWidth(textWidth + iconRoom), plain.heightForWidth(textWidth));
    }
}

// Runs the page inside the real router, since leaving it is a redirect and not something the page
// alone can show.
void TestAccountSuspendedScreen::caseEndingWhileOpenLeavesThePage()
{
    QVERIFY(suspend(3h));
    // The guard is set by hand as initialized and logged in with a profile, so the redirect below
    // comes from the suspension and not from a missing sign-in.
    authGuardProvider().setStateForTests({.isInitialized = true, .isLoggedIn = true, .profile = test::student()});
    Router &router = appRouter();
    m_nav = std::make_unique<Navigator>(&router);
    m_nav->resize(1024, 768);
    test::showAndWait(m_nav.get());
    // Asks for an ordinary page; the router must turn it into the suspended one.
    router.go(QStringLiteral("/hoje"));
    QTRY_COMPARE(router.location(), QStringLiteral("/conta-suspensa"));
    QTRY_VERIFY(m_nav->findChild<AccountSuspendedScreen *>());
    // Back does nothing on the page.
    QVERIFY(!router.maybePop());
    QCOMPARE(router.location(), QStringLiteral("/conta-suspensa"));

    QCOMPARE(m_session.control(QStringLiteral("account_suspension/lift"), Json{{"user_id", m_uid}, {"lift_kind", "error"}}), 200);
    // The lift happened on the server alone, so the app learns of it through this read. The test
    // never navigates back itself.
    KELVRA_AWAIT(read, AccountStatusService::instance().refresh(true));
    QTRY_COMPARE(router.location(), QStringLiteral("/hoje"));
    QTRY_VERIFY(!m_nav->findChild<AccountSuspendedScreen *>());
    // The end of the case leaves a notice behind, so the user can be told why the app is open
    // again.
    QVERIFY(AccountStatusService::instance().returnNotice().has_value());
}

// The moc include below has to stay, because the Q_OBJECT class is defined in this source file and
// not in a header.
KELVRA_TEST_CLASS(TestAccountSuspendedScreen)
#include "tst_account_suspended_screen.moc"
