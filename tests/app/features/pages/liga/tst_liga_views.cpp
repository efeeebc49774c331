// The league tab's views read from snapshots made by hand: the text helpers on a fixed
// clock, the tier table, the board section's decision, its empty states, the own card's
// hint and context label as tables; the board in table mode (podium only, "Sua posição",
// the tier column at 600, owner menus, rows without a username); the own card's
// placeholder, top tier and rank grid; and every sheet on both sides of 700 through its
// flows, refusals and busy states, with the join field's formatter as a table.

#include "core/widgets/desktop_dialog.h"
#include "features/pages/liga/league_exception.h"
#include "features/pages/liga/league_utils.h"
#include "features/pages/liga/liga_text.h"
#include "features/pages/liga/widgets/liga_board_section.h"
#include "features/pages/liga/widgets/liga_controls.h"
#include "features/pages/liga/widgets/liga_me_card.h"
#include "features/pages/liga/widgets/liga_sheets.h"
#include "liga_view_support.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/ui/animation.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/text_block_view.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

// Lets a snapshot travel in a QVariant, which is how addColumn and QFETCH carry table values. It
// has to stand outside any namespace and ahead of the first use.
Q_DECLARE_METATYPE(kelvra::LigaSnapshot)

namespace {

// Opens when told: a submit or handler waiting on it stays busy until then.
class LigaGate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // A signal is not remembered: it wakes only what is already waiting. Tests therefore check
    // that the submit has begun before they emit it.
    void opened();
};

// Routes that are not closing. With a confirmation over a sheet, the tests take front() as the
// sheet and back() as the confirmation, relying on children being listed in the order they were
// added.
QList<ui::ModalRoute *> openRoutes(QWidget *window)
{
    QList<ui::ModalRoute *> out;
    for (ui::ModalRoute *r : window->findChildren<ui::ModalRoute *>())
        if (!r->isClosing())
            out << r;
    return out;
}

// The width is the input that matters: at 699 the sheets rise from the bottom, from 700 they are
// dialogs. The height is the same throughout.
struct LigaWindow {
    QWidget window;
    explicit LigaWindow(int width)
    {
        window.resize(width, 800);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
};

// Sets the scope and the period and leaves the rest at its defaults, with no board and neither
// loading nor failed. Each table row then adds just what it is about.
LigaSnapshot snap(LigaScope scope, LigaPeriod period = LigaPeriod::week)
{
    LigaSnapshot s;
    s.scope = scope;
    s.period = period;
    return s;
}

// A missing help view gives a marker text instead of a null pointer, so the comparison fails with
// a readable value.
QString helpText(QWidget *root)
{
    auto *help = root->findChild<ui::TextBlockView *>(QStringLiteral("liga-form-help"));
    return help ? help->text() : QStringLiteral("<none>");
}

} // namespace

class TestLigaViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A failed check returns from the test early and can leave routes open. Running animations are
    // ended first, then every remaining route is closed, then the driver is run out again for
    // whatever the closing started.
    void cleanup()
    {
        ui::AnimationDriver::instance().finishAll();
        for (QWidget *w : QApplication::topLevelWidgets())
            for (ui::ModalRoute *r : w->findChildren<ui::ModalRoute *>())
                r->close({}, ui::Animated::No);
        ui::AnimationDriver::instance().finishAll();
    }

    void countdown_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // A moment already past and anything under a full minute read the same, so no zero or
        // negative time is ever shown.
        QTest::newRow("past") << qint64(-30) << "fechando agora";
        QTest::newRow("59 s") << qint64(59) << "fechando agora";
        QTest::newRow("one minute") << qint64(60) << "1min";
        // Left-over seconds are dropped, not rounded: 45 × 60 + 59 is 2759 s, one second short of
        // 46 minutes, and still reads 45.
        QTest::newRow("45 min") << qint64(45 * 60 + 59) << "45min";
        QTest::newRow("1 h 59 min 30 s") << qint64(3600 + 59 * 60 + 30) << "1h 59min";
        QTest::newRow("5 h 7 min") << qint64(5 * 3600 + 7 * 60) << "5h 7min";
        // From a day on the minutes go: 26 hours are one day and 2 hours, and the 10 minutes are
        // not shown. In the next row 51 h 59 min gives 2 × 24 + 3, so 2d 3h.
        QTest::newRow("26 h 10 min") << qint64(26 * 3600 + 600) << "1d 2h";
        QTest::newRow("2 d 3 h") << qint64(51 * 3600 + 59 * 60) << "2d 3h";
    }
    void countdown()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        const QDateTime now(QDate(2026, 3, 11), QTime(15, 0), Qt::UTC);
        // The countdown is taken against the app's clock. With that fixed, the rows at 59 and 60 s
        // stay on their own side of the limit however slowly the test runs.
        ScopedFixedClock clock(now);
        QCOMPARE(ligaCountdown(now.addSecs(seconds)), text);
    }

    void dayWeekAndStreakTexts()
    {
        QCOMPARE(ligaDayLabel(QDateTime(QDate(2026, 3, 3), QTime(23, 30), Qt::UTC)), QStringLiteral("3 mar"));
        // The date-time's own zone: no conversion to local time.
        QCOMPARE(ligaDayLabel(QDateTime(QDate(2026, 12, 31), QTime(23, 59), Qt::OffsetFromUTC, -3 * 3600)), QStringLiteral("31 dez"));
        // The range ends six days after its start: 9 + 6 = 15. The next case crosses a month, as
        // 23 February plus six days is 1 March in a year where February has 28 days.
        QCOMPARE(ligaWeekRange(QDateTime(QDate(2026, 3, 9), QTime(0, 0), Qt::UTC)), QStringLiteral("9 mar a 15 mar"));
        QCOMPARE(ligaWeekRange(QDateTime(QDate(2026, 2, 23), QTime(0, 0), Qt::UTC)), QStringLiteral("23 fev a 1 mar"));
        QCOMPARE(ligaStreakLabel(1), QStringLiteral("1 dia"));
        // Only 1 takes the singular; zero is plural like the larger numbers.
        QCOMPARE(ligaStreakLabel(0), QStringLiteral("0 dias"));
        QCOMPARE(ligaStreakLabel(12), QStringLiteral("12 dias"));
    }

    void tiers()
    {
        // Indexes out of range are clamped to the ends: −1 gives the lowest tier and 9 the
        // highest, which is index 5.
        QCOMPARE(LeagueUtils::tierFromIndex(-1), LeagueTier::bronze);
        QCOMPARE(LeagueUtils::tierFromIndex(3), LeagueTier::platina);
        QCOMPARE(LeagueUtils::tierFromIndex(9), LeagueTier::mestre);
        // Tiers 3 and 4 share an icon, so an icon alone does not tell them apart.
        QCOMPARE(LeagueUtils::look(3).icon, LeagueUtils::look(4).icon);
        QCOMPARE(LeagueUtils::tierLabel(5), QStringLiteral("Liga Mestre"));
        // The XP figures follow 25 × (level − 1)²: level 5 gives 25 × 16 = 400 and level 18 gives
        // 25 × 289 = 7,225. A change to one level here needs its XP worked out again.
        const QStringList subtitles{"Onde todo mundo começa", "A partir do nível 5 · 400 XP", "A partir do nível 10 · 2.025 XP",
                                    "A partir do nível 18 · 7.225 XP", "A partir do nível 30 · 21.025 XP", "A partir do nível 50 · 60.025 XP"};
        for (int t = 0; t < 6; ++t)
            QCOMPARE(ligaLadderSubtitle(t), subtitles[t]);
    }

    // Each row is one edit: the field before, the raw text after, and where the caret then stands.
    // In all of them the expected caret is the raw caret capped at the length of the result, as in
    // 11 becoming 9.
    void codeFormatter_data()
    {
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<int>("newCaret");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::newRow("upper case") << "" << "abcd" << 4 << "ABCD" << 4;
        QTest::newRow("dash kept") << "ABCD" << "ABCD-" << 5 << "ABCD-" << 5;
        QTest::newRow("blanks and signs removed") << "" << "ab cd!" << 6 << "ABCD" << 4;
        // Accented letters are removed, not turned into plain ones, so four characters leave two
        // and the caret moves from 4 to 2.
        QTest::newRow("accents removed") << "" << "ção1" << 4 << "O1" << 2;
        QTest::newRow("caret inside") << "ABCD" << "AxBCD" << 2 << "AXBCD" << 2;
        QTest::newRow("paste cut after cleaning") << "" << "abcd-efgh-x" << 11 << "ABCD-EFGH" << 9;
        // Cleaning comes before the cut: 14 characters lose four blanks, and the ten left are cut
        // to nine. No dash is put in for the student, so a code typed without one stays without
        // one.
        QTest::newRow("long paste with blanks") << "" << "ab cd ef gh ij" << 14 << "ABCDEFGHI" << 9;
        QTest::newRow("tenth character refused") << "ABCD-EFGH" << "ABCD-EFGHX" << 10 << "ABCD-EFGH" << 9;
        // The raw text has ten characters, but without the blank it fits in nine. Cutting first
        // would have lost the final H. The caret stays at 5, which is within the result.
        QTest::newRow("a blank into a full field is dropped") << "ABCD-EFGH" << "ABCD -EFGH" << 5 << "ABCD-EFGH" << 5;
    }
    void codeFormatter()
    {
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(int, newCaret);
        QFETCH(QString, text);
        QFETCH(int, caret);
        // The old caret is given as the end of the old text in every row; the table varies only
        // the new one.
        const LigaCodeEdit e = ligaFormatCode(oldText, int(oldText.size()), newText, newCaret);
        QCOMPARE(e.text, text);
        QCOMPARE(e.caret, caret);
    }

    // Columns give the kind of view, the entries on the podium, the entries in rows, and whether
    // there is a separate own row, owner menus and a "Ver mais". Podium and rows together make up
    // the page: 30 entries split into 3 and 27.
    void boardPlan_data()
    {
        QTest::addColumn<LigaSnapshot>("snapshot");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("podium");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("extraOwn");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<bool>("loadMore");
        using K = LigaBoardPlan::Kind;
        LigaSnapshot loading = snap(LigaScope::nacional);
        // Loading with no board held gives the skeleton. The same snapshot without the flag is the
        // empty case in the next row.
        loading.loading = true;
        QTest::newRow("loading") << loading << int(K::skeleton) << 0 << 0 << false << false << false;
        LigaSnapshot none = snap(LigaScope::nacional);
        QTest::newRow("no board") << none << int(K::empty) << 0 << 0 << false << false << false;
        LigaSnapshot empty = snap(LigaScope::nacional);
        empty.board = ligaBoard(0);
        QTest::newRow("empty board") << empty << int(K::empty) << 0 << 0 << false << false << false;
        LigaSnapshot two = snap(LigaScope::nacional);
        // Three entries are needed for a podium, so two stay as plain rows. With exactly three, in
        // the next case, all go on the podium and no rows remain.
        two.board = ligaBoard(2, 2);
        QTest::newRow("two rows, no podium") << two << int(K::board) << 0 << 2 << false << false << false;
        LigaSnapshot three = snap(LigaScope::nacional);
        three.board = ligaBoard(3, 2);
        QTest::newRow("three with the student") << three << int(K::board) << 3 << 0 << false << false << false;
        LigaSnapshot outside = snap(LigaScope::nacional);
        outside.board = ligaBoard(30, 0, 120);
        // The student is 57th while the page ends at 30, so the row comes from currentUser and is
        // shown apart. With 30 entries of 120 there is also more to load.
        outside.board->currentUser = ligaRow(57, QStringLiteral("me"), 10, true);
        QTest::newRow("student outside the page") << outside << int(K::board) << 3 << 27 << true << false << true;
        LigaSnapshot inside = outside;
        inside.board = ligaBoard(30, 12, 30);
        // Here currentUser is the twelfth entry of the page itself, so a separate row would show
        // the student twice. The page holds all 30 entries, which also removes "Ver mais".
        inside.board->currentUser = inside.board->entries[11];
        QTest::newRow("student on the page, all loaded") << inside << int(K::board) << 3 << 27 << false << false << false;
        LigaSnapshot owner = snap(LigaScope::privada);
        // Five entries against a total of 9, yet no "Ver mais" is expected: a private board does
        // not offer it.
        owner.board = ligaBoard(5, 1, 9);
        owner.league = ligaLeague(QStringLiteral("l1"), QStringLiteral("3º ano B"), true);
        QTest::newRow("owner of a private league") << owner << int(K::board) << 3 << 2 << false << true << false;
        // A copy of the owner's snapshot in which only the ownership changes, so the menus can
        // depend on nothing else.
        LigaSnapshot member = owner;
        member.league = ligaLeague(QStringLiteral("l1"), QStringLiteral("3º ano B"), false);
        QTest::newRow("member of a private league") << member << int(K::board) << 3 << 2 << false << false << false;
        LigaSnapshot failedHeld = snap(LigaScope::nacional);
        // The failure flag does not displace a board that is already held; it matters only when
        // there is nothing to show.
        failedHeld.failed = true;
        failedHeld.board = ligaBoard(4);
        QTest::newRow("failed reload keeps the board") << failedHeld << int(K::board) << 3 << 1 << false << false << false;
    }
    // The kind travels as an int so that the column needs no metatype of its own.
    void boardPlan()
    {
        QFETCH(LigaSnapshot, snapshot);
        QFETCH(int, kind);
        QFETCH(int, podium);
        QFETCH(int, rows);
        QFETCH(bool, extraOwn);
        QFETCH(bool, owner);
        QFETCH(bool, loadMore);
        const LigaBoardPlan p = ligaBoardPlan(snapshot);
        QCOMPARE(int(p.kind), kind);
        QCOMPARE(int(p.podium.size()), podium);
        QCOMPARE(int(p.rows.size()), rows);
        QCOMPARE(p.extraOwn.has_value(), extraOwn);
        QCOMPARE(p.ownerMode, owner);
        QCOMPARE(p.loadMore, loadMore);
    }

    // The rows fix the order of the decision as well as the texts: failure first, then the missing
    // state, then what the scope and the period call for.
    void emptyCases_data()
    {
        QTest::addColumn<LigaSnapshot>("snapshot");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("action");
        using A = LigaEmptyCase::Action;
        LigaSnapshot failed = snap(LigaScope::estadual);
        // This snapshot has no state either, so it would also fit the next row. Trying again must
        // win, because choosing a state would not explain the failure.
        failed.failed = true;
        QTest::newRow("failure before the missing state") << failed << "Não deu para carregar o quadro" << int(A::retry);
        QTest::newRow("no state anywhere") << snap(LigaScope::estadual) << "Escolha um estado" << int(A::pickState);
        LigaSnapshot withState = snap(LigaScope::estadual);
        // The student's own state is enough; no state has to be picked on the board for the
        // question to go away.
        withState.myState = QStringLiteral("SP");
        QTest::newRow("a state, nobody this week") << withState << "Ninguém pontuou esta semana ainda" << int(A::practice);
        QTest::newRow("private league") << snap(LigaScope::privada) << "Ninguém pontuou ainda" << int(A::none);
        QTest::newRow("following") << snap(LigaScope::amigos) << "Ninguém por aqui ainda" << int(A::following);
        // Practice is offered for the week boards of the state and tier scopes here. The all-time
        // board gets no button.
        QTest::newRow("all time") << snap(LigaScope::nacional, LigaPeriod::all) << "Nenhum aluno no ranking ainda" << int(A::none);
        QTest::newRow("tier, week") << snap(LigaScope::liga) << "Ninguém pontuou esta semana ainda" << int(A::practice);
    }
    void emptyCases()
    {
        QFETCH(LigaSnapshot, snapshot);
        QFETCH(QString, title);
        QFETCH(int, action);
        const LigaEmptyCase c = ligaEmptyCase(snapshot);
        QCOMPARE(c.title, title);
        QCOMPARE(int(c.action), action);
        // The view is built from the same snapshot with no handlers, and its accessible name must
        // be the title, so a screen reader hears what the decision chose.
        LigaEmpty view(snapshot, {});
        QCOMPARE(view.accessibleName(), title);
    }

    // Two texts from one snapshot: the hint under the figures, which may be missing, and the label
    // that says which board the position belongs to.
    void hintAndContext_data()
    {
        QTest::addColumn<LigaSnapshot>("snapshot");
        QTest::addColumn<QString>("hint"); // empty: none
        QTest::addColumn<QString>("context");
        LigaSnapshot behind = snap(LigaScope::nacional);
        behind.board = ligaBoard(10, 4);
        // The figure is written with a dot for thousands, so 1250 reads 1.250.
        behind.board->xpNextPosition = 1250;
        behind.board->aheadUsername = QStringLiteral("ana_silva");
        QTest::newRow("behind someone") << behind << "Faltam 1.250 XP para passar @ana_silva." << "no Brasil";
        LigaSnapshot behindNoName = behind;
        // Without a username the sentence ends after the verb, leaving no stray "@". The scope
        // changes in the same row to cover the wording for people followed.
        behindNoName.board->aheadUsername.reset();
        behindNoName.scope = LigaScope::amigos;
        QTest::newRow("behind, no name") << behindNoName << "Faltam 1.250 XP para passar." << "entre quem você segue";
        LigaSnapshot leader = snap(LigaScope::estadual);
        leader.board = ligaBoard(5, 1);
        // The picked state wins over the student's own: SP on the board and MG on the profile give
        // São Paulo. The next row has no picked state and falls back to MG.
        leader.stateCode = QStringLiteral("SP");
        leader.myState = QStringLiteral("MG");
        QTest::newRow("leader") << leader << "Você lidera este quadro." << "em São Paulo";
        LigaSnapshot alone = snap(LigaScope::estadual);
        // First of one is no lead, so the hint is left out although the student is in position 1.
        alone.board = ligaBoard(1, 1);
        alone.myState = QStringLiteral("MG");
        QTest::newRow("leader alone") << alone << "" << "em Minas Gerais";
        // No state chosen: no lone "em" under the position.
        LigaSnapshot stateless = snap(LigaScope::estadual);
        stateless.board = ligaBoard(1, 1);
        QTest::newRow("no state chosen") << stateless << "" << "";
        LigaSnapshot absent = snap(LigaScope::liga);
        absent.board = ligaBoard(4);
        // The summary supplies the tier, index 2, when the board has none of its own. The student
        // is missing from these four entries, and on a week board that brings the invitation to
        // answer a question.
        absent.summary = ligaSummary(2, 0);
        QTest::newRow("not on the week board") << absent << "Responda uma questão para entrar no placar da semana." << "na Liga Ouro";
        LigaSnapshot allTime = absent;
        allTime.period = LigaPeriod::all;
        // The tier picked on the board, 4, wins over the summary's 2. The all-time period also
        // removes the invitation, since one answer this week would not be what it counts.
        allTime.tier = 4;
        QTest::newRow("not on the all-time board") << allTime << "" << "na Liga Diamante";
        LigaSnapshot unranked = absent;
        // A student hidden from the rankings cannot enter the board by answering, so the
        // invitation must not appear even though this is a week board.
        unranked.summary->ranked = false;
        unranked.scope = LigaScope::privada;
        unranked.league = ligaLeague(QStringLiteral("l"), QStringLiteral("3º ano B"), false);
        QTest::newRow("hidden student") << unranked << "" << "em 3º ano B";
        // A private scope with no league loaded still gives a label, built on a general word in
        // place of the league's name.
        LigaSnapshot noBoard = snap(LigaScope::privada);
        noBoard.summary = ligaSummary(0, 0);
        QTest::newRow("no board") << noBoard << "" << "em a liga";
    }
    void hintAndContext()
    {
        QFETCH(LigaSnapshot, snapshot);
        QFETCH(QString, hint);
        QFETCH(QString, context);
        const std::optional<LigaHint> h = ligaHint(snapshot);
        // No hint and an empty text are compared as the same thing, which is what an empty column
        // in the table stands for.
        QCOMPARE(h ? h->text : QString(), hint);
        QCOMPARE(ligaContextLabel(snapshot), context);
    }

    // The board's views in table mode: what is shown for each kind of board.
    void boardInTableMode()
    {
        LigaSnapshot s = snap(LigaScope::nacional);
        // All three entries go on the podium. The section must then leave out the table header
        // too, or it would stand over nothing.
        s.board = ligaBoard(3, 2);
        LigaWindow w(1200);
        auto *podiumOnly = new LigaBoardSection(s, {}, true, false, &w.window);
        podiumOnly->setGeometry(0, 0, 800, 600);
        podiumOnly->show();
        QVERIFY(podiumOnly->findChildren<LigaRow *>().isEmpty());
        QVERIFY(podiumOnly->findChildren<LigaTableHeader *>().isEmpty());
        QTRY_COMPARE(podiumOnly->findChildren<LigaPodium *>().size(), 1);
        QVERIFY(firstNamed(podiumOnly, QStringLiteral("2º, Aluno u2")));

        s.board = ligaBoard(30, 0, 80);
        s.board->currentUser = ligaRow(57, QStringLiteral("me"), 10, true);
        // Index 5 is the sixth entry, below the podium, so it is drawn as a row and the loop
        // further down meets one row that cannot be tapped.
        s.board->entries[5].username.clear();
        LigaActions opening;
        // An empty body is enough, because the test asks whether a row can be tapped and not what
        // the tap does.
        opening.onOpenProfile = [](RankingEntry) {};
        auto *wide = new LigaBoardSection(s, opening, true, false, &w.window);
        // 600 is the smallest width with the tier column, and the resize to 599 below takes it
        // away.
        wide->setGeometry(0, 0, 600, 3000);
        wide->show();
        QVERIFY(wide->tierColumn());
        QVERIFY(firstNamed(wide, QStringLiteral("Sua posição")));
        LigaRow *own = qobject_cast<LigaRow *>(wide->ownRow());
        QVERIFY(own);
        QCOMPARE(own->entry().position, 57);
        QVERIFY(firstNamed(own, QStringLiteral("você")));
        // The accessible name joins position, name and XP, so the row can be understood without
        // seeing its columns.
        QCOMPARE(own->pressable()->accessibleName(), QStringLiteral("57º Aluno me, 10 XP"));
        const auto rows = wide->findChildren<LigaRow *>();
        for (LigaRow *row : rows)
            QCOMPARE(row->pressable()->isTappable(), !row->entry().username.isEmpty());
        QVERIFY(firstNamed(wide, QStringLiteral("Ver mais")));
        // Counts the rows that show their tier now. It searches again on each call, since the rows
        // may be replaced or changed between tries.
        const auto tierCells = [wide] {
            int n = 0;
            for (LigaRow *row : wide->findChildren<LigaRow *>())
                n += row->showsTier() ? 1 : 0;
            return n;
        };
        QTRY_COMPARE(tierCells(), 28); // 27 rows and the own row
        wide->resize(599, 3000);
        QTRY_VERIFY(!wide->tierColumn());
        QTRY_COMPARE(tierCells(), 0);

        // While a page is on its way the button gives place to the loading text, so it cannot be
        // pressed twice.
        s.loadingMore = true;
        wide->setSnapshot(s);
        QVERIFY(!firstNamed(wide, QStringLiteral("Ver mais")));
        QTRY_VERIFY(firstNamed(wide, QStringLiteral("Carregando")));

        // The owner's private board: a menu on every row but the owner's own.
        LigaSnapshot p = snap(LigaScope::privada);
        p.board = ligaBoard(6, 4, 6);
        p.league = ligaLeague(QStringLiteral("l1"), QStringLiteral("3º ano B"), true);
        // The handler takes its counter by reference, so the counter is declared ahead of the
        // section that will call it.
        int menus = 0;
        LigaActions menuing;
        menuing.onMemberMenu = [&menus](RankingEntry) { ++menus; };
        auto *owner = new LigaBoardSection(p, menuing, true, false, &w.window);
        owner->setGeometry(0, 0, 800, 1200);
        owner->show();
        for (LigaRow *row : owner->findChildren<LigaRow *>())
            QCOMPARE(row->menuButton() != nullptr, !row->entry().isCurrentUser);
        QVERIFY(!firstNamed(owner, QStringLiteral("Ver mais")));
        // The last row is the sixth entry and the student is fourth, so this one has a menu button
        // to press.
        press(owner->findChildren<LigaRow *>().back()->menuButton());
        QCOMPARE(menus, 1);
    }

    // A new page keeps the rows already drawn; a row whose entry changed is drawn anew with it.
    void loadMoreKeepsTheRowsDrawn()
    {
        LigaSnapshot s = snap(LigaScope::nacional);
        s.board = ligaBoard(30, 0, 90);
        LigaWindow w(1200);
        auto *board = new LigaBoardSection(s, {}, true, false, &w.window);
        board->setGeometry(0, 0, 800, 3000);
        board->show();
        // Finds a row by user id. Asking whether it is visible to the board leaves out rows that
        // were replaced but not yet deleted, which would still match the id.
        const auto rowOf = [board](const QString &user) {
            for (LigaRow *row : board->findChildren<LigaRow *>())
                if (row->entry().userId == user && row->isVisibleTo(board))
                    return row;
            return static_cast<LigaRow *>(nullptr);
        };
        // The two pointers are kept to compare identity later: u10 has to be the very same widget
        // after the update, while u12 has to be another.
        LigaRow *tenth = rowOf(QStringLiteral("u10"));
        LigaRow *twelfth = rowOf(QStringLiteral("u12"));
        QVERIFY(tenth && twelfth);

        // A whole new list with equal contents for the first entries, as a further page would
        // bring. Rows must be matched by what the entries hold, not by where the list lives in
        // memory.
        s.board = ligaBoard(60, 0, 90);
        s.board->entries[11].xpTotal += 5; // u12 gained XP meanwhile
        board->setSnapshot(s);
        // Read straight after setSnapshot, so keeping the row and redrawing the changed one must
        // both be done before that call returns.
        QCOMPARE(rowOf(QStringLiteral("u10")), tenth);
        LigaRow *redrawn = rowOf(QStringLiteral("u12"));
        QVERIFY(redrawn && redrawn != twelfth);
        QCOMPARE(redrawn->entry().xpTotal, s.board->entries[11].xpTotal);
        QVERIFY(rowOf(QStringLiteral("u60")));
        // In the board's order: the kept row sits between the new ones around it.
        QVERIFY(rowOf(QStringLiteral("u9"))->y() < tenth->y() && tenth->y() < rowOf(QStringLiteral("u11"))->y());
        // A new row is as wide as the kept ones, right below the row before it, and its face
        // fills it.
        LigaRow *last = rowOf(QStringLiteral("u60"));
        const LigaRow *before = rowOf(QStringLiteral("u59"));
        QCOMPARE(last->width(), tenth->width());
        QCOMPARE(last->y(), before->y() + before->height());
        QCOMPARE(last->pressable()->geometry(), QRect(QPoint(0, 0), last->size()));
    }

    // A snapshot that changes no chip (a page of rows, new figures) keeps the scope chips;
    // one that renames a league or moves the selection draws them again.
    void scopeChipsRedrawnWhenTheyChange()
    {
        LigaSnapshot s = snap(LigaScope::privada);
        // Two leagues, so the selection can move from one private chip to another and not only
        // between a private and a public one.
        s.leagues = {ligaLeague(QStringLiteral("l1"), QStringLiteral("Turma A"), true),
                     ligaLeague(QStringLiteral("l2"), QStringLiteral("Turma B"), false)};
        s.league = s.leagues[0];
        s.board = ligaBoard(30, 0, 90);
        LigaWindow w(1200);
        auto *bar = new LigaScopeBar(s, {}, true, QMargins(), false, &w.window);
        bar->show();
        LigaChip *selected = bar->selectedChip();
        QVERIFY(selected);
        QCOMPARE(selected->label(), QStringLiteral("Turma A"));

        // Only the board differs here. Getting the same chip pointer back shows that the bar
        // compares what its chips display and does not rebuild for every snapshot.
        s.board = ligaBoard(60, 0, 90);
        s.board->entries[3].xpTotal += 40;
        bar->setSnapshot(s);
        QCOMPARE(bar->selectedChip(), selected);

        s.leagues[0].name = QStringLiteral("Turma A 2026");
        // The snapshot holds its own copy of the selected league, so the new name has to be set in
        // the list and in the selection.
        s.league = s.leagues[0];
        bar->setSnapshot(s);
        QVERIFY(bar->selectedChip() != selected);
        QCOMPARE(bar->selectedChip()->label(), QStringLiteral("Turma A 2026"));

        s.league = s.leagues[1];
        bar->setSnapshot(s);
        QCOMPARE(bar->selectedChip()->label(), QStringLiteral("Turma B"));
        s.scope = LigaScope::nacional;
        // A public scope has no league, so the earlier selection is cleared along with the change
        // of scope.
        s.league.reset();
        bar->setSnapshot(s);
        QCOMPARE(bar->selectedChip()->label(), QStringLiteral("Brasil"));
    }

    // A board on screen given a new snapshot shows every part it builds in the same turn
    // (a part left to the layout's queued show is missing from the frame painted before it).
    void newPartsShowInTheSameTurn()
    {
        LigaSnapshot s = snap(LigaScope::nacional);
        s.board = ligaBoard(2, 0, 2); // two rows: no podium, no rows' panel yet
        LigaWindow w(1200);
        auto *board = new LigaBoardSection(s, {}, true, false, &w.window);
        board->setGeometry(0, 0, 800, 3000);
        board->show();
        // Lets the first board settle on screen, so the checks further down concern parts added to
        // a visible board and not its first show.
        QCoreApplication::processEvents();
        // Forty entries with the student 35th, cut to 30 on the next line. The student then falls
        // outside the page and, with a total of 90, there is more to load.
        s.board = ligaBoard(40, 35, 90);
        s.board->entries.resize(30); // the student, 35th, off the page: "Sua posição"
        s.board->currentUser = ligaRow(35, QStringLiteral("me"), 10, true);
        board->setSnapshot(s);
        QVERIFY(board->plan().extraOwn.has_value());
        QVERIFY(board->plan().loadMore);
        // No events run between setSnapshot and these checks. A part waiting for a queued show
        // would still be hidden and fail. The class is matched by its full name, as inherits needs
        // the namespace.
        for (const char *type : {"kelvra::LigaPodium", "kelvra::LigaTableHeader", "kelvra::LigaLoadMore"}) {
            bool shown = false;
            for (QWidget *w : board->findChildren<QWidget *>())
                shown = shown || (w->inherits(type) && w->isVisible());
            QVERIFY2(shown, type);
        }
        QVERIFY(board->ownRow() && board->ownRow()->isVisible());
        QVERIFY(firstNamed(board, QStringLiteral("Sua posição")));
    }

    void ownCard()
    {
        LigaWindow w(1200);
        int ladders = 0;
        LigaActions actions;
        actions.onOpenLadder = [&ladders] { ++ladders; };
        LigaSnapshot s = snap(LigaScope::nacional);
        // A board but no summary, so the card has no tier or ranks to draw yet and must show its
        // placeholder, without the action that opens the ladder.
        s.board = ligaBoard(5, 2);
        auto *placeholder = new LigaMeCard(s, actions, true, &w.window);
        placeholder->setGeometry(0, 0, 360, 200);
        placeholder->show();
        QVERIFY(placeholder->isPlaceholder());
        QVERIFY(!firstNamed(placeholder, QStringLiteral("Ver as ligas")));

        s.summary = ligaSummary(5);
        // No floor for a next tier means there is none above. The bar is then full, not empty or
        // divided by a missing value, and a line says the student is at the top.
        s.summary->nextTierFloor.reset();
        // The sign picks the word and the number is shown without it: 3 reads "subiu 3", and −2
        // further down reads "caiu 2".
        s.board->positionDelta = 3;
        auto *top = new LigaMeCard(s, actions, true, &w.window);
        top->setGeometry(0, 0, 360, 400);
        top->show();
        QVERIFY(firstNamed(top, QStringLiteral("subiu 3")));
        QCOMPARE(top->findChild<LigaBar *>()->fraction(), 1.0);
        QVERIFY(firstNamed(top, QStringLiteral("Brasil")));
        // The summary has no state yet, so the rank grid leaves that cell out instead of showing
        // it blank. Setting the state below brings it in.
        QVERIFY(!firstNamed(top, QStringLiteral("SP")));
        QVERIFY(firstNamed(top, QStringLiteral("Liga Mestre")));
        bool topLine = false;
        for (auto *t : top->findChildren<ui::TextBlockView *>())
            topLine = topLine || t->text() == QStringLiteral("Você está na Liga mais alta.");
        QVERIFY(topLine);
        // The whole card is the button for the ladder, and one press must call the handler once.
        press(top->pressable());
        QCOMPARE(ladders, 1);

        s.summary->stateCode = QStringLiteral("SP");
        // A position with a total of 0: the cell has to leave out its "de ..." part, since twelfth
        // of zero would make no sense. The loop below looks for any text starting that way.
        s.summary->weekNacional = LeagueRankSlot{12, 0};
        s.board->positionDelta = -2;
        auto *grid = new LigaMeCard(s, actions, true, &w.window);
        grid->setGeometry(0, 0, 360, 400);
        grid->show();
        QVERIFY(firstNamed(grid, QStringLiteral("SP")));
        QVERIFY(firstNamed(grid, QStringLiteral("caiu 2")));
        for (auto *t : grid->findChildren<ui::TextBlockView *>())
            QVERIFY(!t->text().startsWith(QStringLiteral("de ")));
        // The third argument is false for the phone's card, which has no rank grid, so the
        // national cell is missing there.
        auto *phone = new LigaMeCard(s, actions, false, &w.window);
        QVERIFY(!firstNamed(phone, QStringLiteral("Brasil")));
    }

    // Create: blanks do nothing, a busy button reads "Aguarde...", a second press submits
    // nothing, a refusal shows in red until the next edit, and a success closes with the league.
    void createSheet_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("sheet at 699") << 699;
        QTest::newRow("dialog at 700") << 700;
    }
    void createSheet()
    {
        QFETCH(int, width);
        LigaWindow w(width);
        LigaGate gate;
        QStringList submitted;
        bool refuse = true;
        // The captures live in the lambda object and not in the coroutine's frame, so the object
        // must outlive a submit that is still waiting. The name comes by value, which keeps it in
        // the frame across the wait.
        LeagueSubmit submit = [&](QString name) -> QCoro::Task<PrivateLeague> {
            submitted << name;
            co_await waitForSignal(&gate, &LigaGate::opened);
            // Read after the gate opens, so the test decides the outcome of each attempt just
            // before letting it go.
            if (refuse)
                throw LeagueException(QStringLiteral("invalid_name"));
            co_return ligaLeague(QStringLiteral("new"), name, true, QStringLiteral("K7Q2M9XA"));
        };
        auto result = startTask(showCreateLeague(&w.window, submit));
        QTRY_COMPARE(openRoutes(&w.window).size(), 1);
        ui::ModalRoute *route = openRoutes(&w.window).front();
        // The form is the same on both sides; only the kind of route changes, with 700 the first
        // width that gets a dialog.
        QCOMPARE(qobject_cast<ui::SheetRoute *>(route) == nullptr, width >= 700);
        auto *field = route->findChild<QLineEdit *>();
        QVERIFY(field);
        QTest::keyClicks(field, QStringLiteral("   "));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(submitted.isEmpty());
        field->clear();
        QTest::keyClicks(field, QStringLiteral("  3º ano B "));
        // The button is found by its label once and the pointer kept, because its label changes
        // while the submit runs and a second search by name would find nothing.
        auto *button = qobject_cast<TodayButton *>(pressableNamed(route, QStringLiteral("Criar liga")));
        QVERIFY(button);
        press(button);
        QCOMPARE(submitted, QStringList{QStringLiteral("3º ano B")});
        QCOMPARE(button->label(), QStringLiteral("Aguarde..."));
        // Both ways of sending, the button and Return, must be closed while the first submit is
        // waiting.
        press(button);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(submitted.size(), 1);
        Q_EMIT gate.opened();
        QTRY_COMPARE(helpText(route), QStringLiteral("Esse nome não vale. Use de 3 a 30 caracteres, sem telefone, link ou @."));
        QCOMPARE(button->label(), QStringLiteral("Criar liga"));
        // The key removes only the blank typed at the end. The trimmed name stays the same, which
        // shows that any edit clears the refusal, even one that does not change what will be sent.
        QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(helpText(route).startsWith(QStringLiteral("De 3 a 30 caracteres.")));
        refuse = false;
        QTest::keyClick(field, Qt::Key_Return);
        // Checked before the gate opens again: the second submit has to be waiting by then, or the
        // signal would pass unheard and the form would stay busy.
        QCOMPARE(submitted.size(), 2);
        Q_EMIT gate.opened();
        QTRY_VERIFY(result.finished());
        QVERIFY(result.value().has_value());
        QCOMPARE(result.value()->name, QStringLiteral("3º ano B")); // the blank after it went
    }

    // A name the form cannot send says why where the student looks, and is never cut to
    // the limit: the count shows the length while typing.
    void createSheetNamesTheProblem_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("help"); // after pressing "Criar liga"
        QTest::newRow("nothing") << "" << "0/30" << "Dê um nome para a liga, de 3 a 30 caracteres.";
        // The count is taken on the trimmed name, so three blanks are 0 and get the same message
        // as an empty field, although the field holds three characters.
        QTest::newRow("blanks") << "   " << "0/30" << "Dê um nome para a liga, de 3 a 30 caracteres.";
        QTest::newRow("two letters") << "3B" << "2/30" << "Nome curto demais: use pelo menos 3 caracteres.";
        // Exactly 41 characters. The form must report the true length, so the text may not be
        // shortened to 30 on the way in.
        const QString long41 = QStringLiteral("Turma do terceiro ano B do Colegio Estadu");
        QTest::newRow("41 characters") << long41 << "41/30" << "Nome longo demais: tem 41 caracteres, o máximo é 30.";
    }
    void createSheetNamesTheProblem()
    {
        QFETCH(QString, typed);
        QFETCH(QString, count);
        QFETCH(QString, help);
        LigaWindow w(700);
        QStringList submitted;
        LeagueSubmit submit = [&](QString name) -> QCoro::Task<PrivateLeague> {
            submitted << name;
            co_return ligaLeague(QStringLiteral("new"), name, true, QStringLiteral("K7Q2M9XA"));
        };
        auto result = startTask(showCreateLeague(&w.window, submit));
        QTRY_COMPARE(openRoutes(&w.window).size(), 1);
        ui::ModalRoute *route = openRoutes(&w.window).front();
        auto *field = route->findChild<QLineEdit *>();
        auto *shownCount = route->findChild<ui::TextBlockView *>(QStringLiteral("liga-form-count"));
        QVERIFY(field && shownCount);
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), typed); // nothing cut
        QCOMPARE(shownCount->text(), count);
        press(qobject_cast<TodayButton *>(pressableNamed(route, QStringLiteral("Criar liga"))));
        QCOMPARE(helpText(route), help);
        // The check is made in the form: nothing reaches the submit and the sheet stays open for a
        // correction.
        QVERIFY(submitted.isEmpty());
        QVERIFY(!result.finished());
        // Mended, the name goes.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("3º ano B"));
        // Eight characters, with the ordinal sign and the two blanks counted as one each. The
        // count follows the typing without a press.
        QCOMPARE(shownCount->text(), QStringLiteral("8/30"));
        QVERIFY(helpText(route).startsWith(QStringLiteral("De 3 a 30 caracteres.")));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(result.finished());
        QCOMPARE(submitted, QStringList{QStringLiteral("3º ano B")});
    }

    void joinSheetFormatsTheCode()
    {
        LigaWindow w(699);
        QStringList submitted;
        LeagueSubmit submit = [&](QString code) -> QCoro::Task<PrivateLeague> {
            submitted << code;
            throw LeagueException(QStringLiteral("invalid_code"));
            // Never reached, but a co_ keyword in the body is what makes the lambda a coroutine.
            // Without it the exception would be thrown at the call itself and not carried by the
            // task to the form.
            co_return PrivateLeague{};
        };
        auto result = startTask(showJoinLeague(&w.window, submit));
        QTRY_COMPARE(openRoutes(&w.window).size(), 1);
        ui::ModalRoute *route = openRoutes(&w.window).front();
        auto *field = route->findChild<QLineEdit *>();
        // The field must take the focus by itself when the sheet opens, so the code can be typed
        // at once.
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("abcd-1234"));
        QCOMPARE(field->text(), QStringLiteral("ABCD-1234"));
        // The nine characters, dash included, are the most the field takes, so a tenth changes
        // nothing.
        QTest::keyClicks(field, QStringLiteral("x"));
        QCOMPARE(field->text(), QStringLiteral("ABCD-1234"));
        field->clear();
        QTest::keyClicks(field, QStringLiteral("ab cd!"));
        QCOMPARE(field->text(), QStringLiteral("ABCD"));
        QTest::keyClick(field, Qt::Key_Return);
        // Four characters are too few for a full code but are sent anyway: the form cleans what is
        // typed and leaves the judgement to the submit.
        QCOMPARE(submitted, QStringList{QStringLiteral("ABCD")}); // handed over as it stands
        QTRY_COMPARE(helpText(route), QStringLiteral("Código não encontrado. Confere com quem criou a liga."));
        // The refusal left the task open. Closing the sheet ends it with no league, which tells
        // the caller that nobody joined.
        route->close();
        QTRY_VERIFY(result.finished());
        QVERIFY(!result.value().has_value());
    }

    // Manage as owner: "Salvar" only for a changed trimmed name; a new code keeps the sheet
    // open with the reloaded code; a refused leave shows its message; a dismissed
    // confirmation runs nothing. As a member: only "Sair da liga", naming the league.
    void manageSheet_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("sheet at 699") << 699;
        QTest::newRow("dialog at 700") << 700;
    }
    void manageSheet()
    {
        QFETCH(int, width);
        LigaWindow w(width);
        QStringList ran;
        // What the reload callback will return after the code is changed: the same league and name
        // with another code.
        PrivateLeague reloaded = ligaLeague(QStringLiteral("l1"), QStringLiteral("3º ano B"), true, QStringLiteral("NEWCODE1"));
        LeagueManageHandlers h;
        // Each handler leaves a mark in one shared list, so the test can tell both which action
        // ran and that a cancelled one did not.
        h.onRename = [&](QString name) -> QCoro::Task<> {
            ran << QStringLiteral("rename:") + name;
            co_return;
        };
        h.onRotateCode = [&]() -> QCoro::Task<> {
            ran << QStringLiteral("rotate");
            co_return;
        };
        h.onLeave = [&]() -> QCoro::Task<> {
            ran << QStringLiteral("leave");
            throw LeagueException(QStringLiteral("not_member"));
            co_return;
        };
        h.onDelete = [&]() -> QCoro::Task<> {
            ran << QStringLiteral("delete");
            co_return;
        };
        const PrivateLeague league = ligaLeague(QStringLiteral("l1"), QStringLiteral("3º ano B"), true, QStringLiteral("K7Q2M9XA"));
        // The last argument gives the sheet a fresh copy of the league after a change. Without it
        // the sheet would only know the league it was opened with.
        auto done = startTask(showManageLeague(&w.window, h, league, [&](QString) { return std::optional<PrivateLeague>(reloaded); }));
        QTRY_COMPARE(openRoutes(&w.window).size(), 1);
        ui::ModalRoute *route = openRoutes(&w.window).front();
        // The stored code has no dash; the label puts one after the fourth character.
        QVERIFY(firstNamed(route, QStringLiteral("K7Q2-M9XA")));
        auto *save = qobject_cast<TodayButton *>(pressableNamed(route, QStringLiteral("Salvar")));
        auto *name = route->findChild<QLineEdit *>();
        QVERIFY(!save->isTappable());
        // The trimmed text equals the present name, so blanks around it are no change and there is
        // still nothing to save.
        name->setText(QStringLiteral("  3º ano B  "));
        QVERIFY(!save->isTappable());
        name->setText(QStringLiteral("3º ano C"));
        QVERIFY(save->isTappable());

        // New code: confirmed, the sheet stays and shows the reloaded code.
        press(pressableNamed(route, QStringLiteral("Trocar código")));
        // The confirmation is a second route over the sheet, which stays open underneath. The
        // handler runs only after its own button is pressed.
        QTRY_COMPARE(openRoutes(&w.window).size(), 2);
        press(pressableNamed(openRoutes(&w.window).back(), QStringLiteral("Trocar")));
        QTRY_COMPARE(ran, QStringList{QStringLiteral("rotate")});
        QTRY_VERIFY(firstNamed(route, QStringLiteral("NEWC-ODE1")));
        QVERIFY(!route->isClosing());

        // Delete, confirmation dismissed: nothing runs.
        press(pressableNamed(route, QStringLiteral("Apagar liga para todos")));
        QTRY_COMPARE(openRoutes(&w.window).size(), 2);
        openRoutes(&w.window).back()->close();
        ui::AnimationDriver::instance().finishAll();
        QTRY_COMPARE(openRoutes(&w.window).size(), 1);
        // The list still holds only the code change, so dismissing the confirmation counts as a
        // no.
        QCOMPARE(ran.size(), 1);

        // Leave refused: the message stays in the sheet.
        press(pressableNamed(route, QStringLiteral("Sair da liga")));
        QTRY_COMPARE(openRoutes(&w.window).size(), 2);
        // For an owner the question must say that the league passes to someone else, which a plain
        // member would not need to read.
        bool ownerMessage = false;
        for (auto *t : openRoutes(&w.window).back()->findChildren<ui::TextBlockView *>())
            ownerMessage = ownerMessage || t->text().startsWith(QStringLiteral("Você deixa de ser o dono: a liga passa"));
        QVERIFY(ownerMessage);
        press(pressableNamed(openRoutes(&w.window).back(), QStringLiteral("Sair")));
        QTRY_COMPARE(ran.size(), 2);
        // Found by object name, since the sheet has several text views. It is a separate part that
        // becomes visible with a refusal.
        auto *error = route->findChild<ui::TextBlockView *>(QStringLiteral("liga-manage-error"));
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->text(), LeagueException(QStringLiteral("not_member")).message());

        // Rename closes on success.
        press(save);
        QTRY_VERIFY(done.finished());
        // The name was typed before the code was changed. That it is still sent here shows the
        // reload did not overwrite the edit.
        QCOMPARE(ran.back(), QStringLiteral("rename:3º ano C"));
    }

    void memberManageAndMenu()
    {
        LigaWindow w(699);
        const PrivateLeague league = ligaLeague(QStringLiteral("l1"), QStringLiteral("3º ano B"), false);
        // No handlers and no reload are given. A member's sheet has to open with what it has and
        // leave out the owner's parts, checked below by their absence.
        auto done = startTask(showManageLeague(&w.window, {}, league));
        QTRY_COMPARE(openRoutes(&w.window).size(), 1);
        ui::ModalRoute *route = openRoutes(&w.window).front();
        QVERIFY(firstNamed(route, QStringLiteral("Opções da liga")));
        QVERIFY(firstNamed(route, QStringLiteral("Sair da liga")));
        QVERIFY(!firstNamed(route, QStringLiteral("Salvar")));
        QVERIFY(!firstNamed(route, QStringLiteral("Trocar código")));
        QVERIFY(!firstNamed(route, QStringLiteral("Apagar liga para todos")));
        route->close();
        QTRY_VERIFY(done.finished());

        // The member menu: remove asks first, closes, then runs the removal.
        int removed = 0, viewed = 0;
        // Declared before the menu task starts and used again for the second menu, so the callable
        // outlives both and its count covers both.
        std::function<QCoro::Task<>()> remove = [&]() -> QCoro::Task<> {
            ++removed;
            co_return;
        };
        auto menu = startTask(showMemberMenu(&w.window, ligaRow(4, QStringLiteral("bia"), 10), remove, [&] { ++viewed; }));
        QTRY_COMPARE(openRoutes(&w.window).size(), 1);
        press(pressableNamed(openRoutes(&w.window).front(), QStringLiteral("Remover da liga")));
        QTRY_COMPARE(openRoutes(&w.window).size(), 2);
        QVERIFY(firstNamed(openRoutes(&w.window).back(), QStringLiteral("Remover Aluno bia?")));
        press(pressableNamed(openRoutes(&w.window).back(), QStringLiteral("Remover")));
        // The task ends only after the removal has been run, so the count can be read without a
        // further wait.
        QTRY_VERIFY(menu.finished());
        QCOMPARE(removed, 1);
        QCOMPARE(viewed, 0);
        // An entry without a username has no profile to open, so that choice is left out while the
        // menu itself still opens.
        auto noUser = startTask(showMemberMenu(&w.window, ligaRow(5, QString(), 10), remove, [&] { ++viewed; }));
        QTRY_COMPARE(openRoutes(&w.window).size(), 1);
        QVERIFY(!firstNamed(openRoutes(&w.window).front(), QStringLiteral("Ver perfil")));
        openRoutes(&w.window).front()->close();
        QTRY_VERIFY(noUser.finished());
    }

    void ladderMarksTiers()
    {
        LigaWindow w(1000);
        int picked = -1;
        // The tier given, 3, differs from the student's own tier in the summary, 1. There must
        // still be a single mark for the student.
        auto done = startTask(showLigaLadder(&w.window, [&](int t) { picked = t; }, 3, ligaSummary(1)));
        QTRY_COMPARE(openRoutes(&w.window).size(), 1);
        ui::ModalRoute *route = openRoutes(&w.window).front();
        QCOMPARE(route->findChildren<QLabel *>(QStringLiteral("liga-ladder-you")).size(), 1);
        press(pressableNamed(route, QStringLiteral("Liga Diamante")));
        QTRY_VERIFY(done.finished());
        // The callback gets the tier's index and the ladder closes itself; index 4 is the tier
        // pressed by name above.
        QCOMPARE(picked, 4);
        // With no summary the student's tier is unknown, so no rung may carry the mark.
        auto none = startTask(showLigaLadder(&w.window, [](int) {}, 0, std::nullopt));
        QTRY_COMPARE(openRoutes(&w.window).size(), 1);
        QVERIFY(openRoutes(&w.window).front()->findChildren<QLabel *>(QStringLiteral("liga-ladder-you")).isEmpty());
        openRoutes(&w.window).front()->close();
        QTRY_VERIFY(none.finished());
    }

    void statePickerOnBothSides()
    {
        LigaWindow narrow(699);
        // The picked state is SP and the student's own is MG. Pressing "Meu estado" must return
        // MG, so the two arguments cannot be swapped unnoticed.
        auto sheet = startTask(showLigaStatePicker(&narrow.window, QStringLiteral("SP"), QStringLiteral("MG")));
        QTRY_COMPARE(openRoutes(&narrow.window).size(), 1);
        QVERIFY(qobject_cast<ui::SheetRoute *>(openRoutes(&narrow.window).front()));
        press(pressableNamed(openRoutes(&narrow.window).front(), QStringLiteral("Meu estado")));
        QTRY_VERIFY(sheet.finished());
        QCOMPARE(sheet.value(), std::optional<QString>(QStringLiteral("MG")));
        LigaWindow wide(700);
        // Neither a picked state nor an own one is given. The picker must still open, and closing
        // it returns nothing, which the caller can tell from a choice.
        auto dialog = startTask(showLigaStatePicker(&wide.window, std::nullopt, std::nullopt));
        QTRY_COMPARE(openRoutes(&wide.window).size(), 1);
        QVERIFY(!qobject_cast<ui::SheetRoute *>(openRoutes(&wide.window).front()));
        openRoutes(&wide.window).front()->close();
        QTRY_VERIFY(dialog.finished());
        QVERIFY(!dialog.value().has_value());
    }
};

#include "tst_liga_views.moc"
KELVRA_TEST_CLASS(TestLigaViews)
