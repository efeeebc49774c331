/*
 * Tests the streak, level-up, AI-unlock and countdown celebrations, from the pure functions that
 * choose texts and numbers up to dialogs opened in real windows. Audio goes to CountingPlayers,
 * which init installs and cleanup removes, so a case can compare the names played without a
 * device. A show() coroutine is started as a task, its dialog is looked up in the window, and a
 * click on its button lets the task finish. Timed cases replace the animation clock with one moved
 * by hand; others turn motion off. Two cases talk to a backend through LocalSession.
 */
#include "core/app/app_paths.h"
#include "core/db/app_storage.h"
#include "core/router/app_router.h"
#include "core/user/age/age_notifier.h"
#include "core/user/guardian/ai_access.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/user/services/user_profile_service.h"
#include "core/user/streak/streak_service.h"
#include "core/utils/audio_helper.h"
#include "core/widgets/celebration_button.h"
#include "core/widgets/celebration_dialog_card.h"
#include "core/widgets/celebration_overlay.h"
#include "core/widgets/flexible_lottie.h"
#include "core/widgets/fullscreen_countdown_overlay.h"
#include "core/widgets/celebration_hold.h"
#include "core/widgets/level_up_body.h"
#include "core/widgets/level_up_dialog.h"
#include "features/user/achievements/level_up_overlay.h"
#include "core/widgets/streak_celebration_body.h"
#include "core/widgets/streak_dialog.h"
#include "core/widgets/streak_sheet.h"
#include "features/screens/ai/services/ai_unlock_service.h"
#include "features/screens/ai/widgets/ai_unlock_dialog.h"
#include "core/services/achievements/achievement_notifier.h"
#include "platform/async/async.h"
#include "platform/system/audio_player.h"
#include "platform/ui/confetti_emitter.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/lottie_view.h"
#include "platform/ui/sheet_route.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/test_paths.h"
#include "support/snapshot.h"
#include "widgets_test_support.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

// Counts what was played, by file name, without any audio device.
class CountingPlayers final : public system::AudioPlayers {
public:
    // Every player made by create() appends here through a reference, so this object must outlive
    // them. The order is the order of play calls.
    QStringList played;
    std::unique_ptr<system::AudioPlayer> create() override { return std::make_unique<Player>(played); }

private:
    class Player final : public system::AudioPlayer {
    public:
        explicit Player(QStringList &played) : m_played(played) {}
        void setVolume(double) override {}
        // Takes the path by value, so that the coroutine owns its copy. It only notes the name and
        // reports success; no file is opened.
        QCoro::Task<bool> load(QString path) override
        {
            // The name without folder and last extension, so a sound is compared as "xp-winner" or
            // "level_up".
            m_name = QFileInfo(path).completeBaseName();
            co_return true;
        }
        // Playback takes no time here, so a player is never busy and each play call counts.
        [[nodiscard]] bool isPlaying() const override { return false; }
        void pause() override {}
        void rewind() override {}
        // Logs when played, not when loaded: sounds loaded in advance leave no trace in the list.
        void play() override { m_played << m_name; }

    private:
        QStringList &m_played;
        QString m_name;
    };
};

// The bonus flag follows from the value: 5 gives hasBonus with bonusValue 5, while 0 gives no
// bonus at all.
StreakResult streakResult(StreakUpdateStatus status, int streak, int xp = 0, int bonus = 0)
{
    return {.status = status, .newStreak = streak, .xpGained = xp, .hasBonus = bonus > 0, .bonusValue = bonus};
}

// One character per day from Sunday: "0001000" is Wednesday alone. As text, a failed comparison
// shows the whole week.
QString weekFlags(const std::array<bool, 7> &week)
{
    QString s;
    for (bool d : week)
        s += d ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// Searches the whole tree below the window and returns the first match, or null, which is why
// callers wait for it with QTRY_VERIFY.
template <class T>
T *findIn(QWidget *window)
{
    return window->findChild<T *>();
}

} // namespace

Q_DECLARE_METATYPE(StreakUpdateStatus)

class TestCelebrations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        test::loadKitFonts();
        // Asset paths are resolved from this folder, so it must be set before a case loads the
        // trophy.
        AppPaths::setDataFolder(test::buildDataPath());
    }
    void init()
    {
        // The helper keeps state between cases; it is reset before the counting players go in, so
        // it cannot carry on with players from an earlier case.
        AudioHelper::resetForTests();
        system::AudioPlayers::install(&m_players);
        m_players.played.clear();
    }
    void cleanup()
    {
        // The installed pointer is taken back before the reset, so the helper has no way to reach
        // the counting players afterwards.
        system::AudioPlayers::install(nullptr);
        AudioHelper::resetForTests();
    }

    void dotLottieEntryChoice_data();
    void dotLottieEntryChoice();
    void animationFallsBackInTheSameBox_data();
    void animationFallsBackInTheSameBox();
    void onceHoldsTheLastFrameAcrossRebuilds();
    void streakScenarios_data();
    void streakScenarios();
    void counterShowsTheTweenThenTheExactNumber_data();
    void counterShowsTheTweenThenTheExactNumber();
    void streakCardByWindowWidth_data();
    void streakCardByWindowWidth();
    void streakUnderReducedMotion();
    void forcedLiveStreakTurnsItsRays();
    void dayCircleChangeBlendsOver400ms();
    void streakDialogGlowFadesInsideItsFrame();
    void levelUpTexts_data();
    void levelUpTexts();
    void levelUpCardWidth_data();
    void levelUpCardWidth();
    void levelUpBarFillsAfterItsDelay();
    void countdownSequences_data();
    void countdownSequences();
    void countdownColourAndSize_data();
    void countdownColourAndSize();
    void celebrationFiresOnce_data();
    void celebrationFiresOnce();
    void levelUpOverlayAgainstTheBackend();
    void streakSheetClearsThePendingCelebration();
    void screens();

private:
    // One object for the whole class, emptied in init, so a case sees only its own sounds.
    CountingPlayers m_players;
};

void TestCelebrations::dotLottieEntryChoice_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("chosen"); // empty: none

    // images/x.json comes earlier in the list and is passed over, as it lies outside the preferred
    // folders.
    QTest::newRow("animations/ preferred over an earlier json")
        << QStringList{"manifest.json", "images/x.json", "animations/trophy.json"} << "animations/trophy.json";
    QTest::newRow("no preferred folder: the first candidate") << QStringList{"b/one.json", "c/two.json"} << "b/one.json";
    QTest::newRow("a/ is preferred too") << QStringList{"x.json", "a/y.json"} << "a/y.json";
    // Both spellings of the folder are refused, even with animations/ inside, and the .JSON ending
    // is accepted in capitals.
    QTest::newRow("__MACOSX in any case is never chosen")
        << QStringList{"__MACOSX/animations/x.json", "__macosx/y.json", "z.JSON"} << "z.JSON";
    // "Animations/" does not count as the preferred "animations/", so the choice falls back to the
    // first candidate in the list.
    QTest::newRow("the prefix test keeps case") << QStringList{"first.json", "Animations/x.json"} << "first.json";
    QTest::newRow("manifests of any folder are skipped") << QStringList{"sub/Manifest.JSON", "only.json"} << "only.json";
    QTest::newRow("nothing qualifies") << QStringList{"manifest.json", "images/a.png"} << QString();
}

void TestCelebrations::dotLottieEntryChoice()
{
    QFETCH(QStringList, names);
    QFETCH(QString, chosen);
    const auto picked = pickDotLottieAnimation(names);
    QCOMPARE(picked.value_or(QString()), chosen);
    // Checked apart from the name, because value_or would make "nothing chosen" and "an empty name
    // chosen" look alike.
    QCOMPARE(picked.has_value(), !chosen.isEmpty());
}

void TestCelebrations::animationFallsBackInTheSameBox_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("plays");

    QTest::newRow("the packed trophy") << "packed" << true;
    QTest::newRow("its animation as plain JSON") << "json" << true;
    QTest::newRow("a missing file") << "missing" << false;
    QTest::newRow("a damaged archive") << "damaged" << false;
    QTest::newRow("an archive without an animation") << "no-entry" << false;
    QTest::newRow("JSON that is no animation") << "bad-json" << false;
}

// Builds each kind of file from the real trophy and checks that the view either plays it or shows
// the fallback in the very same box.
void TestCelebrations::animationFallsBackInTheSameBox()
{
    QFETCH(QString, kind);
    QFETCH(bool, plays);
    QTemporaryDir dir;
    const QString packed = QStringLiteral("assets/lottie/trophy.lottie");
    QFile trophy(AppPaths::asset(QStringLiteral("lottie/trophy.lottie")));
    QVERIFY(trophy.open(QIODevice::ReadOnly));
    const QByteArray archive = trophy.readAll();
    // Returns the path of the new file. The file is closed, and so flushed, when f goes out of
    // scope at the return.
    const auto write = [&dir](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    QString path = packed;
    // "packed" keeps the asset path; the other kinds point elsewhere. The damaged archive is the
    // first half of the real one. The one without an entry is a ZIP end record and nothing more: 4
    // signature bytes and 18 zeros. The bad JSON stops right after "layers":.
    if (kind == QLatin1String("json"))
        path = write(QStringLiteral("trophy.json"), *FlexibleLottie::decodeAsset(packed, archive));
    else if (kind == QLatin1String("missing"))
        path = dir.filePath(QStringLiteral("nowhere.lottie"));
    else if (kind == QLatin1String("damaged"))
        path = write(QStringLiteral("cut.lottie"), archive.left(archive.size() / 2));
    else if (kind == QLatin1String("no-entry"))
        path = write(QStringLiteral("empty.lottie"), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    else if (kind == QLatin1String("bad-json"))
        path = write(QStringLiteral("bad.json"), QByteArrayLiteral("{\"v\":\"5\",\"layers\":"));

    auto window = test::shownWindow({200, 200});
    auto *fallback = new QWidget;
    // Height 86, looping, and no width of its own. The fallback is handed over here and is placed
    // inside the view.
    FlexibleLottie *view = FlexibleLottie::asset(path, fallback, 86, true, std::nullopt, window.get());
    // The canvas is square, so in a box 150 wide and 86 high it is drawn 86 by 86, starting at x =
    // (150 - 86) / 2 = 32.
    view->setGeometry(0, 0, 150, 86);
    view->show();
    // Loading ends later, in the event loop. Before that neither playing nor the fallback is
    // settled.
    QTRY_VERIFY(view->state() != FlexibleLottie::State::loading);
    QCOMPARE(view->state() == FlexibleLottie::State::playing, plays);
    QCOMPARE(fallback->isVisible(), !plays);
    if (!plays) {
        QCOMPARE(fallback->geometry(), view->rect());
    } else {
        // Without a width the view takes what its parent gives it; the canvas is contained.
        QCOMPARE(view->view()->targetRect(), QRect(32, 0, 86, 86));
        QVERIFY(view->loops());
        QVERIFY(view->animating());
    }
}

void TestCelebrations::onceHoldsTheLastFrameAcrossRebuilds()
{
    // Created before the view, so that the animation runs on this clock from its first frame.
    test::ManualAnimationClock clock;
    auto window = test::shownWindow({200, 200});
    FlexibleLottie *view =
        FlexibleLottie::asset(QStringLiteral("assets/lottie/trophy.lottie"), new QWidget, 86, false, 86, window.get());
    view->show();
    QTRY_COMPARE(view->state(), FlexibleLottie::State::playing);
    QVERIFY(view->durationMs() > 0);
    clock.advance(view->durationMs() / 2);
    QVERIFY(view->progress() > 0 && view->progress() < 1);
    // One and a half durations have passed by now; a view that looped would stand at half way and
    // not at 1.0.
    clock.advance(view->durationMs());
    QCOMPARE(view->progress(), 1.0);
    // Frames count from zero, so the last one is frameCount() - 1.
    const int last = view->view()->composition()->frameCount() - 1;
    QCOMPARE(view->view()->currentFrame(), last);
    // Hidden, shown and resized again: nothing restarts it.
    view->hide();
    view->show();
    view->resize(90, 86);
    // Gives an animation restarted by the show or the resize time to move away from the last
    // frame.
    clock.advance(50);
    QVERIFY(!view->animating());
    QCOMPARE(view->view()->currentFrame(), last);
}

void TestCelebrations::streakScenarios_data()
{
    QTest::addColumn<StreakUpdateStatus>("status");
    QTest::addColumn<int>("streak");
    QTest::addColumn<int>("weekday");   // today, 0 = Sunday
    QTest::addColumn<int>("xp");        // the result's XP
    QTest::addColumn<int>("xpOverride"); // -1: none
    QTest::addColumn<int>("bonus");
    QTest::addColumn<bool>("forced");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("counterFrom");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("messageStart");
    QTest::addColumn<QString>("week");
    QTest::addColumn<QStringList>("badges");
    QTest::addColumn<QString>("sound");
    QTest::addColumn<QString>("cta");
    QTest::addColumn<bool>("shines"); // trophy and turning rays

    using S = StreakUpdateStatus;
    // The plural label. A streak of one day has its own singular text, written out in the first
    // row.
    const QString on = QStringLiteral("dias de ofensiva");
    const QString lost = QStringLiteral("ofensiva perdida");
    // Streak 1 on a Wednesday: the counter runs from 0 to 1 and only index 3 of the week is
    // marked.
    QTest::newRow("first day") << S::updated << 1 << 3 << 15 << -1 << 0 << false << true << 0 << QStringLiteral("dia de ofensiva")
                               << "O primeiro passo" << "0001000" << QStringList{"+15 XP"} << "xp" << "CONTINUAR" << true;
    // Five days back from Tuesday reach into last week. Only Sunday, Monday and Tuesday belong to
    // the week shown, hence "1110000".
    QTest::newRow("five days on a Tuesday stop at Sunday")
        << S::updated << 5 << 2 << 10 << -1 << 0 << false << true << 4 << on << "Você está criando" << "1110000"
        << QStringList{"+10 XP"} << "xp" << "CONTINUAR" << true;
    // Seven days ending on Saturday fill the whole week. The XP badge comes before the bonus
    // badge.
    QTest::newRow("a week on Saturday with a bonus")
        << S::updated << 7 << 6 << 10 << -1 << 5 << false << true << 6 << on << "Sua consistência" << "1111111"
        << QStringList{"+10 XP", "+5 Bônus"} << "xp" << "CONTINUAR" << true;
    // 29 and 30 are the two sides of a message limit: "Sua consistência" still holds at 29 and
    // "Nível lendário" starts at 30.
    QTest::newRow("29 days") << S::updated << 29 << 4 << 0 << -1 << 0 << false << true << 28 << on
                             << "Sua consistência" << "1111100" << QStringList{} << "xp" << "CONTINUAR" << true;
    QTest::newRow("30 days") << S::updated << 30 << 0 << 0 << -1 << 0 << false << true << 29 << on << "Nível lendário"
                             << "1000000" << QStringList{} << "xp" << "CONTINUAR" << true;
    // The result says 10 and the override 25; the badge shows 25, not the sum.
    QTest::newRow("the override replaces the result's XP")
        << S::updated << 2 << 1 << 10 << 25 << 0 << false << true << 1 << on << "Você está criando" << "1100000"
        << QStringList{"+25 XP"} << "xp" << "CONTINUAR" << true;
    // Three days ending on Friday mark Wednesday to Friday, indexes 3 to 5. With 0 XP there is no
    // "+0 XP" badge before the bonus.
    QTest::newRow("a bonus without XP stands alone")
        << S::updated << 3 << 5 << 0 << -1 << 7 << false << true << 2 << on << "Você está criando" << "0001110"
        << QStringList{"+7 Bônus"} << "xp" << "CONTINUAR" << true;
    // A reset opens with the error sound, the lost label and another button text, and counts from
    // 0 to the new streak of 1.
    QTest::newRow("reset after a long streak: only today")
        << S::reset << 1 << 4 << 5 << -1 << 0 << false << true << 0 << lost << "Não desanime" << "0000100"
        << QStringList{"+5 XP"} << "error" << "RECOMEÇAR" << false;
    // shouldShow refuses this one, yet the content can still be built from it; without force it
    // comes out with the grey texts.
    QTest::newRow("already counted, not forced: nothing")
        << S::alreadyUpdated << 4 << 3 << 0 << -1 << 0 << false << false << 0 << lost << "Não desanime" << "1111000"
        << QStringList{} << "" << "RECOMEÇAR" << false;
    // A look has no step from yesterday to show, so the counter starts at 0 and not at 11. The
    // week still fills back from Wednesday to Sunday.
    QTest::newRow("forced look at a live streak: orange, silent")
        << S::alreadyUpdated << 12 << 3 << 0 << -1 << 0 << true << true << 0 << on << "Sua consistência" << "1111000"
        << QStringList{} << "" << "CONTINUAR" << true;
    // With no streak not even today is marked, and force alone does not make the card shine.
    QTest::newRow("forced look at no streak: grey")
        << S::alreadyUpdated << 0 << 3 << 0 << -1 << 0 << true << true << 0 << lost << "Não desanime" << "0000000"
        << QStringList{} << "" << "RECOMEÇAR" << false;
}

// Checks one row at three levels: the StreakCelebration computed from the result, the body built
// from it, and the sheet opened in a window, which must show or stay away as the row says.
void TestCelebrations::streakScenarios()
{
    QFETCH(StreakUpdateStatus, status);
    QFETCH(int, streak);
    QFETCH(int, weekday);
    QFETCH(int, xp);
    QFETCH(int, xpOverride);
    QFETCH(int, bonus);
    QFETCH(bool, forced);
    QFETCH(bool, opens);
    QFETCH(int, counterFrom);
    QFETCH(QString, label);
    QFETCH(QString, messageStart);
    QFETCH(QString, week);
    QFETCH(QStringList, badges);
    QFETCH(QString, sound);
    QFETCH(QString, cta);
    QFETCH(bool, shines);

    const StreakResult result = streakResult(status, streak, xp, bonus);
    QCOMPARE(StreakCelebration::shouldShow(result, forced), opens);
    // -1 in the table stands for no override. Any value from 0 up is passed on, so 0 would be a
    // real override.
    const std::optional<int> override = xpOverride >= 0 ? std::optional<int>(xpOverride) : std::nullopt;
    // The weekday is passed in, so the marked days do not depend on the day the tests run.
    const StreakCelebration c = StreakCelebration::of(result, override, forced, weekday);
    QCOMPARE(c.counterBegin, counterFrom);
    QCOMPARE(c.label, label);
    QVERIFY2(c.message.startsWith(messageStart), qPrintable(c.message));
    QCOMPARE(weekFlags(c.week), week);
    QCOMPARE(c.sound, sound);
    QCOMPARE(c.cta, cta);
    QCOMPARE(c.shines, shines);
    // Confetti and sound only for a day just counted, never for a look.
    QCOMPARE(c.celebrates, status == StreakUpdateStatus::updated);

    // The content shows the same: badges in order, the counter's end, the sound played.
    test::MotionOff still;
    StreakCelebrationBody body(c, {}, nullptr, false);
    QCOMPARE(body.badgeTexts(), badges);
    // The height depends on how the texts wrap, so the body is asked for it at the width it gets.
    body.resize(400, body.heightForWidth(400));
    body.show();
    // With motion off there is no count to watch: the number stands at its end as soon as the body
    // is shown.
    QCOMPARE(body.shownCount(), streak);
    if (opens) {
        auto window = test::shownWindow({390, 844});
        // Started as a task and not awaited: show() finishes only when the sheet is closed, and
        // the click below does that.
        auto shown = test::startTask(StreakSheet::show(window.get(), result, forced, override));
        QTRY_VERIFY(findIn<StreakSheet>(window.get()));
        if (!sound.isEmpty())
            QTRY_COMPARE(m_players.played, QStringList{sound == QLatin1String("xp") ? "xp-winner" : sound});
        findIn<StreakSheet>(window.get())->body()->button()->click();
        QTRY_VERIFY(shown.finished());
    } else {
        auto window = test::shownWindow({390, 844});
        // Awaited directly, since nothing opens: the coroutine has to end without anybody closing
        // a sheet.
        KELVRA_AWAIT(shown, StreakSheet::show(window.get(), result, forced, override));
        QVERIFY(!findIn<ui::ModalRoute>(window.get()));
    }
    // Covers the silent rows, both the card that never opened and the forced looks that did.
    if (sound.isEmpty())
        QCOMPARE(m_players.played, QStringList{});
}

void TestCelebrations::counterShowsTheTweenThenTheExactNumber_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("shown");

    // At value 0 the number is the one counted from, here yesterday's 4.
    QTest::newRow("start") << 4 << 5 << 0.0 << 4;
    // Eased out on a cubic: 1 - 0.5^3 = 0.875, and 0.875 of 10 is 8.75, shown rounded as 9.
    QTest::newRow("mid-count, eased") << 0 << 10 << 0.5 << 9;
    // 1 - 0.06^3 = 0.999784, so the tween is at 99978 of 100000. The large range makes the last
    // steps visible.
    QTest::newRow("at 0.94 still the tween") << 0 << 100000 << 0.94 << 99978;
    QTest::newRow("a long count at 0.9") << 0 << 100000 << 0.9 << 99900;
    // The tween alone would give 99987 or 99988 here; past 0.94 the exact end is shown instead.
    QTest::newRow("past 0.94 the exact end") << 0 << 100000 << 0.95 << 100000;
}

void TestCelebrations::counterShowsTheTweenThenTheExactNumber()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, value);
    QFETCH(int, shown);
    QCOMPARE(StreakCelebrationBody::countAt(from, to, value), shown);
}

void TestCelebrations::streakCardByWindowWidth_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<int>("cardWidth");

    // Two limits are tested from both sides: a dialog from 700 up and a sheet below, and a sheet
    // as wide as the window up to 600 but at most 460 beyond it.
    QTest::newRow("699: sheet") << 699 << false << 460;
    QTest::newRow("700: dialog") << 700 << true << StreakDialog::kMaxWidth;
    QTest::newRow("600: a sheet across the window") << 600 << false << 600;
    QTest::newRow("601: a sheet of at most 460") << 601 << false << 460;
    QTest::newRow("390: a phone's sheet") << 390 << false << 390;
}

void TestCelebrations::streakCardByWindowWidth()
{
    QFETCH(int, windowWidth);
    QFETCH(bool, dialog);
    QFETCH(int, cardWidth);
    test::MotionOff still;
    auto window = test::shownWindow({windowWidth, 900});
    // A result just counted, so the card opens without being forced.
    auto shown = test::startTask(StreakSheet::show(window.get(), streakResult(StreakUpdateStatus::updated, 3, 10)));
    QTRY_VERIFY(findIn<ui::ModalRoute>(window.get()));
    auto *route = findIn<ui::ModalRoute>(window.get());
    // Exactly one of the two casts succeeds; the pair also rules out a modal route of some third
    // kind.
    QCOMPARE(qobject_cast<ui::DialogRoute *>(route) != nullptr, dialog);
    QCOMPARE(qobject_cast<ui::SheetRoute *>(route) != nullptr, !dialog);
    if (dialog) {
        // The card, not the shadow room around it, is 440 wide and centred.
        auto *frame = qobject_cast<StreakDialog *>(route->content());
        QTRY_COMPARE(frame->cardRect().width(), cardWidth);
        // cardRect is in the frame's coordinates, so the frame's own x is added to get the place
        // in the window. For 700 that is (700 - 440) / 2 = 130.
        QCOMPARE(frame->x() + frame->cardRect().x(), (windowWidth - cardWidth) / 2);
        QCOMPARE(frame->body()->geometry(), frame->cardRect());
    } else {
        // Waits for the width because the sheet gets its final size from the layout, after the
        // route is found.
        QTRY_COMPARE(route->content()->width(), cardWidth);
    }
    route->close();
    QTRY_VERIFY(shown.finished());
}

// Shows the same result twice, first with motion off, where everything is at its end at once, then
// with motion on and the clock moved by hand through delay, count and confetti.
void TestCelebrations::streakUnderReducedMotion()
{
    test::MotionOff still;
    auto window = test::shownWindow({1024, 768});
    auto shown = test::startTask(StreakSheet::show(window.get(), streakResult(StreakUpdateStatus::updated, 8, 10)));
    QTRY_VERIFY(findIn<StreakDialog>(window.get()));
    auto *dialog = findIn<StreakDialog>(window.get());
    // The transition takes no time: the card is at rest at once.
    const auto *entrance = ui::EntranceEffect::of(dialog);
    // Either there is no entrance effect or it has already finished; both mean the card is at
    // rest.
    QVERIFY(!entrance || !entrance->running());
    StreakCelebrationBody *body = dialog->body();
    QCOMPARE(body->shownCount(), 8);
    QVERIFY(!body->raysTurning());
    QVERIFY(!body->confetti()->isPlaying());
    // Not playing is not enough: pieces left over from a burst would still be painted.
    QCOMPARE(body->confetti()->particleCount(), 0);
    body->button()->click();
    QTRY_VERIFY(shown.finished());

    // With motion: the count starts after 480 ms, the rays turn and the confetti flies.
    AppMotion::setReduced(false);
    // Taken only after the first dialog has closed. From here on time stands still between the
    // advance calls.
    test::ManualAnimationClock clock;
    auto again = test::startTask(StreakSheet::show(window.get(), streakResult(StreakUpdateStatus::updated, 8, 10)));
    QTRY_VERIFY(findIn<StreakDialog>(window.get()));
    body = findIn<StreakDialog>(window.get())->body();
    QTRY_VERIFY(body->raysTurning());
    clock.advance(400);
    // 400 ms is still within the delay of 480, so the number is yesterday's 7.
    QCOMPARE(body->shownCount(), 7);
    QVERIFY(!body->confetti()->isPlaying());
    // 600 ms in all: past the delay, so the count and the confetti are under way.
    clock.advance(200);
    QVERIFY(body->confetti()->isPlaying());
    // At least one full emission is in the air. More may have followed within the same step, so no
    // exact number is asked for.
    QVERIFY(body->confetti()->particleCount() >= body->confetti()->spec().particlesPerEmission);
    clock.advance(1000);
    // 1600 ms in all, and the count has reached its end.
    QCOMPARE(body->shownCount(), 8);
    // The burst ends and the pieces fall out of the card.
    for (int i = 0; i < 400 && body->confetti()->isPlaying(); ++i)
        clock.advance(16);
    // The loop above allows up to 400 steps of 16 ms, 6.4 seconds of animation time, and stops
    // early once the confetti has ended.
    QVERIFY(!body->confetti()->isPlaying());
    QCOMPARE(body->confetti()->particleCount(), 0);
    // Motion goes off again before closing; otherwise the way out could wait on a clock that moves
    // only by hand.
    AppMotion::setReduced(true);
    body->button()->click();
    QTRY_VERIFY(again.finished());
}

// A forced look at a streak already counted shines and turns its rays like a celebration, but must
// not throw confetti.
void TestCelebrations::forcedLiveStreakTurnsItsRays()
{
    test::ManualAnimationClock clock;
    auto window = test::shownWindow({1024, 768});
    auto shown = test::startTask(StreakSheet::show(window.get(), streakResult(StreakUpdateStatus::alreadyUpdated, 12, 0),
                                                   /*forceShow=*/true));
    QTRY_VERIFY(findIn<StreakDialog>(window.get()));
    StreakCelebrationBody *body = findIn<StreakDialog>(window.get())->body();
    QVERIFY(body->celebration().shines);
    QTRY_VERIFY(body->raysTurning());
    // The angle is read first and compared after 1400 ms, as raysTurning alone would not show that
    // anything moves.
    const double before = body->raysTurn();
    clock.advance(1400);
    QVERIFY(body->raysTurn() > before);
    // A look is not a celebration: no confetti once the count has run.
    clock.advance(1000);
    // 2400 ms in all, far past the delay and the count, so confetti that was going to start would
    // have started.
    QVERIFY(!body->confetti()->isPlaying());
    QCOMPARE(body->confetti()->particleCount(), 0);
    QCOMPARE(body->shownCount(), 12);
    body->button()->click();
    QTRY_VERIFY(shown.finished());
}

void TestCelebrations::dayCircleChangeBlendsOver400ms()
{
    test::ManualAnimationClock clock;
    auto window = test::shownWindow({600, 900});
    // Streak 1 on weekday 3, so Wednesday is the one day done at the start.
    const StreakCelebration c = StreakCelebration::of(streakResult(StreakUpdateStatus::updated, 1, 5), {}, false, 3);
    auto *body = new StreakCelebrationBody(c, {}, nullptr, false, window.get());
    body->resize(440, body->heightForWidth(440));
    body->show();
    QCOMPARE(body->dayDoneLevel(3), 1.0);
    QCOMPARE(body->dayDoneLevel(2), 0.0);
    // The braces set all seven days to false; only Tuesday is then raised.
    std::array<bool, 7> week{};
    week[2] = true; // Tuesday gains its check, Wednesday loses it
    body->setWeek(week);
    // Half of the 400 ms. The eased value is 1 - 0.5^3 = 0.875, so the rising circle is near 0.875
    // and the falling one near 0.125.
    clock.advance(200);
    const double rising = body->dayDoneLevel(2);
    const double falling = body->dayDoneLevel(3);
    // easeOutCubic: well past half way at half time, not yet there.
    QVERIFY2(rising > 0.75 && rising < 1, qPrintable(QString::number(rising)));
    QVERIFY2(falling > 0 && falling < 0.25, qPrintable(QString::number(falling)));
    // 410 ms in all, just past the end, where both levels must be exact and not merely close.
    clock.advance(210);
    QCOMPARE(body->dayDoneLevel(2), 1.0);
    QCOMPARE(body->dayDoneLevel(3), 0.0);
    // The same week again changes nothing.
    body->setWeek(week);
    // If setting the same week started a new blend, Tuesday would have dropped below 1.0 after
    // this step.
    clock.advance(16);
    QCOMPARE(body->dayDoneLevel(2), 1.0);
}

// Paints the dialog's frame into a transparent picture and reads the alpha at chosen points: clear
// in the corners, some glow beside the card and a stronger shadow below it.
void TestCelebrations::streakDialogGlowFadesInsideItsFrame()
{
    test::MotionOff still;
    auto window = test::shownWindow({1440, 900});
    auto shown = test::startTask(StreakSheet::show(window.get(), streakResult(StreakUpdateStatus::updated, 3, 10)));
    QTRY_VERIFY(findIn<StreakDialog>(window.get()));
    auto *dialog = findIn<StreakDialog>(window.get());
    QTRY_VERIFY(dialog->cardRect().width() == StreakDialog::kMaxWidth);
    QImage picture(dialog->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    // Draws the frame without its children, so the body does not cover the picture and only the
    // card's surroundings are measured.
    dialog->render(&picture, {}, {}, QWidget::DrawWindowBackground);
    const QRect card = dialog->cardRect();
    // The frame's own corners stay clear: the blur fades out inside the room.
    for (const QPoint corner : {QPoint(0, 0), QPoint(picture.width() - 1, 0), QPoint(0, picture.height() - 1),
                                QPoint(picture.width() - 1, picture.height() - 1)})
        QCOMPARE(qAlpha(picture.pixel(corner)), 0);
    // Beside the card the glow shows, and below it the drop shadow is darker still.
    const int side = qAlpha(picture.pixel(card.left() - 6, card.center().y()));
    const int below = qAlpha(picture.pixel(card.center().x(), card.bottom() + 12));
    QVERIFY2(side > 0, qPrintable(QString::number(side)));
    QVERIFY2(below > side, qPrintable(QStringLiteral("%1 %2").arg(below).arg(side)));
    // A press in the room closes like the barrier.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(card.left() - 4, card.center().y()));
    QTRY_VERIFY(shown.finished());
}

void TestCelebrations::levelUpTexts_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<qint64>("xp");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("messageStart");
    QTest::addColumn<bool>("banner");
    QTest::addColumn<QString>("xpText");

    const QString one = QStringLiteral("SUBIU DE NÍVEL!");
    const QString many = QStringLiteral("MÚLTIPLOS NÍVEIS!");
    // The banner appears when the rise crosses level 5: 4 to 5 and 3 to 6 have it, 5 to 6 does
    // not.
    QTest::newRow("4 to 5") << 4 << 5 << qint64(400) << one << "Seu conhecimento está crescendo" << true << "400 XP total";
    // More than one level at once changes the title, and the message names the difference, 6 - 3 =
    // 3.
    QTest::newRow("3 to 6") << 3 << 6 << qint64(625) << many << "Você avançou 3 níveis de uma vez!" << true
                            << "625 XP total";
    // 999 is the last total written in full; from 1000 on it is given in thousands with one
    // decimal, "1.0K".
    QTest::newRow("5 to 6") << 5 << 6 << qint64(999) << one << "Seu conhecimento" << false << "999 XP total";
    QTest::newRow("1 to 2") << 1 << 2 << qint64(1000) << one << "Você está dando os primeiros passos" << false
                            << "1.0K XP total";
    // The rows around 19, 20, 39 and 40 stand on the limits of the messages: 20 to 39 share one
    // text, and 19 and 40 have others.
    QTest::newRow("to 19") << 18 << 19 << qint64(8100) << one << "Meio caminho andado" << false << "8.1K XP total";
    QTest::newRow("to 20") << 19 << 20 << qint64(9025) << one << "Você é um estudante de elite" << false
                           << "9.0K XP total";
    // 12345 becomes "12.3K": one decimal is kept and the rest is lost in rounding.
    QTest::newRow("to 39") << 38 << 39 << qint64(12345) << one << "Você é um estudante de elite" << false
                           << "12.3K XP total";
    QTest::newRow("to 40") << 39 << 40 << qint64(38025) << one << "Lendário!" << false << "38.0K XP total";
}

void TestCelebrations::levelUpTexts()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(qint64, xp);
    QFETCH(QString, title);
    QFETCH(QString, messageStart);
    QFETCH(bool, banner);
    QFETCH(QString, xpText);
    // The texts are ready once the body is constructed, so it needs neither a window nor a show.
    LevelUpBody body({.oldLevel = from, .newLevel = to, .newXp = xp});
    QCOMPARE(body.titleText(), title);
    QVERIFY2(body.messageText().startsWith(messageStart), qPrintable(body.messageText()));
    QCOMPARE(body.hasAiBanner(), banner);
    QCOMPARE(body.xpText(), xpText);
}

void TestCelebrations::levelUpCardWidth_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("box");

    // Below 600 the card takes the window's width less 40 on each side: 599 - 80 = 519, and 390 -
    // 80 = 310. From 600 on it is fixed at 430.
    QTest::newRow("599: the window's width, 40 clear of each side") << 599 << 519;
    QTest::newRow("600: 430") << 600 << 430;
    QTest::newRow("1440: 430") << 1440 << 430;
    QTest::newRow("390: a phone") << 390 << 310;
}

void TestCelebrations::levelUpCardWidth()
{
    QFETCH(int, windowWidth);
    QFETCH(int, box);
    test::MotionOff still;
    auto window = test::shownWindow({windowWidth, 900});
    auto shown = test::startTask(LevelUpDialog::show(window.get(), {.oldLevel = 2, .newLevel = 3, .newXp = 150}));
    QTRY_VERIFY(findIn<CelebrationDialogCard>(window.get()));
    auto *card = findIn<CelebrationDialogCard>(window.get());
    // The card gets its width in the layout after it is found, hence the wait. The widget itself
    // is wider than cardRect, as it holds the shadow's room.
    QTRY_COMPARE(card->cardRect().width(), box);
    QCOMPARE(card->x() + card->cardRect().x(), (windowWidth - box) / 2);
    QTRY_COMPARE(m_players.played, QStringList{"level_up"});
    findIn<LevelUpBody>(window.get())->button()->click();
    QTRY_VERIFY(shown.finished());
}

// Follows the experience bar through its delay, its filling and its end, then shows the body again
// to make sure the fill runs once.
void TestCelebrations::levelUpBarFillsAfterItsDelay()
{
    test::ManualAnimationClock clock;
    auto window = test::shownWindow({600, 900});
    auto *body = new LevelUpBody({.oldLevel = 2, .newLevel = 3, .newXp = 150}, window.get());
    body->resize(430, body->heightForWidth(430));
    body->show();
    // Just before the delay ends: the bar is empty and the gloss is hidden.
    clock.advance(490);
    QCOMPARE(body->barValue(), 0.0);
    QVERIFY(!body->glossShown());
    clock.advance(20);
    // Two short steps bring the time to 530 ms. By then the delay is over and the fill has had a
    // step of its own to move in.
    clock.advance(20);
    QVERIFY(body->barValue() > 0);
    // 1280 ms in all: beyond half, because the fill is fast at first, yet not full.
    clock.advance(750);
    QVERIFY(body->barValue() > 0.5 && body->barValue() < 1);
    QVERIFY(body->glossShown());
    clock.advance(800);
    QCOMPARE(body->barValue(), 1.0);
    // A second showing does not fill it again.
    body->hide();
    body->show();
    // Longer than the first delay, so a fill that started over would show as a value below 1.0.
    clock.advance(600);
    QCOMPARE(body->barValue(), 1.0);
}

void TestCelebrations::countdownSequences_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<int>("sounds");
    QTest::addColumn<int>("completions");
    QTest::addColumn<QString>("heading");

    // Five sounds for six values: 5, 4, 3, 2 and 1 sound, while 0 is silent and completes.
    QTest::newRow("6 down to 0 with sound") << 6 << QList<int>{5, 4, 3, 2, 1, 0} << true << 5 << 1 << "Iniciando...";
    QTest::newRow("without sound") << 6 << QList<int>{5, 4, 3, 2, 1, 0} << false << 0 << 1 << "Iniciando...";
    // Only a changed value counts: 5 and 4 sound once each. The first 0 completes, and neither the
    // second 0 nor -1 completes again.
    QTest::newRow("repeated values count once") << 6 << QList<int>{5, 5, 4, 4, 0, 0, -1} << true << 2 << 1
                                                << "Iniciando...";
    // The values between are not made up for, so no sound is heard, but reaching 0 still
    // completes.
    QTest::newRow("7 straight to 0: silent, complete") << 7 << QList<int>{0} << true << 0 << 1 << "Iniciando...";
    QTest::newRow("shown at 0: nothing yet") << 0 << QList<int>{} << true << 0 << 0 << "Iniciando...";
    // The 0 equals the value the overlay was built with and changes nothing. The step to -1 is the
    // first change to zero or below, and it completes.
    QTest::newRow("shown at 0, then -1 completes") << 0 << QList<int>{0, -1} << true << 0 << 1 << "Iniciando...";
    // 3 lies in the sounding range but equals the starting value, so there is no change to
    // announce.
    QTest::newRow("the first value never sounds") << 3 << QList<int>{3} << true << 0 << 0 << "A prova começa em";
    QTest::newRow("back up and down again sounds again") << 6 << QList<int>{5, 6, 5} << true << 1 << 0
                                                         << "A prova começa em";
}

void TestCelebrations::countdownSequences()
{
    QFETCH(int, start);
    QFETCH(QList<int>, values);
    QFETCH(bool, sound);
    QFETCH(int, sounds);
    QFETCH(int, completions);
    QFETCH(QString, heading);
    test::MotionOff still;
    // The sounds are loaded before the first value is set, so a count that is too low cannot come
    // from a load still running.
    KELVRA_AWAIT(initialised, AudioHelper::init());
    auto window = test::shownWindow({390, 844});
    int completed = 0;
    auto *overlay = new FullscreenCountdownOverlay(start, sound, [&completed] { ++completed; }, window.get());
    overlay->show();
    for (int v : values) {
        overlay->setSecondsRemaining(v);
        // Lets the work a value sets off run before the next value arrives, as it would with a
        // real second between them.
        QCoreApplication::processEvents();
    }
    QTRY_COMPARE(int(m_players.played.count(QStringLiteral("countdown"))), sounds);
    QCOMPARE(completed, completions);
    QCOMPARE(overlay->heading(), heading);
    // The hint to prepare goes away at 0 and stays away below it.
    QCOMPARE(overlay->showsPrepare(), overlay->seconds() > 0);
}

void TestCelebrations::countdownColourAndSize_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("progress");

    // The ring is full at 30 seconds and shrinks in proportion: 11 seconds give 11/30.
    QTest::newRow("30") << 30 << QRgb(0xFF8B45A3) << 56.0 << 1.0;
    QTest::newRow("11") << 11 << QRgb(0xFF8B45A3) << 56.0 << 11.0 / 30;
    // Colour and size change at different values: at 10 the colour is already the second one while
    // the number stays at 56; it grows to 72 at 9.
    QTest::newRow("10") << 10 << QRgb(0xFFFFA726) << 56.0 << 10.0 / 30;
    QTest::newRow("9") << 9 << QRgb(0xFFFFA726) << 72.0 << 9.0 / 30;
    QTest::newRow("6") << 6 << QRgb(0xFFFFA726) << 72.0 << 6.0 / 30;
    // The last colour starts at 5; 6 still has the one before.
    QTest::newRow("5") << 5 << QRgb(0xFFEF5350) << 72.0 << 5.0 / 30;
    // The progress is held between 0 and 1: 45/30 would be 1.5 and -2/30 negative.
    QTest::newRow("45 is a full ring") << 45 << QRgb(0xFF8B45A3) << 56.0 << 1.0;
    QTest::newRow("-2 is an empty ring") << -2 << QRgb(0xFFEF5350) << 72.0 << 0.0;
}

void TestCelebrations::countdownColourAndSize()
{
    QFETCH(int, seconds);
    QFETCH(QRgb, colour);
    QFETCH(double, size);
    QFETCH(double, progress);
    QCOMPARE(CountdownRing::colorFor(seconds).rgba(), colour);
    QCOMPARE(CountdownRing::numberSize(seconds), size);
    QCOMPARE(CountdownRing::progress(seconds), progress);
}

void TestCelebrations::celebrationFiresOnce_data()
{
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<bool>("reduced");
    QTest::addColumn<bool>("confetti");

    QTest::newRow("raised after mounting") << false << false << true;
    QTest::newRow("already raised at the first build") << true << false << true;
    QTest::newRow("reduced motion: no confetti, the rest happens") << false << true << false;
}

// The flag may be raised before or after mounting; either way the sound, the consumed callback and
// the confetti come once, and later raises or showings add nothing.
void TestCelebrations::celebrationFiresOnce()
{
    QFETCH(bool, atStart);
    QFETCH(bool, reduced);
    QFETCH(bool, confetti);
    // Set before the overlay is built, and for the whole case, so that the row alone decides about
    // the confetti.
    ui::ScopedReducedMotion motion(reduced);
    KELVRA_AWAIT(initialised, AudioHelper::init());
    auto window = test::shownWindow({390, 844});
    QStringList log;
    auto *overlay = new CelebrationOverlay(new QWidget, atStart, QStringLiteral("triumph"),
                                           [&log] { log << QStringLiteral("consumed"); }, window.get());
    overlay->resize(window->size());
    // Also holds for the row raised at the start: construction alone fires nothing, the showing
    // does.
    QVERIFY(log.isEmpty());
    overlay->show();
    if (!atStart) {
        QVERIFY(log.isEmpty());
        overlay->setCelebrate(true);
    }
    // The callback runs inside show() or setCelebrate(), so no waiting is needed. The sound below
    // comes later, through the event loop.
    QCOMPARE(log, QStringList{"consumed"});
    QCOMPARE(overlay->confetti()->isPlaying(), confetti);
    QTRY_COMPARE(m_players.played, QStringList{"triumph"});
    // Raised again, or rebuilt with the flag still up: nothing more.
    overlay->setCelebrate(false);
    overlay->setCelebrate(true);
    overlay->hide();
    overlay->show();
    // Gives a second sound or callback the chance to arrive before the lists are compared again.
    QCoreApplication::processEvents();
    QCOMPARE(log, QStringList{"consumed"});
    QCOMPARE(m_players.played, QStringList{"triumph"});
}

// Raises the XP of a real profile step by step and checks the order of what follows: the level-up
// dialog, the achievement check, the AI-unlock dialog, a level-up that waits its turn, one held
// back, and the marks that keep a level from being celebrated twice. Each part builds on the level
// the part before it left behind, so the order matters.
void TestCelebrations::levelUpOverlayAgainstTheBackend()
{
    test::MotionOff still;
    test::LocalSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY(!session.signUp(test::LocalSession::email("nivel")).isEmpty());
    // The sign-in's catalogue read ends before the level changes: later, it would hold the
    // level emblems itself and the level-up's check would find nothing new.
    QVERIFY(test::LocalSession::waitForTheGuard());
    AgeNotifier::instance().update(AgeBracket::adult);
    // This first read sets level 1 as the known level. Without it the later read would have
    // nothing to compare with and no rise to report.
    KELVRA_AWAIT(first, UserProfileService::instance().refresh());
    QVERIFY(first.value().has_value());

    auto window = test::shownWindow({1024, 768});
    auto *overlay = new LevelUpOverlay(new QWidget, window.get());
    overlay->resize(window->size());
    overlay->show();
    // Dialogs are opened through the navigator, so it has to be attached to the overlay's child
    // before the first level-up arrives.
    navigatorKey().attach(overlay->child());
    // Emptied so that the codes found later come from this level-up and not from the sign-up.
    AchievementNotifier::instance().clear();

    // Level 1 to 5 on the server; the next fetch brings the level-up.
    QVERIFY(session.setProfileColumns(Json{{"xp", 400}}));
    KELVRA_AWAIT(raised, UserProfileService::instance().refresh());
    QTRY_VERIFY(findIn<LevelUpBody>(window.get()));
    QVERIFY(overlay->isShowing());
    LevelUpBody *body = findIn<LevelUpBody>(window.get());
    // The rise spans four levels and is reported as a single one, from 1 to 5, with the XP the
    // server holds.
    QCOMPARE(body->info(), (LevelUpInfo{.oldLevel = 1, .newLevel = 5, .newXp = 400}));
    QVERIFY(body->hasAiBanner());
    // The achievement check ran with the new level: levels 2 and 5 are newly unlocked.
    const auto queuedCodes = [] {
        QStringList codes;
        for (const Achievement &a : AchievementNotifier::instance().queue())
            codes << a.code;
        return codes;
    };
    QTRY_VERIFY(queuedCodes().contains(QStringLiteral("nivel_5")));
    QVERIFY(queuedCodes().contains(QStringLiteral("nivel_2")));
    // The check unlocks up to the level reached and no further: 10 lies above 5.
    QVERIFY(!queuedCodes().contains(QStringLiteral("nivel_10")));

    // Another level-up and two notifications while the dialog is up: no second dialog; it waits.
    QVERIFY(session.setProfileColumns(Json{{"xp", 900}}));
    KELVRA_AWAIT(again, UserProfileService::instance().refresh());
    Q_EMIT UserProfileService::instance().changed();
    QCoreApplication::processEvents();
    QCOMPARE(window->findChildren<LevelUpBody *>().size(), 1);

    // Closing it brings the AI-unlock dialog for an adult, once, recorded for the user.
    AgeNotifier::instance().update(AgeBracket::adult);
    GuardianStatusService::instance().clear();
    // A precondition of the AI dialog below; if access were refused, its absence would say nothing
    // about the overlay.
    QVERIFY(AiAccess::allowed());
    body->button()->click();
    QTRY_VERIFY(findIn<AiUnlockBody>(window.get()));
    QVERIFY(!findIn<LevelUpBody>(window.get()));
    // The record exists while the dialog is still open, so it does not depend on how the dialog is
    // closed.
    QVERIFY(AiUnlockService::instance().celebrated(SupabaseBackend::currentUserId()));
    findIn<AiUnlockBody>(window.get())->findChild<CelebrationButton *>()->click();
    QTRY_VERIFY(!overlay->isShowing());
    QVERIFY(!findIn<AiUnlockBody>(window.get()));

    // The level-up that waited shows on the next notification, without the AI dialog.
    Q_EMIT UserProfileService::instance().changed();
    QTRY_VERIFY(findIn<LevelUpBody>(window.get()));
    body = findIn<LevelUpBody>(window.get());
    // The waiting rise starts at 5, where the dialog just closed had ended, not at 1. Level 5 is
    // not crossed again, so there is no banner.
    QCOMPARE(body->info(), (LevelUpInfo{.oldLevel = 5, .newLevel = 7, .newXp = 900}));
    QVERIFY(!body->hasAiBanner());
    // The check for level 7 finds nothing new: each achievement is reported once.
    body->button()->click();
    QTRY_VERIFY(!overlay->isShowing());
    QVERIFY(!findIn<AiUnlockBody>(window.get()));
    QVERIFY(!queuedCodes().contains(QStringLiteral("nivel_10")));
    // The server reports each achievement newly unlocked once.
    KELVRA_AWAIT(repeat, SupabaseBackend::client().rpc(QStringLiteral("trigger_achievement_check"),
                                                       Json{{"p_trigger_type", "level_reached"}, {"p_value", 7}}));
    // An empty array: what the overlay's own checks have unlocked is not handed out a second time.
    QCOMPARE(repeat.value(), Json::array());

    // A results reveal holds the celebrations: a level-up meanwhile stays pending until the
    // last hold ends, then shows by itself.
    {
        // Two holds at once, to show that they are counted: releasing one must not let the
        // celebration through.
        CelebrationHold::Token reveal = CelebrationHold::instance().hold();
        CelebrationHold::Token handIn = CelebrationHold::instance().hold();
        QVERIFY(session.setProfileColumns(Json{{"xp", 1600}}));
        KELVRA_AWAIT(held, UserProfileService::instance().refresh());
        QCoreApplication::processEvents();
        QVERIFY(!overlay->isShowing());
        QVERIFY(!findIn<LevelUpBody>(window.get()));
        handIn.release();
        QCoreApplication::processEvents();
        QVERIFY(!findIn<LevelUpBody>(window.get()));
        // Moving a token passes the hold on without ending it. The source becomes inactive, and
        // the hold ends when moved leaves the scope.
        CelebrationHold::Token moved = std::move(reveal);
        QVERIFY(!reveal.active());
        QVERIFY(CelebrationHold::instance().held());
    }
    QVERIFY(!CelebrationHold::instance().held());
    // No notification is sent here: the end of the last hold alone brings the dialog up. The next
    // line checks that the rise starts at 7.
    QTRY_VERIFY(findIn<LevelUpBody>(window.get()));
    QCOMPARE(findIn<LevelUpBody>(window.get())->info().oldLevel, 7);
    findIn<LevelUpBody>(window.get())->button()->click();
    QTRY_VERIFY(!overlay->isShowing());

    // With the overlay gone nothing reacts to the profile's next change, so takeUnseen can be
    // tested alone. Deleting a child widget also takes it out of its window, so it is not
    // destroyed twice.
    delete overlay;
    // Levels 7 and 9 were celebrated, each mark on the disk before its dialog opened: a start
    // that sees the same rise again (killed before the profile's copy was saved) shows none.
    const QString uid = SupabaseBackend::currentUserId();
    // The marks are already written out; a process killed at this point would still find them at
    // its next start.
    QVERIFY(!AppStorage::settings().hasPendingChanges());
    // Level 7 carries a mark, so the same rise yields nothing the second time.
    QVERIFY(!LevelUpOverlay::takeUnseen(uid, LevelUpInfo{.oldLevel = 5, .newLevel = 7, .newXp = 900}));
    // A rise noticed late shows the level and XP the profile holds by then, once (level 9
    // was celebrated after the reveal above).
    QVERIFY(session.setProfileColumns(Json{{"xp", 2600}}));
    KELVRA_AWAIT(later, UserProfileService::instance().refresh());
    (void)UserProfileService::instance().consumeLevelUp(); // no overlay listens now
    // The rise passed in ends at level 10 with 2100 XP, but the profile has meanwhile reached
    // 2600, level 11. The answer keeps the old level 9 and takes the newer level and XP.
    const std::optional<LevelUpInfo> late = LevelUpOverlay::takeUnseen(uid, LevelUpInfo{.oldLevel = 9, .newLevel = 10, .newXp = 2100});
    QCOMPARE(late, std::optional<LevelUpInfo>(LevelUpInfo{.oldLevel = 9, .newLevel = 11, .newXp = 2600}));
    // The call above marked level 11 as seen, so asking once more gives nothing.
    QVERIFY(!LevelUpOverlay::takeUnseen(uid, LevelUpInfo{.oldLevel = 9, .newLevel = 11, .newXp = 2600}));
    // The age bracket is kept in a process-wide instance and would otherwise stay adult for the
    // cases that follow.
    AgeNotifier::instance().reset();
    session.stop();
}

// The service keeps a counted day pending until it is celebrated. Showing a result that does not
// open must leave it pending, and opening the sheet must clear it.
void TestCelebrations::streakSheetClearsThePendingCelebration()
{
    test::MotionOff still;
    test::LocalSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY(!session.signUp(test::LocalSession::email("ofensiva")).isEmpty());
    KELVRA_AWAIT(counted, StreakService::instance().activateStreak());
    QCOMPARE(counted.value().status, StreakUpdateStatus::updated);
    QVERIFY(StreakService::instance().pendingCelebration().has_value());

    // A result already counted is not celebrated on its own and leaves the pending one.
    auto window = test::shownWindow({390, 844});
    // Finishes by itself, because an unforced result that was already counted opens nothing.
    KELVRA_AWAIT(skipped, StreakSheet::show(window.get(), streakResult(StreakUpdateStatus::alreadyUpdated, 1)));
    QVERIFY(StreakService::instance().pendingCelebration().has_value());
    QVERIFY(m_players.played.isEmpty());

    // Celebrating clears it, so it is not shown a second time.
    auto shown = test::startTask(StreakSheet::show(window.get(), counted.value()));
    QTRY_VERIFY(findIn<StreakSheet>(window.get()));
    // Cleared as soon as the sheet is up, before the button is pressed, so closing the window in
    // between cannot bring it back.
    QVERIFY(!StreakService::instance().pendingCelebration().has_value());
    findIn<StreakSheet>(window.get())->body()->button()->click();
    QTRY_VERIFY(shown.finished());
    session.stop();
}

// Takes pictures of each celebration in motion and at rest, in three window sizes. Besides opening
// and closing them it checks nothing, so without a folder for the pictures it is skipped.
void TestCelebrations::screens()
{
    if (qEnvironmentVariableIsEmpty("KELVRA_SNAPSHOT_DIR"))
        QSKIP("pictures only with KELVRA_SNAPSHOT_DIR set");
    const QList<QSize> sizes{{390, 844}, {1024, 768}, {1440, 900}};
    for (const QSize size : sizes) {
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        // A name for the picture files and a function that opens the dialog in the given window.
        // The coroutine it returns ends when the dialog is closed.
        struct Case {
            QString name;
            std::function<QCoro::Task<>(QWidget *)> open;
        };
        const std::vector<Case> cases{
            {"streak_updated", [](QWidget *w) { return StreakSheet::show(w, streakResult(StreakUpdateStatus::updated, 5, 15, 5)); }},
            {"streak_reset", [](QWidget *w) { return StreakSheet::show(w, streakResult(StreakUpdateStatus::reset, 1, 5)); }},
            {"streak_forced_live", [](QWidget *w) {
                 return StreakSheet::show(w, streakResult(StreakUpdateStatus::alreadyUpdated, 12, 0), true);
             }},
            {"levelup_ai", [](QWidget *w) { return LevelUpDialog::show(w, {.oldLevel = 4, .newLevel = 5, .newXp = 400}); }},
            {"levelup_plain", [](QWidget *w) { return LevelUpDialog::show(w, {.oldLevel = 7, .newLevel = 8, .newXp = 1234}); }},
            {"ai_unlock", [](QWidget *w) { return AiUnlockDialog::show(w); }},
        };
        for (const Case &c : cases) {
            // A new clock for each dialog, made before its window, so every picture is taken at
            // the same animation time.
            test::ManualAnimationClock clock;
            auto window = test::shownWindow(size);
            auto shown = test::startTask(c.open(window.get()));
            QTRY_VERIFY(findIn<ui::ModalRoute>(window.get()));
            // Real waiting, since the worker does not follow the manual clock.
            QTest::qWait(200); // the trophy's frames render on a worker
            clock.advance(450);
            test::saveSnapshot(window.get(), c.name + QStringLiteral("_mid_") + tag);
            // 200 steps of 16 ms are 3.2 seconds of animation time. Small steps let delays, counts
            // and confetti run their course as they would frame by frame.
            for (int i = 0; i < 200; ++i)
                clock.advance(16);
            QTest::qWait(100);
            // One more step after the wait, so that frames the worker has delivered meanwhile
            // reach the picture.
            clock.advance(16);
            test::saveSnapshot(window.get(), c.name + QStringLiteral("_rest_") + tag);
            // Closed without animation, because nobody moves the clock any further and an animated
            // exit would not end.
            findIn<ui::ModalRoute>(window.get())->close({}, ui::Animated::No);
            QTRY_VERIFY(shown.finished());
        }
        auto window = test::shownWindow(size);
        auto *countdown = new FullscreenCountdownOverlay(12, false, {}, window.get());
        countdown->show();
        test::saveSnapshot(window.get(), QStringLiteral("countdown_12_") + tag);
        countdown->setSecondsRemaining(4);
        // The manual clock belongs to the loop above and is gone, so the change from 12 to 4 is
        // brought to its end at once and not caught half way.
        ui::AnimationDriver::instance().finishAll();
        test::saveSnapshot(window.get(), QStringLiteral("countdown_4_") + tag);
        auto *loading = FullscreenOverlay::loading(window.get());
        loading->show();
        test::saveSnapshot(window.get(), QStringLiteral("loading_") + tag);
    }
}

KELVRA_TEST_CLASS(TestCelebrations)

#include "tst_celebrations.moc"
