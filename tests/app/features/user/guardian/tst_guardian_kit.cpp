// The guardian kit: the texts of durations, limits and dates as tables, the split
// layout on both sides of 900 px, the confirmation's answers (a tap outside answers
// false) and the code input's cells for typed and pasted codes.

#include "features/user/guardian/widgets/guardian_code_input.h"
#include "features/user/guardian/widgets/guardian_panel_sections.h"
#include "features/user/guardian/widgets/guardian_split_layout.h"
#include "core/user/guardian/guardian_ui.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "guardian_screen_support.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/scoped_time_zone.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>

using namespace kelvra;

// Checks the guardian kit's text functions and widgets, with a table of rows for each test. The
// text tests call plain functions; the others build real widgets, show them and compare state,
// geometry or answers. Clicks, typing and pasting go through Qt's event system, so focus and hit
// testing take part in the results. The packed fonts are registered once before the first test,
// and each test builds its own widgets.
class TestGuardianKit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadGuardianFonts(); }

    void usageAndLimitTexts_data();
    void usageAndLimitTexts();
    void dayTextsOnTheStudyDay_data();
    void dayTextsOnTheStudyDay();
    void splitLayoutChangesAt900_data();
    void splitLayoutChangesAt900();
    void confirmAnswers_data();
    void confirmAnswers();
    void codeInputCells_data();
    void codeInputCells();
};

// The rows sit on both sides of each change of unit. Partial minutes are dropped, not rounded, so
// 3599 seconds gives 59 min, and a zero part is left out: 3600 is 1 h, while 3660 is 1 h 1 min.
void TestGuardianKit::usageAndLimitTexts_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("usage");
    QTest::newRow("0") << qint64(0) << "menos de 1 min";
    QTest::newRow("59") << qint64(59) << "menos de 1 min";
    QTest::newRow("60") << qint64(60) << "1 min";
    QTest::newRow("3599") << qint64(3599) << "59 min";
    QTest::newRow("3600") << qint64(3600) << "1 h";
    QTest::newRow("3660") << qint64(3660) << "1 h 1 min";
    QTest::newRow("5400") << qint64(5400) << "1 h 30 min";
    QTest::newRow("14400") << qint64(14400) << "4 h";
}

// The same rows serve both functions. 5400 seconds is 90 minutes, so formatLimit(90) must also
// read 1 h 30 min. Rows 59 and 3599 are no whole minutes, and 0 is left out because its usage text
// speaks of less than a minute.
void TestGuardianKit::usageAndLimitTexts()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, usage);
    QCOMPARE(formatUsage(seconds), usage);
    // A limit of whole minutes reads as the usage of as many minutes.
    if (seconds % 60 == 0 && seconds > 0)
        QCOMPARE(formatLimit(seconds / 60), usage);
    // No value means no limit, which differs from a limit of zero minutes.
    QCOMPARE(formatLimit(std::nullopt), QStringLiteral("Sem limite"));
}

// Instants are given in UTC and the expected day is São Paulo's, three hours behind: 15:00 UTC on
// 5 March is 12:00 there. The zone column is the machine's own and must not change the result.
void TestGuardianKit::dayTextsOnTheStudyDay_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QDateTime>("instant");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("shortDay");
    QTest::newRow("5 March") << "America/Sao_Paulo" << QDateTime(QDate(2025, 3, 5), QTime(15, 0), Qt::UTC)
                             << "5 de março de 2025" << "05/03/2025";
    QTest::newRow("1 January, no leading zero") << "America/Sao_Paulo" << QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC)
                                                << "1 de janeiro de 2026" << "01/01/2026";
    // 01:30 UTC on the first of January is still the 31st of December in São Paulo.
    QTest::newRow("the Brasília day, not UTC's") << "America/Sao_Paulo" << QDateTime(QDate(2026, 1, 1), QTime(1, 30), Qt::UTC)
                                              << "31 de dezembro de 2025" << "31/12/2025";
    // On a machine east of UTC the day is still Brasília's: 20:00 UTC is 17:00 there.
    QTest::newRow("a machine in Tokyo") << "Asia/Tokyo" << QDateTime(QDate(2025, 8, 31), QTime(20, 0), Qt::UTC)
                                        << "31 de agosto de 2025" << "31/08/2025";
    // 01:30 UTC is 22:30 of the day before in São Paulo, so using the machine's date would give 1
    // January.
    QTest::newRow("a machine on UTC after midnight") << "UTC" << QDateTime(QDate(2026, 1, 1), QTime(1, 30), Qt::UTC)
                                                     << "31 de dezembro de 2025" << "31/12/2025";
}

void TestGuardianKit::dayTextsOnTheStudyDay()
{
    QFETCH(QString, zone);
    QFETCH(QDateTime, instant);
    QFETCH(QString, day);
    QFETCH(QString, shortDay);
    // Must be in force before the format calls, as a formatter that used local time would pass on
    // a machine already set to São Paulo.
    const test::ScopedTimeZone tz(zone.toLatin1().constData());
    QCOMPARE(formatDay(instant), day);
    QCOMPARE(formatShortDay(instant), shortDay);
}

// 900 itself is already wide. The powers column is crossed with the width to show that the list
// doesn't move the breakpoint.
void TestGuardianKit::splitLayoutChangesAt900_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("powers");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<int>("badge");
    QTest::newRow("899 with powers") << 899 << true << false << 56;
    QTest::newRow("900 with powers") << 900 << true << true << 72;
    QTest::newRow("899 without") << 899 << false << false << 56;
    QTest::newRow("900 without") << 900 << false << true << 72;
}

void TestGuardianKit::splitLayoutChangesAt900()
{
    QFETCH(int, width);
    QFETCH(bool, powers);
    QFETCH(bool, wide);
    QFETCH(int, badge);
    // Declared before the layout, so it is still in force when the layout is destroyed.
    const ui::ScopedReducedMotion motion;
    // Created without a parent; the layout takes it into its page, which the isAncestorOf check
    // below confirms.
    auto *form = new QLabel(QStringLiteral("formulário"));
    GuardianSplitLayout layout(QStringLiteral("Título"), QStringLiteral("Subtítulo"), form, powers);
    // A row for 900 starts at 899 and a row for 899 starts at 900. Each one thus crosses the
    // breakpoint while shown, and the same form has to move into the new page, not just start in
    // the right one.
    layout.resize(width == 900 ? 899 : 900, 700); // arrives from the other side
    layout.show();
    layout.resize(width, 700);
    QCOMPARE(layout.isWide(), wide);
    QWidget *page = layout.currentPage();
    QVERIFY(page->isAncestorOf(form));
    // The search covers the current page only, so exactly one badge of the right size must be in
    // it.
    const auto badges = page->findChildren<GuardianBadge *>();
    QCOMPARE(badges.size(), 1);
    QCOMPARE(badges.first()->badgeSize(), badge);
    const QList<QLabel *> labels = page->findChildren<QLabel *>();
    const bool kicker = std::any_of(labels.cbegin(), labels.cend(),
                                    [](QLabel *l) { return l->text() == QStringLiteral("KELVRA · RESPONSÁVEL"); });
    // The kicker line belongs to the wide page; finding it when narrow would mean the wrong page
    // is current.
    QCOMPARE(kicker, wide);
    const auto lists = page->findChildren<GuardianPowersList *>();
    QCOMPARE(lists.size(), powers ? 1 : 0);
    QTRY_VERIFY(form->isVisible());
    // Narrow, the powers follow the form card; wide, they stand beside it.
    if (powers) {
        // geometry is relative to each widget's own parent, and the card and the list may have
        // different ones. Both are moved into the page's coordinates, without which the comparison
        // below would mean nothing.
        const QRect card = layout.formCard()->geometry().translated(layout.formCard()->parentWidget()->mapTo(page, QPoint()));
        const QRect list = lists.first()->geometry().translated(lists.first()->parentWidget()->mapTo(page, QPoint()));
        if (wide)
            QVERIFY(list.right() < card.left());
        else
            QVERIFY(list.top() > card.bottom());
    }
}

void TestGuardianKit::confirmAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("answer");
    QTest::newRow("confirmed") << "confirm" << true;
    QTest::newRow("cancelled") << "cancel" << false;
    QTest::newRow("a tap outside") << "outside" << false;
}

void TestGuardianKit::confirmAnswers()
{
    QFETCH(QString, how);
    QFETCH(bool, answer);
    const ui::ScopedReducedMotion motion;
    QWidget window;
    window.resize(420, 760);
    window.show();
    // The clicks below go to the native window handle, so the window must be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString label = QStringLiteral("Não reconheço");
    QString text = QStringLiteral("Mensagem");
    QString title = QStringLiteral("Não reconhece este convite?");
    // Label, text and title are all strings, so swapping them would still compile. The task starts
    // at once: the dialog can be found right after this call, before anything awaits the answer.
    auto task = guardianConfirm(&window, std::move(label), std::move(text), std::move(title));
    auto *dialog = window.findChild<CustomDialog *>();
    QVERIFY(dialog);
    // The clicks wait for the route that carries the dialog to be visible; sent earlier, they
    // could reach the bare window.
    QTRY_VERIFY(ui::ModalRoute::of(dialog)->isVisible());
    // Each way out is a click at a window position. For the outside row, the point 4,4 lies in the
    // corner of the 420 by 760 window, away from the dialog.
    if (how == QLatin1String("confirm"))
        test::clickWidget(dialog->primaryButton());
    else if (how == QLatin1String("cancel"))
        test::clickWidget(dialog->secondaryButton());
    else
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(4, 4));
    // Awaited only after the click, since the task can't end until the dialog has an answer.
    KELVRA_AWAIT(result, std::move(task));
    QCOMPARE(result.value(), answer);
}

// active is the cell the next digit goes to, so it equals the number of digits: three typed gives
// 3. With all eight filled it stays on the last, 7, and it is -1 while busy.
void TestGuardianKit::codeInputCells_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("active");
    QTest::newRow("nothing yet") << "" << "" << false << "" << 0;
    QTest::newRow("three typed") << "123" << "" << false << "123" << 3;
    QTest::newRow("letters dropped") << "1a2b" << "" << false << "12" << 2;
    QTest::newRow("eight typed: the last cell") << "12345678" << "" << false << "12345678" << 7;
    QTest::newRow("a ninth is not taken") << "123456789" << "" << false << "12345678" << 7;
    QTest::newRow("pasted with a dash") << "" << "1234-5678" << false << "12345678" << 7;
    QTest::newRow("nine pasted: the first eight") << "" << "987654321" << false << "98765432" << 7;
    QTest::newRow("pasted after typed") << "12" << " 34 " << false << "1234" << 4;
    QTest::newRow("busy: no active cell") << "12" << "" << true << "12" << -1;
}

void TestGuardianKit::codeInputCells()
{
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(bool, busy);
    QFETCH(QString, digits);
    QFETCH(int, active);
    QWidget window;
    window.resize(420, 120);
    auto *input = new GuardianCodeInput(8, &window);
    input->setGeometry(10, 10, 400, 52);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A widget gets keyboard focus only in the active window, and the typing below relies on that
    // focus.
    window.activateWindow();
    QTRY_VERIFY(input->edit()->hasFocus()); // focused as soon as shown
    QTest::keyClicks(input->edit(), typed);
    // Pasting comes after typing and adds at the caret: 12 followed by the pasted 34 with its
    // spaces gives 1234. It goes through the system clipboard and replaces what was there.
    if (!pasted.isEmpty()) {
        QApplication::clipboard()->setText(pasted);
        QTest::keySequence(input->edit(), QKeySequence::Paste);
    }
    // Set after the typing, so the busy row shows that the digits stay while the active cell goes.
    input->setBusy(busy);
    QCOMPARE(input->text(), digits);
    QCOMPARE(input->activeCell(), active);
    const auto cells = input->cells();
    QCOMPARE(cells.size(), 8);
    // Checks all eight cells, including those past the last digit, which must be empty. With
    // active at -1 no index matches, so no cell may be active.
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(cells.at(i).digit, i < digits.size() ? QString(digits.at(i)) : QString());
        QCOMPARE(cells.at(i).active, i == active);
        QVERIFY(!cells.at(i).error);
    }
    // The caret stays at the end, whatever was clicked or selected.
    input->edit()->setCursorPosition(0);
    // The move to 0 must be undone at once: with 123 typed the caret is back at 3. A caret left in
    // the middle would put the next digit somewhere other than the active cell.
    QCOMPARE(input->edit()->cursorPosition(), int(digits.size()));
    // The error marks every cell, the empty ones too, so even the row with no digits turns red
    // throughout.
    input->setError(true);
    const auto red = input->cells();
    QVERIFY(std::all_of(red.cbegin(), red.cend(), [](const auto &c) { return c.error; }));
    QCOMPARE(input->edit()->accessibleName(), QStringLiteral("Código de 8 números"));
}

KELVRA_TEST_CLASS(TestGuardianKit)
#include "tst_guardian_kit.moc"
