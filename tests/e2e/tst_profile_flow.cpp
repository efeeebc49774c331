// A new account on a freshly seeded data file: it follows a seeded student, pins an emblem
// through the settings patch, saves a bio, and both showcases are read back the way the
// other side sees them. A student opened from the league board and followed shows under
// "Seguindo" on the league page at once, even when that board was read before. A seeded
// student's page shows a year of activity and the chart against the viewer.

#include "core/supabase/supabase_backend.h"
#include "features/pages/liga/liga_controller.h"
#include "features/user/profile/controllers/profile_controller.h"
#include "features/user/profile/layout/profile_layout.h"
#include "features/user/profile/widgets/activity/profile_activity_heatmap.h"
#include "features/user/profile/widgets/activity/profile_xp_chart.h"
#include "platform/async/clock.h"
#include "features/user/profile/services/profile_page_service.h"
#include "features/user/profile/services/profile_showcase_service.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/rpc_calls.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;

namespace {

bool describeStudent(LocalSession &session, const QString &username, const QString &name)
{
    return session.setProfileColumns(Json{{"username", username}, {"name", name}, {"birth_month", 5}, {"birth_year", 2000},
                                          {"state_code", "MG"}, {"state", "Minas Gerais"}, {"onboarding_completed", true}});
}

} // namespace

class TestProfileFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_session.useDataFile(m_dir.filePath(QStringLiteral("local_backend.sqlite3")));
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    }
    void cleanup() { m_session.stop(); }

    void followPinSaveAndReadBothSides()
    {
        ProfilePageService &pages = ProfilePageService::instance();
        ProfileShowcaseService &showcases = ProfileShowcaseService::instance();
        const QString me = m_session.signUp(LocalSession::email("perfil"));
        QVERIFY(!me.isEmpty() && describeStudent(m_session, QStringLiteral("perfil_novo"), QStringLiteral("Paula Nova")));

        // A seeded student, as a visitor sees her.
        KELVRA_AWAIT(seeded, showcases.load(QStringLiteral("Ana_Silva")));
        QVERIFY(seeded.value() && !seeded.value()->isOwner);
        QVERIFY(!seeded.value()->missions);
        QVERIFY(seeded.value()->identity.bio && !seeded.value()->identity.bio->isEmpty());
        const QString seededId = seeded.value()->identity.userId;
        const qint64 followersBefore = seeded.value()->identity.followers;
        KELVRA_AWAIT(followed, pages.followUser(seededId));
        QVERIFY(followed.value());

        // An emblem of one's own, pinned through the patch; then a bio.
        QCOMPARE(m_session.control(QStringLiteral("league_xp"), Json{{"user_id", me}, {"amount", 30}}), 200);
        // The check unlocks the level's emblem, unless a read of the catalogue in the
        // background (which holds reached targets) came first: the catalogue names it then.
        (void)kelvra::test::callRpc(QStringLiteral("trigger_achievement_check"),
                                    Json{{"p_trigger_type", "level_reached"}, {"p_value", 2}});
        QString emblem;
        for (const Json &row : kelvra::test::callRpc(QStringLiteral("get_achievements_with_progress"), Json::object()))
            if (emblem.isEmpty() && row.value("is_unlocked", Json(false)) == Json(true))
                emblem = readString(row, "id");
        QVERIFY(!emblem.isEmpty());
        KELVRA_AWAIT(pinned, pages.saveSettingsPatch(Json{{"showcase_achievements", Json::array({emblem})}}));
        QCOMPARE(pinned.value(), std::nullopt);
        KELVRA_AWAIT(settings, pages.getSettings());
        QVERIFY(settings.value());
        QCOMPARE(settings.value()->showcaseAchievements, QStringList{emblem});
        KELVRA_AWAIT(saved, pages.saveProfileEdits(QStringLiteral("Foco na OBMEP deste ano."), std::nullopt, *settings.value()));
        QCOMPARE(saved.value(), std::nullopt);

        // The seeded student's side: one more follower, seen by the student who follows.
        showcases.invalidate(QStringLiteral("ana_silva"));
        KELVRA_AWAIT(after, showcases.load(QStringLiteral("ana_silva")));
        QCOMPARE(after.value()->identity.followers, followersBefore + 1);
        QVERIFY(after.value()->identity.isFollowing);

        // The new student's side, as another account sees it.
        pages.clearCache();
        QVERIFY(m_session.signOut());
        QVERIFY(!m_session.signUp(LocalSession::email("amiga")).isEmpty());
        QVERIFY(describeStudent(m_session, QStringLiteral("amiga_dela"), QStringLiteral("Bruna Amiga")));
        KELVRA_AWAIT(mine, showcases.load(QStringLiteral("perfil_novo")));
        QVERIFY(mine.value() && !mine.value()->isOwner);
        QCOMPARE(mine.value()->identity.bio, std::optional<QString>(QStringLiteral("Foco na OBMEP deste ano.")));
        QCOMPARE(mine.value()->identity.following, qint64(1));
        QVERIFY(mine.value()->achievements);
        QCOMPARE(mine.value()->achievements->showcase.size(), 1);
        QCOMPARE(mine.value()->achievements->showcase.front().id, emblem);
        QVERIFY(mine.value()->achievements->titles.isEmpty()); // the owner's alone
    }

    void followFromTheLeagueBoardShowsUnderFollowing()
    {
        const QString me = m_session.signUp(LocalSession::email("seguidora"));
        QVERIFY(!me.isEmpty() && describeStudent(m_session, QStringLiteral("seguidora_nova"), QStringLiteral("Clara Nova")));
        LigaController liga;
        QTRY_VERIFY(liga.snapshot().board && !liga.snapshot().loading);
        QVERIFY(!liga.snapshot().board->entries.empty());
        const RankingEntry rival = liga.snapshot().board->entries.front();
        const auto followsRival = [&] {
            const LigaSnapshot s = liga.snapshot();
            if (s.scope != LigaScope::amigos || !s.board || s.loading)
                return false;
            for (const RankingEntry &e : s.board->entries)
                if (e.userId == rival.userId)
                    return true;
            return false;
        };
        // The "Seguindo" board is read once before the follow: only the student herself.
        liga.setScope(LigaScope::amigos);
        QTRY_VERIFY(liga.snapshot().board && !liga.snapshot().loading);
        QVERIFY(!followsRival());
        liga.setScope(LigaScope::nacional);

        ProfileController profile;
        KELVRA_AWAIT(opened, profile.loadProfile(rival.username));
        QVERIFY(profile.showcase() && !profile.showcase()->isOwner);
        const qint64 followers = profile.showcase()->identity.followers;
        QVERIFY(!profile.showcase()->identity.isFollowing);
        KELVRA_AWAIT(followed, profile.toggleFollow());
        QCOMPARE(profile.showcase()->identity.followers, followers + 1);
        QVERIFY(profile.showcase()->identity.isFollowing);

        liga.setScope(LigaScope::amigos);
        QTRY_VERIFY(followsRival());

        // And out again after an unfollow.
        KELVRA_AWAIT(unfollowed, profile.toggleFollow());
        QCOMPARE(profile.showcase()->identity.followers, followers);
        liga.setScope(LigaScope::nacional);
        liga.setScope(LigaScope::amigos);
        // The board held shows her until the new read replaces it.
        QTRY_VERIFY(!followsRival());
        QTRY_VERIFY(liga.snapshot().board && !liga.snapshot().loading);
        QVERIFY(!followsRival());
    }

    void seededStudentShowsAYearAndTheChart()
    {
        const QString me = m_session.signUp(LocalSession::email("curiosa"));
        QVERIFY(!me.isEmpty() && describeStudent(m_session, QStringLiteral("curiosa_nova"), QStringLiteral("Duda Nova")));
        // The viewer studied on each of the last six days: enough for the chart against her.
        for (int k = 0; k < 6; ++k) {
            const QString at = Clock::now().addDays(-k).toUTC().toString(Qt::ISODateWithMs);
            QCOMPARE(m_session.control(QStringLiteral("league_xp"), Json{{"user_id", me}, {"amount", 40 + k}, {"at", at}}), 200);
        }
        ProfileController c;
        KELVRA_AWAIT(opened, c.loadProfile(QStringLiteral("lucas_pereira")));
        QVERIFY(c.showcase() && !c.showcase()->isOwner && c.showcase()->heatmap);
        const QList<XpDayPoint> &days = *c.showcase()->heatmap;
        // Active on about nine days in ten over the year.
        QVERIFY(days.size() > 250);
        QVERIFY(days.front().day.daysTo(days.back().day) >= 360);
        QTRY_VERIFY(c.xpComparison().has_value());
        const XpComparisonData &versus = *c.xpComparison();
        QVERIFY(!versus.isSolo && versus.showChart());
        QVERIFY(!versus.theirs.isEmpty() && !versus.mine.isEmpty());

        ProfileLayout layout(&c);
        layout.resize(1440, 900);
        layout.show();
        QTRY_VERIFY(layout.findChild<ProfileActivityHeatmap *>() && layout.findChild<ProfileXpChart *>());
    }

private:
    QTemporaryDir m_dir;
    LocalSession m_session;
};

#include "tst_profile_flow.moc"
KELVRA_TEST_CLASS(TestProfileFlow)
