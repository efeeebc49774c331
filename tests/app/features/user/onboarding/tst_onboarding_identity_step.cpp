// The identity page over the local backend, on an injected date: the age edges with
// their notes and the page's own rule, the bio cleared and hidden on a younger bracket,
// the @ looked up as it is typed or restored, and what the answers keep.

#include "features/user/onboarding/onboarding_controller.h"
#include "core/widgets/birth_dropdown.h"
#include "features/user/onboarding/steps/identity_field.h"
#include "features/user/onboarding/steps/identity_step.h"
#include "features/user/onboarding/steps/username_check.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/page_switcher.h"
#include "platform/ui/tokens.h"
#include "platform/ui/wheel_guard.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

using namespace kelvra;
using kelvra::test::LocalSession;

// Drives an IdentityStep page bound to an OnboardingController against a local backend, and checks
// both what the fields show and what the controller has stored. Two clocks are under the tests'
// control: the date that ages are counted from, passed in as a function, and the page's timers,
// which move only when m_timers is advanced. Replies from the backend still arrive in real time,
// so checks that depend on one retry until it lands. The usual path is openPage, then
// fillValidIdentity or direct edits, then choose for the birth lists; the helpers after openPage
// need the page it creates.
Q_DECLARE_METATYPE(QDate)

class TestOnboardingIdentityStep : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before each test and each data row, so every row gets its own accounts,
    // controller and timers' page rather than what the row before left behind.
    void init();
    void cleanup();
    void birthDecidesNotesBioAndRule_data();
    void birthDecidesNotesBioAndRule();
    void aYoungerBracketClearsTheBio();
    void typedUsernameIsAskedOnceAndKeptAsTyped();
    void refusalsShowUnderTheField();
    void aFieldTheBackendRefusedHoldsItsMarkUntilItChanges_data();
    void aFieldTheBackendRefusedHoldsItsMarkUntilItChanges();
    void restoredUsername_data();
    void restoredUsername();
    void theWheelScrollsPastTheBirthLists();
    void pictures();

private:
    void openPage(QDate today, int width = 390, int height = 844);
    void fillValidIdentity();
    void choose(BirthDropdown *list, int value);
    // The availability check's wait, run out on the page's timers.
    void runOutTheWait() { m_timers.advance(UsernameCheck::kDebounce.count()); }

    // Members are destroyed in reverse order, so the page goes before the controller, timers and
    // session it works with. Keep the page last in this list.
    LocalSession m_session;
    // The page receives a plain pointer to these timers, so they have to outlive it.
    kelvra::test::ManualTimers m_timers;
    std::unique_ptr<ui::PageSwitcher> m_switcher;
    std::unique_ptr<OnboardingController> m_controller;
    std::unique_ptr<IdentityStep> m_page;
};

void TestOnboardingIdentityStep::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    QVERIFY(ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts")));
    QVERIFY(!m_session.signUp(LocalSession::email("tomado")).isEmpty());
    // The call names no account, so its place between the two sign-ups is what ties the username
    // to the first one. The tests then act as iris, for whom "tomado" is somebody else's name.
    QVERIFY(m_session.setProfileColumns(Json{{"username", "tomado"}}));
    QVERIFY(!m_session.signUp(LocalSession::email("iris")).isEmpty());
    m_switcher = std::make_unique<ui::PageSwitcher>();
    m_controller = std::make_unique<OnboardingController>(m_switcher.get(), QStringLiteral("owner-identity"));
}

void TestOnboardingIdentityStep::cleanup()
{
    // Torn down from the dependent to what it depends on: the page holds the controller's pointer,
    // the controller holds the switcher's, and the backend stops once none of them is left to call
    // it.
    m_page.reset();
    m_controller.reset();
    m_switcher.reset();
    m_session.stop();
}

void TestOnboardingIdentityStep::openPage(QDate today, int width, int height)
{
    // The lambda captures the date by value because the page keeps asking for it after this
    // function has returned. Handing over m_timers is what makes the username wait run on the
    // test's time.
    m_page = std::make_unique<IdentityStep>(m_controller.get(), [today] { return today; }, nullptr, &m_timers);
    QPalette pal = m_page->palette();
    pal.setColor(QPalette::Window, ui::color::PageBackground);
    m_page->setPalette(pal);
    m_page->setAutoFillBackground(true);
    m_page->resize(width, height);
    m_page->show();
    // Visibility checks depend on this: isVisible is true only when the widget's ancestors are
    // shown as well.
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

// Leaves the page with a name and a username that pass, and no birth date or bio. The wait is run
// out by hand, but the lookup it releases is a real request, so the check mark is awaited. The
// accents and the apostrophe in the name are part of what has to be accepted.
void TestOnboardingIdentityStep::fillValidIdentity()
{
    m_page->nameField()->setText(QStringLiteral("Íris D'Ávila"));
    m_page->usernameField()->setText(QStringLiteral("iris_2"));
    runOutTheWait();
    QTRY_COMPARE(m_page->usernameField()->mark(), IdentityField::Mark::Check);
}

// As the student does it: the list's own choice signal.
void TestOnboardingIdentityStep::choose(BirthDropdown *list, int value)
{
    // Looks the entry up by its stored value, a month number or a year, and not by its position. A
    // value that isn't listed gives -1 and fails here, before the selection is touched.
    const int at = list->findData(value);
    QVERIFY2(at >= 0, qPrintable(QString::number(value)));
    // Moving the index alone isn't a user's choice; activated is the signal a combo box sends for
    // that, so it is emitted by hand after the index is in place.
    list->setCurrentIndex(at);
    Q_EMIT list->activated(at);
}

// Only month and year are known, so the age counts as reached once the whole birth month is over.
// Each row pairs a date with an answer and lists which notes show, whether the bio is offered and
// whether the page's rule passes.
void TestOnboardingIdentityStep::birthDecidesNotesBioAndRule_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("month"); // 0: not chosen
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("tooYoung");
    QTest::addColumn<bool>("tip");
    QTest::addColumn<bool>("bio");
    QTest::addColumn<bool>("valid");
    const QDate dec14(2026, 12, 14);
    const QDate dec31(2026, 12, 31);
    // 2026 minus 2014 is 12, but someone born on 31 December would still be 11 on the 14th, so the
    // page takes 11. The nickname tip shows together with the age note.
    QTest::newRow("eleven until the month's last day") << dec14 << 12 << 2014 << true << true << false << false;
    // November 2014 ended before 14 December 2026, so whatever the day of birth, the age is 12 and
    // the page passes.
    QTest::newRow("twelve a month earlier") << dec14 << 11 << 2014 << false << true << false << true;
    // Same birth month as the first row, but on the 31st even the latest birthday in December has
    // come, so 12 is reached that very day.
    QTest::newRow("twelve on the last day") << dec31 << 12 << 2014 << false << true << false << true;
    // June 2011 gives 15: old enough to pass, still shown the tip, and too young for a bio.
    QTest::newRow("fifteen") << dec14 << 6 << 2011 << false << true << false << true;
    // January 2009 gives 17, where the tip and the bio are both present. The two therefore follow
    // separate limits: the bio opens somewhere above 15, while the tip is gone only for the adult
    // row.
    QTest::newRow("seventeen") << dec14 << 1 << 2009 << false << true << true << true;
    QTest::newRow("adult") << dec14 << 3 << 1990 << false << false << true << true;
    // Without a year there is no age to judge, so neither note appears and the bio stays. The
    // page's rule passes, yet the test below expects canAdvance to be false.
    QTest::newRow("month only, no preview") << dec14 << 5 << 0 << false << false << true << true;
}

void TestOnboardingIdentityStep::birthDecidesNotesBioAndRule()
{
    QFETCH(QDate, today);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(bool, tooYoung);
    QFETCH(bool, tip);
    QFETCH(bool, bio);
    QFETCH(bool, valid);
    openPage(today);
    fillValidIdentity();
    // Checked before any list is touched: a birth date that is still missing doesn't break the
    // page's own rule. A false value further down therefore comes from the chosen age.
    QVERIFY(m_controller->identityValid());
    choose(m_page->monthList(), month);
    if (year)
        choose(m_page->yearList(), year);
    QCOMPARE(m_page->tooYoungNote()->isVisible(), tooYoung);
    QCOMPARE(m_page->nicknameTip()->isVisible(), tip);
    QCOMPARE(m_page->bioField()->isVisible(), bio);
    QCOMPARE(m_controller->identityValid(), valid);
    QCOMPARE(m_controller->data().birthMonth, std::optional<int>(month));
    // A year of 0 in the row means the list was never used, which the controller has to report as
    // no value and not as zero.
    QCOMPARE(m_controller->data().birthYear, year ? std::optional<int>(year) : std::nullopt);
    // The page's rule is half of the advance rule: the year must be there too.
    QCOMPARE(m_controller->canAdvance(), valid && year != 0);
}

void TestOnboardingIdentityStep::aYoungerBracketClearsTheBio()
{
    openPage(QDate(2026, 12, 14));
    fillValidIdentity();
    choose(m_page->monthList(), 1);
    choose(m_page->yearList(), 2009); // seventeen
    m_page->bioField()->setText(QStringLiteral("Treino química todo dia"));
    QCOMPARE(m_controller->data().bio, std::optional<QString>(QStringLiteral("Treino química todo dia")));

    // January stays chosen and only the year changes, so the age drops from 17 to 15 and crosses
    // the bio limit. The text has to leave both the hidden field and the stored answers, or a bio
    // the student can no longer see would be kept.
    choose(m_page->yearList(), 2011); // fifteen
    QVERIFY(!m_page->bioField()->isVisible());
    QCOMPARE(m_page->bioField()->text(), QString());
    QCOMPARE(m_controller->data().bio, std::nullopt);
    QVERIFY(m_controller->identityValid());

    // Going back to 17 brings back an empty field: the clearing is final, and the old text isn't
    // held aside.
    choose(m_page->yearList(), 2009);
    QVERIFY(m_page->bioField()->isVisible());
    QCOMPARE(m_page->bioField()->text(), QString());

    // A bio over the limit holds the page; blanks are stored as none.
    m_page->bioField()->setText(QString(201, QLatin1Char('a')));
    // The text is 201 characters long, one over the limit of 200.
    QCOMPARE(m_page->bioField()->lineText(), QStringLiteral("Máximo de 200 caracteres"));
    QVERIFY(!m_controller->identityValid());
    m_page->bioField()->setText(QStringLiteral("   "));
    QCOMPARE(m_controller->data().bio, std::nullopt);
    QVERIFY(m_controller->identityValid());
}

void TestOnboardingIdentityStep::typedUsernameIsAskedOnceAndKeptAsTyped()
{
    // Created before the page so that a request sent while the page is being built would be
    // counted too.
    kelvra::test::RequestLog log(m_session.backend());
    openPage(QDate(2026, 12, 14));
    m_page->nameField()->setText(QStringLiteral("Íris"));
    auto *edit = qobject_cast<QLineEdit *>(m_page->usernameField()->editor());
    QVERIFY(edit);
    edit->setFocus();
    // Real key presses, so the field passes through "I", "Ir" and so on up to "Iris_K". Each
    // change restarts the wait, which is why six keys lead to a single request.
    QTest::keyClicks(edit, QStringLiteral("Iris_K"));
    QCOMPARE(m_page->usernameField()->mark(), IdentityField::Mark::Busy);
    QCOMPARE(m_page->usernameField()->lineText(), QStringLiteral("Conferindo se está livre..."));
    QVERIFY(!m_controller->identityValid());
    // Asked once, 400 ms after the last key.
    m_timers.advance(UsernameCheck::kDebounce.count() - 1);
    // Lets events the advance may have queued run before the count, so that zero means nothing was
    // asked at 399 ms.
    QCoreApplication::processEvents();
    QCOMPARE(log.count(QStringLiteral("rpc/check_username_available")), 0);
    // The last millisecond completes the wait and releases the request; its answer is then awaited
    // in real time.
    m_timers.advance(1);
    QTRY_COMPARE(m_page->usernameField()->lineText(), QStringLiteral("Livre. Esse @ é seu."));
    QCOMPARE(m_page->usernameField()->lineColor(), QColor(ui::color::Gold));
    QVERIFY(m_controller->identityValid());
    const auto asked = log.bodies(QStringLiteral("rpc/check_username_available"));
    QCOMPARE(asked.size(), size_t(1));
    // The lookup is sent in lower case while the stored answer below keeps "Iris_K" as typed. The
    // two spellings must not be mixed up: one is for comparing, the other is the student's own.
    QVERIFY2(asked.front().dump().find("iris_k") != std::string::npos, asked.front().dump().c_str());
    QCOMPARE(m_controller->data().username, std::optional<QString>(QStringLiteral("Iris_K")));

    // Breaking the pattern stops at once, without asking.
    QTest::keyClick(edit, Qt::Key_Underscore);
    // The text is now "Iris_K_", which the pattern rejects. The timers aren't advanced, so the
    // refusal comes from the field itself, and the request count stays at the 1 from before.
    QCOMPARE(m_page->usernameField()->lineText(), QStringLiteral("Comece com letra. Use letras, números, . e _ sem repetir"));
    QCOMPARE(m_page->usernameField()->mark(), IdentityField::Mark::Alert);
    QVERIFY(!m_controller->identityValid());
    QCOMPARE(log.count(QStringLiteral("rpc/check_username_available")), 1);
}

void TestOnboardingIdentityStep::refusalsShowUnderTheField()
{
    openPage(QDate(2026, 12, 14));
    m_page->nameField()->setText(QStringLiteral("Íris"));
    // Typed with a capital while the other account holds "tomado", so the refusal also shows that
    // case doesn't make a name free.
    m_page->usernameField()->setText(QStringLiteral("Tomado"));
    runOutTheWait();
    QTRY_COMPARE(m_page->usernameField()->lineText(), QStringLiteral("Nome de usuário já em uso"));
    QCOMPARE(m_page->usernameField()->lineColor(), QColor(ui::color::Danger));
    QVERIFY(!m_controller->identityValid());

    // A failed lookup holds the page until a later one succeeds.
    QCOMPARE(m_session.control(QStringLiteral("failures"),
                               Json{{"path", "/rest/v1/rpc/check_username_available"}, {"count", 1}, {"status", 503}}, "POST"),
             204);
    // The backend was told to fail just one lookup with a 503, and this one uses it up. An
    // unanswered question counts as not valid, even though the name itself is free.
    m_page->usernameField()->setText(QStringLiteral("iris_livre"));
    runOutTheWait();
    QTRY_COMPARE(m_page->usernameField()->lineText(), QStringLiteral("Erro ao verificar disponibilidade"));
    QVERIFY(!m_controller->identityValid());
    // A different text starts another lookup, and with the single failure spent the backend
    // answers normally.
    m_page->usernameField()->setText(QStringLiteral("iris_livre2"));
    runOutTheWait();
    QTRY_COMPARE(m_page->usernameField()->lineText(), QStringLiteral("Livre. Esse @ é seu."));
    QVERIFY(m_controller->identityValid());
}

void TestOnboardingIdentityStep::aFieldTheBackendRefusedHoldsItsMarkUntilItChanges_data()
{
    // The enum travels through the table as an int and is cast back at the start of the test.
    QTest::addColumn<int>("field"); // OnboardingField
    QTest::addColumn<QString>("message");
    QTest::newRow("name") << int(OnboardingField::name) << "Nome inválido. Use 3 a 40 caracteres, com pelo menos uma letra.";
    QTest::newRow("@") << int(OnboardingField::username) << "Esse username já está em uso. Escolha outro.";
    QTest::newRow("birth date") << int(OnboardingField::birthDate) << "Data de nascimento inválida.";
    QTest::newRow("bio") << int(OnboardingField::bio) << "Não é permitido colocar telefone, redes sociais ou links na bio.";
}

// What the page's own rules let through and the backend refused at the completion: the
// field shows the backend's reason and takes the keyboard; the page is held while a
// different field changes, and freed once that field does.
void TestOnboardingIdentityStep::aFieldTheBackendRefusedHoldsItsMarkUntilItChanges()
{
    QFETCH(int, field);
    QFETCH(QString, message);
    const auto refused = OnboardingField(field);
    openPage(QDate(2026, 12, 14), 1024, 768);
    fillValidIdentity();
    choose(m_page->monthList(), 1);
    choose(m_page->yearList(), 2009);
    m_page->bioField()->setText(QStringLiteral("Treino para a OBF"));
    // The page has to be valid by its own rules first; otherwise the later false could come from
    // something other than the refusal.
    QTRY_VERIFY(m_controller->identityValid());
    // QApplication::focusWidget reports a widget only while its window is active, so the focus
    // check below needs this.
    m_page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));

    m_page->showRefusal(OnboardingRefusal{0, refused, message});
    QVERIFY(!m_controller->identityValid());
    // A refused birth date covers two lists; the keyboard goes to the first of them, the month.
    QWidget *focus = refused == OnboardingField::name       ? m_page->nameField()->editor()
                     : refused == OnboardingField::username ? m_page->usernameField()->editor()
                     : refused == OnboardingField::bio      ? m_page->bioField()->editor()
                                                            : static_cast<QWidget *>(m_page->monthList());
    QTRY_COMPARE(QApplication::focusWidget(), focus);
    // Reads the refused field's line afresh on each call, so the same lambda serves to check that
    // the message appears, stays and finally goes.
    const auto shown = [&] {
        switch (refused) {
        case OnboardingField::name: return m_page->nameField()->lineText();
        case OnboardingField::username: return m_page->usernameField()->lineText();
        case OnboardingField::bio: return m_page->bioField()->lineText();
        default: return m_page->birthRefusalText();
        }
    };
    QCOMPARE(shown(), message);

    // Another field's change leaves the refusal standing.
    if (refused == OnboardingField::name)
        m_page->bioField()->setText(QStringLiteral("Treino para a OBF e a OBA"));
    else
        m_page->nameField()->setText(QStringLiteral("Íris D'Ávila Souza"));
    // The name is the field changed here, unless it is the refused one, in which case the bio
    // stands in. Both new texts are acceptable, so only the standing refusal can hold the page.
    QCOMPARE(shown(), message);
    QVERIFY(!m_controller->identityValid());

    // The refused field changed: the page's own rules decide again.
    switch (refused) {
    case OnboardingField::name: m_page->nameField()->setText(QStringLiteral("Íris Souza")); break;
    case OnboardingField::username:
        // A new username also has to be looked up again, so the wait is run out and the page turns
        // valid only once the reply is in.
        m_page->usernameField()->setText(QStringLiteral("iris_3"));
        runOutTheWait();
        break;
    case OnboardingField::bio: m_page->bioField()->setText(QStringLiteral("Treino todo dia")); break;
    // February 2009 is still 17 on this date, so the change lifts the refusal without moving the
    // bracket or hiding the bio.
    default: choose(m_page->monthList(), 2); break;
    }
    QTRY_VERIFY(m_controller->identityValid());
    QVERIFY(shown() != message);
}

void TestOnboardingIdentityStep::restoredUsername_data()
{
    QTest::addColumn<QString>("restored");
    // Serves as the expected number of requests and, being 0 or 1, as the switch between the two
    // branches of the test.
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("line");
    QTest::newRow("valid: asked at once") << "iris_3" << 1 << "Conferindo se está livre...";
    // Starts with a digit, so it can't pass the pattern. The field shows its ordinary hint and not
    // the refusal, because the student hasn't typed anything yet.
    QTest::newRow("broken: silent until edited") << "3iris" << 0 << "3 a 20 caracteres, começando com letra.";
}

void TestOnboardingIdentityStep::restoredUsername()
{
    QFETCH(QString, restored);
    QFETCH(int, asked);
    QFETCH(QString, line);
    // Runs before openPage so that the page finds the answers already in the controller as it is
    // built. The last argument marks them as valid, and the check further down shows that this
    // mark isn't taken on trust.
    m_controller->setNameUsernameAndBio(QStringLiteral("Íris"), restored, std::nullopt, true);
    kelvra::test::RequestLog log(m_session.backend());
    openPage(QDate(2026, 12, 14));
    QCOMPARE(m_page->usernameField()->text(), restored);
    QCOMPARE(m_page->usernameField()->lineText(), line);
    QCOMPARE(m_page->nameField()->mark(), IdentityField::Mark::Check);
    // The restored flag does not survive the page's first synchronisation.
    QVERIFY(!m_controller->identityValid());
    // The 300 ms allowed for the request is shorter than the 400 ms wait after typing, and the
    // page's timers stand still, so only an immediate lookup can pass.
    if (asked) {
        // No wait: the page's timers never move here, yet the request goes out.
        QTRY_COMPARE_WITH_TIMEOUT(log.count(QStringLiteral("rpc/check_username_available")), asked, 300);
        QTRY_VERIFY(m_controller->identityValid());
    } else {
        // No mark at all, where the same text typed by hand would give an alert.
        QCOMPARE(m_page->usernameField()->mark(), IdentityField::Mark::None);
        QCOMPARE(log.count(QStringLiteral("rpc/check_username_available")), 0);
    }
}

// The page scrolling past the birth lists under the pointer leaves the chosen month and
// year as they are; a list with focus still takes the wheel.
void TestOnboardingIdentityStep::theWheelScrollsPastTheBirthLists()
{
    // Has to be in place before the first wheel event is sent below.
    ui::WheelGuard::install();
    openPage(QDate(2026, 5, 4), 390, 500);
    choose(m_page->monthList(), 5);
    choose(m_page->yearList(), 2010);
    // Moves the focus off the lists, since the first half of the test is about a wheel turning
    // over a list without focus.
    m_page->nameField()->setFocus(Qt::OtherFocusReason);
    // Sends one notch downwards, -120 in Qt's eighths of a degree, aimed at the middle of the
    // widget.
    const auto turn = [](QWidget *w) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&e); // as the window system delivers it: it may go on to the parents
        // Calls notify directly because sendEvent would reset the spontaneous flag set on the line
        // above, and QApplication passes only spontaneous wheel events on to the parents.
        qApp->notify(w, &e);
    };
    for (BirthDropdown *list : {m_page->monthList(), m_page->yearList()}) {
        const std::optional<int> before = list->value();
        for (int i = 0; i < 3; ++i)
            turn(list);
        QCOMPARE(list->value(), before);
        // Turning the wheel must not give the list focus either, or the next notch would start
        // changing its value.
        QVERIFY(!list->hasFocus());
    }
    m_page->monthList()->setFocus(Qt::TabFocusReason);
    turn(m_page->monthList());
    // May was chosen, so with focus a single notch must have moved the list to another month.
    QCOMPARE(m_page->monthList()->currentIndex() != m_page->monthList()->findData(5), true);
}

void TestOnboardingIdentityStep::pictures()
{
    for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)}) {
        // A fresh controller for each size, so the "empty" picture doesn't open with the previous
        // size's answers. The page from the last pass is already gone at this point, as the end of
        // the loop resets it.
        m_controller = std::make_unique<OnboardingController>(m_switcher.get(), QStringLiteral("owner-identity"));
        openPage(QDate(2026, 12, 14), size.width(), size.height());
        // Jumps running animations to their end so that the picture shows a settled page and is
        // the same from run to run.
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents(); // the layout pass
        kelvra::test::saveSnapshot(m_page.get(), QStringLiteral("onboarding-identity-%1-empty").arg(size.width()));
        m_page->nameField()->setText(QStringLiteral("Íris"));
        m_page->usernameField()->setText(QStringLiteral("tomado"));
        runOutTheWait();
        QTRY_COMPARE(m_page->usernameField()->mark(), IdentityField::Mark::Alert);
        // December 2014 on 14 December 2026 counts as 11, so the "refused" picture holds the age
        // note together with the username already in use.
        choose(m_page->monthList(), 12);
        choose(m_page->yearList(), 2014);
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents(); // the layout pass
        kelvra::test::saveSnapshot(m_page.get(), QStringLiteral("onboarding-identity-%1-refused").arg(size.width()));
        m_page->usernameField()->setText(QStringLiteral("iris_2"));
        // December 2008 counts as 17 on this date, not 18, so the bio is offered and the tip is
        // still in the picture.
        choose(m_page->yearList(), 2008);
        m_page->bioField()->setText(QStringLiteral("Sonho com a medalha da OBMEP."));
        // The wait began when the username was set, but the timers stood still meanwhile, so it
        // can be run out after the other answers are in.
        runOutTheWait();
        QTRY_COMPARE(m_page->usernameField()->mark(), IdentityField::Mark::Check);
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents(); // the layout pass
        kelvra::test::saveSnapshot(m_page.get(), QStringLiteral("onboarding-identity-%1-answered").arg(size.width()));
        QVERIFY(m_controller->canAdvance());
        // Must come before the next pass replaces the controller that this page still points to.
        m_page.reset();
    }
}

KELVRA_TEST_CLASS(TestOnboardingIdentityStep)

#include "tst_onboarding_identity_step.moc"
