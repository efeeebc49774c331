// The join link and the invitation text as tables (without a site, the app's own link); the invitation shared through the
// recording share sheet (a sheet that ran: nothing more; none, or one that raised: the
// clipboard and one toast); the QR dialog's tile read back module by module against
// libqrencode's own matrix of the link; and the app link of an invitation page reaching
// the join screen (a malformed code is no invitation; one that comes while the session
// starts waits as the pending location).

#include "core/app/backend_config.h"
#include "shell/login_callback_links.h"
#include "core/auth/room_join_links.h"
#include "core/qr/kelvra_qr_code.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "features/screens/simulations/models/simulation_share_helper.h"
#include "features/screens/simulations/widgets/lobby/lobby_invite_actions.h"
#include "features/screens/simulations/widgets/lobby/room_qr_dialog.h"
#include "join_test_support.h"
#include "platform/documents/qr_painter.h"
#include "platform/router/router.h"
#include "platform/system/clipboard.h"
#include "platform/system/deep_link_inbox.h"
#include "platform/system/share_sheet.h"
#include "platform/ui/motion.h"
#include "support/multi_test.h"
#include "support/published_backend.h"
#include "support/toast_log.h"

#include <QCoreApplication>
#include <QTest>
#include <memory>
#include <qrencode.h>

using namespace kelvra;

namespace {

// Follows an invitation from the link and text a host shares to the location a guest's app opens.
// Building a link and reading one are tested apart, and the case without a site joins them by
// reading back the link it has just built. Qt Test runs each test once per row of its matching
// _data slot, so a new case is usually one more row. Share sheet, clipboard and backend address
// are replaced by scoped objects that end with the test. The last test instead uses the
// process-wide inbox, router and guard, where the order of steps matters.
SimulationRoom inviteRoom(qint64 questions, qint64 seconds, const QString &title)
{
    // Question count and duration go into the nested simulation_config, since the tests read them
    // back through questionCount() and durationLabel(). The code is fixed because the expected
    // texts contain AB12CD.
    return SimulationRoom::fromJson(Json{{"id", "room-1"}, {"host_id", "host-1"}, {"code", "AB12CD"}, {"title", title},
                                         {"status", "waiting"}, {"max_members", 6},
                                         {"simulation_config", Json{{"question_count", questions}, {"duration_seconds", seconds}}}});
}

} // namespace

class TestInvitationLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests; if it fails, Qt Test runs none of them.
    void initTestCase() { QVERIFY(test::loadJoinFonts()); }

    void joinLink_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("link");
        QTest::newRow("plain address") << "https://kelvra.app" << "AB12CD" << "https://kelvra.app/simulations/join/AB12CD";
        // Both slashes go, so exactly one stands between the host and "simulations".
        QTest::newRow("trailing slashes dropped") << "https://kelvra.app//" << "AB12CD" << "https://kelvra.app/simulations/join/AB12CD";
        // Only the slash at the end is dropped: the port and the /app path stay in front of the
        // join path.
        QTest::newRow("address with a path and a port") << "http://127.0.0.1:5173/app/" << "XK9Q2Z"
                                                       << "http://127.0.0.1:5173/app/simulations/join/XK9Q2Z";
        // Slash, question mark and hash become %2F, %3F and %23, while the dots stay as they are.
        // The whole code thus remains one path segment and cannot climb out of /join/ or start a
        // query or fragment.
        QTest::newRow("a code cannot leave its segment") << "https://kelvra.app" << "A/../B?x#y"
                                                        << "https://kelvra.app/simulations/join/A%2F..%2FB%3Fx%23y";
    }
    void joinLink()
    {
        QFETCH(QString, site);
        QFETCH(QString, code);
        QFETCH(QString, link);
        // The site is passed in here, so these rows do not depend on the published backend
        // address.
        QCOMPARE(SimulationShareHelper::roomJoinUrl(code, QUrl(site)), link);
    }

    // A build without a site (the embedded backend's, whose base the host publishes)
    // shares the app's own link: the loopback base opens nothing on a friend's computer,
    // and the app link reaches the join screen of an installed Kelvra.
    void withoutASiteTheLinkIsTheAppsOwn()
    {
        // Publishes a loopback base for this test only. With no site passed, roomJoinUrl must not
        // build on that address.
        const test::ScopedPublishedBackend published(QStringLiteral("http://127.0.0.1:41949"));
        const QString link = SimulationShareHelper::roomJoinUrl(QStringLiteral("XK9Q2Z"));
        QCOMPARE(link, QStringLiteral("com.kelvra.prod://simulations/join/XK9Q2Z"));
        // Round trip: the link the host shares has to be one that the guest's side accepts, so a
        // change to either format must be made in both.
        QCOMPARE(RoomJoinLinks::locationOf(QUrl(link)).value_or(QString()), QStringLiteral("/simulations/join/XK9Q2Z"));
        // The code is escaped in the app link just as it is in a web link.
        QCOMPARE(SimulationShareHelper::roomJoinUrl(QStringLiteral("A/../B?x#y")),
                 QStringLiteral("com.kelvra.prod://simulations/join/A%2F..%2FB%3Fx%23y"));
        const QString text = SimulationShareHelper::inviteText(QStringLiteral("XK9Q2Z"), QStringLiteral("30min"), 5,
                                                               QStringLiteral("Revisão"));
        QVERIFY2(!test::containsLoopback(text), qPrintable(text));
        // Pins the end of the text: the code closes its line and the link stands alone on the
        // next, with nothing after it.
        QVERIFY(text.endsWith(QStringLiteral("Código da sala: XK9Q2Z\n") + link));
    }

    void invitationText_data()
    {
        QTest::addColumn<qint64>("questions");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // The leading line break is part of the expected text. In the rows below + binds tighter
        // than <<, so the link is joined to the sentence before the row receives it.
        const QString link = QStringLiteral("\ncom.kelvra.prod://simulations/join/AB12CD");
        // One question takes the singular "questão", and 1800 seconds are 30 minutes with no hour
        // part.
        QTest::newRow("one question") << qint64(1) << qint64(1800) << "Treino"
                                      << "Bora fazer um simulado comigo no Kelvra? Treino, 1 questão em 30min. Código da sala: AB12CD" + link;
        // 3600 seconds are exactly one hour, so no "0min" may follow the "1h".
        QTest::newRow("ten questions, whole hour") << qint64(10) << qint64(3600) << "Simulado"
                                                   << "Bora fazer um simulado comigo no Kelvra? Simulado, 10 questões em 1h. Código da sala: AB12CD" + link;
        // 5400 seconds are 3600 + 1800, which gives both parts: "1h 30min".
        QTest::newRow("hours and minutes") << qint64(45) << qint64(5400) << "OBF fase 2"
                                           << "Bora fazer um simulado comigo no Kelvra? OBF fase 2, 45 questões em 1h 30min. Código da sala: AB12CD" + link;
        // Guards against filling the text with chained arg() calls: a later call would replace the
        // %1 or %2 that came in with the title.
        QTest::newRow("a title with place markers stays as typed") << qint64(2) << qint64(600) << "Sala %1 %2"
                                                                  << "Bora fazer um simulado comigo no Kelvra? Sala %1 %2, 2 questões em 10min. Código da sala: AB12CD" + link;
    }
    void invitationText()
    {
        QFETCH(qint64, questions);
        QFETCH(qint64, seconds);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // The loopback base ends in a slash here, unlike in the test above, and the rows still
        // expect the app's own link.
        const test::ScopedPublishedBackend scoped(QStringLiteral("http://127.0.0.1:41949/"));
        const SimulationRoom room = inviteRoom(questions, seconds, title);
        // Duration and count are taken from the room, so the row's seconds pass through
        // durationLabel() before they reach the text.
        QCOMPARE(SimulationShareHelper::inviteText(room.code, room.durationLabel(), room.questionCount(), room.title), text);
    }

    void shareFallsBackToClipboard_data()
    {
        QTest::addColumn<bool>("systemSheet");
        QTest::addColumn<bool>("raises");
        QTest::addColumn<int>("sheetCalls");
        QTest::addColumn<QStringList>("toasts");
        // The "ok: " in front is how ToastLog marks a success toast; it is not part of the message
        // on screen.
        const QStringList copied{QStringLiteral("ok: Convite copiado. É só colar no grupo.")};
        QTest::newRow("a system sheet ran") << true << false << 1 << QStringList{};
        QTest::newRow("no system sheet") << false << false << 0 << copied;
        // No call is expected although a sheet exists: the recorder does not count a share that
        // raised. The user must end up with the same copied text and toast as without a sheet.
        QTest::newRow("the sheet raised") << true << true << 0 << copied;
    }
    void shareFallsBackToClipboard()
    {
        QFETCH(bool, systemSheet);
        QFETCH(bool, raises);
        QFETCH(int, sheetCalls);
        QFETCH(QStringList, toasts);
        const test::ScopedPublishedBackend scoped(QStringLiteral("https://kelvra.app"));
        system::RecordingShareSheet sheet;
        sheet.systemSheet = systemSheet;
        sheet.fails = raises;
        // Declared after the recorder, so it is destroyed first and the seam never outlives the
        // object it points to. The clipboard pair below keeps the same order.
        const system::ScopedSeam<system::ShareSheet> useSheet(sheet);
        system::RecordingClipboard clipboard;
        const system::ScopedSeam<system::ClipboardBackend> useClipboard(clipboard);
        QWidget window;
        window.resize(390, 844);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Attached before sharing starts, so that a toast shown during the share is recorded too.
        test::ToastLog log(&window);
        const SimulationRoom room = inviteRoom(10, 3600, QStringLiteral("Simulado"));
        const QString text = SimulationShareHelper::inviteText(room.code, room.durationLabel(), room.questionCount(), room.title);
        auto shared = test::runTask(LobbyInviteActions::share(&window, room));
        // Holds for the raising row as well: share() has to deal with the sheet's error itself and
        // not pass it on to its caller.
        QVERIFY(shared.finished() && !shared.failed());
        QCOMPARE(int(sheet.calls.size()), sheetCalls);
        if (sheetCalls) {
            QCOMPARE(sheet.calls.first().text, text);
            QCOMPARE(sheet.calls.first().subject, room.title);
        }
        // With no toast expected, the clipboard must be untouched; otherwise it holds the
        // invitation exactly once.
        QCOMPARE(clipboard.texts, toasts.isEmpty() ? QList<QString>{} : QList<QString>{text});
        QTRY_COMPARE(log.shown, toasts);
    }

    void qrTileReadsBackAsTheLink()
    {
        const QString link = QStringLiteral("http://127.0.0.1:54321/simulations/join/XK9Q2Z");
        RoomQrDialog dialog(QStringLiteral("Revisão"), QStringLiteral("XK9Q2Z"), link);
        QCOMPARE(dialog.codeText(), QStringLiteral("X K 9 Q 2 Z"));
        // Six characters and the five spaces between them. A plain space is expected, so the count
        // would also reveal a wider separator.
        QCOMPARE(dialog.codeText().size(), 11);
        dialog.adjustSize();
        KelvraQrCode *tile = dialog.qrCode();
        QCOMPARE(tile->size(), QSize(RoomQrDialog::kQrSize, RoomQrDialog::kQrSize));
        QCOMPARE(tile->options().data, link);
        QCOMPARE(tile->options().size, qreal(RoomQrDialog::kQrSize));

        // The link's bytes as one 8-bit segment at level M, straight from libqrencode.
        const QByteArray bytes = link.toUtf8();
        // Version 0 lets libqrencode choose the smallest symbol that fits. The result belongs to
        // the library, hence QRcode_free as the deleter; it is null when encoding fails, which the
        // next check catches.
        std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
            QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0, QR_ECLEVEL_M),
            &QRcode_free);
        QVERIFY(code);
        const documents::QrMatrix &m = tile->matrix();
        // Must hold before the loop, which uses the library's width to walk the tile's matrix.
        QCOMPARE(m.size(), code->width);
        // Four image pixels for each logical pixel, so that the centre of a module lies clear of
        // its blurred edges.
        constexpr qreal kRatio = 4;
        const qreal side = tile->options().size;
        // The image is sized in real pixels, while the device pixel ratio set below lets the
        // widget paint in logical ones.
        QImage image((QSizeF(side, side) * kRatio).toSize(), QImage::Format_ARGB32);
        image.setDevicePixelRatio(kRatio);
        // Whatever the tile leaves unpainted stays transparent and is then read as light.
        image.fill(Qt::transparent);
        tile->render(&image);
        const QRectF box = tile->symbolBox();
        // Mismatches are counted, not asserted one by one, so a failure tells how much of the
        // symbol is wrong.
        int mismatches = 0;
        for (int y = 0; y < code->width; ++y) {
            for (int x = 0; x < code->width; ++x) {
                // moduleRect works in logical coordinates, so its centre is scaled to the image: a
                // centre at (10.5, 20.25) is read at pixel (42, 81).
                const QColor c = image.pixelColor((documents::QrPainter::moduleRect(box, m, x, y).center() * kRatio).toPoint());
                // The alpha test is needed because a transparent pixel is stored as black and has
                // lightness 0.
                const bool dark = c.alpha() > 200 && c.lightness() < 80;
                // libqrencode keeps one byte per module, row after row, with the colour in the
                // lowest bit and module kinds in the others. At a width of 33, column 2 of row 1
                // is byte 35.
                mismatches += dark != bool(code->data[y * code->width + x] & 1);
            }
        }
        QCOMPARE(mismatches, 0);
    }

    void appLinkLocation_data()
    {
        // An empty location in a row means that the link is no invitation.
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("location");
        QTest::newRow("invitation") << "com.kelvra.prod://simulations/join/XK9Q2Z" << "/simulations/join/XK9Q2Z";
        // The code is raised to upper case and one closing slash is tolerated.
        QTest::newRow("lower case, trailing slash") << "com.kelvra.prod://simulations/join/xk9q2z/" << "/simulations/join/XK9Q2Z";
        QTest::newRow("five characters") << "com.kelvra.prod://simulations/join/XK9Q2" << "";
        QTest::newRow("seven characters") << "com.kelvra.prod://simulations/join/XK9Q2ZZ" << "";
        // Six characters long, so only the dash can be the reason to refuse it.
        QTest::newRow("a dash") << "com.kelvra.prod://simulations/join/XK-Q2Z" << "";
        // Decoded, this is "AB/CDE", again six characters: a check of the length alone would let
        // the slash through.
        QTest::newRow("an encoded slash") << "com.kelvra.prod://simulations/join/AB%2FCDE" << "";
        QTest::newRow("more path") << "com.kelvra.prod://simulations/join/XK9Q2Z/room" << "";
        QTest::newRow("a query") << "com.kelvra.prod://simulations/join/XK9Q2Z?next=/eu" << "";
        // The sign-in callback shares the app's scheme, so the host has to be compared as well.
        QTest::newRow("another host") << "com.kelvra.prod://login-callback/join/XK9Q2Z" << "";
        QTest::newRow("the web page itself") << "https://kelvra.app/simulations/join/XK9Q2Z" << "";
    }
    void appLinkLocation()
    {
        QFETCH(QString, link);
        QFETCH(QString, location);
        // No location becomes a null string, which compares equal to the empty string of the rows.
        QCOMPARE(RoomJoinLinks::locationOf(QUrl(link)).value_or(QString()), location);
    }

    // The one drain of the inbox: while the session starts the link waits on the guard
    // (an earlier pending location stays); once the app runs it opens the join screen.
    void appLinkReachesTheJoinScreen()
    {
        test::LocalSession session;
        QVERIFY2(session.start(), qPrintable(session.error()));
        const ui::ScopedReducedMotion still;
        auto ready = test::runTask(authGuardProvider().waitUntilInitialized());
        QVERIFY(ready.finished());
        // Installed before the first link is delivered, since this is what hands links from the
        // inbox to the guard or the router.
        LoginCallbackLinks::install();
        auto &inbox = system::DeepLinkInbox::instance();

        // The router still stands on the splash: the link waits.
        (void)appRouter();
        inbox.deliverText(QStringLiteral("com.kelvra.prod://simulations/join/ab12cd"));
        // The inbox is drained later, through the event loop, hence the retry. The stored location
        // already has its code in upper case.
        QTRY_COMPARE(authGuardProvider().pendingDeepLink().value_or(QString()), QStringLiteral("/simulations/join/AB12CD"));
        inbox.deliverText(QStringLiteral("com.kelvra.prod://simulations/join/ZZ99ZZ"));
        inbox.deliverText(QStringLiteral("com.kelvra.prod://simulations/join/BAD"));
        // Both links must have left the inbox before the pending location is read, or the check
        // could pass too early.
        QTRY_VERIFY(!inbox.hasPending());
        // Taking the location also clears it, which lets the last check on the guard show that the
        // running app parked nothing there.
        QCOMPARE(authGuardProvider().consumePendingDeepLink().value_or(QString()), QStringLiteral("/simulations/join/AB12CD"));

        // On a page of its own: the join screen opens on top.
        Router::setLocationFollowsPushes(true);
        // Puts the router on an ordinary page, away from the splash, so that the next link is
        // opened at once.
        appRouter().go(QStringLiteral("/olimpiadas"));
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/olimpiadas"));
        inbox.deliverText(QStringLiteral("com.kelvra.prod://simulations/join/XK9Q2Z/"));
        // Five characters: this link must neither open a page nor replace the valid one before it.
        inbox.deliverText(QStringLiteral("com.kelvra.prod://simulations/join/XK9Q2"));
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/simulations/join/XK9Q2Z"));
        // Something to pop back to proves that the join screen was pushed over /olimpiadas and did
        // not replace it.
        QVERIFY(appRouter().canPop());
        QVERIFY(!authGuardProvider().pendingDeepLink());
        // The setting is static and would otherwise stay on for the rest of the process.
        Router::setLocationFollowsPushes(false);
        session.stop();
    }
};

// The moc output is included below because a Q_OBJECT class defined in a .cpp file needs it in the
// same translation unit.
KELVRA_TEST_CLASS(TestInvitationLinks)
#include "tst_invitation_links.moc"
