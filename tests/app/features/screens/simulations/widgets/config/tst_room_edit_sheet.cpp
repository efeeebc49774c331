// The room edit sheet against the local backend over loopback, a row per mode and type:
// the form it offers (sheet below 700 px, dialog from there), the edits made through its
// controls, the patch that update_room_config accepts and the room that comes back; the
// member minimum from the members listed; an empty save that sends nothing; a refusal
// that keeps the sheet and its edits; and a sheet closed before the reply, whose reply
// is dropped.

#include "app/features/screens/simulations/room_peers.h"
#include "config_panel_support.h"
#include "core/services/cloudflare_service.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/simulations/controllers/room_edit_controller.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/models/simulation_error_message.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/config/config_duration_picker.h"
#include "features/screens/simulations/widgets/config/config_room_style_section.h"
#include "features/screens/simulations/widgets/config/config_step_button.h"
#include "features/screens/simulations/widgets/config/config_text_field.h"
#include "features/screens/simulations/widgets/lobby/room_edit_sheet.h"
#include "features/screens/simulations/widgets/lobby/room_edit_stepper.h"
#include "features/screens/simulations/widgets/lobby/room_edit_switch.h"
#include "platform/async/async.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/toast_log.h"

#include <QLineEdit>
#include <QTest>
#include <memory>

using namespace kelvra;

namespace {

// The toast log puts the kind before the text, "ok: " here and "erro: " for a refusal, so
// comparing the whole string checks both.
const QString kSaved = QStringLiteral("ok: Sala atualizada. Todo mundo já vê.");
const QString kUpdates = QStringLiteral("/rest/v1/rpc/update_room_config");

} // namespace

// Each test makes a room with hostRoom, shows the sheet with open, works its controls, and judges
// the result by toasts, by the sheet's lifetime and by reading the room again. Backend, window and
// reduced motion are members, so they outlive the body of a test and are torn down in cleanup.
class TestRoomEditSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(test::loadPanelFonts()); }
    // Runs before each test and each table row. The session must start first, because the edge
    // address comes from its backend. The olympiads service and the clock are shared by the whole
    // process, so what an earlier test left in them is reset here.
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        CloudflareService::instance().configure({.baseUrl = m_session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
        OlympiadsService::instance().resetForTests();
        SimulationClock::reset();
        m_still = std::make_unique<ui::ScopedReducedMotion>();
        m_window = std::make_unique<QWidget>();
    }
    // QTest calls this after a failed test too. The window goes first, taking the sheet with it
    // while the backend and the reduced motion are still in place; the session stops last.
    void cleanup()
    {
        m_window.reset();
        m_still.reset();
        SimulationClock::reset();
        m_session.stop();
    }

    // The patch is compared as text, so key order matters. Its numbers are one edit away from
    // hostRoom's start: 5 questions become 6, 6 places become 5, and the time becomes 2700 or, for
    // lightning, 900 seconds. A lightning patch has no order.
    void editsReachTheRoom_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("enem");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QString>("patch");
        const QStringList all{"NOME DA SALA", "QUESTÕES", "TEMPO", "VAGAS", "SALA COM A SUA CARA"};
        QTest::newRow("classic olympiad, sheet") << "classic" << false << 390 << all
                                                 << R"({"title":"Sala nova","question_count":6,"duration_seconds":2700,)"
                                                    R"("max_members":5,"order":"progressive","color":"pink","message":"Foco!"})";
        QTest::newRow("classic ENEM, dialog") << "classic" << true << 1024 << all
                                              << R"({"title":"Sala nova","question_count":6,"duration_seconds":2700,)"
                                                 R"("max_members":5,"order":"progressive","color":"pink","message":"Foco!"})";
        QTest::newRow("lightning, wide dialog") << "lightning" << false << 1440 << all
                                                << R"({"title":"Sala nova","question_count":6,"duration_seconds":900,)"
                                                   R"("max_members":5,"color":"pink","message":"Foco!"})";
        // A duel offers neither the number of questions nor the places, so both sections and both
        // patch keys are missing.
        QTest::newRow("duel, sheet") << "duel" << false << 390 << QStringList{"NOME DA SALA", "TEMPO", "SALA COM A SUA CARA"}
                                     << R"({"title":"Sala nova","duration_seconds":2700,"order":"progressive","color":"pink","message":"Foco!"})";
    }
    void editsReachTheRoom()
    {
        QFETCH(QString, mode);
        QFETCH(bool, enem);
        QFETCH(int, width);
        QFETCH(QStringList, sections);
        QFETCH(QString, patch);
        const SimulationMode simMode = SimulationModeExt::parse(mode);
        const std::optional<SimulationRoom> room = hostRoom(simMode, enem);
        QVERIFY(room);
        RoomEditSheet *sheet = open(*room, 1, width);
        QVERIFY(sheet);
        // The widths 390, 1024 and 1440 fall on either side of the 700 px limit.
        QCOMPARE(sheet->desktop(), width >= 700);
        QCOMPARE(sheet->sectionLabels(), sections);
        QCOMPARE(sheet->orderSwitch() != nullptr, simMode != SimulationMode::lightning);

        // The edits, through the controls a host uses.
        QLineEdit *title = sheet->titleField()->lineEdit();
        // Without the selection the typed text would be added to the room's present title instead
        // of replacing it. The blanks typed around the new title must be gone from the patch.
        title->selectAll();
        QTest::keyClicks(title, QStringLiteral("  Sala nova "));
        // Null for a duel, whose form has no such stepper; the members stepper further down is
        // guarded for the same reason.
        if (RoomEditStepper *count = sheet->countStepper())
            test::tap(count->plusButton());
        // The chip must differ from the time the room starts with, or no change would be recorded:
        // lightning goes from 600 to 900 seconds, the other modes from 1800 to 2700.
        const QString chip = simMode == SimulationMode::lightning ? QStringLiteral("15min") : QStringLiteral("45min");
        for (DurationChip *c : sheet->durationPicker()->chips()) {
            if (c->state().label == chip)
                test::tap(c);
        }
        if (RoomEditSwitch *order = sheet->orderSwitch())
            test::tap(order);
        if (RoomEditStepper *members = sheet->membersStepper())
            test::tap(members->minusButton());
        for (RoomColorDot *dot : sheet->styleSection()->dots()) {
            if (dot->key() == QLatin1String("pink"))
                test::tap(dot);
        }
        QTest::keyClicks(sheet->styleSection()->noteField()->plainEdit(), QStringLiteral(" Foco! "));
        // Checked before saving, so a wrong form value shows up here and not as a puzzling reply
        // from the server.
        QCOMPARE(toJsonText(sheet->controller()->values().patch()), patch);

        test::ToastLog toasts(m_window.get());
        // A QPointer turns null when the sheet is deleted, so waiting on it is a valid way to see
        // the sheet go; the raw pointer must not be used after the save.
        QPointer<RoomEditSheet> alive(sheet);
        test::tap(sheet->saveButton());
        QTRY_COMPARE(toasts.shown, QStringList{kSaved});
        QTRY_VERIFY(!alive);
        // Reads the room from the backend again, so the checks below rest on what was stored and
        // not on what the sheet holds.
        const auto reread = test::runTask(SimulationService::instance().getRoom(room->id));
        QVERIFY(reread.finished() && reread.value());
        const SimulationRoom &after = *reread.value();
        QCOMPARE(after.title, QStringLiteral("Sala nova"));
        QCOMPARE(after.color(), std::optional<QString>(QStringLiteral("pink")));
        QCOMPARE(after.message(), std::optional<QString>(QStringLiteral("Foco!")));
        QCOMPARE(after.durationSecs(), simMode == SimulationMode::lightning ? qint64(900) : qint64(2700));
        // A duel's patch carries no question_count, so the room must keep the number it was
        // created with.
        QCOMPARE(after.questionCount(), simMode == SimulationMode::duel ? room->questionCount() : qint64(6));
    }

    void memberMinimumFromListedMembers()
    {
        const std::optional<SimulationRoom> room = hostRoom(SimulationMode::classic, false);
        QVERIFY(room);
        // Three peers join the host's room, which makes four members, the same number passed to
        // open below.
        for (const char *name : {"bia", "caio", "davi"}) {
            const test::RoomPeer peer = test::signUpRoomPeer(m_session, name, QString::fromLatin1(name));
            QVERIFY(readBool(test::roomPeerRpc(m_session, peer, "join_room", Json{{"p_code", room->code}}), "success"));
        }
        RoomEditSheet *sheet = open(*room, 4, 1024);
        QVERIFY(sheet);
        RoomEditStepper *members = sheet->membersStepper();
        // Two taps bring 6 places down to 4; the other eight must have no effect, since the
        // stepper stops at the members listed.
        for (int i = 0; i < 10; ++i)
            test::tap(members->minusButton());
        QCOMPARE(members->text(), QStringLiteral("4 pessoas"));
        QVERIFY(!members->minusButton()->tapEnabled());
        // The server takes the lowest the sheet allows.
        test::ToastLog toasts(m_window.get());
        test::tap(sheet->saveButton());
        QTRY_COMPARE(toasts.shown, QStringList{kSaved});
    }

    void emptySaveSendsNothing()
    {
        const std::optional<SimulationRoom> room = hostRoom(SimulationMode::classic, false);
        QVERIFY(room);
        RoomEditSheet *sheet = open(*room, 1, 390);
        QVERIFY(sheet);
        // Spaces around the unchanged title, spaces as the note: nothing to send.
        QTest::keyClicks(sheet->titleField()->lineEdit(), QStringLiteral("  "));
        QTest::keyClicks(sheet->styleSection()->noteField()->plainEdit(), QStringLiteral("   "));
        const QUrl base = m_session.backend().baseUrl();
        // Emptied just before the save, so the count below covers this save and nothing from
        // setting up the room.
        QVERIFY(test::clearReceivedRequests(base));
        QPointer<RoomEditSheet> alive(sheet);
        test::tap(sheet->saveButton());
        // With nothing to send the sheet still closes, as it does after a successful save.
        QTRY_VERIFY(!alive);
        QCOMPARE(test::receivedRequests(base, kUpdates).size(), std::size_t(0));
    }

    void refusalKeepsSheetAndEdits()
    {
        const std::optional<SimulationRoom> room = hostRoom(SimulationMode::classic, false);
        QVERIFY(room);
        RoomEditSheet *sheet = open(*room, 1, 1024);
        QVERIFY(sheet);
        QLineEdit *title = sheet->titleField()->lineEdit();
        title->selectAll();
        // A two-letter title is refused as title_invalid. The colour picked next is a valid edit
        // and must survive the refusal together with the title.
        QTest::keyClicks(title, QStringLiteral("ab"));
        for (RoomColorDot *dot : sheet->styleSection()->dots()) {
            if (dot->key() == QLatin1String("green"))
                test::tap(dot);
        }
        test::ToastLog toasts(m_window.get());
        test::tap(sheet->saveButton());
        QTRY_VERIFY(!toasts.shown.isEmpty());
        // Checks the kind of toast first, so an unexpected success is printed with its full text.
        QVERIFY2(toasts.shown.first().startsWith(QLatin1String("erro: ")), qPrintable(toasts.shown.first()));
        QCOMPARE(toasts.shown.first(), QStringLiteral("erro: ") + toSimulationErrorMessage(QStringLiteral("title_invalid")));
        // Saving has ended and the button takes taps again, so the host can correct the title and
        // retry in the same sheet.
        QVERIFY(!sheet->controller()->saving());
        QVERIFY(sheet->saveButton()->tapEnabled());
        QCOMPARE(title->text(), QStringLiteral("ab"));
        QCOMPARE(sheet->controller()->values().color, std::optional<QString>(QStringLiteral("green")));
        // A route that is closing may still exist for a while, so its presence alone would not
        // prove that the sheet stays.
        QVERIFY(ui::ModalRoute::of(sheet) && !ui::ModalRoute::of(sheet)->isClosing());
    }

    void replyAfterClosingIsDropped()
    {
        const std::optional<SimulationRoom> room = hostRoom(SimulationMode::classic, false);
        QVERIFY(room);
        RoomEditSheet *sheet = open(*room, 1, 390);
        QVERIFY(sheet);
        QTest::keyClicks(sheet->titleField()->lineEdit(), QStringLiteral(" 2"));
        test::ToastLog toasts(m_window.get());
        QPointer<RoomEditSheet> alive(sheet);
        // The save is on its way; the host drags the sheet away before the reply.
        auto saving = test::startTask(sheet->save());
        // The task was started but not waited for; this confirms that the request is still pending
        // when the sheet closes.
        QVERIFY(sheet->controller()->saving());
        ui::ModalRoute::of(sheet)->close({}, ui::Animated::No);
        QTRY_VERIFY(!alive);
        // The save outlives its sheet and must run to its end without failing, although the widget
        // it began from is gone. The toast check has to come after this wait, or it would pass
        // before the reply arrived.
        QTRY_VERIFY(saving.outcome->done);
        QVERIFY(!saving.failed());
        QCOMPARE(toasts.shown, QStringList{});
        // The server did take it: only the late reply was dropped.
        const auto reread = test::runTask(SimulationService::instance().getRoom(room->id));
        QVERIFY(reread.finished() && reread.value());
        QCOMPARE(reread.value()->title, room->title + QStringLiteral(" 2"));
    }

private:
    // A room of the signed-in host in the given mode; none when it could not be made.
    std::optional<SimulationRoom> hostRoom(SimulationMode mode, bool enem)
    {
        // Signs up a new host, so call it once per test. An empty result means that the sign-up
        // failed.
        if (m_session.signUp(test::LocalSession::email("ana")).isEmpty())
            return std::nullopt;
        SimulationRoomConfig config(enem ? SimulationType::enem : SimulationType::olympiad, false);
        if (!enem) {
            // An olympiad room needs an olympiad, so the first of the study list is taken; an
            // empty list ends in nullopt, which the caller's QVERIFY turns into a failure.
            auto list = test::runTask(OlympiadsService::instance().getStudyList());
            if (!list.finished() || list.failed() || list.value().isEmpty())
                return std::nullopt;
            config = config.copyWith({.olympiadId = list.value().first().id, .olympiadName = list.value().first().shortName});
        }
        const bool lightning = mode == SimulationMode::lightning;
        // The edit table depends on these starting values: 5 questions, 600 or 1800 seconds, and 6
        // places, or 2 for a duel. Changing one means changing the expected patches too.
        config = config.copyWith({.questionCount = 5,
                                  .durationSeconds = lightning ? 600 : 1800,
                                  .maxMembers = mode == SimulationMode::duel ? 2 : 6,
                                  .mode = mode});
        auto created = test::runTask(SimulationService::instance().createRoom(config));
        // Three separate failures: the task did not finish, it failed, or the backend answered
        // with a refusal. The value may be read just after the first two are ruled out, and the
        // log line below keeps to the same order.
        if (!created.finished() || created.failed() || !created.value().isSuccess()) {
            qWarning() << "create_room:" << (created.finished() && !created.failed() ? created.value().error.value_or(QString()) : QString());
            return std::nullopt;
        }
        auto room = test::runTask(SimulationService::instance().getRoom(created.value().data->roomId));
        return room.finished() && !room.failed() ? room.value() : std::nullopt;
    }

    // The listed number is what the sheet uses as the member minimum; it is passed in separately
    // and not counted from the room. Returns null if the window or the sheet does not appear, so
    // callers must check it.
    RoomEditSheet *open(const SimulationRoom &room, qint64 listed, int width)
    {
        // Gives each width a matching height: 390 x 844, 1024 x 768 and 1440 x 900.
        m_window->resize(width, width >= 1024 ? (width == 1024 ? 768 : 900) : 844);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        // The task from show is not awaited here; the sheet is looked up among the window's
        // children instead, for up to 5000 ms.
        fireAndForget(RoomEditSheet::show(m_window.get(), room, listed), "edit sheet");
        RoomEditSheet *sheet = nullptr;
        (void)test::waitUntil([&] { return (sheet = m_window->findChild<RoomEditSheet *>()) != nullptr; }, 5000);
        return sheet;
    }

    // Members are destroyed in reverse order, so even without cleanup the window would go before
    // the reduced motion and the session.
    test::LocalSession m_session;
    std::unique_ptr<ui::ScopedReducedMotion> m_still;
    std::unique_ptr<QWidget> m_window;
};

KELVRA_TEST_CLASS(TestRoomEditSheet)
#include "tst_room_edit_sheet.moc"
