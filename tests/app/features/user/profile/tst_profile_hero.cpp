// The showcase hero over a showcase fixture (tests/data/profile/hero_showcase.json, own
// profile) and its variations, own and visitor, on both sides of 700 px, read through what
// the parts name themselves: the buttons, the badges in order, the strip's cells, the
// identity line and the level line, and which action fires with which argument. With
// KELVRA_SNAPSHOT_DIR set, the own and the visitor hero are saved at 390, 1024 and 1440.

#include "core/theme/app_theme.h"
#include "core/user/league/league_skin.h"
#include "core/user/widgets/user_avatar_widget.h"
#include "core/user/widgets/user_name_widget.h"
#include "core/models/emblem_tier.h"
#include "core/widgets/profile_cover/profile_cover_view.h"
#include "features/user/profile/widgets/header/avatar_frame_ring.h"
#include "features/user/profile/widgets/header/showcase_hero.h"
#include "features/user/profile/widgets/header/showcase_hero_parts.h"
#include "platform/async/clock.h"
#include "profile_test_support.h"
#include "profile_view_support.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QTest>
#include <QVBoxLayout>

using namespace kelvra;

namespace {
// Doubles as an expected value: the follow button is filled with it, and it is the title colour
// when there is no title.
const QColor kHeroAccent{0xFF29B6F6};

// The fixture with edits: each is a JSON pointer into the reply and the value it takes
// (null removes the member).
ProfileShowcase heroShowcase(const std::vector<std::pair<const char *, Json>> &edits = {})
{
    // Edits go into this local copy of the reply, so each call starts again from the fixture as
    // stored.
    Json reply = test::profileFixture("hero_showcase");
    // Edits apply in the order given, so a later one can reach into a value that an earlier one
    // has set.
    for (const auto &[pointer, value] : edits) {
        const Json::json_pointer at(pointer);
        // Removing goes through the parent: "/identity/title" erases the key "title" from
        // "/identity". The parent must be an object, because erasing from a JSON null throws,
        // while a key that is already missing is simply left out. A null in the edits thus stands
        // for an absent member, not for one present with the value null.
        if (value.is_null())
            reply[at.parent_pointer()].erase(at.back());
        else
            reply[at] = value;
    }
    // The result is dereferenced unchecked, so the edits must leave a reply that fromJson accepts.
    return *ProfileShowcase::fromJson(reply);
}

// Records the fired actions in order as plain strings, so one comparison checks which fired, how
// often and with what. The lambdas capture this log by address: it must outlive the hero and stay
// where it is, which is why the tests declare it first and pass it by reference.
struct HeroLog {
    QStringList calls;
    // Own and visitor get different sets: avatar and edit for the owner, follow for a visitor. The
    // other actions stay empty, and the hero takes an empty action as a reason to leave out its
    // control or to ignore a tap.
    ShowcaseHeroActions actions(bool own)
    {
        ShowcaseHeroActions a;
        a.followers = [this] { calls << QStringLiteral("followers"); };
        a.following = [this] { calls << QStringLiteral("following"); };
        a.ranking = [this] { calls << QStringLiteral("ranking"); };
        a.olympiad = [this](const OlympiadRef &o) { calls << QStringLiteral("olympiad ") + o.slug; };
        if (own) {
            a.avatar = [this] { calls << QStringLiteral("avatar"); };
            a.edit = [this] { calls << QStringLiteral("edit"); };
        } else {
            a.follow = [this] { calls << QStringLiteral("follow"); };
        }
        return a;
    }
};

// A hero laid out at the width of its side, inside a shown page as a profile places it.
struct HeroUnderTest {
    // The page owns the hero as its child, so the plain pointer beside it is valid only while this
    // page lives. Returning the struct is fine, since both widgets stay where they are on the
    // heap.
    std::unique_ptr<QWidget> page;
    ShowcaseHero *hero = nullptr;
    ShowcaseHero *operator->() const { return hero; }
    ShowcaseHero &operator*() const { return *hero; }
};

HeroUnderTest makeHero(ProfileShowcase showcase, bool wide, HeroLog &log, bool busy = false)
{
    // Read before showcase is moved into the params below; afterwards the moved-from object could
    // no longer be relied on.
    const bool own = showcase.isOwner;
    HeroUnderTest out{std::make_unique<QWidget>(), nullptr};
    // The page goes through show and layout like a visible one, but no window appears.
    out.page->setAttribute(Qt::WA_DontShowOnScreen);
    out.hero = new ShowcaseHero(ShowcaseHeroParams{std::move(showcase), kHeroAccent, wide, busy, log.actions(own)}, out.page.get());
    // wide is passed to the hero explicitly and not worked out from this width, so the two must
    // agree: 1024 lies above the limit of 700 and 390 below it.
    const int width = wide ? 1024 : 390;
    // The page has no layout, so the hero gets its height from heightForWidth and its geometry by
    // hand. Both are set before the show, so that everything is placed when a test reads it.
    out.page->resize(width, out.hero->heightForWidth(width));
    out.hero->setGeometry(out.page->rect());
    test::showAndSettle(out.page.get());
    return out;
}

// Keeps the order in which the hero lists its badges, so comparing the list checks the order as
// well as the names.
QStringList badgeNames(const ShowcaseHero &hero)
{
    QStringList out;
    for (const HeroChip *chip : hero.badges())
        out << chip->accessibleName();
    return out;
}

QStringList cellNames(const ShowcaseHero &hero)
{
    QStringList out;
    for (const HeroStatCell *cell : hero.statCells())
        out << cell->accessibleName();
    return out;
}

// Null when there is no such badge. Some tests rely on that to show absence; those that click the
// result need the badge to be there.
HeroChip *badgeNamed(const ShowcaseHero &hero, const QString &name)
{
    for (HeroChip *chip : hero.badges())
        if (chip->accessibleName() == name)
            return chip;
    return nullptr;
}

// Matches the label without the value, so a cell is found whatever its number: "no SP" finds the
// cell named "#3 no SP".
HeroStatCell *cellLabelled(const ShowcaseHero &hero, const QString &label)
{
    for (HeroStatCell *cell : hero.statCells())
        if (cell->label() == label)
            return cell;
    return nullptr;
}
} // namespace

// Most tests build the hero through makeHero and read it by its parts. Those that look up or
// compare the streak cell fix the clock first, because whether a streak is alive, and in which
// colour, depends on the current day.
class TestProfileHero : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void heroReadsOwnAndVisitorOnBothSides_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QString>("follow");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("levelLine");
        QTest::addColumn<bool>("avatarTaps");
        // The edit action is passed on both sides, yet only the desktop form shows a button for
        // it. On phones the avatar still takes taps, so its own action stays reachable.
        QTest::newRow("own phone") << true << false << QString() << false << true << true;
        QTest::newRow("own desktop") << true << true << QString() << true << true << true;
        QTest::newRow("visitor phone") << false << false << QStringLiteral("Seguir") << false << false << false;
        QTest::newRow("visitor desktop") << false << true << QStringLiteral("Seguir") << false << false << false;
    }
    void heroReadsOwnAndVisitorOnBothSides()
    {
        QFETCH(bool, own);
        QFETCH(bool, wide);
        QFETCH(QString, follow);
        QFETCH(bool, edit);
        QFETCH(bool, levelLine);
        QFETCH(bool, avatarTaps);
        const test::AppMotionScope motion(true);
        const ScopedFixedClock clock(test::profileNow());
        HeroLog log;
        auto hero = makeHero(heroShowcase({{"/is_owner", own}}), wide, log);
        QCOMPARE(hero->isWide(), wide);
        QCOMPARE(hero->nameView()->params().name, QStringLiteral("Ana Souza"));
        QCOMPARE(hero->metaTexts(), (QStringList{QStringLiteral("@ana.souza"), QStringLiteral("São Paulo")}));
        const QString leagueTitle = LeagueSkin::of(LeagueTier::ouro).title; // level 12
        // The title comes first, then the league chip, then the featured olympiads. Level 12 lies
        // in ouro, which supplies both the title and the league name.
        QCOMPARE(badgeNames(*hero), (QStringList{leagueTitle, QStringLiteral("Liga ") + LeagueSkin::of(LeagueTier::ouro).name,
                                                 QStringLiteral("OBMEP"), QStringLiteral("OBF")}));
        QCOMPARE(cellNames(*hero), (QStringList{QStringLiteral("#3 no SP"), QStringLiteral("6 ofensiva"), QStringLiteral("8 seguidores"),
                                                QStringLiteral("5 seguindo")}));
        // A missing button reads as an empty string, which is what the rows for the own profile
        // expect.
        QCOMPARE(hero->followButton() ? hero->followButton()->label() : QString(), follow);
        QCOMPARE(bool(hero->editButton()), edit);
        QCOMPARE(bool(hero->levelLine()), levelLine);
        // The action and the edit badge on the avatar go together: both for the owner, neither for
        // a visitor.
        QCOMPARE(bool(hero->avatar()->avatar()->params().onTap), avatarTaps);
        QCOMPARE(hero->avatar()->avatar()->params().showEditBadge, avatarTaps);
        QCOMPARE(hero->avatar()->params().size, wide ? 144.0 : 96.0);
        QCOMPARE(hero->avatar()->params().frame, AvatarFrame::cometa);
        QCOMPARE(hero->cover()->settings().falloffCenter, wide ? 0.12 : 0.17);
        QCOMPARE(hero->cover()->settings().coverKey, std::optional<QString>(QStringLiteral("orbitas")));
        QVERIFY(hero->bio());
        QCOMPARE(hero->bio()->text(), QStringLiteral("Rumo ao ouro na OBMEP."));
        if (levelLine)
            QCOMPARE(hero->levelLine()->levelText() + QStringLiteral(" · ") + hero->levelLine()->remaining(),
                     QStringLiteral("Nível 12 · 500 XP para o nível 13"));
        if (!wide)
            QCOMPARE(hero->height() - 178 > 0, true);
    }

    void wideFormFrom700()
    {
        QVERIFY(!ShowcaseHero::wideAt(699));
        QVERIFY(ShowcaseHero::wideAt(700));
        const test::AppMotionScope motion(true);
        HeroLog log;
        for (const int width : {699, 700}) {
            // This hero has no parent and is not shown: its parts exist once it is built. It gets
            // the edit action at both widths, so the missing button at 699 is due to the form and
            // not to the actions.
            ShowcaseHero hero(ShowcaseHeroParams{heroShowcase(), kHeroAccent, ShowcaseHero::wideAt(width), false, log.actions(true)});
            QCOMPARE(bool(hero.editButton()), width >= 700); // the phone form has none
            QCOMPARE(hero.avatar()->params().size, width >= 700 ? 144.0 : 96.0);
        }
    }

    void actionsFireWithTheirArguments()
    {
        const test::AppMotionScope motion(true);
        const ScopedFixedClock clock(test::profileNow());
        for (const bool wide : {false, true}) {
            HeroLog log;
            auto own = makeHero(heroShowcase(), wide, log);
            cellLabelled(*own, QStringLiteral("no SP"))->click();
            // The streak cell can be clicked but must add nothing to the log, which the full
            // comparison below would reveal.
            cellLabelled(*own, QStringLiteral("ofensiva"))->click(); // no action
            cellLabelled(*own, QStringLiteral("seguidores"))->click();
            cellLabelled(*own, QStringLiteral("seguindo"))->click();
            // The fixture's slug holds path and query characters on purpose of the comparison
            // below: it must reach the action unchanged, so encoding it is left to whoever builds
            // an address from it.
            badgeNamed(*own, QStringLiteral("OBF"))->click();
            test::tapCentre(own->avatar()->avatar());
            if (own->editButton())
                test::tapCentre(own->editButton());
            // The whole list is compared, so an extra call, a missing one or a wrong order fails.
            // Only the desktop form adds the edit at the end.
            QCOMPARE(log.calls, (QStringList{QStringLiteral("ranking"), QStringLiteral("followers"), QStringLiteral("following"),
                                             QStringLiteral("olympiad obf/../x?y=1"), QStringLiteral("avatar")} +
                                 (wide ? QStringList{QStringLiteral("edit")} : QStringList{})));

            // A second log keeps the visitor's calls apart from the owner's.
            HeroLog visitorLog;
            auto visitor = makeHero(heroShowcase({{"/is_owner", false}}), wide, visitorLog);
            test::tapCentre(visitor->avatar()->avatar());
            test::tapCentre(visitor->followButton());
            // Return and Space trigger the same actions as a tap. The follow action is expected
            // twice, once for the tap and once for the key: the hero does not turn busy or switch
            // its label by itself, since that state comes in through its params.
            QTest::keyClick(visitor->followButton(), Qt::Key_Return);
            QTest::keyClick(cellLabelled(*visitor, QStringLiteral("seguindo")), Qt::Key_Space);
            QTest::keyClick(badgeNamed(*visitor, QStringLiteral("Liga Ouro")), Qt::Key_Space); // no action
            QCOMPARE(visitorLog.calls, (QStringList{QStringLiteral("follow"), QStringLiteral("follow"), QStringLiteral("following")}));
        }
    }

    void followButtonStates_data()
    {
        QTest::addColumn<bool>("following");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("fires");
        // Following decides label and background, busy decides only whether a click fires. The
        // four rows cover each combination, so neither may affect what the other controls.
        QTest::newRow("not following") << false << false << QStringLiteral("Seguir") << kHeroAccent << true;
        QTest::newRow("following") << true << false << QStringLiteral("Seguindo") << QColor(0xFF2E2E2E) << true;
        QTest::newRow("busy") << false << true << QStringLiteral("Seguir") << kHeroAccent << false;
        QTest::newRow("busy while following") << true << true << QStringLiteral("Seguindo") << QColor(0xFF2E2E2E) << false;
    }
    void followButtonStates()
    {
        QFETCH(bool, following);
        QFETCH(bool, busy);
        QFETCH(QString, label);
        QFETCH(QColor, background);
        QFETCH(bool, fires);
        const test::AppMotionScope motion(true);
        for (const bool wide : {false, true}) {
            HeroLog log;
            auto hero = makeHero(heroShowcase({{"/is_owner", false}, {"/identity/is_following", following}}), wide, log, busy);
            HeroPillButton *button = hero->followButton();
            QCOMPARE(button->label(), label);
            QCOMPARE(button->background(), background);
            QCOMPARE(button->isBusy(), busy);
            QCOMPARE(button->isEnabled(), !busy);
            // A busy button is disabled, so this click has to leave the log empty.
            button->click();
            QCOMPARE(log.calls.size(), fires ? 1 : 0);
            if (!wide)
                QCOMPARE(button->width(), hero->width()); // stretched on phones
            else
                QVERIFY(button->width() < 200); // natural width on desktop
        }
    }

    void stripCellsFollowTheirRules_data()
    {
        QTest::addColumn<QVariant>("streak");
        QTest::addColumn<QVariant>("rank");
        QTest::addColumn<qint64>("followers");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QColor>("firstColour");
        const QColor gold(0xFFECC855);
        const QColor white(Qt::white);
        // The rank travels as JSON text inside a QVariant, which leaves the empty QVariant free to
        // mean no rank at all. Only a national rank is given, so the headline reads "no Brasil"
        // instead of the fixture's "no SP".
        const auto rank = [](int pos) {
            return QVariant::fromValue(QString::fromStdString(Json{{"national", {{"pos", pos}, {"of", 1000}}}}.dump()));
        };
        const auto streak = [](int current, const char *day) {
            return QVariant::fromValue(QString::fromStdString(Json{{"current", current}, {"last_activity", day}}.dump()));
        };
        // Rank 3 is the last to be gold and rank 4 the first to be white. This row also checks the
        // singular, "1 seguidor", where the next expects the plural for 0.
        QTest::newRow("rank 3 gold, one follower")
            << streak(6, "2026-03-11") << rank(3) << qint64(1)
            << QStringList{QStringLiteral("#3 no Brasil"), QStringLiteral("6 ofensiva"), QStringLiteral("1 seguidor"), QStringLiteral("5 seguindo")}
            << gold;
        // The last activity was the day before, and the streak still counts.
        QTest::newRow("rank 4 white, none following")
            << streak(2, "2026-03-10") << rank(4) << qint64(0)
            << QStringList{QStringLiteral("#4 no Brasil"), QStringLiteral("2 ofensiva"), QStringLiteral("0 seguidores"), QStringLiteral("5 seguindo")}
            << white;
        // With three days since the last activity the streak has lapsed, so its cell is dropped
        // altogether in spite of the stored count of 9.
        QTest::newRow("dead streak: three cells")
            << streak(9, "2026-03-08") << rank(40) << qint64(2)
            << QStringList{QStringLiteral("#40 no Brasil"), QStringLiteral("2 seguidores"), QStringLiteral("5 seguindo")} << white;
        // A count of 0 hides the streak even with activity today. As the rank is missing too, the
        // followers cell moves to the front, and the first colour checked is its white.
        QTest::newRow("zero streak, no rank: two cells")
            << streak(0, "2026-03-11") << QVariant() << qint64(8)
            << QStringList{QStringLiteral("8 seguidores"), QStringLiteral("5 seguindo")} << white;
    }
    void stripCellsFollowTheirRules()
    {
        QFETCH(QVariant, streak);
        QFETCH(QVariant, rank);
        QFETCH(qint64, followers);
        QFETCH(QStringList, cells);
        QFETCH(QColor, firstColour);
        const test::AppMotionScope motion(true);
        const ScopedFixedClock clock(test::profileNow());
        // An empty QVariant becomes a JSON null, which heroShowcase turns into the removal of the
        // member.
        const auto parse = [](const QVariant &v) { return v.isValid() ? *parseJson(v.toString().toUtf8()) : Json(); };
        HeroLog log;
        auto hero = makeHero(heroShowcase({{"/streak", parse(streak)}, {"/rank", parse(rank)}, {"/identity/followers", followers}}), false, log);
        QCOMPARE(cellNames(*hero), cells);
        // front() needs at least one cell, which holds because the followers and following cells
        // are present in every row.
        QCOMPARE(hero->statCells().front()->colour(), firstColour);
        // Equal columns.
        const auto all = hero->statCells();
        // One pixel of difference is allowed, since a width seldom divides evenly: 390 across four
        // columns would be 97.5 each.
        for (const HeroStatCell *cell : all)
            QVERIFY(std::abs(cell->width() - all.front()->width()) <= 1);
    }

    void statValueShrinksToItsColumnAndNeverGrows()
    {
        HeroStatCell cell(QStringLiteral("#12345"), QStringLiteral("no Brasil"), 0xE373, Qt::white);
        // At 300 there is more room than the value needs, and the scale must stay at 1.0 instead
        // of growing to fill it.
        cell.resize(300, cell.sizeHint().height());
        QCOMPARE(cell.valueScale(), 1.0);
        // At 50 the value has to shrink. The lower bound of 0.2 catches a scale that collapses
        // towards zero. The scale is right after resize alone, without showing the cell.
        cell.resize(50, cell.sizeHint().height());
        QVERIFY(cell.valueScale() < 1.0);
        QVERIFY(cell.valueScale() > 0.2);
    }

    void streakColourTellsWhetherTodayCounted()
    {
        const test::AppMotionScope motion(true);
        const ScopedFixedClock clock(test::profileNow());
        HeroLog log;
        // The fixture's last activity falls on the fixed day, so the flame is in full colour.
        auto today = makeHero(heroShowcase(), false, log);
        QCOMPARE(cellLabelled(*today, QStringLiteral("ofensiva"))->colour(), QColor(0xFFFF9600));
        // With yesterday's activity the cell is still there, as the streak is alive, but it turns
        // grey until today counts.
        auto yesterday = makeHero(heroShowcase({{"/streak/last_activity", "2026-03-10"}}), false, log);
        QCOMPARE(cellLabelled(*yesterday, QStringLiteral("ofensiva"))->colour(), QColor(0xFF808080));
    }

    void rankHeadlineSplitsAtItsFirstSpace_data()
    {
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        // Only the first space splits, so the label keeps its own: "#3 no SP" gives "#3" and "no
        // SP". Without a space the whole text is the value and the label stays empty.
        QTest::newRow("state") << QStringLiteral("#3 no SP") << QStringLiteral("#3") << QStringLiteral("no SP");
        QTest::newRow("country") << QStringLiteral("#40 no Brasil") << QStringLiteral("#40") << QStringLiteral("no Brasil");
        QTest::newRow("no space") << QStringLiteral("#7") << QStringLiteral("#7") << QString();
    }
    void rankHeadlineSplitsAtItsFirstSpace()
    {
        QFETCH(QString, headline);
        QFETCH(QString, value);
        QFETCH(QString, label);
        const auto [v, l] = splitRankHeadline(headline);
        QCOMPARE(v, value);
        QCOMPARE(l, label);
    }

    void levelLineTexts_data()
    {
        QTest::addColumn<qint64>("level");
        QTest::addColumn<qint64>("xp");
        QTest::addColumn<QString>("text");
        // The rows fit a level that ends at 25 times its square: level 12 ends at 25 * 144 = 3600,
        // which leaves 500 from 3100, and level 1 ends at 25.
        QTest::newRow("level 12 at 3100") << qint64(12) << qint64(3100) << QStringLiteral("500 XP para o nível 13");
        QTest::newRow("one XP below the end") << qint64(12) << qint64(3599) << QStringLiteral("1 XP para o nível 13");
        QTest::newRow("exactly the end") << qint64(12) << qint64(3600) << QStringLiteral("Nível completo");
        // Level 3 would end at 225, far below 5000. The text must neither go negative nor name a
        // later level, because the level is taken as given.
        QTest::newRow("past it: the level is not recomputed") << qint64(3) << qint64(5000) << QStringLiteral("Nível completo");
        QTest::newRow("level 1 at 0") << qint64(1) << qint64(0) << QStringLiteral("25 XP para o nível 2");
    }
    void levelLineTexts()
    {
        QFETCH(qint64, level);
        QFETCH(qint64, xp);
        QFETCH(QString, text);
        // The text comes from a static function of level and XP, so it can be checked without
        // building the line.
        QCOMPARE(HeroLevelLine::remainingText(level, xp), text);
        HeroLevelLine line(level, xp, kHeroAccent);
        QCOMPARE(line.levelText(), QStringLiteral("Nível %1").arg(level));
    }

    void badgesFollowTheirRules()
    {
        const test::AppMotionScope motion(true);
        HeroLog log;
        // Own without featured olympiads: "Suas olimpíadas" at the end, opening the editor.
        auto own = makeHero(heroShowcase({{"/olympics/featured", Json::array()}}), false, log);
        QCOMPARE(badgeNames(*own).back(), QStringLiteral("Suas olimpíadas"));
        // This is the phone form, which has no edit button, so the badge is a second way to the
        // edit action.
        badgeNamed(*own, QStringLiteral("Suas olimpíadas"))->click();
        QCOMPARE(log.calls, QStringList{QStringLiteral("edit")});
        // Another student's never; nor the own one without an edit action.
        auto visitor = makeHero(heroShowcase({{"/is_owner", false}, {"/olympics/featured", Json::array()}}), false, log);
        QVERIFY(!badgeNamed(*visitor, QStringLiteral("Suas olimpíadas")));
        // The wide form is used because it would show the edit button, so its absence below can
        // only come from the action that is cleared next.
        ShowcaseHeroParams noEdit{heroShowcase({{"/olympics/featured", Json::array()}}), kHeroAccent, true, false, log.actions(true)};
        noEdit.actions.edit = {};
        ShowcaseHero withoutEdit(noEdit);
        QVERIFY(!badgeNamed(withoutEdit, QStringLiteral("Suas olimpíadas")));
        QVERIFY(!withoutEdit.editButton());
        // No title: the league chip comes first.
        auto untitled = makeHero(heroShowcase({{"/identity/title", nullptr}}), false, log);
        // Only the title chip is left out: the league chip does not depend on the title, so it
        // moves up to the front.
        QCOMPARE(badgeNames(*untitled).front(), QStringLiteral("Liga ") + LeagueSkin::of(LeagueTier::ouro).name);
        QCOMPARE(badgeNamed(*untitled, QStringLiteral("OBMEP"))->colour(), AppTheme::olympiadAccent(QStringLiteral("OBMEP")));
    }

    void titleColourRule_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("level");
        QTest::addColumn<QColor>("colour");
        // An empty string stands for no title: it becomes a JSON null below and so removes the
        // member.
        QTest::newRow("none: the accent") << QString() << qint64(12) << kHeroAccent;
        // The code "liga" takes its colour from the league tier of the level, so the same title is
        // bronze at 4 and mestre at 50. Other titles go by their own tier number, here 3 for
        // épico, and fall back to gold without one.
        QTest::newRow("liga at 4: bronze") << QStringLiteral(R"({"code": "liga"})") << qint64(4) << LeagueSkin::of(LeagueTier::bronze).primary;
        QTest::newRow("liga at 50: mestre") << QStringLiteral(R"({"code": "liga"})") << qint64(50) << LeagueSkin::of(LeagueTier::mestre).primary;
        QTest::newRow("épico") << QStringLiteral(R"({"code": "x", "label": "Foco", "tier": 3})") << qint64(12) << tierColor(EmblemTier::epico);
        QTest::newRow("no tier: gold") << QStringLiteral(R"({"code": "x", "label": "Foco"})") << qint64(12) << QColor(0xFFECC855);
    }
    void titleColourRule()
    {
        QFETCH(QString, title);
        QFETCH(qint64, level);
        QFETCH(QColor, colour);
        const Json titleJson = title.isEmpty() ? Json() : *parseJson(title.toUtf8());
        // The level is edited together with the title, since the league colour needs both. The
        // rule is a plain function of the identity and the accent, so no hero is built.
        const ProfileShowcase s = heroShowcase({{"/identity/title", titleJson}, {"/identity/level", level}});
        QCOMPARE(heroTitleColor(s.identity, kHeroAccent), colour);
    }

    void missingNameStateAndBio()
    {
        const test::AppMotionScope motion(true);
        HeroLog log;
        for (const bool wide : {false, true}) {
            // Without a name the handle takes its place and still stands in the identity line. A
            // missing state leaves no gap there, and a missing bio means no bio widget at all
            // instead of an empty one.
            auto hero = makeHero(heroShowcase({{"/identity/name", nullptr}, {"/identity/state", nullptr}, {"/identity/bio", nullptr}}), wide, log);
            QCOMPARE(hero->nameView()->params().name, QStringLiteral("@ana.souza"));
            QCOMPARE(hero->metaTexts(), QStringList{QStringLiteral("@ana.souza")});
            QVERIFY(!hero->bio());
        }
    }

    void desktopBioKeepsTwoLinesPhoneAll()
    {
        const test::AppMotionScope motion(true);
        HeroLog log;
        // Eight sentences of 50 characters, about 400 in all, which is more than two lines even at
        // desktop width.
        const QString longBio = QStringLiteral("Estudo matemática todos os dias depois da escola. ").repeated(8).trimmed();
        auto phone = makeHero(heroShowcase({{"/identity/bio", longBio.toStdString()}}), false, log);
        auto desk = makeHero(heroShowcase({{"/identity/bio", longBio.toStdString()}}), true, log);
        QVERIFY(phone->bio()->linesAt(phone->bio()->width()).size() > 2);
        // The lines are asked for at the width the bio really has, so this is the text as laid
        // out: cut to two lines, the last one ending in an ellipsis.
        const QStringList two = desk->bio()->linesAt(desk->bio()->width());
        QCOMPARE(two.size(), 2);
        QVERIFY(two.back().endsWith(QStringLiteral("…")));
        // The strip has an upper limit of its own, so a wide hero does not stretch its cells
        // across the page.
        QVERIFY(desk->statStrip()->width() <= ShowcaseHero::kStripMaxWidth);
    }

    void snapshots()
    {
        if (!test::snapshotsWanted())
            QSKIP("pictures only with KELVRA_SNAPSHOT_DIR");
        const test::AppMotionScope motion(true);
        const ScopedFixedClock clock(test::profileNow());
        for (const bool own : {true, false}) {
            for (const int width : {390, 1024, 1440}) {
                HeroLog log;
                QWidget page;
                page.setAutoFillBackground(true);
                QPalette palette = page.palette();
                palette.setColor(QPalette::Window, QColor(0xFF1A1A1A));
                page.setPalette(palette);
                auto *column = new QVBoxLayout(&page);
                // The hero gets what the insets leave: 390 - 32 = 358, 1024 - 64 = 960 and 1440 -
                // 64 = 1376. The form is chosen by this inner width and not by the page's, so both
                // calls below subtract the insets.
                const int inset = width < 700 ? 16 : 32;
                column->setContentsMargins(inset, inset, inset, inset);
                auto *hero = new ShowcaseHero(ShowcaseHeroParams{heroShowcase({{"/is_owner", own}}), kHeroAccent, ShowcaseHero::wideAt(width - 2 * inset), false,
                                                                 log.actions(own)});
                // The layout makes the hero a child of the page, which deletes it at the end of
                // each round. The log is declared before the page and so outlives both.
                column->addWidget(hero);
                column->addStretch(1);
                // The height is asked for at the inner width and the top and bottom insets are
                // added back, so the picture ends where the hero does.
                page.resize(width, hero->heightForWidth(width - 2 * inset) + 2 * inset);
                test::showAndSettle(&page);
                test::saveSnapshot(&page, QStringLiteral("hero_%1_%2").arg(own ? QStringLiteral("own") : QStringLiteral("visitor")).arg(width));
            }
        }
    }
};

KELVRA_TEST_CLASS(TestProfileHero)
#include "tst_profile_hero.moc"
