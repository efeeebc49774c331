// The username block against the local backend: inputs that never reach the availability
// check, the 400 ms debounce on a manual timer source with an older answer dropped, the
// cooldown at its edges and with a change time after the clock, why the button is off for
// each text it refuses (said beside the field), each refused change's message, and the
// section: Enter submitting without waiting, the field emptied and the toast after a
// change, the 7-day badge and a revert during the cooldown.

#include "../guardian/guardian_screen_support.h"
#include "config_test_support.h"
#include "core/widgets/app_message.h"
#include "features/user/config/controllers/username_controller.h"
#include "features/user/config/screens/username_section.h"
#include "features/user/config/widgets/config_cooldown_badge.h"
#include "features/user/config/widgets/config_section.h"
#include "features/user/config/widgets/config_tile.h"
#include "features/user/config/widgets/username_form.h"
#include "platform/async/clock.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/rpc_calls.h"
#include "support/snapshot.h"
#include "support/toast_log.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

// Each row of each table starts the session and signs in again, so a username changed by one case
// does not reach the next. The controller is tested alone first, then through the section that
// shows it.
class TestUsernameSection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadGuardianFonts(); }
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        // The cases count on this name: it is the current username in the tables and the one the
        // section first shows.
        QVERIFY(!test::signedInStudent(m_session, "nina", 17).isEmpty());
    }
    void cleanup()
    {
        AppMessage::dismissAll();
        m_session.stop();
    }

    void inputsNeverChecked_data();
    void inputsNeverChecked();
    void debounceChecksTheLastText();
    void cooldownEdges_data();
    void cooldownEdges();
    void refusedChanges_data();
    void refusedChanges();
    void sectionChangeAndRevert();
    void offButtonSaysWhy();

private:
    LocalSession m_session;
};

// One row for each rule of the format, then the blank text and the current name. Each text breaks
// a single rule where it can, so the reason expected does not depend on which rule is tested
// first.
void TestUsernameSection::inputsNeverChecked_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason"); // why the button is off; empty: nothing said
    QTest::newRow("two characters") << "ab" << "Use pelo menos 3 caracteres.";
    QTest::newRow("a digit first") << "1abc" << "Comece com uma letra.";
    QTest::newRow("an underscore last") << "abc_" << "Termine com uma letra ou um número.";
    QTest::newRow("two dots") << "a..b" << "Não junte dois pontos ou dois sublinhados.";
    // Two different marks side by side are refused like two equal ones, with the same sentence.
    QTest::newRow("a dot and an underscore") << "a._b" << "Não junte dois pontos ou dois sublinhados.";
    QTest::newRow("an accent") << "joão" << "Use só letras sem acento, números, pontos e sublinhados (_).";
    QTest::newRow("a space inside") << "ana silva" << "Use só letras sem acento, números, pontos e sublinhados (_).";
    // One more than the 20 allowed, and made only of letters, so the length is the only thing
    // wrong.
    QTest::newRow("21 characters") << QString(21, QLatin1Char('a')) << "Use no máximo 20 caracteres.";
    // Blank text also keeps the button off, but without a reason, since nothing has been typed
    // that needs correcting.
    QTest::newRow("blank") << "   " << "";
    // Trimmed and put in lower case this is "nina", so it is recognised as the current name and
    // not reported for its capitals or spaces.
    QTest::newRow("the current one in capitals") << " NINA " << "Esse já é o seu username.";
}

void TestUsernameSection::inputsNeverChecked()
{
    QFETCH(QString, typed);
    // Time moves only through advance(), so the debounce can be tested to the millisecond without
    // waiting.
    test::ManualTimers timers;
    UsernameController c(timers);
    // The load comes first because the controller needs the current username to recognise it among
    // the texts typed.
    QVERIFY(runTask(c.load()).finished());
    QCOMPARE(c.username(), QStringLiteral("nina"));
    test::RequestLog log(m_session.backend());
    c.checkAvailability(typed);
    // No check was even scheduled.
    QCOMPARE(timers.pendingCount(), 0);
    // Well past the 400 ms of the debounce, so a check that had been scheduled would have gone out
    // by now.
    timers.advance(1000);
    QCOMPARE(log.count(QStringLiteral("check_username_available")), 0);
    QVERIFY(!c.isChecking());
    // No value means not known, which is different from a check that answered "taken".
    QVERIFY(!c.availability());
    QVERIFY(!c.canSubmit(typed));
    QFETCH(QString, reason);
    // No reason becomes an empty string here, to match the blank row of the table.
    QCOMPARE(c.blockedReason(typed).value_or(QString()), reason);
}

// Two clocks are at work: the debounce runs on the manual timers, while the answers arrive from
// the backend in real time. That is why each advance() is followed by a wait.
void TestUsernameSection::debounceChecksTheLastText()
{
    test::ManualTimers timers;
    UsernameController c(timers);
    QVERIFY(runTask(c.load()).finished());
    test::RequestLog log(m_session.backend());
    c.checkAvailability(QStringLiteral("Joao"));
    // Already true during the debounce, before any request leaves.
    QVERIFY(c.isChecking());
    timers.advance(399);
    c.checkAvailability(QStringLiteral("joao1"));
    // 798 ms have passed since the first text but only 399 since the second, so nothing is sent:
    // each new text starts the wait again.
    timers.advance(399);
    QCOMPARE(log.count(QStringLiteral("check_username_available")), 0);
    // The 400th millisecond since "joao1", and the only check goes out, for that text.
    timers.advance(1);
    QTRY_VERIFY(!c.isChecking());
    QCOMPARE(log.count(QStringLiteral("check_username_available")), 1);
    QCOMPARE(readString(log.bodies(QStringLiteral("check_username_available")).front(), "p_username"), QStringLiteral("joao1"));
    QCOMPARE(c.availability(), std::optional<bool>(true));
    // The text is trimmed and put in lower case before it is compared with the one checked, so
    // this counts as "joao1".
    QVERIFY(c.canSubmit(QStringLiteral(" JOAO1 ")));

    // A new text while an answer is on its way: the answer for the older one is dropped,
    // and the previous availability stays while the check is pending.
    c.checkAvailability(QStringLiteral("joao2"));
    // Sends the check for "joao2", and the next line changes the text before its answer can be
    // handled.
    timers.advance(400);
    c.checkAvailability(QStringLiteral("nina.nova"));
    // This true is still the answer for "joao1".
    QCOMPARE(c.availability(), std::optional<bool>(true));
    QTRY_COMPARE(log.count(QStringLiteral("check_username_available")), 2);
    // The new text's own 400 ms have not run, so the controller is still checking whatever happens
    // to the answer for "joao2".
    QVERIFY(c.isChecking());
    timers.advance(400);
    QTRY_VERIFY(!c.isChecking());
    QCOMPARE(readString(log.bodies(QStringLiteral("check_username_available")).back(), "p_username"), QStringLiteral("nina.nova"));
}

// The cooldown lasts 7 days, or 604800 seconds, and what is left is rounded up to whole days.
void TestUsernameSection::cooldownEdges_data()
{
    QTest::addColumn<QString>("lastChange"); // relative to the clock's now; empty: none
    QTest::addColumn<bool>("canChange");
    QTest::addColumn<int>("days");
    QTest::newRow("never changed") << "" << true << 0;
    QTest::newRow("just now") << "0s" << false << 7;
    // 604800 - 603000 leaves 1800 seconds, half an hour, which still counts as one day.
    QTest::newRow("6 days 23 hours ago") << "-603000s" << false << 1;
    // Nothing is left at exactly 604800 seconds, so the edge itself already allows a change.
    QTest::newRow("exactly 7 days ago") << "-604800s" << true << 0;
    // 604800 - 259200 leaves 345600 seconds, exactly 4 days, so rounding up adds nothing.
    QTest::newRow("3 days ago") << "-259200s" << false << 4;
    // A change dated in the future would leave 9 days by plain subtraction. The count is held at
    // 7.
    QTest::newRow("2 days after the clock") << "172800s" << false << 7;
    // Seven days and an hour would round up to 8, so this row checks that the cap also holds after
    // the rounding.
    QTest::newRow("an hour after the clock") << "3600s" << false << 7;
}

void TestUsernameSection::cooldownEdges()
{
    QFETCH(QString, lastChange);
    QFETCH(bool, canChange);
    QFETCH(int, days);
    // Whole seconds, so the stored time reads back exactly.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(Clock::now().toSecsSinceEpoch(), Qt::UTC);
    // The controller then reads the same "now" the offset is added to, so the seconds spent on the
    // requests do not shift the edges.
    ScopedFixedClock clock(now);
    if (!lastChange.isEmpty()) {
        // Drops the final "s", so "-603000s" becomes -603000. A negative offset puts the change
        // before the clock's now.
        const qint64 offset = lastChange.chopped(1).toLongLong();
        QVERIFY(m_session.setProfileColumns(Json{{"last_username_change", now.addSecs(offset).toString(Qt::ISODate)},
                                                 {"previous_username", "nina.velha"}}));
    }
    UsernameController c;
    QVERIFY(runTask(c.load()).finished());
    QCOMPARE(c.canChange(), canChange);
    QCOMPARE(c.daysRemaining(), days);
    // Going back depends on there being a previous name and not on the cooldown: it is offered in
    // the "just now" row as well as after 7 days.
    QCOMPARE(c.canRevert(), !lastChange.isEmpty());
}

// Apart from the last row, each refusal arrives as a successful call whose body says success is
// false.
void TestUsernameSection::refusedChanges_data()
{
    QTest::addColumn<Json>("reply");
    QTest::addColumn<QString>("message");
    // The server's 3 days win over the controller's own count, which is 0 for a student who never
    // changed the name.
    QTest::newRow("cooldown with its days") << Json{{"success", false}, {"error", "cooldown"}, {"days_remaining", 3}}
                                            << "Aguarde 3 dias para trocar o nome de usuário.";
    // With no days in the reply and none counted here, the message falls back to the full 7
    // instead of saying 0.
    QTest::newRow("cooldown without days, none counted here") << Json{{"success", false}, {"error", "cooldown"}}
                                                              << "Aguarde 7 dias para trocar o nome de usuário.";
    QTest::newRow("taken") << Json{{"success", false}, {"error", "username_taken"}} << "Este nome de usuário já está em uso.";
    QTest::newRow("reserved") << Json{{"success", false}, {"error", "username_reserved"}} << "Esse nome de usuário é reservado.";
    QTest::newRow("invalid") << Json{{"success", false}, {"error", "invalid_username"}}
                             << "Nome de usuário inválido. Use 3 a 20 caracteres, começando com letra.";
    QTest::newRow("no code") << Json{{"success", false}} << "Erro ao trocar username. Tente novamente.";
    // A null reply marks the row in which the call itself fails. It ends in the same message as a
    // refusal without a code.
    QTest::newRow("the call failed") << Json() << "Erro ao trocar username. Tente novamente.";
}

void TestUsernameSection::refusedChanges()
{
    QFETCH(Json, reply);
    QFETCH(QString, message);
    UsernameController c;
    QVERIFY(runTask(c.load()).finished());
    // A null reply is turned into a 500 answer, and any other goes out with status 200 as a normal
    // body.
    if (reply.is_null())
        QVERIFY(test::failNext(m_session, QStringLiteral("/rest/v1/rpc/update_profile_username"), 500, Json{{"message", "x"}}));
    else
        QVERIFY(test::failNext(m_session, QStringLiteral("/rest/v1/rpc/update_profile_username"), 200, reply));
    auto changed = runTask(c.changeUsername(QStringLiteral("nina.nova")));
    // A refusal ends the task normally with false, and the reason is read from errorMessage().
    QVERIFY(changed.finished() && !changed.value());
    QCOMPARE(c.errorMessage(), std::optional<QString>(message));
    QVERIFY(!c.successMessage());
    QCOMPARE(c.username(), QStringLiteral("nina"));
    // Holds for the two cooldown rows too: a refusal shows its message but starts no cooldown in
    // the controller.
    QVERIFY(c.canChange());
    QVERIFY(!c.isChanging());
}

void TestUsernameSection::sectionChangeAndRevert()
{
    // Declared before the window, so the timers outlive the section that uses them.
    test::ManualTimers timers;
    QWidget window;
    window.resize(390, 600);
    auto *column = new QVBoxLayout(&window);
    auto *section = new UsernameSection(timers);
    // The layout hands the section to the window, which deletes it at the end of the case.
    column->addWidget(section);
    column->addStretch(1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    test::ToastLog toasts(&window);
    // Null until the first load has finished, so nothing inside it can be used before this.
    QTRY_VERIFY(section->section());
    QCOMPARE(section->usernameTile()->subtitle(), QStringLiteral("@nina"));
    QVERIFY(!section->revertTile());
    QVERIFY(section->form()->isVisible());
    QVERIFY(!section->form()->button()->isEnabled());
    if (test::snapshotsWanted())
        test::snapshotAt(&window, QStringLiteral("username-form-390"));

    // Enter sends what is typed without waiting for the check.
    test::RequestLog log(m_session.backend());
    QTest::keyClicks(section->form()->field(), QStringLiteral("Nina.Nova"));
    // The timers are never advanced in this case, so the check stays pending while Enter is
    // pressed.
    QVERIFY(section->controller()->isChecking());
    QTest::keyClick(section->form()->field(), Qt::Key_Return);
    QTRY_VERIFY(toasts.shown.contains(QStringLiteral("ok: Nome de usuário alterado para @nina.nova!")));
    QCOMPARE(log.count(QStringLiteral("check_username_available")), 0);
    // The name was typed as "Nina.Nova" and is sent in lower case.
    QCOMPARE(readString(log.bodies(QStringLiteral("update_profile_username")).front(), "p_new_username"), QStringLiteral("nina.nova"));
    QVERIFY(section->form()->field()->text().isEmpty());
    // The cooldown starts here at once: the badge, no form, and the way back.
    QTRY_VERIFY(section->revertTile());
    QCOMPARE(section->usernameTile()->subtitle(), QStringLiteral("@nina.nova"));
    // The cast gives null for any other widget, so the check below also proves that the badge took
    // the trailing place.
    auto *badge = qobject_cast<ConfigCooldownBadge *>(section->usernameTile()->trailing());
    QVERIFY(badge);
    QCOMPARE(badge->text(), QStringLiteral("7 dias"));
    QVERIFY(!section->form()->isVisible());
    QCOMPARE(section->revertTile()->title(), QStringLiteral("Voltar para @nina"));
    QVERIFY(section->revertTile()->isTappable());
    if (test::snapshotsWanted())
        test::snapshotAt(&window, QStringLiteral("username-cooldown-390"));

    // The way back is taken at once, during the cooldown, and the server agrees.
    test::tap(section->revertTile());
    // The first toast is still in the list, hence contains(). It compares whole entries, so the
    // message for "@nina.nova!" cannot pass for this one.
    QTRY_VERIFY(toasts.shown.contains(QStringLiteral("ok: Nome de usuário alterado para @nina!")));
    QTRY_COMPARE(section->usernameTile()->subtitle(), QStringLiteral("@nina"));
    // The two names have changed places: the one just left is now the one to go back to.
    QCOMPARE(section->revertTile()->title(), QStringLiteral("Voltar para @nina.nova"));
    // A new controller reads the names from the backend, which shows that the change was stored
    // and not only displayed.
    UsernameController reread;
    QVERIFY(runTask(reread.load()).finished());
    QCOMPARE(reread.username(), QStringLiteral("nina"));
    QCOMPARE(reread.previousUsername(), std::optional<QString>(QStringLiteral("nina.nova")));
}

void TestUsernameSection::offButtonSaysWhy()
{
    test::ManualTimers timers;
    QWidget window;
    window.resize(390, 600);
    auto *column = new QVBoxLayout(&window);
    auto *section = new UsernameSection(timers);
    column->addWidget(section);
    column->addStretch(1);
    // The section is on screen from the moment it exists (a layout would show a new child
    // only on the loop's next turn): what is typed right after the load finds it shown.
    bool builtHidden = false;
    // Looks at the section on every change the controller reports and remembers if it was ever
    // hidden. It is connected before the window is shown, and a check made only at the end could
    // miss a section that appeared late.
    connect(section->controller(), &UsernameController::changed, &window, [&] {
        builtHidden = builtHidden || (section->section() && !section->section()->isVisible());
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(section->section());
    QVERIFY(!builtHidden);
    UsernameForm *form = section->form();
    // Replaces the text, runs the debounce to its end and waits for the answer. For a text refused
    // without a check, such as "nina", nothing is pending and the wait ends at once.
    const auto type = [&](const QString &text) {
        form->field()->clear();
        QTest::keyClicks(form->field(), text);
        timers.advance(400);
        QTRY_VERIFY(!section->controller()->isChecking());
    };
    QVERIFY(!form->reasonLabel()->isVisible()); // nothing typed: the help line is enough

    type(QStringLiteral("nina"));
    QVERIFY(!form->button()->isEnabled());
    QVERIFY(form->reasonLabel()->isVisible());
    QCOMPARE(form->reasonLabel()->text(), QStringLiteral("Esse já é o seu username."));

    type(QStringLiteral("admin")); // the server keeps it
    QVERIFY(!form->button()->isEnabled());
    QCOMPARE(form->reasonLabel()->text(), QStringLiteral("Esse username não está disponível."));
    // The reason is also given to screen readers on the field itself, and must be the same text as
    // the label.
    QCOMPARE(form->field()->accessibleDescription(), form->reasonLabel()->text());
    if (test::snapshotsWanted())
        test::snapshotAt(&window, QStringLiteral("username-unavailable-390"));

    // A free name turns the button on and hides the reason left by the text before it.
    type(QStringLiteral("nina.livre"));
    QVERIFY(form->button()->isEnabled());
    QVERIFY(!form->reasonLabel()->isVisible());
}

KELVRA_TEST_CLASS(TestUsernameSection)
#include "tst_username_section.moc"
