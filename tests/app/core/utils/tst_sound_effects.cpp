/*
 * Runs AudioHelper against fake players that log their orders instead of sounding, to check which
 * switches silence an effect, how stored switches are read, how plays share a player and when the
 * warm-up loads. Players come from the installed FakePlayers factory, and the tests compare its
 * log with what they expect. Around each test the helper is reset and the settings live in a fresh
 * temporary folder, so no switch or player carries over. The last test leaves the fakes aside and
 * looks at the packed sound files.
 */
#include "core/app/app_paths.h"
#include "core/db/app_storage.h"
#include "core/utils/audio_helper.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/system/audio_player.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <map>
#include <memory>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

// What the fake players were asked, in order: "load xp", "play xp", "pause xp", …
struct PlayerLog {
    QStringList events;
    // Counts create() calls, including players whose load fails afterwards.
    int created = 0;
    // Clear this before emitting released.finished(): a woken load looks at the flag again and
    // goes back to waiting while it is still set.
    bool holdLoads = false;  // loads wait until release()
    AsyncNotifier released;
    // Base names such as "level_up", looked up when a load ends rather than when it starts.
    QStringList failing;     // effect files that do not load

    // Matches whole entries, so "play xp" does not count "play xp-winner".
    [[nodiscard]] int count(const QString &event) const { return int(events.count(event)); }
    [[nodiscard]] QStringList loads() const
    {
        QStringList names;
        // Cuts the five characters of "load " off, leaving the file names in the order their loads
        // began.
        for (const QString &e : events) {
            if (e.startsWith(QLatin1String("load ")))
                names << e.mid(5);
        }
        return names;
    }
};

// Writes each order to the shared log under its file's base name, which it learns in load();
// orders given before that would be logged without a name. It holds a reference to the log, so it
// must not outlive the FakePlayers that owns it.
class FakePlayer final : public system::AudioPlayer {
public:
    explicit FakePlayer(PlayerLog &log) : m_log(log) {}
    void setVolume(double) override {}
    // The path is taken by value because the coroutine may suspend and use it afterwards, when a
    // caller's string could be gone.
    QCoro::Task<bool> load(QString path) override
    {
        m_name = QFileInfo(path).completeBaseName();
        // Logged before any waiting, so a held load already shows up in the log.
        m_log.events << QStringLiteral("load ") + m_name;
        // A loop rather than a single wait: after the 5 s timeout, as after a signal, the flag
        // decides whether the load goes on.
        while (m_log.holdLoads)
            (void)co_await waitForSignal(&m_log.released, &AsyncNotifier::finished, 5000ms);
        // The file must really exist, so a wrong path from the helper fails the load even here.
        co_return QFileInfo::exists(path) && !m_log.failing.contains(m_name);
    }
    [[nodiscard]] bool isPlaying() const override { return m_playing; }
    void pause() override
    {
        // Nothing but this ends the playing state: the fake has no end of sound, so an effect once
        // played counts as sounding until it is paused.
        m_playing = false;
        m_log.events << QStringLiteral("pause ") + m_name;
    }
    void rewind() override { m_log.events << QStringLiteral("rewind ") + m_name; }
    void play() override
    {
        m_playing = true;
        m_log.events << QStringLiteral("play ") + m_name;
    }

private:
    PlayerLog &m_log;
    QString m_name;
    bool m_playing = false;
};

class FakePlayers final : public system::AudioPlayers {
public:
    // Shared by all players this factory makes, and open to the tests, which also steer loads
    // through it.
    PlayerLog log;
    std::unique_ptr<system::AudioPlayer> create() override
    {
        ++log.created;
        return std::make_unique<FakePlayer>(log);
    }
};

// The file names of the effects, as the fake log names them.
const std::map<QString, QString> kEffectFiles{{"error", "error"},   {"success", "success"},     {"xp", "xp-winner"},
                                              {"countdown", "countdown"}, {"triumph", "triumph"}, {"levelUp", "level_up"}};

} // namespace

class TestSoundEffects : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppPaths::setDataFolder(test::buildDataPath()); }
    void init()
    {
        // Store and helper are set up afresh before the factory is installed, so each test's log
        // starts empty.
        m_dir = std::make_unique<QTemporaryDir>();
        AppStorage::configure(m_dir->path());
        AudioHelper::resetForTests();
        m_players = std::make_unique<FakePlayers>();
        system::AudioPlayers::install(m_players.get());
    }
    void cleanup()
    {
        // The order matters: the helper is reset while the log its fake players write to still
        // exists, the factory is uninstalled before it is deleted, and the store shuts down before
        // its folder is removed.
        AudioHelper::resetForTests();
        system::AudioPlayers::install(nullptr);
        m_players.reset();
        AppStorage::shutdown();
        m_dir.reset();
    }

    void switchesDecideWhatSounds_data();
    void switchesDecideWhatSounds();
    void previewSoundsWhateverTheSwitches();
    void storedSwitchesAreReadOnce_data();
    void storedSwitchesAreReadOnce();
    void oneFilePlayerPerEffectAndRestarts();
    void warmUpLoadsInOrderAndStops_data();
    void warmUpLoadsInOrderAndStops();
    void everyEffectFileIsPacked();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakePlayers> m_players;
};

void TestSoundEffects::switchesDecideWhatSounds_data()
{
    QTest::addColumn<QString>("switchedOff"); // "master", a group's key, or empty
    QTest::addColumn<QString>("effect");
    QTest::addColumn<bool>("sounds");
    // Players created: 0 shows that a silenced effect does not even get one.
    QTest::addColumn<int>("players");

    QTest::newRow("all on") << QString() << "success" << true << 1;
    QTest::newRow("master off") << "master" << "xp" << false << 0;
    QTest::newRow("feedback off: success") << "config_sound_feedback" << "success" << false << 0;
    QTest::newRow("feedback off: error") << "config_sound_feedback" << "error" << false << 0;
    // The xp effect does not belong to the feedback group, so that switch leaves it alone.
    QTest::newRow("feedback off: xp still") << "config_sound_feedback" << "xp" << true << 1;
    QTest::newRow("reward off: levelUp") << "config_sound_reward" << "levelUp" << false << 0;
    QTest::newRow("countdown off: triumph still") << "config_sound_countdown" << "triumph" << true << 1;
    // An unknown name is ignored without a player or an error.
    QTest::newRow("a name outside the table") << QString() << "fanfarra" << false << 0;
}

void TestSoundEffects::switchesDecideWhatSounds()
{
    QFETCH(QString, switchedOff);
    QFETCH(QString, effect);
    QFETCH(bool, sounds);
    QFETCH(int, players);

    KELVRA_AWAIT(initialised, AudioHelper::init());
    const std::map<QString, SoundGroup> groups{{"config_sound_feedback", SoundGroup::feedback},
                                               {"config_sound_reward", SoundGroup::reward},
                                               {"config_sound_countdown", SoundGroup::countdown}};
    if (switchedOff == QLatin1String("master"))
        AudioHelper::setMasterEnabled(false);
    else if (!switchedOff.isEmpty())
        AudioHelper::setGroupEnabled(groups.at(switchedOff), false);

    KELVRA_AWAIT(played, AudioHelper::play(effect));
    // Effect and file names can differ, as with xp and xp-winner. A name outside the map stands
    // for itself, so the count below finds nothing.
    const QString file = kEffectFiles.contains(effect) ? kEffectFiles.at(effect) : effect;
    QCOMPARE(m_players->log.count(QStringLiteral("play ") + file), sounds ? 1 : 0);
    QCOMPARE(m_players->log.created, players);
    // The switch went to the settings store as well.
    if (!switchedOff.isEmpty()) {
        const QString key = switchedOff == QLatin1String("master") ? QString::fromLatin1(AudioHelper::kMasterKey) : switchedOff;
        // Comparing with an optional also fails when the key is missing, so a switch that was
        // changed in memory alone would be caught.
        QCOMPARE(AppStorage::settings().getBool(key), std::optional<bool>(false));
    }
}

void TestSoundEffects::previewSoundsWhateverTheSwitches()
{
    AudioHelper::setMasterEnabled(false);
    AudioHelper::setGroupEnabled(SoundGroup::feedback, false);
    KELVRA_AWAIT(a, AudioHelper::preview(SoundGroup::feedback));
    KELVRA_AWAIT(b, AudioHelper::preview(SoundGroup::countdown));
    // An ordinary play under the same switches must stay silent, so the count of "play success"
    // below is 1, from the preview, and not 2.
    KELVRA_AWAIT(c, AudioHelper::play(QStringLiteral("success")));
    QCOMPARE(m_players->log.count(QStringLiteral("play success")), 1);
    QCOMPARE(m_players->log.count(QStringLiteral("play countdown")), 1);
}

void TestSoundEffects::storedSwitchesAreReadOnce_data()
{
    // The store's content before the first init; the switches read from it, master first
    // then the groups in order (feedback, reward, achievement, countdown).
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QList<bool>>("expected");

    QTest::newRow("nothing stored: all on") << QVariantMap{} << QList<bool>{true, true, true, true, true};
    // A missing key does not stop the reading: feedback has no value here, yet the reward switch
    // after it is still read as off.
    QTest::newRow("master and reward off")
        << QVariantMap{{"config_sound_effects_enabled", false}, {"config_sound_reward", false}}
        << QList<bool>{false, true, false, true, true};
    // A value of another type stops the reading there: later keys keep their values.
    QTest::newRow("reward of the wrong type")
        << QVariantMap{{"config_sound_feedback", false}, {"config_sound_reward", "no"}, {"config_sound_countdown", false}}
        << QList<bool>{true, false, true, true, true};
    // The master comes first, so a 0 stored as an integer stops everything: the feedback switch
    // stays on although false is stored for it.
    QTest::newRow("master of the wrong type")
        << QVariantMap{{"config_sound_effects_enabled", 0}, {"config_sound_feedback", false}}
        << QList<bool>{true, true, true, true, true};
}

void TestSoundEffects::storedSwitchesAreReadOnce()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QList<bool>, expected);
    SettingsStore &store = AppStorage::settings();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        // The setter is chosen by the value's type, so that the wrong types reach the store as
        // they are and not converted to bool.
        if (it.value().typeId() == QMetaType::Bool)
            store.setBool(it.key(), it.value().toBool());
        else if (it.value().typeId() == QMetaType::QString)
            store.setString(it.key(), it.value().toString());
        else
            store.setInt(it.key(), it.value().toInt());
    }
    KELVRA_AWAIT(first, AudioHelper::init());
    // Lists the switches in the order of the expected column.
    const auto read = [] {
        return QList<bool>{AudioHelper::masterEnabled(), AudioHelper::isGroupEnabled(SoundGroup::feedback),
                           AudioHelper::isGroupEnabled(SoundGroup::reward), AudioHelper::isGroupEnabled(SoundGroup::achievement),
                           AudioHelper::isGroupEnabled(SoundGroup::countdown)};
    };
    QCOMPARE(read(), expected);

    // A second init shares the first: a store changed since is not read again.
    store.setBool(QString::fromLatin1(AudioHelper::kMasterKey), !expected[0]);
    // Both values are the opposite of what the helper holds and go straight to the store, past the
    // helper's own setters, so a second reading would show in the comparison below.
    store.setBool(QStringLiteral("config_sound_countdown"), !expected[4]);
    KELVRA_AWAIT(second, AudioHelper::init());
    QCOMPARE(read(), expected);
}

void TestSoundEffects::oneFilePlayerPerEffectAndRestarts()
{
    KELVRA_AWAIT(initialised, AudioHelper::init());
    // Three plays while the file is still loading share one creation.
    m_players->log.holdLoads = true;
    // Each task runs up to the held load before startTask returns, so the players can be counted
    // without turning the event loop.
    auto first = test::startTask(AudioHelper::play(QStringLiteral("xp")));
    auto second = test::startTask(AudioHelper::play(QStringLiteral("xp")));
    auto third = test::startTask(AudioHelper::play(QStringLiteral("triumph")));
    // Two, not three: both xp plays wait on the same player and triumph has its own.
    QCOMPARE(m_players->log.created, 2);
    // The flag goes first, then the signal; the other way round the loads would wake, find it
    // still set and wait on.
    m_players->log.holdLoads = false;
    Q_EMIT m_players->log.released.finished();
    QTRY_VERIFY(first.finished() && second.finished() && third.finished());
    QCOMPARE(m_players->log.loads(), (QStringList{"xp-winner", "triumph"}));
    // Sharing the load loses no request: each of the two xp plays still starts the sound.
    QCOMPARE(m_players->log.count(QStringLiteral("play xp-winner")), 2);

    // A sounding effect is paused, rewound and started again; a silent one only rewound.
    m_players->log.events.clear();
    KELVRA_AWAIT(again, AudioHelper::play(QStringLiteral("xp")));
    // The fake is still playing from the earlier calls, which is why a pause comes first.
    QCOMPARE(m_players->log.events, (QStringList{"pause xp-winner", "rewind xp-winner", "play xp-winner"}));

    // A file that fails to load leaves a silent player that is never made again.
    m_players->log.failing << QStringLiteral("level_up");
    KELVRA_AWAIT(broken, AudioHelper::play(QStringLiteral("levelUp")));
    KELVRA_AWAIT(brokenAgain, AudioHelper::play(QStringLiteral("levelUp")));
    QVERIFY(!AudioHelper::isLoaded(QStringLiteral("levelUp")));
    QVERIFY(AudioHelper::isLoaded(QStringLiteral("xp")));
    // The players of xp, triumph and levelUp; the second levelUp play added neither a player nor
    // another load.
    QCOMPARE(m_players->log.created, 3);
    QCOMPARE(m_players->log.loads().count(QStringLiteral("level_up")), 1);
}

void TestSoundEffects::warmUpLoadsInOrderAndStops_data()
{
    QTest::addColumn<QString>("change");      // what happens, and when (ms after the start)
    QTest::addColumn<int>("changeAtMs");
    QTest::addColumn<QStringList>("loaded");

    // The order in which the warm-up must load, given as file names because the log holds those.
    const QStringList all{"error", "success", "xp-winner", "countdown", "triumph", "level_up"};
    QTest::newRow("all on") << QString() << 0 << all;
    QTest::newRow("feedback off: skipped")
        << "feedback off" << 0 << QStringList{"xp-winner", "countdown", "triumph", "level_up"};
    // Switched off halfway through the delay, the warm-up must end without creating anything.
    QTest::newRow("master off during the 3 s delay") << "master off" << 1500 << QStringList{};
    // After the first three effects (3 s, then 200 ms apart): the fourth never loads.
    QTest::newRow("master off midway") << "master off" << 3500 << QStringList{"error", "success", "xp-winner"};
}

void TestSoundEffects::warmUpLoadsInOrderAndStops()
{
    QFETCH(QString, change);
    QFETCH(int, changeAtMs);
    QFETCH(QStringList, loaded);

    // Set before the warm-up starts, so that its delays follow this clock, which moves by
    // advance() alone.
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC));
    if (change == QLatin1String("feedback off"))
        AudioHelper::setGroupEnabled(SoundGroup::feedback, false);
    auto warmUp = test::startTask(AudioHelper::warmUp());
    // Nothing loads before 3 s have passed.
    QTest::qWait(20);
    // The 20 ms waited above are real time; the fixed clock has not moved, so the 3 s delay has
    // not begun to run down.
    QCOMPARE(m_players->log.created, 0);
    int elapsed = 0;
    // A full run needs 3000 + 5 × 200 = 4000 ms; the limit of 6000 ends the loop if the warm-up
    // hangs, and the check after it then fails.
    while (!warmUp.finished() && elapsed < 6000) {
        // Compared for equality while elapsed grows by 100, so changeAtMs must be a multiple of
        // 100. Loads fall at 3000, 3200 and 3400 ms; the master goes off at 3500, before the clock
        // reaches 3600 and the countdown file's turn.
        if (!change.isEmpty() && change != QLatin1String("feedback off") && elapsed == changeAtMs)
            AudioHelper::setMasterEnabled(false);
        clock.advance(100ms);
        elapsed += 100;
        // Turns the event loop so that the warm-up can resume and start its next delay before the
        // clock moves again; otherwise that delay would begin late.
        QTest::qWait(15);
    }
    QTRY_VERIFY(warmUp.finished());
    QVERIFY(!warmUp.failed());
    // With feedback off its two effects are skipped and the rest still load, whereas the master
    // ends the run.
    QCOMPARE(m_players->log.loads(), loaded);
    // The warm-up only loads: nothing sounded.
    QCOMPARE(m_players->log.events.filter(QStringLiteral("play ")), QStringList{});
}

void TestSoundEffects::everyEffectFileIsPacked()
{
    system::AudioPlayers::install(nullptr);
    for (const QString &name : AudioHelper::effectNames()) {
        // at() throws for an effect missing from the map, so a new effect needs its file name
        // added there.
        const QString path = AppPaths::asset(QStringLiteral("sounds/effects/%1.mp3").arg(kEffectFiles.at(name)));
        // QFileInfo gives size 0 for a file that does not exist, so one check covers both missing
        // and empty files, and the message names the path.
        QVERIFY2(QFileInfo(path).size() > 0, qPrintable(path));
    }
}

KELVRA_TEST_CLASS(TestSoundEffects)

#include "tst_sound_effects.moc"
