// The navigation rail in both forms: the streak it shows for each status, the AI entry
// gated by age and guardian controls and following their changes, the compact rail's
// selection disc, and the hover rules of its round buttons.

#include "core/user/guardian/guardian_status_service.h"
#include "core/utils/study_day.h"
#include "features/pages/home/adaptive_navigation.h"
#include "features/pages/home/custom_navigation_rail.h"
#include "features/pages/home/widgets/circle_button.h"
#include "features/pages/home/widgets/compact_destination_stack.h"
#include "features/pages/home/widgets/rail_tile.h"
#include "features/pages/home/widgets/rail_user_section.h"
#include "features/pages/home/widgets/streak_card.h"
#include "platform/async/clock.h"
#include "platform/ui/motion.h"
#include "platform/ui/tooltip.h"
#include "shell_test_support.h"
#include "support/multi_test.h"

#include <QEnterEvent>

using namespace kelvra;

namespace {
// Noon in Brasília on a fixed day.
const QDateTime kNow(QDate(2026, 3, 10), QTime(15, 0), Qt::UTC);

// Delivers a synthetic enter or leave straight to the widget. sendEvent is synchronous, so the
// button's hover state has changed by the time this returns, and the real pointer plays no part.
// The one point (5, 5) stands in for the local, window and global positions alike.
void hover(QWidget *w, bool on)
{
    if (on) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(w, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w, &leave);
    }
}
} // namespace

class TestNavigationRail : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadShellAssets(); }
    void init()
    {
        test::failOnPaintWarnings();
        // With motion reduced, the tests can compare positions, opacities and colors right after a
        // change, without waiting for an animation to end.
        m_motion = std::make_unique<test::ScopedAppReducedMotion>(true);
        // Pinned before any rail is built, because the streak rows count their days back from
        // today and a real clock would move that day under them.
        m_clock = std::make_unique<ScopedFixedClock>(kNow);
        test::holdStudent();
    }
    void cleanup()
    {
        // The window goes first and takes its child rail with it, so no rail is left to react
        // while the shared notifiers are reset, and the fixed clock and reduced motion outlive
        // everything built under them.
        m_window.reset();
        GuardianStatusService::instance().clear();
        test::resetShellWorld();
        m_clock.reset();
        m_motion.reset();
    }

    void streakShowsItsStatus_data();
    void streakShowsItsStatus();
    void streakFollowsTheNotifier();
    void aiEntryFollowsAgeAndGuardian_data();
    void aiEntryFollowsAgeAndGuardian();
    void discSlidesToTheSelectedDestination();
    void hoverGrowsOnlyUnselectedButtons();
    void userBlockShowsTheHeldProfile_data();
    void userBlockShowsTheHeldProfile();

private:
    // Builds a rail in a window of its own and shows it. The window owns the rail, so the returned
    // pointer lasts until cleanup or the next call, which replaces m_window. The user is fixed
    // here, so a rail built this way says nothing about the profile held by the guard.
    CustomNavigationRail *showRail(bool expanded, int current = 0, std::function<void(int)> onSelected = {})
    {
        m_window = test::windowOf({expanded ? 260 : 92, 900});
        auto *rail = new CustomNavigationRail({.items = AdaptiveNavigation::navigationItems(), .currentIndex = current,
                                               .expanded = expanded,
                                               .user = {QStringLiteral("u-1"), QStringLiteral("Ana Souza"), QStringLiteral("ana")},
                                               .onDestinationSelected = std::move(onSelected)},
                                              m_window.get());
        // Keeps the width the rail chose for its form and sets only the height.
        rail->setGeometry(0, 0, rail->width(), 900);
        test::showAndWait(m_window.get());
        return rail;
    }

    std::unique_ptr<test::ScopedAppReducedMotion> m_motion;
    std::unique_ptr<ScopedFixedClock> m_clock;
    std::unique_ptr<QWidget> m_window;
};

void TestNavigationRail::streakShowsItsStatus_data()
{
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<int>("streak");     // -1: no streak data
    QTest::addColumn<int>("daysAgo");    // last activity, in study days before today
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QColor>("color");
    // Both forms get the same five cases, so a text or color that differs between the card and the
    // round button fails in one form only.
    for (const bool expanded : {true, false}) {
        const char *form = expanded ? "expanded" : "compact";
        QTest::addRow("%s: 1 today", form) << expanded << 1 << 0 << "1 dia de ofensiva" << QColor(0xFFECC855);
        QTest::addRow("%s: 5 today", form) << expanded << 5 << 0 << "5 dias de ofensiva" << QColor(0xFFECC855);
        // A streak last fed yesterday is still alive but not yet earned today: the prompt replaces
        // the count, in a lighter grey than a lost one.
        QTest::addRow("%s: 4 yesterday", form) << expanded << 4 << 1 << "Responda uma questão pra manter."
                                               << QColor(0xFFB0B0B0);
        // Two study days without activity lose the streak, whatever count is stored: the 9 is not
        // shown, and the row expects the same text and color as no data at all.
        QTest::addRow("%s: 9 two days ago", form) << expanded << 9 << 2 << "Comece hoje. Sua ofensiva tá zerada."
                                                  << QColor(0xFF808080);
        QTest::addRow("%s: no data", form) << expanded << -1 << 0 << "Comece hoje. Sua ofensiva tá zerada."
                                           << QColor(0xFF808080);
    }
}

void TestNavigationRail::streakShowsItsStatus()
{
    QFETCH(bool, expanded);
    QFETCH(int, streak);
    QFETCH(int, daysAgo);
    QFETCH(QString, subtitle);
    QFETCH(QColor, color);
    // The no-data row sets nothing, so it relies on the notifier being empty when the test starts.
    // The other rows set the value before the rail exists, which tests the first reading rather
    // than an update.
    if (streak >= 0) {
        // 08:00 in Brasília on the chosen study day.
        const QDate day = StudyDay::today().addDays(-daysAgo);
        // 11:00 UTC is 08:00 in Brasília, three hours behind. With today on 10 March, daysAgo 2
        // gives 8 March at 11:00 UTC.
        StreakNotifier::instance().setValue(
            StreakData{.currentStreak = streak, .lastActivityDate = QDateTime(day, QTime(11, 0), Qt::UTC), .fetchedAt = kNow});
    }
    CustomNavigationRail *rail = showRail(expanded);
    if (expanded) {
        QVERIFY(rail->streakCard());
        QCOMPARE(rail->streakCard()->subtitleShown(), subtitle);
        QCOMPARE(rail->streakCard()->presentation().color, color);
        QVERIFY(!rail->streakButton());
    } else {
        CircleButton *button = rail->streakButton();
        QVERIFY(button);
        // The round button has no room for the sentence, so it is carried by the accessible name
        // and the tooltip, both with the same prefix.
        QCOMPARE(button->accessibleName(), QStringLiteral("Ofensiva: ") + subtitle);
        QCOMPARE(ui::Tooltip::of(button)->text(), QStringLiteral("Ofensiva: ") + subtitle);
        QCOMPARE(button->contentColor(), color);
        // Not a button: no tap action, the default cursor.
        QVERIFY(!button->tappable());
        QCOMPARE(button->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!rail->streakCard());
    }
}

// Changes the value under a rail already on screen. The comparisons follow each setValue directly,
// so the rail has to update within that call.
void TestNavigationRail::streakFollowsTheNotifier()
{
    CustomNavigationRail *rail = showRail(true);
    QCOMPARE(rail->streakCard()->subtitleShown(), QStringLiteral("Comece hoje. Sua ofensiva tá zerada."));
    StreakNotifier::instance().setValue(StreakData{.currentStreak = 3, .lastActivityDate = kNow, .fetchedAt = kNow});
    QCOMPARE(rail->streakCard()->subtitleShown(), QStringLiteral("3 dias de ofensiva"));
    // Switching form replaces the card with the button, so the button is asked for only now. It
    // must start from the value already held, as no new notification comes after the switch.
    rail->setExpanded(false);
    QCOMPARE(rail->streakButton()->accessibleName(), QStringLiteral("Ofensiva: 3 dias de ofensiva"));
    StreakNotifier::instance().setValue(std::nullopt);
    QCOMPARE(rail->streakButton()->accessibleName(), QStringLiteral("Ofensiva: Comece hoje. Sua ofensiva tá zerada."));
}

void TestNavigationRail::aiEntryFollowsAgeAndGuardian_data()
{
    QTest::addColumn<bool>("expanded");
    for (const bool expanded : {true, false})
        QTest::newRow(expanded ? "expanded" : "compact") << expanded;
}

void TestNavigationRail::aiEntryFollowsAgeAndGuardian()
{
    QFETCH(bool, expanded);
    // Asks the rail again on each call, since the entry comes and goes with the age and an earlier
    // pointer could be stale. The casts give both branches one common type.
    const auto entry = [expanded](CustomNavigationRail *rail) -> QWidget * {
        return expanded ? static_cast<QWidget *>(rail->aiTile()) : static_cast<QWidget *>(rail->aiButton());
    };
    AgeNotifier::instance().update(AgeBracket::under14);
    CustomNavigationRail *rail = showRail(expanded);
    QVERIFY(!rail->aiEntryShown());
    QVERIFY(!entry(rail));
    // Measured while the entry is absent, as the reference for the check below. The compact form
    // makes no use of it.
    const int streakTopWithout = expanded ? rail->streakCard()->mapTo(rail, QPoint()).y() : 0;

    AgeNotifier::instance().update(AgeBracket::adult);
    QVERIFY(rail->aiEntryShown());
    QVERIFY(entry(rail));
    QCOMPARE(entry(rail)->accessibleName(), QStringLiteral("Kelvra AI"));
    if (expanded) {
        // The entry with its divider takes room only while it is shown.
        QTRY_VERIFY(rail->streakCard()->isVisible());
        // The card's top is the same with and without the entry, and the entry sits above it, so
        // showing the entry must not push the streak down.
        QCOMPARE(rail->streakCard()->mapTo(rail, QPoint()).y(), streakTopWithout);
        QVERIFY(rail->aiTile()->mapTo(rail, QPoint()).y() < streakTopWithout);
    }

    // Without a guardian status a 14-15 student has the locked controls: no AI.
    AgeNotifier::instance().update(AgeBracket::age14to15);
    QVERIFY(!rail->aiEntryShown());
    QVERIFY(!entry(rail));
    // A guardian status change re-reads the rule too.
    AgeNotifier::instance().update(AgeBracket::adult);
    QVERIFY(entry(rail));
    // An adult needs no guardian status: clearing it leaves the entry shown, unlike for the 14-15
    // student above.
    GuardianStatusService::instance().clear();
    QVERIFY(rail->aiEntryShown());
}

void TestNavigationRail::discSlidesToTheSelectedDestination()
{
    test::unlockDebug();
    QList<int> chosen;
    CustomNavigationRail *rail = showRail(false, 0, [&](int i) { chosen << i; });
    CompactDestinationStack *stack = rail->destinationStack();
    // Slots are 52 high: five of them make 260. The disc sits 4 below the top of its slot, so
    // index 0 gives 4 and index 4 gives 4 × 52 + 4 = 212.
    QCOMPARE(stack->slotsRect().height(), 260);
    QCOMPARE(stack->discTop(), 4.0);
    test::clickWidget(stack->buttons().at(4));
    // The click reports the index through the callback, which here only records it. The test then
    // acts as the rail's owner and sets the current index itself.
    QCOMPARE(chosen, QList<int>{4});
    rail->setCurrentIndex(4);
    QCOMPARE(stack->discTop(), 212.0);
    QVERIFY(stack->buttons().at(4)->isSelected());
    QVERIFY(!stack->buttons().at(0)->isSelected());
    QCOMPARE(stack->discOpacity(), 1.0);
    // No destination carries the index: the disc goes to the top and fades out.
    rail->setCurrentIndex(9);
    QCOMPARE(stack->discTop(), 4.0);
    QCOMPARE(stack->discOpacity(), 0.0);
}

void TestNavigationRail::hoverGrowsOnlyUnselectedButtons()
{
    CustomNavigationRail *rail = showRail(false, 1);
    CircleButton *selected = rail->destinationStack()->buttons().at(1);
    CircleButton *other = rail->destinationStack()->buttons().at(2);
    hover(selected, true);
    // The selected button keeps its size and its dark content under the pointer. The scale read is
    // the one the button is heading for, not a frame of an animation.
    QCOMPARE(selected->targetScale(), 1.0);
    QCOMPARE(selected->contentColor(), QColor(0xFF1A1A1A));
    hover(other, true);
    QCOMPARE(other->targetScale(), 1.08);
    QCOMPARE(other->contentColor(), QColor(Qt::white));
    hover(other, false);
    // Leaving must undo both effects, the growth and the white content.
    QCOMPARE(other->targetScale(), 1.0);
    QCOMPARE(other->contentColor(), QColor(0xFFB0B0B0));
}

void TestNavigationRail::userBlockShowsTheHeldProfile_data()
{
    QTest::addColumn<bool>("profile");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("username");
    QTest::newRow("held") << true << "Ana Souza" << "@ana";
    // Without a profile the name is empty and the username is reduced to its bare "@" prefix.
    QTest::newRow("none") << false << "" << "@";
}

void TestNavigationRail::userBlockShowsTheHeldProfile()
{
    QFETCH(bool, profile);
    QFETCH(QString, name);
    QFETCH(QString, username);
    // Replaces the student held by init, and has to come before the shell is built so that the
    // first display is what gets compared.
    test::holdStudent(profile ? std::optional(test::student()) : std::nullopt);
    m_window = test::windowOf({1440, 900});
    // The whole shell is used because showRail passes a fixed user, which would show Ana with or
    // without a held profile.
    auto *shell = new MainNavigationScreen(0, m_window.get());
    shell->resize(1440, 900);
    test::showAndWait(m_window.get());
    RailUserSection *user = shell->findChild<RailUserSection *>();
    QVERIFY(user);
    QCOMPARE(user->nameShown(), name);
    QCOMPARE(user->usernameShown(), username);
    // The guard's next notification reaches the rail.
    test::holdStudent(test::student(QStringLiteral("Bia Lima"), QStringLiteral("bia")));
    // Read through the same pointer as before: the section is updated in place, and a rail that
    // rebuilt it on each notification would leave this pointer dangling.
    QCOMPARE(user->nameShown(), QStringLiteral("Bia Lima"));
    QCOMPARE(user->usernameShown(), QStringLiteral("@bia"));
}

#include "tst_navigation_rail.moc"
KELVRA_TEST_CLASS(TestNavigationRail)
