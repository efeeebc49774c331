// The student's guardian page: the statuses as cards (a table over canned statuses), the
// controls list and the limit's text as tables, the invitation against the local backend
// (no "@", pending after the refresh, each refusal's message, no connection, a failed
// mail, resends until none is left, another address, the cancellation, the link once
// accepted) and the layouts at 979 and 980 px.

#include "config_test_support.h"
#include "core/user/age/age_notifier.h"
#include "core/widgets/app_message.h"
#include "features/user/config/screens/teen_guardian_screen.h"
#include "features/user/config/screens/teen_invite_card.h"
#include "features/user/config/widgets/teen_guardian_cards.h"
#include "core/user/guardian/guardian_button.h"
#include "core/user/guardian/guardian_text_field.h"
#include "../guardian/guardian_screen_support.h"
#include "../guardian/guardian_test_support.h"
#include "platform/ui/motion.h"
#include "platform/ui/pull_to_refresh.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/toast_log.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

namespace {

// Path canned() registers with the backend, so reads of the status get a prepared body instead of
// the stored one.
constexpr char kStatusPath[] = "/rest/v1/rpc/me_guardian_status";
// pictures() puts the width in each picture's name, so two sizes with the same width would share
// one name.
const QList<QSize> kTeenSizes{{390, 844}, {1024, 768}, {1440, 900}};

// Joins the labels' texts, one per line, leaving out any whose own card or page is hidden. A
// sentence can be looked up only if it sits within a single label.
QString shownText(QWidget *root)
{
    QStringList out;
    for (QLabel *l : root->findChildren<QLabel *>()) {
        if (l->isVisible())
            out << l->text();
    }
    return out.join(QLatin1Char('\n'));
}

// Counts by exact path, whatever the method or the answer, so a refused invitation counts as well.
// The cast gives callers a plain int to compare.
int invitePosts(const test::RequestLog &log)
{
    return int(std::count_if(log.entries().cbegin(), log.entries().cend(),
                             [](const auto &e) { return e.path == QLatin1String("/guardian/link/invite"); }));
}

} // namespace

// Qt Test runs init() and cleanup() around each row of a table, not just around each function.
// Every row therefore starts and stops the session and signs in its own student, and open() builds
// a new navigator for it.
class TestTeenGuardianScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadGuardianFonts(); }
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        // The guard gets ready asynchronously, so a case waits for it here before signing anybody
        // in.
        QTRY_VERIFY(authGuardProvider().isInitialized());
    }
    void cleanup()
    {
        AppMessage::dismissAll();
        // The navigator goes before the session stops, so its screen is gone by the time the
        // backend is. Leaving it null also makes the next open() build a new one.
        m_nav.reset();
        // The notifier is one instance for the whole process, and statusesAsCards() puts a bracket
        // in it. Without the reset that bracket would reach the cases after it.
        AgeNotifier::instance().reset();
        m_session.stop();
    }

    void limitText_data();
    void limitText();
    void controlRows_data();
    void controlRows();
    void statusesAsCards_data();
    void statusesAsCards();
    void narrowAndWide_data();
    void narrowAndWide();
    void invitationFlow();
    void refusals_data();
    void refusals();
    void failedMailCanBeResentAtOnce();

private:
    TeenGuardianScreen *open(QSize size);
    bool canned(const Json &status);
    void pictures(const QString &name);
    // Types the address and presses "Mandar convite".
    void sendInvite(TeenGuardianScreen *screen, const QString &address);

    LocalSession m_session;
    // Null until open() needs it. Declared after m_session, so it is destroyed first even when
    // cleanup() has not emptied it.
    std::unique_ptr<Navigator> m_nav;
};

// Brings up the page through the router, as the app does, and returns it only once it has loaded
// and the transition is over. Gives null after 10 seconds, so callers check the result before
// using it. The student must be signed in, and any canned status registered, before this call.
TeenGuardianScreen *TestTeenGuardianScreen::open(QSize size)
{
    if (!m_nav)
        m_nav = std::make_unique<Navigator>(&appRouter());
    // Sized before it is shown, so the page is built at the width under test and not laid out for
    // another one first.
    m_nav->resize(size);
    m_nav->show();
    (void)runTask(authGuardProvider().refresh());
    // Asked for only after the guard has been refreshed: callers sign their student in after
    // init() saw the guard initialised.
    appRouter().go(QStringLiteral("/config/responsavel"));
    TeenGuardianScreen *screen = nullptr;
    // The screen is looked up again on each try, so the pointer returned is the one visible at the
    // end and not one seen halfway through the navigation.
    if (!test::waitUntil([&] {
            screen = test::visibleOf<TeenGuardianScreen>(m_nav.get());
            return screen && !screen->isLoading() && !m_nav->isTransitioning();
        },
                         10000))
        return nullptr;
    return screen;
}

// Uses the backend's list of prepared failures to send a success: with status 200 the body is
// taken as a normal answer. Returns whether the backend accepted the entry, which it says with
// 204. Call it before open(), or the first load reads the real status.
bool TestTeenGuardianScreen::canned(const Json &status)
{
    // Every read of the status until the case ends.
    return m_session.control(QStringLiteral("failures"), Json{{"path", kStatusPath}, {"count", 50}, {"status", 200}, {"body", status}},
                             "POST")
           == 204;
}

// Does nothing unless snapshots were asked for, so no check may depend on it.
void TestTeenGuardianScreen::pictures(const QString &name)
{
    if (!test::snapshotsWanted())
        return;
    // The size is put back at the end because cases go on after their pictures. invitationFlow()
    // opens at 390 and would otherwise continue at 1440, the last size in the list.
    const QSize before = m_nav->size();
    for (const QSize &size : kTeenSizes) {
        m_nav->resize(size);
        // The name and width are joined, so "guardian-linked" at 1024 becomes
        // "guardian-linked-1024".
        test::snapshotAt(m_nav.get(), QStringLiteral("%1-%2").arg(name).arg(size.width()));
    }
    m_nav->resize(before);
}

// Needs the card to be showing its form. With an invitation pending, the caller first presses the
// other address button.
void TestTeenGuardianScreen::sendInvite(TeenGuardianScreen *screen, const QString &address)
{
    TeenInviteCard *card = screen->inviteCard();
    QVERIFY(card && card->showsForm());
    // The form keeps an address that was refused, and keyClicks() adds to what is there. Without
    // this the second address in invitationFlow() would be joined to "mae-sem-arroba".
    card->field()->edit()->clear();
    QTest::keyClicks(card->field()->edit(), address);
    test::tap(card->sendButton());
}

// The rows cover each shape of the text: minutes alone, whole hours without a minutes part, and
// both. 90 is 1 x 60 + 30, so it reads "1 h 30 min por dia".
void TestTeenGuardianScreen::limitText_data()
{
    QTest::addColumn<int>("minutes"); // -1: no limit
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << -1 << "sem limite";
    QTest::newRow("45") << 45 << "45 min por dia";
    QTest::newRow("60") << 60 << "1 h por dia";
    QTest::newRow("90") << 90 << "1 h 30 min por dia";
    QTest::newRow("120") << 120 << "2 h por dia";
}

void TestTeenGuardianScreen::limitText()
{
    QFETCH(int, minutes);
    QFETCH(QString, text);
    // A table column of int cannot hold "no value", so a negative number is turned into an empty
    // optional here.
    QCOMPARE(teenLimitText(minutes < 0 ? std::nullopt : std::optional<int>(minutes)), text);
}

// Each expected row is one string, so a mismatch in the label, the mark or the state shows up in
// the same comparison.
void TestTeenGuardianScreen::controlRows_data()
{
    QTest::addColumn<QByteArray>("controls");
    // Decides whether the Kelvra AI row exists at all: the first row of the table lists four
    // controls, the other two list five.
    QTest::addColumn<bool>("showAi");
    QTest::addColumn<QStringList>("rows"); // label|mark|state
    // An empty object shows what missing fields mean: everything is locked, and the time of use is
    // marked "v" because it is not counted.
    QTest::newRow("under 14, all locked") << QByteArray("{}") << false
                                          << QStringList{"Rankings|-|você não aparece", "Estado e mapa no perfil|-|ficam escondidos",
                                                         "Lembretes para estudar|-|desligados", "Tempo de uso|v|não é contado"};
    // The mark on the time row works the other way round from a permission: a limit of 45 gives
    // "-", and having no limit gives "v". The profile row stays "-" because its field is missing.
    QTest::newRow("14, supervised, 45 min")
        << QByteArray(R"({"supervised": true, "rankings": true, "ai": true, "reminders": true, "daily_limit_minutes": 45})") << true
        << QStringList{"Rankings|v|você escolhe se aparece", "Estado e mapa no perfil|-|ficam escondidos", "Kelvra AI|v|liberada",
                       "Lembretes para estudar|v|liberados", "Tempo de uso|-|45 min por dia"};
    QTest::newRow("supervised without a limit") << QByteArray(R"({"supervised": true, "profile_details": true})") << true
                                                << QStringList{"Rankings|-|você não aparece", "Estado e mapa no perfil|v|você escolhe se mostra",
                                                               "Kelvra AI|-|desligada", "Lembretes para estudar|-|desligados",
                                                               "Tempo de uso|v|sem limite"};
}

void TestTeenGuardianScreen::controlRows()
{
    QFETCH(QByteArray, controls);
    QFETCH(bool, showAi);
    QFETCH(QStringList, rows);
    QStringList got;
    // The JSON in the table must parse, since the result is dereferenced without a check. Each row
    // is flattened to label|mark|state to match the table.
    for (const auto &row : TeenControlsList::rowsFor(MinorControls::fromJson(*parseJson(controls)), showAi))
        got << row.label + QLatin1Char('|') + (row.on ? QLatin1Char('v') : QLatin1Char('-')) + QLatin1Char('|') + row.state;
    QCOMPARE(got, rows);
}

// The titles are expected in the order the page gives at 390 px, the narrow layout. Both texts are
// looked up as parts of the visible labels, and an empty "absent" means there is nothing to look
// for.
void TestTeenGuardianScreen::statusesAsCards_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QStringList>("cards");
    QTest::addColumn<QString>("text"); // shown somewhere on the page
    QTest::addColumn<QString>("absent");
    QTest::newRow("no guardian required") << QByteArray(R"({"required": false})")
                                          << QStringList{"Você não precisa de responsável vinculado"}
                                          << "Pela sua idade, você usa o Kelvra sem supervisão obrigatória." << "Por que isso existe";
    // The same single card as the row before, but the reason changes its text. The form's wording
    // must not appear, since there is nobody left to invite.
    QTest::newRow("aged out") << QByteArray(R"({"required": false, "last_ended": {"reason": "aged_out"}})")
                              << QStringList{"Você não precisa de responsável vinculado"}
                              << "A supervisão terminou quando você fez 16 anos. O que estava ligado continua igual, e agora quem decide é você."
                              << "Para ligar de novo";
    // With no ended link to report, the card on the account's state comes first. The bracket set
    // in the case is under14, and the Kelvra AI row must not be shown for it.
    QTest::newRow("required, nobody yet") << QByteArray(R"({"required": true})")
                                          << QStringList{"Como sua conta está", "Ligar ao seu responsável", "Por que isso existe"}
                                          << "Digite o e-mail da sua mãe, pai ou de quem cuida de você." << "Kelvra AI";
    // Here the notice about the ended supervision opens the page, and the card on the account's
    // state moves from first to last.
    QTest::newRow("required, ended by the guardian")
        << QByteArray(R"({"required": true, "last_ended": {"reason": "guardian"}})")
        << QStringList{"A supervisão terminou", "Ligar ao seu responsável", "Por que isso existe", "Como sua conta está"}
        << "Seu responsável encerrou a supervisão. Para ligar de novo, mande um convite." << "";
    // A reason the page does not know still gets the notice, with a sentence that names no cause.
    QTest::newRow("required, an unknown reason")
        << QByteArray(R"({"required": true, "last_ended": {"reason": "??"}})")
        << QStringList{"A supervisão terminou", "Ligar ao seu responsável", "Por que isso existe", "Como sua conta está"}
        << "A supervisão terminou. Para ligar de novo, mande um convite." << "";
    // The expiry is at noon UTC, so the date reads 08/03/2030 in time zones from twelve hours
    // behind to eleven ahead. The form's prompt must be absent while an invitation waits.
    QTest::newRow("invitation pending")
        << QByteArray(R"({"required": true, "invite": {"email_masked": "m***@kelvra.test", "expires_at": "2030-03-08T12:00:00Z", "sends_left": 0}})")
        << QStringList{"Como sua conta está", "Convite enviado", "Por que isso existe"}
        << "Mandamos o link para m***@kelvra.test. Ele vale até 08/03/2030." << "Digite o e-mail";
    // 1830 seconds are 30 minutes and a half, and the page drops the half: "30 min". The limit of
    // 90 takes the form limitText() checks.
    QTest::newRow("linked with a limit")
        << QByteArray(R"({"required": true, "controls": {"supervised": true, "daily_limit_minutes": 90},
                          "link": {"guardian_name": "Marta", "guardian_email_masked": "m***@kelvra.test", "since": "2026-03-01T15:00:00Z"},
                          "usage_today_seconds": 1830})")
        << QStringList{"Sua conta é supervisionada", "Quer mudar alguma coisa?", "O que vale agora"}
        << "Hoje você usou 30 min de 1 h 30 min por dia." << "Ligar ao seu responsável";
}

// Loads the page over one canned status and compares the card titles, then the text that must be
// there and the one that must not.
void TestTeenGuardianScreen::statusesAsCards()
{
    QFETCH(QByteArray, status);
    QFETCH(QStringList, cards);
    QFETCH(QString, text);
    QFETCH(QString, absent);
    const ui::ScopedReducedMotion motion;
    QVERIFY(!test::signedInStudent(m_session, "pia", 13).isEmpty());
    QVERIFY(canned(*parseJson(status)));
    // Set before the page opens, so the first build already uses this bracket. The canned status
    // does not carry one.
    AgeNotifier::instance().update(AgeBracket::under14);
    TeenGuardianScreen *screen = open({390, 844});
    QVERIFY(screen);
    QTRY_COMPARE(screen->cardTitles(), cards);
    // On failure the message prints all the visible text, which shows what the page said instead.
    QTRY_VERIFY2(shownText(screen).contains(text), qPrintable(shownText(screen)));
    // Every string contains the empty one, so without this test the rows with no "absent" text
    // would fail.
    if (!absent.isEmpty())
        QVERIFY(!shownText(screen).contains(absent));
    // The tags are compared as text: a row renamed in the table loses its pictures, and the linked
    // row its extra checks, without any failure.
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    if (tag == QLatin1String("no guardian required"))
        pictures(QStringLiteral("guardian-not-required"));
    else if (tag == QLatin1String("invitation pending"))
        pictures(QStringLiteral("guardian-pending"));
    else if (tag == QLatin1String("linked with a limit")) {
        // The expected text stops just before the date, so the check does not depend on how the
        // day is written or on the time zone.
        QVERIFY(shownText(screen).contains(QStringLiteral("Marta (m***@kelvra.test) é o seu responsável no Kelvra desde ")));
        QVERIFY(shownText(screen).contains(QStringLiteral("/responsavel, e a mudança vale na hora.")));
        pictures(QStringLiteral("guardian-linked"));
    }
}

// The same four cards on both sides of the edge. Only "Como sua conta está" moves, from last at
// 979 to second at 980.
void TestTeenGuardianScreen::narrowAndWide_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("cards");
    QTest::newRow("979") << 979
                         << QStringList{"A supervisão terminou", "Ligar ao seu responsável", "Por que isso existe", "Como sua conta está"};
    QTest::newRow("980") << 980
                         << QStringList{"A supervisão terminou", "Como sua conta está", "Ligar ao seu responsável", "Por que isso existe"};
}

void TestTeenGuardianScreen::narrowAndWide()
{
    QFETCH(int, width);
    QFETCH(QStringList, cards);
    QVERIFY(!test::signedInStudent(m_session, "rita", 13).isEmpty());
    QVERIFY(canned(Json{{"required", true}, {"last_ended", {{"reason", "admin"}}}}));
    TeenGuardianScreen *screen = open({width, 800});
    QVERIFY(screen);
    QTRY_COMPARE(screen->cardTitles(), cards);
    // The expectation follows the constant, while the titles above hold the edge itself. If
    // kWideFrom became 1000, this line would still pass at 980 and the titles would not.
    QCOMPARE(screen->isWide(), width >= TeenGuardianScreen::kWideFrom);
}

// One long case in which each step starts from the state the last one left, so steps cannot be
// reordered or removed alone. Apart from the canned bodies used elsewhere, the answers here come
// from the backend's own rules.
void TestTeenGuardianScreen::invitationFlow()
{
    const ui::ScopedReducedMotion motion;
    const QString uid = test::signedInStudent(m_session, "sara", 13);
    QVERIFY(!uid.isEmpty());
    TeenGuardianScreen *screen = open({390, 844});
    QVERIFY(screen);
    pictures(QStringLiteral("guardian-required"));
    test::ToastLog toasts(m_nav.get());
    // Created after the page has loaded, so the counts start from the first invitation.
    test::RequestLog log(m_session.backend());
    // Waits for the first toast since the last call, then empties the list so that the next step's
    // toast is again at index 0. value(0) gives an empty string while the list is empty, which
    // lets the wait go on.
    const auto nextToast = [&](const QString &expected) {
        QTRY_COMPARE(toasts.shown.value(0), expected);
        toasts.shown.clear();
        AppMessage::dismissAll();
    };

    sendInvite(screen, QStringLiteral("mae-sem-arroba"));
    nextToast(QStringLiteral("erro: Digite um e-mail válido."));
    // The toast alone would not tell who refused the address. No request on the path shows that
    // the app did, before sending.
    QCOMPARE(invitePosts(log), 0);

    // The spaces are typed on purpose. The mail is looked up further down under the address
    // without them, so they must be trimmed on the way.
    sendInvite(screen, QStringLiteral("  mae@kelvra.test "));
    nextToast(QStringLiteral("ok: Convite enviado. Agora é com o seu responsável."));
    TeenInviteCard *card = screen->inviteCard();
    // The toast may come before the refreshed status, so the title is waited for.
    QTRY_COMPARE(card->title(), QStringLiteral("Convite enviado"));
    // Only the start is compared, because the expiry depends on when the test runs.
    QVERIFY(card->statusText().startsWith(QStringLiteral("Mandamos o link para m***@kelvra.test. Ele vale até ")));
    QVERIFY(test::newestMail(m_session, QStringLiteral("mae@kelvra.test")).value("t").size() == 43);
    QCOMPARE(card->resendButton()->label(), QStringLiteral("Reenviar"));

    // Too soon for a resend, then two resends until none is left.
    test::tap(card->resendButton());
    // The wording comes from the service, so this checks which refusal was shown and leaves its
    // text free to change.
    nextToast(QStringLiteral("erro: ") + GuardianStatusService::messageFor(QStringLiteral("resend_unavailable")));
    for (int i = 0; i < 2; ++i) {
        // It is the backend's clock that moves, by 61 seconds, so the test does not wait. It moves
        // once per turn because the first resend starts a new wait for the second.
        QCOMPARE(m_session.control(QStringLiteral("clock"), Json{{"advance_ms", 61000}}), 200);
        test::tap(card->resendButton());
        nextToast(QStringLiteral("ok: Convite reenviado."));
    }
    QTRY_COMPARE(card->resendButton()->label(), QStringLiteral("Reenvios esgotados"));
    // Running out of resends closes only this button. The student can still change the address or
    // cancel, as the next two lines check.
    QVERIFY(!card->resendButton()->isEnabled());
    QVERIFY(card->otherAddressButton()->isEnabled());
    QVERIFY(card->cancelButton()->isEnabled());

    // Another address, then back, then another address sent.
    test::tap(card->otherAddressButton());
    QTRY_VERIFY(card->showsForm());
    // The way back exists here because an invitation is still pending behind the form.
    QVERIFY(card->backButton());
    test::tap(card->backButton());
    QTRY_VERIFY(!card->showsForm());
    test::tap(card->otherAddressButton());
    QTRY_VERIFY(card->showsForm());
    sendInvite(screen, QStringLiteral("pai@kelvra.test"));
    nextToast(QStringLiteral("ok: Convite enviado. Agora é com o seu responsável."));
    // The masked address now starts with "p", which shows that the new invitation took the place
    // of the first one.
    QTRY_VERIFY(card->statusText().startsWith(QStringLiteral("Mandamos o link para p***@kelvra.test.")));
    // The page kept the same card through all the changes, so the pointer taken after the first
    // invitation is still good for the steps below.
    QCOMPARE(screen->inviteCard(), card);

    // Cancelled without a question: the form again.
    test::tap(card->cancelButton());
    nextToast(QStringLiteral("ok: Convite cancelado."));
    QTRY_COMPARE(card->title(), QStringLiteral("Ligar ao seu responsável"));

    // Accepted elsewhere: the next refresh shows the link.
    QVERIFY(test::linkGuardian(m_session, uid, Json{{"rankings", true}}, Json{{"guardian_name", "Marta"}}));
    // The link was made straight on the backend, so the page learns of it only by reading the
    // status again.
    screen->pull()->refresh();
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    QTRY_COMPARE(screen->cardTitles(),
                 (QStringList{"Sua conta é supervisionada", "Quer mudar alguma coisa?", "O que vale agora"}));
}

void TestTeenGuardianScreen::refusals_data()
{
    QTest::addColumn<QString>("code"); // "network": nothing answers
    // The code is also the row's name. The expected message is not in the table because refusals()
    // asks messageFor() for it: the rows check that the code reaches the toast, not how the
    // message is worded.
    for (const char *code : {"invalid_email", "guardian_email_is_yours", "guardian_email_blocked", "already_linked",
                             "guardian_not_required", "rate_limited_user", "rate_limited_email", "guardian_email_unavailable",
                             "account_suspended", "maintenance_active", "invalid_session", "something_new", "network"})
        QTest::newRow(code) << QString::fromLatin1(code);
}

void TestTeenGuardianScreen::refusals()
{
    QFETCH(QString, code);
    const ui::ScopedReducedMotion motion;
    QVERIFY(!test::signedInStudent(m_session, "tati", 13).isEmpty());
    TeenGuardianScreen *screen = open({390, 844});
    QVERIFY(screen);
    test::ToastLog toasts(m_nav.get());
    // The backend stops only after the page has loaded, so the invitation is the request that
    // fails. The other rows prepare one 400 answer with the code in its body, used up by that same
    // request.
    if (code == QLatin1String("network"))
        m_session.backend().stop();
    else
        QCOMPARE(m_session.control(QStringLiteral("failures"),
                                   Json{{"path", "/guardian/link/invite"}, {"count", 1}, {"status", 400}, {"body", {{"error", code}}}},
                                   "POST"),
                 204);
    sendInvite(screen, QStringLiteral("mae@kelvra.test"));
    // The whole list is compared, so a second toast beside the expected one would not match.
    QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("erro: ") + GuardianStatusService::messageFor(code)});
    // The form keeps the typed address and works again.
    TeenInviteCard *card = screen->inviteCard();
    // The toast can appear while the card is still finishing, so the form is checked only once it
    // is free.
    QTRY_VERIFY(!card->isBusy());
    QVERIFY(card->showsForm());
    QCOMPARE(card->field()->text(), QStringLiteral("mae@kelvra.test"));
    QVERIFY(card->field()->edit()->isEnabled());
}

// The invitation is kept although its mail was refused, so the card offers a resend instead of
// going back to the form.
void TestTeenGuardianScreen::failedMailCanBeResentAtOnce()
{
    const ui::ScopedReducedMotion motion;
    QVERIFY(!test::signedInStudent(m_session, "ursula", 14).isEmpty());
    TeenGuardianScreen *screen = open({390, 844});
    QVERIFY(screen);
    test::ToastLog toasts(m_nav.get());
    // Only one mail is refused, and only of this kind, so the resend below goes through without
    // any further setup.
    QCOMPARE(m_session.control(QStringLiteral("outbox/refuse"), Json{{"count", 1}, {"kind", "guardian_invite"}}, "POST"), 204);
    sendInvite(screen, QStringLiteral("mae@kelvra.test"));
    QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("erro: ") + GuardianStatusService::messageFor(QStringLiteral("email_send_failed"))});
    AppMessage::dismissAll();
    TeenInviteCard *card = screen->inviteCard();
    QTRY_COMPARE(card->statusText(), QStringLiteral("O e-mail para m***@kelvra.test não saiu. Clique em reenviar."));
    // An empty link means no mail reached the address, so the one found at the end must come from
    // the resend.
    QCOMPARE(test::newestMail(m_session, QStringLiteral("mae@kelvra.test")).link, QString());
    // A resend right away, which costs nothing of the two.
    QVERIFY(card->resendButton()->isEnabled());
    // Emptied so that the comparison below sees the resend's toast alone.
    toasts.shown.clear();
    test::tap(card->resendButton());
    QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("ok: Convite reenviado.")});
    QTRY_VERIFY(card->statusText().startsWith(QStringLiteral("Mandamos o link para m***@kelvra.test.")));
    // Read after the card's text has changed, so the service already holds the refreshed status.
    // Both dereferences need that invitation to be there.
    QCOMPARE(GuardianStatusService::instance().status()->invite->sendsLeft, 1);
    QCOMPARE(test::newestMail(m_session, QStringLiteral("mae@kelvra.test")).value("t").size(), 43);
}

KELVRA_TEST_CLASS(TestTeenGuardianScreen)

#include "tst_teen_guardian_screen.moc"
