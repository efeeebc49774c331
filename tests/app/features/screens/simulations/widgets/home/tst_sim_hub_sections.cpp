// The hub's second-part blocks on their own: the hero's sentence, the weekly card's
// states, the ends label on a fixed clock, the ranking's time text, the evolution bars'
// order (an intransitive comparison sorted the same way every run), slots and heights,
// the invite card's texts, the mode routes and the AI button on and off.

#include "core/user/age/age_notifier.h"
#include "core/user/guardian/ai_access.h"
#include "core/utils/responsive.h"
#include "features/screens/simulations/models/individual_stats.h"
#include "features/screens/simulations/models/room_invite.h"
#include "features/screens/simulations/models/weekly_challenges.h"
#include "features/screens/simulations/widgets/home/sim_evolution_panel.h"
#include "features/screens/simulations/widgets/home/sim_hub_hero.h"
#include "features/screens/simulations/widgets/home/sim_invite_card.h"
#include "features/screens/simulations/widgets/home/sim_mode_shortcuts.h"
#include "features/screens/simulations/widgets/home/sim_stats_cluster.h"
#include "features/screens/simulations/widgets/home/sim_tappable.h"
#include "features/screens/simulations/widgets/home/sim_weekly_section.h"
#include "features/screens/simulations/widgets/weekly/weekly_ranking_sheet.h"
#include "core/widgets/skeleton_box.h"
#include "platform/json/json.h"
#include "support/multi_test.h"

#include "platform/async/clock.h"

#include <QTest>
#include <random>

using namespace kelvra;

namespace {

// One phone-sized scale serves every widget built here, the desktop hero and the cluster included,
// so the class under construction picks the layout and this width does not.
const Responsive kHubPhone = Responsive::forWidth(390);

// The average is fixed at 72 and every field not set here keeps its default. Tests that need
// another score or a history write to the returned object before they build a widget from it.
std::shared_ptr<IndividualStats> hubStats(qint64 total, qint64 streak, bool thisWeek)
{
    auto s = std::make_shared<IndividualStats>();
    s->summary.totalSimulations = total;
    s->summary.avgScore = 72;
    s->weekStreak.current = streak;
    s->weekStreak.thisWeek = thisWeek;
    return s;
}

// The title is built from the id, so a point "a" shows up as "Simulado a" in the bars' tooltip.
// Passing std::nullopt for the time makes an untimed point, which the ordering test depends on.
ScoreHistoryPoint hubPoint(const QString &id, qint64 score, std::optional<QDateTime> at)
{
    ScoreHistoryPoint p;
    p.id = id;
    p.title = QStringLiteral("Simulado ") + id;
    p.scorePct = score;
    p.completedAt = at;
    return p;
}

// Noon UTC on a day of December 2026. The day has to be 1 to 31, since anything else makes an
// invalid QDate; a higher day is always a later point.
QDateTime hubAt(int day)
{
    return QDateTime(QDate(2026, 12, day), QTime(12, 0), Qt::UTC);
}

// Reduces points to their ids so that an order can be compared as one list and a failure points at
// the ids that differ.
QStringList hubIds(const QList<ScoreHistoryPoint> &points)
{
    QStringList ids;
    for (const ScoreHistoryPoint &p : points)
        ids << p.id;
    return ids;
}

// The search is recursive and follows the order of child objects, not their place on screen. Lists
// compared with this result therefore break when the tappables are created in another order, even
// if the layout looks the same.
QList<QString> hubTapNames(QWidget *root)
{
    QList<QString> names;
    for (SimTappable *t : root->findChildren<SimTappable *>())
        names << t->accessibleName();
    return names;
}

} // namespace

// Qt Test runs the private slots in order of declaration, and a slot named X_data feeds its rows
// to X. Widgets are built on the stack and never shown, so the checks read accessible names,
// object names and accessors instead of pixels.
class TestSimHubSections : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and after each data row, also when one fails or
    // skips. The age bracket lives in a process-wide singleton, so without the reset the bracket
    // set by the AI test would leak into the tests that follow.
    void cleanup() { AgeNotifier::instance().reset(); }

    // Each column name and type must match a QFETCH in the test below. The rows walk the choices
    // in turn: no statistics, no simulation yet, then the mix of streak length and whether this
    // week is done.
    void heroLineFirstMatch_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("streak");
        QTest::addColumn<bool>("thisWeek");
        QTest::addColumn<bool>("noStats");
        QTest::addColumn<QString>("line");
        // Two rows share this sentence: statistics still loading and a total of zero must read the
        // same, so the hero's text does not jump for a new user once loading ends.
        const QString first = QStringLiteral("Prova cronometrada, sozinho ou contra a galera. O primeiro já mostra onde você trava.");
        QTest::newRow("loading") << 0 << 0 << false << true << first;
        // A streak with no simulation still reads as a first time.
        QTest::newRow("no simulation") << 0 << 3 << true << false << first;
        // A streak of 1 gets a sentence without a number, whereas the rows with 3 and 4 weeks put
        // the count at the front.
        QTest::newRow("one week, done") << 1 << 1 << true << false << QStringLiteral("Simulado da semana feito. Quer mais um?");
        QTest::newRow("no streak, not done") << 5 << 0 << false << false
                                             << QStringLiteral("Faz um simulado esta semana e começa uma sequência.");
        QTest::newRow("three, done") << 9 << 3 << true << false << QStringLiteral("3 semanas seguidas fazendo simulado. Bora manter.");
        QTest::newRow("four, not done") << 9 << 4 << false << false
                                        << QStringLiteral("4 semanas seguidas. Faz um esta semana para não perder a sequência.");
    }
    void heroLineFirstMatch()
    {
        QFETCH(int, total);
        QFETCH(int, streak);
        QFETCH(bool, thisWeek);
        QFETCH(bool, noStats);
        QFETCH(QString, line);
        // Built even for the loading row and held in a local, so the raw pointer handed to
        // heroLine stays valid during the call. With noStats set, the other columns have no
        // effect.
        const auto stats = hubStats(total, streak, thisWeek);
        QCOMPARE(heroLine(noStats ? nullptr : stats.get()), line);
    }

    // Colours and the no-data forms of the numbers.
    void statsColoursAndNoData()
    {
        // The score is moved across a limit: 72 is green, 40 still orange and 39 red, so the lower
        // bound of orange is inclusive. QColor built from a QRgb ignores the alpha byte, so only
        // the last six digits of these constants are compared.
        auto stats = hubStats(1, 1, true);
        QCOMPARE(simstats::scoreColor(*stats), QColor(0xFF4CAF50));
        QCOMPARE(simstats::streakColor(*stats), QColor(0xFFFF9600));
        QCOMPARE(simstats::averageText(*stats), QStringLiteral("72%"));
        stats->summary.avgScore = 40;
        QCOMPARE(simstats::scoreColor(*stats), QColor(0xFFFFA726));
        stats->summary.avgScore = 39;
        QCOMPARE(simstats::scoreColor(*stats), QColor(0xFFEF5350));
        // The average in here is still 72, so the dash and the grey can only come from the total
        // of 0. That keeps a leftover average from being shown to someone with no simulation.
        auto fresh = hubStats(0, 0, false);
        QCOMPARE(simstats::averageText(*fresh), QStringLiteral("–"));
        QCOMPARE(simstats::scoreColor(*fresh), QColor(0xFF808080));
        QCOMPARE(simstats::streakColor(*fresh), QColor(0xFF808080));
        // A medal never won is dimmed to 0.3 and its count is grey, while any picture with a
        // count, here 2, is fully opaque.
        SimMiniMedal none(kHubPhone, QStringLiteral("bradges/medal-gold.svg"), 0, 20);
        QCOMPARE(none.pictureOpacity(), 0.3);
        QCOMPARE(none.countColor(), QColor(0xFF808080));
        SimMiniMedal some(kHubPhone, QStringLiteral("bradges/medal-gold.svg"), 2, 20);
        QCOMPARE(some.pictureOpacity(), 1.0);
        // While loading: three placeholders on the desktop, one in the phone row.
        SimStatsCluster cluster(kHubPhone, nullptr);
        QCOMPARE(cluster.findChildren<SkeletonBox *>().size(), 3);
        SimStatsRow row(kHubPhone, nullptr);
        QCOMPARE(row.findChildren<SkeletonBox *>().size(), 1);
    }

    // The AI action is offered only while the AI tutor is allowed, read at each build.
    void aiActionFollowsAccess()
    {
        AgeNotifier::instance().update(AgeBracket::under14);
        // A precondition for the lists below: if the youngest bracket allowed the tutor, the
        // missing AI action would prove nothing. The heroes are built only after the bracket is
        // set, because they read the access while being built.
        QVERIFY(!AiAccess::allowed());
        SimHubHeroMobile phoneWithout(kHubPhone, hubStats(2, 1, true));
        QCOMPARE(hubTapNames(&phoneWithout), (QList<QString>{QStringLiteral("Novo simulado"), QStringLiteral("Código")}));
        // Null statistics are the loading state; both basic actions must already be there, with
        // the desktop's longer name for the code button.
        SimHubHeroDesktop deskWithout(kHubPhone, nullptr);
        QCOMPARE(hubTapNames(&deskWithout), (QList<QString>{QStringLiteral("Novo simulado"), QStringLiteral("Entrar com código")}));
        AgeNotifier::instance().update(AgeBracket::adult);
        // The bracket alone does not decide the access, as guardian rules can still forbid the
        // tutor for an adult. The test then skips instead of failing, after the half without AI
        // has already been checked.
        if (!AiAccess::allowed())
            QSKIP("the guardian rules of this account keep the AI tutor off");
        SimHubHeroMobile phoneWith(kHubPhone, hubStats(2, 1, true));
        QCOMPARE(hubTapNames(&phoneWith),
                 (QList<QString>{QStringLiteral("Novo simulado"), QStringLiteral("Código"), QStringLiteral("Com IA")}));
        SimHubHeroDesktop deskWith(kHubPhone, nullptr);
        QVERIFY(hubTapNames(&deskWith).contains(QStringLiteral("Criar com IA")));
    }

    // The offsets sit on both sides of each full day. For 47 h 59 min, 172740 / 86400 gives 1
    // whole day, and one more minute makes it 2; less than one day reads as today.
    void endsLabelOnAFixedClock_data()
    {
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<QString>("label");
        QTest::newRow("23 h 59 min") << qint64(24 * 3600 - 60) << QStringLiteral("acaba hoje");
        QTest::newRow("24 h") << qint64(24 * 3600) << QStringLiteral("acaba em 1 dia");
        QTest::newRow("47 h 59 min") << qint64(48 * 3600 - 60) << QStringLiteral("acaba em 1 dia");
        QTest::newRow("48 h") << qint64(48 * 3600) << QStringLiteral("acaba em 2 dias");
        QTest::newRow("past") << qint64(-5 * 3600) << QStringLiteral("acaba hoje");
        // Truncated toward zero: a day and a half past still reads as today.
        QTest::newRow("long past") << qint64(-36 * 3600) << QStringLiteral("acaba hoje");
        QTest::newRow("6 days 23 h") << qint64(7 * 24 * 3600 - 3600) << QStringLiteral("acaba em 6 dias");
    }
    // The label counts blocks of 24 hours, not calendar dates. From this moment an end 23 h 59 min
    // away falls on the next local date and must still say today, which a count of midnights would
    // get wrong.
    void endsLabelOnAFixedClock()
    {
        QFETCH(qint64, secondsLeft);
        QFETCH(QString, label);
        // Sunday 23:30 in Brasília, half an hour before midnight.
        const QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-14T02:30:00Z"), Qt::ISODate);
        QCOMPARE(simWeeklyEndsLabel(now.addSecs(secondsLeft), now), label);
        // Without an end time there is no label at all; an empty string comes back in place of a
        // default text.
        QCOMPARE(simWeeklyEndsLabel(std::nullopt, now), QString());
    }

    // Minutes are not folded into hours and seconds are padded to two digits: 125 is 2 × 60 + 5,
    // so "2min 05s", and 999998 is 16666 × 60 + 38. From 999999 upwards the text is empty, so the
    // rows stand right at that limit.
    void rankingTime_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("125") << qint64(125) << QStringLiteral("2min 05s");
        QTest::newRow("0") << qint64(0) << QStringLiteral("0min 00s");
        QTest::newRow("999998") << qint64(999998) << QStringLiteral("16666min 38s");
        QTest::newRow("999999") << qint64(999999) << QString();
        QTest::newRow("above") << qint64(1500000) << QString();
    }
    void rankingTime()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(WeeklyRankingSheet::time(seconds), text);
    }

    // Only ranks 1 to 3 have a colour of their own. Rank 0 must fall to the same grey as rank 4
    // and not to the colour of the first place.
    void rankColours()
    {
        QCOMPARE(WeeklyRankingSheet::rankColor(1), QColor(0xFFECC855));
        QCOMPARE(WeeklyRankingSheet::rankColor(2), QColor(0xFFC0C0C0));
        QCOMPARE(WeeklyRankingSheet::rankColor(3), QColor(0xFFCD7F32));
        QCOMPARE(WeeklyRankingSheet::rankColor(4), QColor(0xFF808080));
        QCOMPARE(WeeklyRankingSheet::rankColor(0), QColor(0xFF808080));
    }

    // (entry status, starting) → middle block, label, action, card tap; and on the card
    // itself which taps are live.
    void weeklyCardStates_data()
    {
        QTest::addColumn<QString>("status"); // empty: no entry
        QTest::addColumn<bool>("starting");
        QTest::addColumn<int>("middle");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("cardTap");
        using S = SimWeeklyCardState;
        // The enum values travel as int because a test column needs a type known to Qt's meta-type
        // system; the test casts the results the same way before comparing.
        const int crowd = int(S::Middle::Crowd);
        const int mine = int(S::Middle::MyResult);
        const int none = int(S::Action::None);
        const int start = int(S::Action::Start);
        const int ranking = int(S::Action::Ranking);
        QTest::newRow("no entry") << QString() << false << crowd << "Fazer o desafio" << start << none;
        QTest::newRow("waiting") << "waiting" << false << crowd << "Fazer o desafio" << start << none;
        // A status the code does not know is treated like no entry, so the challenge can still be
        // started.
        QTest::newRow("unknown status") << "expired" << false << crowd << "Fazer o desafio" << start << none;
        QTest::newRow("in progress") << "in_progress" << false << crowd << "Continuar" << start << none;
        QTest::newRow("completed") << "completed" << false << mine << "Ver ranking" << ranking << ranking;
        // An abandoned attempt leads to the ranking like a completed one and cannot be started
        // again, but it keeps the crowd block since there is no result to show.
        QTest::newRow("abandoned") << "abandoned" << false << crowd << "Ver ranking" << ranking << ranking;
        QTest::newRow("starting") << QString() << true << crowd << "Fazer o desafio" << none << none;
        // Starting switches off the button's action only. The tap on the card survives, so the
        // ranking can still be opened while the spinner runs.
        QTest::newRow("starting, completed") << "completed" << true << mine << "Ver ranking" << none << ranking;
    }
    // Checks the same row twice: first the pure state from SimWeeklyCardState::of, then a real
    // card built from the same challenge, so that a card which ignores its state is caught too.
    void weeklyCardStates()
    {
        QFETCH(QString, status);
        QFETCH(bool, starting);
        QFETCH(int, middle);
        QFETCH(QString, label);
        QFETCH(int, action);
        QFETCH(int, cardTap);
        WeeklyChallenge c;
        c.participants = 5;
        // An empty status leaves the optional entry unset, which is how "no entry" differs from an
        // entry with an odd status. The entry must be assigned before its fields are written.
        if (!status.isEmpty()) {
            c.my = WeeklyMyEntry{};
            c.my->status = status;
            c.my->scorePct = 64;
        }
        const SimWeeklyCardState s = SimWeeklyCardState::of(c, starting);
        QCOMPARE(int(s.middle), middle);
        QCOMPARE(s.label, label);
        QCOMPARE(int(s.action), action);
        QCOMPARE(int(s.cardTap), cardTap);
        QCOMPARE(s.spinner, starting);

        int starts = 0;
        int rankings = 0;
        // The two counters tell the callbacks apart: the first starts the challenge, the second
        // opens the ranking.
        SimWeeklyCard card(kHubPhone, c, starting, [&starts] { ++starts; }, [&rankings] { ++rankings; });
        using S = SimWeeklyCardState;
        QCOMPARE(card.cta()->isTapEnabled(), action != int(S::Action::None));
        QCOMPARE(card.surface()->isTapEnabled(), cardTap != int(S::Action::None));
        // The middle blocks are found by object name and exclude each other, so renaming one of
        // them breaks this check without any change on screen.
        QCOMPARE(card.findChild<QWidget *>(QStringLiteral("WeeklyMyResult")) != nullptr, middle == int(S::Middle::MyResult));
        QCOMPARE(card.findChild<QWidget *>(QStringLiteral("WeeklyCrowd")) != nullptr, middle == int(S::Middle::Crowd));
        // The ranking button is there in every state.
        QVERIFY(card.rankingButton());
        QTest::mouseClick(card.cta(), Qt::LeftButton);
        QCOMPARE(starts, action == int(S::Action::Start) ? 1 : 0);
        // A press on a disabled call to action is a press on the card.
        const int falls = action == int(S::Action::None) ? cardTap : action;
        QCOMPARE(rankings, falls == int(S::Action::Ranking) ? 1 : 0);
    }

    // Only the card of the track being started shows the spinner; the other stays usable.
    void onlyTheStartingTrackSpins()
    {
        // On a fixed clock: the label counts whole days left, one millisecond less is a day less.
        ScopedFixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(12, 0), Qt::UTC));
        WeeklyChallenges all;
        all.endsAt = Clock::now().addDays(2);
        WeeklyChallenge olympiad;
        // Only the second challenge gets a track. The first keeps its default, which the last
        // check of the started list expects to be "olympiad".
        WeeklyChallenge enem;
        enem.track = QStringLiteral("enem");
        all.challenges = {olympiad, enem};
        QStringList started;
        SimWeeklySection section(kHubPhone, all, QStringLiteral("enem"), [&started](WeeklyChallenge c) { started << c.track; });
        const QList<SimWeeklyCard *> cards = section.cards();
        QCOMPARE(cards.size(), 2);
        for (SimWeeklyCard *card : cards) {
            const bool enemCard = card->challenge().isEnem();
            QCOMPARE(card->state().spinner, enemCard);
            QCOMPARE(card->cta()->isTapEnabled(), !enemCard);
            // Both cards are clicked, but the one already starting has a disabled button and no
            // entry to open a ranking for, so only the other track may end up in the list.
            QTest::mouseClick(card->cta(), Qt::LeftButton);
        }
        QCOMPARE(started, QStringList{QStringLiteral("olympiad")});
        QCOMPARE(section.endsLabel(), QStringLiteral("acaba em 2 dias"));
    }

    // The crowd: avatars only for rows with a user id (three at most), else the users
    // icon; and who took part.
    void crowdLine_data()
    {
        // The number of participants and the ranking rows are independent inputs: the text uses
        // the first, the avatars the second.
        QTest::addColumn<int>("participants");
        QTest::addColumn<QStringList>("userIds");
        QTest::addColumn<int>("avatars");
        QTest::addColumn<QString>("text");
        QTest::newRow("nobody") << 0 << QStringList{} << 0 << QStringLiteral("Seja a primeira pessoa a fazer");
        QTest::newRow("one") << 1 << QStringList{QStringLiteral("u1")} << 1 << QStringLiteral("1 pessoa fez");
        QTest::newRow("rows without ids") << 4 << QStringList{QString(), QString()} << 0 << QStringLiteral("4 pessoas fizeram");
        // Five rows, one of them without an id, leave four possible faces; the cap cuts them to
        // three while the text still says 9.
        QTest::newRow("five faces") << 9 << QStringList{"a", "", "b", "c", "d"} << 3 << QStringLiteral("9 pessoas fizeram");
    }
    void crowdLine()
    {
        QFETCH(int, participants);
        QFETCH(QStringList, userIds);
        QFETCH(int, avatars);
        QFETCH(QString, text);
        WeeklyChallenge c;
        c.participants = participants;
        for (const QString &id : userIds) {
            WeeklyRankRow row;
            row.userId = id;
            c.top << row;
        }
        // The callbacks are empty because nothing is clicked here; this test only reads what the
        // card shows.
        SimWeeklyCard card(kHubPhone, c, false, {}, {});
        QCOMPARE(card.findChildren<QWidget *>(QStringLiteral("WeeklyCrowdAvatar")).size(), avatars);
        // The icon stands in for the avatars and never beside them, so it must exist exactly when
        // there are none.
        QCOMPARE(card.findChild<QWidget *>(QStringLiteral("WeeklyCrowdIcon")) != nullptr, avatars == 0);
        QCOMPARE(card.findChild<QWidget *>(QStringLiteral("WeeklyCrowdText"))->accessibleName(), text);
    }

    // A completed attempt without a rank shows only the percentage; no score reads 0 %.
    void myResultWithoutRank()
    {
        WeeklyChallenge c;
        c.my = WeeklyMyEntry{};
        c.my->status = QStringLiteral("completed");
        SimWeeklyCard card(kHubPhone, c, false, {}, {});
        QCOMPARE(card.findChild<QWidget *>(QStringLiteral("WeeklyScore"))->accessibleName(), QStringLiteral("0%"));
        QVERIFY(!card.findChild<QWidget *>(QStringLiteral("WeeklyRank")));
        // Changing the challenge does not touch the card already built above, so a second one is
        // made. The rank is shown against the number of participants, 3 of 12.
        c.my->rank = 3;
        c.participants = 12;
        SimWeeklyCard ranked(kHubPhone, c, false, {}, {});
        QCOMPARE(ranked.findChild<QWidget *>(QStringLiteral("WeeklyRank"))->accessibleName(), QStringLiteral("3º de 12"));
    }

    // The track wins over the name: an ENEM challenge keeps its blue even when it carries an
    // olympiad name. A name in lower case with dots still gets its own colour, and a missing name
    // takes the default purple.
    void weeklyAccent()
    {
        WeeklyChallenge enem;
        enem.track = QStringLiteral("enem");
        enem.olympiadName = QStringLiteral("OBMEP");
        QCOMPARE(simWeeklyAccent(enem), QColor(0xFF29B6F6));
        WeeklyChallenge obmep;
        obmep.olympiadName = QStringLiteral("o.b.m.e.p");
        QCOMPARE(simWeeklyAccent(obmep), QColor(0xFFB57BD6));
        WeeklyChallenge unnamed;
        QCOMPARE(simWeeklyAccent(unnamed), QColor(0xFF8B45A3));
    }

    // Points without a time are equal to every other, so the comparison is not
    // transitive; the order must still be the same for every starting order of equal
    // input, and timed points keep their relative order.
    void evolutionOrderIsStable()
    {
        // Tracing it: x ties with c and stays, a meets x first and ties, so it never gets past to
        // c, and b stops at y in the same way. The output equals the input. Handing such a
        // comparison to std::sort would be undefined behaviour, since it needs a strict weak
        // ordering.
        const QList<ScoreHistoryPoint> input{hubPoint("c", 30, hubAt(3)), hubPoint("x", 50, std::nullopt), hubPoint("a", 10, hubAt(1)),
                                             hubPoint("y", 60, std::nullopt), hubPoint("b", 20, hubAt(2))};
        const QStringList first = hubIds(simEvolutionPoints(input));
        for (int run = 0; run < 50; ++run)
            QCOMPARE(hubIds(simEvolutionPoints(input)), first);
        // Insertion with "strictly earlier": a moves before c only while no untimed point
        // stands between them.
        QCOMPARE(first, (QStringList{"c", "x", "a", "y", "b"}));
        // All timed: oldest first, whatever the input order.
        QList<ScoreHistoryPoint> timed;
        for (int d = 1; d <= 12; ++d)
            timed << hubPoint(QString::number(d), d * 5, hubAt(d));
        // The fixed seed makes a failure repeatable. The exact permutation can differ between
        // standard libraries, which is harmless because distinct times allow only one sorted
        // result.
        std::mt19937 rng(7);
        std::shuffle(timed.begin(), timed.end(), rng);
        const QList<ScoreHistoryPoint> kept = simEvolutionPoints(timed);
        // Twelve points go in and ten come out. The cut has to happen after sorting and at the old
        // end, so days 1 and 2 drop out whatever place the shuffle gave them.
        QCOMPARE(kept.size(), 10);
        QCOMPARE(hubIds(kept), (QStringList{"3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    }

    void evolutionSlotsAndHeights()
    {
        QList<ScoreHistoryPoint> three{hubPoint("a", 0, hubAt(1)), hubPoint("b", 100, hubAt(2)), hubPoint("c", 150, hubAt(3))};
        SimEvolutionBars bars(three);
        // Few points still reserve six slots, so three bars are not stretched over the full width;
        // twelve points further down stop at ten slots.
        QCOMPARE(bars.slotCount(), 6);
        // The width is six slots of 30 plus five gaps of 6, 210 in all. The third slot then ends
        // at 3 × 30 + 2 × 6 = 102, just short of the middle at 105.
        bars.resize(6 * 30 + 5 * 6, SimEvolutionBars::kHeight);
        // Three bars in the left half: the third slot ends before the middle.
        QVERIFY(bars.slotRect(2).right() < bars.width() / 2.0);
        // A score of 0 keeps a stub of 4 % of the full height, 3.84, so the bar remains visible.
        // Above that the height is linear, 50 giving 48, and scores over 100 are held at 96.
        QCOMPARE(SimEvolutionBars::barHeight(0), 96 * 0.04);
        QCOMPARE(SimEvolutionBars::barHeight(100), 96.0);
        QCOMPARE(SimEvolutionBars::barHeight(150), 96.0);
        QCOMPARE(SimEvolutionBars::barHeight(50), 48.0);
        QCOMPARE(SimEvolutionBars::barColor(0), QColor(0xFFEF5350));
        QCOMPARE(SimEvolutionBars::barColor(40), QColor(0xFFFFA726));
        QCOMPARE(SimEvolutionBars::barColor(70), QColor(0xFF4CAF50));
        QCOMPARE(bars.tooltipFor(0).lines.first().text, QStringLiteral("Simulado a: 0%"));
        QList<ScoreHistoryPoint> twelve;
        for (int d = 1; d <= 12; ++d)
            twelve << hubPoint(QString::number(d), 50, hubAt(d));
        SimEvolutionBars many(twelve);
        QCOMPARE(many.slotCount(), 10);
        QCOMPARE(many.points().last().id, QStringLiteral("12"));
    }

    // Goes through the panel's three states: null statistics show the skeleton, statistics without
    // simulations show the empty text, and a history brings the bars.
    void evolutionPanelStates()
    {
        SimEvolutionPanel loading(kHubPhone, nullptr);
        QVERIFY(loading.showsSkeleton());
        QVERIFY(!loading.bars());
        auto empty = hubStats(0, 0, false);
        SimEvolutionPanel none(kHubPhone, empty);
        QVERIFY(none.showsEmpty());
        auto some = hubStats(2, 1, true);
        some->scoreHistory = {hubPoint("a", 40, hubAt(1))};
        SimEvolutionPanel chart(kHubPhone, some);
        QVERIFY(chart.bars());
        QVERIFY(chart.findChild<QWidget *>() != nullptr);
        // The totals of correct answers keep their defaults here, so the overall line has to cope
        // with zero questions and read "0 de 0". The loop looks through every descendant because
        // the line is known only by its accessible name.
        bool zeroOfZero = false;
        for (QWidget *w : chart.findChildren<QWidget *>())
            zeroOfZero = zeroOfZero || w->accessibleName() == QStringLiteral("Acerto geral: 0 de 0");
        QVERIFY(zeroOfZero);
        // New statistics keep the bars, which move to the new scores.
        SimEvolutionBars *kept = chart.bars();
        auto more = hubStats(3, 1, true);
        more->scoreHistory = {hubPoint("a", 40, hubAt(1)), hubPoint("b", 90, hubAt(2))};
        chart.setStats(kHubPhone, more);
        QCOMPARE(chart.bars(), kept);
        QCOMPARE(kept->points().size(), 2);
    }

    void inviteTexts()
    {
        // No sender name is given, so the headline falls back to "Alguém", and the kind decides
        // both the wording and the gold accent.
        const RoomInvite rematch = RoomInvite::fromJson(Json{{"room_id", "r"}, {"code", "ABC123"}, {"kind", "rematch"}});
        QCOMPARE(SimInviteCard::headlineOf(rematch), QStringLiteral("Alguém quer revanche"));
        QCOMPARE(SimInviteCard::accentOf(rematch), QColor(0xFFECC855));
        // One question tests the singular, and 1800 seconds read as "30min"; the copy below with
        // 5400 seconds crosses the hour and reads "1h30".
        const RoomInvite plain = RoomInvite::fromJson(Json{{"room_id", "r"}, {"code", "ABC123"}, {"from_name", "Bia"},
                                                           {"question_count", 1}, {"duration_seconds", 1800},
                                                           {"members_count", 2}, {"max_members", 4}});
        QCOMPARE(SimInviteCard::headlineOf(plain), QStringLiteral("Bia te chamou para um simulado"));
        QCOMPARE(SimInviteCard::accentOf(plain), QColor(0xFF29B6F6));
        QCOMPARE(SimInviteCard::detailsOf(plain), QStringLiteral("Simulado · 1 questão · 30min · 2/4 na sala"));
        RoomInvite many = plain;
        many.questionCount = 15;
        many.durationSeconds = 5400;
        QCOMPARE(SimInviteCard::detailsOf(many), QStringLiteral("Simulado · 15 questões · 1h30 · 2/4 na sala"));
        // A rematch of a room with an automatic title says its count and time once.
        RoomInvite titled = plain;
        titled.title = QStringLiteral("OBMEP · 5 questões · 30min");
        titled.questionCount = 5;
        QCOMPARE(SimInviteCard::detailsOf(titled), QStringLiteral("OBMEP · 5 questões · 30min · 2/4 na sala"));
        // This title holds the time but not the count, so only the count is added. Each part is
        // looked for separately; dropping both whenever one is found would lose the number of
        // questions.
        titled.title = QStringLiteral("Duelo · OBF · 30min");
        QCOMPARE(SimInviteCard::detailsOf(titled), QStringLiteral("Duelo · OBF · 30min · 5 questões · 2/4 na sala"));
        int opened = 0;
        int dismissed = 0;
        SimInviteCard card(kHubPhone, plain, [&opened] { ++opened; }, [&dismissed] { ++dismissed; });
        QCOMPARE(card.dismissButton()->toolTip(), QStringLiteral("Dispensar convite"));
        // The button sits on a card that can itself be tapped, so the click has to dismiss without
        // also opening the invite.
        QTest::mouseClick(card.dismissButton(), Qt::LeftButton);
        QCOMPARE(dismissed, 1);
        QCOMPARE(opened, 0);
    }

    // The duel is the only mode with solo=false; the others open the same configuration page as
    // solo, and the mode name closes the query.
    void modeRoutes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("location");
        QTest::newRow("classic") << int(SimulationMode::classic) << "/simulations/config?solo=true&type=olympiad&mode=classic";
        QTest::newRow("lightning") << int(SimulationMode::lightning) << "/simulations/config?solo=true&type=olympiad&mode=lightning";
        QTest::newRow("duel") << int(SimulationMode::duel) << "/simulations/config?solo=false&type=olympiad&mode=duel";
        QTest::newRow("official") << int(SimulationMode::official) << "/simulations/config?solo=true&type=olympiad&mode=official";
    }
    void modeRoutes()
    {
        QFETCH(int, mode);
        QFETCH(QString, location);
        QCOMPARE(simModeLocation(SimulationMode(mode)), location);
    }

    // The row is checked by name and order, the strip only by its number of shortcuts, so a change
    // of order in the strip passes unnoticed here.
    void modeCardsInOrder()
    {
        SimModeShortcutsRow row(kHubPhone);
        QCOMPARE(hubTapNames(&row), (QList<QString>{"Clássico", "Relâmpago", "Duelo", "Prova oficial"}));
        SimModeShortcutsStrip strip(kHubPhone);
        QCOMPARE(strip.findChildren<SimTappable *>().size(), 4);
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output must be included after it; without
// that include its meta-object would not be linked in.
KELVRA_TEST_CLASS(TestSimHubSections)
#include "tst_sim_hub_sections.moc"
