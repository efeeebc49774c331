// The lobby's panels from plain values: the status header's rule chips, glyph, colour,
// status line, note and fill; the member rows (tiles, placeholders, "+N" line, badge,
// kick buttons and profile taps) in the column list and the desktop sidebar alike; the
// configuration facts; the code panel's boxes and actions; and the start bar.

#include "features/screens/simulations/widgets/join/join_primary_button.h"
#include "features/screens/simulations/widgets/lobby/lobby_code_display.h"
#include "features/screens/simulations/widgets/lobby/lobby_host_controls.h"
#include "features/screens/simulations/widgets/lobby/lobby_look.h"
#include "features/screens/simulations/widgets/lobby/lobby_members_list.h"
#include "features/screens/simulations/widgets/lobby/lobby_status_header.h"
#include "features/screens/simulations/widgets/lobby/wait_config_info_card.h"
#include "features/screens/simulations/widgets/lobby/wait_desktop_members_sidebar.h"
#include "features/screens/simulations/widgets/shared/sim_mode_chip.h"
#include "features/screens/simulations/widgets/shared/sim_mode_style.h"
#include "lobby_test_support.h"
#include "platform/system/clipboard.h"
#include "platform/ui/motion.h"
#include "support/multi_test.h"
#include "support/toast_log.h"

#include <QLabel>
#include <QTest>

using namespace kelvra;

namespace {

// An empty name or username is not assigned, so the field keeps whatever fromJson leaves for a row
// without that key. tileTaps uses this for a member who has neither. The row id is derived from
// the user id, so members with different user ids also have different row ids.
RoomMember lobbyMember(const QString &userId, const QString &name, const QString &username)
{
    const QString rowId = QStringLiteral("row-") + userId;
    Json row{{"id", rowId}, {"room_id", "sala-1"}, {"user_id", userId}};
    RoomMember m = RoomMember::fromJson(row);
    if (!name.isEmpty())
        m.name = name;
    if (!username.isEmpty())
        m.username = username;
    return m;
}

// The host first, then n - 1 others; the viewer is "u1" (a member) unless viewerIsHost.
QList<RoomMember> lobbyMembers(int n)
{
    QList<RoomMember> out;
    // Index 0 gets the id "host-1", which is also the host_id of lobbyRoom; index 2 gives "u2",
    // "Aluno 2" and "aluno2". The first non-host is therefore "u1", the viewer id used when the
    // viewer is a member, so a list shown to a member needs n of at least 2 to contain the viewer.
    for (int i = 0; i < n; ++i)
        out << lobbyMember(i == 0 ? QStringLiteral("host-1") : QStringLiteral("u%1").arg(i), QStringLiteral("Aluno %1").arg(i),
                           QStringLiteral("aluno%1").arg(i));
    return out;
}

} // namespace

// Each panel is built directly from a values struct and read back through its accessors and named
// children, without a router or a lobby controller. Most tests come as a pair: the _data slot
// fills a table and the slot of the same name runs once per row. Of the lobby helpers only
// lobbyRoom is used here. Columns are strictly typed, so limits are written as qint64(8) and not
// 8; a plain int would not match the column and would stop the run.
class TestLobbyPanels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A failure here keeps Qt Test from running any of the test slots, so they never measure
        // or show widgets without the fonts.
        QVERIFY(test::loadJoinFonts());
        // Held in a member because a local guard would end its scope when this slot returns,
        // before the first test runs.
        m_still = std::make_unique<ui::ScopedReducedMotion>();
    }
    void cleanupTestCase() { m_still.reset(); }

    // The expected lists are ordered: time rule, then question order or shuffling, then progress.
    // A change in chip order fails the test even when the same chips are present.
    void rulesOfARoom_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<Json>("config");
        QTest::addColumn<QStringList>("rules");
        // An empty config still yields two chips, so a missing shuffle_alternatives counts as on
        // and a missing show_progress counts as shown.
        QTest::newRow("group with the defaults") << qint64(8) << Json::object()
                                                 << QStringList{"Alternativas embaralhadas", "Progresso à vista"};
        // With a limit of 1 the shuffle chip stays away even though the config asks for shuffling
        // explicitly, and no progress chip appears either.
        QTest::newRow("solo never names the group rules") << qint64(1) << Json{{"shuffle_alternatives", true}} << QStringList{};
        QTest::newRow("official exam, suggested time") << qint64(4) << Json{{"mode", "official"}, {"show_progress", false}}
                                                       << QStringList{"Tempo sugerido", "Alternativas embaralhadas", "Progresso escondido"};
        // Being solo drops only the group rules: the time and order chips of an official exam
        // remain, while the progress chip that a limit of 4 would bring is absent.
        QTest::newRow("official exam, official time and order, solo")
            << qint64(1) << Json{{"mode", "official"}, {"official_time", true}, {"order", "official"}}
            << QStringList{"Tempo oficial", "Ordem da prova"};
        // Switching shuffling off removes its chip and puts no "not shuffled" chip in its place;
        // the progressive order has a chip of its own.
        QTest::newRow("progressive, nothing shuffled") << qint64(3) << Json{{"order", "progressive"}, {"shuffle_alternatives", false}}
                                                       << QStringList{"Da mais fácil para a mais difícil", "Progresso à vista"};
        QTest::newRow("time rule only in official mode") << qint64(2) << Json{{"mode", "duel"}, {"official_time", true}}
                                                         << QStringList{"Alternativas embaralhadas", "Progresso à vista"};
    }
    void rulesOfARoom()
    {
        QFETCH(qint64, limit);
        QFETCH(Json, config);
        QFETCH(QStringList, rules);
        QCOMPARE(LobbyStatusHeader::rules(test::lobbyRoom(limit, config)), rules);
    }

    // Strings are expected as "" when the header should show nothing: the note when none is
    // written, the progress when there is no member caption. The glyph travels as uint, so both
    // the expected and the actual value are cast to it.
    void statusHeader_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("host");
        QTest::addColumn<Json>("config");
        QTest::addColumn<uint>("glyph");
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("progress");
        QTest::addColumn<bool>("modeChip");
        // Violet is the fallback accent: it is expected both when the config has no colour and
        // when the colour is the unknown word "nonsense". Green is expected only for the row that
        // names it.
        const QColor violet(0xFF8B45A3);
        const QColor green(0xFF4CAF50);
        QTest::newRow("classic group, no style") << qint64(8) << qint64(3) << false << Json::object() << uint(lobby::kGlyphUsers)
                                                 << violet << "Aguardando o host iniciar a prova..." << "" << "3 de 8 participantes" << false;
        // The host flag is false here, yet the status is the solo text and not the one about
        // waiting for the host: solo is decided before the host flag. There is no member caption
        // for a room of one.
        QTest::newRow("classic solo: the person, whatever the host flag")
            << qint64(1) << qint64(1) << false << Json::object() << uint(lobby::kGlyphUser) << violet
            << "Pronto para iniciar quando quiser" << "" << "" << false;
        // An unknown icon name does not fall back to the group glyph but to the icon of the room's
        // mode. This is also the only row with a mode in its config, and the only one that expects
        // the mode chip.
        QTest::newRow("unknown icon falls back to the mode")
            << qint64(4) << qint64(1) << true << Json{{"mode", "lightning"}, {"icon", "banana"}, {"color", "green"}}
            << uint(simModeStyle(SimulationMode::lightning).icon) << green << "Aguarde todos entrarem ou inicie agora" << ""
            << "1 de 4 participantes" << true;
        // Three spaces count as no note, and 8 of 8 already switches the caption from the count to
        // the full-room text.
        QTest::newRow("style icon, blank note, full room")
            << qint64(8) << qint64(8) << true << Json{{"icon", "rocket"}, {"color", "nonsense"}, {"message", "   "}}
            << uint(*simRoomIconGlyph(QStringLiteral("rocket"))) << violet << "Aguarde todos entrarem ou inicie agora" << ""
            << "Sala cheia! O host pode iniciar." << false;
        // 9 members against a limit of 8 must read as full and not as "9 de 8 participantes", so
        // the full check has to be "at least the limit", not equality. The note loses its outer
        // spaces only.
        QTest::newRow("over the limit, trimmed note")
            << qint64(8) << qint64(9) << false << Json{{"message", "  Tragam calculadora!  "}} << uint(lobby::kGlyphUsers) << violet
            << "Aguardando o host iniciar a prova..." << "Tragam calculadora!" << "Sala cheia! O host pode iniciar." << false;
        QTest::newRow("empty room") << qint64(8) << qint64(0) << true << Json::object() << uint(lobby::kGlyphUsers) << violet
                                    << "Aguarde todos entrarem ou inicie agora" << "" << "0 de 8 participantes" << false;
    }
    void statusHeader()
    {
        QFETCH(qint64, limit);
        QFETCH(qint64, count);
        QFETCH(bool, host);
        QFETCH(Json, config);
        QFETCH(uint, glyph);
        QFETCH(QColor, accent);
        QFETCH(QString, status);
        QFETCH(QString, note);
        QFETCH(QString, progress);
        QFETCH(bool, modeChip);
        const SimulationRoom room = test::lobbyRoom(limit, config);
        // The values are positional: title, host flag, solo flag, member count, limit, room. Solo
        // is derived from the limit, so rows with a limit of 1 test the solo header and the others
        // the group one.
        LobbyStatusHeader header({room.title, host, limit == 1, count, limit, room});
        QCOMPARE(uint(header.icon()), glyph);
        QCOMPARE(header.accent(), accent);
        QCOMPARE(header.findChild<QLabel *>(QStringLiteral("lobbyHeaderStatus"))->text(), status);
        QCOMPARE(header.note(), note);
        // An empty note must leave no note widget at all, not an empty box that would still take
        // up space.
        QCOMPARE(header.findChild<QWidget *>(QStringLiteral("lobbyHeaderNote")) != nullptr, !note.isEmpty());
        auto *caption = header.findChild<QLabel *>(QStringLiteral("lobbyMembersCaption"));
        // A missing caption is read as an empty string, which is what the solo row expects; the
        // pointer must be checked before its text is read.
        QCOMPARE(caption ? caption->text() : QString(), progress);
        QCOMPARE(header.findChild<SimModeChip *>() != nullptr, modeChip);
        // The title is other students' text: shown as it is, never as markup.
        QCOMPARE(header.findChild<QLabel *>(QStringLiteral("lobbyHeaderTitle"))->textFormat(), Qt::PlainText);
    }

    // New values on a header on screen: the new texts show in the frame painted next, not a
    // turn of the event loop later.
    void rebuiltHeaderShowsItsTextsAtOnce()
    {
        const SimulationRoom room = test::lobbyRoom(1, Json::object());
        QWidget window;
        auto *header = new LobbyStatusHeader({room.title, true, true, 1, 1, room}, &window);
        window.show();
        // The window has to be on screen first: a child of a hidden window is never visible, and
        // the last check would then fail for the wrong reason.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Qt does not show a child added to a visible parent until it is told to, and a layout
        // does so only through a queued call. No events are processed between this call and the
        // checks, so a header that relied on that later turn would fail.
        header->setValues({QStringLiteral("Outro título"), true, true, 1, 1, room});
        // Looked up after setValues, because a rebuilt header may hold a different label than
        // before.
        auto *title = header->findChild<QLabel *>(QStringLiteral("lobbyHeaderTitle"));
        QVERIFY(title && title->text() == QStringLiteral("Outro título"));
        QVERIFY(title->isVisible());
    }

    // Free places are the limit minus the members. At most 5 become placeholders and the rest go
    // into the "+N" line: 2 of 10 leaves 8 free, so 5 placeholders and "+3". A removal in progress
    // is expected to make all kick buttons busy, not just one.
    void memberRows_data()
    {
        QTest::addColumn<bool>("sidebar");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("members");
        QTest::addColumn<bool>("viewerIsHost");
        QTest::addColumn<bool>("kicking");
        QTest::addColumn<int>("placeholders");
        QTest::addColumn<QString>("beyond");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("full");
        QTest::addColumn<int>("kickButtons");
        QTest::addColumn<int>("busyKicks");
        // The same cases run against both containers, so the column list and the sidebar cannot
        // drift apart in what they show.
        for (const bool sidebar : {false, true}) {
            const char *where = sidebar ? "sidebar" : "list";
            QTest::addRow("%s: 2 of 10, host", where) << sidebar << qint64(10) << 2 << true << false << 5 << "+3 vagas disponíveis" << "2 / 10"
                                                      << false << 1 << 0;
            QTest::addRow("%s: 3 of 4, member", where) << sidebar << qint64(4) << 3 << false << false << 1 << "" << "3 / 4" << false << 0 << 0;
            // The host sees a kick button on the 3 others but not on the own row, and with a
            // removal running all 3 are busy.
            QTest::addRow("%s: 4 of 4, host removing", where) << sidebar << qint64(4) << 4 << true << true << 0 << "" << "4 / 4" << true << 3 << 3;
            // More members than places must not turn into negative placeholders: 4 - 5 counts as
            // 0, the badge still tells the real "5 / 4", and the room is full.
            QTest::addRow("%s: 5 of 4", where) << sidebar << qint64(4) << 5 << false << false << 0 << "" << "5 / 4" << true << 0 << 0;
            // The edge of the cap: exactly 5 places are free, so they all fit as placeholders and
            // no "+0" line may appear. The host is alone, so there is nobody to remove.
            QTest::addRow("%s: 1 of 6", where) << sidebar << qint64(6) << 1 << true << false << 5 << "" << "1 / 6" << false << 0 << 0;
            QTest::addRow("%s: 1 of 9", where) << sidebar << qint64(9) << 1 << true << false << 5 << "+3 vagas disponíveis" << "1 / 9" << false
                                               << 0 << 0;
        }
    }
    void memberRows()
    {
        QFETCH(bool, sidebar);
        QFETCH(qint64, limit);
        QFETCH(int, members);
        QFETCH(bool, viewerIsHost);
        QFETCH(bool, kicking);
        QFETCH(int, placeholders);
        QFETCH(QString, beyond);
        QFETCH(QString, badge);
        QFETCH(bool, full);
        QFETCH(int, kickButtons);
        QFETCH(int, busyKicks);
        const LobbyMembersValues values{.members = lobbyMembers(members), .memberLimit = limit, .hostId = QStringLiteral("host-1"),
                                        .viewerId = viewerIsHost ? QStringLiteral("host-1") : QStringLiteral("u1"),
                                        .viewerIsHost = viewerIsHost, .kicking = kicking};
        LobbyMembersList list;
        WaitDesktopMembersSidebar side;
        // The rows and the badge are fetched before setValues and read after it, so both
        // containers must keep these objects and update them in place rather than replace them.
        LobbyMemberRows *rows = sidebar ? side.rows() : list.rows();
        LobbyCountBadge *count = sidebar ? side.badge() : list.badge();
        if (sidebar)
            side.setValues(values);
        else
            list.setValues(values);
        // Every member gets a tile, even beyond the limit: 5 of 4 expects 5 tiles.
        QCOMPARE(rows->tiles().size(), members);
        QCOMPARE(rows->placeholderCount(), placeholders);
        QCOMPARE(rows->beyondText(), beyond);
        QCOMPARE(count->text(), badge);
        QCOMPARE(count->full(), full);
        int kicks = 0, busy = 0;
        // Tiles without a kick button return null and are skipped by the count, but the crown and
        // badge checks below still run for them.
        for (LobbyMemberTile *tile : rows->tiles()) {
            if (LobbyKickButton *k = tile->kickButton()) {
                ++kicks;
                busy += k->busy() ? 1 : 0;
                QVERIFY(!tile->flags().own && !tile->flags().memberIsHost);
            }
            // The crown and the "Você" badge sit where they belong.
            QCOMPARE(tile->flags().memberIsHost, tile->member().userId == QLatin1String("host-1"));
            // Compared in both directions: the viewer's tile must have the badge and no other tile
            // may have it.
            QCOMPARE(tile->findChild<QLabel *>(QStringLiteral("lobbyYouBadge")) != nullptr, tile->member().userId == values.viewerId);
        }
        QCOMPARE(kicks, kickButtons);
        QCOMPARE(busy, busyKicks);
    }

    void tileTaps()
    {
        LobbyMembersList list;
        QList<RoomMember> members = lobbyMembers(2);
        // The four tiles by index: 0 is the host and viewer, 1 is "aluno1", 2 has no name or
        // username, and 3 has a username equal to the name. The indexes in the checks below rely
        // on this order.
        members << lobbyMember(QStringLiteral("u2"), QString(), QString()) << lobbyMember(QStringLiteral("u3"), QStringLiteral("Caio"), QStringLiteral("Caio"));
        QStringList profiles, kicks;
        // The callbacks are set once, before the first setValues, and must keep working through
        // the later calls, which do not set them again.
        list.rows()->onOpenProfile = [&](const QString &u) { profiles << u; };
        list.rows()->onKick = [&](const QString &u) { kicks << u; };
        list.setValues({.members = members, .memberLimit = 4, .hostId = QStringLiteral("host-1"), .viewerId = QStringLiteral("host-1"),
                        .viewerIsHost = true, .kicking = false});
        list.resize(400, 600);
        list.show();
        const QList<LobbyMemberTile *> tiles = list.rows()->tiles();
        QCOMPARE(tiles.size(), 4);
        // Own row: no taps. Another with a username: the profile. No username: nothing,
        // and "Usuário" with no "@" line. A username equal to the name: no second line.
        for (LobbyMemberTile *tile : tiles)
            test::tap(tile);
        // Four taps give two entries, in tile order: tiles 0 and 2 add nothing.
        QCOMPARE(profiles, (QStringList{"aluno1", "Caio"}));
        QCOMPARE(tiles[2]->member().displayName(), QStringLiteral("Usuário"));
        QCOMPARE(tiles[2]->usernameLine(), QString());
        QCOMPARE(tiles[3]->usernameLine(), QString());
        QCOMPARE(tiles[1]->usernameLine(), QStringLiteral("@aluno1"));
        // The cursor follows whether the row takes taps, so the own row keeps the plain arrow.
        QCOMPARE(tiles[0]->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(tiles[1]->cursor().shape(), Qt::PointingHandCursor);
        // The kick button keeps its taps: a removal, no profile.
        profiles.clear();
        test::tap(tiles[1]->kickButton());
        // A removal passes the user id "u1", while a profile tap passes the username "aluno1";
        // both are plain strings, so swapping them would still compile.
        QCOMPARE(kicks, QStringList{"u1"});
        // The log was cleared just before, so an entry here would mean that the press on the
        // button also reached the tile under it.
        QCOMPARE(profiles, QStringList{});
        // While a removal runs every kick button spins and ignores taps; the same rows stay.
        list.setValues({.members = members, .memberLimit = 4, .hostId = QStringLiteral("host-1"), .viewerId = QStringLiteral("host-1"),
                        .viewerIsHost = true, .kicking = true});
        for (LobbyMemberTile *tile : list.rows()->tiles())
            if (tile->kickButton()) {
                QVERIFY(tile->kickButton()->busy());
                test::tap(tile->kickButton());
            }
        // Still the single entry from the earlier tap: the taps on the busy buttons added none.
        QCOMPARE(kicks, QStringList{"u1"});
        // A join keeps the tiles that did not change.
        list.setValues({.members = members, .memberLimit = 4, .hostId = QStringLiteral("host-1"), .viewerId = QStringLiteral("host-1"),
                        .viewerIsHost = true, .kicking = true});
        const QList<LobbyMemberTile *> before = list.rows()->tiles();
        members << lobbyMember(QStringLiteral("u4"), QStringLiteral("Duda"), QStringLiteral("duda"));
        list.setValues({.members = members, .memberLimit = 5, .hostId = QStringLiteral("host-1"), .viewerId = QStringLiteral("host-1"),
                        .viewerIsHost = true, .kicking = true});
        // This compares pointers, not names: new tiles with the same contents would fail. The
        // limit changed from 4 to 5 in the same call, so that must not rebuild the existing tiles
        // either.
        QCOMPARE(list.rows()->tiles().mid(0, 4), before);
    }

    void configFacts_data()
    {
        QTest::addColumn<Json>("config");
        QTest::addColumn<QString>("olympiad");
        QTest::addColumn<QStringList>("facts");
        // An olympiad name is passed in but must not show. The expected duration comes from
        // durationLabel of a room with the same 5400 seconds, so this checks its place among the
        // facts and not its wording.
        QTest::newRow("ENEM never names the olympiad")
            << Json{{"simulation_type", "enem"}, {"question_count", 45}, {"duration_seconds", 5400}} << "OBMEP"
            << QStringList{"ENEM", "45 questões", test::lobbyRoom(2, Json{{"duration_seconds", 5400}}).durationLabel()};
        // Without a resolved name the generic "Olimpíada" stands in, and without a question_count
        // the room reports 10. Level, stage and year follow the duration in that order.
        QTest::newRow("olympiad not resolved yet, all facts")
            << Json{{"simulation_type", "olympiad"}, {"level", 2}, {"stage", 2}, {"year", 2019}} << ""
            << QStringList{"Olimpíada", "10 questões", test::lobbyRoom(2).durationLabel(), "N2", "2ª Fase", "2019"};
        // Level 0 means no level, so no "N0" may appear; the missing stage and year leave no gaps
        // or empty facts.
        QTest::newRow("olympiad named, level 0 and no year") << Json{{"question_count", 20}, {"level", 0}} << "OBF"
                                                              << QStringList{"OBF", "20 questões", test::lobbyRoom(2).durationLabel()};
    }
    void configFacts()
    {
        QFETCH(Json, config);
        QFETCH(QString, olympiad);
        QFETCH(QStringList, facts);
        QStringList shown;
        // The table writes an unresolved olympiad as "", but the card takes an optional, so an
        // empty string becomes nullopt here.
        const auto list = WaitConfigInfoCard::facts(test::lobbyRoom(4, config),
                                                    olympiad.isEmpty() ? std::nullopt : std::optional<QString>(olympiad));
        for (const WaitConfigFact &f : list)
            shown << f.text;
        QCOMPARE(shown, facts);
        // first() needs a non-empty list. Every row expects at least three facts, and the
        // comparison before this one has already left the test if they are missing.
        QCOMPARE(list.first().color.has_value(), true);
    }

    // The digit boxes grow from 38 to 46 at a window width of 600. The window counts, not the
    // panel: at 600 the panel is only 568 wide and the larger box is still expected.
    void codePanel_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("host");
        QTest::addColumn<bool>("regenerating");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("newCode"); // "" when absent; "+" tappable, "-" not
        QTest::newRow("599, member") << 599 << false << false << 38 << "";
        QTest::newRow("600, host") << 600 << true << false << 46 << "Novo código+";
        QTest::newRow("host while regenerating") << 1024 << true << true << 46 << "Regenerando...-";
    }
    void codePanel()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, host);
        QFETCH(bool, regenerating);
        QFETCH(int, box);
        QFETCH(QString, newCode);
        QWidget window;
        window.resize(windowWidth, 800);
        auto *panel = new LobbyCodeDisplay(&window);
        int asked = 0;
        int links = 0;
        // onNewCode is set for the member too, so only the hidden action keeps a member from
        // asking for a new code.
        panel->setValues({.code = QStringLiteral("K7Q2MZ"), .isHost = host, .regenerating = regenerating,
                          .onNewCode = [&] { ++asked; }, .onCopyLink = [&] { ++links; }});
        panel->resize(windowWidth - 32, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(panel->digitWidth(), box);
        QCOMPARE(panel->shownCode(), QStringLiteral("K7Q2MZ"));
        QStringList labels;
        // isVisibleTo asks whether the action itself is hidden within the panel, which leaves the
        // "Novo código" action out of the member's labels.
        for (LobbyCodeAction *a : panel->actions())
            if (a->isVisibleTo(panel))
                labels << a->label();
        QStringList expected{"Copiar código", "Enviar convite", "Convidar quem sigo", "QR code", "Copiar link"};
        if (!newCode.isEmpty()) {
            // chopped(1) takes off the marker: "Novo código+" gives the label "Novo código", and
            // the "+" says that the tap below must be counted. For "Regenerando...-" the same tap
            // must leave asked at 0.
            expected << newCode.chopped(1);
            // The new-code action is expected at the end of the list, after the five that
            // everybody sees.
            LobbyCodeAction *a = panel->actions().last();
            QCOMPARE(a->enabledForTaps(), newCode.endsWith(QLatin1Char('+')));
            test::tap(a);
            QCOMPARE(asked, newCode.endsWith(QLatin1Char('+')) ? 1 : 0);
        }
        QCOMPARE(labels, expected);
        // "Copiar código" copies the code, not the link; "Copiar link" is the lobby's.
        system::RecordingClipboard clipboard;
        // Declared after the recording clipboard, so it is destroyed first and the seam never
        // points at a clipboard that is already gone.
        system::ScopedSeam<system::ClipboardBackend> seam(clipboard);
        test::ToastLog toasts(&window);
        test::tap(panel->action(QStringLiteral("Copiar código")));
        test::tap(panel->action(QStringLiteral("Copiar link")));
        // One text after two taps: the link action wrote nothing to the clipboard itself and only
        // called its callback.
        QCOMPARE(clipboard.texts, QList<QString>{QStringLiteral("K7Q2MZ")});
        QCOMPARE(links, 1);
        // The toast may arrive after the tap returns, so this check keeps processing events until
        // it matches or times out.
        QTRY_COMPARE(toasts.shown, QStringList{"ok: Código copiado!"});
    }

    // The hint needs all of these at once: a host, a group room, a start that is allowed and not
    // yet running. Each of the other rows breaks at least one of them and expects no hint.
    void startBar_data()
    {
        QTest::addColumn<bool>("host");
        QTest::addColumn<bool>("canStart");
        QTest::addColumn<bool>("solo");
        QTest::addColumn<bool>("starting");
        QTest::addColumn<QString>("button"); // label, "+" when it takes taps; "" for a member
        QTest::addColumn<bool>("hint");
        QTest::newRow("solo host") << true << true << true << false << "Iniciar Simulado+" << false;
        QTest::newRow("group host") << true << true << false << false << "Iniciar para Todos+" << true;
        QTest::newRow("group host starting") << true << false << false << true << "Iniciando...-" << false;
        QTest::newRow("group host, cannot start") << true << false << false << false << "Iniciar para Todos-" << false;
        QTest::newRow("member") << false << false << false << false << "" << false;
    }
    void startBar()
    {
        QFETCH(bool, host);
        QFETCH(bool, canStart);
        QFETCH(bool, solo);
        QFETCH(bool, starting);
        QFETCH(QString, button);
        QFETCH(bool, hint);
        int starts = 0;
        LobbyHostControls bar([&] { ++starts; });
        bar.setValues({.isHost = host, .canStart = canStart, .solo = solo, .starting = starting});
        bar.resize(600, 160);
        bar.show();
        QCOMPARE(bar.hintShown(), hint);
        // The waiting text and the start button exclude each other, and the host flag alone
        // decides between them, even when the host cannot start yet.
        QCOMPARE(bar.waitingShown(), !host);
        QCOMPARE(bar.startButton()->isVisibleTo(&bar), host);
        // The member row has no button label, and chopping a character off an empty string is not
        // allowed, so the test has to end here.
        if (!host)
            return;
        QCOMPARE(bar.startButton()->label(), button.chopped(1));
        test::tap(bar.startButton());
        QCOMPARE(starts, button.endsWith(QLatin1Char('+')) ? 1 : 0);
        QCOMPARE(bar.startButton()->cursor().shape(), button.endsWith(QLatin1Char('+')) ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    }

private:
    // Null outside the run: set by initTestCase and cleared by cleanupTestCase, so the reduced
    // motion ends with the tests and does not wait for this object's destruction.
    std::unique_ptr<ui::ScopedReducedMotion> m_still;
};

KELVRA_TEST_CLASS(TestLobbyPanels)

#include "tst_lobby_panels.moc"
