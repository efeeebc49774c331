// The join-code sheet against the local backend over loopback: typed and pasted inputs
// as a table (what the boxes show, whether the button may join, whether a join went
// out), the sixth character and Enter joining once, an incomplete Enter doing nothing,
// a refusal keeping the code, the dialog from 700 px with its hint and the sheet below,
// a success closing before the router moves to the lobby, and a sheet closed during the
// request whose reply is dropped.

#include "core/services/cloudflare_service.h"
#include "features/screens/simulations/widgets/join/join_code_input.h"
#include "features/screens/simulations/widgets/join/join_primary_button.h"
#include "features/screens/simulations/widgets/join/join_room_bottom_sheet.h"
#include "join_router_fixture.h"
#include "platform/async/async.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/backend_controls.h"
#include "support/multi_test.h"
#include "support/toast_log.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

using namespace kelvra;

namespace {

const QString kSheetJoins = QStringLiteral("/rest/v1/rpc/join_room");

// "AB12C_" with the active box in brackets: "AB12C[_]".
QString boxesText(const JoinCodeInput *input)
{
    // A full code has no active box and so no brackets: "ZZ99ZZ". With nothing entered the first
    // box is active, which gives "[_]_____".
    QString out;
    for (const JoinCodeBox *box : input->boxes()) {
        const QString c = box->state().character.isEmpty() ? QStringLiteral("_") : box->state().character;
        out += box->state().active ? QLatin1Char('[') + c + QLatin1Char(']') : c;
    }
    return out;
}

} // namespace

// init prepares what every test here needs: a room whose code is known, Ana signed in, and the
// router on /simulations. A test then only picks a width, and open puts the sheet over that page.
// Successful joins end in the room's lobby, while refused or dropped ones must leave /simulations
// in place.
class TestJoinRoomSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(test::loadJoinFonts()); }
    void init()
    {
        QVERIFY2(test::startJoinSession(m_session), qPrintable(m_session.error()));
        m_still = std::make_unique<ui::ScopedReducedMotion>();
        m_room = test::hostGroupRoom(m_session, "hugo", 6);
        QVERIFY(!m_room.code.isEmpty());
        QVERIFY(!m_session.signUp(test::LocalSession::email("ana")).isEmpty());
        m_fixture = std::make_unique<test::JoinRouterFixture>();
        // open needs a page to show the sheet on, so the router goes to one before any test body
        // runs.
        m_fixture->router->go(QStringLiteral("/simulations"));
    }
    void cleanup()
    {
        m_fixture.reset();
        m_still.reset();
        OlympiadsService::instance().resetForTests();
        m_session.stop();
    }

    void inputsFillTheBoxes_data()
    {
        // The typed text goes in before the pasted one. "joins" is the exact number of join
        // requests expected by the end, after the extra tap or Return.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<int>("joins");
        QTest::newRow("five characters") << "a1b2c" << "" << "A1B2C[_]" << 0;
        QTest::newRow("nothing yet") << "" << "" << "[_]_____" << 0;
        // Accented letters are dropped, not turned into plain ones: á, é, ç and ñ vanish with the
        // dash and the space, and only the 1 remains.
        QTest::newRow("accents, spaces and dashes dropped") << "á-é ç1ñ" << "" << "1[_]____" << 0;
        QTest::newRow("typed with a dash: joins at the sixth") << "zz-99 zz" << "" << "ZZ99ZZ" << 1;
        // Spaces and the dash go first, leaving XK9Q2Z7; the cut to six then drops the 7. Cutting
        // before cleaning would have lost real characters.
        QTest::newRow("pasted with spaces around") << "" << "  xk-9q 2z7 " << "XK9Q2Z" << 1;
        QTest::newRow("a long paste keeps the first six") << "" << "abcdefghijk" << "ABCDEF" << 1;
        // Q1 is already there and the paste adds W2E3R4, eight characters in all, of which the
        // first six stay.
        QTest::newRow("a paste after two typed") << "q1" << "w2-e3r4" << "Q1W2E3" << 1;
    }
    void inputsFillTheBoxes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, boxes);
        QFETCH(int, joins);
        JoinRoomBottomSheet *sheet = open(390);
        QVERIFY(sheet);
        QLineEdit *field = sheet->input()->field();
        // The sheet has to put the focus into the field by itself; the test does not click there.
        QTRY_VERIFY(field->hasFocus());
        QVERIFY(test::clearReceivedRequests(m_session.backend().baseUrl()));
        test::ToastLog toasts(m_fixture->nav.get());
        // Keys where the keyboard has them; other characters come in as an input method puts them.
        bool ascii = true;
        for (const QChar c : typed)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(field, typed);
        else
            field->insert(typed);
        if (!pasted.isEmpty()) {
            QGuiApplication::clipboard()->setText(pasted);
            field->paste();
        }
        QCOMPARE(boxesText(sheet->input()), boxes);
        // No underscore means six filled boxes, and that alone starts the join, so busy() must
        // agree with it at once, before any reply.
        const bool complete = !boxes.contains(QLatin1Char('_'));
        QCOMPARE(sheet->busy(), complete);
        if (complete) {
            QCOMPARE(sheet->submitButton()->label(), QStringLiteral("Entrando..."));
            // A second press while it runs sends nothing more.
            test::tap(sheet->submitButton());
            // These codes belong to no hosted room, so the join ends in a refusal. Waiting for its
            // toast also means the request has been answered before the count below.
            QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("erro: Sala não encontrada. Confere o código.")});
        } else {
            QVERIFY(!sheet->submitButton()->enabledForTaps());
            QTest::keyClick(field, Qt::Key_Return);
            QVERIFY(!sheet->busy());
        }
        QCOMPARE(int(test::receivedRequests(m_session.backend().baseUrl(), kSheetJoins).size()), joins);
    }

    void refusalKeepsTheCodeThenEnterJoins()
    {
        JoinRoomBottomSheet *sheet = open(1024);
        QVERIFY(sheet);
        QLineEdit *field = sheet->input()->field();
        QTRY_VERIFY(field->hasFocus());
        test::ToastLog toasts(m_fixture->nav.get());
        // Differs from the real code in the last character only: a code ending in Z gets a Y, any
        // other gets a Z. The two can therefore not be equal, and one Backspace is enough to
        // correct it.
        const QString wrong = m_room.code.left(5) + (m_room.code.endsWith(QLatin1Char('Z')) ? QStringLiteral("Y") : QStringLiteral("Z"));
        QTest::keyClicks(field, wrong);
        QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("erro: Sala não encontrada. Confere o código.")});
        QCOMPARE(boxesText(sheet->input()), wrong);
        QVERIFY(!sheet->busy());
        QVERIFY(sheet->submitButton()->enabledForTaps());
        QVERIFY(ui::ModalRoute::of(sheet) && !ui::ModalRoute::of(sheet)->isClosing());
        // Backspace, the right character, and the join: the sheet goes before the lobby comes.
        QPointer<JoinRoomBottomSheet> alive(sheet);
        // Recorded at the moment the location changes, because afterwards the order could no
        // longer be told. A sheet that is gone, has no route or is closing counts as closed.
        bool closedFirst = false;
        QObject::connect(m_fixture->router.get(), &Router::locationChanged, sheet, [&] {
            closedFirst = !alive || !ui::ModalRoute::of(alive) || ui::ModalRoute::of(alive)->isClosing();
        });
        QTest::keyClick(field, Qt::Key_Backspace);
        // Going back to five characters makes the last box active again, so the next character is
        // once more the sixth and sends a new join.
        QCOMPARE(boxesText(sheet->input()), wrong.left(5) + QStringLiteral("[_]"));
        // Typed in lower case on purpose: the input raises it to upper case before the code is
        // sent.
        QTest::keyClicks(field, m_room.code.right(1).toLower());
        QTRY_COMPARE(m_fixture->router->location(), QStringLiteral("/simulations/room/") + m_room.roomId);
        QTRY_VERIFY(!alive);
        QVERIFY(closedFirst);
        // Still just the toast from the refusal; the successful join adds none.
        QCOMPARE(toasts.shown.size(), qsizetype(1));
    }

    void formByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<QString>("hint");
        QTest::newRow("699: sheet") << 699 << false << "";
        QTest::newRow("700: dialog") << 700 << true << "Ctrl+V cola o código inteiro. Entra sozinho no sexto dígito.";
        QTest::newRow("1440: dialog") << 1440 << true << "Ctrl+V cola o código inteiro. Entra sozinho no sexto dígito.";
    }
    void formByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, desktop);
        QFETCH(QString, hint);
        JoinRoomBottomSheet *sheet = open(width);
        QVERIFY(sheet);
        QCOMPARE(sheet->desktop(), desktop);
        QCOMPARE(sheet->hint(), hint);
        // Each form has its own way out, and the other form's button must not exist: cancel in the
        // dialog, close in the sheet.
        QCOMPARE(sheet->cancelButton() != nullptr, desktop);
        QCOMPARE(sheet->closeButton() != nullptr, !desktop);
        // Enter on a known code joins the room.
        QTRY_VERIFY(sheet->input()->field()->hasFocus());
        // The sixth character sends the join in either form; no Return is pressed.
        QTest::keyClicks(sheet->input()->field(), m_room.code);
        QTRY_COMPARE(m_fixture->router->location(), QStringLiteral("/simulations/room/") + m_room.roomId);
    }

    void closedDuringTheRequest()
    {
        JoinRoomBottomSheet *sheet = open(390);
        QVERIFY(sheet);
        test::ToastLog toasts(m_fixture->nav.get());
        QTest::keyClicks(sheet->input()->field(), m_room.code);
        QVERIFY(sheet->busy());
        QPointer<JoinRoomBottomSheet> alive(sheet);
        // Closing without animation takes the sheet away while the request is still out, with no
        // transition for the reply to arrive in.
        ui::ModalRoute::of(sheet)->close({}, ui::Animated::No);
        QTRY_VERIFY(!alive);
        // The join must have reached the backend, otherwise the missing toast below would prove
        // nothing.
        QTRY_VERIFY(!test::receivedRequests(m_session.backend().baseUrl(), kSheetJoins).empty());
        // A later call's reply comes after the dropped one.
        auto later = test::runTask(SimulationService::instance().getRoom(m_room.roomId));
        QVERIFY(later.finished());
        QCOMPARE(toasts.shown, QStringList{});
        QCOMPARE(m_fixture->router->location(), QStringLiteral("/simulations"));
    }

private:
    JoinRoomBottomSheet *open(int width)
    {
        if (!m_fixture->show(width))
            return nullptr;
        QWidget *page = m_fixture->page();
        if (!page)
            return nullptr;
        // The task from show is started and not awaited, because the test has to work on the sheet
        // while it is open.
        fireAndForget(JoinRoomBottomSheet::show(page), "join sheet");
        JoinRoomBottomSheet *sheet = nullptr;
        (void)test::waitUntil([&] { return (sheet = m_fixture->nav->findChild<JoinRoomBottomSheet *>()) != nullptr; }, 5000);
        return sheet;
    }

    // The session is declared before the fixture and so outlives it on destruction, in line with
    // the order in cleanup.
    test::LocalSession m_session;
    std::unique_ptr<ui::ScopedReducedMotion> m_still;
    test::HostedRoom m_room;
    std::unique_ptr<test::JoinRouterFixture> m_fixture;
};

KELVRA_TEST_CLASS(TestJoinRoomSheet)
#include "tst_join_room_sheet.moc"
